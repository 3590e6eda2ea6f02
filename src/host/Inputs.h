#pragma once
// The one way input reaches a world: a window's pointer and back key, a bot's inputs and a record's.
// Inputs wait in the order they came and are all handed over at the next simulation step, however many
// drawn frames pass before it runs; none is dropped, and a press and release of one drawn frame both arrive
// within that step. In a match the pointer is kept in world space, as records keep it, and the world is handed
// the screen point of that world point, so that a replay of the record hands it exactly the same.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/InputEvent.h"
#include "platform/engine/Math.h"

namespace eng {
class HeadlessDriver;
}

namespace host {

class Inputs {
 public:
  // With room for the inputs of a busy frame, so that handing them over each frame allocates nothing.
  Inputs() { pending_.reserve(16); }

  // A window's pointer, in board pixels (origin bottom-left), and its back key; the step that sees
  // one is its frame.
  void PointerDown(eng::Vec2 screen) { Screen(InputEvent::Kind::Down, screen); }
  void PointerMove(eng::Vec2 screen) { Screen(InputEvent::Kind::Move, screen); }
  void PointerUp(eng::Vec2 screen) { Screen(InputEvent::Kind::Up, screen); }
  void Back() { pending_.push_back({{0, InputEvent::Kind::Back}, true, false}); }
  // Whether a window's pointer is over the board (eng::Input::pointerOver); never recorded.
  void PointerOver(bool over) { over_ = over; }
  // A bot's or a record's input, its pointer in world space; it keeps its own frame.
  void Add(const InputEvent& event) { pending_.push_back({event, false, false}); }

  bool empty() const { return pending_.empty(); }
  void Clear() { pending_.clear(); }

  // Hands every waiting input to the world for the step about to run, pointers as screen points.
  void DeliverToScreen(eng::HeadlessDriver& driver);
  // The same for a match: each input as the match's record keeps it is appended to `delivered`, a window's
  // stamped with `frame`. Without a game camera a window's pointer input has no world point and is
  // dropped unrecorded; a recorded one is kept in the record but has nowhere to land.
  void DeliverToMatch(eng::HeadlessDriver& driver, std::uint64_t frame, std::vector<InputEvent>& delivered);

 private:
  struct Pending {
    InputEvent event;  // x, y: screen pixels when `screen`, else world units
    bool stamp;        // a window's input: takes the frame of the step that sees it
    bool screen;
  };
  void Screen(InputEvent::Kind kind, eng::Vec2 at) { pending_.push_back({{0, kind, at.x, at.y}, true, true}); }

  std::vector<Pending> pending_;
  std::optional<bool> over_;
};

}  // namespace host
