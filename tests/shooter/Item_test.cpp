#include "shooter/Item.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/templates/ItemTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "core/GameState.h"
#include "core/MonoUtils.h"
#include "core/Utils.h"
#include "match/SpawnAndMoveObjects.h"
#include "progress/CurrencyController.h"
#include "tests/shooter/SpecialsFixture.h"

namespace Brivel {
namespace {

using Type = Sphere::Type;
using fixture::SpecialsTest;

class ItemTest : public SpecialsTest {
 public:
  void SetUp() override { StartOnBoard("1 2 3 1 2 3 1"); }

  // An item on the line from the cannon to the front ball of the chain, and the shot along it.
  eng::Ref<eng::SceneObject> PlaceItem(const std::string& kind) {
    aim = Chain().spheres.at(2)->transform().position();
    eng::Vec3 from = Cannon().position();
    return &world().Instantiate(kind, from + (aim - from) * 0.4f);
  }

  // Fires the loaded ball and steps until it has met the item (the item's removal is then pending).
  eng::Ref<Sphere> FireThrough(const eng::Ref<eng::SceneObject>& item) {
    eng::Ref<Sphere> ball(Loaded());
    shooter().Shoot(aim);
    EXPECT_TRUE(driver.StepUntil([&] { return item->GetComponent<Item>()->flyingSphere == ball.get() || !ball; }, 60));
    return ball;
  }

  eng::Vec3 aim{};
};

struct HitCase {
  const char* item;
  Type fired;
  bool ballSurvives;                // flies on
  std::optional<Type> loadedAfter;  // the cannon's loaded ball once the dust settles; none: an ordinary one
  bool pauses;
};

// Each kind with a normal and a special ball: what happens to the ball, the cannon and the chains.
TEST_F(ItemTest, EachKindActsOnANormalBallAndLetsMostSpecialBallsPass) {
  const HitCase cases[] = {
      {"ItemBomb", Type::Sphere1, false, Type::Bomb, false},
      {"ItemBomb", Type::Bomb, true, std::nullopt, false},
      {"ItemColor", Type::Sphere2, false, Type::Color, false},
      {"ItemColor", Type::MultiColor, true, std::nullopt, false},
      {"ItemMultiColor", Type::Sphere3, false, Type::MultiColor, false},
      {"ItemMultiColor", Type::Color, true, std::nullopt, false},
      {"ItemBackward", Type::Sphere1, false, std::nullopt, false},
      {"ItemBackward", Type::Bomb, true, std::nullopt, false},
      {"ItemRainBomb", Type::Sphere2, false, std::nullopt, false},
      {"ItemRainBomb", Type::MultiColor, true, std::nullopt, false},
      {"ItemPause", Type::Sphere1, false, std::nullopt, true},
      {"ItemPause", Type::Bomb, false, std::nullopt, true},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " hit by type " + std::to_string(static_cast<int>(c.fired)));
    Load(0, c.fired);
    Load(1, Type::Sphere1);
    eng::Ref<eng::SceneObject> item = PlaceItem(c.item);
    std::size_t chainBalls = Chain().spheres.size();
    eng::Ref<Sphere> ball = FireThrough(item);
    EXPECT_EQ(static_cast<bool>(ball), c.ballSurvives);
    if (c.ballSurvives) {
      EXPECT_EQ(ball->status, Sphere::Status::Flying);
      EXPECT_TRUE(GameState::IsFlying());  // its flight stays open until it meets the chain
    }
    driver.StepSeconds(0.35f);  // the item's removal, the slide and the shooter's next run
    EXPECT_FALSE(item);
    EXPECT_EQ(GameState::pauseByItem, c.pauses);
    ASSERT_TRUE(Loaded());
    if (c.loadedAfter) {
      EXPECT_EQ(Loaded()->type, *c.loadedAfter);
      if (*c.loadedAfter != Type::MultiColor) {
        EXPECT_TRUE(Utils::IsNormalBall(*Next()));  // only the loaded ball changes
      }
    } else {
      EXPECT_TRUE(Utils::IsNormalBall(*Loaded()));
    }
    if (!c.ballSurvives) {
      EXPECT_EQ(Chain().spheres.size(), chainBalls);
      EXPECT_FALSE(GameState::IsFlying());
    }
    Restart();
  }
}

// The coin item sends its flight to the coin target and credits nothing; the ball flies on and joins.
TEST_F(ItemTest, ACoinItemStartsTheCoinFlightAndTheBallStillJoinsTheChain) {
  int balance = CurrencyController::GetBalance();
  Load(0, Type::Sphere1);
  eng::Ref<eng::SceneObject> item = PlaceItem("ItemCoin");
  eng::Vec3 from = item->transform().position();
  std::size_t chainBalls = Chain().spheres.size();
  eng::Ref<Sphere> ball = FireThrough(item);
  ASSERT_TRUE(ball);

  auto& flight = *match().GetComponent<SpawnAndMoveObjects>();
  ASSERT_TRUE(flight.waypoints);
  ASSERT_EQ(flight.waypoints->size(), 3u);
  eng::Vec3 to = MonoUtils::instance->coinMoveTarget->transform().position();
  eng::Vec3 front{0, 0, 1};
  EXPECT_NEAR(eng::Distance((*flight.waypoints)[0], from - front), 0, 1e-5f);
  EXPECT_NEAR(eng::Distance((*flight.waypoints)[1], MainController::FlightControlPoint(from, to) - front), 0, 1e-5f);
  EXPECT_NEAR(eng::Distance((*flight.waypoints)[2], to - front), 0, 1e-5f);
  driver.Step();
  eng::SceneObject* coin = world().Find(content::kFlightPoint);  // the first copy, setting out
  ASSERT_TRUE(coin);
  EXPECT_LT(eng::Distance(coin->transform().position(), from - front), 0.5f);

  ASSERT_TRUE(driver.StepUntil([&] { return Chain().spheres.size() == chainBalls + 1; }, 60));
  ASSERT_TRUE(driver.StepUntil([&] { return GameState::IsNormal(); }, 60 * 3));
  driver.StepSeconds(2);
  EXPECT_EQ(CurrencyController::GetBalance(), balance);
}

// A ball in the cannon or rolling in a chain passes an item by.
TEST_F(ItemTest, OnlyAFlyingBallSetsAnItemOff) {
  eng::SceneObject& item = world().Instantiate("ItemBomb", Chain().spheres.at(3)->transform().position());
  eng::Ref<eng::SceneObject> alive(&item);
  driver.StepSeconds(1);
  EXPECT_TRUE(alive);
  EXPECT_FALSE(item.GetComponent<Item>()->flyingSphere);
  driver.StepSeconds(Item::kLifeSeconds);
  EXPECT_FALSE(alive);  // its life is over
}

}  // namespace
}  // namespace Brivel
