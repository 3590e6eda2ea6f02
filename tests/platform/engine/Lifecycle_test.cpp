/*
 * Drives small worlds by hand, one Step per frame, and checks the order of callbacks, the moment
 * destruction takes effect, and how references, transforms, scene loads and lookups behave. The
 * lifecycle cases mostly attach Recorder components that append lines to a journal, then compare
 * the whole journal, so an extra, absent or misplaced callback fails. Clearing the journal between
 * phases limits a comparison to what happened since. The transform cases mostly reach one
 * placement by two routes and compare the results, several of them by memcmp, which tells -0 from
 * 0 where float comparison does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

// Writes every callback it receives into a shared journal.
class Recorder : public Component {
 public:
  // Several recorders may share one journal; that is how the tests see the interleaving of
  // callbacks between components.
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // Both directions arrive through the same callback, so the flag is turned into two different
  // words to keep them apart in the journal.
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  // Joins name and callback with a dot: a recorder named "first" logs "first.Awake". The expected
  // lists spell out these exact strings.
  void Note(const char* what) { journal_.push_back(name_ + "." + what); }
  // Borrowed, not owned. It must outlive the recorder, which still writes to it from OnDisable and
  // OnDestroy.
  std::vector<std::string>& journal_;
  std::string name_;
};

// Adding a component to an active object runs its Awake and OnEnable before AddComponent returns,
// so the first recorder finishes both before the second exists. Start waits for the next Step,
// where both Starts come before the first Update.
TEST(Lifecycle, CallbacksComeInFrameOrderAndCreationOrder) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  SceneObject& object = world.CreateObject("a");
  object.AddComponent<Recorder>(journal, "first");
  object.AddComponent<Recorder>(journal, "second");
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
  journal.clear();
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Start", "second.Start", "first.Update", "second.Update"}));
  journal.clear();
  // No Step follows: the callbacks run inside DestroyNow. One component gets OnDisable and
  // OnDestroy before the next one gets either.
  world.DestroyNow(object);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"}));
}

// While a template's builder runs, the callbacks of the components it adds are held back, then
// delivered parent first once the tree is complete. A component's Awake can therefore find
// children that were created after it.
TEST(Lifecycle, TemplateTreeIsAwakenedOnlyAfterItIsBuilt) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  world.RegisterTemplate("Pair", [&](World& w) -> SceneObject& {
    SceneObject& root = w.CreateObject("root");
    root.AddComponent<Recorder>(journal, "root");
    // Marks a point after the root's recorder was added. It comes before "root.Awake" in the
    // journal only because awakening is held back.
    journal.push_back("built root");
    SceneObject& child = w.CreateObject("child", &root.transform());
    child.AddComponent<Recorder>(journal, "child");
    return root;
  });
  SceneObject& made = world.Instantiate("Pair", Vec3{1, 2, 0});
  EXPECT_EQ(journal,
            (std::vector<std::string>{"built root", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  // The child was created without an offset of its own, so it reads at the very position handed to
  // Instantiate for the root.
  EXPECT_EQ(made.transform().Find("child")->position(), (Vec3{1, 2, 0}));
  EXPECT_THROW(world.Instantiate("Missing"), std::invalid_argument);
}

// A component added from inside an Update is awakened and enabled on the spot, but joins neither
// the Starts nor the Updates of the frame in progress; both come in the following Step.
TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  struct Spawner : Component {
    // Filled in after AddComponent and before the first Step, because Update dereferences it.
    std::vector<std::string>* journal;
    bool spawned = false;
    void Update() override {
      // Without this guard the second Step would add another recorder, and its Awake and OnEnable
      // would show up in the second journal.
      if (spawned) return;
      spawned = true;
      gameObject().AddComponent<Recorder>(*journal, "late");
    }
  };
  auto& spawner = world.CreateObject("s").AddComponent<Spawner>();
  spawner.journal = &journal;
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  journal.clear();
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update"}));
}

// The child itself is never switched off; it is inactive only through its parent. Its Awake is put
// off until the parent is activated, not merely its OnEnable and Start.
TEST(Lifecycle, InactiveObjectIsAwakenedWhenActivatedAndSkipsUpdate) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  SceneObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(journal, "child");
  world.Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.Update"}));
  journal.clear();
  // OnDisable arrives during SetActive itself, with no Step needed, and without an OnDestroy.
  parent.SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
}

TEST(Lifecycle, ApplicationPauseReachesEveryComponent) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  world.CreateObject("a").AddComponent<Recorder>(journal, "a");
  journal.clear();
  // The callbacks are delivered inside SetApplicationPaused, as no Step runs between the two calls
  // and the comparison.
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

// The killer is created before the victim, so its Update comes first in the walk. The victim has
// already had its Start, since Starts precede Updates, but its Update must be absent from the
// journal.
TEST(Lifecycle, UpdateWalkSkipsComponentsDestroyedEarlierInTheSameWalk) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  struct Killer : Component {
    Component* victim = nullptr;
    // The victim's OnDisable and OnDestroy run nested inside this Update. The test steps only
    // once, because a second Update would hand over a component that is already destroyed.
    void Update() override { world().DestroyNow(*victim); }
  };
  SceneObject& object = world.CreateObject("o");
  auto& killer = object.AddComponent<Killer>();
  killer.victim = &world.CreateObject("v").AddComponent<Recorder>(journal, "victim");
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"victim.Awake", "victim.OnEnable", "victim.Start", "victim.OnDisable",
                                               "victim.OnDestroy"}));
}

// Components without an Update leave the walk; the others keep creation order, also when one is
// switched off and on again and when a new one arrives.
TEST(Lifecycle, UpdateWalkKeepsCreationOrderOnceIdleComponentsLeaveIt) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  // Overrides no callback, which makes it the kind of component that leaves the walk. Instances
  // stand before and between the recorders, so their removal shifts the positions of the others.
  struct Idle : Component {};
  SceneObject& object = world.CreateObject("o");
  object.AddComponent<Idle>();
  auto& first = object.AddComponent<Recorder>(journal, "first");
  object.AddComponent<Idle>();
  object.AddComponent<Recorder>(journal, "second");
  world.Step();
  journal.clear();
  // OnDisable is logged here, before the next Step, in which only the second recorder updates.
  first.SetEnabled(false);
  world.Step();
  // The third recorder is created while the first is switched off, and the first is switched on
  // last. A walk ordered by enabling would put the first at the end; the expected list has it in
  // front again, and without a second Start.
  world.CreateObject("p").AddComponent<Recorder>(journal, "third");
  first.SetEnabled(true);
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first.OnDisable", "second.Update", "third.Awake", "third.OnEnable",
                                               "first.OnEnable", "third.Start", "first.Update", "second.Update",
                                               "third.Update"}));
}

// A paused component is passed over from the next walk on, even when paused outside the walk, and comes
// back in its place by creation order; paused and resumed again before its walk, it keeps its place
// and is walked once.
TEST(Lifecycle, PausedUpdatesComeBackInCreationOrder) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  World world;
  // Can pause itself from within its own Update. It logs first and pauses afterwards, so the
  // Update of the frame in which it pauses still counts.
  struct Pausing : Recorder {
    using Recorder::Recorder;
    bool pauseNext = false;
    void Update() override {
      Recorder::Update();
      if (pauseNext) PauseUpdates();
    }
  };
  SceneObject& object = world.CreateObject("o");
  auto& first = object.AddComponent<Pausing>(journal, "first");
  auto& second = object.AddComponent<Pausing>(journal, "second");
  object.AddComponent<Recorder>(journal, "third");
  world.Step();
  first.pauseNext = true;
  world.Step();
  // The first pauses itself during the walk above, the second is paused here between walks. The
  // next Step must pass over both, leaving "third.Update" alone.
  second.PauseUpdates();
  journal.clear();
  world.Step();
  EXPECT_FALSE(first.updating());
  first.pauseNext = false;
  first.ResumeUpdates();
  // Resumed, paused and resumed again with no Step in between: a component entered once per resume
  // would update twice in the next walk, and the journal expects it once.
  second.ResumeUpdates();
  second.PauseUpdates();
  second.ResumeUpdates();
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"third.Update", "first.Update", "second.Update", "third.Update"}));
}

// ---------------------------------------------------------------- Ref and destruction

TEST(Ref, ReadsAsNoneWhenDestructionTakesEffect) {
  World world;
  struct Ball : Component {
    int value = 7;
  };
  // One way of destroying an object, with the number of Steps after which the reference must still
  // resolve. One further Step must end it in every case.
  struct Case {
    const char* name;
    int mode;  // 0 now, 1 end of frame, 2 after 0.5 s
    int framesStillAlive;
  };
  // The delayed case stays alive for 29 Steps and is gone after the 30th, which fits 0.5 s at 60
  // Steps per second.
  for (Case c : {Case{"now", 0, 0}, Case{"end of frame", 1, 0}, Case{"after 0.5 s", 2, 29}}) {
    SCOPED_TRACE(c.name);
    SceneObject& object = world.CreateObject("ball");
    Ref<Ball> ball(&object.AddComponent<Ball>());
    Ref<SceneObject> objectRef(&object);
    if (c.mode == 0) world.DestroyNow(object);
    if (c.mode == 1) world.Destroy(object);
    if (c.mode == 2) world.Destroy(object, 0.5f);
    // After DestroyNow the reference already tests false, yet the arrow still reaches the
    // component, because its storage is reclaimed only by the Step below.
    if (c.mode == 0) {
      EXPECT_FALSE(ball);
      EXPECT_EQ(ball->value, 7) << "fields stay readable until the end of the frame";
    }
    for (int frame = 0; frame < c.framesStillAlive; ++frame) {
      world.Step();
      ASSERT_TRUE(ball) << "frame " << frame;
    }
    world.Step();
    EXPECT_FALSE(ball);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(ball, nullptr);
    // Peek gives null once the object is reclaimed, so the fields that could still be read after
    // DestroyNow are out of reach from here on.
    EXPECT_EQ(ball.Peek(), nullptr) << "reclaimed";
  }
}

TEST(Ref, StaleRefDoesNotResolveToAReusedSlot) {
  World world;
  SceneObject& first = world.CreateObject("first");
  Ref<SceneObject> stale(&first);
  world.DestroyNow(first);
  // Lets the first object's storage be reclaimed, so that the second may be placed in the same
  // slot.
  world.Step();
  SceneObject& second = world.CreateObject("second");
  EXPECT_EQ(stale.Peek(), nullptr) << "the slot may be reused, the old generation never resolves";
  EXPECT_FALSE(stale);
  // The two references must differ even if both name the same slot, which is where a comparison by
  // slot alone would go wrong.
  EXPECT_NE(stale, Ref<SceneObject>(&second));
  EXPECT_TRUE(Ref<SceneObject>(&second)) << "the object now in the slot is alive, whatever the one before";
}

// Storage of destroyed objects is kept and handed to later ones: objects of every size made after
// others were reclaimed, in another order, each keep what is written into them.
TEST(Storage, ObjectsMadeInReclaimedStorageKeepTheirOwnContents) {
  World world;
  // Hides the component type behind a function, so that kinds of different sizes fit in one array.
  // The function adds the component and returns its first byte.
  struct Filled {
    std::function<std::uint8_t*(SceneObject&)> add;
    std::size_t size;
  };
  // The size travels in the type of the argument, from which N is deduced. Each N yields a Blob
  // type of its own, and so a component of another size.
  auto blob = []<std::size_t N>(std::integral_constant<std::size_t, N>) {
    struct Blob : Component {
      std::array<std::uint8_t, N> bytes{};
    };
    // The pointer leads into the component itself and is good only while that component exists, so
    // a round uses it up before destroying its objects.
    return Filled{[](SceneObject& object) { return object.AddComponent<Blob>().bytes.data(); }, N};
  };
  const Filled kinds[] = {blob(std::integral_constant<std::size_t, 1>{}),
                          blob(std::integral_constant<std::size_t, 40>{}),
                          blob(std::integral_constant<std::size_t, 300>{}),
                          blob(std::integral_constant<std::size_t, 5000>{}),              // kept in a power of two
                          blob(std::integral_constant<std::size_t, (1u << 20) + 16>{})};  // larger than is kept
  // Makes one object of every kind, fills them all, and checks them only afterwards, so storage
  // shared by two of them would show as bytes overwritten by the later one. It ends by destroying
  // everything and stepping, which gives the storage back for the next round.
  auto round = [&](bool reversed) {
    std::vector<std::pair<SceneObject*, std::uint8_t*>> made;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
      // With five kinds, k = 0 picks index 5 - 1 - 0 = 4, the largest, when reversed. The check
      // below must use the same mapping to find each object's size.
      const Filled& kind = kinds[reversed ? std::size(kinds) - 1 - k : k];
      SceneObject& object = world.CreateObject("o" + std::to_string(k));
      std::uint8_t* bytes = kind.add(object);
      // Filled with k + 1 rather than k, because a fill of 0 could not be told from the zeros a
      // fresh Blob starts with.
      std::fill(bytes, bytes + kind.size, static_cast<std::uint8_t>(k + 1));
      made.push_back({&object, bytes});
    }
    for (std::size_t k = 0; k < made.size(); ++k) {
      const std::size_t size = kinds[reversed ? std::size(kinds) - 1 - k : k].size;
      EXPECT_TRUE(std::all_of(made[k].second, made[k].second + size, [&](std::uint8_t b) { return b == k + 1; }))
          << "object " << k;
    }
    for (auto& [object, bytes] : made) world.Destroy(*object);
    world.Step();
  };
  // The first round fills new storage; the other two draw on what was reclaimed, in the opposite
  // order of sizes each time.
  round(false);
  round(true);
  round(false);
}

TEST(Ref, DestroyingAnObjectDestroysItsChildrenAndTheirRoutines) {
  World world;
  int steps = 0;
  struct Looper : Component {
    int* steps;
    Routine Loop() {
      // Endless on purpose: nothing inside ends the routine, so only the destruction of its
      // component can stop the count.
      for (;;) {
        ++*steps;
        co_await NextFrame();
      }
    }
  };
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.transform());
  auto& looper = child.AddComponent<Looper>();
  looper.steps = &steps;
  looper.StartRoutine(looper.Loop());
  world.Step();
  // One count comes from StartRoutine, which runs the routine up to its first co_await, and one
  // from the Step that resumes it.
  EXPECT_EQ(steps, 2);
  Ref<SceneObject> childRef(&child);
  // Only the parent is named, and the destruction waits for the end of the next frame. The routine
  // is resumed once more in that frame, bringing the count to 3; the Step after it must leave the
  // count alone.
  world.Destroy(parent);
  world.Step();
  EXPECT_FALSE(childRef);
  world.Step();
  EXPECT_EQ(steps, 3) << "the routine ran in the frame of the end-of-frame destroy, then never again";
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, DestroyingATreeReachesEveryDescendantDepthFirstInChildOrder) {
  // Nested destructions share one kept list of children: each level must walk only its own.
  World world;
  // Leaves scope before the world does. That works because both trees are destroyed by then and no
  // recorder is left to report during teardown.
  std::vector<std::string> journal;
  auto make = [&](const std::string& name, SceneObject* parent) -> SceneObject& {
    SceneObject& object = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    object.AddComponent<Recorder>(journal, name);
    return object;
  };
  // The second tree is built and destroyed after the first is gone, so anything left behind in the
  // kept list would disturb its order.
  for (const std::string tree : {"first", "second"}) {
    SceneObject& root = make(tree, nullptr);
    SceneObject& a = make(tree + ".a", &root);
    make(tree + ".a.1", &a);
    make(tree + ".a.2", &a);
    make(tree + ".b", &root);
    world.Step();
    journal.clear();
    world.Destroy(root);
    world.Step();
    std::vector<std::string> destroyed;
    // ".OnDestroy" is 10 characters long, so "first.a.1.OnDestroy" becomes "first.a.1". The
    // OnDisable lines are dropped, which leaves one entry per object.
    for (const std::string& line : journal)
      if (line.ends_with(".OnDestroy")) destroyed.push_back(line.substr(0, line.size() - 10));
    // A parent comes before its children, and the whole branch under a is finished before b.
    EXPECT_EQ(destroyed, (std::vector<std::string>{tree, tree + ".a", tree + ".a.1", tree + ".a.2", tree + ".b"}));
  }
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, HidingATreeWhoseCallbacksDestroyPartOfItWalksTheChildrenItHadAndShowsTheRest) {
  // The walks down a tree share one kept list with the destructions a callback sets off inside them.
  std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
  World world;
  struct DestroysOnDisable : Component {
    Ref<SceneObject> victim;
    void OnDisable() override {
      // A reference to a destroyed object tests false. That matters at the world's teardown, when
      // OnDisable runs once more and b is long gone.
      if (victim) world().DestroyNow(*victim);
    }
  };
  auto make = [&](const std::string& name, SceneObject* parent) -> SceneObject& {
    SceneObject& object = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    object.AddComponent<Recorder>(journal, name);
    return object;
  };
  SceneObject& root = make("root", nullptr);
  SceneObject& a = make("a", &root);
  SceneObject& a1 = make("a.1", &a);
  make("a.2", &a);
  SceneObject& b = make("b", &root);
  make("b.1", &b);
  // Added after the recorder on the same object, so "a.1.OnDisable" is logged before b is
  // destroyed.
  a1.AddComponent<DestroysOnDisable>().victim = &b;
  world.Step();
  journal.clear();
  root.SetActive(false);
  // The walk has reached a.1 when its callback destroys b, which lies ahead of it. Both b and b.1
  // get OnDisable and OnDestroy there and then; the walk goes on with a.2 and does not report b a
  // second time.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable", "a.OnDisable", "a.1.OnDisable", "b.OnDisable",
                                               "b.OnDestroy", "b.1.OnDisable", "b.1.OnDestroy", "a.2.OnDisable"}));
  journal.clear();
  root.SetActive(true);
  // The survivors are only enabled again: Awake is not repeated, and b and b.1 do not appear.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.OnEnable", "a.OnEnable", "a.1.OnEnable", "a.2.OnEnable"}));
  world.Step();
  // Six objects were made, and b and b.1 were destroyed, which leaves four.
  EXPECT_EQ(world.objectCount(), 4u);
}

// ---------------------------------------------------------------- transforms

TEST(Transform, ParentingKeepsWorldPlacementAndComposesRotationAndScale) {
  World world;
  SceneObject& parent = world.CreateObject("parent");
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetEulerAngles({0, 0, 90});
  parent.transform().SetLocalScale({2, 2, 2});
  SceneObject& child = world.CreateObject("child");
  child.transform().SetPosition({1, 1, 0});
  // The child keeps its world position (1, 1, 0), so its local one is worked out backwards: minus
  // the parent's position gives (0, 1, 0), turned back by 90 degrees gives (1, 0, 0), and divided
  // by the scale of 2 gives (0.5, 0, 0).
  child.transform().SetParent(&parent.transform());
  Vec3 kept = child.transform().position();
  EXPECT_NEAR(kept.x, 1, 1e-5);
  EXPECT_NEAR(kept.y, 1, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
  // The local (0.5, 0, 0) is now scaled to (1, 0, 0) and turned to (0, 1, 0). Parenting also made
  // the child's local scale 0.5, and 0.5 times 2 gives the lossy scale of 1.
  parent.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().y, 1, 1e-5);
  EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-5);
  EXPECT_EQ(parent.transform().Find("child"), &child.transform());
  EXPECT_EQ(parent.transform().Find("nobody"), nullptr);
}

TEST(Transform, EulerAnglesRoundTripAndWorldRotateTurnsInThePlane) {
  World world;
  SceneObject& object = world.CreateObject("o");
  object.transform().SetEulerAngles({10, 20, 30});
  Vec3 euler = object.transform().eulerAngles();
  EXPECT_NEAR(euler.x, 10, 1e-3);
  EXPECT_NEAR(euler.y, 20, 1e-3);
  EXPECT_NEAR(euler.z, 30, 1e-3);
  object.transform().SetEulerAngles({0, 0, 0});
  // From the upright start set just above, a turn by -90 degrees about z takes right from (1, 0,
  // 0) to (0, -1, 0).
  object.transform().Rotate(Vec3{0, 0, -90}, Space::World);
  Vec3 right = object.transform().right();
  EXPECT_NEAR(right.x, 0, 1e-5);
  EXPECT_NEAR(right.y, -1, 1e-5);
}

// World positions are kept between reads: every change above an object must make it read anew, and
// a turn or a scale must move what hangs below without moving the object itself.
TEST(Transform, KeptWorldPositionsFollowEveryChangeAbove) {
  struct Case {
    const char* change;
    void (*apply)(Transform& holder);
    Vec3 ball;  // world position of the ball placed at (1, 0, 0) once the holder changed
  };
  // The holder stands at (2, 0, 0) and the ball at (1, 0, 0), an offset of (-1, 0, 0). Moving the
  // holder gives (0, 5, 0) plus that offset; turning it by 90 degrees makes the offset (0, -1, 0),
  // hence (2, -1, 0); scaling by 3 makes it (-3, 0, 0), hence (-1, 0, 0).
  const Case cases[] = {
      {"holder moved",
       [](Transform& h) {
         h.SetPosition({0, 5, 0});
       },
       {-1, 5, 0}},
      {"holder turned",
       [](Transform& h) {
         h.SetEulerAngles({0, 0, 90});
       },
       {2, -1, 0}},
      {"holder scaled",
       [](Transform& h) {
         h.SetLocalScale({3, 3, 3});
       },
       {-1, 0, 0}},
      {"holder's holder moved",
       [](Transform& h) {
         h.parent()->SetPosition({0, 0, 7});
       },
       {1, 0, 7}},
  };
  for (const Case& c : cases) {
    World world;
    SceneObject& top = world.CreateObject("top");
    SceneObject& holder = world.CreateObject("holder", &top.transform());
    holder.transform().SetPosition({2, 0, 0});
    SceneObject& ball = world.CreateObject("ball", &holder.transform());
    SceneObject& mark = world.CreateObject("mark", &ball.transform());
    mark.transform().SetLocalPosition({0, 1, 0});
    ball.transform().SetPosition({1, 0, 0});
    // Reading here also makes the ball keep a world position before the change. Without this read
    // there would be nothing to go stale.
    ASSERT_EQ(ball.transform().position(), (Vec3{1, 0, 0})) << c.change;
    c.apply(holder.transform());
    Vec3 moved = ball.transform().position();
    EXPECT_NEAR(moved.x, c.ball.x, 1e-5) << c.change;
    EXPECT_NEAR(moved.y, c.ball.y, 1e-5) << c.change;
    EXPECT_NEAR(moved.z, c.ball.z, 1e-5) << c.change;
    ball.transform().SetEulerAngles({0, 0, 180});
    EXPECT_EQ(ball.transform().position(), moved) << c.change << ": the ball's own turn left it in place";
    // The mark sits one unit up in the ball's own space, so a half turn puts it below, at -1 times
    // the holder's scale: -3 in the scaled case. The turned case expects -1 as well, because
    // SetEulerAngles sets the turn in the world, not relative to the holder.
    Vec3 below = mark.transform().position() - moved;
    EXPECT_NEAR(below.y, -1 * holder.transform().lossyScale().y, 1e-5) << c.change << ": its child turned with it";
  }
}

// A follower reads, to the bit, as if placed at its leader's position plus the offset after every move
// of the leader, under any holder; what ends the following leaves it where the leader had it.
TEST(Transform, AFollowerReadsAsPlacedAfterEachMoveOfItsLeader) {
  struct Case {
    const char* holder;
    Vec3 at;
    Vec3 turn;
  };
  struct Ending {
    const char* name;
    void (*end)(World& world, Transform& follower);
  };
  // Three ways in which following ends: by request, and as a consequence of the follower getting a
  // child or another parent.
  const Ending endings[] = {
      {"stopped", [](World&, Transform& f) { f.StopFollowing(); }},
      {"given a child", [](World& w, Transform& f) { w.CreateObject("child", &f); }},
      {"reparented", [](World& w, Transform& f) { f.SetParent(&w.CreateObject("other").transform()); }},
  };
  for (Case c : {Case{"none", {}, {}}, Case{"plain, away from the origin", {0.3f, -7.1f, 2}, {}},
                 Case{"turned", {1, 2, 0}, {0, 0, 33}}}) {
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::string(c.holder) + ", " + ending.name);
      World world;
      SceneObject& holder = world.CreateObject("holder");
      holder.transform().SetPosition(c.at);
      holder.transform().SetEulerAngles(c.turn);
      // For "none" all three objects are top-level; the holder still exists but nothing hangs from
      // it.
      Transform* under = std::string(c.holder) == "none" ? nullptr : &holder.transform();
      Transform& leader = world.CreateObject("leader", under).transform();
      Transform& follower = world.CreateObject("follower", under).transform();
      Transform& placed = world.CreateObject("placed", under).transform();
      const Vec3 offset{0.07f, -0.07f, 0};
      follower.FollowPosition(leader, offset);
      for (Vec3 to : {Vec3{1.1f, 2.3f, 0}, Vec3{-4.37f, 0.01f, -0.5f}, Vec3{9.99f, -3.3f, 0}}) {
        leader.SetPosition(to);
        // The yardstick: an ordinary object placed anew after each move. The follower is not
        // touched in this loop and must still read the same bits.
        placed.SetPosition(leader.position() + offset);
        Vec3 followed = follower.position(), set = placed.position();
        ASSERT_EQ(std::memcmp(&followed, &set, sizeof set), 0);
        EXPECT_EQ(follower.localPosition(), placed.localPosition());
      }
      ending.end(world, follower);
      // Read after the ending and before the leader's next move, so the comparison shows that the
      // move no longer reaches the former follower.
      Vec3 left = follower.position();
      leader.SetPosition({5, 5, 5});
      EXPECT_EQ(follower.position(), left);
    }
  }
}

// Under a plain top-level holder a position is kept as it is set; it reads exactly as worked out afresh.
TEST(Transform, PositionSetUnderAPlainHolderReadsAsWorkedOutAfresh) {
  World world;
  SceneObject& holder = world.CreateObject("holder");
  holder.transform().SetPosition({0.1f, -0.0f, 3.3f});
  SceneObject& ball = world.CreateObject("ball", &holder.transform());
  SceneObject& twin = world.CreateObject("twin", &holder.transform());
  for (Vec3 at : {Vec3{1.7f, 0.3f, -0.0f}, Vec3{-0.0f, 1e-7f, 0}, Vec3{123.456f, -9.87f, 0.1f}}) {
    ball.transform().SetPosition(at);
    // The twin receives only the local position, so its world position has to be computed from the
    // holder, whereas the ball was given a world position directly.
    twin.transform().SetLocalPosition(ball.transform().localPosition());
    Vec3 kept = ball.transform().position(), fresh = twin.transform().position();
    EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << at.x << " " << at.y << " " << at.z;
  }
}

// Placing and turning at once must leave the bits of the two steps, and what hangs below must see the
// move, whatever the holder: none, a plain one, a turned one, one under another.
TEST(Transform, PlacingAndTurningAtOnceIsBothStepsInTurn) {
  struct Holder {
    const char* what;
    Vec3 offset;
    float degrees;  // the holder's turn in the play plane
    bool nested;
  };
  const Holder holders[] = {{"none", {}, 0, false},
                            {"plain", {0.1f, -0.0f, 3.3f}, 0, false},
                            {"turned", {0.5f, 2, 0}, 30, false},
                            {"nested", {-1, 0.25f, 0}, 0, true}};
  // One prepared turn serves both routes, so differing bits can come only from how it is applied.
  const LeftTurn roll(Quat::Euler({0.3f, -1.7f, 0}));
  for (const Holder& holder : holders) {
    World world;
    Transform* top = nullptr;
    // Compared as a std::string, because comparing two character pointers would compare addresses
    // instead of text.
    if (holder.what != std::string("none")) {
      SceneObject& made = world.CreateObject("holder");
      made.transform().SetPosition(holder.offset);
      made.transform().SetEulerAngles({0, 0, holder.degrees});
      top = &made.transform();
      // The inner object adds no offset or turn of its own; what it changes is that the objects
      // under test hang two levels deep.
      if (holder.nested) top = &world.CreateObject("inner", top).transform();
    }
    SceneObject& once = world.CreateObject("once", top);
    SceneObject& twice = world.CreateObject("twice", top);
    SceneObject& child = world.CreateObject("child", &once.transform());
    child.transform().SetLocalPosition({0, 0.5f, 0});
    for (Vec3 at : {Vec3{1.7f, 0.3f, -0.0f}, Vec3{123.456f, -9.87f, 0.1f}}) {
      // The single call is held against the two steps below, placing first and then turning, on a
      // twin under the same holder.
      once.transform().SetPositionAndTurn(at, roll);
      twice.transform().SetPosition(at);
      twice.transform().TurnInWorld(roll);
      Vec3 a = once.transform().position(), b = twice.transform().position();
      Quat p = once.transform().localRotation(), q = twice.transform().localRotation();
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << holder.what;
      EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0) << holder.what;
      // TransformPoint on the same local offset gives the place the child must have. In the second
      // pass the child has already been read at the first position, so a kept value that was not
      // renewed would fail here.
      Vec3 below = child.transform().position(), expected = once.transform().TransformPoint({0, 0.5f, 0});
      EXPECT_EQ(std::memcmp(&below, &expected, sizeof below), 0) << holder.what;
    }
  }
}

// A turn in the play plane is built without the two identity turns; its bits must be those of the full
// product, zeros' signs included, or recorded matches would replay differently.
TEST(Transform, EulerTurnInThePlaneHasTheBitsOfTheFullProduct) {
  for (float z : {0.0f, -0.0f, 1.0f, -1.0f, 90.0f, -90.0f, 180.0f, 359.99f, -720.5f, 1e-30f, 12345.678f}) {
    // The order of the factors is part of the contract: z is applied first, then x, then y. The x
    // and y factors are turns by zero, the ones the short way leaves out.
    Quat full = Quat::AngleAxis(0, {0, 1, 0}) * Quat::AngleAxis(0, {1, 0, 0}) * Quat::AngleAxis(z, {0, 0, 1});
    Quat built = Quat::Euler({0, 0, z});
    EXPECT_EQ(std::memcmp(&full, &built, sizeof full), 0) << z;
  }
  Quat tilted = Quat::Euler({-0.0f, 0, 30});  // a negative zero is not the plane's case, and takes the full way
  Quat full = Quat::AngleAxis(0, {0, 1, 0}) * Quat::AngleAxis(-0.0f, {1, 0, 0}) * Quat::AngleAxis(30, {0, 0, 1});
  EXPECT_EQ(std::memcmp(&full, &tilted, sizeof full), 0);
}

// Read from the bits, the identity test must agree with the float comparisons it replaces.
TEST(Transform, IdentityTestAgreesWithFloatComparisons) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), tiny = std::numeric_limits<float>::denorm_min();
  // The cases sit where bits and floats could disagree: -0 equals 0 although its bits differ, the
  // smallest denormal is not zero, NaN equals nothing, and 1.0000001f is just above 1.
  const Quat cases[] = {{0, 0, 0, 1},    {-0.0f, -0.0f, -0.0f, 1}, {0, 0, 0, -1},
                        {tiny, 0, 0, 1}, {0, 0, -tiny, 1},         {0, 0, 0, 1.0000001f},
                        {nan, 0, 0, 1},  {0, 0, 0, nan},           {0, 1, 0, 0},
                        {0, 0, 0, 0},    {-0.0f, 0, 0, 1.0f}};
  for (const Quat& q : cases) {
    bool compared = q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0;
    EXPECT_EQ(q.IsIdentity(), compared) << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

TEST(Search, TagsNamesAndTypes) {
  World world;
  SceneObject& a = world.CreateObject("a");
  a.SetTag("Sphere");
  SceneObject& b = world.CreateObject("b");
  b.SetTag("Sphere");
  world.CreateObject("c").SetTag("Quad");
  // Two objects carry this tag, and the one created first is returned.
  EXPECT_EQ(world.FindWithTag("Sphere"), &a);
  EXPECT_EQ(world.FindObjectsWithTag("Sphere"), (std::vector<SceneObject*>{&a, &b}));
  b.SetActive(false);
  // An inactive object is left out of the search although it still exists and keeps its tag.
  EXPECT_EQ(world.FindObjectsWithTag("Sphere"), (std::vector<SceneObject*>{&a}));
  EXPECT_EQ(world.Find("c")->tag(), "Quad");
  EXPECT_EQ(world.FindWithTag("Paths"), nullptr);
}

// ---------------------------------------------------------------- scenes

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameButKeepsKeepAliveObjects) {
  World world;
  std::vector<int> loaded;
  world.RegisterScene(0, "First", [](World& w) { w.CreateObject("menu"); });
  world.RegisterScene(1, "Game", [](World& w) { w.CreateObject("board"); });
  SceneObject& keeper = world.CreateObject("fader");
  world.DontDestroyOnLoad(keeper);
  struct Listener : Component {};
  auto& listener = keeper.AddComponent<Listener>();
  // The callback is tied to a component on the kept object, so it survives both loads and hears of
  // each.
  world.OnSceneLoaded(listener, [&](int index) { loaded.push_back(index); });
  // Only requests the load: the scene is built during the next Step, which is why "menu" cannot be
  // found yet.
  world.LoadScene(0);
  EXPECT_EQ(world.Find("menu"), nullptr);
  world.Step();
  EXPECT_NE(world.Find("menu"), nullptr);
  world.LoadScene(1);
  world.Step();
  EXPECT_EQ(world.Find("menu"), nullptr);
  EXPECT_NE(world.Find("board"), nullptr);
  EXPECT_NE(world.Find("fader"), nullptr);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(world.activeSceneName(), "Game");
  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
  // An index that was never registered is refused by the call itself, without waiting for a Step.
  EXPECT_THROW(world.LoadScene(9), std::invalid_argument);
}

TEST(Resources, AssetsAreFoundByPlainNameOnly) {
  World world;
  // The macro has to expand to a string literal, since it is joined with "/levels" at compile
  // time.
  world.AddAssetFolder(ORB_CONTENT_DIR "/levels");
  EXPECT_FALSE(world.FindAsset("../levels/Level_1", ".json"));
  EXPECT_FALSE(world.FindAsset("Level_0", ".json"));
  EXPECT_FALSE(world.FindAsset("", ".json"));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A single instance that publishes itself, as the game's controllers do.
struct Single : Component {
  // Shared by every world in the process, so a pointer left behind by one world would be seen by
  // the next.
  static inline Single* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    // Cleared only if it still points here; an instance that has since published itself in this
    // one's place stays published.
    if (instance == this) instance = nullptr;
  }
};

TEST(Lifecycle, TearingDownTheWorldDestroysEveryObjectWithItsCallbacks) {
  std::vector<std::string> journal;
  {
    // The inner block ends the world's life before the checks, while the journal outside it
    // remains readable.
    World world;
    SceneObject& parent = world.CreateObject("parent");
    world.CreateObject("child", &parent.transform()).AddComponent<Recorder>(journal, "child");
    parent.AddComponent<Single>();
    world.Step();
    journal.clear();
    ASSERT_NE(Single::instance, nullptr);
  }
  EXPECT_EQ(Single::instance, nullptr) << "a published instance must not outlive its world";
  EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
}

}  // namespace
}  // namespace eng
