#pragma once
// Small state machines defined by a template: states with a length and a next state, triggers
// and booleans that move between them, a playback speed, and events at a state's end.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace eng {

class Animator : public Component {
 public:
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  float speed = 1;
  const std::string& currentStateName() const { return current_; }

 private:
  std::string current_;
  std::vector<std::string> triggers_;
  std::vector<std::pair<std::string, bool>> bools_;
};

}  // namespace eng
