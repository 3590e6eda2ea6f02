#include "match/Compliment.h"

namespace Brivel {

void Compliment::DoTask(Type type) {
  if (!anim || anim->currentStateName() != "Idle") return;
  auto index = static_cast<std::size_t>(type);
  if (sRenderer && index < sprites.size()) sRenderer->sprite = sprites[index];
  anim->SetTrigger("show");
}

}  // namespace Brivel
