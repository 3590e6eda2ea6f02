#include "platform/engine/Animator.h"

#include <algorithm>

namespace eng {

void Animator::SetTrigger(std::string_view name) { triggers_.emplace_back(name); }
void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}
void Animator::SetBool(std::string_view name, bool value) {
  for (auto& entry : bools_)
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  bools_.emplace_back(std::string(name), value);
}
bool Animator::GetBool(std::string_view name) const {
  for (const auto& entry : bools_)
    if (entry.first == name) return entry.second;
  return false;
}

}  // namespace eng
