// A level file from outside: refused with a LevelError that names it and its fault in a message that
// quotes nothing from the file raw, or accepted only within the documented limits and the level rules.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "core/LevelLoader.h"
#include "core/LevelRules.h"
#include "core/Waves.h"
#include "fuzz/Checks.h"

namespace Brivel::fuzz {
namespace {

const std::string kSource = "fuzz/Level_0.json";

bool InRange(float value, float min, float max) { return std::isfinite(value) && value >= min && value <= max; }
bool InRange(int value, int min, int max) { return value >= min && value <= max; }

bool PointInLimits(const eng::Vec3& point) {
  float limit = LevelLimits::kMaxCoordinate;
  return InRange(point.x, -limit, limit) && InRange(point.y, -limit, limit) && InRange(point.z, -limit, limit);
}

bool PathsInLimits(const Attacks& level) {
  if (level.paths.controlPoints.size() != static_cast<std::size_t>(level.numPaths)) return false;
  for (const auto& points : level.paths.controlPoints) {
    if (points.size() < 2 || points.size() > static_cast<std::size_t>(LevelLimits::kMaxControlPointsPerPath))
      return false;
    for (const auto& point : points)
      if (!PointInLimits(point)) return false;
  }
  return !level.cannonPosition || PointInLimits(*level.cannonPosition);
}

bool RandomWaveInLimits(const Attack& wave) {
  int most = LevelLimits::kMaxBallsPerWave;
  return InRange(wave.ballFrom, 0, most) && InRange(wave.ballTo, wave.ballFrom, most) &&
         InRange(wave.numHidden, 0, most) && InRange(wave.numBlack, 0, most) && InRange(wave.numIce, 0, most) &&
         wave.numHidden + wave.numBlack + wave.numIce <= most;
}

bool ExplicitWaveInLimits(const Attack& wave) {
  try {
    return ExplicitWave(wave.listBalls).size() <= static_cast<std::size_t>(LevelLimits::kMaxBallsPerWave) + 1;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

bool CheckAccepted(const Attacks& level) {
  if (!(level.speed > 0) || !InRange(level.speed, 0.0f, LevelLimits::kMaxSpeed)) return Fail("speed beyond its limits");
  if (!InRange(level.numPaths, 1, 2)) return Fail("numPaths is not 1 or 2");
  if (!PathsInLimits(level)) return Fail("paths or cannon beyond their limits");
  if (level.score < 1) return Fail("score below 1");
  if (!InRange(level.countDownTime, 0, static_cast<int>(LevelLimits::kMaxDelaySeconds)))
    return Fail("countDownTime beyond its limits");
  if (level.attacks.size() > static_cast<std::size_t>(LevelLimits::kMaxWaves)) return Fail("too many waves");
  for (const Attack& wave : level.attacks) {
    if (!InRange(wave.delay, 0.0f, LevelLimits::kMaxDelaySeconds)) return Fail("a wave's delay beyond its limits");
    if (wave.IsRandom() ? !RandomWaveInLimits(wave) : !ExplicitWaveInLimits(wave))
      return Fail("a wave beyond its limits or with a bad token was accepted");
  }
  if (auto problems = LevelRules(level, kSource); !problems.empty())
    return Fail("a level that breaks a level rule was accepted: " + problems.front().field + ": " +
                problems.front().reason);
  return true;
}

// The field a fault names starts with one of the level's own fields, unless the fault is that it is
// not one of them (an unknown field, or any key given twice, found while the text is parsed).
bool NamesAKnownField(const LevelError& error) {
  if (error.field().empty() || error.fault() == "unknown field" || error.fault().starts_with("given twice"))
    return true;
  std::string top = error.field().substr(0, error.field().find_first_of(".["));
  for (const char* known : {"speed", "numPaths", "maxSameBalls", "sameBallCoef", "itemConfig", "attacks",
                            "cannonPosition", "quad", "paths", "score", "countDownTime", "spawnItems"})
    if (top == known) return true;
  return false;
}

// A byte that could act on the terminal the message is printed on; a NUL would also cut it short.
bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte >= 0x7F;
}

bool CheckRefused(const LevelError& error) {
  std::string message = error.what();
  for (const LevelProblem& problem : error.problems()) {
    if (std::any_of(problem.field.begin(), problem.field.end(), IsControl) ||
        std::any_of(problem.reason.begin(), problem.reason.end(), IsControl))
      return Fail("the refusal holds a control character or a non-ASCII byte: " +
                  EscapeText(problem.field + ": " + problem.reason));
  }
  if (error.file() != kSource) return Fail("the refusal names another file: " + error.file());
  if (error.fault().empty()) return Fail("the refusal names no fault: " + message);
  if (message.find(kSource) == std::string::npos || message.find(error.fault()) == std::string::npos ||
      message.find(error.field()) == std::string::npos)
    return Fail("the message leaves out the file, field or fault: " + message);
  if (!NamesAKnownField(error)) return Fail("the refusal names no field of a level: " + message);
  return true;
}

}  // namespace

bool CheckLevelLoader(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  Attacks level;
  try {
    level = LoadAttacks(AsText(data, size), kSource);
  } catch (const LevelError& error) {
    return CheckRefused(error);
  }
  return CheckAccepted(level);
}

}  // namespace Brivel::fuzz
