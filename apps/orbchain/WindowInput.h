#pragma once
// What the window's events ask of the game, queued as a player's inputs: the pointer and the back key as
// they came, P as the back key during a match, and a swap (space or the right button) as a click on the
// cannon, after which the pointer goes back to where the mouse is. A click is what a record keeps, so a
// swap asked by key replays as one.
#include <optional>

#include "platform/engine/Math.h"

namespace eng::sdl {
struct WindowEvents;
}
namespace host {
class Inputs;
}

namespace desktop {

class WindowInput {
 public:
  void Queue(const eng::sdl::WindowEvents& events, host::Inputs& inputs);
  // After each game step: the step has seen a queued click on the cannon, so the pointer may go back.
  void Stepped(host::Inputs& inputs);

 private:
  std::optional<eng::Vec2> mouse_;  // board pixels
  bool clicked_ = false;
};

// The cannon in board pixels while a match is played with no dialog open; none otherwise.
std::optional<eng::Vec2> CannonOnBoard();

}  // namespace desktop
