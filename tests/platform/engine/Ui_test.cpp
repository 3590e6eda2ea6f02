/*
 * Runs UI and pointer behaviour end to end: a test builds a scene in a World, sets pointer state
 * on its input and steps frames so that the engine dispatches it. UiScene supplies the canvas and
 * the helpers that build widgets and tap; it serves either as a local scene per table case or as a
 * base of the fixtures. Outcomes come back as click counters raised by listeners, or as journals
 * of text, which for collider events carry the frame number. Input has to be set before the step
 * that should see it, so the order of pointer calls and steps is part of what is tested.
 */
#include "platform/engine/Ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

// At the default 540x960 screen and reference resolution, canvas units are screen pixels.
struct UiScene {
  // Members initialise in declaration order and the canvas below is created inside this world, so
  // the world has to come first.
  World world;
  UiCanvas& canvas = MakeCanvas(0);

  UiCanvas& MakeCanvas(int sortingOrder) {
    auto& made = world.CreateObject("canvas").AddComponent<UiCanvas>();
    made.sortingOrder = sortingOrder;
    return made;
  }

  // An image of the given size centred on a point, in the parent's space.
  SceneObject& Widget(SceneObject& parent, Vec2 center, Vec2 size = {100, 100}, std::string name = "widget") {
    SceneObject& object = world.CreateObject(std::move(name), &parent.transform());
    UiRect& rect = object.AddComponent<UiRect>();
    // Both anchors sit on the parent's bottom-left corner, so the position counts from there and
    // the size is absolute. The pivot keeps its default, the middle: centre {100, 100} with size
    // {100, 100} covers 50..150 on both axes.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = size;
    rect.anchoredPosition = center;
    object.AddComponent<UiImage>();
    return object;
  }

  SceneObject& Widget(Component& parent, Vec2 center, Vec2 size = {100, 100}) {
    return Widget(parent.gameObject(), center, size);
  }

  UiButton& Button(SceneObject& parent, Vec2 center, int& clicks, Vec2 size = {100, 100}) {
    auto& button = Widget(parent, center, size, "button").AddComponent<UiButton>();
    // The listener keeps a reference to the caller's counter, so the counter has to stay alive for
    // as long as the button can be clicked.
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }
  UiButton& Button(Component& parent, Vec2 center, int& clicks, Vec2 size = {100, 100}) {
    return Button(parent.gameObject(), center, clicks, size);
  }

  // Press and release get a frame each, so one call moves the frame count on by two. The journals
  // below depend on it: after one earlier step, a tap gives down@2 and up@3.
  void Tap(Vec2 down, Vec2 up) {
    world.input().PointerDown(down);
    world.Step();
    world.input().PointerUp(up);
    world.Step();
  }
  void Tap(Vec2 at) { Tap(at, at); }
};

// Tests on this fixture share one scene for their whole body; the click tables create a UiScene
// per case instead, so nothing carries over between cases.
class UiTest : public ::testing::Test, public UiScene {};

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotScaleAndTheCanvasScale) {
  struct Case {
    const char* name;
    std::function<void(UiRect& rect, SceneObject& object)> setUp;
    ScreenRect expected;  // at 1080x1920: two pixels per canvas unit
  };
  const Case cases[] = {
      {"centred, fixed size",
       [](UiRect& r, SceneObject&) {
         // The default anchors and pivot are the middle, which is pixel {540, 960}. 100x50 units
         // make 200x100 pixels, so the corner is 540 - 100 = 440 and 960 - 50 = 910.
         r.sizeDelta = {100, 50};
       },
       {440, 910, 200, 100}},
      {"stretched with a margin",
       [](UiRect& r, SceneObject&) {
         r.Stretch();
         // On a stretched axis the size is added to the parent's: 540 - 40 = 500 units, or 1000
         // pixels, which leaves 20 units, 40 pixels, on either side.
         r.sizeDelta = {-40, -40};
       },
       {40, 40, 1000, 1840}},
      {"in the top-right corner",
       [](UiRect& r, SceneObject&) {
         // The pivot goes to the corner along with the anchors, so the rectangle stays inside the
         // screen: 1080 - 160 = 920 and 1920 - 160 = 1760.
         r.Place({1, 1}, {80, 80});
       },
       {920, 1760, 160, 160}},
      {"pivot at the bottom, moved up",
       [](UiRect& r, SceneObject&) {
         // With the pivot on the bottom edge, that edge lies at 480 + 20 = 500 units, pixel 1000.
         // A centred pivot would put it at 450 units, pixel 900.
         r.pivot = {0.5f, 0};
         r.sizeDelta = {100, 100};
         r.anchoredPosition = {0, 20};
       },
       {440, 1000, 200, 200}},
      {"scaled to half about its pivot",
       [](UiRect& r, SceneObject& o) {
         r.sizeDelta = {200, 200};
         // Scale works on top of the size: 200 units shrink to 100, which is 200 pixels, still
         // centred on {540, 960}, so the corner is {440, 860}.
         o.transform().SetLocalScale({0.5f, 0.5f, 1});
       },
       {440, 860, 200, 200}},
  };
  // Both sides are twice the 540x960 reference, so the canvas scale is 2 whether it is taken from
  // the width or the height.
  world.display().SetScreenSize({1080, 1920});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& panel = world.CreateObject("panel", &canvas.transform());
    UiRect& rect = panel.AddComponent<UiRect>();
    c.setUp(rect, panel);
    EXPECT_EQ(rect.screenRect(), c.expected);
    // A stretched child of the panel covers exactly the panel, scale included.
    SceneObject& child = world.CreateObject("child", &panel.transform());
    child.AddComponent<UiRect>().Stretch();
    EXPECT_EQ(child.GetComponent<UiRect>()->screenRect(), c.expected);
    // Takes the stretched child along with the panel, so the next case starts on an empty canvas.
    world.DestroyNow(panel);
  }
  EXPECT_EQ(world.CreateObject("loose").AddComponent<UiRect>().screenRect(), ScreenRect{})
      << "a rectangle outside any canvas has no place on screen";
}

TEST(UiClick, IsAPressAndAReleaseOverTheSameWidget) {
  struct Case {
    const char* name;
    Vec2 down, up;
    int clicksA, clicksB;
  };
  // Button A spans x 50..150, B spans x 250..350, both at y 50..150.
  const Case cases[] = {
      {"press and release inside", {100, 100}, {120, 90}, 1, 0},
      {"release outside", {100, 100}, {200, 100}, 0, 0},
      {"press outside, release inside", {200, 100}, {100, 100}, 0, 0},
      {"press on one, release on the other", {100, 100}, {300, 100}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    int clicksA = 0, clicksB = 0;
    scene.Button(scene.canvas, {100, 100}, clicksA);
    scene.Button(scene.canvas, {300, 100}, clicksB);
    // The point {200, 100} used by two cases lies in the gap between the buttons, x 150..250, so
    // it hits neither of them.
    scene.Tap(c.down, c.up);
    EXPECT_EQ(clicksA, c.clicksA);
    EXPECT_EQ(clicksB, c.clicksB);
  }
}

// The two counters tell the outcomes apart: 0 and 0 means the top widget swallowed the tap, 0 and
// 1 means it reached the button below. The image is what stops the pointer, while the button and
// its group only decide whether a stopped tap counts as a click.
TEST(UiClick, AWidgetThatCannotActEitherSwallowsTheClickOrLetsItThrough) {
  struct Case {
    const char* name;
    // The top button sits in a holder drawn over a button below; groups go on the holder.
    std::function<void(SceneObject& holder, UiButton& top)> setUp;
    int topClicks, belowClicks;
  };
  const Case cases[] = {
      {"interactable", [](SceneObject&, UiButton&) {}, 1, 0},
      {"not interactable: blocks, no click", [](SceneObject&, UiButton& b) { b.interactable = false; }, 0, 0},
      {"group not interactable: blocks, no click",
       [](SceneObject& holder, UiButton&) { holder.AddComponent<UiCanvasGroup>().interactable = false; }, 0, 0},
      {"button component disabled: the image still blocks", [](SceneObject&, UiButton& b) { b.SetEnabled(false); }, 0,
       0},
      {"group does not block raycasts: passes through",
       [](SceneObject& holder, UiButton&) { holder.AddComponent<UiCanvasGroup>().blocksRaycasts = false; }, 0, 1},
      {"image is no raycast target: passes through",
       [](SceneObject&, UiButton& b) { b.GetComponent<UiImage>()->raycastTarget = false; }, 0, 1},
      {"image disabled: passes through",
       [](SceneObject&, UiButton& b) { b.GetComponent<UiImage>()->SetEnabled(false); }, 0, 1},
      {"group that would let it through is disabled: counts for nothing",
       [](SceneObject& holder, UiButton&) {
         auto& group = holder.AddComponent<UiCanvasGroup>();
         group.blocksRaycasts = false;
         // Blocking switched off would give 0 and 1, as in the group case above. Disabling the
         // group cancels that setting, so the top button gets its click as if there were no group.
         group.SetEnabled(false);
       },
       1, 0},
      {"inactive: passes through", [](SceneObject&, UiButton& b) { b.gameObject().SetActive(false); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    int top = 0, below = 0;
    scene.Button(scene.canvas, {100, 100}, below);
    SceneObject& holder = scene.world.CreateObject("holder", &scene.canvas.transform());
    // The top button is an argument of this call, so it exists before setUp changes it. The holder
    // was created after the lower button, and as the later sibling it puts its children on top.
    c.setUp(holder, scene.Button(holder, {100, 100}, top));
    scene.Tap({100, 100});
    EXPECT_EQ(top, c.topClicks);
    EXPECT_EQ(below, c.belowClicks);
  }
}

TEST(UiClick, TheTopmostWidgetTakesThePointer) {
  struct Case {
    const char* name;
    std::function<void(UiScene& s, int& winner, int& loser)> build;
  };
  const Case cases[] = {
      {"a later sibling over an earlier one",
       [](UiScene& s, int& winner, int& loser) {
         s.Button(s.canvas, {100, 100}, loser);
         s.Button(s.canvas, {100, 100}, winner);
       }},
      {"a child over its parent",
       [](UiScene& s, int& winner, int& loser) {
         // The child's position counts from its parent's bottom-left corner, which is at {50, 50},
         // so {50, 50} puts it at {100, 100}, exactly over the parent.
         s.Button(s.Button(s.canvas, {100, 100}, loser), {50, 50}, winner);
       }},
      {"a higher sorting order over a canvas made later",
       [](UiScene& s, int& winner, int& loser) {
         // The winning canvas is made first on purpose: if creation order decided, the canvas with
         // order 1 would take the tap.
         UiCanvas& high = s.MakeCanvas(5);
         s.Button(s.MakeCanvas(1), {100, 100}, loser);
         s.Button(high, {100, 100}, winner);
       }},
      {"a canvas made later over an earlier one of the same order",
       [](UiScene& s, int& winner, int& loser) {
         UiCanvas& first = s.MakeCanvas(2);
         // The winner's button is created before the loser's, so the order in which the canvases
         // were made decides here, not that of the buttons.
         s.Button(s.MakeCanvas(2), {100, 100}, winner);
         s.Button(first, {100, 100}, loser);
       }},
      {"a nested canvas by its own sorting order, not by its place in the tree",
       [](UiScene& s, int& winner, int& loser) {
         s.Button(s.canvas, {100, 100}, winner);
         UiCanvas& inner = s.world.CreateObject("nested", &s.canvas.transform()).AddComponent<UiCanvas>();
         // As a later and deeper object the nested canvas would win by tree order; -1 puts it
         // below the outer canvas, whose order is 0.
         inner.sortingOrder = -1;
         s.Button(inner, {100, 100}, loser);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    int winner = 0, loser = 0;
    c.build(scene, winner, loser);
    scene.Tap({100, 100});
    EXPECT_EQ(winner, 1);
    EXPECT_EQ(loser, 0);
  }
}

TEST_F(UiTest, LabelsPassTheClickToTheirButtonOrLetItThrough) {
  int clicks = 0;
  UiButton& button = Button(canvas, {100, 100}, clicks, {200, 100});
  SceneObject& label = world.CreateObject("label", &button.transform());
  label.AddComponent<UiRect>().Stretch();
  // Text lets the pointer through by default, so it has to become a target for the label itself to
  // be hit. The click then climbs from the label to the button that is its parent.
  label.AddComponent<UiText>().raycastTarget = true;
  Tap({100, 100});
  EXPECT_EQ(clicks, 1) << "a press on a button's own label is a press on the button";

  SceneObject& caption = world.CreateObject("caption", &canvas.transform());
  caption.AddComponent<UiRect>().Stretch();
  caption.AddComponent<UiText>().text = "Great!";
  Tap({100, 100});
  EXPECT_EQ(clicks, 2) << "a caption drawn over the button lets the pointer through by default";
  // The stretched caption covers this point too, so a null result shows that it is not a target
  // even where nothing lies beneath it.
  EXPECT_EQ(world.pointerEvents().RaycastUi({400, 800}), nullptr);
}

TEST_F(UiTest, ButtonLooksPressedOnlyWhileHeldAndAbleToAct) {
  int clicks = 0;
  UiButton& button = Button(canvas, {100, 100}, clicks);
  world.input().PointerDown({100, 100});
  // Two frames rather than one, to show that the look lasts while the pointer stays down and not
  // just on the frame of the press.
  world.Step(2);
  EXPECT_TRUE(button.pressed());
  world.input().PointerUp({100, 100});
  world.Step();
  EXPECT_FALSE(button.pressed());
  button.interactable = false;
  world.input().PointerDown({100, 100});
  world.Step();
  EXPECT_FALSE(button.pressed());
}

TEST_F(UiTest, TogglesFlipAndRadioGroupsKeepOneOn) {
  std::vector<std::string> journal;
  auto makeToggle = [&](Vec2 at, const char* name) -> UiToggle& {
    UiToggle& toggle = Widget(canvas, at).AddComponent<UiToggle>();
    // The listener holds the journal by reference and the name as a bare pointer, so names have to
    // outlive the toggles; the string literals passed here do.
    toggle.onValueChanged.AddListener(
        [&journal, name](bool on) { journal.push_back(name + std::string(on ? "+" : "-")); });
    return toggle;
  };
  UiToggle& solo = makeToggle({100, 100}, "solo");
  Tap({100, 100});
  Tap({100, 100});
  EXPECT_EQ(journal, (std::vector<std::string>{"solo+", "solo-"}));
  // The toggle is now on without a journal entry, so the tap that follows has a state it could
  // flip, and isOn would show it.
  solo.SetIsOnWithoutNotify(true);
  solo.interactable = false;
  Tap({100, 100});
  EXPECT_TRUE(solo.isOn());
  EXPECT_EQ(journal.size(), 2u) << "neither the quiet set nor a click on a toggle that cannot act is heard";

  journal.clear();
  UiToggleGroup& group = world.CreateObject("group").AddComponent<UiToggleGroup>();
  UiToggle& a = makeToggle({300, 100}, "a");
  UiToggle& b = makeToggle({300, 300}, "b");
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOn(true);
  Tap({300, 300});
  // Within a group the toggle being switched off reports before the one being switched on, so
  // listeners hear a- ahead of b+.
  EXPECT_EQ(journal, (std::vector<std::string>{"a+", "a-", "b+"}));
  Tap({300, 300});
  EXPECT_TRUE(b.isOn()) << "the toggle that is on stays on without allowSwitchOff";
  EXPECT_EQ(journal.size(), 3u);
  // The same tap that had no effect a moment ago now turns b off, and since a went off earlier the
  // group is left with none on.
  group.allowSwitchOff = true;
  Tap({300, 300});
  EXPECT_FALSE(group.AnyTogglesOn());
}

// ---------------------------------------------------------------- colliders under the pointer

class Presser : public Component, public PointerHandler {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerDrag(const PointerEvent& e) override { Note("drag " + std::to_string(static_cast<int>(e.position.x))); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void Update() override {
    if (!updated_) Note("first update");
    updated_ = true;
  }

 private:
  void Note(const std::string& what) {
    journal->push_back(name + " " + what + "@" + std::to_string(world().frameCount()));
  }
  bool updated_ = false;
};

class ColliderTest : public UiTest {
 protected:
  std::vector<std::string> journal;
  Camera& camera = world.CreateObject("camera").AddComponent<Camera>();

  // A volume at a world point; the object gets a Presser when named.
  SceneObject& Volume(Vec3 at, const char* name = nullptr) {
    SceneObject& object = world.CreateObject(name ? name : "plain");
    object.transform().SetPosition(at);
    // The radius sets what counts as a hit in the tests below: {0.2, 0.1} is about 0.22 from the
    // centre and hits, while x = 1.5 misses.
    object.AddComponent<TriggerVolume>().radius = 0.5f;
    if (name) {
      Presser& presser = object.AddComponent<Presser>();
      presser.journal = &journal;
      presser.name = name;
    }
    return object;
  }
  Vec2 Screen(Vec3 worldPoint) const {
    Vec3 s = camera.WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
  }
};

TEST_F(ColliderTest, ThePressGoesToTheObjectUnderThePointerDragAndReleaseToThePressedOne) {
  Volume({0, 0, 0}, "cannon");
  Volume({2, 3, 0}, "other");
  world.input().PointerDown(Screen({0.2f, 0.1f, 0}));
  world.Step();
  world.input().PointerMove(Screen({2, 3, 0}));
  // One move followed by two frames gives two drag entries: a held object hears a drag on each of
  // these frames, even when the pointer has not moved since the last.
  world.Step(2);
  world.input().PointerUp(Screen({2, 3, 0}));
  world.Step(2);
  // The cast matches the one in OnPointerDrag, so both sides drop the fraction in the same way and
  // compare as text.
  std::string drag = "cannon drag " + std::to_string(static_cast<int>(Screen({2, 3, 0}).x));
  EXPECT_EQ(journal, (std::vector<std::string>{"cannon down@1", "cannon first update@1", "other first update@1",
                                               drag + "@2", drag + "@3", "cannon up@4"}))
      << "the press comes before the frame's Update; the other volume hears nothing";
}

TEST_F(ColliderTest, TheNearestVolumeWithAHandlerTakesThePress) {
  Volume({0, 0, 0}, "far");
  Volume({0, 0, -1}, "near");
  Volume({0, 0, -2});  // nearest, but nobody listens there
  // Uses up frame 1, where the first update entries are written, so that clearing the journal
  // leaves just pointer events and the tap falls on frames 2 and 3.
  world.Step();
  journal.clear();
  Tap(Screen({0, 0, 0}));
  EXPECT_EQ(journal, (std::vector<std::string>{"near down@2", "near up@3"}));
  journal.clear();
  Tap(Screen({1.5f, 0, 0}));
  EXPECT_TRUE(journal.empty()) << "a press on empty ground goes nowhere";
}

TEST_F(ColliderTest, UiOverTheColliderHidesIt) {
  Volume({0, 0, 0}, "cannon");
  world.Step();
  journal.clear();
  int clicks = 0;
  SceneObject& overlay = world.CreateObject("overlay", &canvas.transform());
  overlay.AddComponent<UiRect>().Stretch();
  overlay.AddComponent<UiImage>();
  // The overlay fills the canvas and one unit is one pixel here, so a screen position can serve
  // directly as the button's centre.
  Button(overlay, Screen({0, 0, 0}), clicks);
  world.input().PointerDown(Screen({0, 0, 0}));
  world.Step();
  EXPECT_TRUE(world.pointerEvents().IsPointerOverUi());
  world.input().PointerUp(Screen({0, 0, 0}));
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(journal.empty());

  // A group on the overlay covers its children as well, so its image and the button both let the
  // pointer through and the volume hears the tap.
  overlay.AddComponent<UiCanvasGroup>().blocksRaycasts = false;
  Tap(Screen({0, 0, 0}));
  EXPECT_EQ(journal, (std::vector<std::string>{"cannon down@4", "cannon up@5"}));
}

TEST_F(ColliderTest, APressedObjectDestroyedMidPressHearsNoMore) {
  SceneObject& cannon = Volume({0, 0, 0}, "cannon");
  world.input().PointerDown(Screen({0, 0, 0}));
  world.Step();
  EXPECT_EQ(world.pointerEvents().pressedObject(), &cannon);
  // The reference is dead from here on. The pointer stays down for another frame and is then
  // released, so both a drag and an up would have had a chance to arrive.
  world.DestroyNow(cannon);
  world.Step();
  world.input().PointerUp(Screen({0, 0, 0}));
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"cannon down@1", "cannon first update@1"}));
}

// ---------------------------------------------------------------- scroll views

class ScrollTest : public UiTest {
 protected:
  // A 200x400 viewport at the bottom-left corner over a 200x1000 content pinned to its top.
  UiScrollView& view = MakeView();
  UiRect& content = *view.content;
  int clicks = 0;
  UiButton& button = Button(content, {100, 950}, clicks);  // 50 below the content's top

  UiScrollView& MakeView() {
    SceneObject& viewport = world.CreateObject("viewport", &canvas.transform());
    viewport.AddComponent<UiRect>().Place({0, 0}, {200, 400});
    viewport.AddComponent<UiImage>();
    auto& scroll = viewport.AddComponent<UiScrollView>();
    SceneObject& panel = world.CreateObject("content", &viewport.transform());
    UiRect& rect = panel.AddComponent<UiRect>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    // The width follows the viewport and the height is 1000. Hanging from the viewport's top at
    // 400, the content reaches down to -600, so the scroll position can run from 0 to 600 before
    // its bottom edge meets the viewport's.
    rect.sizeDelta = {0, 1000};
    scroll.content = Ref<UiRect>(&rect);
    return scroll;
  }

  // Splits the way into four equal moves with a frame each, because the move that crosses the
  // threshold starts the drag without scrolling. A call with dy = 150 moves 37.5 at a time, and
  // the last three moves scroll 112.5.
  void Drag(Vec2 from, float dy) {
    world.input().PointerDown(from);
    world.Step();
    for (int i = 1; i <= 4; ++i) {
      world.input().PointerMove({from.x, from.y + dy * static_cast<float>(i) / 4});
      world.Step();
    }
    world.input().PointerUp({from.x, from.y + dy});
    world.Step();
  }
};

TEST_F(ScrollTest, DraggingScrollsTheContentWithinItsBoundsAndIsNoClick) {
  // The content's bottom is at -600, so the button's centre is at -600 + 950 = 350 and it spans y
  // 300..400, just inside the top of the viewport.
  EXPECT_EQ(button.GetComponent<UiRect>()->screenRect(), (ScreenRect{50, 300, 100, 100}));
  Drag({100, 100}, 150);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 150 * 3 / 4.0f)
      << "the content follows the pointer from its first move past the drag threshold";
  // Three moves of 250 would take the content from 112.5 to 862.5, well past the limit of 600.
  Drag({100, 100}, 1000);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 600) << "the content's bottom stops at the viewport's bottom";
  Drag({100, 300}, -2000);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollTest, ContentOutsideTheViewportIsClippedAndASmallWobbleStillClicks) {
  content.anchoredPosition.y = 600;  // the button now sits 650 px above the viewport's top
  // Scrolling by 600 takes the button's centre from y 350 to 950. That is still on the 960 high
  // screen, so the viewport's clipping is what keeps the tap away from it.
  Tap(button.GetComponent<UiRect>()->screenRect().center());
  EXPECT_EQ(clicks, 0) << "what the viewport hides takes no press";
  content.anchoredPosition.y = 0;
  // The pointer travels 5 pixels, 4 across and 3 up, which stays under the drag threshold and
  // inside the button, so the press still ends as a click.
  Tap({100, 350}, {104, 353});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0);
}

}  // namespace
}  // namespace eng
