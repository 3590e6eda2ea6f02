#pragma once
// What the board shows besides its balls: each path as a carved groove ending in its hole (pulsing red
// while the hole smokes), and a dotted aim line from the cannon's barrel.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"
#include "platform/engine/SceneObject.h"

namespace content {

class PathGrooves : public eng::Component {
 public:
  void Update() override;

 private:
  struct Groove {
    eng::Ref<eng::SpriteRenderer> hole;
    int path = 0;
  };
  void Build();
  std::vector<Groove> grooves_;
  bool built_ = false;
};

// Follows the cannon's turn; the line is drawn from the barrel's mouth outwards.
class AimLine : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> cannon;
  void Awake() override;
  void Update() override;

 private:
  eng::Ref<eng::LineRenderer> line_;
};

}  // namespace content
