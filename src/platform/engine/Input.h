#pragma once
// The input snapshot of one frame: the pointer (a finger or the mouse) and the back key.
#include <vector>

#include "platform/engine/Math.h"

namespace eng {

// What a backend or a script reports for the coming frame.
struct InputState {
  bool pointerHeld = false;
  Vec2 pointerPosition{};  // screen pixels, origin bottom-left
  bool backKey = false;    // pressed since the last frame
  std::vector<int> keysDown;  // bound keys pressed since the last frame
};

class Input {
 public:
  // Stores what the next frame's snapshot will see.
  void Feed(InputState state) { next_ = std::move(state); }
  // Frame step 2: takes the fed state as this frame's snapshot.
  void BeginFrame();

  bool pointerHeld() const { return current_.pointerHeld; }
  bool pointerPressed() const { return current_.pointerHeld && !previousHeld_; }
  bool pointerReleased() const { return !current_.pointerHeld && previousHeld_; }
  Vec2 pointerPosition() const { return current_.pointerPosition; }
  bool backKeyDown() const { return current_.backKey; }
  bool keyDown(int key) const;

 private:
  InputState next_;
  InputState current_;
  bool previousHeld_ = false;
};

}  // namespace eng
