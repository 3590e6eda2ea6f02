/*
 * Routes booster counts to one of two stores, chosen anew on each call by SpendsOwned: the
 * player's saved counts or the array for this match.
 */
#include "shooter/MatchBoosters.h"

#include <cstddef>

#include "core/Utils.h"
#include "progress/CProtectedPrefs.h"
#include "shell/CUtils.h"

namespace Brivel {
namespace {

// Guards the array indexes: with kCount 5, ids 0 to 4 pass.
bool Known(int boosterId) { return boosterId >= 0 && boosterId < MatchBoosters::kCount; }

}  // namespace

void MatchBoosters::Begin() { platformCounts_.fill(1); }

bool MatchBoosters::SpendsOwned() { return CUtils::MatchFromMap; }

int MatchBoosters::Count(int boosterId) {
  if (SpendsOwned()) return Utils::GetBoosterNumber(boosterId);
  return Known(boosterId) ? platformCounts_[static_cast<std::size_t>(boosterId)] : 0;
}

void MatchBoosters::Spend(int boosterId) {
  if (SpendsOwned()) {
    Utils::ChangeBoosterNumber(boosterId, -1);
    CProtectedPrefs::Save();
    return;
  }
  if (!Known(boosterId)) return;
  --platformCounts_[static_cast<std::size_t>(boosterId)];
  // Raised after the decrement, so listeners that call Count read the new value.
  Utils::onBoosterNumberChanged.Invoke(boosterId);
}

std::string_view MatchBoosters::Name(int boosterId) {
  static constexpr std::string_view kNames[kCount] = {"Bomb", "Time", "Rain", "Color", "Joker"};
  return Known(boosterId) ? kNames[static_cast<std::size_t>(boosterId)] : "?";
}

}  // namespace Brivel
