/*
 * Translates batches of window events into queued game inputs, with a swap request turned into a
 * click on the cannon. Stepped must follow each game step: until it runs, clicked_ holds back
 * pointer moves and further swaps. mouse_ keeps following the real pointer meanwhile, so Stepped
 * can put it back.
 */
#include "orbchain/WindowInput.h"

#include "host/Inputs.h"
#include "match/MainController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/window/Window.h"
#include "shell/DialogController.h"
#include "shooter/BallShooter.h"

namespace desktop {

std::optional<eng::Vec2> CannonOnBoard() {
  const Brivel::MainController* match = Brivel::MainController::instance;
  const Brivel::BallShooter* shooter = Brivel::BallShooter::instance;
  const eng::Camera* camera = eng::Camera::main();
  if (!match || match->status != Brivel::MainController::Status::Playing || !shooter || !camera) return std::nullopt;
  if (Brivel::DialogController::instance && Brivel::DialogController::instance->IsDialogShowing()) return std::nullopt;
  // The shooter's parent marks the place if there is one, otherwise the shooter itself.
  const eng::Transform* cannon = shooter->transform().parent();
  eng::Vec3 at = camera->WorldToScreenPoint(cannon ? cannon->position() : shooter->transform().position());
  return eng::Vec2{at.x, at.y};
}

void WindowInput::Queue(const eng::sdl::WindowEvents& events, host::Inputs& inputs) {
  for (const eng::sdl::PointerAction& action : events.pointer) {
    // Recorded before the skip below, so held-back moves still count towards the position restored
    // later.
    mouse_ = action.position;
    // Until a step has seen the click on the cannon, a move would carry its press away from the cannon;
    // the pointer goes to where the mouse is afterwards.
    if (action.kind == eng::sdl::PointerAction::Kind::Move && clicked_) continue;
    if (action.kind == eng::sdl::PointerAction::Kind::Down) inputs.PointerDown(action.position);
    if (action.kind == eng::sdl::PointerAction::Kind::Move) inputs.PointerMove(action.position);
    if (action.kind == eng::sdl::PointerAction::Kind::Up) inputs.PointerUp(action.position);
  }
  if (events.pointerOver) inputs.PointerOver(*events.pointerOver);
  if (events.back || (events.pause && Brivel::MainController::instance)) inputs.Back();
  // Two swap requests before a step make one click. Without a cannon to click, the request is
  // dropped and clicked_ stays false.
  if (events.swap && !clicked_) {
    if (std::optional<eng::Vec2> cannon = CannonOnBoard()) {
      inputs.PointerDown(*cannon);
      inputs.PointerUp(*cannon);
      clicked_ = true;
    }
  }
}

void WindowInput::Stepped(host::Inputs& inputs) {
  if (!clicked_) return;
  clicked_ = false;
  // mouse_ is empty until the first pointer action; the pointer then stays on the cannon.
  if (mouse_) inputs.PointerMove(*mouse_);
}

}  // namespace desktop
