/*
 * Builds what surrounds the game's scenes: a group with the screen fader, the toast and the canvas
 * for tutorials, the tutorial itself, and the basic objects of a scene. The group and the tutorial
 * are templates, built when they are instantiated; `AddCanvas` and `AddSceneBasics` create their
 * objects at once in the world they are given. The group's canvases are stacked by sorting order,
 * tutorials at 60, toast at 90 and fader at 100, so the fader covers the other two.
 */
#include "content/templates/ShellTemplates.h"

#include <array>
#include <memory>

#include "content/templates/DialogTemplates.h"
#include "content/templates/UiBuild.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "shell/ClipHolders.h"
#include "shell/DialogController.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/JobWorker.h"
#include "shell/Music.h"
#include "shell/ScreenFader.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "ui/TutorialContainer.h"

namespace content {
namespace {

using eng::Vec2;

// Covering takes a little less than the fader's wait, so the screen is covered when the scene loads.
std::shared_ptr<const eng::AnimatorController> FaderAnimation() {
  using eng::AnimatorTransition;
  // "fade_out" leads through 0.2 s of covering to ScreenFader_Out, which has neither length nor
  // next state: the screen stays covered, however long a load takes, until "fade_in" leads back to
  // Idle.
  static const auto animation = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Idle", .transitions = {AnimatorTransition::OnTrigger("fade_out", "ScreenFader_FadingOut")}},
                 {.name = "ScreenFader_FadingOut", .length = 0.2f, .next = "ScreenFader_Out"},
                 {.name = "ScreenFader_Out",
                  .transitions = {AnimatorTransition::OnTrigger("fade_in", "ScreenFader_FadingIn")}},
                 {.name = "ScreenFader_FadingIn", .length = 0.2f, .next = "Idle"}},
      .defaultState = "Idle",
  });
  return animation;
}

std::shared_ptr<const eng::AnimatorController> ToastAnimation() {
  using eng::AnimatorTransition;
  // Driven by a bool instead of triggers and without lengths, so the toast counts as shown for
  // exactly as long as "show" is held true.
  static const auto animation = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Hidden", .transitions = {AnimatorTransition::OnBool("show", true, "Shown")}},
                 {.name = "Shown", .transitions = {AnimatorTransition::OnBool("show", false, "Hidden")}}},
      .defaultState = "Hidden",
  });
  return animation;
}

// The cover follows the fader's state: opaque while covering or covered.
class FaderLook : public eng::Component {
 public:
  // Every state but Idle gives full alpha, so the cover switches at once between clear and opaque,
  // and it clears when ScreenFader_FadingIn ends, 0.2 s after "fade_in".
  void Update() override {
    auto* animator = GetComponent<eng::Animator>();
    auto* image = GetComponent<eng::UiImage>();
    if (animator && image) image->color.a = animator->IsInState("Idle") ? 0.0f : 1.0f;
  }
};

// Image, animator and `FaderLook` share the cover object, because the look finds the other two
// there. The `ScreenFader` sits on the canvas above and gets links to both.
void AddFader(eng::World& world, eng::SceneObject& group) {
  eng::SceneObject& canvas = world.CreateObject("ScreenFader", &group.transform());
  canvas.AddComponent<eng::UiCanvas>().sortingOrder = 100;
  eng::SceneObject& cover = ui::Fill(world, "Cover", canvas);
  auto& image = ui::Image(cover, "", eng::Color::Black(), true);
  // `FaderLook` changes only the alpha, so enabling the image is left to the fader, which holds
  // the link to it.
  image.SetEnabled(false);
  auto& animator = cover.AddComponent<eng::Animator>();
  animator.SetController(FaderAnimation());
  cover.AddComponent<FaderLook>();
  auto& fader = canvas.AddComponent<Brivel::ScreenFader>();
  fader.image = &image;
  fader.animator = &animator;
}

// Only the background panel is switched off at the start. The holder with the animator and the
// `Toast` stays active, so that it can still react when a message comes. The message lies inside
// the panel and fills it, so it hides with the panel and follows its size.
void AddToast(eng::World& world, eng::SceneObject& group) {
  eng::SceneObject& canvas = world.CreateObject("ToastCanvas", &group.transform());
  canvas.AddComponent<eng::UiCanvas>().sortingOrder = 90;
  eng::SceneObject& holder = ui::Fill(world, "Toast", canvas);
  holder.AddComponent<eng::Animator>().SetController(ToastAnimation());
  auto& toast = holder.AddComponent<Brivel::Toast>();
  eng::SceneObject& panel = ui::Rect(world, "Background", holder, {0.5f, 0.2f}, {200, 56});
  ui::Image(panel, "RoundedPanel", eng::Color{0.05f, 0.05f, 0.08f, 0.85f}, false);
  eng::SceneObject& message = ui::Fill(world, "Message", panel);
  ui::Label(message, "", 26);
  toast.backgroundTransform = panel.GetComponent<eng::UiRect>();
  toast.messageTransform = &message;
  panel.SetActive(false);
}

// Fader, toast and tutorial canvas are children of this group and so live as long as it does;
// something that must outlast a scene belongs under it too.
eng::SceneObject& KeepAliveTemplate(eng::World& world) {
  eng::SceneObject& group = world.CreateObject(kKeepAlive);
  group.AddComponent<Brivel::DonotDestroyOnLoad>();
  group.AddComponent<Brivel::JobWorker>();
  AddFader(world, group);
  AddToast(world, group);
  eng::SceneObject& tutorials = world.CreateObject("TutorialCanvas", &group.transform());
  tutorials.AddComponent<eng::UiCanvas>().sortingOrder = 60;
  tutorials.AddComponent<Brivel::ui::TutorialContainer>();
  return group;
}

struct Page {
  const char* title;
  const char* text;
};

// The size must match the number of pages. One page too many does not compile, but one too few
// leaves a null title, from which no string may be built. The order here is the order of the
// pages.
constexpr std::array<Page, 5> kPages{{
    {"Aim", "Point at the board: a dotted guide shows the ball your shot would join."},
    {"Fire", "Keep your finger down to fire. Three balls of one colour explode."},
    {"Swap", "Tap the cannon to swap the loaded ball with the next one."},
    {"Boosters",
     "The buttons at the bottom help in a match: bombs, time, rain, colour, joker. The map's shop sells more."},
    {"Keys", "Space or right click: swap. P: pause. Escape: back. F11 or Alt+Enter: full screen."},
}};

// The root has a stretched rectangle but no canvas, so it must be placed under one to show, such
// as the group's "TutorialCanvas".
eng::SceneObject& TutorialTemplate(eng::World& world) {
  eng::SceneObject& root = world.CreateObject(kTutorial);
  root.AddComponent<eng::UiRect>().Stretch();
  ui::Image(root, "", eng::Color{0, 0, 0, 0.7f}, true);
  auto& tutorial = root.AddComponent<Brivel::ui::Tutorial>();
  eng::SceneObject& panel = ui::Rect(world, "Panel", root, {0.5f, 0.5f}, {460, 380});
  ui::Image(panel, "RoundedPanel", eng::Color::Rgb(0x23283A), true);
  // All pages lie over each other in the same panel, and all are still active after the build;
  // showing one at a time is left to the `Tutorial`, through `pages`.
  for (const Page& page : kPages) {
    eng::SceneObject& holder = ui::Fill(world, std::string("Page_") + page.title, panel);
    ui::Label(ui::Rect(world, "Title", holder, {0.5f, 1}, {420, 60}, {0, -50}), page.title, 40, true);
    ui::Label(ui::Rect(world, "Text", holder, {0.5f, 0.5f}, {400, 160}, {0, 10}), page.text, 28);
    tutorial.pages.emplace_back(&holder);
  }
  // Both buttons test this reference when clicked, so a click after the tutorial is gone does
  // nothing.
  eng::Ref<Brivel::ui::Tutorial> self(&tutorial);
  ui::Button(world, "Next", panel, {0.5f, 0}, {180, 60}, {90, 50}, "Next", [self] {
    if (self) self->Next();
  });
  ui::Button(world, "Close", panel, {0.5f, 0}, {180, 60}, {-100, 50}, "Close", [self] {
    if (self) self->Close();
  });
  return root;
}

}  // namespace

void RegisterShellTemplates(eng::World& world) {
  world.RegisterTemplate(kKeepAlive, KeepAliveTemplate);
  world.RegisterTemplate(kTutorial, TutorialTemplate);
}

// The canvas has no parent, unlike those of the fader and the toast, so it belongs to the scene
// and not to the lasting group.
eng::SceneObject& AddCanvas(eng::World& world, const std::string& name, int sortingOrder) {
  eng::SceneObject& canvas = world.CreateObject(name);
  canvas.AddComponent<eng::UiCanvas>().sortingOrder = sortingOrder;
  return canvas;
}

// Creates the camera, the dialog controller, the sounds and the music as separate objects without
// a parent. `background` is a colour written as 0xRRGGBB.
void AddSceneBasics(eng::World& world, unsigned background) {
  eng::SceneObject& camera = world.CreateObject("Main Camera");
  camera.SetTag(eng::kMainCameraTag);
  // Set back from the plane z = 0, where the board's objects lie.
  camera.transform().SetPosition({0, 0, -10});
  camera.AddComponent<eng::Camera>().backgroundColor = eng::Color::Rgb(background);

  // The controller gets the names by dialog type; the templates themselves must be registered
  // before a dialog is opened.
  world.CreateObject("DialogController").AddComponent<Brivel::DialogController>().baseDialogs = BaseDialogs();

  eng::SceneObject& soundObject = world.CreateObject("Sound");
  auto& sound = soundObject.AddComponent<Brivel::Sound>();
  // Two sources on one object, so that a looping sound can go on while single sounds play.
  sound.audioSource = &soundObject.AddComponent<eng::AudioSource>();
  sound.loopAudioSource = &soundObject.AddComponent<eng::AudioSource>();
  sound.buttonClips = {"ButtonDefault"};
  sound.otherClips = {"Shoot",    "Hit",   "Explosion", "Match", "FireBall",
                      "MoveBack", "Pause", "Win",       "Fail",  "ChangeColor"};
  // These two components have clip lists of their own, apart from those of `Sound`.
  soundObject.AddComponent<Brivel::ButtonSound>().clips = {"ButtonDefault", "ButtonGratz"};
  soundObject.AddComponent<Brivel::OtherSound>().clips = {"CoinCollected"};

  eng::SceneObject& musicObject = world.CreateObject("Music");
  auto& music = musicObject.AddComponent<Brivel::Music>();
  auto& source = musicObject.AddComponent<eng::AudioSource>();
  // The source repeats its clip by itself, so a piece of music plays on until it is changed or
  // stopped.
  source.loop = true;
  music.audioSource = &source;
  music.musicClips = {"", "MusicHome", "MusicMain1", "MusicMain2", "MusicMain3"};
}

}  // namespace content
