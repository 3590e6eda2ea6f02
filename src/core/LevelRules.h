#pragma once
// What a level must keep to so that a match on it can be played and finished: the board it is played on
// (paths and cannon inside the view, the paths clear of the cannon, smoothed segments short enough for
// the chain), at least one wave and a play field of the game. The loader refuses a level that breaks any
// of them, and the level checker reports them, so both hold the same rules.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/Sphere.h"

namespace Brivel {

namespace LevelBoard {
inline constexpr float kHalfHeight = 5;                       // the game camera's orthographic size
inline constexpr float kHalfWidth = kHalfHeight * 9.0f / 16;  // at the portrait aspect the game is laid out for
inline constexpr float kMargin = Sphere::RADIUS;              // a ball on the edge still shows whole
inline constexpr float kMaxSegment = 2;                       // longest step between two smoothed path points
inline constexpr float kCannonClearance = 1;                  // the cannon's half width (0.6) and a ball's, rounded up
inline constexpr float kMinPathLength = 2 * Sphere::RADIUS;   // a path that cannot hold one ball is lost at once
}  // namespace LevelBoard

// One fault of a level: `file: field: reason`; the field is empty when the whole file is at fault.
struct LevelProblem {
  std::string file, field, reason;

  friend bool operator==(const LevelProblem&, const LevelProblem&) = default;
};

// Every rule the level breaks, in the order: waves, play field, cannon, then each path; `file` names the
// level in them. Text taken from the level (the play field's name) is escaped.
std::vector<LevelProblem> LevelRules(const Attacks& level, const std::string& file);

// A part of the board that the game screen covers, world units; its name is said in messages.
struct CoveredBand {
  const char* name;
  float minX, maxX, minY, maxY;
};

// Each path with a ball that would be drawn under one of the bands (its centre within a ball's radius of
// it), once per path and band; the game screen's layout gives the bands.
std::vector<LevelProblem> PathsClearOf(const Attacks& level, const std::string& file,
                                       std::span<const CoveredBand> bands);

// `text` with every byte that could act on a terminal or cut a message short written out: control
// characters, DEL and bytes from 0x80 as \xNN, and the quote and backslash as \" and \\.
std::string EscapeText(std::string_view text);

}  // namespace Brivel
