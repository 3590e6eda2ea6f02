#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

// Notes "<label>+<other>" on enter and "<label>-<other>" on exit, then runs an optional action.
class Listener : public Component {
 public:
  Listener(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(SceneObject& other) override {
    journal_.push_back(label_ + "+" + other.name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(SceneObject& other) override {
    journal_.push_back(label_ + "-" + other.name());
    if (onExit) onExit(other);
  }
  std::function<void(SceneObject&)> onEnter, onExit;

 private:
  std::vector<std::string>& journal_;
  std::string label_;
};

class TriggerTest : public ::testing::Test {
 protected:
  World world;
  std::vector<std::string> journal;

  SceneObject& Ball(const std::string& name, float x, float y = 0, float radius = 0.26f) {
    SceneObject& object = world.CreateObject(name);
    object.transform().SetPosition({x, y, 0});
    object.AddComponent<TriggerVolume>().radius = radius;
    return object;
  }
  Listener& Listen(SceneObject& object, const std::string& label) {
    return object.AddComponent<Listener>(journal, object.name() + label);
  }
  std::vector<std::string> StepAndTake() {
    journal.clear();
    world.Step();
    return journal;
  }
  using Journal = std::vector<std::string>;
};

TEST_F(TriggerTest, ExitsComeBeforeEntersEachOrderedByObjectCreation) {
  // Laid out so that the order along x (D, B, C, A) is not the creation order (A, B, C, D).
  SceneObject& a = Ball("A", 2, 0, 1.1f);
  SceneObject& b = Ball("B", 0, 0, 1.1f);
  SceneObject& c = Ball("C", 1, 0, 1.1f);
  SceneObject& d = Ball("D", -0.5f, 0, 1.1f);
  Listen(a, "1");
  Listen(b, "1");
  Listen(b, "2");
  Listen(c, "1");
  Listen(d, "1");
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A", "B2+A", "A1+C", "C1+A", "B1+C", "B2+C", "C1+B", "B1+D", "B2+D",
                                    "D1+B", "C1+D", "D1+C"}));
  EXPECT_EQ(StepAndTake(), Journal{});

  a.transform().SetPosition({-1.5f, 0, 0});  // leaves C, meets D, stays with B
  c.transform().SetPosition({5, 0, 0});      // leaves everyone
  EXPECT_EQ(StepAndTake(), (Journal{"A1-C", "C1-A", "B1-C", "B2-C", "C1-B", "C1-D", "D1-C", "A1+D", "D1+A"}));
  EXPECT_EQ(world.triggers().pairCount(), 3u);
}

TEST_F(TriggerTest, NothingIsDeliveredWhileTimeStandsStillAndThePendingChangeArrivesAfter) {
  SceneObject& a = Ball("A", 0);
  SceneObject& b = Ball("B", 3);
  Listen(a, "1");
  Listen(b, "1");
  world.Step();
  world.SetTimeScale(0);
  b.transform().SetPosition({0.3f, 0, 0});
  world.Step(5);
  EXPECT_EQ(StepAndTake(), Journal{});
  world.SetTimeScale(1);
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A"}));

  world.SetTimeScale(0);
  b.transform().SetPosition({3, 0, 0});
  world.Step(5);
  EXPECT_EQ(StepAndTake(), Journal{});
  world.SetTimeScale(0.5f);
  EXPECT_EQ(StepAndTake(), (Journal{"A1-B", "B1-A"}));
}

// Created first, a large volume is the lower object of every pair: far more pairs than a short run.
// It reaches either every row or, with many balls in rows far away, only a few of them; either way it
// hears of the balls in the order they were made.
TEST(TriggerOrder, ALargeVolumeHearsOfManyBallsInCreationOrderAsTheyMove) {
  for (int farBalls : {0, 100}) {
    SCOPED_TRACE(farBalls);
    World world;
    std::vector<std::string> journal;
    auto ball = [&](const std::string& name, float x, float y, float radius = 0.26f) -> SceneObject& {
      SceneObject& object = world.CreateObject(name);
      object.transform().SetPosition({x, y, 0});
      object.AddComponent<TriggerVolume>().radius = radius;
      return object;
    };
    SceneObject& bound = ball("Bound", 0, 0, 20);
    bound.AddComponent<Listener>(journal, "Bound");
    std::vector<SceneObject*> balls;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
      // Spread over rows and placed against creation order along x, so the sweep meets them shuffled.
      const float x = static_cast<float>((i * 17) % 40) * 0.6f - 12, y = static_cast<float>(i % 7) - 3;
      balls.push_back(&ball("b" + std::to_string(i), x, y));
      expected.push_back("Bound+b" + std::to_string(i));
    }
    for (int k = 0; k < farBalls; ++k) ball("far", static_cast<float>(k % 10), 100 + static_cast<float>(k / 10));
    world.Step();
    EXPECT_EQ(journal, expected);

    // Every third ball leaves and the rest move across rows. No two balls ever meet: their x differ by
    // more than a diameter.
    journal.clear();
    expected.clear();
    for (int i = 0; i < 40; ++i) {
      SceneObject& moved = *balls[static_cast<std::size_t>(i)];
      Vec3 at = moved.transform().position();
      moved.transform().SetPosition(i % 3 == 0 ? Vec3{100 + at.x, at.y, 0} : Vec3{at.x, at.y + 0.5f, 0});
      if (i % 3 == 0) expected.push_back("Bound-b" + std::to_string(i));
    }
    world.Step();
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.triggers().pairCount(), 26u);
  }
}

// The whole delivery order over a scripted scene: a large volume made first, one made among the
// balls, an object with two volumes, pairs coming and going, and callbacks that destroy a volume
// with events still pending and create one mid-step. Simulated lines depend on this exact order.
TEST_F(TriggerTest, DeliveryOrderStaysPinnedAcrossAScriptedScene) {
  SceneObject& bound = Ball("Z", 0, 0, 6);
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 6; ++i) balls.push_back(&Ball("b" + std::to_string(i), 0.4f * static_cast<float>(5 - i), 0));
  SceneObject& mid = Ball("M", 1, 2.2f, 2);
  mid.AddComponent<TriggerVolume>().radius = 0.3f;  // a second, small volume on M
  Listen(bound, "");
  Listen(mid, "");
  for (SceneObject* ball : balls) Listen(*ball, "");
  Listen(*balls[3], "'").onExit = [&](SceneObject& other) {
    if (&other == balls[2] && world.Find("b4")) world.DestroyNow(*balls[4]);
  };
  Listen(*balls[1], "'").onEnter = [&](SceneObject& other) {
    if (&other == balls[0] && !world.Find("n")) Listen(Ball("n", 0.2f, 0.1f), "");
  };
  // Each step's positions (x, y) for b0..b5; a ball destroyed on the way is skipped.
  const std::vector<std::vector<Vec2>> steps = {
      {{2, 0}, {1.6f, 0}, {1.2f, 0}, {0.8f, 0}, {0.4f, 0}, {0, 0}},
      {{2, 0}, {1.7f, 0}, {1.2f, 0}, {0.8f, 3}, {0.4f, 0}, {0, 0}},
      {{0.3f, 0}, {0.1f, 0}, {1.2f, 0}, {0.8f, 3}, {0.9f, 0}, {9, 0}},
      {{0.3f, 0}, {9, 1}, {1.2f, 2.5f}, {0.8f, 0}, {0, 0}, {1.1f, 0}},
  };
  const char* const expected[] = {
      // Z reaches everyone and M twice (once per volume); n is made by b1' and waits for the next step.
      "Z+b0 b0+Z Z+b1 b1+Z b1'+Z Z+b2 b2+Z Z+b3 b3+Z b3'+Z Z+b4 b4+Z Z+b5 b5+Z Z+M M+Z Z+M M+Z b0+b1 b1+b0 b1'+b0 "
      "b1+b2 b1'+b2 b2+b1 b2+b3 b3+b2 b3'+b2 b2+M M+b2 b3+b4 b3'+b4 b4+b3 b3+M b3'+M M+b3 b4+b5 b5+b4",
      // b3' destroys b4 on its exit from b2: the pending exit from b4 is dropped, b4's pairs go silently.
      "b2-b3 b3-b2 b3'-b2 Z+n n+Z b5+n n+b5 M+n n+M",
      "Z-b5 b5-Z b1-b2 b1'-b2 b2-b1 b5-n n-b5 b0+n n+b0 b1+n b1'+n n+b1",
      "Z-b1 b1-Z b1'-Z b0-b1 b1-b0 b1'-b0 b1-n b1'-n n-b1 Z+b5 b5+Z b0+b3 b3+b0 b3'+b0 b2+M M+b2 b3+b5 b3'+b5 "
      "b5+b3 b5+M M+b5",
  };
  for (std::size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE(s);
    for (std::size_t i = 0; i < balls.size(); ++i)
      if (world.Find("b" + std::to_string(i))) balls[i]->transform().SetPosition({steps[s][i].x, steps[s][i].y, 0});
    std::string lines;
    for (const std::string& line : StepAndTake()) lines += (lines.empty() ? "" : " ") + line;
    EXPECT_EQ(lines, expected[s]);
  }
}

// A large volume's pairs are kept apart from the others while the same volumes stay large: they must
// carry over, without events, as volumes become large or stop being so, come and go, and renumber.
TEST_F(TriggerTest, ALargeVolumeKeepsItsPairsAsTheLargeOnesChange) {
  for (int i = 0; i < 10; ++i) Ball("far", 100 + 3 * static_cast<float>(i), 0, 1);  // rows fit radius 1
  SceneObject& large = Ball("L", 0, 0, 6);
  Listen(large, "");
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 4; ++i) balls.push_back(&Ball("b" + std::to_string(i), static_cast<float>(i), 0));
  EXPECT_EQ(StepAndTake(), (Journal{"L+b0", "L+b1", "L+b2", "L+b3"}));
  auto radius = [&](float r) { large.GetComponent<TriggerVolume>()->radius = r; };
  SceneObject* other = nullptr;
  struct Case {
    const char* name;
    std::function<void()> act;
    Journal journal;
    std::size_t pairs;
  };
  const Case cases[] = {
      {"nothing changes", [] {}, {}, 4},
      {"another large volume comes, far away", [&] { other = &Ball("F", 50, 0, 5); }, {}, 4},
      {"the large one shrinks into the rows", [&] { radius(0.3f); }, {"L-b1", "L-b2", "L-b3"}, 1},
      {"and grows back", [&] { radius(6); }, {"L+b1", "L+b2", "L+b3"}, 4},
      {"a ball it holds is destroyed", [&] { world.DestroyNow(*balls[1]); }, {}, 3},
      {"a ball is made inside it", [&] { Ball("n", 0, 3); }, {"L+n"}, 4},
      {"the other large volume goes", [&] { world.DestroyNow(*other); }, {}, 4},
      {"a ball leaves while one of its own is renumbered",
       [&] {
         balls[3]->transform().SetPosition({20, 0, 0});
         world.DestroyNow(*balls[0]);
       },
       {"L-b3"},
       2},
      {"the large one moves onto the far ones",
       [&] {
         large.transform().SetPosition({104, 0, 0});
       },
       {"L-b2", "L-n", "L+far", "L+far", "L+far", "L+far"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(StepAndTake(), c.journal);
    EXPECT_EQ(world.triggers().pairCount(), c.pairs);
  }
}

// Membership changes cost nothing until the next step, which must still see them as if made at once.
TEST_F(TriggerTest, VolumesAddedAndRemovedBetweenStepsAreSettledByTheNext) {
  SceneObject& a = Ball("A", 0);
  Listen(a, "1");
  SceneObject& b = Ball("B", 0.3f);
  Listen(b, "1");
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A"}));
  TriggerVolume& volume = *b.GetComponent<TriggerVolume>();
  volume.SetEnabled(false);  // its pair goes silently, and comes back as new
  volume.SetEnabled(true);
  EXPECT_EQ(world.triggers().volumeCount(), 2u);
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A"}));

  // Made and gone before any step: never heard of.
  Ball("C", 0.1f).GetComponent<TriggerVolume>()->SetEnabled(false);
  EXPECT_EQ(world.triggers().volumeCount(), 2u);
  EXPECT_EQ(StepAndTake(), Journal{});

  // Queries see a volume added since the last step, in creation order with the others.
  SceneObject& early = world.CreateObject("E");
  early.transform().SetPosition({0.2f, 0, 0});
  SceneObject& late = Ball("Z", 0.2f);
  early.AddComponent<TriggerVolume>().radius = 0.26f;
  a.GetComponent<TriggerVolume>()->SetEnabled(false);
  std::vector<std::string> names;
  for (TriggerVolume* found : world.triggers().OverlapPoint({0.2f, 0})) names.push_back(found->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "E", "Z"}));
  EXPECT_EQ(&world.triggers().OverlapPoint({0.2f, 0}).back()->gameObject(), &late);
}

TEST(TriggerOverlap, OnlyStrictlyCloserThanTheSumOfRadiiCounts) {
  struct Case {
    const char* name;
    Vec3 offset;
    float radiusA, radiusB;
    bool overlap;
    Vec3 base{};  // where a stands
  };
  const Case cases[] = {
      {"chain neighbours one diameter apart", {0.52f, 0, 0}, 0.26f, 0.26f, false},
      {"stacked neighbours one diameter apart", {0, 0.52f, 0}, 0.26f, 0.26f, false},
      {"a hair closer than a diameter", {0.5199f, 0, 0}, 0.26f, 0.26f, true},
      {"touching along a diagonal", {3, 4, 0}, 2, 3, false},
      {"overlapping along a diagonal", {3, 4, 0}, 2, 3.001f, true},
      {"depth never separates", {0, 0, 7}, 0.26f, 0.26f, true},
      {"far apart", {10, -10, 0}, 1, 1, false},
      // Far out, where a float step is 1/128: exactly a diameter apart, then one step closer, along
      // each axis and either side; along a diagonal, rounding decides as the exact test does.
      {"a diameter apart far out", {0.5f, 0, 0}, 0.25f, 0.25f, false, {1e5f, 0, 0}},
      {"a step closer far out", {0.4921875f, 0, 0}, 0.25f, 0.25f, true, {1e5f, 0, 0}},
      {"a diameter apart far out to the left", {0.5f, 0, 0}, 0.25f, 0.25f, false, {-1e5f, 3e4f, 0}},
      {"a step closer far out to the left", {-0.4921875f, 0, 0}, 0.25f, 0.25f, true, {-1e5f, 3e4f, 0}},
      {"stacked a diameter apart far up", {0, 0.5f, 0}, 0.25f, 0.25f, false, {0, 1e5f, 0}},
      {"stacked a step closer far up", {0, 0.4921875f, 0}, 0.25f, 0.25f, true, {0, 1e5f, 0}},
      {"a diagonal diameter rounded closer far out", {0.3f, 0.4f, 0}, 0.25f, 0.25f, true, {1e5f, 1e5f, 0}},
      {"a diagonal diameter rounded closer far down", {-0.3f, -0.4f, 0}, 0.25f, 0.25f, true, {1e5f, -1e5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    SceneObject& a = world.CreateObject("a");
    a.transform().SetPosition(c.base);
    a.AddComponent<TriggerVolume>().radius = c.radiusA;
    SceneObject& b = world.CreateObject("b");
    b.transform().SetPosition(c.base + c.offset);
    b.AddComponent<TriggerVolume>().radius = c.radiusB;
    world.Step();
    EXPECT_EQ(world.triggers().pairCount(), c.overlap ? 1u : 0u);
  }
}

TEST_F(TriggerTest, TwoVolumesOfOneObjectNeverPairButEachPairsWithOthers) {
  SceneObject& a = Ball("A", 0, 0, 1);
  a.AddComponent<TriggerVolume>().radius = 1;
  Listen(a, "1");
  Listen(Ball("B", 0.5f), "1");
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A", "A1+B", "B1+A"}));
  EXPECT_EQ(world.triggers().pairCount(), 2u);
}

// The order is by objects first: A's first volume meets only C, its second only B, and B still comes
// first, in enters and in exits alike.
TEST_F(TriggerTest, AnObjectsVolumesMeetOthersInTheOrderOfTheOthersObjects) {
  SceneObject& a = Ball("A", 0);
  a.AddComponent<TriggerVolume>().center = {5, 0, 0};
  Listen(a, "1");
  SceneObject& b = Ball("B", 5.3f);
  Listen(b, "1");
  SceneObject& c = Ball("C", 0.3f);
  Listen(c, "1");
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A", "A1+C", "C1+A"}));
  b.transform().SetPosition({9, 0, 0});
  c.transform().SetPosition({-9, 0, 0});
  EXPECT_EQ(StepAndTake(), (Journal{"A1-B", "B1-A", "A1-C", "C1-A"}));
}

TEST_F(TriggerTest, TheObjectCreatedFirstHearsFirstEvenWhenItsVolumeCameLater) {
  SceneObject& a = world.CreateObject("A");
  Listen(a, "1");
  Listen(Ball("B", 0.3f), "1");
  a.AddComponent<TriggerVolume>().radius = 0.26f;
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A"}));
  ASSERT_EQ(world.triggers().OverlapPoint({0.15f, 0}).size(), 2u);
  EXPECT_EQ(&world.triggers().OverlapPoint({0.15f, 0})[0]->gameObject(), &a);
}

TEST_F(TriggerTest, AVolumeWithoutAUsablePositionNeverPairsAndSpoilsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Listen(Ball("A", 0), "1");
  // Either sign of NaN and of infinity, in x and in y, next to, before and after the two that meet.
  for (Vec2 at : {Vec2{nan, 0}, Vec2{-nan, 0}, Vec2{0, inf}, Vec2{inf, 0}, Vec2{-inf, 0.1f}, Vec2{0.1f, nan},
                  Vec2{0.2f, -inf}, Vec2{inf, inf}})
    Listen(Ball("U", at.x, at.y), "1");
  Listen(Ball("B", 0.3f), "1");
  Ball("N", -nan, 0.1f);
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A"}));
  EXPECT_EQ(StepAndTake(), Journal{});
  EXPECT_EQ(world.triggers().pairCount(), 1u);
  EXPECT_EQ(world.triggers().OverlapPoint({0.15f, 0}).size(), 2u);
}

// Rows are sized for all but the few largest volumes. When the volumes that sized them shrink, a
// wide volume left behind must still keep the pair it has.
TEST_F(TriggerTest, APairHoldsWhileTheVolumesThatSizedTheRowsShrink) {
  std::vector<TriggerVolume*> sizers;
  for (int i = 0; i < 9; ++i)
    sizers.push_back(Ball("far", 100 + 5 * static_cast<float>(i), 0, 1).GetComponent<TriggerVolume>());
  Listen(Ball("E", 0, 1.9f), "1");
  Listen(Ball("J", -0.3f, 2.1f, 0.9f), "1");  // a row above E, reaching it from well to the left
  EXPECT_EQ(StepAndTake(), (Journal{"E1+J", "J1+E"}));
  for (TriggerVolume* sizer : sizers) sizer->radius = 0.26f;
  EXPECT_EQ(StepAndTake(), Journal{});
  EXPECT_EQ(StepAndTake(), Journal{});
}

// A large volume alone at first sizes the rows to itself; once small ones follow, the rows shrink to
// them and the large one is tested against everything: every pair must survive the change.
TEST_F(TriggerTest, RowsSizedByALoneLargeVolumeShrinkForTheSmallOnesThatFollow) {
  Ball("L", 0, 0, 6);
  EXPECT_EQ(StepAndTake(), Journal{});
  for (int k = 0; k < 10; ++k) Ball("s" + std::to_string(k), 1, 0.5f * static_cast<float>(k));  // neighbours overlap
  Ball("far", 20, 0);
  world.Step();
  EXPECT_EQ(world.triggers().pairCount(), 10u + 9u) << "each small one with L, and each with the next";
  world.Step();
  EXPECT_EQ(world.triggers().pairCount(), 10u + 9u);
}

// A volume too large for the rows is tested only against the rows within its reach in y: a small one
// just inside, on or just beyond its rim, above or below it, pairs exactly as the overlap test says,
// also far from the origin where positions are coarse.
TEST(TriggerSweep, ALargeVolumeMeetsASmallOneExactlyWithinItsReach) {
  const float reach = 5 + 0.25f;
  int pairs = 0, cases = 0;
  for (float y0 : {0.0f, 1e5f, -3e6f})
    for (float d : {reach - 0.001f, reach, reach + 0.001f, reach - 0.3f, reach + 0.3f, 0.4f, reach + 2})
      for (float side : {1.0f, -1.0f}) {
        World world;
        auto add = [&](float x, float y, float radius) {
          SceneObject& object = world.CreateObject();
          object.transform().SetPosition({x, y, 0});
          object.AddComponent<TriggerVolume>().radius = radius;
          return object.transform().position();
        };
        const Vec3 large = add(0, y0, 5), small = add(0.1f, y0 + side * d, 0.25f);
        const float dx = small.x - large.x, dy = small.y - large.y;
        const bool overlapping = dx * dx + dy * dy < reach * reach;
        world.Step();
        EXPECT_EQ(world.triggers().pairCount(), overlapping ? 1u : 0u) << y0 << " " << side * d;
        pairs += overlapping;
        ++cases;
      }
  EXPECT_GT(pairs, 6) << "some of the cases overlap";
  EXPECT_LT(pairs, cases - 6) << "and some do not";
}

// A's first listener acts on B as soon as they meet; the rest of that delivery and the next step show
// whether the engine noticed.
TEST_F(TriggerTest, CallbacksMayRemoveOrMoveWhatTheyAreTold) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& a, SceneObject& b, World& world)> act;
    Journal meeting, nextStep;
    std::size_t pairsLeft = 0;
  };
  const Journal all{"A1+B", "A2+B", "B1+A"};
  const Case cases[] = {
      {"destroy the other now", [](SceneObject&, SceneObject& b, World& w) { w.DestroyNow(b); }, {"A1+B"}, {}},
      {"deactivate the other", [](SceneObject&, SceneObject& b, World&) { b.SetActive(false); }, {"A1+B"}, {}},
      {"disable the other's volume",
       [](SceneObject&, SceneObject& b, World&) { b.GetComponent<TriggerVolume>()->SetEnabled(false); },
       {"A1+B"},
       {}},
      {"disable its own volume",
       [](SceneObject& a, SceneObject&, World&) { a.GetComponent<TriggerVolume>()->SetEnabled(false); },
       {"A1+B"},
       {}},
      {"destroy its own next listener",
       [](SceneObject& a, SceneObject&, World& w) { w.DestroyNow(*a.GetComponents<Listener>()[1]); },
       {"A1+B", "B1+A"},
       {},
       1},
      {"destroy the other at the end of the frame",
       [](SceneObject&, SceneObject& b, World& w) { w.Destroy(b); },
       all,
       {}},
      {"move the other away",
       [](SceneObject&, SceneObject& b, World&) {
         b.transform().SetPosition({9, 0, 0});
       },
       all,
       {"A1-B", "A2-B", "B1-A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    journal.clear();
    auto ball = [&](const char* name, float x) -> SceneObject& {
      SceneObject& object = local.CreateObject(name);
      object.transform().SetPosition({x, 0, 0});
      object.AddComponent<TriggerVolume>().radius = 0.26f;
      return object;
    };
    SceneObject& a = ball("A", 0);
    SceneObject& b = ball("B", 0.3f);
    bool acted = false;
    a.AddComponent<Listener>(journal, "A1").onEnter = [&](SceneObject& other) {
      if (!std::exchange(acted, true)) c.act(a, other, local);
    };
    a.AddComponent<Listener>(journal, "A2");
    b.AddComponent<Listener>(journal, "B1");
    local.Step();
    EXPECT_EQ(journal, c.meeting);
    journal.clear();
    local.Step();
    EXPECT_EQ(journal, c.nextStep);
    EXPECT_EQ(local.triggers().pairCount(), c.pairsLeft);
  }
}

// Delivery stops asking a component once one of its do-nothing callbacks has run: a component that
// handles only one kind of event must keep hearing that kind, and pairs that only moved in the sweep
// (two balls swapping places, a block of new pairs ahead of the held ones) must stay silent.
TEST_F(TriggerTest, AComponentHearsTheKindItHandlesAndPairsThatOnlyMoveStaySilent) {
  struct EntersOnly : Component {
    Journal* journal = nullptr;
    void OnTriggerEnter(SceneObject& other) override { journal->push_back("enter " + other.name()); }
  };
  struct ExitsOnly : Component {
    Journal* journal = nullptr;
    void OnTriggerExit(SceneObject& other) override { journal->push_back("exit " + other.name()); }
  };
  SceneObject& a = Ball("A", 0);
  a.AddComponent<EntersOnly>().journal = &journal;
  a.AddComponent<ExitsOnly>().journal = &journal;
  Ball("B", 5);
  Ball("C", 0.3f);
  struct Case {
    const char* name;
    std::function<void()> act;
    Journal journal;
  };
  std::vector<SceneObject*> crowd;
  const Case cases[] = {
      {"meets C", [] {}, {"enter C"}},
      {"leaves C, meets B",
       [&] {
         a.transform().SetPosition({5.2f, 0, 0});
       },
       {"exit C", "enter B"}},
      {"leaves B, meets C again",
       [&] {
         a.transform().SetPosition({0.2f, 0, 0});
       },
       {"exit B", "enter C"}},
      {"swaps places with C",
       [&] {
         a.transform().SetPosition({0.4f, 0, 0});
       },
       {}},
      {"a crowd of pairs comes in ahead of it",
       [&] {
         for (int i = 0; i < 12; ++i) crowd.push_back(&Ball("n", -20 + 0.3f * static_cast<float>(i)));
       },
       {}},
      {"the crowd goes and it leaves C",
       [&] {
         for (SceneObject* member : crowd) world.DestroyNow(*member);
         a.transform().SetPosition({9, 0, 0});
       },
       {"exit C"}},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(StepAndTake(), step.journal);
  }
}

TEST_F(TriggerTest, PendingExitsOfAVolumeRemovedByAnEarlierExitAreDropped) {
  SceneObject& a = Ball("A", 0);
  SceneObject& b = Ball("B", 0.3f);
  SceneObject& c = Ball("C", -0.3f);
  Listen(a, "1").onExit = [&](SceneObject& other) {
    if (&other == &b) world.DestroyNow(c);
  };
  Listen(b, "1");
  Listen(c, "1");
  world.Step();
  a.transform().SetPosition({5, 0, 0});
  EXPECT_EQ(StepAndTake(), (Journal{"A1-B", "B1-A"}));
  EXPECT_EQ(StepAndTake(), Journal{});
}

TEST_F(TriggerTest, AVolumeCreatedByACallbackTakesPartFromTheNextStep) {
  SceneObject& a = Ball("A", 0);
  Listen(Ball("B", 0.3f), "1");
  Listen(a, "1").onEnter = [&](SceneObject&) {
    if (world.Find("E")) return;
    Listen(Ball("E", 0.1f), "1");
  };
  EXPECT_EQ(StepAndTake(), (Journal{"A1+B", "B1+A"}));
  EXPECT_EQ(StepAndTake(), (Journal{"A1+E", "E1+A", "B1+E", "E1+B"}));
}

TEST_F(TriggerTest, OverlapQueryFindsEnabledVolumesInCreationOrderRimIncluded) {
  Ball("Q", 1.5f, 0, 1);
  Ball("P", 0, 0, 1);
  SceneObject& r = Ball("R", -5, 0, 0.5f);
  r.transform().SetPosition({-5, 0, 3});
  Ball("S", 0, 0, 1).GetComponent<TriggerVolume>()->SetEnabled(false);
  SceneObject& offset = Ball("T", 20, 0, 1);
  offset.GetComponent<TriggerVolume>()->center = {0, 10, 0};

  struct Case {
    Vec2 at;
    float radius;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {{0, 0}, 0, {"P"}},      {{1, 0}, 0, {"Q", "P"}}, {{2.5f, 0}, 0, {"Q"}},
      {{2.51f, 0}, 0, {}},     {{-3.5f, 0}, 1, {"R"}},  {{-3.49f, 0}, 0.99f, {}},
      {{20, 10.5f}, 0, {"T"}}, {{20, 0}, 0.5f, {}},     {{0.75f, 0}, 4, {"Q", "P"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.at.x << ", " << c.at.y << ") r " << c.radius);
    std::vector<std::string> names;
    for (TriggerVolume* volume : world.triggers().OverlapCircle(c.at, c.radius))
      names.push_back(volume->gameObject().name());
    EXPECT_EQ(names, c.found);
  }
  EXPECT_EQ(world.triggers().OverlapPoint({1, 0}).size(), 2u);
}

// The pairs the step reports, followed through its own events, must be the all-pairs answer on a
// scene that jitters, jumps, resizes, switches volumes off and on and keeps many balls exactly touching.
TEST(TriggerSweep, AgreesWithAllPairsOnARandomScene) {
  World world;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> cell(-8, 8);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<SceneObject*> objects;
  std::vector<TriggerVolume*> volumes;
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> reported;  // object pair -> volume pairs entered
  std::vector<std::pair<std::uint64_t, std::uint64_t>> events;      // this step's, in delivery order
  std::vector<bool> enters;

  struct Tally : Component {
    std::function<void(SceneObject&, bool)> note;
    void OnTriggerEnter(SceneObject& other) override { note(other, true); }
    void OnTriggerExit(SceneObject& other) override { note(other, false); }
  };
  auto key = [](const SceneObject& a, const SceneObject& b) {
    std::uint64_t x = a.sequence(), y = b.sequence();
    return std::pair{std::min(x, y), std::max(x, y)};
  };
  auto overlapping = [](const TriggerVolume& a, const TriggerVolume& b) {
    Vec3 ca = a.WorldCenter(), cb = b.WorldCenter();
    float dx = cb.x - ca.x, dy = cb.y - ca.y, reach = a.radius + b.radius;
    return &a.gameObject() != &b.gameObject() && dx * dx + dy * dy < reach * reach;
  };
  auto live = [](const TriggerVolume* v) { return v->isActiveAndEnabled(); };
  auto allPairs = [&] {
    std::set<std::pair<const TriggerVolume*, const TriggerVolume*>> found;
    for (std::size_t i = 0; i < volumes.size(); ++i)
      for (std::size_t j = i + 1; j < volumes.size(); ++j)
        if (live(volumes[i]) && live(volumes[j]) && overlapping(*volumes[i], *volumes[j]))
          found.insert({volumes[i], volumes[j]});
    return found;
  };
  // Grid balls sit on half-diameter cells, exact in binary, so many of them touch exactly; they only
  // ever jump between cells. The others also jitter.
  auto onGrid = [](int i) { return i % 3 == 0; };
  auto place = [&](SceneObject& object) {
    object.transform().SetLocalPosition({cell(random) * 0.25f, cell(random) * 0.25f, unit(random)});
  };

  for (int i = 0; i < 80; ++i) {
    Transform* parent = i % 10 == 9 ? &objects[static_cast<std::size_t>(i - 1)]->transform() : nullptr;
    SceneObject& object = world.CreateObject("o" + std::to_string(i), parent);
    place(object);
    int count = i % 7 == 0 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
      auto& volume = object.AddComponent<TriggerVolume>();
      volume.radius = onGrid(i) ? 0.25f : i % 5 == 0 ? 0.1f + unit(random) : 0.26f;
      if (k == 1) volume.center = {0.3f, 0, 0};
      volumes.push_back(&volume);
    }
    object.AddComponent<Tally>().note = [&, self = &object](SceneObject& other, bool enter) {
      if (self->sequence() > other.sequence()) return;  // count each event once, at the lower object
      auto pair = key(*self, other);
      reported[pair] += enter ? 1 : -1;
      events.push_back(pair);
      enters.push_back(enter);
    };
    objects.push_back(&object);
  }

  decltype(allPairs()) previous;  // what the system holds: nothing before its first step
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      SceneObject* object = objects[i];
      float roll = unit(random);
      if (roll < 0.05f) {
        place(*object);
      } else if (roll < 0.5f && !onGrid(static_cast<int>(i))) {
        Vec3 at = object->transform().localPosition();
        Vec3 jitter{(unit(random) - 0.5f) * 0.1f, (unit(random) - 0.5f) * 0.1f, 0};
        object->transform().SetLocalPosition(at + jitter);
      }
    }
    for (TriggerVolume* volume : volumes) {
      if (volume->radius != 0.25f && unit(random) < 0.01f) volume->radius = 0.1f + 1.5f * unit(random);
      if (unit(random) >= (volume->enabled() ? 0.01f : 0.2f)) continue;
      if (live(volume)) {  // a removed volume's pairs go silently
        for (auto it = previous.begin(); it != previous.end();) {
          if (it->first != volume && it->second != volume) {
            ++it;
            continue;
          }
          --reported[key(it->first->gameObject(), it->second->gameObject())];
          it = previous.erase(it);
        }
      }
      volume->SetEnabled(!volume->enabled());
    }
    events.clear();
    enters.clear();
    world.Step();

    auto now = allPairs();
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> expected;
    for (const auto& [a, b] : now) ++expected[key(a->gameObject(), b->gameObject())];
    std::erase_if(reported, [](const auto& entry) { return entry.second == 0; });
    ASSERT_EQ(reported, expected);
    ASSERT_EQ(world.triggers().pairCount(), now.size());
    ASSERT_TRUE(std::is_partitioned(enters.begin(), enters.end(), [](bool enter) { return !enter; }));
    auto firstEnter = events.begin() + (std::find(enters.begin(), enters.end(), true) - enters.begin());
    ASSERT_TRUE(std::is_sorted(events.begin(), firstEnter));
    ASSERT_TRUE(std::is_sorted(firstEnter, events.end()));
    previous = now;
  }
}

}  // namespace
}  // namespace eng
