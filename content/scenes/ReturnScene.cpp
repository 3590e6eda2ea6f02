// The return scene: shown under the tournament platform before and after a match. The platform's
// screens draw over it; under them the player finds the way to the menu screens.
#include "content/scenes/GameContent.h"
#include "content/templates/ShellTemplates.h"
#include "content/templates/UiBuild.h"
#include "match/ButtonPlay.h"
#include "shell/BaseController.h"
#include "shell/Buttons.h"

namespace content {
namespace {

void AddGotoButton(eng::World& world, eng::SceneObject& parent, const char* caption, float y, int scene) {
  auto& button = ui::Button(world, caption, parent, {0.5f, 0.5f}, {300, 72}, {0, y}, caption, [] {})
                     .gameObject()
                     .AddComponent<Brivel::ButtonGotoScene>();
  button.sceneIndex = scene;
  button.useScreenFader = true;
}

}  // namespace

void BuildReturnScene(eng::World& world) {
  AddSceneBasics(world, 0x1B1F2E);

  auto& controller = world.CreateObject("SceneController").AddComponent<Brivel::BaseController>();
  controller.sceneName = "ReturnScene";
  controller.music = Brivel::Music::Type::Home;
  controller.donotDestroyOnLoad = kKeepAlive;

  eng::SceneObject& canvas = AddCanvas(world, "Canvas");
  ui::Label(ui::Rect(world, "Caption", canvas, {0.5f, 0.5f}, {480, 80}, {0, 200}), "orbchain", 48, true);
  ui::Button(world, "Play", canvas, {0.5f, 0.5f}, {300, 72}, {0, 40}, "Play again", [] {})
      .gameObject()
      .AddComponent<Brivel::ButtonPlay>();
  AddGotoButton(world, canvas, "Levels", -60, kMapScene);
  AddGotoButton(world, canvas, "Home", -160, kHomeScene);
}

}  // namespace content
