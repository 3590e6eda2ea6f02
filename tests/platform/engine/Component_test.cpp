#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

// A small class tree: a chain of bases, a sibling, and an interface beside Component so that the
// cast to it moves the pointer.
struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};
struct Square : Shape {};
struct Scorer {
  virtual ~Scorer() = default;
  int points = 7;
};
struct ScoringBall : Ball, Scorer {};
struct Plain : Component {};

// What dynamic_cast finds first among the live components, as the look-ups promise.
template <class T>
T* FirstByDynamicCast(const SceneObject& object) {
  for (const auto& component : object.components())
    if (component->IsAlive())
      if (T* found = dynamic_cast<T*>(component.get())) return found;
  return nullptr;
}

template <class T>
void ExpectLookUpsAgree(const SceneObject& object) {
  SCOPED_TRACE(typeid(T).name());
  EXPECT_EQ(object.GetComponent<T>(), FirstByDynamicCast<T>(object));
  std::vector<T*> all;
  for (const auto& component : object.components())
    if (component->IsAlive())
      if (T* found = dynamic_cast<T*>(component.get())) all.push_back(found);
  EXPECT_EQ(object.GetComponents<T>(), all);
}

template <class... T>
void ExpectAllAgree(const SceneObject& object) {
  (ExpectLookUpsAgree<T>(object), ...);
}

TEST(ComponentLookUp, FindsWhatDynamicCastFindsForEveryClassOnEveryLayout) {
  World world;
  // Each layout puts the classes in another order, so the answers learned on one are reused on the next.
  std::vector<std::vector<int>> layouts = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 4}, {1}, {}};
  for (const auto& layout : layouts) {
    SceneObject& object = world.CreateObject();
    for (int kind : layout) {
      if (kind == 0) object.AddComponent<Plain>();
      if (kind == 1) object.AddComponent<Square>();
      if (kind == 2) object.AddComponent<Ball>();
      if (kind == 3) object.AddComponent<Round>();
      if (kind == 4) object.AddComponent<ScoringBall>();
    }
    ExpectAllAgree<Component, Shape, Round, Ball, Square, Scorer, ScoringBall, Plain, const Round>(object);
  }
}

TEST(ComponentLookUp, ACastBesideComponentLandsOnTheInterface) {
  World world;
  SceneObject& object = world.CreateObject();
  object.AddComponent<Plain>();
  ScoringBall& ball = object.AddComponent<ScoringBall>();
  ball.points = 11;
  Scorer* scorer = object.GetComponent<Scorer>();
  ASSERT_EQ(scorer, static_cast<Scorer*>(&ball));
  EXPECT_EQ(scorer->points, 11);
}

// Enough classes to number some beyond the look-ups' fixed table; every other one has the interface beside.
template <int N>
struct Numbered : Shape {};
template <int N>
struct NumberedScorer : Shape, Scorer {};

template <int... N>
void AddNumbered(SceneObject& object, std::integer_sequence<int, N...>) {
  ((N % 2 ? (void)object.AddComponent<NumberedScorer<N>>() : (void)object.AddComponent<Numbered<N>>()), ...);
}

TEST(ComponentLookUp, ClassesNumberedBeyondTheTableFindWhatDynamicCastFinds) {
  World world;
  SceneObject& object = world.CreateObject();
  AddNumbered(object, std::make_integer_sequence<int, 300>{});
  ASSERT_GT(object.components().back()->classId(), detail::CastTable<Shape>::kFixedRoom);
  // The first walk learns each class's answer, the second reads it back.
  for (int walk = 0; walk < 2; ++walk) ExpectAllAgree<Component, Shape, Round, Scorer, const Shape>(object);
}

TEST(ComponentLookUp, DestroyedComponentsAreSkippedAndTheNextMatchFound) {
  World world;
  SceneObject& object = world.CreateObject();
  Round& first = object.AddComponent<Round>();
  Ball& second = object.AddComponent<Ball>();
  world.DestroyNow(first);
  EXPECT_EQ(object.GetComponent<Round>(), &second);
  EXPECT_EQ(world.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&second}));
}

TEST(ComponentLookUp, FindObjectsOfTypeKeepsObjectThenComponentOrder) {
  World world;
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b");
  Ball& b1 = b.AddComponent<Ball>();
  Square& a1 = a.AddComponent<Square>();
  Round& b2 = b.AddComponent<Round>();
  Ball& a2 = a.AddComponent<Ball>();
  EXPECT_EQ(world.FindObjectsOfType<Shape>(), (std::vector<Shape*>{&a1, &a2, &b1, &b2}));
  EXPECT_EQ(world.FindObjectsOfType<Round>(), (std::vector<Round*>{&a2, &b1, &b2}));
  EXPECT_EQ(world.FindObjectOfType<Round>(), &a2);
}

// Walking a list of refs in place: dead ones at the front, in the middle and at the end are passed over.
TEST(LiveTargets, WalksOnlyTheLiveOnesInListOrder) {
  World world;
  std::vector<Ball*> balls;
  std::vector<Ref<Ball>> refs;
  for (int i = 0; i < 5; ++i) {
    balls.push_back(&world.CreateObject().AddComponent<Ball>());
    refs.emplace_back(balls.back());
  }
  refs.insert(refs.begin() + 2, Ref<Ball>());  // never set
  auto walk = [&] {
    std::vector<Ball*> seen;
    for (Ball* ball : LiveTargets<Ball>(refs)) seen.push_back(ball);
    return seen;
  };
  EXPECT_EQ(walk(), balls);
  world.DestroyNow(*balls[0]);
  world.DestroyNow(*balls[2]);
  world.DestroyNow(balls[4]->gameObject());
  EXPECT_EQ(walk(), (std::vector<Ball*>{balls[1], balls[3]}));
  EXPECT_FALSE(LiveTargets<Ball>(refs).empty());
  world.DestroyNow(*balls[1]);
  world.DestroyNow(*balls[3]);
  EXPECT_TRUE(walk().empty());
  EXPECT_TRUE(LiveTargets<Ball>(refs).empty());
}

}  // namespace
}  // namespace eng
