#pragma once
// The level checker: what the loader refuses, the level rules included, one line per problem.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/LevelRules.h"

namespace levels {

// The board the level rules hold a level to (Brivel::LevelBoard).
namespace Board {
inline constexpr float kHalfHeight = Brivel::LevelBoard::kHalfHeight;
inline constexpr float kHalfWidth = Brivel::LevelBoard::kHalfWidth;
inline constexpr float kMargin = Brivel::LevelBoard::kMargin;
inline constexpr float kMaxSegment = Brivel::LevelBoard::kMaxSegment;
inline constexpr float kCannonClearance = Brivel::LevelBoard::kCannonClearance;
}  // namespace Board

// One fault of a level file: `file: field: reason`; field "file" when the whole file is at fault.
struct Problem {
  std::string file, field, reason;

  std::string ToString() const { return file + ": " + field + ": " + reason; }
  friend bool operator==(const Problem&, const Problem&) = default;
};

// The level rules a level breaks (Brivel::LevelRules), then each path that runs under a bar of the game
// screen (content::layout::kBarBands); `file` names the level in them.
std::vector<Problem> CheckLevel(const Brivel::Attacks& level, const std::string& file);
// Loads the file with the game's loader: every problem it refuses the file for; a file it loads is then
// held to the bars.
std::vector<Problem> CheckLevelFile(const std::filesystem::path& file);

// The command line: each argument a level file or a folder of them (its *.json files, by name). Prints
// every problem on `out` and returns 1 when there is any, 0 when all are good, 2 on a usage error.
int RunChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levels
