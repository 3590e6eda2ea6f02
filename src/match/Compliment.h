#pragma once
// The compliment sign: shows a word for a streak or a big group, only while its animator is idle.
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"

namespace Brivel {

class Compliment : public eng::Component {
 public:
  enum class Type { Threehit = 0, Fourhit = 1, GoodJob = 2, Great = 3, Welldone = 4, Excellent = 5, Awesome = 6 };

  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::SpriteRenderer> sRenderer;
  std::vector<std::string> sprites;  // by Type

  // Makes the sign's sprite name room for the longest word, so that showing one in play allocates nothing.
  void Start() override;
  // Dropped while the previous compliment still plays.
  void DoTask(Type type);
};

}  // namespace Brivel
