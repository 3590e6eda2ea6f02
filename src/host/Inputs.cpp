/*
 * Empties the queue of waiting inputs into the world's input, oldest first, turning points between
 * screen and world space where needed. Both deliveries set the pointer-over state before the
 * queued inputs and clear the queue after them. Outside a match a window's pixels go through as
 * they are; in a match they first become world points, which is what the record keeps.
 */
#include "host/Inputs.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/headless/HeadlessDriver.h"

namespace host {
namespace {

void Feed(eng::Input& input, InputEvent::Kind kind, eng::Vec2 screen) {
  switch (kind) {
    case InputEvent::Kind::Down:
      input.PointerDown(screen);
      break;
    case InputEvent::Kind::Move:
      input.PointerMove(screen);
      break;
    case InputEvent::Kind::Up:
      input.PointerUp(screen);
      break;
    case InputEvent::Kind::Back:
      input.PressBack();
      break;
  }
}

}  // namespace

void Inputs::DeliverToScreen(eng::HeadlessDriver& driver) {
  eng::Input& input = driver.world().input();
  // over_ outlives the delivery, so the last known state is set again at the next step.
  if (over_) input.SetPointerOver(*over_);
  for (const Pending& pending : pending_) {
    const InputEvent& event = pending.event;
    if (pending.screen || event.kind == InputEvent::Kind::Back) {
      Feed(input, event.kind, {event.x, event.y});
    } else if (eng::Camera::main()) {
      Feed(input, event.kind, driver.ToScreen({event.x, event.y, 0}));
    }
  }
  pending_.clear();
}

void Inputs::DeliverToMatch(eng::HeadlessDriver& driver, std::uint64_t frame, std::vector<InputEvent>& delivered) {
  eng::Input& input = driver.world().input();
  if (over_) input.SetPointerOver(*over_);
  for (const Pending& pending : pending_) {
    InputEvent event = pending.event;
    if (pending.stamp) event.frame = frame;
    // Back is queued with `screen` false, so a missing camera cannot drop it here.
    if (pending.screen) {
      const eng::Camera* camera = eng::Camera::main();
      if (!camera) continue;
      eng::Vec3 at = camera->ScreenToWorldPoint(eng::Vec2{event.x, event.y});
      event.x = at.x;
      event.y = at.y;
    }
    delivered.push_back(event);
    if (event.kind == InputEvent::Kind::Back)
      input.PressBack();
    else if (eng::Camera::main())
      Feed(input, event.kind, driver.ToScreen({event.x, event.y, 0}));
  }
  pending_.clear();
}

}  // namespace host
