/*
 * Checks the cannon of a running match: how it fills its two slots, aims and fires, swaps its
 * balls, and replaces them on request. A shot empties slot 0, and the ball in slot 1 slides
 * forward over several frames before a new one takes its place. Requests that arrive during a
 * slide or a swap are held in applyUpdate until the motion ends, so many tests look at the slots
 * both before and after stepping the driver. GameState and SphereController::currentTypes are
 * static and outlive a single case, so tests that depend on them set them first.
 */
#include "shooter/BallShooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "platform/engine/Ui.h"
#include "tests/match/GameSceneFixture.h"

namespace Brivel {
namespace {

using Type = Sphere::Type;
using fixture::GameSceneTest;

constexpr eng::Vec3 kAim{2, 1, 0};  // a point on the board, clear of the cannon and the path

class ShooterTest : public GameSceneTest {
 public:
  void SetUp() override { StartMatch(1); }

  // The shooter's transform must have a parent, because the result is dereferenced unchecked.
  // Turning this parent turns the waiting balls with it.
  eng::Transform& Cannon() { return *shooter().transform().parent(); }
  // Reads the slot anew on each call and gives null while it is empty, so a pointer saved earlier
  // still names the old ball after a shot or a swap.
  Sphere* Loaded() { return shooter().slots[0].sphere.get(); }
  Sphere* Next() { return shooter().slots[1].sphere.get(); }
  // Counts plays of "Shoot" since the fixture began counting, so tests that have already fired
  // compare against a saved count.
  int Shots() { return Plays("Shoot"); }

  // Overwrites the colour list that UpdateBalls checks against, with a count of 1 for each colour.
  // The balls in the chain are not touched, so list and chain may disagree afterwards.
  void Board(std::vector<Type> colours) {
    SphereController::currentTypes.clear();
    for (Type colour : colours) SphereController::currentTypes.push_back({colour, 1});
  }

  // Replaces a slot's ball by one of the given type.
  void Load(int slot, Type type) {
    auto& entry = shooter().slots[static_cast<std::size_t>(slot)];
    // Destroyed at once rather than at the end of the frame, so the old ball is gone before the
    // new one takes the slot. An empty slot is accepted.
    if (entry.sphere) world().DestroyNow(entry.sphere->gameObject());
    Sphere& ball = MakeBall(type);
    ball.transform().SetParent(&Cannon());
    // Parent and status match what a ball waiting in the cannon has. The position is not set, so a
    // test that checks positions cannot rely on this helper for it.
    ball.status = Sphere::Status::Preparing;
    entry.sphere = &ball;
  }

  // The extra 0.05 seconds carries the clock past the end of the slide, so the frame that finishes
  // it has run.
  void Slide() { driver.StepSeconds(BallShooter::kSlideSeconds + 0.05f); }
};

TEST_F(ShooterTest, FirstFrameFillsBothSlotsWithWaitingBallsThatTurnWithTheCannon) {
  for (const auto& slot : shooter().slots) {
    ASSERT_TRUE(slot.sphere);
    EXPECT_EQ(slot.sphere->status, Sphere::Status::Preparing);
    EXPECT_EQ(slot.sphere->transform().parent(), &Cannon());
    EXPECT_NEAR(eng::Distance(slot.sphere->transform().position(), slot.transform->transform().position()), 0, 1e-4f);
  }
}

TEST_F(ShooterTest, SetUpPlacesTheCannonWhereTheLevelSays) {
  eng::Vec3 at = Cannon().position();
  EXPECT_NEAR(at.x, 0, 1e-5f);
  EXPECT_NEAR(at.y, -3, 1e-5f);
}

// The cannon's up axis turns onto the aim, to any angle.
TEST_F(ShooterTest, ShootTurnsTheCannonOntoTheAimAndSlidesTheNextBallForward) {
  // The cannon is not reset between offsets, so each turn starts from the last angle, and the ball
  // that slid forward is the one fired next.
  for (eng::Vec3 offset : {eng::Vec3{0, 3, 0}, {3, 0, 0}, {0, -3, 0}, {-2, -2, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{offset.x, offset.y}));
    Sphere* loaded = Loaded();
    Sphere* next = Next();
    ASSERT_TRUE(loaded && next);
    // Aiming relative to the cannon makes the expected direction the offset scaled to length 1:
    // {-2, -2, 0} gives about {-0.707, -0.707, 0}.
    shooter().Shoot(Cannon().position() + offset);
    eng::Vec3 direction = offset.Normalized();
    EXPECT_NEAR(eng::Distance(shooter().currentDirection, direction), 0, 1e-4f);
    EXPECT_NEAR(eng::Distance(loaded->flyingDirection, direction), 0, 1e-4f);
    EXPECT_NEAR(eng::Distance(Cannon().up(), direction), 0, 1e-4f);
    EXPECT_EQ(loaded->status, Sphere::Status::Flying);
    // No frame has been stepped yet: the slot empties and the replacement begins inside Shoot
    // itself.
    EXPECT_FALSE(Loaded());
    EXPECT_TRUE(shooter().isReplacing);
    Slide();
    EXPECT_FALSE(shooter().isReplacing);
    EXPECT_EQ(Loaded(), next);
    EXPECT_NEAR(eng::Distance(next->transform().position(), shooter().slots[0].transform->transform().position()), 0,
                1e-4f);
    ASSERT_TRUE(Next());
    EXPECT_NE(Next(), next);
  }
}

TEST_F(ShooterTest, AShotWithTheLoadedSlotEmptyIsIgnored) {
  shooter().Shoot(kAim);
  int shots = Shots();
  shooter().Shoot(kAim);  // the next ball is still sliding
  EXPECT_EQ(Shots(), shots);
}

// Holding the pointer fires once, and again only when the motion states are back to normal.
TEST_F(ShooterTest, HoldingThePointerFiresAgainOnlyWhenTheMotionStatesAreNormal) {
  driver.PointerDown(Screen(kAim));
  driver.Step();
  EXPECT_EQ(Shots(), 1);
  // The pointer stays down throughout. One second is enough for the next ball to arrive, so the
  // open join is what holds back the second shot.
  GameState::BeginJoining();  // the shot's join is under way
  driver.StepSeconds(1);
  EXPECT_EQ(Shots(), 1);
  GameState::Init();  // everything has settled
  driver.Step();
  EXPECT_EQ(Shots(), 2);
}

struct Guard {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and get the fixture as an
  // argument instead.
  void (*apply)(ShooterTest&);
};

TEST_F(ShooterTest, NothingFiresWhileAGuardHolds) {
  const Guard guards[] = {
      {"dialog showing", [](ShooterTest& t) { t.dialogs().ShowOkDialog("", "", {}, DialogShow::REPLACE_CURRENT); }},
      {"match completed", [](ShooterTest& t) { t.match().status = MainController::Status::Completed; }},
      {"motion not normal", [](ShooterTest&) { GameState::BeginReversing(); }},
      {"pointer over the UI",
       [](ShooterTest& t) {
         eng::SceneObject& canvas = t.world().CreateObject("Blocker");
         // The stretched image below fills this canvas, so the point under kAim counts as UI.
         canvas.AddComponent<eng::UiCanvas>().sortingOrder = 50;
         eng::SceneObject& panel = t.world().CreateObject("Panel", &canvas.transform());
         panel.AddComponent<eng::UiRect>().Stretch();
         panel.AddComponent<eng::UiImage>();
       }},
  };
  for (const Guard& guard : guards) {
    SCOPED_TRACE(guard.name);
    // Clears motion states left by the previous guard, so that only the current one can be what
    // blocks the shot.
    GameState::Init();
    guard.apply(*this);
    int shots = Shots();
    driver.PointerDown(Screen(kAim));
    driver.StepSeconds(0.5f);
    driver.PointerUp(Screen(kAim));
    driver.Step();
    EXPECT_EQ(Shots(), shots);
    // Undo for the next guard: a fresh match.
    world().LoadScene(content::kGameScene);
    driver.Step(2);
  }
}

// A finger that starts on the cannon swaps the balls and does not fire while it stays down.
TEST_F(ShooterTest, APressOnTheCannonSwapsTheBallsAndBlocksFiring) {
  Sphere* loaded = Loaded();
  Sphere* next = Next();
  int swaps = 0;
  shooter().onBallsExchanged.AddListener([&] { ++swaps; });
  driver.PointerDown(Screen(Cannon().position()));
  // Held long enough for the swap to finish, which also shows that a press still down neither
  // swaps again nor fires.
  driver.StepSeconds(1);
  EXPECT_EQ(Loaded(), next);
  EXPECT_EQ(Next(), loaded);
  EXPECT_EQ(swaps, 1);
  EXPECT_FALSE(shooter().isExchanging);
  EXPECT_NEAR(eng::Distance(next->transform().position(), shooter().slots[0].transform->transform().position()), 0,
              1e-4f);
  EXPECT_EQ(Shots(), 0);
  // Releasing ends the block: the next press, away from the cannon, fires within one frame.
  driver.PointerUp(Screen(Cannon().position()));
  driver.Step();
  driver.PointerDown(Screen(kAim));
  driver.Step();
  EXPECT_EQ(Shots(), 1);
}

TEST_F(ShooterTest, APressOnTheCannonWhileTheNextBallSlidesSwapsNothing) {
  Sphere* next = Next();
  shooter().Shoot(kAim);
  int swaps = 0;
  shooter().onBallsExchanged.AddListener([&] { ++swaps; });
  driver.PointerDown(Screen(Cannon().position()));
  driver.Step();
  // The press is recorded even though no swap follows, and the slide carries on undisturbed to its
  // end.
  EXPECT_TRUE(shooter().isCannonPointerDown);
  Slide();
  EXPECT_EQ(swaps, 0);
  EXPECT_EQ(Loaded(), next);
  EXPECT_EQ(Shots(), 1);
}

struct ColourCase {
  const char* name;
  std::vector<Type> board;
  Type loaded, next;
  // Whether the very same ball object stays in the slot, not merely one of the same type.
  bool keepsLoaded, keepsNext;
};

// After an explosion the cannon drops ordinary balls whose colour has left the board.
TEST_F(ShooterTest, UpdateBallsReplacesOrdinaryBallsOfColoursNoLongerOnTheBoard) {
  const ColourCase cases[] = {
      {"both colours on the board", {Type::Sphere1, Type::Sphere2}, Type::Sphere1, Type::Sphere2, true, true},
      {"loaded colour gone", {Type::Sphere2}, Type::Sphere1, Type::Sphere2, false, true},
      {"board empty", {}, Type::Sphere1, Type::Sphere3, false, false},
      {"special balls stay", {Type::Sphere4}, Type::Bomb, Type::MultiColor, true, true},
      {"hidden and colour balls are special", {}, Type::Hidden, Type::Color, true, true},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(0, c.loaded);
    Load(1, c.next);
    Sphere* loaded = Loaded();
    Sphere* next = Next();
    // The raw pointers serve for comparison alone; these references turn empty once a ball is
    // destroyed, which is checked after the frame.
    eng::Ref<Sphere> oldLoaded(loaded), oldNext(next);
    Board(c.board);
    shooter().UpdateBalls();
    EXPECT_EQ(Loaded() == loaded, c.keepsLoaded);
    EXPECT_EQ(Next() == next, c.keepsNext);
    for (const auto& slot : shooter().slots) {
      ASSERT_TRUE(slot.sphere);
      // An empty board has no colour to match, and special balls may stay without being on it.
      // With {Sphere2} on the board, the ball that replaces Sphere1 must be Sphere2.
      if (!c.board.empty() && Utils::IsNormalBall(*slot.sphere)) {
        EXPECT_NE(std::find(c.board.begin(), c.board.end(), slot.sphere->type), c.board.end());
      }
    }
    EXPECT_EQ(shooter().applyUpdate, nullptr);
    driver.Step();
    EXPECT_EQ(static_cast<bool>(oldLoaded), c.keepsLoaded);  // dropped balls go at the end of the frame
    EXPECT_EQ(static_cast<bool>(oldNext), c.keepsNext);
  }
}

// An explosion while the next ball slides: the colour check runs on the new pair when the slide ends.
TEST_F(ShooterTest, UpdateBallsDuringTheSlideWaitsForItsEnd) {
  Load(0, Type::Sphere1);
  Load(1, Type::Sphere2);
  Board({Type::Sphere1, Type::Sphere2});
  shooter().Shoot(kAim);
  // Slot 1 still holds the Sphere2 ball during the slide. Taking Sphere2 off the board next makes
  // it the one to be replaced.
  Sphere* sliding = Next();
  Board({Type::Sphere1});
  shooter().UpdateBalls();
  EXPECT_EQ(Next(), sliding);
  EXPECT_NE(shooter().applyUpdate, nullptr);
  Slide();
  ASSERT_TRUE(Loaded());
  EXPECT_NE(Loaded(), sliding);
  EXPECT_EQ(Loaded()->type, Type::Sphere1);
  EXPECT_EQ(shooter().applyUpdate, nullptr);
}

struct SpecialCase {
  const char* name;
  // A pointer to member lets one loop run all three kinds of request.
  void (BallShooter::*create)();
  Type loaded;
  Type expectLoaded, expectNext;
  bool keepsLoaded;
};

TEST_F(ShooterTest, BoostersLoadSpecialBallsOnTheNextRunAndCloseAnOpenFlight) {
  const SpecialCase cases[] = {
      {"bomb replaces the loaded ball only", &BallShooter::CreateBomb, Type::Sphere1, Type::Bomb, Type::Sphere2, false},
      {"a loaded bomb stays", &BallShooter::CreateBomb, Type::Bomb, Type::Bomb, Type::Sphere2, true},
      {"jokers replace both", &BallShooter::CreateMultiColors, Type::Sphere1, Type::MultiColor, Type::MultiColor,
       false},
      {"colour ball in the loaded slot", &BallShooter::CreateColor, Type::Sphere3, Type::Color, Type::Sphere2, false},
  };
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(0, c.loaded);
    Load(1, Type::Sphere2);
    Sphere* loaded = Loaded();
    Sphere* next = Next();
    // Starting from a cleared state leaves exactly one open flight, so the normal state expected
    // below means the request closed it.
    GameState::Init();
    GameState::BeginFlying();  // a shot that hit an item
    (shooter().*c.create)();
    EXPECT_EQ(Loaded(), loaded);  // not before the scheduler's next run
    driver.Step();
    ASSERT_TRUE(Loaded() && Next());
    EXPECT_EQ(Loaded()->type, c.expectLoaded);
    EXPECT_EQ(Next()->type, c.expectNext);
    EXPECT_EQ(Loaded() == loaded, c.keepsLoaded);
    if (c.expectNext == Type::Sphere2) {
      // The slot must hold the same object, as a new Sphere2 ball would pass the type check above.
      EXPECT_EQ(Next(), next);
    }
    EXPECT_TRUE(GameState::IsNormal());
    EXPECT_EQ(shooter().applyUpdate, nullptr);
  }
}

TEST_F(ShooterTest, JokersSurviveALaterColourCheck) {
  shooter().CreateMultiColors();
  driver.Step();
  // With no colours left, ordinary balls in both slots would be replaced.
  Board({});
  shooter().UpdateBalls();
  EXPECT_EQ(Loaded()->type, Type::MultiColor);
  EXPECT_EQ(Next()->type, Type::MultiColor);
}

// Of two requests made during one slide only the later runs, when the slide ends.
TEST_F(ShooterTest, ARequestDuringASlideOrASwapRunsWhenItEnds) {
  shooter().Shoot(kAim);
  shooter().CreateBomb();
  shooter().CreateMultiColors();
  driver.Step();
  // One frame is enough for a request when the cannon is at rest, but here the slide still holds
  // it back.
  EXPECT_FALSE(Loaded());
  Slide();
  EXPECT_EQ(Loaded()->type, Type::MultiColor);
  EXPECT_EQ(Next()->type, Type::MultiColor);

  Load(0, Type::Sphere1);
  Load(1, Type::Sphere2);
  shooter().ExchangeBalls();
  shooter().CreateBomb();
  driver.StepSeconds(0.1f);
  // The slots have already changed places after 0.1 seconds, while the bomb still waits for the
  // swap to end.
  EXPECT_EQ(Loaded()->type, Type::Sphere2);
  driver.StepSeconds(0.2f);
  EXPECT_EQ(Loaded()->type, Type::Bomb);
  // The bomb took the place of Sphere2, the ball loaded after the swap. Run before the swap, it
  // would have replaced Sphere1 instead.
  EXPECT_EQ(Next()->type, Type::Sphere1);
}

}  // namespace
}  // namespace Brivel
