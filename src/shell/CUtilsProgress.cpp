// The saved-progress members of CUtils: flags, counters, action timers, the wall clock, the social page.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "platform/services/SystemBrowser.h"
#include "platform/store/KeyValueStore.h"
#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"
#include "shell/CUtils.h"

namespace Brivel {
namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Kept in memory for the life of the process, unlike the values the functions below save to the
// store.
struct ProgressState {
  SocialPageSettings socialPage;
  WallClock clock;
};

// Built on the first call, so other static initialisers can already set the clock or the page
// settings.
ProgressState& S() {
  static ProgressState state;
  return state;
}

// UTC seconds plus the local zone's offset, daylight saving included: at 12:00 UTC in a zone two
// hours ahead, 7200 is added and the result reads 14:00. A change of zone therefore shifts this
// clock, and with it the action timers measured by it.
double LocalClockSeconds() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  double sinceEpoch = std::chrono::duration<double>(now.time_since_epoch()).count();
  return sinceEpoch + static_cast<double>(local.tm_gmtoff);
}

// These flags go straight to the store while the scores use the CProtectedPrefs accessors, so a
// flag must be read and written through this pair. Only a stored 1 counts as on.
bool PlainFlag(std::string_view key) { return CProtectedPrefs::Store().GetInt(key, 0) == 1; }
void SetPlainFlag(std::string_view key, bool on) { CProtectedPrefs::Store().SetInt(key, on ? 1 : 0); }

// One exact match between the two lists is enough; an empty installed list gives false, which
// leads to the web address.
bool IsSocialAppInstalled(const SocialPageSettings& settings) {
  return std::any_of(settings.appPackages.begin(), settings.appPackages.end(), [&](const std::string& package) {
    const auto& installed = settings.installedPackages;
    return std::find(installed.begin(), installed.end(), package) != installed.end();
  });
}

}  // namespace

int CUtils::GetLeaderboardScore() { return CProtectedPrefs::GetInt(PrefKeys::LEADERBOARD_SCORE, 0); }
void CUtils::SetLeaderboardScore(int score) { CProtectedPrefs::SetInt(PrefKeys::LEADERBOARD_SCORE, score); }
int CUtils::GetAutoSigninGPS() { return CProtectedPrefs::GetInt(PrefKeys::AUTO_SIGN_IN_GPS, 0); }
void CUtils::SetAutoSigninGPS(int value) { CProtectedPrefs::SetInt(PrefKeys::AUTO_SIGN_IN_GPS, value); }

bool CUtils::IsGameRated() { return PlainFlag(PrefKeys::IS_GAME_RATED); }
void CUtils::IsGameRated(bool rated) { SetPlainFlag(PrefKeys::IS_GAME_RATED, rated); }
bool CUtils::IsFacebookLiked() { return PlainFlag(PrefKeys::IS_FACEBOOK_LIKED); }
void CUtils::IsFacebookLiked(bool liked) { SetPlainFlag(PrefKeys::IS_FACEBOOK_LIKED, liked); }

void CUtils::LikeFacebookPage() {
  const SocialPageSettings& settings = S().socialPage;
  const std::string& prefix = IsSocialAppInstalled(settings) ? settings.appAddress : settings.webAddress;
  eng::SystemBrowser::Instance().OpenUrl(prefix + settings.pageId);
  IsFacebookLiked(true);
}

void CUtils::SetSocialPageSettings(SocialPageSettings settings) { S().socialPage = std::move(settings); }
const SocialPageSettings& CUtils::GetSocialPageSettings() { return S().socialPage; }

void CUtils::SetActionTime(std::string_view action) {
  CProtectedPrefs::SetDouble(PrefKeys::ActionTime(action), GetCurrentTime());
}

double CUtils::GetActionTime(std::string_view action) {
  return CProtectedPrefs::GetDouble(PrefKeys::ActionTime(action), 0.0);
}

// A start of 0 means none was recorded; answering 0 avoids reporting the whole time since 1970.
double CUtils::GetActionDeltaTime(std::string_view action) {
  double start = GetActionTime(action);
  return start == 0 ? 0 : GetCurrentTime() - start;
}

// Waits are in whole seconds: with a time of 60, 59.9 elapsed seconds truncate to 59 and the
// action is not yet available.
bool CUtils::IsActionAvailable(std::string_view action, int time, bool availableFirstTime) {
  if (CProtectedPrefs::Store().HasKey(PrefKeys::ActionTime(action))) {
    // An unreadable start reads as 0.0, long ago, so a damaged entry never blocks the action for good.
    return std::trunc(GetCurrentTime() - GetActionTime(action)) >= time;
  }
  // With no entry yet, false starts the wait at this first question. True records nothing, so the
  // action stays available until the caller uses SetActionTime.
  if (!availableFirstTime) SetActionTime(action);
  return availableFirstTime;
}

double CUtils::GetCurrentTime() { return S().clock ? S().clock() : LocalClockSeconds(); }
double CUtils::GetCurrentTimeInDays() { return GetCurrentTime() / SECONDS_PER_DAY; }
double CUtils::GetCurrentTimeInMills() { return GetCurrentTime() * 1000.0; }
// Setting an empty function brings back the local clock.
void CUtils::SetClock(WallClock clock) { S().clock = std::move(clock); }

int CUtils::GetNumofEnterScene(std::string_view sceneName) {
  return CProtectedPrefs::GetInt(PrefKeys::NumofEnterScene(sceneName), 0);
}

void CUtils::SetNumofEnterScene(std::string_view sceneName, int value) {
  CProtectedPrefs::SetInt(PrefKeys::NumofEnterScene(sceneName), value);
}

int CUtils::IncreaseNumofEnterScene(std::string_view sceneName) {
  int count = GetNumofEnterScene(sceneName) + 1;
  SetNumofEnterScene(sceneName, count);
  return count;
}

}  // namespace Brivel
