#pragma once
// The level checker: what the loader refuses, and what it lets through but plays badly on the board.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/Sphere.h"

namespace levels {

// What a level must keep to beyond what the loader asks.
namespace Board {
inline constexpr float kHalfHeight = 5;                        // the game camera's orthographic size
inline constexpr float kHalfWidth = kHalfHeight * 9.0f / 16;  // at the portrait aspect the game is laid out for
inline constexpr float kMargin = Brivel::Sphere::RADIUS;       // a ball on the edge still shows whole
inline constexpr float kMaxSegment = 2;                        // longest step between two smoothed path points
inline constexpr float kCannonClearance = 1;  // the cannon's half width (0.6) and a ball's, rounded up
}  // namespace Board

// One fault of a level file: `file: field: reason`; field "file" when the whole file is at fault.
struct Problem {
  std::string file, field, reason;

  std::string ToString() const { return file + ": " + field + ": " + reason; }
  friend bool operator==(const Problem&, const Problem&) = default;
};

// The faults of a level the loader accepted; `file` names it in them.
std::vector<Problem> CheckLevel(const Brivel::Attacks& level, const std::string& file);
// Loads the file with the game's loader, then checks what it read.
std::vector<Problem> CheckLevelFile(const std::filesystem::path& file);

// The command line: each argument a level file or a folder of them (its *.json files, by name). Prints
// every problem on `out` and returns 1 when there is any, 0 when all are good, 2 on a usage error.
int RunChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levels
