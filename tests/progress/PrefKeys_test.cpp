/*
 * Checks that the key builders produce the exact texts that saved entries are stored under, and
 * that a key longer than its text can hold throws instead of being cut short.
 */
#include "progress/PrefKeys.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Brivel {
namespace {

// Saved entries are found again only under the very same texts.
TEST(PrefKeys, BuiltKeysAreTheirSavedTexts) {
  struct Case {
    KeyText key;
    std::string_view text;
  };
  const Case cases[] = {
      {PrefKeys::NumStar(12), "num_star_level_12"},
      {PrefKeys::BoosterNumber(0), "booster_0_number"},
      {PrefKeys::NumAttempts(-3), "num_attempt_level_-3"},
      {PrefKeys::TipShown(2147483647), "show_tip_level_2147483647"},
      {PrefKeys::GuideDone("TipSwitchBalls"), "is_guide_TipSwitchBalls_done"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key.view(), c.text);
}

TEST(PrefKeys, AKeyTooLongToHoldIsRefused) {
  // "is_guide_" and "_done" take 14 characters, so the first name fills the key to exactly
  // kCapacity and the second overruns it by one.
  EXPECT_NO_THROW(PrefKeys::GuideDone(std::string(KeyText::kCapacity - 14, 'x')));
  EXPECT_THROW(PrefKeys::GuideDone(std::string(KeyText::kCapacity - 13, 'x')), std::length_error);
}

}  // namespace
}  // namespace Brivel
