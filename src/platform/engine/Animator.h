#pragma once
// Small state machines defined by a template: states with a length and a next state, triggers
// and booleans that move between them, a playback speed, and events at a state's end.
//
// Each Update (frame step 5) the animator
//   1. takes the first transition of the current state whose condition holds (the any-state ones
//      first); a trigger it fires on is consumed, and the new state starts at time 0;
//   2. advances the state's time by delta × speed (game or real delta, by update mode);
//   3. when the time reaches the state's length: runs the state's end event, then enters `next`
//      with the time left over (a state may name itself to loop); without a next it holds at its end.
// A trigger that no transition of the current state uses stays set until one consumes it or it is
// reset, so a "close" set during a show animation fires once the show has ended. Deactivating the
// object or disabling the animator resets it: default state, triggers cleared, booleans false.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace eng {

class Animator;

struct AnimatorTransition {
  std::string to;
  std::string trigger;   // fires when this trigger is set, and consumes it
  std::string boolName;  // otherwise: fires while this boolean equals boolValue
  bool boolValue = true;

  static AnimatorTransition OnTrigger(std::string trigger, std::string to) {
    return {.to = std::move(to), .trigger = std::move(trigger)};
  }
  static AnimatorTransition OnBool(std::string name, bool value, std::string to) {
    return {.to = std::move(to), .boolName = std::move(name), .boolValue = value};
  }
};

struct AnimatorState {
  std::string name;
  float length = 0;  // seconds at speed 1; 0 stays in the state until a transition
  std::string next;  // entered when the length runs out; empty holds at the end
  std::vector<AnimatorTransition> transitions;
  // Runs when the length runs out (every cycle of a looping state). It may destroy the object.
  std::function<void(Animator&)> onEnd;
};

struct AnimatorController {
  std::vector<AnimatorState> states;
  std::string defaultState;                  // empty: the first state
  std::vector<AnimatorTransition> anyState;  // checked from every state before its own
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  // Shared by every copy of a template; enters the default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  void SetController(AnimatorController controller) {
    SetController(std::make_shared<const AnimatorController>(std::move(controller)));
  }
  const AnimatorController* controller() const { return controller_.get(); }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  float speed = 1;  // multiplies state time; negative counts as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // A state's place in the controller's list (−1: none), and the current one's: a state asked after
  // every frame is tested by its place rather than by its name.
  int FindState(std::string_view name) const;
  int currentState() const { return state_; }
  // Time in the current state over its length: 0 at its start, 1 at its end; 0 for a state of length 0.
  float normalizedTime() const;
  // Jumps to a state at the given normalised time; an unknown name is logged and ignored.
  void Play(std::string_view stateName, float normalizedTime = 0);

  void Update() override;
  void OnDisable() override;

 private:
  struct Flag {
    std::string name;
    bool value = false;
  };
  // The triggers or booleans named so far. The first few live inside the animator, so that setting
  // one in play allocates nothing: an animator names one or two.
  class Flags {
   public:
    std::size_t size() const { return count_; }
    Flag& operator[](std::size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }
    const Flag& operator[](std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    Flag& Add(std::string_view name);

   private:
    static constexpr std::size_t kInline = 2;
    std::array<Flag, kInline> inline_;
    std::vector<Flag> more_;
    std::size_t count_ = 0;
  };

  const AnimatorState* Current() const;
  void Enter(int state, double time);
  void Reset();
  bool TakeTransition();
  bool Holds(const AnimatorTransition& transition);
  bool AtEnd() const;  // of the current state, with its end not yet run
  void RunToEnd();
  static Flag& FlagOf(Flags& flags, std::string_view name);
  static const Flag* FindFlag(const Flags& flags, std::string_view name);

  std::shared_ptr<const AnimatorController> controller_;
  // Every transition of the controller waits on a trigger: while none is set, none is looked at.
  bool triggersOnly_ = false;
  int state_ = -1;
  double time_ = 0;
  bool ended_ = false;         // a state without a next has run its end event
  std::uint64_t entries_ = 0;  // counts state entries, so an end event that jumps is noticed
  Flags triggers_;
  Flags bools_;
};

}  // namespace eng
