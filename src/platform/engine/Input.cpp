#include "platform/engine/Input.h"

#include <algorithm>

namespace eng {

void Input::BeginFrame() {
  previousHeld_ = current_.pointerHeld;
  current_ = next_;
  // Key presses are events: each is seen by one frame only; the pointer's state persists.
  next_.backKey = false;
  next_.keysDown.clear();
}

bool Input::keyDown(int key) const {
  return std::find(current_.keysDown.begin(), current_.keysDown.end(), key) != current_.keysDown.end();
}

}  // namespace eng
