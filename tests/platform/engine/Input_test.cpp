/*
 * Feeds keys and pointer actions to the input between frames and reads back what the next step
 * makes of them. Input collects until the world steps, shows for that frame and is then replaced,
 * so the order of feeding, stepping and reading matters. Key listeners hear the same presses
 * during the step, provided their owner is active and enabled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

TEST(Input, BackKeyAndBoundKeysAreSeenForExactlyOneFrame) {
  struct Case {
    const char* name;
    std::function<void(Input&)> feed;
  };
  // Three ways to bring in the back key, which must look alike to the reader.
  const Case cases[] = {
      {"the back key", [](Input& in) { in.PressBack(); }},
      {"Escape as a key", [](Input& in) { in.PressKey(Key::Escape); }},
      {"a fed snapshot",
       [](Input& in) {
         // The snapshot already holds A, and the loop presses it twice more, so this case also
         // checks that a fed key and a pressed key merge.
         in.Feed(InputState{false, {}, true, {Key::A}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    c.feed(world.input());
    world.input().PressKey(Key::A);
    world.input().PressKey(Key::A);
    world.Step();
    const Input& input = world.input();
    EXPECT_TRUE(input.backKeyDown());
    EXPECT_TRUE(input.keyDown(Key::Escape)) << "the back key and Escape are one key";
    EXPECT_TRUE(input.keyDown(Key::A));
    EXPECT_FALSE(input.keyDown(Key::B));
    // The two are Escape and A.
    EXPECT_EQ(input.keysDown().size(), 2u) << "a key pressed twice between frames is down once";
    world.Step();
    EXPECT_FALSE(input.backKeyDown());
    EXPECT_FALSE(input.anyKeyDown());
  }
}

TEST(Input, PointerEdgesAndATapShorterThanAFrame) {
  World world;
  Input& input = world.input();
  // Steps once and spells out the pointer's state: P for the frame it went down, H for held, R for
  // the frame it was released.
  auto frame = [&] {
    world.Step();
    return std::string(input.pointerPressed() ? "P" : "") + (input.pointerHeld() ? "H" : "") +
           (input.pointerReleased() ? "R" : "");
  };
  std::vector<std::string> seen;
  input.PointerDown({10, 20});
  seen.push_back(frame());
  input.PointerMove({30, 20});
  seen.push_back(frame());
  // The delta covers the move between the last two frames, from 10 to 30 in x, and has to be read
  // before another step replaces it.
  EXPECT_EQ(input.pointerDelta(), (Vec2{20, 0}));
  input.PointerUp({30, 20});
  seen.push_back(frame());
  seen.push_back(frame());
  // Both edges can't show in one frame, so the release is put off: the tap reads "PH" and then
  // "R", and code that watches for either edge still sees it.
  input.PointerDown({5, 5});  // down and up before any frame sees them
  input.PointerUp({5, 5});
  seen.push_back(frame());
  seen.push_back(frame());
  seen.push_back(frame());
  EXPECT_EQ(seen, (std::vector<std::string>{"PH", "H", "R", "", "PH", "R", ""}));
}

class KeyListenerTest : public ::testing::Test {
 protected:
  World world;
  Component& owner = world.CreateObject("owner").AddComponent<Component>();
  std::vector<std::string> heard;

  // The name is copied into the callback, which is called long after this returns. The frame
  // number in the entry shows when the key was delivered.
  void Listen(Component& who, Key key, std::string name) {
    world.pointerEvents().ListenForKey(
        who, key, [this, name] { heard.push_back(name + "@" + std::to_string(world.frameCount())); });
  }
};

TEST_F(KeyListenerTest, ListenersHearTheirKeyOnceWhileTheirOwnerIsActiveAndEnabled) {
  Listen(owner, Key::R, "r");
  Listen(owner, Key::Escape, "back");
  world.input().PressKey(Key::R);
  // The second step has no new press, so a single "r@1" shows that the key is delivered once.
  world.Step(2);
  world.input().PressBack();
  world.Step();
  owner.SetEnabled(false);
  world.input().PressKey(Key::R);
  world.Step();
  // Enabled again, so that only the destruction of the owner can explain the silence at the next
  // press.
  owner.SetEnabled(true);
  world.DestroyNow(owner.gameObject());
  world.input().PressKey(Key::R);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"r@1", "back@3"}));
}

TEST_F(KeyListenerTest, AListenerAddedWhileKeysAreDeliveredWaitsForTheNextPress) {
  // This listener adds another at each press. The second press therefore adds one more, which must
  // stay silent too: a single "late@2" is expected.
  world.pointerEvents().ListenForKey(owner, Key::Space, [this] { Listen(owner, Key::Space, "late"); });
  world.input().PressKey(Key::Space);
  world.Step();
  EXPECT_TRUE(heard.empty());
  world.input().PressKey(Key::Space);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"late@2"}));
}

TEST(KeyNames, BindingTableRoundTrips) {
  struct Case {
    const char* name;
    Key key;
  };
  for (Case c : {Case{"Escape", Key::Escape}, Case{"Space", Key::Space}, Case{"A", Key::A}, Case{"Z", Key::Z},
                 Case{"Alpha0", Key::Alpha0}, Case{"Alpha9", Key::Alpha9}, Case{"F1", Key::F1}, Case{"F12", Key::F12},
                 Case{"LeftArrow", Key::LeftArrow}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyFromName(c.name), c.key);
    EXPECT_EQ(KeyName(c.key), c.name);
  }
  // The key's value is the lower-case character while its name is the upper-case "A", which is why
  // looking up "a" finds nothing.
  EXPECT_EQ(static_cast<int>(Key::A), 'a') << "printable keys are their character";
  EXPECT_EQ(KeyFromName("Foo"), std::nullopt);
  EXPECT_EQ(KeyFromName("a"), std::nullopt) << "names are exact";
}

}  // namespace
}  // namespace eng
