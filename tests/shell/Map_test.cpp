// The level map: where it scrolls to, when it asks for a rating and what the answers record, the shop.
#include <gtest/gtest.h>

#include <string>

#include "content/templates/DialogTemplates.h"
#include "content/templates/ShellTemplates.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "progress/CurrencyController.h"
#include "progress/LevelController.h"
#include "progress/ShopDialog.h"
#include "shell/Application.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/MapController.h"
#include "shell/ScreenFader.h"
#include "shell/Texts.h"
#include "shell/Toast.h"
#include "shooter/BoosterNumber.h"
#include "shooter/FooterBooster.h"
#include "tests/shell/ShellFixture.h"

namespace Brivel {
namespace {

constexpr int kTestMap = 50;
constexpr float kButtonGap = 140;
// Button i, counted from 0, stands at 100 + 140 * i, so the 40th is at 5560.
constexpr float kFirstButton = 100;
// Where the test clock starts, in seconds; tests set `now` relative to it.
constexpr double kNow = 1.8e9;

class MapTest : public fixture::ShellGameTest {
 public:
  MapTest() {
    // The clock reads `now` at each call, so a test moves time by assigning to it.
    CUtils::SetClock([this] { return now; });
    world().RegisterScene(kTestMap, "TestMap", [this](eng::World& w) { BuildMap(w); });
  }
  // Takes out the clock that points into this fixture before the fixture is gone.
  ~MapTest() override { CUtils::SetClock({}); }

  // A camera 10 units high (1000 canvas units) over a map of `buttons` level buttons.
  void BuildMap(eng::World& w) {
    content::AddSceneBasics(w, 0);
    eng::SceneObject& panel = w.CreateObject("Content");
    auto& rect = panel.AddComponent<eng::UiRect>();
    rect.sizeDelta = {0, contentHeight};
    eng::SceneObject& list = w.CreateObject("LevelButtons", &panel.transform());
    for (int i = 0; i < buttons; ++i) {
      auto& button = w.CreateObject("Level" + std::to_string(i + 1), &list.transform()).AddComponent<eng::UiRect>();
      button.anchoredPosition = {0, kFirstButton + kButtonGap * static_cast<float>(i)};
    }
    auto& map = w.CreateObject("SceneController").AddComponent<MapController>();
    map.sceneName = "TestMap";
    map.levelButtons = &list;
    map.content = &rect;
  }

  // The unlocked level is stored before the load so that the new map finds it, and one step gives
  // the controller its first frame. The reference holds until the next load.
  MapController& Enter(int unlocked) {
    LevelController::SetUnlockLevel(unlocked);
    driver.LoadScene(kTestMap);
    driver.Step();
    return *world().FindObjectOfType<MapController>();
  }
  float Scroll() { return world().FindObjectOfType<MapController>()->content->anchoredPosition.y; }
  bool RateShows() { return DialogController::instance->IsDialogShowing(DialogType::Rate); }

  // Read when the scene is built, so a change takes effect at the next Enter.
  int buttons = 40;
  float contentHeight = 8000;
  double now = kNow;
};

struct ScrollCase {
  int unlocked;
  float contentHeight;
  float scroll;
};

// The scroll is the button's height less 600, held between 0 and the content height less 2000.
// Level 20 stands at 2760 and gives -2160. Level 1 stands at 100, below 600, and rests at 0. Level
// 55 uses the 40th button and wants 4960, but content of 5000 allows only 3000; content of 1500
// allows nothing.
TEST_F(MapTest, TheMapScrollsTheUnlockedLevelIntoViewWithinTheContent) {
  const ScrollCase cases[] = {
      {55, 8000, -(kFirstButton + 39 * kButtonGap - 600)},  // past the last button: the 40th
      {40, 8000, -(kFirstButton + 39 * kButtonGap - 600)},
      {20, 8000, -(kFirstButton + 19 * kButtonGap - 600)},
      {1, 8000, 0},                // near the bottom: rests at 0
      {55, 5000, -(5000 - 2000)},  // no further than the content reaches
      {55, 1500, 0},               // content shorter than two views
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.unlocked);
    contentHeight = c.contentHeight;
    // The controller keeps the real level, 55, even where it has only 40 buttons to scroll to.
    EXPECT_EQ(Enter(c.unlocked).unlockLevel, c.unlocked);
    EXPECT_FLOAT_EQ(Scroll(), c.scroll);
  }
}

TEST_F(MapTest, TheRateDialogShowsAtLevelSixAndEveryFifthAboveIt) {
  // Level 5 is a multiple of five but lies below six, so it does not ask. The clock stands still
  // through the loop, so showing the dialog at 6 must not start the day's wait by itself, or 10
  // would stay silent.
  for (int level : {1, 5, 6, 7, 8, 9, 10, 11, 14, 15, 20, 21, 55}) {
    SCOPED_TRACE(level);
    Enter(level);
    EXPECT_EQ(RateShows(), level == 6 || (level > 6 && level % 5 == 0));
  }
}

struct AskedCase {
  double secondsSinceAsked;
  bool rated;
  bool shows;
};

TEST_F(MapTest, TheRateDialogWaitsMoreThanADayAfterTheLastAskAndNeverAfterRating) {
  // The limit is strict: exactly 86400 seconds is still too early and half a second more is
  // enough. The last row is long past the wait, so only the rating can hold the dialog back.
  const AskedCase cases[] = {{86400, false, false}, {86400.5, false, true}, {86399, false, false}, {1e6, true, false}};
  for (const AskedCase& c : cases) {
    SCOPED_TRACE(c.secondsSinceAsked);
    // The ask is stamped with the clock's time, so the clock goes back for the stamp and then
    // forward again.
    now = kNow - c.secondsSinceAsked;
    Utils::SetAskRateTime();
    now = kNow;
    // With an argument this stores whether the game was rated; without one it reads it.
    CUtils::IsGameRated(c.rated);
    // Level 10 would ask by itself, which leaves the wait and the rating to decide.
    Enter(10);
    EXPECT_EQ(RateShows(), c.shows);
  }
}

TEST_F(MapTest, RatingRecordsItAndOpensTheStoreLaterWaitsADay) {
  Enter(6);
  // Lets the show animation finish before the button is pressed.
  driver.StepSeconds(0.5f);
  Click("No");
  EXPECT_DOUBLE_EQ(Utils::GetAskRateTime(), kNow);
  EXPECT_FALSE(CUtils::IsGameRated());
  Enter(10);
  EXPECT_FALSE(RateShows());  // asked today
  now = kNow + 86401;
  Enter(10);
  ASSERT_TRUE(RateShows());
  driver.StepSeconds(0.5f);
  Click("Yes");
  EXPECT_TRUE(CUtils::IsGameRated());
  ASSERT_FALSE(browser.Requests().empty());
  EXPECT_NE(browser.Requests().back().find(Application::Settings().rateAddress), std::string::npos);
  // More than eleven days on, and at a level that asks, so the wait is no longer what keeps the
  // dialog away.
  now += 1e6;
  Enter(15);
  EXPECT_FALSE(RateShows());
}

class ShopTest : public fixture::ShellGameTest {
 public:
  // Coins and level are stored before the map loads. Level 2 is not one that asks for a rating, so
  // no rate dialog comes up together with the shop.
  ShopDialog& Open(int coins) {
    CurrencyController::SetBalance(coins);
    LevelController::SetUnlockLevel(2);
    driver.LoadScene(content::kMapScene);
    driver.Step();
    Click("Shop");
    auto* shop = dynamic_cast<ShopDialog*>(DialogController::instance->current.get());
    EXPECT_NE(shop, nullptr);
    return *shop;
  }
  // The newest message: the last one still waiting, or the one on screen when none waits.
  std::string Toasted() {
    Toast& toast = *Toast::instance;
    std::string last = toast.queue.empty() ? "" : toast.queue.back().msg;
    return last.empty() ? GetText(*toast.messageTransform) : last;
  }
};

TEST_F(ShopTest, TenCoinsBuyOneOfferAndTheNextTryIsRefused) {
  ShopDialog& shop = Open(10);
  EXPECT_EQ(shop.tabs->currentTab, 0);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  int before = Utils::GetBoosterNumber(1);
  shop.OnBuyBoosterClick(1);
  EXPECT_EQ(Utils::GetBoosterNumber(1), before + 3);
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(Toasted(), "Bought Time x3: you have " + std::to_string(before + 3));
  shop.OnBuyBoosterClick(1);
  EXPECT_EQ(Utils::GetBoosterNumber(1), before + 3);
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(Toasted(), ShopDialog::kTooFewCoins);
  // A refused purchase also turns the shop to its second tab.
  EXPECT_EQ(shop.tabs->currentTab, 1);
  // Both messages come and go on real time while the shop holds the game still.
  driver.StepSeconds(2.8f);
  // By now the purchase message has had its turn and the refusal, queued behind it, is on screen.
  EXPECT_EQ(GetText(*Toast::instance->messageTransform), ShopDialog::kTooFewCoins);
}

TEST_F(ShopTest, NineCoinsBuyNothing) {
  // One coin short of the price that all five offers share.
  ShopDialog& shop = Open(9);
  for (int id = 0; id < 5; ++id) {
    int before = Utils::GetBoosterNumber(id);
    shop.OnBuyBoosterClick(id);
    EXPECT_EQ(Utils::GetBoosterNumber(id), before);
  }
  EXPECT_EQ(CurrencyController::GetBalance(), 9);
}

TEST_F(ShopTest, EveryOfferCostsTenWhateverItGives) {
  const int gives[] = {1, 3, 4, 5, 5};
  for (int id = 0; id < 5; ++id) {
    // Opening again sets the balance back to 25, so each offer is bought alone and leaves 15.
    // Boosters from earlier rounds may remain, so the gain is measured against `before`.
    ShopDialog& shop = Open(25);
    int before = Utils::GetBoosterNumber(id);
    shop.OnBuyBoosterClick(id);
    EXPECT_EQ(Utils::GetBoosterNumber(id) - before, gives[id]);
    EXPECT_EQ(CurrencyController::GetBalance(), 15);
  }
}

TEST_F(ShopTest, TheBackKeyAndTheXBothGiveTheTimeBack) {
  Open(10);
  driver.StepSeconds(0.5f);
  driver.PressBack();
  driver.StepSeconds(0.5f);
  EXPECT_FALSE(DialogController::instance->IsDialogShowing());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  Click("Shop");
  EXPECT_EQ(eng::Time::timeScale(), 0);
  driver.StepSeconds(0.5f);
  Click("Close");
  // The X gives the time back at the click, before the close animation has played.
  EXPECT_EQ(eng::Time::timeScale(), 1);
  driver.StepSeconds(0.5f);
  EXPECT_FALSE(DialogController::instance->IsDialogShowing());
}

// The shop left by the back key once froze the fader's game-time timer: the screen stayed black.
TEST_F(ShopTest, AfterEitherWayOutOfTheShopALevelOpensAndTheScreenUncovers) {
  // Each round loads the map again, so the second does not depend on how the first left the shop.
  for (bool back : {true, false}) {
    SCOPED_TRACE(back ? "back key" : "X");
    Open(10);
    driver.StepSeconds(0.5f);
    if (back)
      driver.PressBack();
    else
      Click("Close");
    driver.StepSeconds(0.5f);
    Click("Level1");
    driver.StepSeconds(1);
    EXPECT_EQ(world().activeSceneIndex(), content::kGameScene);
    ASSERT_NE(ScreenFader::instance, nullptr);
    EXPECT_TRUE(ScreenFader::instance->IsIdle());
    // Being idle is not enough: the cover image has to be off for the level to be seen.
    EXPECT_FALSE(ScreenFader::instance->image->enabled());
  }
}

// What the shop sells is what the next match from the map offers, all five of them, and spends there.
TEST_F(ShopTest, APurchaseIsOfferedInTheNextMapMatchAndSpentThere) {
  CUtils::BoostersForMatch = 0;  // a platform match's allowance, left from an earlier match
  ShopDialog& shop = Open(10);
  // Worked out before buying, as the stock so far plus what offer 1 gives, and compared with the
  // number on the match's button.
  int owned = Utils::GetBoosterNumber(1) + ShopDialog::kBoosterNumbers[1];
  shop.OnBuyBoosterClick(1);
  Click("Close");
  driver.StepSeconds(0.5f);
  Click("Level1");
  driver.StepSeconds(1);
  ASSERT_EQ(world().activeSceneIndex(), content::kGameScene);
  FooterBooster* time = nullptr;
  for (FooterBooster* button : world().FindObjectsOfType<FooterBooster>()) {
    EXPECT_TRUE(button->IsOffered()) << static_cast<int>(button->boosterID);
    if (button->boosterID == FooterBooster::BoosterType::Time) time = button;
  }
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(GetText(time->boosterNumber->gameObject()), std::to_string(owned));
  // A level does not start in its normal state, so the test waits for it, with a limit, before
  // using the booster.
  ASSERT_TRUE(driver.StepUntil([] { return GameState::IsNormal(); }, 600));
  time->OnClick();
  // The state changes and one booster is spent within the click, with no frame in between.
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_EQ(Utils::GetBoosterNumber(1), owned - 1);
  EXPECT_EQ(GetText(time->boosterNumber->gameObject()), std::to_string(owned - 1));
}

}  // namespace
}  // namespace Brivel
