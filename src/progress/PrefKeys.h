#pragma once
// Every key the game saves under, in one place. Each key is read and written only by the class named
// beside it; everyone else asks that class. Saved entries are found again only under the same key, so
// these never change once the game ships. "plain" entries go to the engine store as they are, the others
// through CProtectedPrefs' protection.
#include <array>
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brivel {

// A key made of parts, held in place: the keys written in play (a booster spent, a tip done) allocate
// nothing. It reads as a view into itself, so use it within the statement that made it.
class KeyText {
 public:
  static constexpr std::size_t kCapacity = 48;

  // Throws std::length_error when the parts do not fit.
  KeyText(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) Append(part);
  }
  // The prefix, the number's decimal text, the suffix.
  KeyText(std::string_view prefix, int number, std::string_view suffix = {}) {
    Append(prefix);
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    (void)error;  // 16 characters hold any int
    Append({digits, static_cast<std::size_t>(end - digits)});
    Append(suffix);
  }

  std::string_view view() const { return {text_.data(), size_}; }
  operator std::string_view() const { return view(); }
  friend bool operator==(const KeyText& key, std::string_view text) { return key.view() == text; }

 private:
  void Append(std::string_view part) {
    if (part.size() > kCapacity - size_) throw std::length_error("PrefKeys: a key longer than 48 characters");
    part.copy(text_.data() + size_, part.size());
    size_ += part.size();
  }

  std::array<char, kCapacity> text_{};
  std::size_t size_ = 0;
};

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
  static KeyText NumStar(int level) { return {"num_star_level_", level}; }

  // Utils: booster counts, match starts and shown tips per level, and when the player was asked to
  // rate the game (plain double).
  static KeyText BoosterNumber(int boosterId) { return {"booster_", boosterId, "_number"}; }
  static KeyText NumAttempts(int level) { return {"num_attempt_level_", level}; }
  static KeyText TipShown(int level) { return {"show_tip_level_", level}; }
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
  static KeyText GuideDone(std::string_view typeName) { return {"is_guide_", typeName, "_done"}; }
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
