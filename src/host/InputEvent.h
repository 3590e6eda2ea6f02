#pragma once
// What the simulator's parts share: the program version and one input event of a match.
#include <cstdint>
#include <string_view>

namespace host {

inline constexpr std::string_view kProgramVersion = "orbchain-sim 2.0";

// One input as a player gives it, with the pointer in world space; `frame` counts from the match
// start (1 is the first frame after the platform started the match) and is the frame that sees it.
struct InputEvent {
  enum class Kind { Down, Move, Up, Back };
  std::uint64_t frame = 0;
  Kind kind = Kind::Down;
  float x = 0, y = 0;  // unused for Back

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

std::string_view KindName(InputEvent::Kind kind);

}  // namespace host
