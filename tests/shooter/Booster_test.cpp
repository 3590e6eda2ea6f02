#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/templates/ShellTemplates.h"
#include "core/GameState.h"
#include "core/MonoUtils.h"
#include "core/Utils.h"
#include "platform/engine/Ui.h"
#include "shell/CUtils.h"
#include "shell/Texts.h"
#include "shell/Toast.h"
#include "shooter/BoosterNumber.h"
#include "shooter/FooterBooster.h"
#include "shooter/MatchBoosters.h"
#include "tests/shooter/SpecialsFixture.h"

namespace Brivel {
namespace {

using Type = Sphere::Type;
using Kind = FooterBooster::BoosterType;
using fixture::SpecialsTest;

constexpr Kind kKinds[] = {Kind::Bomb, Kind::Time, Kind::Rain, Kind::Color, Kind::Multicolor};

class BoosterTest : public SpecialsTest {
 public:
  BoosterTest() { CUtils::BoostersForMatch = 4; }
  ~BoosterTest() override { CUtils::BoostersForMatch = allowance_; }

  FooterBooster& Button(Kind kind) {
    for (FooterBooster* button : world().FindObjectsOfType<FooterBooster>())
      if (button->boosterID == kind) return *button;
    throw std::logic_error("no booster button of that kind");
  }
  static int Id(Kind kind) { return static_cast<int>(kind); }
  std::string Label(Kind kind) { return Button(kind).boosterNumber->GetComponent<eng::UiText>()->text; }
  bool Offered(Kind kind) { return Button(kind).IsOffered(); }
  int BombsFallen() { return Plays("FireBall") - fireBallsAtClick; }

  int fireBallsAtClick = 0;

 private:
  int allowance_ = CUtils::BoostersForMatch;
};

struct OfferCase {
  int boosters;
  std::vector<bool> offered;  // by booster id
};

TEST_F(BoosterTest, TheMatchAllowanceOffersTheButtonsUpToItsId) {
  const OfferCase cases[] = {
      {-1, {false, false, false, false, false}}, {0, {true, false, false, false, false}},
      {1, {true, true, false, false, false}},    {2, {true, true, true, false, false}},
      {4, {true, true, true, true, true}},       {9, {true, true, true, true, true}},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE("boosters " + std::to_string(c.boosters));
    CUtils::BoostersForMatch = c.boosters;
    StartMatch(1);
    for (Kind kind : kKinds) EXPECT_EQ(Offered(kind), c.offered[static_cast<std::size_t>(Id(kind))]);
    if (c.boosters < 0) {
      Button(Kind::Bomb).OnClick();  // a hidden button does nothing
      EXPECT_EQ(MatchBoosters::Count(Id(Kind::Bomb)), 1);
    }
  }
}

// A platform match gives one of each from its first frame, whatever the player owns or an earlier
// match spent, and leaves the owned counts (the shop's purchases) as they were.
TEST_F(BoosterTest, PlatformLabelsShowOneEachFromTheFirstFrameAndTheOwnedCountsStay) {
  for (Kind kind : kKinds) Utils::SetBoosterNumber(Id(kind), Id(kind) == 0 ? 7 : 0);
  MatchBoosters::Spend(Id(Kind::Rain));
  WriteLevel(1, fixture::TestLevel{}.Json());
  LevelController::SetCurrentLevel(1);
  driver.LoadScene(content::kGameScene);
  driver.Step();
  for (Kind kind : kKinds) EXPECT_EQ(Label(kind), "1");
  Button(Kind::Time).OnClick();
  EXPECT_EQ(Label(Kind::Time), "0");
  for (Kind kind : kKinds) EXPECT_EQ(Utils::GetBoosterNumber(Id(kind)), Id(kind) == 0 ? 7 : 0);
}

struct UseCase {
  const char* name;
  Kind kind;
  std::function<void(BoosterTest&)> arrange;
  bool acts;
  std::function<bool(BoosterTest&)> effect;  // read a frame after the click
};

bool Loads(BoosterTest& t, Type loaded, Type next) {
  return t.Loaded() && t.Next() && t.Loaded()->type == loaded && t.Next()->type == next;
}

// A click spends the button whatever happens; only an action that takes place spends from the count.
TEST_F(BoosterTest, EachBoosterActsOnlyWhenItsConditionHoldsAndIsSpentEitherWay) {
  const UseCase cases[] = {
      {"bomb", Kind::Bomb, [](BoosterTest& t) { t.Load(0, Type::Sphere1), t.Load(1, Type::Sphere2); }, true,
       [](BoosterTest& t) { return Loads(t, Type::Bomb, Type::Sphere2); }},
      {"bomb already loaded", Kind::Bomb, [](BoosterTest& t) { t.Load(0, Type::Bomb), t.Load(1, Type::Sphere2); },
       false, [](BoosterTest& t) { return Loads(t, Type::Bomb, Type::Sphere2); }},
      {"time", Kind::Time, [](BoosterTest&) {}, true, [](BoosterTest&) { return GameState::IsBackwarding(); }},
      {"time while a ball flies", Kind::Time, [](BoosterTest&) { GameState::BeginFlying(); }, false,
       [](BoosterTest&) { return !GameState::IsBackwarding(); }},
      {"rain", Kind::Rain, [](BoosterTest&) {}, true, [](BoosterTest& t) { return t.BombsFallen() == 1; }},
      {"rain while reversing", Kind::Rain, [](BoosterTest&) { GameState::BeginReversing(); }, false,
       [](BoosterTest& t) { return t.BombsFallen() == 0; }},
      {"colour", Kind::Color, [](BoosterTest& t) { t.Load(0, Type::Sphere1), t.Load(1, Type::Sphere2); }, true,
       [](BoosterTest& t) { return Loads(t, Type::Color, Type::Sphere2); }},
      {"colour already loaded", Kind::Color, [](BoosterTest& t) { t.Load(0, Type::Color), t.Load(1, Type::Sphere2); },
       false, [](BoosterTest& t) { return Loads(t, Type::Color, Type::Sphere2); }},
      {"jokers", Kind::Multicolor, [](BoosterTest& t) { t.Load(0, Type::Sphere1), t.Load(1, Type::Sphere2); }, true,
       [](BoosterTest& t) { return Loads(t, Type::MultiColor, Type::MultiColor); }},
      {"joker already loaded", Kind::Multicolor,
       [](BoosterTest& t) { t.Load(0, Type::MultiColor), t.Load(1, Type::Sphere2); }, false,
       [](BoosterTest& t) { return Loads(t, Type::MultiColor, Type::Sphere2); }},
      {"count already 0", Kind::Bomb,
       [](BoosterTest& t) { t.Load(0, Type::Sphere1), t.Load(1, Type::Sphere2), MatchBoosters::Spend(0); }, false,
       [](BoosterTest& t) { return Loads(t, Type::Sphere1, Type::Sphere2); }},
  };
  StartOnBoard("1 2 3 1 2 3");
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    int before = MatchBoosters::Count(Id(c.kind));
    std::string label = Label(c.kind);
    fireBallsAtClick = Plays("FireBall");
    Button(c.kind).OnClick();
    EXPECT_FALSE(Offered(c.kind));
    EXPECT_EQ(MatchBoosters::Count(Id(c.kind)), c.acts ? before - 1 : before);
    EXPECT_EQ(Label(c.kind), c.acts ? std::to_string(before - 1) : label);
    driver.Step();
    EXPECT_TRUE(c.effect(*this));
    Button(c.kind).OnClick();  // spent: a second click changes nothing
    EXPECT_EQ(MatchBoosters::Count(Id(c.kind)), c.acts ? before - 1 : before);
    GameState::Init();
    Restart();
  }
}

// With one ball on screen there is nothing for the rain to aim at: nothing falls, the button is spent.
TEST_F(BoosterTest, RainWithOneVisibleBallDropsNothingButSpendsTheButton) {
  StartOnBoard("1");
  Chain().spheres.at(1)->transform().SetPosition({0, 6, 0});  // the pusher, above the screen
  Button(Kind::Rain).OnClick();
  EXPECT_FALSE(Offered(Kind::Rain));
  EXPECT_EQ(MatchBoosters::Count(Id(Kind::Rain)), 1);
  driver.StepSeconds(1);
  EXPECT_EQ(Plays("FireBall"), 0);
}

// Right after a shot the cannon's loaded slot is empty, and until the shot lands its flight is open:
// a ball booster is not taken at all, so the shot still joins the chain.
TEST_F(BoosterTest, BallBoostersWaitForTheLoadedBallAndTheShotAndClicksAfterTheEndAreIgnored) {
  StartOnBoard("1 2 3");
  Load(0, Type::Sphere1);
  std::size_t chainBalls = Chain().spheres.size();
  shooter().Shoot(Chain().spheres.at(2)->transform().position());
  for (float wait : {0.0f, 0.25f}) {  // sliding; then loaded again while the shot still flies
    driver.StepSeconds(wait);
    ASSERT_TRUE(GameState::IsFlying());
    for (Kind kind : {Kind::Bomb, Kind::Color, Kind::Multicolor}) {
      Button(kind).OnClick();
      EXPECT_TRUE(Offered(kind));
      EXPECT_EQ(MatchBoosters::Count(Id(kind)), 1);
    }
  }
  ASSERT_TRUE(driver.StepUntil([&] { return Chain().spheres.size() == chainBalls + 1; }, 60));
  match().status = MainController::Status::Completed;
  driver.StepSeconds(1);
  for (Kind kind : kKinds) {
    Button(kind).OnClick();
    EXPECT_TRUE(Offered(kind));
    EXPECT_EQ(MatchBoosters::Count(Id(kind)), 1);
  }
}

// A tap on the button is its click; the label follows the count's change event at once.
TEST_F(BoosterTest, ATapOnTheButtonUsesTheBoosterAndTheLabelFollowsTheCount) {
  StartOnBoard("1 2 3");
  eng::Vec2 centre = Button(Kind::Time).GetComponent<eng::UiRect>()->screenRect().center();
  driver.Tap(centre);
  driver.Step(2);
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_EQ(Label(Kind::Time), "0");
  EXPECT_EQ(Label(Kind::Bomb), "1");
}

// ---------------------------------------------------------------- a match from the map

class MapBoosterTest : public BoosterTest {
 public:
  // The toast comes with the scenes' kept-alive group, as it does on the way from the map.
  MapBoosterTest() {
    CUtils::MatchFromMap = true;
    world().Instantiate(content::kKeepAlive);
  }
  ~MapBoosterTest() override { CUtils::MatchFromMap = false; }

  float FaceAlpha(Kind kind) { return eng::GroupStateOf(*Button(kind).image).alpha; }
  static std::string Toasted() {
    Toast& toast = *Toast::instance;
    return toast.queue.empty() ? GetText(*toast.messageTransform) : toast.queue.back().msg;
  }
};

TEST_F(MapBoosterTest, AllFiveAreOfferedWithTheOwnedCountsWhateverTheAllowanceAndNoneOwnedLooksDim) {
  const int owned[] = {3, 0, 1, 2, 5};
  for (int allowance : {-1, 0, 4}) {
    SCOPED_TRACE("boosters " + std::to_string(allowance));
    CUtils::BoostersForMatch = allowance;
    for (Kind kind : kKinds) Utils::SetBoosterNumber(Id(kind), owned[Id(kind)]);
    StartMatch(1);
    for (Kind kind : kKinds) {
      SCOPED_TRACE(Id(kind));
      EXPECT_TRUE(Offered(kind));
      EXPECT_EQ(Label(kind), std::to_string(owned[Id(kind)]));
      EXPECT_EQ(FaceAlpha(kind), owned[Id(kind)] > 0 ? 1 : FooterBooster::kEmptyAlpha);
    }
  }
}

// Each use that acts spends one the player owns and saves it at once; a use whose condition fails spends
// nothing; the button stays for the next use until none are left, and a tap then says so.
TEST_F(MapBoosterTest, EachUseSpendsAnOwnedOneSavedAtOnceUntilNoneAreLeft) {
  Utils::SetBoosterNumber(Id(Kind::Bomb), 2);
  StartOnBoard("1 2 3 1 2 3");
  Load(0, Type::Bomb), Load(1, Type::Sphere2);
  Button(Kind::Bomb).OnClick();
  EXPECT_EQ(Utils::GetBoosterNumber(Id(Kind::Bomb)), 2);
  EXPECT_TRUE(Offered(Kind::Bomb));
  for (int left : {1, 0}) {
    SCOPED_TRACE(left);
    Load(0, Type::Sphere1), Load(1, Type::Sphere2);
    int flushes = store.FlushCount();
    Button(Kind::Bomb).OnClick();
    driver.Step();
    EXPECT_TRUE(Loads(*this, Type::Bomb, Type::Sphere2));
    EXPECT_EQ(Utils::GetBoosterNumber(Id(Kind::Bomb)), left);
    EXPECT_GT(store.FlushCount(), flushes);
    EXPECT_EQ(Label(Kind::Bomb), std::to_string(left));
    EXPECT_TRUE(Offered(Kind::Bomb));
  }
  EXPECT_EQ(FaceAlpha(Kind::Bomb), FooterBooster::kEmptyAlpha);
  Load(0, Type::Sphere1);
  Button(Kind::Bomb).OnClick();
  driver.Step();
  EXPECT_TRUE(Loads(*this, Type::Sphere1, Type::Sphere2));
  EXPECT_EQ(Utils::GetBoosterNumber(Id(Kind::Bomb)), 0);
  ASSERT_NE(Toast::instance, nullptr);
  EXPECT_EQ(Toasted(), FooterBooster::EmptyMessage(Id(Kind::Bomb)));
  EXPECT_NE(Toasted().find("Bomb"), std::string::npos);
}

}  // namespace
}  // namespace Brivel
