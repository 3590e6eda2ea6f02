// The return scene: shown under the tournament platform before and after a match. For now a camera,
// a scene controller and a caption; the platform's screens draw over it.
#include "content/scenes/GameContent.h"
#include "content/templates/UiBuild.h"
#include "platform/engine/Camera.h"
#include "shell/BaseController.h"

namespace content {

void BuildReturnScene(eng::World& world) {
  eng::SceneObject& camera = world.CreateObject("Main Camera");
  camera.SetTag(eng::kMainCameraTag);
  camera.transform().SetPosition({0, 0, -10});
  camera.AddComponent<eng::Camera>().backgroundColor = eng::Color::Rgb(0x1B1F2E);

  auto& controller = world.CreateObject("SceneController").AddComponent<Brivel::BaseController>();
  controller.sceneName = "ReturnScene";
  controller.music = Brivel::Music::Type::Home;

  eng::SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<eng::UiCanvas>();
  ui::Label(ui::Rect(world, "Caption", canvas, {0.5f, 0.5f}, {480, 80}), "orbchain", 48, true);
}

}  // namespace content
