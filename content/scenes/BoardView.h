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

// While the pointer is over the board, the aim guide: a dotted line from the barrel to where the shot
// would first meet the chain, and a ring on the ball it would join. Otherwise (or with the guide switched
// off) a short stub along the barrel, which follows the cannon's turn.
class AimLine : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> cannon;
  void Awake() override;
  void Update() override;

 private:
  void ShowStub();
  bool GuideOn();
  eng::Ref<eng::LineRenderer> line_;
  eng::Ref<eng::SpriteRenderer> mark_;
  bool enabled_ = true;
  int revision_ = -1;  // of the switch, when enabled_ was read
  bool stubShown_ = false;
  eng::Vec3 stubFrom_{};  // where the cannon stood and how it was turned when the stub was laid
  eng::Quat stubTurn_{};
};

}  // namespace content
