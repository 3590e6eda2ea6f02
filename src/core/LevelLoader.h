#pragma once
// Level files: content/levels/Level_N.json holds the fields of `Attacks` as JSON.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/LevelData.h"

namespace Brivel {

// Bounds on what a level file may ask for, so a bad file cannot cost memory or time without bound.
namespace LevelLimits {
inline constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxWaves = 1000;
inline constexpr int kMaxBallsPerWave = 2000;  // tokens of an explicit wave; ballTo; hidden + black + ice
inline constexpr int kMaxControlPointsPerPath = 1000;  // the shipped levels use at most 63
inline constexpr float kMaxCoordinate = 1000;  // |x|, |y|, |z| of a control point or the cannon
inline constexpr float kMaxDelaySeconds = 3600;
inline constexpr float kMaxSpeed = 10;  // units per second
}  // namespace LevelLimits

// A level that cannot be played: names the file, the field (empty when the whole file is at fault) and
// what is wrong.
class LevelError : public std::runtime_error {
 public:
  LevelError(std::string file, std::string field, std::string fault);

  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string file_, field_, fault_;
};

// "Level_" + level, the name a level is found by.
std::string LevelAssetName(int level);
// contentDir/levels/Level_<level>.json
std::filesystem::path LevelFilePath(const std::filesystem::path& contentDir, int level);

// Reads a level from JSON text; `source` names it in errors. Fields left out keep their new-level
// values; unknown fields are refused, since a misspelt field would otherwise pass unnoticed.
Attacks LoadAttacks(std::string_view json, const std::string& source);
Attacks LoadAttacksFile(const std::filesystem::path& file);
Attacks LoadLevel(const std::filesystem::path& contentDir, int level);

}  // namespace Brivel
