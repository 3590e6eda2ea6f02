#pragma once
// The input snapshot of one frame: the pointer (a finger or the mouse), the back key and bound keys.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace eng {

// Key codes: printable keys use their ASCII value, so content can bind them by name or by character.
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // the back key
  Space = 32,
  // clang-format off
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
};

// The binding table: "Escape", "Space", "A", "Alpha7", "F5", "UpArrow" ... and back.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// What a backend or a script reports for the coming frame.
struct InputState {
  bool pointerHeld = false;
  Vec2 pointerPosition{};     // screen pixels, origin bottom-left
  bool backKey = false;       // pressed since the last frame; the same as Key::Escape
  std::vector<Key> keysDown;  // bound keys pressed since the last frame
  // The pointer is over the screen, held or not (a mouse inside the window); what only a display shows
  // follows it, no rule does, and no record keeps it.
  bool pointerOver = false;
};

class Input {
 public:
  // Replaces what the next frame's snapshot will see.
  void Feed(InputState state) { next_ = std::move(state); }
  // Event-style feeding. A press and release that both arrive before a frame are not lost: the next
  // frame sees the press and the one after it the release.
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position) { next_.pointerPosition = position; }
  void PointerUp(Vec2 position);
  void PressKey(Key key);
  void PressBack() { PressKey(Key::Escape); }
  void SetPointerOver(bool over) { next_.pointerOver = over; }

  // Frame step 2: takes the fed state as this frame's snapshot.
  void BeginFrame();

  bool pointerHeld() const { return current_.pointerHeld; }
  bool pointerPressed() const { return current_.pointerHeld && !previousHeld_; }
  bool pointerReleased() const { return !current_.pointerHeld && previousHeld_; }
  bool pointerOver() const { return current_.pointerOver; }
  Vec2 pointerPosition() const { return current_.pointerPosition; }
  // Movement since the previous frame's snapshot.
  Vec2 pointerDelta() const { return current_.pointerPosition - previousPosition_; }
  bool backKeyDown() const { return current_.backKey; }
  bool keyDown(Key key) const;
  bool anyKeyDown() const { return !current_.keysDown.empty(); }
  const std::vector<Key>& keysDown() const { return current_.keysDown; }

 private:
  InputState next_;
  InputState current_;
  bool previousHeld_ = false;
  Vec2 previousPosition_{};
  bool releaseAfterNextFrame_ = false;
};

}  // namespace eng
