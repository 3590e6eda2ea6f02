#pragma once
// Every key the game saves under, in one place. Each key is read and written only by the class named
// beside it; everyone else asks that class. Saved entries are found again only under the same key, so
// these never change once the game ships. "plain" entries go to the engine store as they are, the others
// through CProtectedPrefs' protection.
#include <string>
#include <string_view>

namespace Brivel {

struct PrefKeys {
  // CurrencyController: the coin balance.
  static constexpr std::string_view CURRENCY = "coins";
  // Reserved for a future change of the saved format; nothing reads or writes it yet.
  static constexpr std::string_view SAVE_VERSION_CODE = "save_version_code";

  // LevelController: the level played, the highest one open, the one the map last moved to, and the
  // stars won per level.
  static constexpr std::string_view CURRENT_LEVEL = "current_level";
  static constexpr std::string_view UNLOCKED_LEVEL = "unlocked_level";
  static constexpr std::string_view MOVED_LEVEL = "moved_level";
  static std::string NumStar(int level) { return "num_star_level_" + std::to_string(level); }

  // Utils: booster counts, match starts and shown tips per level, and when the player was asked to
  // rate the game (plain double).
  static std::string BoosterNumber(int boosterId) { return "booster_" + std::to_string(boosterId) + "_number"; }
  static std::string NumAttempts(int level) { return "num_attempt_level_" + std::to_string(level); }
  static std::string TipShown(int level) { return "show_tip_level_" + std::to_string(level); }
  static constexpr std::string_view ASK_RATE_TIME = "ask_rate_time";

  // CUtils: the leaderboard score, automatic sign-in, the rated and liked flags (plain), each action's
  // start (plain double) and the entries into each scene.
  static constexpr std::string_view LEADERBOARD_SCORE = "leaderboard_score";
  static constexpr std::string_view AUTO_SIGN_IN_GPS = "auto_sign_in_gps";
  static constexpr std::string_view IS_GAME_RATED = "is_game_rated";
  static constexpr std::string_view IS_FACEBOOK_LIKED = "is_facebook_liked";
  static std::string ActionTime(std::string_view action) { return std::string(action) + "_time"; }
  static std::string NumofEnterScene(std::string_view sceneName) {
    return "numof_enter_scene_" + std::string(sceneName);
  }

  // Guide: whether each guide has been done, by its type's name.
  static std::string GuideDone(std::string_view typeName) { return "is_guide_" + std::string(typeName) + "_done"; }
  // Achievements: each achievement's record, by its id.
  static std::string Achievement(std::string_view id) { return "achievement_" + std::string(id); }

  // Music, Sound and vibration: the player's switches (the vibration one plain).
  static constexpr std::string_view MUSIC_ENABLED = "music_enabled";
  static constexpr std::string_view SOUND_ENABLED = "sound_enabled";
  static constexpr std::string_view VIBRO = "VIBRO";
  // AimGuide: the player's switch for the aim guide.
  static constexpr std::string_view AIM_GUIDE = "aim_guide";

  // ui::TutorialContainer: set (plain) once the tutorial has opened by itself the first time.
  static constexpr std::string_view FIRST_TUTORIAL = "FIRSTTUTORR";
};

}  // namespace Brivel
