// Achievements: definitions, saved progress merged in, steps, rewards, the saved record's exact text,
// and bad definitions, records and ids.
#include "progress/Achievements.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "support/TempFolder.h"

namespace Brivel {
namespace {

// Values as JSON strings like the saved records, and as JSON booleans and numbers as written by hand.
constexpr const char* DEFINITIONS = R"([
  {"id": "first_win", "description": "Win a match", "icon": "cup", "isUnlocked": "false", "type": "win",
   "reward_type": "coins", "reward_number": "10", "isRewardReceived": "false"},
  {"id": "combo_5", "description": "Five combos", "icon": "star", "isUnlocked": false, "type": "combo",
   "totalStep": 5, "currentStep": 4, "reward_type": "booster_0", "reward_number": 1, "isRewardReceived": false},
  {"id": "play_100", "description": "Play 100 matches", "icon": "ball", "isUnlocked": "False", "type": "play",
   "totalStep": "100", "reward_type": "coins", "reward_number": "50", "isRewardReceived": "false"}
])";

// Loads the three definitions before each test and counts the two notifications. The store used by
// the tests comes from the base fixture.
class AchievementsTest : public testing::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    goals.onAchievementComplete = [this] { ++completions; };
    goals.onRewardReceived = [this] { ++rewardsHeard; };
    goals.Load(DEFINITIONS);
  }

  // Keeps the order in which GetAchievementsToShow returns the goals, so tests can check order and
  // filtering together.
  std::vector<std::string> ShownIds() const {
    std::vector<std::string> ids;
    for (const Achievement& goal : goals.GetAchievementsToShow()) ids.push_back(goal.id);
    return ids;
  }

  Achievements goals;
  int completions = 0;
  int rewardsHeard = 0;
};

TEST_F(AchievementsTest, LoadKeepsDefinitionOrderAndFillsOmittedSteps) {
  ASSERT_EQ(goals.achievements.size(), 3u);
  const Achievement& first = goals.achievements[0];
  EXPECT_EQ(first.id, "first_win");
  EXPECT_EQ(first.description, "Win a match");
  EXPECT_EQ(first.icon, "cup");
  EXPECT_EQ(first.type, "win");
  EXPECT_FALSE(first.isUnlocked);
  // first_win gives neither step member, so these are the defaults: a total of 1 and a current
  // step of 0. A goal without steps is therefore complete after a single increase.
  EXPECT_EQ(first.totalStep, 1);
  EXPECT_EQ(first.currentStep, 0);
  EXPECT_EQ(first.reward.type, "coins");
  EXPECT_EQ(first.reward.number, 10);
  EXPECT_FALSE(first.reward.received);
  EXPECT_EQ(goals.achievements[1].totalStep, 5);
  EXPECT_EQ(goals.achievements[1].currentStep, 4);
  EXPECT_EQ(goals.achievements[2].totalStep, 100);

  // Starts at a value that neither lookup should return, which shows that the index is written on
  // success and on failure alike.
  int index = 7;
  EXPECT_EQ(goals.GetAchievement("play_100", index), &goals.achievements[2]);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(goals.GetAchievement("nope", index), nullptr);
  EXPECT_EQ(index, -1);

  goals.Load(R"([{"id": "only", "description": "", "icon": "", "isUnlocked": true, "type": "",
                  "reward_type": "", "reward_number": 0, "isRewardReceived": true}])");
  ASSERT_EQ(goals.achievements.size(), 1u) << "a load replaces the list";
  EXPECT_TRUE(goals.achievements[0].isUnlocked);
}

TEST_F(AchievementsTest, SavedRecordIsWrittenExactly) {
  Achievement goal;
  goal.id = "a\"b";
  goal.description = "say \"hi\" \\ tab\tnl\n\x01 grüße 🎯";
  goal.icon = "i";
  goal.isUnlocked = true;
  goal.type = "t";
  // A negative step is written and read back unchanged, so the limits at zero and at the total
  // belong to Increasement and not to the record.
  goal.currentStep = -3;
  goal.totalStep = 12;
  goal.reward = {"coins", 250, false};
  const std::string expected =
      R"({"id": "a\"b", "description": "say \"hi\" \\ tab\tnl\n\u0001 grüße 🎯", "icon": "i", )"
      R"("isUnlocked": "true", "type": "t", "currentStep": "-3", "totalStep": "12", "reward_type": "coins", )"
      R"("reward_number": "250", "isRewardReceived": "false"})";
  EXPECT_EQ(Achievements::ToRecord(goal), expected);

  // Compared as a difference, because earlier set-up may already have flushed the store. One save
  // must cause exactly one flush.
  int flushes = store.FlushCount();
  goals.SaveAchievement(goal);
  // The preference key is the prefix followed by the raw id. The quote in the id is escaped inside
  // the record but not in the key.
  EXPECT_EQ(CProtectedPrefs::GetString("achievement_a\"b"), expected);
  EXPECT_EQ(store.FlushCount(), flushes + 1);
  std::optional<Achievement> back = goals.GetAchievementFromPref("a\"b");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->description, goal.description);
  EXPECT_EQ(back->currentStep, -3);
  EXPECT_TRUE(back->isUnlocked);
  EXPECT_EQ(back->reward.number, 250);
}

TEST_F(AchievementsTest, UpdateDataTakesOnlyProgressFromTheSavedRecord) {
  // A copy, so the edits below reach the store through SaveAchievement and leave the loaded list
  // alone.
  Achievement saved = goals.achievements[1];
  saved.description = "an old description";
  saved.icon = "old_icon";
  saved.totalStep = 99;
  saved.currentStep = 2;
  saved.isUnlocked = true;
  saved.reward.received = true;
  goals.SaveAchievement(saved);

  // Loading again puts the defined values back, so whatever differs after UpdateData must have
  // come from the saved record.
  goals.Load(DEFINITIONS);
  goals.UpdateData();
  const Achievement& merged = goals.achievements[1];
  EXPECT_EQ(merged.description, "Five combos");
  EXPECT_EQ(merged.icon, "star");
  EXPECT_EQ(merged.totalStep, 5);
  // The saved step replaces the defined 4 although it is lower: the merge takes the record's value
  // and does not keep the larger one.
  EXPECT_EQ(merged.currentStep, 2);
  EXPECT_TRUE(merged.isUnlocked);
  EXPECT_TRUE(merged.reward.received);
  EXPECT_EQ(goals.achievements[0].currentStep, 0) << "a goal without a record stays as defined";
}

TEST_F(AchievementsTest, IncreasementClampsAtTheTotalAndCompletesOnEveryCallThere) {
  // 4 + 3 would be 7, and the total of 5 stops it.
  goals.Increasement("combo_5", 3);
  EXPECT_EQ(goals.GetAchievement("combo_5")->currentStep, 5);
  EXPECT_TRUE(goals.GetAchievement("combo_5")->isUnlocked);
  EXPECT_EQ(completions, 1);
  goals.Increasement("combo_5", 1);
  EXPECT_EQ(goals.GetAchievement("combo_5")->currentStep, 5);
  // A goal already at its total announces completion again on each further increase, so a listener
  // must be ready to hear it more than once.
  EXPECT_EQ(completions, 2);
  // The test makes no save call of its own, so this record shows that Increasement saves the goal.
  std::optional<Achievement> saved = goals.GetAchievementFromPref("combo_5");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->currentStep, 5);
  EXPECT_TRUE(saved->isUnlocked);
}

TEST_F(AchievementsTest, NegativeStepStopsAtZeroAndKeepsTheUnlock) {
  goals.Increasement("combo_5", 1);
  // 5 - 10 would be -5, and the step stops at 0. Falling below the total neither locks the goal
  // again nor counts as a completion.
  goals.Increasement("combo_5", -10);
  const Achievement& goal = *goals.GetAchievement("combo_5");
  EXPECT_EQ(goal.currentStep, 0);
  EXPECT_TRUE(goal.isUnlocked);
  EXPECT_EQ(completions, 1);
  goals.Increasement("play_100", INT32_MAX);  // no overflow past the total
  EXPECT_EQ(goals.GetAchievement("play_100")->currentStep, 100);
}

TEST_F(AchievementsTest, TakenRewardLeavesTheListingButIsSavedOnlyWithTheGoal) {
  // Gives every goal a record first, so the saved combo_5 read further down exists and shows the
  // state before the reward was taken.
  goals.SaveAllAchievements();
  EXPECT_EQ(ShownIds(), (std::vector<std::string>{"first_win", "combo_5", "play_100"}));
  goals.ReceiveReward("combo_5");
  EXPECT_EQ(rewardsHeard, 1);
  EXPECT_EQ(ShownIds(), (std::vector<std::string>{"first_win", "play_100"}));
  // The reward is marked as taken in memory only. A caller that wants it to survive a restart must
  // save the goal itself, as the next line does.
  EXPECT_FALSE(goals.GetAchievementFromPref("combo_5")->reward.received) << "not saved by ReceiveReward";
  goals.SaveAchievement("combo_5");
  EXPECT_TRUE(goals.GetAchievementFromPref("combo_5")->reward.received);

  // The limit applies after goals with a taken reward are left out, and a limit of zero shows
  // nothing rather than everything.
  goals.maxShown = 1;
  EXPECT_EQ(ShownIds(), (std::vector<std::string>{"first_win"}));
  goals.maxShown = 0;
  EXPECT_TRUE(ShownIds().empty());
}

// A derived store: events map to goals by type, and a reward credits coins.
class CoinAchievements : public Achievements {
 public:
  std::vector<std::string> events;

  void Reward(Achievement& achievement) override {
    // Records the flag as Reward sees it, which lets the test prove that the reward is marked as
    // taken before this hook runs.
    events.push_back("reward " + achievement.id + (achievement.reward.received ? " taken" : " not taken"));
    if (achievement.reward.type == "coins") CurrencyController::CreditBalance(achievement.reward.number);
  }
  std::string BuildType(std::string_view type, std::string_view extra) override {
    return std::string(type) + std::string(extra);
  }
  // Returns copies, so changing one of them would not advance the goal in the list. The test
  // therefore reads the result back through GetAchievement.
  std::vector<Achievement> GetMatchAchievement(std::string_view type) override {
    std::vector<Achievement> matching;
    for (const Achievement& goal : achievements)
      if (goal.type == type) matching.push_back(goal);
    return matching;
  }
};

TEST_F(AchievementsTest, DerivedStoreAdvancesMatchingGoalsAndGrantsRewards) {
  CoinAchievements derived;
  derived.Load(DEFINITIONS);
  derived.onRewardReceived = [&] { derived.events.push_back("heard"); };
  // BuildType joins "com" and "bo" into "combo", which matches the type of combo_5 alone. Its step
  // goes from 4 to 5, and play_100 stays at 0.
  derived.Check("com", 1, "bo");
  EXPECT_EQ(derived.GetAchievement("combo_5")->currentStep, 5);
  EXPECT_EQ(derived.GetAchievement("play_100")->currentStep, 0);
  derived.ReceiveReward("first_win");
  // The order is fixed: the goal is marked, Reward grants it, and the listener hears of it last,
  // when the coins are already credited.
  EXPECT_EQ(derived.events, (std::vector<std::string>{"reward first_win taken", "heard"}));
  EXPECT_EQ(CurrencyController::GetBalance(), 20);

  goals.Check("combo", 1, "");  // the base store matches nothing
  EXPECT_EQ(goals.GetAchievement("combo_5")->currentStep, 4);
}

TEST_F(AchievementsTest, UnknownIdIsRefusedBeforeAnythingChanges) {
  const auto before = goals.achievements.size();
  const auto entries = store.AllEntries();
  // The plus sign turns each captureless lambda into a plain function pointer. Without it the
  // three would have different types and could not share one list.
  for (auto call : {+[](Achievements& a) { a.Increasement("missing_goal", 1); },
                    +[](Achievements& a) { a.ReceiveReward("missing_goal"); },
                    +[](Achievements& a) { a.SaveAchievement(std::string_view("missing_goal")); }}) {
    try {
      call(goals);
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
      // The message must quote the id, so that a misspelled one can be found from the error alone.
      EXPECT_NE(std::string(error.what()).find("\"missing_goal\""), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(goals.achievements.size(), before);
  EXPECT_EQ(store.AllEntries(), entries);
  EXPECT_EQ(completions + rewardsHeard, 0);
}

TEST_F(AchievementsTest, BadDefinitionsLeaveTheListEmptyAndSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Each row breaks one rule. 3000000000 is above the 32-bit limit of 2147483647, and 1.5 is
  // refused rather than cut to 1.
  const std::vector<Case> cases = {
      {"not json", "not valid JSON"},
      {R"({"id": "x"})", "not a JSON array"},
      {"[42]", "element 0: not a JSON object"},
      {R"([{"description": "", "icon": "", "isUnlocked": "false", "type": "", "reward_type": "",
            "reward_number": "1", "isRewardReceived": "false"}])",
       "element 0: member \"id\" is missing"},
      {R"([{"id": 7, "description": "", "icon": "", "isUnlocked": "false", "type": "", "reward_type": "",
            "reward_number": "1", "isRewardReceived": "false"}])",
       "member \"id\" is not a text"},
      {R"([{"id": "x", "description": "", "icon": "", "isUnlocked": "yes", "type": "", "reward_type": "",
            "reward_number": "1", "isRewardReceived": "false"}])",
       "member \"isUnlocked\" is not a bool"},
      {R"([{"id": "x", "description": "", "icon": "", "isUnlocked": "false", "type": "", "totalStep": "five",
            "reward_type": "", "reward_number": "1", "isRewardReceived": "false"}])",
       "member \"totalStep\" is not a 32-bit integer"},
      {R"([{"id": "x", "description": "", "icon": "", "isUnlocked": "false", "type": "", "reward_type": "",
            "reward_number": 3000000000, "isRewardReceived": "false"}])",
       "member \"reward_number\" is not a 32-bit integer"},
      {R"([{"id": "x", "description": "", "icon": "", "isUnlocked": "false", "type": "", "currentStep": 1.5,
            "reward_type": "", "reward_number": "1", "isRewardReceived": "false"}])",
       "member \"currentStep\" is not a 32-bit integer"},
  };
  for (const Case& c : cases) {
    // Fills the list first, so an empty list afterwards shows that the bad load cleared it. The
    // log capture starts after this load and sees the bad one alone.
    goals.Load(DEFINITIONS);
    eng::LogCapture log;
    goals.Load(c.text);
    EXPECT_TRUE(goals.achievements.empty()) << c.text;
    // One line per bad text: the load reports a single problem and not a list of them.
    ASSERT_EQ(log.Lines().size(), 1u) << c.text;
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_TRUE(log.Contains(c.says)) << log.Lines()[0].text;
  }
}

TEST_F(AchievementsTest, BadSavedRecordIsNotReadAndTheGoalStaysAsDefined) {
  // Valid JSON, but members are missing. The record is refused as a whole, so its step of 2 is not
  // used and the goal keeps 4.
  CProtectedPrefs::SetString("achievement_combo_5", R"({"id": "combo_5", "currentStep": "2"})");
  CProtectedPrefs::SetString("achievement_play_100", "{truncated");
  eng::LogCapture log;
  goals.UpdateData();
  EXPECT_EQ(goals.GetAchievement("combo_5")->currentStep, 4);
  EXPECT_EQ(goals.GetAchievement("play_100")->currentStep, 0);
  EXPECT_TRUE(log.Contains("\"achievement_combo_5\" not read: member \"description\" is missing"));
  EXPECT_TRUE(log.Contains("\"achievement_play_100\" not read: not valid JSON"));
  EXPECT_FALSE(log.Contains("truncated")) << "saved text stays out of the log";
  EXPECT_EQ(CProtectedPrefs::GetString("achievement_play_100"), "{truncated") << "left in place";

  // Valid JSON that is not an object gives no achievement either.
  EXPECT_FALSE(Achievements::ParseAchievement(std::string_view("[]")));
  EXPECT_FALSE(goals.GetAchievementFromPref("first_win")) << "nothing saved";
}

TEST_F(AchievementsTest, LoadFileReadsATextResourceOrLeavesTheListEmpty) {
  eng::testing::TempFolder folder;
  eng::testing::WriteFileBytes(folder / "achievements.json", DEFINITIONS);
  eng::World world;
  world.AddAssetFolder(folder.Path());

  // The resource is named without its extension and is found as achievements.json in the folder
  // added to the world.
  goals.LoadFile("achievements");
  EXPECT_EQ(goals.achievements.size(), 3u);

  eng::LogCapture log;
  // The list still holds three goals here, so a failed file load clears it just as bad text does.
  goals.LoadFile("missing");
  EXPECT_TRUE(goals.achievements.empty());
  EXPECT_TRUE(log.Contains("\"missing\""));
}

}  // namespace
}  // namespace Brivel
