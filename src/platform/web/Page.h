#pragma once
// The page the browser build draws into: its canvas sized to its box at the device pixel ratio, the board
// letterboxed in portrait at any size; the first finger (or the mouse) as the pointer, Escape and the
// browser's back button as the back key, and the page hidden or shown as the application's pause.
#include <vector>

#include "platform/draw/Letterbox.h"
#include "platform/engine/Math.h"

namespace eng::web {

struct PointerAction {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  Vec2 position{};  // board pixels, origin bottom-left
};

// What happened on the page since the last poll, in order for the pointer.
struct PageEvents {
  std::vector<PointerAction> pointer;
  bool back = false;
  bool hidden = false;  // the page went out of sight (another tab, the phone locked, leaving)
  bool shown = false;
  bool closing = false;  // the page is being left (closed, reloaded, navigated away)
};

class Page {
 public:
  // Starts listening on the page's canvas (the element with the id `canvas`).
  explicit Page(Vec2 boardSize);

  // Refits the canvas to its box and the board to the canvas, then takes the page's events.
  PageEvents Poll();
  // Clears the canvas for a new frame.
  void BeginFrame();
  // Returns once the browser has rasterized what was drawn (for measuring; it costs a read-back).
  static void FinishDrawing();
  const draw::Letterbox& letterbox() const { return letterbox_; }
  // Asks the browser for the whole screen (granted only during a touch or a key).
  static void RequestFullscreen();

 private:
  Vec2 board_;
  draw::Letterbox letterbox_;
};

}  // namespace eng::web
