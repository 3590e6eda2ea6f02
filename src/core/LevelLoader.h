#pragma once
// Level files: content/levels/Level_N.json holds the fields of `Attacks` as JSON.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelData.h"
#include "core/LevelRules.h"

namespace Brivel {

// Bounds on what a level file may ask for, so a bad file cannot cost memory or time without bound.
namespace LevelLimits {
inline constexpr std::size_t kMaxFileBytes = std::size_t{4} * 1024 * 1024;
inline constexpr int kMaxWaves = 1000;
inline constexpr int kMaxBallsPerWave = 2000;          // tokens of an explicit wave; ballTo; hidden + black + ice
inline constexpr int kMaxControlPointsPerPath = 1000;  // the shipped levels use at most 63
inline constexpr float kMaxCoordinate = 1000;          // |x|, |y|, |z| of a control point or the cannon
inline constexpr float kMaxDelaySeconds = 3600;
inline constexpr float kMaxSpeed = 10;  // units per second
}  // namespace LevelLimits

// A level that cannot be played: names the file, the field (empty when the whole file is at fault) and
// what is wrong. A level that breaks several of the level rules carries each of them; field and fault are
// those of the first. Whatever the message quotes from the file is escaped (see EscapeText).
class LevelError : public std::runtime_error {
 public:
  LevelError(std::string file, std::string field, std::string fault);
  // `problems` is not empty.
  explicit LevelError(std::vector<LevelProblem> problems);

  const std::string& file() const { return problems_.front().file; }
  const std::string& field() const { return problems_.front().field; }
  const std::string& fault() const { return problems_.front().reason; }
  const std::vector<LevelProblem>& problems() const { return problems_; }

 private:
  std::vector<LevelProblem> problems_;
};

// "Level_" + level, the name a level is found by.
std::string LevelAssetName(int level);
// contentDir/levels/Level_<level>.json
std::filesystem::path LevelFilePath(const std::filesystem::path& contentDir, int level);

// Reads a level from JSON text; `source` names it in errors. Fields left out keep their new-level
// values; unknown fields are refused, since a misspelt field would otherwise pass unnoticed, and so are a
// key given twice in one object and a NUL byte anywhere. A level that breaks the level rules (LevelRules)
// is refused with every rule it breaks.
Attacks LoadAttacks(std::string_view json, const std::string& source);
Attacks LoadAttacksFile(const std::filesystem::path& file);
Attacks LoadLevel(const std::filesystem::path& contentDir, int level);

}  // namespace Brivel
