// Saved progress: defaults of a fresh install, where each value is kept, the coin balance and its
// events, stars, attempts and tips, scene entries, action timers and the social page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "ProgressFixture.h"
#include "core/Utils.h"
#include "host/Installation.h"
#include "platform/engine/Log.h"
#include "platform/services/SystemBrowser.h"
#include "progress/LevelController.h"
#include "progress/PrefKeys.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/Vibration.h"

namespace Brivel {
namespace {

using testing::ProgressTest;

class SavedProgressTest : public ProgressTest {};

TEST_F(SavedProgressTest, FreshInstallReadsTheDefaultsAndWritesNothing) {
  // The key only labels a failure. Reading as double lets int, bool and time getters share one
  // table, with false as 0 and true as 1.
  struct Case {
    const char* key;
    std::function<double()> read;
    double expected;
  };
  // Two entries have no single default: the stars of a level fall back to whatever the caller
  // passes, and an absent VIBRO reads as off for IsOn but as on for the pause toggle.
  const std::vector<Case> cases = {
      {"coins", [] { return CurrencyController::GetBalance(); }, 10},
      {"current_level", [] { return LevelController::GetCurrentLevel(); }, 1},
      {"unlocked_level", [] { return LevelController::GetUnlockLevel(); }, 1},
      {"moved_level", [] { return LevelController::GetMovedLevel(); }, 1},
      {"num_star_level_12 (caller's 1)", [] { return LevelController::GetNumStar(12, 1); }, 1},
      {"num_star_level_12 (caller's 0)", [] { return LevelController::GetNumStar(12, 0); }, 0},
      {"booster_0_number", [] { return Utils::GetBoosterNumber(0); }, 2},
      {"booster_4_number", [] { return Utils::GetBoosterNumber(4); }, 2},
      {"num_attempt_level_3", [] { return Utils::GetNumAttempts(3); }, 0},
      {"show_tip_level_3", [] { return Utils::IsTipShown(3); }, 0},
      {"numof_enter_scene_Map", [] { return CUtils::GetNumofEnterScene("Map"); }, 0},
      {"leaderboard_score", [] { return CUtils::GetLeaderboardScore(); }, 0},
      {"auto_sign_in_gps", [] { return CUtils::GetAutoSigninGPS(); }, 0},
      {"ask_rate_time", [] { return Utils::GetAskRateTime(); }, 0.0},
      {"daily_time", [] { return CUtils::GetActionTime("daily"); }, 0.0},
      {"daily_time (delta)", [] { return CUtils::GetActionDeltaTime("daily"); }, 0.0},
      {"is_game_rated", [] { return CUtils::IsGameRated(); }, 0},
      {"is_facebook_liked", [] { return CUtils::IsFacebookLiked(); }, 0},
      {"music_enabled", [] { return Music::IsEnabled(); }, 1},
      {"sound_enabled", [] { return Sound::IsEnabled(); }, 1},
      {"VIBRO", [] { return vibration::IsOn(); }, 0},
      {"VIBRO (the pause toggle)", [] { return vibration::ToggleShowsOn(); }, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.key;
  // Looked at only after all the reads, so a getter that saved its default on the way would show
  // up here.
  EXPECT_TRUE(store.AllEntries().empty()) << "a read created an entry";
}

// Each writer stores under its exact key, in the store the value belongs to: protected entries are
// cipher text, plain ones are readable as they are.
TEST_F(SavedProgressTest, EachValueLandsUnderItsKeyInItsStore) {
  struct Case {
    const char* key;
    std::function<void()> write;
    std::variant<int, bool, std::string> stored;  // protected int or bool; plain int or text
    bool plain;
  };
  const std::vector<Case> cases = {
      {"coins", [] { CurrencyController::SetBalance(33); }, 33, false},
      {"current_level", [] { LevelController::SetCurrentLevel(7); }, 7, false},
      {"unlocked_level", [] { LevelController::SetUnlockLevel(8); }, 8, false},
      {"moved_level", [] { LevelController::SetMovedLevel(9); }, 9, false},
      {"num_star_level_12", [] { LevelController::SetNumStar(12, 3); }, 3, false},
      {"num_attempt_level_12", [] { Utils::IncreaseNumAttempts(12); }, 1, false},
      {"show_tip_level_12", [] { Utils::ShowTip(12); }, true, false},
      {"numof_enter_scene_Home", [] { CUtils::IncreaseNumofEnterScene("Home"); }, 1, false},
      {"leaderboard_score", [] { CUtils::SetLeaderboardScore(500); }, 500, false},
      {"auto_sign_in_gps", [] { CUtils::SetAutoSigninGPS(1); }, 1, false},
      {"is_game_rated", [] { CUtils::IsGameRated(true); }, 1, true},
      {"is_facebook_liked", [] { CUtils::IsFacebookLiked(true); }, 1, true},
      {"ask_rate_time", [] { Utils::SetAskRateTime(); }, std::string("1700000000.25"), true},
      {"daily_time", [] { CUtils::SetActionTime("daily"); }, std::string("1700000000.25"), true},
      {"VIBRO", [] { vibration::SetOn(true); }, 1, true},
  };
  // The cases share one store without clearing it, which works because no two of them use the same
  // key.
  for (const Case& c : cases) {
    c.write();
    ASSERT_TRUE(store.HasKey(c.key)) << c.key;
    // The plain flag and the type held in stored together pick the reader. No case stores -1, so
    // getting that fallback means that no readable number was found.
    if (c.plain && std::holds_alternative<int>(c.stored)) {
      EXPECT_EQ(store.GetInt(c.key, -1), std::get<int>(c.stored)) << c.key;
    } else if (c.plain) {
      EXPECT_EQ(store.GetString(c.key, ""), std::get<std::string>(c.stored)) << c.key;
    } else {
      // A protected entry exists but holds cipher text, so the plain read must give its fallback.
      // Only then is the value read back through CProtectedPrefs.
      EXPECT_EQ(store.GetInt(c.key, -1), -1) << c.key << " is kept in clear";
      if (std::holds_alternative<bool>(c.stored))
        EXPECT_EQ(CProtectedPrefs::GetBool(c.key), std::get<bool>(c.stored)) << c.key;
      else
        EXPECT_EQ(CProtectedPrefs::GetInt(c.key), std::get<int>(c.stored)) << c.key;
    }
  }
  // The coin key is spelled in two places. If they differed, code using one would miss a balance
  // saved under the other.
  EXPECT_EQ(PrefKeys::CURRENCY, CurrencyController::CURRENCY);
}

// ---- coins

TEST_F(SavedProgressTest, DebitTakesExactlyTheBalanceButNotOneCoinMore) {
  struct Case {
    int debit;
    bool accepted;
    int left;
  };
  // From 10 coins, a debit of 10 leaves 0, while 11 is refused and leaves 10. INT32_MIN must be
  // refused before any arithmetic, because 10 minus it does not fit in an int.
  for (Case c : {Case{10, true, 0}, Case{11, false, 10}, Case{3, true, 7}, Case{INT32_MIN, false, 10}}) {
    CurrencyController::SetBalance(10);
    // Counted from after SetBalance, and the listener is added later still, so the setup adds
    // nothing to either number.
    int flushes = store.FlushCount();
    int changes = 0;
    auto id = CurrencyController::onBalanceChanged.AddListener([&] { ++changes; });
    EXPECT_EQ(CurrencyController::DebitBalance(c.debit), c.accepted) << c.debit;
    EXPECT_EQ(CurrencyController::GetBalance(), c.left) << c.debit;
    EXPECT_EQ(changes, c.accepted ? 1 : 0) << c.debit;
    EXPECT_EQ(store.FlushCount() - flushes, c.accepted ? 1 : 0) << c.debit << ": a debit is flushed at once";
    // The listener refers to this turn's counter. Left subscribed, it would write to a dead
    // variable when the next case changes the balance.
    CurrencyController::onBalanceChanged.RemoveListener(id);
  }
}

TEST_F(SavedProgressTest, CreditIsFlushedThenRaisesTheChangeAndTheIncrease) {
  std::vector<std::string> heard;
  int flushesSeen = -1;
  // Reads the balance and the flush count from inside the event, so the test sees what a listener
  // sees at that moment. flushesSeen keeps only the value of the last call.
  CurrencyController::onBalanceChanged.AddListener([&] {
    heard.push_back("changed " + std::to_string(CurrencyController::GetBalance()));
    flushesSeen = store.FlushCount();
  });
  CurrencyController::onBallanceIncreased.AddListener(
      [&](int amount) { heard.push_back("increased " + std::to_string(amount)); });
  CurrencyController::CreditBalance(5);
  CurrencyController::DebitBalance(2);
  // 10 + 5 gives 15, then 15 - 2 gives 13. The general change comes before the increase, and a
  // debit raises no increase.
  EXPECT_EQ(heard, (std::vector<std::string>{"changed 15", "increased 5", "changed 13"}));
  // One flush for the credit and one for the debit. Had the debit notified before flushing, its
  // listener would have seen 1.
  EXPECT_EQ(flushesSeen, 2);  // the listener already finds each change on disk
}

TEST_F(SavedProgressTest, ListenersMayUnsubscribeAndSubscribeDuringTheCall) {
  auto& event = CurrencyController::onBalanceChanged;
  std::vector<char> calls;
  eng::Event<>::ListenerId a = 0, b = 0;
  // The ids are captured by reference because they are known only once AddListener has returned.
  // The listener goes on using its captures after removing itself, so the event must keep a
  // running listener alive.
  a = event.AddListener([&] {
    calls.push_back('a');
    event.RemoveListener(a);                           // itself
    event.RemoveListener(b);                           // one not yet called: it is skipped
    event.AddListener([&] { calls.push_back('d'); });  // waits for the next call
  });
  b = event.AddListener([&] { calls.push_back('b'); });
  event.AddListener([&] { calls.push_back('c'); });
  CurrencyController::CreditBalance(1);
  // The first credit runs a, which removes itself and b and adds d, then c. The second finds only
  // c and d; they stay subscribed until the fixture's TearDown.
  EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
  calls.clear();
  CurrencyController::CreditBalance(1);
  EXPECT_EQ(calls, (std::vector<char>{'c', 'd'}));
}

// ---- levels, attempts and tips

TEST_F(SavedProgressTest, StarsOfALevelNeverGoDown) {
  LevelController::SetNumStar(5, 3);
  LevelController::SetNumStar(5, 2);
  EXPECT_EQ(LevelController::GetNumStar(5, 1), 3);
  LevelController::SetNumStar(5, 0);
  EXPECT_EQ(LevelController::GetNumStar(5, 1), 3);
  LevelController::SetNumStar(6, 0);  // 0 over nothing stored is still stored
  // Asked with a default of 1, so the 0 can only come from a stored entry.
  EXPECT_EQ(LevelController::GetNumStar(6, 1), 0);
}

TEST_F(SavedProgressTest, AttemptsCountPerLevelAndTipFlagsArePerLevel) {
  Utils::IncreaseNumAttempts(2);
  Utils::IncreaseNumAttempts(2);
  // The key for level 2 is the beginning of the key for level 20, so this shows that whole keys
  // are compared. Tips 3 and 30 below do the same.
  Utils::IncreaseNumAttempts(20);
  EXPECT_EQ(Utils::GetNumAttempts(2), 2);
  EXPECT_EQ(Utils::GetNumAttempts(20), 1);

  Utils::ShowTip(3);
  EXPECT_TRUE(Utils::IsTipShown(3));
  EXPECT_FALSE(Utils::IsTipShown(30));
  EXPECT_FALSE(Utils::IsTipShown(4));
}

TEST_F(SavedProgressTest, SceneEntryCounterCountsEachSceneOnItsOwn) {
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Map"), 1);
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Map"), 2);
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Map"), 3);
  EXPECT_EQ(CUtils::GetNumofEnterScene("Map"), 3);
  EXPECT_EQ(CUtils::GetNumofEnterScene("Home"), 0);
  // Setting the counter is not a separate value: the next entry counts on from it, 41 to 42.
  CUtils::SetNumofEnterScene("Home", 41);
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 42);
}

// ---- wall clock and action timers

TEST_F(SavedProgressTest, TimerWithoutFreeFirstUseStartsOnTheFirstQuestion) {
  // With no entry and no free first use, asking stores the current time and answers no, so the
  // wait runs from this question.
  EXPECT_FALSE(CUtils::IsActionAvailable("daily", 60, false));
  EXPECT_EQ(CUtils::GetActionTime("daily"), START);
  now = START + 59.9;
  EXPECT_FALSE(CUtils::IsActionAvailable("daily", 60, false));
  // Near START neighbouring doubles lie about 2.4e-7 apart, so 59.9 does not survive the addition
  // and subtraction exactly. START itself ends in .25, which a double holds exactly, so it can be
  // compared with EXPECT_EQ.
  EXPECT_NEAR(CUtils::GetActionDeltaTime("daily"), 59.9, 1e-6);
  // The limit is inclusive: 59.9 seconds are too few, exactly 60 are enough.
  now = START + 60;
  EXPECT_TRUE(CUtils::IsActionAvailable("daily", 60, false));
  EXPECT_EQ(CUtils::GetActionTime("daily"), START) << "asking never restarts a running timer";
}

TEST_F(SavedProgressTest, TimerWithFreeFirstUseIsAvailableAndStartsOnlyWhenSet) {
  EXPECT_TRUE(CUtils::IsActionAvailable("gift", 60, true));
  // Unlike the timer without a free first use, this question writes nothing, so the action stays
  // available until SetActionTime is called.
  EXPECT_FALSE(store.HasKey("gift_time"));
  CUtils::SetActionTime("gift");
  now = START + 30;
  // Once a time is stored the free first use no longer matters: 30 of the 60 seconds have passed,
  // so the answer is no.
  EXPECT_FALSE(CUtils::IsActionAvailable("gift", 60, true));
}

TEST_F(SavedProgressTest, UnreadableTimerReadsAsZeroIsLeftInPlaceAndNeverBlocks) {
  store.SetString("daily_time", "yesterday");
  eng::LogCapture log;
  EXPECT_EQ(CUtils::GetActionTime("daily"), 0.0);
  EXPECT_TRUE(log.Contains("\"daily_time\""));
  // Counted from 0, some 1.7 billion seconds have passed, far more than 60. An absent entry would
  // answer no here and start the timer, so an unreadable one must not be treated as absent.
  EXPECT_TRUE(CUtils::IsActionAvailable("daily", 60, false));
  EXPECT_EQ(store.GetString("daily_time", ""), "yesterday");
}

TEST_F(SavedProgressTest, CurrentTimeInOtherUnitsAndFromTheLocalClock) {
  now = 3 * 86400.0;
  EXPECT_EQ(CUtils::GetCurrentTimeInDays(), 3.0);
  EXPECT_EQ(CUtils::GetCurrentTimeInMills(), 3 * 86400000.0);

  // An empty clock brings back the system's own, which the rest of the test reads instead of the
  // fixed time.
  CUtils::SetClock({});
  double utc = static_cast<double>(std::time(nullptr));
  // Seconds, not milliseconds, and off UTC by no more than a time zone.
  EXPECT_NEAR(CUtils::GetCurrentTime(), utc, 15 * 3600.0);
}

// ---- the social page

class RecordingBrowser : public eng::SystemBrowser {
 public:
  // Keeps each address in the order asked for, so a test can check both the target and that it was
  // opened just once.
  std::vector<std::string> opened;

 protected:
  void Open(const std::string& url) override { opened.push_back(url); }
};

TEST_F(SavedProgressTest, LikeFacebookPageOpensTheConfiguredAddressAndSetsTheFlag) {
  struct Case {
    std::vector<std::string> installed;
    const char* expected;
  };
  // One installed package out of appPackages is enough to choose the app address, and its position
  // does not matter. "other.app" is not in that list, so alone it still leads to the web page. The
  // page id is appended to the chosen address.
  const std::vector<Case> cases = {
      {{}, "https://web.example/pages/orb-42"},
      {{"other.app"}, "https://web.example/pages/orb-42"},
      {{"other.app", "lite.pkg"}, "https://app.example/open/orb-42"},
      {{"main.pkg"}, "https://app.example/open/orb-42"},
  };
  RecordingBrowser browser;
  // Declared after the browser, so it is destroyed first and does not outlive the object it points
  // to.
  host::Installation installed({.browser = &browser});
  for (const Case& c : cases) {
    SocialPageSettings settings;
    settings.pageId = "orb-42";
    settings.appAddress = "https://app.example/open/";
    settings.webAddress = "https://web.example/pages/";
    settings.appPackages = {"main.pkg", "lite.pkg"};
    settings.installedPackages = c.installed;
    CUtils::SetSocialPageSettings(settings);
    // Drops the liked flag of the previous case; otherwise the check at the end of the loop would
    // pass without this case setting it.
    store.DeleteAll();
    browser.opened.clear();
    CUtils::LikeFacebookPage();
    EXPECT_EQ(browser.opened, (std::vector<std::string>{c.expected}));
    EXPECT_TRUE(CUtils::IsFacebookLiked());
  }
}

TEST_F(SavedProgressTest, SocialPageDefaultsAreOurPlaceholderWebAddress) {
  RecordingBrowser browser;
  host::Installation installed({.browser = &browser});
  // No settings are given here: the fixture's SetUp has put back empty ones, so the address opened
  // comes from the defaults.
  CUtils::LikeFacebookPage();
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://social.example/orbchain"}));
}

}  // namespace
}  // namespace Brivel
