#pragma once
// Runs a world without a window: builds a scene, steps fixed frames and feeds scripted input.
// Nothing is drawn or played; tests read the data components and the audio log instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace eng {

// One input event and the frame that first sees it (the world's frame count during that frame).
struct ScriptedInput {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key };
  std::uint64_t frame = 0;
  Kind kind = Kind::PointerDown;
  Vec2 position{};  // screen pixels, origin bottom-left
  Key key = Key::None;
};

class InputScript {
 public:
  // Events of one frame keep the order they were added in.
  void Add(ScriptedInput event);
  void Down(std::uint64_t frame, Vec2 position) { Add({frame, ScriptedInput::Kind::PointerDown, position}); }
  void Move(std::uint64_t frame, Vec2 position) { Add({frame, ScriptedInput::Kind::PointerMove, position}); }
  void Up(std::uint64_t frame, Vec2 position) { Add({frame, ScriptedInput::Kind::PointerUp, position}); }
  void KeyDown(std::uint64_t frame, Key key) { Add({frame, ScriptedInput::Kind::Key, {}, key}); }

  // Feeds the events due by this frame that have not been fed; a late one is fed at once.
  void FeedDue(std::uint64_t frame, Input& input);
  bool finished() const { return next_ == events_.size(); }
  const std::vector<ScriptedInput>& events() const { return events_; }

 private:
  std::vector<ScriptedInput> events_;
  std::size_t next_ = 0;
};

class HeadlessDriver {
 public:
  HeadlessDriver();                       // owns a new world
  explicit HeadlessDriver(World& world);  // drives one owned elsewhere
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  World& world() { return world_; }
  InputScript& script() { return script_; }
  void SetScreenSize(Vec2 pixels) { world_.display().SetScreenSize(pixels); }

  // --- scenes
  void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
  // Asks for the scene and steps the one frame at whose end it is built.
  void LoadScene(int buildIndex);
  // Builds objects into the world now, outside any scene load.
  void Build(const SceneBuilder& build) { build(world_); }

  // --- the fixed clock
  void Step(int frames = 1);
  // As many frames as cover the seconds of real time (rounded up).
  void StepSeconds(float seconds);
  // Steps until the condition holds after a frame; false when maxFrames pass first.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  std::uint64_t frame() const { return world_.frameCount(); }
  std::uint64_t nextFrame() const { return world_.frameCount() + 1; }

  // --- input for the coming frames (added to the script)
  void PointerDown(Vec2 screen) { script_.Down(nextFrame(), screen); }
  void PointerMove(Vec2 screen) { script_.Move(nextFrame(), screen); }
  void PointerUp(Vec2 screen) { script_.Up(nextFrame(), screen); }
  void PressKey(Key key) { script_.KeyDown(nextFrame(), key); }
  void PressBack() { PressKey(Key::Escape); }
  // Down on the next frame, up on the one after.
  void Tap(Vec2 screen);
  void TapAt(Vec3 worldPoint) { Tap(ToScreen(worldPoint)); }
  // Down on the next frame, moving evenly over `frames` frames, up on the frame after the last move.
  void Drag(Vec2 from, Vec2 to, int frames);
  // World to screen through the main camera; throws std::logic_error when there is none.
  Vec2 ToScreen(Vec3 worldPoint) const;

 private:
  std::unique_ptr<World> owned_;
  World& world_;
  InputScript script_;
};

}  // namespace eng
