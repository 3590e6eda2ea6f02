/*
 * Checks that scripted input, aimed taps and drags, and the frame clock of HeadlessDriver act on a
 * World as live input would. Events are queued for frame numbers, stepping the driver feeds them
 * in, and components write what they saw into a journal stamped with the frame. InputWatcher sees
 * the input state during Update, while Target hears the pointer calls sent to its volume, so
 * entries from both on one frame also show their order.
 */
#include "platform/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

// Writes what the frame's input snapshot shows, as a component's Update sees it.
class InputWatcher : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  // The order of these checks fixes the order of entries within a frame, which is why back@4 comes
  // before R@4 although both keys go down together.
  void Update() override {
    const Input& in = world().input();
    std::string at = "@" + std::to_string(world().frameCount());
    if (in.pointerPressed()) journal->push_back("pressed" + at);
    if (in.pointerReleased()) journal->push_back("released" + at);
    if (in.backKeyDown()) journal->push_back("back" + at);
    if (in.keyDown(Key::R)) journal->push_back("R" + at);
  }
};

class Target : public Component, public PointerHandler {
 public:
  std::vector<std::string>* journal = nullptr;
  std::vector<Vec2> drags;
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  // Positions are kept apart from the journal, so a drag leaves just its down and up there and the
  // path can be checked point by point.
  void OnPointerDrag(const PointerEvent& e) override { drags.push_back(e.position); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }

 private:
  void Note(const char* what) { journal->push_back(what + std::string("@") + std::to_string(world().frameCount())); }
};

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessDriver driver;
  std::vector<std::string> journal;

  // A scene with a camera away from the origin and a target volume at a world point.
  void BuildBoard(Vec3 targetAt) {
    driver.Build([&](World& world) {
      SceneObject& camera = world.CreateObject("camera");
      camera.SetTag(kMainCameraTag);
      // Off the origin, so aiming at a world point comes out right only if the camera's position
      // is taken into account.
      camera.transform().SetPosition({0.5f, -1, -10});
      camera.AddComponent<Camera>();
      world.CreateObject("watcher").AddComponent<InputWatcher>().journal = &journal;
      SceneObject& target = world.CreateObject("target");
      target.transform().SetPosition(targetAt);
      target.AddComponent<TriggerVolume>().radius = 0.3f;
      target.AddComponent<Target>().journal = &journal;
    });
  }
};

TEST_F(HeadlessTest, ScriptedInputReachesComponentsOnItsFrames) {
  BuildBoard({0, 0, 0});
  InputScript& script = driver.script();
  script.Down(3, {10, 10});
  script.Up(5, {10, 10});
  // Escape reaches components as the back key, so the journal shows it as back.
  script.KeyDown(4, Key::Escape);
  script.KeyDown(4, Key::R);
  script.KeyDown(7, Key::R);
  driver.Step(8);
  EXPECT_EQ(journal, (std::vector<std::string>{"pressed@3", "back@4", "R@4", "released@5", "R@7"}));
  EXPECT_TRUE(script.finished());
}

TEST_F(HeadlessTest, ADownAndUpOnOneFrameStillPressesAndReleases) {
  BuildBoard({0, 0, 0});
  driver.script().Down(2, {10, 10});
  driver.script().Up(2, {10, 10});
  driver.Step(4);
  // The release is held over to the next frame, so a component that looks once per frame sees
  // both.
  EXPECT_EQ(journal, (std::vector<std::string>{"pressed@2", "released@3"}));
}

TEST_F(HeadlessTest, TapAtAWorldPointGoesThroughTheCameraToTheVolumeThere) {
  BuildBoard({1.5f, -2, 0});
  driver.Step();
  // The point is about 0.14 from the target's centre, within its radius of 0.3. One frame has run,
  // so the press falls on frame 2 and the release on frame 3.
  driver.TapAt({1.6f, -2.1f, 0});
  driver.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"down@2", "pressed@2", "up@3", "released@3"}))
      << "the volume hears the pointer before the frame's Update";
  journal.clear();
  driver.TapAt({0, 0, 0});
  driver.Step(2);
  // The watcher still records the input, which shows that the tap was made and simply hit nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"pressed@5", "released@6"})) << "no volume there";
}

TEST_F(HeadlessTest, DragMovesEvenlyAndReleasesAfterTheLastMove) {
  BuildBoard({0, 0, 0});
  Vec2 from = driver.ToScreen({0, 0, 0});
  // Four steps over {40, 80} are {10, 20} each. The press takes frame 1, the moves frames 2 to 5
  // and the release frame 6, which adds no further drag.
  driver.Drag(from, from + Vec2{40, 80}, 4);
  driver.Step(7);
  const auto& drags = driver.world().FindObjectOfType<Target>()->drags;
  ASSERT_EQ(drags.size(), 4u);
  EXPECT_EQ(drags.front(), (from + Vec2{10, 20}));
  EXPECT_EQ(drags.back(), (from + Vec2{40, 80}));
  EXPECT_EQ(journal, (std::vector<std::string>{"down@1", "pressed@1", "up@6", "released@6"}));
}

TEST_F(HeadlessTest, AnEventForAFrameAlreadyPastIsFedOnTheNextOne) {
  BuildBoard({0, 0, 0});
  driver.Step(5);
  // Frame 2 is over after five steps, so the key arrives on frame 6 instead of being dropped.
  driver.script().KeyDown(2, Key::R);
  driver.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"R@6"}));
}

TEST_F(HeadlessTest, WithoutACameraThereIsNothingToAimThrough) {
  // The failure comes when the tap is aimed, before any frame is stepped.
  EXPECT_THROW(driver.TapAt({0, 0, 0}), std::logic_error);
}

TEST(HeadlessDriver, BuildsScenesByBuildIndexAndKeepsTheFixedClock) {
  World world;
  HeadlessDriver driver(world);
  driver.RegisterScene(0, "Menu", [](World& w) { w.CreateObject("menu"); });
  driver.RegisterScene(1, "Game", [](World& w) { w.CreateObject("board"); });
  driver.LoadScene(1);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_NE(world.Find("board"), nullptr);
  // Loading a scene runs one frame itself, so the counts below start from 1: half a second at 60
  // frames per second adds 30 and gives 31.
  EXPECT_EQ(driver.frame(), 1u);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(driver.frame(), 31u);
  EXPECT_NEAR(world.realTime(), 31.0 / 60, 1e-6);
  // The condition is tested between frames, so stepping stops exactly at 40 and leaves the rest of
  // the 100 unused.
  EXPECT_TRUE(driver.StepUntil([&] { return world.frameCount() == 40; }, 100));
  EXPECT_EQ(driver.frame(), 40u);
  // A condition that never holds uses up the whole limit, 3 frames, and the result is false rather
  // than an exception.
  EXPECT_FALSE(driver.StepUntil([] { return false; }, 3));
  EXPECT_EQ(driver.frame(), 43u);
}

}  // namespace
}  // namespace eng
