// The shell's scenes: the first scene (0) with the logo and the menu, the level map (3) and the home
// screen (4). Built from the templates registered by RegisterGameContent.
#include <string>

#include "content/scenes/GameContent.h"
#include "content/templates/ShellTemplates.h"
#include "content/templates/UiBuild.h"
#include "match/ButtonPlay.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Ui.h"
#include "progress/CurrencyBallance.h"
#include "shell/Buttons.h"
#include "shell/FirstSceneController.h"
#include "shell/MapController.h"
#include "ui/LevelButton.h"
#include "ui/VideoPlayer.h"

namespace content {
namespace {

using eng::Vec2;

constexpr float kMapButtonGap = 140;
constexpr float kMapMargin = 160;        // keeps the first and last buttons clear of the bars
constexpr float kMapTopBarHeight = 100;  // holds the coins and Home; the list scrolls under it
constexpr eng::Color kMapTopBarColor = eng::Color::Rgb(0x0F2216);

template <class B>
B& MenuButton(eng::World& world, eng::SceneObject& parent, const std::string& caption, float y) {
  eng::SceneObject& object =
      ui::Button(world, caption, parent, {0.5f, 0.5f}, {320, 80}, {0, y}, caption, [] {}).gameObject();
  return object.AddComponent<B>();
}

void AddGotoButton(eng::World& world, eng::SceneObject& parent, const std::string& caption, float y, int scene) {
  auto& button = MenuButton<Brivel::ButtonGotoScene>(world, parent, caption, y);
  button.sceneIndex = scene;
  button.useScreenFader = true;
}

constexpr eng::Color kLockMetal = eng::Color::Rgb(0xC9CED9);

// A padlock badge on the button's top corner: a ring for the shackle above a solid body. A rect's pivot is
// its anchor, so the shackle hangs from the lock's top edge and the body stands on its foot.
eng::SceneObject& AddLock(eng::World& world, eng::SceneObject& button) {
  eng::SceneObject& lock = ui::Rect(world, "Lock", button, {1, 1}, {44, 48}, {-8, -10});
  eng::SceneObject& shackle = ui::Rect(world, "Shackle", lock, {0.5f, 1}, {26, 28});
  ui::Image(shackle, "RoundedPanel", kLockMetal, false);
  eng::SceneObject& hole = ui::Rect(world, "Hole", shackle, {0.5f, 0.5f}, {14, 18}, {0, 2});
  ui::Image(hole, "RoundedPanel", eng::Color::Rgb(0x17301F), false);
  eng::SceneObject& body = ui::Rect(world, "Body", lock, {0.5f, 0}, {40, 28});
  ui::Image(body, "RoundedPanel", kLockMetal, false);
  return lock;
}

// Three stars hanging under the button: lit as many as the level's best win earned.
void AddStars(eng::World& world, eng::SceneObject& button, Brivel::ui::LevelButton& level) {
  for (int i = 0; i < 3; ++i) {
    eng::SceneObject& star = ui::Rect(world, "Star" + std::to_string(i + 1), button, {0.5f, 0}, {32, 32},
                                      {34.0f * static_cast<float>(i - 1), -10});
    ui::Image(star, "Star", Brivel::ui::LevelButton::kStarUnlit, false);
    level.stars.emplace_back(&star);
  }
}

void AddController(Brivel::BaseController& controller, const char* name) {
  controller.sceneName = name;
  controller.donotDestroyOnLoad = kKeepAlive;
  controller.music = Brivel::Music::Type::Home;
}

// The menu: hidden until the logo has played, then faded in.
eng::SceneObject& AddMenu(eng::World& world) {
  eng::SceneObject& menu = AddCanvas(world, "Menu", 1);
  menu.AddComponent<eng::UiCanvasGroup>().alpha = 0;
  ui::Label(ui::Rect(world, "Title", menu, {0.5f, 0.8f}, {480, 100}), "orbchain", 72, true);
  MenuButton<Brivel::ButtonPlay>(world, menu, "Play", 60);
  AddGotoButton(world, menu, "Levels", -40, kMapScene);
  MenuButton<Brivel::ButtonOpenDialog>(world, menu, "Settings", -140).dialogType = Brivel::DialogType::Settings;
  MenuButton<Brivel::ButtonMoreGames>(world, menu, "More games", -240);
  MenuButton<Brivel::ButtonRate>(world, menu, "Rate", -340);
  menu.SetActive(false);
  return menu;
}

void AddLogo(eng::World& world, eng::SceneObject& menu) {
  // The video's sound comes out of the first audio source of the scene.
  world.CreateObject("LogoAudio").AddComponent<eng::AudioSource>();
  eng::SceneObject& canvas = AddCanvas(world, "Logo", 2);
  canvas.AddComponent<eng::UiCanvasGroup>().blocksRaycasts = false;
  ui::Image(ui::Fill(world, "Backdrop", canvas), "", eng::Color::Rgb(0x101420), false);
  ui::Label(ui::Rect(world, "Mark", canvas, {0.5f, 0.5f}, {480, 120}), "orbchain", 80, true);
  auto& video = world.CreateObject("Video", &canvas.transform()).AddComponent<Brivel::ui::VideoPlayer>();
  video.clip = "LogoClip";
  video.clipLength = kLogoSeconds;
  canvas.AddComponent<Brivel::Logo>().Menu = &menu;
}

// An opaque strip across the top: the level buttons scroll under it, hidden and out of reach, instead of
// showing behind the coins and Home.
void AddMapTopBarBackdrop(eng::World& world, eng::SceneObject& bar) {
  eng::SceneObject& backdrop = world.CreateObject("TopBarBackdrop", &bar.transform());
  auto& rect = backdrop.AddComponent<eng::UiRect>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, kMapTopBarHeight};
  ui::Image(backdrop, "", kMapTopBarColor, true);
}

}  // namespace

void BuildFirstScene(eng::World& world) {
  world.CreateObject("FirstSceneController").AddComponent<Brivel::FirstSceneController>();
  eng::SceneObject& menu = AddMenu(world);
  AddLogo(world, menu);
  AddSceneBasics(world, 0x101420);
  AddController(world.CreateObject("SceneController").AddComponent<Brivel::BaseController>(), "FirstScene");
}

void BuildMapScene(eng::World& world) {
  AddSceneBasics(world, 0x17301F);
  eng::SceneObject& canvas = AddCanvas(world, "Canvas");
  eng::SceneObject& safe = ui::Fill(world, "SafeArea", canvas);
  safe.AddComponent<Brivel::ui::SafeArea>();
  eng::SceneObject& view = ui::Fill(world, "Map", safe);
  ui::Image(view, "", eng::Color{0, 0, 0, 0.01f}, true);
  auto& scroll = view.AddComponent<eng::UiScrollView>();

  int levels = 0;
  while (world.FindAsset("Level_" + std::to_string(levels + 1), ".json")) ++levels;
  float height = kMapMargin * 2 + kMapButtonGap * static_cast<float>(levels > 0 ? levels - 1 : 0);
  eng::SceneObject& contentPanel = world.CreateObject("Content", &view.transform());
  auto& contentRect = contentPanel.AddComponent<eng::UiRect>();
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {1, 0};
  contentRect.pivot = {0.5f, 0};
  contentRect.sizeDelta = {0, height};
  scroll.content = &contentRect;
  eng::SceneObject& buttons = ui::Fill(world, "LevelButtons", contentPanel);
  for (int level = 1; level <= levels; ++level) {
    float x = level % 2 == 0 ? 90.0f : -90.0f;  // a winding road up the map
    eng::SceneObject& object = ui::Button(world, "Level" + std::to_string(level), buttons, {0.5f, 0}, {110, 110},
                                          {x, kMapMargin + kMapButtonGap * static_cast<float>(level - 1)}, "", [] {})
                                   .gameObject();
    auto& button = object.AddComponent<Brivel::ui::LevelButton>();
    button.level = level;
    button.label = &object.transform().Find("Caption")->gameObject();
    AddStars(world, object, button);
    button.lockIcon = &AddLock(world, object);
  }

  eng::SceneObject& bar = AddCanvas(world, "TopBar", 1);
  AddMapTopBarBackdrop(world, bar);
  eng::SceneObject& balance = ui::Rect(world, "Coins", bar, {0, 1}, {200, 50}, {20, -40});
  ui::Label(balance, "", 30, true);
  balance.AddComponent<Brivel::CurrencyBallance>().prefix = "Coins: ";
  AddGotoButton(world, bar, "Home", 0, kHomeScene);
  bar.transform().Find("Home")->gameObject().GetComponent<eng::UiRect>()->Place({1, 1}, {160, 60}, {-100, -40});

  auto& map = world.CreateObject("SceneController").AddComponent<Brivel::MapController>();
  AddController(map, "MapScene");
  map.levelButtons = &buttons;
  map.content = &contentRect;
  eng::Ref<Brivel::MapController> controller(&map);
  ui::Button(world, "Shop", bar, {0, 0}, {160, 60}, {100, 60}, "Shop", [controller] {
    if (controller) controller->OpenShop();
  });
}

void BuildHomeScene(eng::World& world) {
  AddSceneBasics(world, 0x1B1F2E);
  eng::SceneObject& canvas = AddCanvas(world, "Canvas");
  ui::Label(ui::Rect(world, "Title", canvas, {0.5f, 0.8f}, {480, 100}), "orbchain", 64, true);
  MenuButton<Brivel::ButtonPlay>(world, canvas, "Play", 60);
  AddGotoButton(world, canvas, "Levels", -40, kMapScene);
  MenuButton<Brivel::ButtonOpenDialog>(world, canvas, "Settings", -140).dialogType = Brivel::DialogType::Settings;
  auto& invite = MenuButton<Brivel::ButtonOpenDialog>(world, canvas, "Invite friends", -240);
  invite.dialogType = Brivel::DialogType::InviteFriends;
  AddController(world.CreateObject("SceneController").AddComponent<Brivel::HomeController>(), "HomeScene");
}

}  // namespace content
