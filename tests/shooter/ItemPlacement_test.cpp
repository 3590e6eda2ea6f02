#include "shooter/ItemPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/templates/ItemTemplates.h"
#include "core/GameState.h"
#include "platform/tournament/SplitMix64.h"
#include "shooter/Item.h"
#include "tests/shooter/SpecialsFixture.h"

namespace Brivel {
namespace {

using Type = Sphere::Type;
using fixture::SpecialsTest;

constexpr const char* kEager = R"(, "spawnItems": true,
    "itemConfig": {"maxItems": 2, "randomCoef": 100, "minExplodeBalls": 3, "gapTime": 0})";

struct Placed {
  std::string kind;
  eng::Vec3 at;
  friend bool operator==(const Placed& a, const Placed& b) {
    return a.kind == b.kind && eng::Distance(a.at, b.at) < 1e-5f;
  }
};

struct Outcome {
  std::size_t draws;
  int score;
  std::vector<Placed> items;
};

class PlacementTest : public SpecialsTest {
 public:
  std::vector<Placed> Items() {
    std::vector<Placed> placed;
    for (eng::SceneObject* item : world().FindObjectsWithTag("Item"))
      placed.push_back({item->name(), item->transform().position()});
    return placed;
  }

  // A match drawn from the seed in which one shot makes a run of three with the two front balls.
  Outcome ShootIntoThePair(const std::string& fields, std::uint64_t seed) {
    eng::SplitMix64 source(seed);
    platform.values.clear();
    for (std::size_t i = 0; i < kScriptLength; ++i) platform.values.push_back(source.NextUnit());
    StartOnBoard("1 1 2 2 3 3", 1, fields);
    Load(0, Type::Sphere1);
    shooter().Shoot(Chain().spheres.at(0)->transform().position());
    EXPECT_TRUE(driver.StepUntil([&] { return Score() > 0 && GameState::IsNormal(); }, 60 * 5));
    driver.Step(10);
    return {Draws(), Score(), Items()};
  }

  Sphere::List Group(std::size_t from, std::size_t count) {
    return Sphere::List(Chain().spheres.begin() + from, Chain().spheres.begin() + from + count);
  }
  eng::Vec3 Halfway(const Sphere::List& group) {
    return (Cannon().position() + group[group.size() / 2]->transform().position()) * 0.5f;
  }
};

// Without the field, or with it off, a match draws and plays exactly as before; with it on the same
// shot places an item and draws twice more.
TEST_F(PlacementTest, OffPlaysAsBeforeAndOnAddsTwoDrawsForAnItem) {
  Outcome before = ShootIntoThePair("", 7);
  EXPECT_TRUE(before.items.empty());
  Outcome off =
      ShootIntoThePair(R"(, "spawnItems": false, "itemConfig": {"randomCoef": 100, "minExplodeBalls": 3})", 7);
  EXPECT_EQ(off.draws, before.draws);
  EXPECT_EQ(off.score, before.score);
  EXPECT_TRUE(off.items.empty());
  Outcome on = ShootIntoThePair(kEager, 7);
  EXPECT_EQ(on.draws, before.draws + 2);
  EXPECT_EQ(on.items.size(), 1u);
}

// The same seed places the same item in the same place; the kind is the one the second draw names.
TEST_F(PlacementTest, OnTheSameSeedPlacesTheSameItems) {
  Outcome first = ShootIntoThePair(kEager, 11);
  Outcome again = ShootIntoThePair(kEager, 11);
  ASSERT_EQ(first.items.size(), 1u);
  EXPECT_EQ(again.items, first.items);
  EXPECT_EQ(again.draws, first.draws);
  std::vector<std::string> kinds;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) kinds.push_back(ShootIntoThePair(kEager, seed).items.at(0).kind);
  std::sort(kinds.begin(), kinds.end());
  EXPECT_GT(std::unique(kinds.begin(), kinds.end()) - kinds.begin(), 1);  // the seed decides the kind
}

struct RuleCase {
  const char* name;
  std::string config;
  std::size_t groupSize;
  std::vector<float> values;
  std::size_t draws;
  const char* kind;  // the item placed, or none
};

TEST_F(PlacementTest, AnItemNeedsABigEnoughGroupRoomAndTheChance) {
  const RuleCase cases[] = {
      {"placed: chance then kind", R"("randomCoef": 30, "minExplodeBalls": 4)", 4, {0.29f, 0.5f}, 2, "ItemColor"},
      {"the last kind", R"("randomCoef": 30, "minExplodeBalls": 4)", 5, {0.0f, 0.99f}, 2, "ItemRainBomb"},
      {"chance missed", R"("randomCoef": 30, "minExplodeBalls": 4)", 4, {0.3f, 0.5f}, 1, nullptr},
      {"group too small", R"("randomCoef": 100, "minExplodeBalls": 4)", 3, {0.0f, 0.5f}, 0, nullptr},
      {"no room for items", R"("randomCoef": 100, "maxItems": 0)", 4, {0.0f, 0.5f}, 0, nullptr},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartOnBoard("1 2 3 4 5 1 2", 1, R"(, "spawnItems": true, "itemConfig": {)" + c.config + "}");
    Script({});
    platform.values.insert(platform.values.begin(), c.values.begin(), c.values.end());
    platform.values.resize(kScriptLength);
    Sphere::List group = Group(0, c.groupSize);
    match().SpawnRandomItem(group);
    EXPECT_EQ(Draws(), c.draws);
    std::vector<Placed> items = Items();
    if (!c.kind) {
      EXPECT_TRUE(items.empty());
      continue;
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (Placed{c.kind, Halfway(group)}));
  }
}

// After an item: no other before gapTime, none on top of a live one, none beyond maxItems.
TEST_F(PlacementTest, ItemsKeepTheirGapTheirRoomAndTheirNumber) {
  StartOnBoard("1 2 3 4 5 1 2", 1, R"(, "spawnItems": true,
      "itemConfig": {"randomCoef": 100, "minExplodeBalls": 1, "maxItems": 2, "gapTime": 1})");
  Script({});
  match().SpawnRandomItem(Group(0, 1));
  ASSERT_EQ(Items().size(), 1u);
  match().SpawnRandomItem(Group(3, 1));  // too soon
  driver.StepSeconds(1.1f);
  match().SpawnRandomItem(Group(0, 1));  // the same place: taken
  EXPECT_EQ(Items().size(), 1u);
  EXPECT_EQ(Draws(), 2u);
  match().SpawnRandomItem(Group(3, 1));
  driver.StepSeconds(1.1f);
  match().SpawnRandomItem(Group(6, 1));  // two are on the board
  EXPECT_EQ(Items().size(), 2u);
  EXPECT_EQ(Draws(), 4u);
  driver.StepSeconds(Item::kLifeSeconds);
  EXPECT_TRUE(Items().empty());
  match().SpawnRandomItem(Group(6, 1));
  EXPECT_EQ(Items().size(), 1u);
}

}  // namespace
}  // namespace Brivel
