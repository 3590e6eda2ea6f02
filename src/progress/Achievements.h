#pragma once
// A store of step-counted goals: definitions from a JSON text, progress saved per goal in the protected
// store under "achievement_" + id. A derived store decides which goals a game event advances (BuildType,
// GetMatchAchievement) and what a reward grants (Reward); the base advances nothing and grants nothing.
//
// Bad definitions or records are logged as errors naming what is wrong: definitions leave the list
// empty, a record is not read. An id that is not in the list is a caller error (std::invalid_argument).
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/Achievement.h"

namespace Brivel {

class Achievements {
 public:
  Achievements() = default;
  virtual ~Achievements() = default;

  std::vector<Achievement> achievements;  // in definition order
  int maxShown = std::numeric_limits<int>::max();
  std::function<void()> onAchievementComplete;
  std::function<void()> onRewardReceived;
  int lastIndex = 0;  // free for derived stores

  // Marks the goal's reward taken, grants it (Reward), then calls onRewardReceived. Not saved here: the
  // mark reaches the store with the goal's next save.
  virtual void ReceiveReward(std::string_view id);
  virtual void Reward(Achievement& achievement);
  // Replaces the list with the goals of a JSON array of definitions.
  virtual void Load(std::string_view text);
  // The event type that a game event with its extra parameter stands for; empty for none.
  virtual std::string BuildType(std::string_view type, std::string_view extra);
  // The goals an event type advances.
  virtual std::vector<Achievement> GetMatchAchievement(std::string_view type);

  // Load with the text resource of that name (a .json asset of the current world); a missing one
  // leaves the list empty.
  void LoadFile(std::string_view path);
  // Takes the saved "isUnlocked", "isRewardReceived" and "currentStep" into the loaded goals; the rest
  // stays as defined.
  void UpdateData();

  // The first goal with the id, or null; the pointer lasts until the list changes.
  Achievement* GetAchievement(std::string_view id);
  // The same, with its index in the list (-1 when absent).
  Achievement* GetAchievement(std::string_view id, int& index);
  // The goal as saved, or none when nothing (readable) is saved.
  std::optional<Achievement> GetAchievementFromPref(std::string_view id) const;
  static std::optional<Achievement> ParseAchievement(std::string_view text);
  static std::optional<Achievement> ParseAchievement(const nlohmann::json& node);

  // Moves currentStep by step within 0 ... totalStep; a goal left at its total is unlocked and
  // onAchievementComplete is called, on every such call. Then saves the goal.
  void Increasement(std::string_view id, int step);
  // Advances every goal that the event matches.
  void Check(std::string_view type, int step, std::string_view extra);
  // Goals whose reward is not taken, in list order, at most maxShown.
  std::vector<Achievement> GetAchievementsToShow() const;

  // Writes the goal's record and flushes the store.
  void SaveAchievement(const Achievement& achievement);
  void SaveAchievement(std::string_view id);
  void SaveAllAchievements();

  // The saved record: {"id": "...", "description": "...", ...}, every value a JSON string.
  static std::string ToRecord(const Achievement& achievement);
  static std::string PrefKey(std::string_view id);

 private:
  int IndexOrThrow(std::string_view operation, std::string_view id) const;
};

}  // namespace Brivel
