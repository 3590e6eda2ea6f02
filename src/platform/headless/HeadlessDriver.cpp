/*
 * Drives a world frame by frame and turns gestures into input events queued for frames yet to run.
 * Gestures only add to the script; Step feeds the events due for the coming frame and then lets
 * the world run it. Scene loads and waits go through the same Step, so queued input is delivered
 * during them too.
 */
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Camera.h"

namespace eng {

// The search starts at next_, so a late event lands among those still to be fed and not behind the
// ones already passed, where it would be lost.
void InputScript::Add(ScriptedInput event) {
  // After the last event of the same or an earlier frame, so one frame's events keep their order.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.frame,
                             [](std::uint64_t frame, const ScriptedInput& e) { return frame < e.frame; });
  events_.insert(at, event);
}

void InputScript::FeedDue(std::uint64_t frame, Input& input) {
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const ScriptedInput& event = events_[next_];
    switch (event.kind) {
      case ScriptedInput::Kind::PointerDown:
        input.PointerDown(event.position);
        break;
      case ScriptedInput::Kind::PointerMove:
        input.PointerMove(event.position);
        break;
      case ScriptedInput::Kind::PointerUp:
        input.PointerUp(event.position);
        break;
      case ScriptedInput::Kind::Key:
        input.PressKey(event.key);
        break;
    }
  }
}

HeadlessDriver::HeadlessDriver() : owned_(std::make_unique<World>()), world_(*owned_) {}

HeadlessDriver::HeadlessDriver(World& world) : world_(world) {}

void HeadlessDriver::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
  world_.RegisterScene(buildIndex, std::move(name), std::move(build));
}

void HeadlessDriver::LoadScene(int buildIndex) {
  world_.LoadScene(buildIndex);
  Step();
}

void HeadlessDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    script_.FeedDue(nextFrame(), world_.input());
    world_.Step();
  }
}

void HeadlessDriver::StepSeconds(float seconds) {
  // A hair of tolerance so that 0.5 s is 30 frames, not 31 from rounding of the step.
  Step(static_cast<int>(std::ceil(seconds / kFixedStep - 1e-4f)));
}

// The condition is first asked after one step, so a state that already holds still costs a frame.
bool HeadlessDriver::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (done()) return true;
  }
  return false;
}

void HeadlessDriver::Tap(Vec2 screen) {
  script_.Down(nextFrame(), screen);
  script_.Up(nextFrame() + 1, screen);
}

void HeadlessDriver::Drag(Vec2 from, Vec2 to, int frames) {
  std::uint64_t start = nextFrame();
  script_.Down(start, from);
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    script_.Move(start + static_cast<std::uint64_t>(i), from + (to - from) * t);
  }
  // With frameCount at 10 and 4 frames: down on 11, moves on 12 to 15 a quarter of the way each,
  // up on 16. The clamp keeps a negative count from wrapping when made unsigned.
  script_.Up(start + static_cast<std::uint64_t>(std::max(frames, 0)) + 1, to);
}

Vec2 HeadlessDriver::ToScreen(Vec3 worldPoint) const {
  Camera* camera = world_.display().mainCamera();
  if (!camera) throw std::logic_error("the scene has no camera to aim through");
  Vec3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y};
}

}  // namespace eng
