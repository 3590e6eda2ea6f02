#pragma once
// Scene changes (through the screen fader or at once) and the game's static helpers.
#include "shell/CUtilsProgress.h"  // saved progress

namespace eng {
struct MatchInfo;
}

namespace Brivel {

class BaseController;

class CUtils {
 public:
  CUtils() = delete;

  // Loads the scene by build index: through the screen fader when asked for and one exists, else at once.
  static void LoadScene(int sceneIndex, bool useScreenFader);
  // Replaces the current scene at the end of this frame.
  static void DoLoadScene(int sceneIndex);
  // Loads the active scene again by its build index.
  static void ReloadScene(bool useScreenFader);
  // The scene controller on the object tagged "GameController", or null.
  static BaseController* GetGameController();

  // ---- saved progress: flags, counters, action timers and the wall clock (CUtilsProgress.cpp)
  static int GetLeaderboardScore();
  static void SetLeaderboardScore(int score);
  static int GetAutoSigninGPS();
  static void SetAutoSigninGPS(int value);
  // Plain flags, true when the stored int is 1.
  static bool IsGameRated();
  static void IsGameRated(bool rated);
  static bool IsFacebookLiked();
  static void IsFacebookLiked(bool liked);
  // Opens the social page (app link when the app is installed, else the web address), then sets the
  // liked flag.
  static void LikeFacebookPage();
  static void SetSocialPageSettings(SocialPageSettings settings);
  static const SocialPageSettings& GetSocialPageSettings();

  // A named action that may be repeated only after a waiting time; the start is stored under action + "_time".
  static void SetActionTime(std::string_view action);
  static double GetActionTime(std::string_view action);
  // Seconds since the stored start; 0 when none is stored.
  static double GetActionDeltaTime(std::string_view action);
  // With a start stored: whether its whole elapsed seconds reach `time`. Without: availableFirstTime, and
  // when that is false the waiting starts now.
  static bool IsActionAvailable(std::string_view action, int time, bool availableFirstTime);

  // The local date and time as seconds since 1970-01-01 00:00, read through the clock set here (the
  // system's local clock when none is set, or after setting an empty one).
  static double GetCurrentTime();
  static double GetCurrentTimeInDays();
  static double GetCurrentTimeInMills();
  static void SetClock(WallClock clock);

  // Entries into a scene, under "numof_enter_scene_" + scene name.
  static int GetNumofEnterScene(std::string_view sceneName);
  static void SetNumofEnterScene(std::string_view sceneName, int value);
  // Adds one and returns the new count.
  static int IncreaseNumofEnterScene(std::string_view sceneName);
  // ---- end of saved progress

  // ---- match entry (CUtilsMatch.cpp)
  // The highest booster type offered in the current match: 4 or more offers all five, 0 only the first,
  // a negative value none. Kept from one match to the next.
  static int BoostersForMatch;
  // Whether the match being played was started from the level map (no match record): only such a match
  // moves the campaign's progress and draws on the boosters the player owns. A match record clears it.
  static bool MatchFromMap;
  // With a match record, applies its game parameters first ("minLevel", "maxLevel": the level is drawn
  // from the shared source; "boosters"), then loads the scene. A missing or non-numeric parameter throws
  // MatchParameterError naming it; what was stored before it stays and no scene is loaded.
  static void LoadScene(int sceneIndex, bool useScreenFader, const eng::MatchInfo* match);
  // ---- end of match entry
};

}  // namespace Brivel
