/*
 * Describes the running game as JSON for the page's JavaScript. SetProbed stores the driver and
 * letterbox, and each call of orbchain_probe() has ProbeJson walk the world afresh. Positions go
 * from world to screen through the driver and on to the canvas through the letterbox; labels need
 * only the second step.
 */
#include "orbchain-web/Probe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "core/Sphere.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ui.h"
#include "shooter/BallShooter.h"

namespace webgame {
namespace {

eng::HeadlessDriver* probedDriver = nullptr;
const eng::draw::Letterbox* probedLetterbox = nullptr;

// Two numbers in braces make a JSON array, [x, y].
nlohmann::json Point(eng::Vec2 at) { return {at.x, at.y}; }

}  // namespace

std::string ProbeJson(eng::HeadlessDriver& driver, const eng::draw::Letterbox& letterbox) {
  auto onCanvas = [&](eng::Vec3 world) { return letterbox.ToWindow(driver.ToScreen(world)); };
  nlohmann::json probe;
  const eng::Camera* camera = eng::Camera::main();
  // Canvas pixels per world unit. A screen 1000 high with orthographicSize 5 gives 1000 / 10 =
  // 100, and a letterbox scale of 0.5 makes it 50. Without a camera it is 0, and so is ballRadius.
  float ppu = camera ? camera->screenSize().y / (2 * camera->orthographicSize) * letterbox.scale : 0;
  probe["ballRadius"] = Brivel::Sphere::RADIUS * ppu;
  probe["balls"] = nlohmann::json::array();
  probe["paths"] = nlohmann::json::array();
  for (Brivel::SphereController* controller : Brivel::SphereController::All()) {
    // Balls of all controllers share one flat list, whereas each controller adds a path of its
    // own, even an empty one.
    for (const auto& sphere : controller->spheres)
      if (sphere && Brivel::Utils::IsNormalBall(*sphere)) {
        eng::Vec2 at = onCanvas(sphere->transform().position());
        probe["balls"].push_back({{"x", at.x}, {"y", at.y}, {"type", static_cast<int>(sphere->type)}});
      }
    nlohmann::json path = nlohmann::json::array();
    for (eng::Vec3 point : controller->Waypoints()) path.push_back(Point(onCanvas(point)));
    probe["paths"].push_back(path);
  }
  // Without a shooter the keys cannon, shots, aim and loaded are absent.
  if (Brivel::BallShooter* shooter = Brivel::BallShooter::instance) {
    probe["cannon"] = Point(onCanvas(shooter->transform().position()));
    probe["shots"] = shooter->shotsFired;
    probe["aim"] = {shooter->currentDirection.x, shooter->currentDirection.y};  // world space, y up
    probe["loaded"] = nlohmann::json::array();
    // An empty slot is written as -1, so positions in the list match the slots.
    for (const auto& slot : shooter->slots)
      probe["loaded"].push_back(slot.sphere ? static_cast<int>(slot.sphere->type) : -1);
  }
  // The labels shown, where they are drawn: a test taps a button by its caption.
  probe["texts"] = nlohmann::json::array();
  for (eng::UiText* text : driver.world().FindObjectsOfType<eng::UiText>()) {
    if (!text->enabled() || !text->gameObject().activeInHierarchy() || text->text.empty()) continue;
    // Labels less than half opaque count as not shown.
    if (eng::GroupStateOf(text->gameObject()).alpha < 0.5f) continue;
    if (std::optional<eng::UiFrame> frame = eng::FrameOf(text->gameObject()))
      probe["texts"].push_back({{"text", text->text}, {"at", Point(letterbox.ToWindow(frame->screenRect().center()))}});
  }
  return probe.dump();
}

// Keeps bare pointers: both objects must outlive later probes, and a driver must come with its
// letterbox. A null driver makes the probe answer "{}".
void SetProbed(eng::HeadlessDriver* driver, const eng::draw::Letterbox* letterbox) {
  probedDriver = driver;
  probedLetterbox = letterbox;
}

}  // namespace webgame

// For the page's JavaScript; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orbchain_probe() {
  static std::string text;
  text = webgame::probedDriver ? webgame::ProbeJson(*webgame::probedDriver, *webgame::probedLetterbox) : "{}";
  return text.c_str();
}
