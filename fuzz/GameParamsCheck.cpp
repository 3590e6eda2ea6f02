// A match's game parameters from outside, applied by the match entry. A refused parameter is named; what
// was stored before it stays (the level when "boosters" is the bad one), nothing after it happens and
// the game scene is not loaded. Accepted ones store the level drawn from the range and the boosters.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Checks.h"
#include "host/Installation.h"
#include "match/MatchEntry.h"
#include "match/TournamentController.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"
#include "shell/BaseController.h"
#include "shell/CUtils.h"

namespace Brivel::fuzz {
namespace {

constexpr int kStartScene = 0;
// Apply stores this value and the next before each match, so a refusal can be seen to have left
// the old values in place.
constexpr int kLevelBefore = 777;
constexpr int kBoostersBefore = 555;
constexpr std::string_view kBlanks = " \t\n\v\f\r";

// A world whose game scene only notes that it was built, and a store for the current level.
struct MatchWorld {
  // The game scene's builder captures this, so the object must stay at one address for as long as
  // the driver can build scenes.
  MatchWorld() {
    driver.RegisterScene(kStartScene, "Start", [](eng::World&) {});
    driver.RegisterScene(BaseController::kGameSceneIndex, "Game", [this](eng::World&) { gameBuilt = true; });
    driver.LoadScene(kStartScene);
  }
  eng::HeadlessDriver driver;
  eng::MemoryStore store;
  bool gameBuilt = false;
};

// "key=value" entries separated by NUL bytes; an entry without "=" is a key with an empty value.
std::map<std::string, std::string> Parameters(std::string_view text) {
  std::map<std::string, std::string> params;
  while (!text.empty()) {
    std::string_view entry = text.substr(0, text.find('\0'));
    // The last entry may have no NUL after it: for "a=1" the entry size plus one is 4, cut back to
    // the 3 characters left.
    text.remove_prefix(std::min(text.size(), entry.size() + 1));
    auto equals = entry.find('=');
    std::string value = equals == std::string_view::npos ? "" : std::string(entry.substr(equals + 1));
    // emplace keeps the first of two equal keys, and the key ends at the first "=": "a=b=c" stores
    // "b=c" under "a".
    params.emplace(std::string(entry.substr(0, equals)), std::move(value));
  }
  return params;
}

// Blanks around, one optional sign, then decimal digits whose value fits 32 bits.
std::optional<std::int32_t> Decimal(const std::map<std::string, std::string>& params, const char* name) {
  auto found = params.find(name);
  if (found == params.end()) return std::nullopt;
  std::string_view text = found->second;
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  // Leading zeros go before the length test, so "00000000000012" still reads as 12. With zeros
  // alone find_first_not_of gives npos, and min then empties the text.
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  // Ten digits at most keep the 64-bit sum below from overflowing. Empty text stands for zero if a
  // 0 was written, as in "-0", while a lone sign is refused.
  if (text.size() > 10 || (text.empty() && found->second.find('0') == std::string::npos)) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
  }
  // Worked in 64 bits so that -2147483648, whose magnitude does not fit 32 signed bits, is
  // accepted.
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The first bound can be drawn and the second cannot, in either direction: 3 to 6 allows 3, 4 and
// 5, while 6 to 3 allows 6, 5 and 4. Equal bounds allow just that level.
bool InDrawnRange(std::int32_t level, std::int32_t min, std::int32_t max) {
  if (max > min) return level >= min && level < max;
  if (max < min) return level > max && level <= min;
  return level == min;
}

struct Outcome {
  std::optional<std::string> refused;  // the parameter named by the refusal
  std::string message;
  int level = 0;
  int boosters = 0;
  std::size_t draws = 0;
  bool gameBuilt = false;
};

Outcome Apply(MatchWorld& world, const eng::MatchInfo& match, ScriptedPlatform& platform) {
  LevelController::SetCurrentLevel(kLevelBefore);
  CUtils::BoostersForMatch = kBoostersBefore;
  world.gameBuilt = false;
  Outcome outcome;
  // The first draw varies with the input: three parameters give 0.75, four give 0.
  platform.Script({static_cast<float>(match.gameParams.size() % 4) * 0.25f, 0.99999994f});
  try {
    TournamentController().OnMatchBegins(match);
  } catch (const MatchParameterError& error) {
    outcome.refused = error.parameter();
    outcome.message = error.what();
  }
  outcome.draws = platform.draws();
  // gameBuilt is read after this step, so that a scene load asked for in OnMatchBegins counts.
  world.driver.Step();
  outcome.gameBuilt = world.gameBuilt;
  outcome.level = LevelController::GetCurrentLevel();
  outcome.boosters = CUtils::BoostersForMatch;
  // The world outlives this input, so the next one must find the start scene active again.
  if (world.driver.world().activeSceneIndex() != kStartScene) world.driver.LoadScene(kStartScene);
  return outcome;
}

bool CheckRefused(const Outcome& outcome, const char* expected, std::optional<std::int32_t> min,
                  std::optional<std::int32_t> max) {
  // An outcome without a refusal also differs from the expected name, so an accepted match fails
  // here.
  if (outcome.refused != expected) return Fail(std::string("the refusal does not name ") + expected);
  if (outcome.message.find('"' + std::string(expected) + '"') == std::string::npos)
    return Fail("the message does not name the parameter: " + outcome.message);
  if (outcome.gameBuilt) return Fail("a refused match loaded the game scene");
  if (outcome.boosters != kBoostersBefore) return Fail("a refused match changed the boosters");
  if (std::string_view(expected) != "boosters")
    return (outcome.level == kLevelBefore && outcome.draws == 0) || Fail("a refused level range changed the level");
  // min and max are read just here: the caller expects "boosters" only once both have parsed.
  return (outcome.draws == 1 && InDrawnRange(outcome.level, *min, *max)) ||
         Fail("bad boosters did not keep the level drawn before them");
}

bool CheckAccepted(const Outcome& outcome, std::int32_t min, std::int32_t max, std::int32_t boosters) {
  if (outcome.refused) return Fail("good parameters were refused: " + outcome.message);
  if (!outcome.gameBuilt) return Fail("an accepted match did not load the game scene");
  if (outcome.draws != 1 || !InDrawnRange(outcome.level, min, max)) return Fail("the level is not one draw in range");
  return outcome.boosters == boosters || Fail("the boosters are not stored as given");
}

}  // namespace

bool CheckGameParams(const std::uint8_t* data, std::size_t size) {
  ClearFailure();
  // Built once and kept for later inputs; Apply puts back the old values before a match and the
  // start scene after it.
  static MatchWorld world;
  ScriptedPlatform platform;
  host::Installation installed({.store = &world.store, .platform = &platform});
  eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  eng::MatchInfo match{"fuzz-match", 1, Parameters(AsText(data, size))};
  Outcome outcome = Apply(world, match, platform);
  eng::Log::SetSink({});
  auto min = Decimal(match.gameParams, "minLevel");
  auto max = Decimal(match.gameParams, "maxLevel");
  auto boosters = Decimal(match.gameParams, "boosters");
  // The order of these tests is part of the property: with both minLevel and boosters bad, the
  // refusal must name minLevel.
  if (!min) return CheckRefused(outcome, "minLevel", min, max);
  if (!max) return CheckRefused(outcome, "maxLevel", min, max);
  if (!boosters) return CheckRefused(outcome, "boosters", min, max);
  return CheckAccepted(outcome, *min, *max, *boosters);
}

}  // namespace Brivel::fuzz
