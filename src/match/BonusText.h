#pragma once
// The floating "+points" popup: fades as the match controller's tween says and goes when its own
// animation ends.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"

namespace Brivel {

class BonusText : public eng::Component {
 public:
  std::vector<eng::Ref<eng::TextMesh>> textMeshs;  // its own and its children's
  std::string text;

  void Start() override;
  void OnUpdate(float alpha);
  void OnAnimationComplete();
};

}  // namespace Brivel
