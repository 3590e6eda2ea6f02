#pragma once
// The booster counts a match spends from. A platform match gives each player one of every booster for
// that match alone, kept apart from the saved counts, so both players start alike and a purchase is never
// overwritten; a match from the map spends the counts the player owns (saved progress, the shop's).
#include <array>
#include <string_view>

namespace Brivel {

class MatchBoosters {
 public:
  MatchBoosters() = delete;

  static constexpr int kCount = 5;

  // At every match start: a platform match's counts become 1 each.
  static void Begin();
  // A match from the map (CUtils::MatchFromMap) spends the owned counts.
  static bool SpendsOwned();
  static int Count(int boosterId);
  // One fewer, then onBoosterNumberChanged; an owned count is saved at once.
  static void Spend(int boosterId);

  // The name the player sees for a booster in the shop and in messages ("?" for an unknown id).
  static std::string_view Name(int boosterId);

 private:
  static inline std::array<int, kCount> platformCounts_{1, 1, 1, 1, 1};
};

}  // namespace Brivel
