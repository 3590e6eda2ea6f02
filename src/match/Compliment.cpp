/*
 * Turns a compliment type into a sprite name and an animator trigger, and ignores requests that
 * arrive in any animator state but Idle.
 */
#include "match/Compliment.h"

#include <algorithm>

namespace Brivel {

void Compliment::Start() {
  if (!sRenderer) return;
  std::size_t longest = 0;
  for (const std::string& sprite : sprites) longest = std::max(longest, sprite.size());
  sRenderer->sprite.reserve(longest);
}

void Compliment::DoTask(Type type) {
  if (!anim || anim->currentStateName() != "Idle") return;
  // The enum value is the index into sprites, so Great (3) takes the fourth entry.
  auto index = static_cast<std::size_t>(type);
  if (sRenderer && index < sprites.size()) sRenderer->sprite = sprites[index];
  anim->SetTrigger("show");
}

}  // namespace Brivel
