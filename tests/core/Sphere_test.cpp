/*
 * Checks how a ball links to its neighbours, finds its group, measures along the path, copies
 * motion and shows its shadow, ice and wheels. The fixture fills a fresh world with the ball
 * templates and gives one controller a straight path; short text descriptions then become balls
 * that are placed, linked and added to the controller's list. Two notions of neighbour run side by
 * side: links, which stop at a gap, and the list, which goes across it. Results that need a frame,
 * such as shadows, ice covers and animator states, are read only after the world has stepped.
 */
#include "core/Sphere.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/templates/BallTemplates.h"
#include "core/MonoUtils.h"
#include "core/Pusher.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Render.h"
#include "platform/engine/World.h"

namespace Brivel {
namespace {

using Type = Sphere::Type;
using Indices = std::vector<int>;

// Comes to 0.52, so a chain from x = 10.7 continues at 10.18, 9.66 and 9.14.
constexpr float kDiameter = 2 * Sphere::RADIUS;
constexpr float kTolerance = 1e-4f;

// A straight path along x with a waypoint every unit, so segment k runs from x = k to x = k + 1.
std::vector<eng::Vec3> StraightPath() {
  // Waypoints 0 to 20 make twenty segments, numbered 0 to 19.
  std::vector<eng::Vec3> waypoints;
  for (int x = 0; x <= 20; ++x) waypoints.push_back({static_cast<float>(x), 0, 0});
  return waypoints;
}

// A game scene with the ball templates and one chain controller whose path is `StraightPath`.
class ChainTest : public ::testing::Test {
 protected:
  ChainTest() {
    // The templates and the registry come before any ball, because TemplateOf reads the template
    // names through MonoUtils::instance and Make then instantiates them by name.
    content::RegisterBallTemplates(world);
    content::FillBallRegistry(world.CreateObject("MonoUtils").AddComponent<MonoUtils>());
    controller = &world.CreateObject("Chains").AddComponent<SphereController>();
    controller->SetWaypoints(StraightPath());
  }

  // A ball of the kind a letter names: R Y G B P the colours, J joker, H hidden, K black, U pusher,
  // O bomb. It belongs to the path but is in no list.
  Sphere& Make(char kind) {
    // Init moves the ball to the start of the path, so a test has to set its position after this
    // call, not before.
    Sphere& ball = *world.Instantiate(TemplateOf(kind), &controller->transform()).GetComponent<Sphere>();
    ball.Init(*controller);
    return ball;
  }

  static std::string TemplateOf(char kind) {
    const MonoUtils& registry = *MonoUtils::instance;
    // The letter's place in "RYGBP" is also its index in registry.spheres, so G, at place 2, gives
    // the third colour. Changing the order of either breaks every chain description.
    if (auto colour = std::string_view("RYGBP").find(kind); colour != std::string_view::npos)
      return registry.spheres[colour];
    for (auto [letter, name] : {std::pair{'J', &registry.multiColor},
                                {'H', &registry.hidden},
                                {'K', &registry.black},
                                {'U', &registry.pusher},
                                {'O', &registry.bomb}})
      if (letter == kind) return *name;
    // An unknown letter fails the test but still returns a valid template, so the caller has a
    // ball to work with.
    ADD_FAILURE() << "no ball kind '" << kind << "'";
    return registry.spheres[0];
  }

  // Lays out a chain from its description, front first: "R R | B" is a linked pair of reds at the
  // front, then a gap, then a blue. Neighbours are one diameter apart; a gap adds two more.
  std::vector<Sphere*> Chain(std::string_view description, float frontX = 10.7f) {
    std::vector<Sphere*> balls;
    std::istringstream tokens{std::string(description)};
    std::string token;
    float x = frontX;
    bool gap = false;
    while (tokens >> token) {
      if (token == "|") {
        gap = true;
        x -= 2 * kDiameter;
        continue;
      }
      Sphere& ball = Make(token[0]);
      Place(ball, x);
      // One call is enough, since writing a leader also sets that ball's follower. The front ball
      // and the first one after a gap get none and so head their own segments.
      if (!balls.empty() && !gap) ball.SetLeader(balls.back());
      controller->spheres.emplace_back(&ball);
      balls.push_back(&ball);
      gap = false;
      x -= kDiameter;
    }
    return balls;
  }

  // Truncating x gives the segment only because waypoint k lies at x = k and x is not negative:
  // 10.7 falls in segment 10. On another path the index has to be set by hand.
  static void Place(Sphere& ball, float x) {
    ball.transform().SetPosition({x, 0, 0});
    ball.pathIndex = static_cast<int>(x);
  }

  // Where each ball of a group stands in the chain, -1 for a ball that is not in it.
  static Indices Where(const Sphere::List& group, const std::vector<Sphere*>& chain) {
    Indices found;
    for (const auto& ball : group) {
      int at = -1;
      for (std::size_t i = 0; i < chain.size(); ++i)
        if (ball == chain[i]) at = static_cast<int>(i);
      found.push_back(at);
    }
    return found;
  }

  static Indices Where(const eng::Ref<Sphere>& ball, const std::vector<Sphere*>& chain) {
    return ball ? Where(Sphere::List{ball}, chain) : Indices{};
  }

  eng::World world;
  // Belongs to the world, which outlives every use of this pointer in a test.
  SphereController* controller = nullptr;
};

// ---------------------------------------------------------------- segments and list walks

TEST_F(ChainTest, SegmentHasOneHeadAndOneTail) {
  auto chain = Chain("R R R | B");
  EXPECT_EQ(Sphere::GetHead(*chain[2]), chain[0]);
  EXPECT_EQ(Sphere::GetTail(*chain[0]), chain[2]);
  EXPECT_EQ(chain[1]->GetHead(), chain[0]);
  EXPECT_EQ(chain[3]->GetHead(), chain[3]) << "a gap ends the segment";
  EXPECT_EQ(chain[3]->GetTail(), chain[3]);
  std::vector<bool> heads;
  for (Sphere* ball : chain) heads.push_back(ball->IsHeader());
  EXPECT_EQ(heads, (std::vector<bool>{true, false, false, true}));
}

TEST_F(ChainTest, NextAndPreviousReadTheListAcrossGapsAndStopAtItsEnds) {
  auto chain = Chain("R | B G");
  EXPECT_EQ(chain[1]->GetNext(), chain[0]) << "the list, not the links";
  EXPECT_EQ(chain[0]->GetPrevious(), chain[1]);
  EXPECT_EQ(chain[2]->GetPrevious(), nullptr);
  EXPECT_EQ(chain[0]->GetNext(), nullptr);
  // The argument stands in for the ball's own place in the list. Asked from place 0 there is
  // nothing in front, and asked from place 2, the last, nothing behind.
  EXPECT_EQ(chain[1]->GetNext(0), nullptr);
  EXPECT_EQ(chain[1]->GetPrevious(2), nullptr);
  EXPECT_EQ(chain[0]->GetPrevious(0), chain[1]);

  Sphere& outside = Make('Y');  // not in the list: its index counts as -1
  // Previous means the next higher place, so -1 leads to place 0, the front ball. Next would be
  // place -2, which is off the list.
  EXPECT_EQ(outside.GetPrevious(), chain[0]);
  EXPECT_EQ(outside.GetNext(), nullptr);
}

TEST_F(ChainTest, WritingALinkSetsTheOtherSideButLeavesTheOldNeighbour) {
  Sphere& a = Make('R');
  Sphere& b = Make('R');
  Sphere& c = Make('R');
  b.SetLeader(&a);
  EXPECT_EQ(a.Follower(), &b);
  // Clearing a link touches only the side it is called on. To part two balls fully, code has to
  // clear the leader of one and the follower of the other.
  b.SetLeader(nullptr);
  EXPECT_EQ(b.Leader(), nullptr);
  EXPECT_EQ(a.Follower(), &b) << "the old leader still names the ball as its follower";

  b.SetFollower(&c);
  EXPECT_EQ(c.Leader(), &b);
  b.SetFollower(nullptr);
  EXPECT_EQ(c.Leader(), &b);
}

TEST_F(ChainTest, NewLeaderSkipsHiddenAndNewFollowerSkipsHiddenAndPushers) {
  struct Case {
    const char* chain;
    int ball;
    bool hasNewLeader, hasNewFollower;
  };
  // A pusher in front counts as a leader, a pusher behind does not count as a follower, and a
  // hidden ball counts as neither.
  const Case cases[] = {
      {"R R R", 1, true, true}, {"H R H", 1, false, false}, {"R R U", 1, true, false},
      {"U R R", 1, true, true}, {"R | R", 1, false, false},
  };
  for (const Case& c : cases) {
    auto chain = Chain(c.chain);
    SCOPED_TRACE(c.chain);
    EXPECT_EQ(bool(chain[c.ball]->NewLeader()), c.hasNewLeader);
    EXPECT_EQ(bool(chain[c.ball]->NewFollower()), c.hasNewFollower);
  }
}

TEST_F(ChainTest, DestroyedNeighboursReadAsNone) {
  auto chain = Chain("R R R");
  // The links of both neighbours still point at the ball but now read as null, without anyone
  // clearing them. So the three linked reds fall apart into two segments of one ball each.
  world.DestroyNow(chain[1]->gameObject());
  EXPECT_EQ(chain[0]->Follower(), nullptr);
  EXPECT_EQ(chain[2]->Leader(), nullptr);
  EXPECT_TRUE(chain[2]->IsHeader());
  EXPECT_EQ(chain[0]->GetTail(), chain[0]);
  EXPECT_EQ(chain[2]->GetHead(), chain[2]);
  EXPECT_EQ(chain[2]->GetNext(), nullptr) << "the list entry in front is destroyed";
  EXPECT_EQ(chain[2]->GetTheSames().size(), 1u);
  EXPECT_EQ(chain[2]->Leader().Peek(), chain[1]) << "its fields stay readable until the frame ends";

  // Destruction at the end of the frame: still a ball until then.
  world.Destroy(chain[2]->gameObject());
  // Place 1 + 1 is the entry of chain[2]. The destroyed ball at place 1 still has its entry, so
  // the places behind it have not moved up.
  EXPECT_EQ(chain[0]->GetPrevious(1), chain[2]);
  world.Step();
  EXPECT_EQ(chain[0]->GetPrevious(1), nullptr);
}

// The balls' own list reads as a search of the world's objects would: creation order, also for a ball
// that woke late on an object activated later, and no destroyed ball.
TEST_F(ChainTest, ListedBallsKeepCreationOrderAndDropDestroyedOnes) {
  eng::SceneObject& holder = world.CreateObject("Holder");
  holder.SetActive(false);
  // Created first but under an inactive parent, so it does not wake and is not listed. Once the
  // holder is activated it must appear in front of the balls that woke before it.
  Sphere& late = *world.Instantiate(TemplateOf('R'), &holder.transform()).GetComponent<Sphere>();
  auto chain = Chain("Y G B");
  auto listed = [] { return std::vector<Sphere*>(Sphere::Listed().begin(), Sphere::Listed().end()); };
  EXPECT_EQ(listed(), (std::vector<Sphere*>{chain[0], chain[1], chain[2]})) << "a ball that never woke is listed";
  holder.SetActive(true);
  EXPECT_EQ(listed(), (std::vector<Sphere*>{&late, chain[0], chain[1], chain[2]}));
  world.DestroyNow(chain[1]->gameObject());
  // Passes the ball component rather than its object, and for the end of the frame. It has to
  // leave the list in this way too.
  world.Destroy(*chain[2]);
  world.Step();
  EXPECT_EQ(listed(), (std::vector<Sphere*>{&late, chain[0]}));
}

// ---------------------------------------------------------------- groups

TEST_F(ChainTest, TheSamesIsTheLinkedRunOfTheBallsType) {
  struct Case {
    const char* chain;
    int ball;
    Indices run;
  };
  // Runs are listed front first whichever ball is asked: ball 3 of the first chain gives 1, 2, 3.
  // A ball of another type ends the run even if the same type follows, so the red behind the
  // pusher in "R R U R" is left out.
  const Case cases[] = {
      {"R | R R R B", 3, {1, 2, 3}},  // a gap in front ends the run
      {"B R R B R", 2, {1, 2}},      {"R", 0, {0}},
      {"J J R", 1, {0, 1}},  // jokers group only with jokers here
      {"H H R", 0, {0, 1}},          {"R R U R", 0, {0, 1}},
  };
  for (const Case& c : cases) {
    auto chain = Chain(c.chain);
    SCOPED_TRACE(c.chain);
    EXPECT_EQ(Where(chain[c.ball]->GetTheSames(), chain), c.run);
  }
}

TEST_F(ChainTest, JokerGroupIsTheLargestCandidateAndTheFirstOnTies) {
  struct Case {
    const char* chain;
    int joker;
    std::optional<Indices> group;
  };
  // The order of the indices shows which candidate won. In "R R J" both candidates hold three
  // balls: the run in front with the joker gives 0, 1, 2, while the joker with the two in front
  // would give 2, 1, 0. In "R R J B" the two reds, the joker and the blue make four.
  const Case cases[] = {
      {"R R J B", 2, Indices{0, 1, 2, 3}},  // both neighbouring runs, whatever their colours
      {"J B R", 0, Indices{0, 1, 2}},       // the joker and the next two beat the joker and blue
      {"J B B B", 0, Indices{0, 1, 2, 3}},  // the joker with the run behind beats the next two
      {"J B", 0, Indices{0, 1}},
      {"R B J", 2, Indices{2, 1, 0}},  // the joker and the two in front, joker first
      {"R R J", 2, Indices{0, 1, 2}},  // a tie: the run in front comes first
      {"R | J B", 1, Indices{1, 2}},   // a gap is no neighbour
      {"H J U", 1, std::nullopt},      // a hidden leader and a pusher follower count as none
      {"J", 0, std::nullopt},
      // A neighbouring joker's run reaches back to the joker, which is listed once.
      {"J J", 1, Indices{0, 1}},
      {"R J J", 2, Indices{2, 1, 0}},
      {"J J B", 0, Indices{0, 1, 2}},
  };
  for (const Case& c : cases) {
    auto chain = Chain(c.chain);
    SCOPED_TRACE(c.chain);
    Sphere::List group{chain[0]};  // what a kept list held before is not part of the group
    // The result says whether there is a group at all. When it is false the list is not looked at.
    ASSERT_EQ(chain[c.joker]->CollectTheSamesOfMultiColor(group), c.group.has_value());
    if (c.group) {
      EXPECT_EQ(Where(group, chain), *c.group);
    }
  }
}

TEST_F(ChainTest, AroundSpheresTakesLeadersThenTheBallThenFollowersUpToAPusherBehind) {
  struct Case {
    const char* chain;
    int ball;
    int radius;
    Indices around;
  };
  // Leaders come nearest first, so ball 3 with radius 2 gives 2, 1, then itself, then 4, 5. In "R
  // R R U R" the pusher ends the walk although the red behind it is within the radius. Radius 0
  // leaves the ball alone.
  const Case cases[] = {
      {"R R R R R R R", 3, 2, {2, 1, 3, 4, 5}},
      {"R R R U R", 2, 2, {1, 0, 2}},  // a pusher behind ends the walk
      {"U R R", 1, 2, {0, 1, 2}},      // a pusher in front is included
      {"R | R R", 1, 2, {1, 2}},
      {"R R R", 1, 0, {1}},
  };
  for (const Case& c : cases) {
    auto chain = Chain(c.chain);
    SCOPED_TRACE(c.chain);
    Sphere::List around;
    chain[c.ball]->CollectAroundSpheres(c.radius, around);
    EXPECT_EQ(Where(around, chain), c.around);
  }
}

// ---------------------------------------------------------------- measuring

TEST_F(ChainTest, DistanceAlongThePathBetweenTwoBalls) {
  auto chain = Chain("R R R R");  // at x = 10.7, 10.18, 9.66, 9.14
  Sphere& ball = *chain[0];
  EXPECT_NEAR(ball.GetDistance(*chain[0], *chain[1]), -kDiameter, kTolerance) << "b one diameter behind a";
  EXPECT_NEAR(ball.GetDistance(*chain[1], *chain[0]), kDiameter, kTolerance);
  // Ball 3 has 0.86 left in segment 9 and ball 0 stands 0.7 into segment 10, together 1.56 or
  // three diameters. The order of the arguments matters: once the balls are in different segments,
  // only the call with the rear ball first gives the distance between them.
  EXPECT_NEAR(ball.GetDistance(*chain[3], *chain[0]), 3 * kDiameter, kTolerance) << "across a segment boundary";
  // With a ahead of b by segment, only a's distance into its segment comes back, negated.
  EXPECT_NEAR(ball.GetDistance(*chain[0], *chain[3]), -0.7f, kTolerance);
}

TEST_F(ChainTest, MeasuresFollowTheWaypointsOfABentPath) {
  controller->SetWaypoints({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  Sphere& a = Make('R');
  a.transform().SetPosition({1, 0, 0});
  a.pathIndex = 0;
  Sphere& b = Make('R');
  b.transform().SetPosition({3, 2, 0});
  b.pathIndex = 1;

  // The ball is at (3, 2) and its segment starts at (3, 0), so it is 2 into it.
  EXPECT_NEAR(b.DistanceToIndex(), 2, kTolerance);
  // From (1, 0) it is 2 to the corner and 2 more up to b, which makes 4 along the path and not the
  // shorter straight line.
  EXPECT_NEAR(b.GetDistance(a, b), 3 + 2 - 1, kTolerance);
  EXPECT_NEAR(b.GetDistanceToBegin(), std::sqrt(13.0f), kTolerance) << "a straight line";
  EXPECT_NEAR(b.GetDistanceToEnd(), 4, kTolerance) << "from the start of its segment";
  // Segment lengths 3 + 4. The unit that the ball has already covered in its segment is not taken
  // off.
  EXPECT_NEAR(a.GetDistanceToEnd(), 7, kTolerance);
  EXPECT_EQ(b.Destination(), (eng::Vec3{3, 4, 0}));
  // Going forward, a ball heads for the waypoint that ends its segment; going backward, for the
  // one that starts it. The segment number is the same in both cases.
  b.direction = -1;
  EXPECT_EQ(b.Destination(), (eng::Vec3{3, 0, 0}));
}

// ---------------------------------------------------------------- set-up and copying

TEST_F(ChainTest, InitPutsTheBallAtThePathStart) {
  // Placed away from the path, so that the move to its start by Init can be seen.
  Sphere& ball = *world.Instantiate(MonoUtils::instance->spheres[0], eng::Vec3{5, 5, 0}).GetComponent<Sphere>();
  EXPECT_EQ(ball.status, Sphere::Status::Moving);
  EXPECT_EQ(ball.Direction(), 1);
  ball.Init(*controller);
  EXPECT_EQ(ball.controller, controller);
  EXPECT_EQ(ball.transform().position(), (eng::Vec3{0, 0, 0}));
  // Compares addresses: the ball hands out the controller's own list, so a change made through the
  // ball changes the chain.
  EXPECT_EQ(&ball.Spheres(), &controller->spheres);
}

TEST_F(ChainTest, CopyArgsTakesTheLeadersMotion) {
  auto chain = Chain("R");
  Sphere& leader = *chain[0];
  leader.speed = 2;
  leader.speedBeforeBackwarding = 3;
  leader.direction = -1;
  leader.pushing = true;
  // The follower is a pusher so that the copied direction can be seen on its wheels. A plain write
  // to the field would leave them turning the old way.
  Sphere& ball = Make('U');
  ball.CopyArgs(leader);
  EXPECT_EQ(ball.speed, 2);
  EXPECT_EQ(ball.speedBeforeBackwarding, 3);
  EXPECT_EQ(ball.direction, -1);
  EXPECT_TRUE(ball.pushing);
  EXPECT_TRUE(static_cast<Pusher&>(ball).anim1->IsTriggerSet("backward")) << "a copied new direction turns the wheels";
}

// ---------------------------------------------------------------- visuals

TEST_F(ChainTest, FirstFrameCreatesShadowAndIceCoverUnderTheController) {
  struct Case {
    char kind;
    int iceLayer;
    bool shadow;
  };
  const Case cases[] = {
      {'R', 0, true},  {'P', 2, true},  {'J', 0, true},  {'O', 0, false},
      {'U', 0, false}, {'H', 3, false}, {'K', 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " with ice " + std::to_string(c.iceLayer));
    Sphere& ball = Make(c.kind);
    ball.transform().SetPosition({4, 1, 0});
    ball.iceLayer = c.iceLayer;
    // The shadow and the ice cover are made on the ball's first frame, so the layer count has to
    // be set before this step.
    world.Step();
    ASSERT_EQ(bool(ball.shadow), c.shadow);
    if (c.shadow) {
      EXPECT_EQ(ball.shadow->transform().parent(), &controller->transform());
      // The shadow lies 0.07 to the right of the ball and 0.07 below it.
      EXPECT_EQ(ball.shadow->transform().position(), (eng::Vec3{4.07f, 0.93f, 0}));
    }
    ASSERT_EQ(bool(ball.iceCover), c.iceLayer != 0);
    if (c.iceLayer != 0) {
      EXPECT_EQ(ball.iceCover->transform().parent(), &controller->transform());
      EXPECT_EQ(ball.iceCover->transform().position(), (eng::Vec3{4, 1, -0.27f}));
      // Sprites are stored from one layer up, so two layers show sprite 1.
      EXPECT_EQ(ball.iceCover->GetComponent<eng::SpriteRenderer>()->sprite,
                MonoUtils::instance->iceCoverSprites[static_cast<std::size_t>(c.iceLayer - 1)]);
    }
  }
}

TEST_F(ChainTest, BallWithoutAControllerKeepsItsShadowAtTheRoot) {
  Sphere& ball = *world.Instantiate(MonoUtils::instance->spheres[2], eng::Vec3{1, 2, 0}).GetComponent<Sphere>();
  world.Step();
  ASSERT_TRUE(ball.shadow);
  EXPECT_EQ(ball.shadow->transform().parent(), nullptr);
  EXPECT_EQ(ball.shadow->transform().position(), (eng::Vec3{1.07f, 1.93f, 0}));
}

TEST_F(ChainTest, BreakingIceTakesOneLayerAndShowsTheEffectForTheLayersLeft) {
  struct Case {
    int layers;
    bool coverStays;
  };
  for (Case c : {Case{1, false}, Case{3, true}, Case{9, true}}) {
    SCOPED_TRACE(c.layers);
    const MonoUtils& registry = *MonoUtils::instance;
    Sphere& ball = Make('R');
    ball.iceLayer = c.layers;
    // Lets the ball make its ice cover first, so that there is one to change or remove.
    world.Step();
    ball.BreakIce();
    EXPECT_EQ(ball.iceLayer, c.layers - 1);
    // The effect's index is the number of layers left: breaking one of three plays entry 2. The
    // cover then shows the sprite for two layers, which is entry 1.
    eng::Transform* effect = ball.transform().Find(registry.breakIceFx[static_cast<std::size_t>(c.layers - 1)]);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->localPosition(), (eng::Vec3{0, 0, -0.3f}));
    // The cover is checked one step after the break, when its new sprite or its removal has taken
    // effect.
    world.Step();
    ASSERT_EQ(bool(ball.iceCover), c.coverStays);
    if (c.coverStays) {
      EXPECT_EQ(ball.iceCover->GetComponent<eng::SpriteRenderer>()->sprite,
                registry.iceCoverSprites[static_cast<std::size_t>(c.layers - 2)]);
    }

    // A checked reference, because the object is destroyed during the steps below and a plain
    // pointer could not tell.
    eng::Ref<eng::SceneObject> fx = &effect->gameObject();
    // Steps to 0.9 s and then on to about 1.1 s, so the end of the effect is caught between the
    // two checks.
    world.Step(static_cast<int>(0.9f / eng::kFixedStep));
    EXPECT_TRUE(fx);
    world.Step(static_cast<int>(0.2f / eng::kFixedStep));
    EXPECT_FALSE(fx) << "the effect lasts one second";
  }
}

TEST_F(ChainTest, NewDirectionTurnsBothWheelsOfAPusherOnce) {
  auto& pusher = static_cast<Pusher&>(Make('U'));
  auto wheel = [&](const char* name) {
    return pusher.transform().Find(name)->gameObject().GetComponent<eng::Animator>();
  };
  auto triggers = [&](const char* trigger) {
    return std::vector<bool>{wheel("Wheel1")->IsTriggerSet(trigger), wheel("Wheel2")->IsTriggerSet(trigger)};
  };
  const std::vector<bool> none{false, false}, both{true, true};

  // The ball already moves forward, and setting the same value again must not start the animation
  // anew.
  pusher.SetDirection(1);
  EXPECT_EQ(triggers("forward"), none) << "the current value changes nothing";
  EXPECT_EQ(triggers("backward"), none);
  pusher.SetDirection(-1);
  EXPECT_EQ(pusher.Direction(), -1);
  EXPECT_EQ(triggers("backward"), both);
  EXPECT_EQ(triggers("forward"), none);
  // The step lets the animators use up the trigger and enter the state, so the turn back to
  // forward starts from a wheel that runs backward.
  world.Step();
  EXPECT_TRUE(wheel("Wheel1")->IsInState("Backward") && wheel("Wheel2")->IsInState("Backward"));
  pusher.SetDirection(1);
  EXPECT_EQ(triggers("forward"), both);

  EXPECT_EQ(pusher.anim1, wheel("Wheel1"));
  EXPECT_EQ(pusher.anim2, wheel("Wheel2"));
}

// ---------------------------------------------------------------- kinds and templates

// The first listeners live inside the ball, later ones in a list: all hear, in the order they came.
TEST_F(ChainTest, EveryDestroyListenerHearsOnceInTheOrderItCame) {
  Sphere& ball = Make('R');
  std::vector<int> heard;
  for (int listener = 0; listener < 4; ++listener)
    ball.onDestroyed.emplace_back([&heard, listener](Sphere& destroyed) {
      // The ball can still be read while its listeners run, so they may ask for its type.
      EXPECT_EQ(destroyed.type, Type::Sphere1);
      heard.push_back(listener);
    });
  ball.MyDestroy();
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 3}));
}

TEST(IsNormalBall, OnlyTheFiveColours) {
  eng::World world;
  Sphere& ball = world.CreateObject().AddComponent<Sphere>();
  // Takes every value from 0 up to Black; the five colours are 0 to 4. A type added after Black
  // would not be covered until this bound is moved.
  for (int value = 0; value <= static_cast<int>(Type::Black); ++value) {
    ball.type = static_cast<Type>(value);
    EXPECT_EQ(Utils::IsNormalBall(ball), value <= 4) << "type " << value;
  }
}

TEST_F(ChainTest, EveryRegistryEntryNamesATemplateOfTheRightKind) {
  const MonoUtils& registry = *MonoUtils::instance;
  // One index serves the template, its material and the Type value, so the three must keep the
  // same order. Reordering one of them would give balls that look like one colour and match as
  // another.
  for (std::size_t colour = 0; colour < registry.spheres.size(); ++colour) {
    SCOPED_TRACE(registry.spheres[colour]);
    eng::SceneObject& object = world.Instantiate(registry.spheres[colour]);
    EXPECT_TRUE(object.CompareTag("Sphere"));
    EXPECT_FLOAT_EQ(object.GetComponent<eng::TriggerVolume>()->radius, Sphere::RADIUS);
    EXPECT_EQ(object.GetComponent<eng::MeshRenderer>()->material, registry.sphereMaterials[colour]);
    EXPECT_EQ(static_cast<std::size_t>(object.GetComponent<Sphere>()->type), colour);
  }
  EXPECT_NE(world.Instantiate(registry.bomb).GetComponent<eng::SpriteRenderer>(), nullptr);
  EXPECT_EQ(world.Instantiate(registry.pusher).GetComponent<Sphere>()->type, Type::Pusher);
  // Nine entries each, for one to nine layers of ice. BreakIce on nine layers reads the last
  // effect, entry 8.
  EXPECT_EQ(registry.iceCoverSprites.size(), 9u);
  EXPECT_EQ(registry.breakIceFx.size(), 9u);

  // Gathers the names that are instantiated as templates. The sphere materials and the ice cover
  // sprites stay out, because they name a material and a sprite.
  std::vector<std::string> names = {
      registry.pusher,       registry.multiColor, registry.bomb,     registry.hidden,
      registry.black,        registry.ballShadow, registry.iceCover, registry.otherSphereExplosion,
      registry.bombExplosion};
  for (const auto* list : {&registry.spheres, &registry.sphereColors, &registry.trace, &registry.breakIceFx,
                           &registry.sphereExplosions, &registry.colorExplosions})
    names.insert(names.end(), list->begin(), list->end());
  for (const std::string& name : names) {
    // Looks each name up without creating anything and reports every one that is missing, not just
    // the first.
    EXPECT_TRUE(world.HasTemplate(name)) << name;
  }
}

}  // namespace
}  // namespace Brivel
