/*
 * Steps through the states of a controller, one animator at a time. Each Update takes at most one
 * transition, then adds the frame's time and, if the state has ended, runs its end event and moves
 * on to the next state. States are held as an index into the controller, with -1 for none, and
 * Enter makes every move into a state. Enter also counts the entries, which is how RunToEnd
 * notices that an end event has moved the animator itself.
 */
#include "platform/engine/Animator.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {
namespace {
// Sums of frame times fall slightly short through rounding. With this, 0.9999995 already ends a
// state of length 1, not one frame later.
constexpr double kClockTolerance = 1e-6;
// A looping state far shorter than a frame could otherwise spin; the rest waits for the next frame.
constexpr int kMaxEndsPerFrame = 16;
}  // namespace

// Unknown names are logged but not refused: such a transition is later not taken, and such a next
// state counts as none. A null controller is allowed and leaves the animator without a state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  auto check = [&](const std::string& name, std::string_view what) {
    if (!name.empty() && FindState(name) < 0)
      Log::Error("animator on \"" + gameObject().name() + "\": " + std::string(what) + " names no state \"" + name +
                 "\"");
  };
  // Stays true while every transition waits for a trigger, which lets TakeTransition return at
  // once when none is set.
  triggersOnly_ = true;
  auto checkTransition = [&](const AnimatorTransition& transition) {
    check(transition.to, "a transition");
    triggersOnly_ = triggersOnly_ && !transition.trigger.empty();
  };
  if (controller_) {
    check(controller_->defaultState, "the default state");
    for (const AnimatorTransition& transition : controller_->anyState) checkTransition(transition);
    for (const AnimatorState& state : controller_->states) {
      check(state.next, "a next state");
      for (const AnimatorTransition& transition : state.transitions) checkTransition(transition);
    }
  }
  Reset();
}

// ---------------------------------------------------------------- parameters

Animator::Flag& Animator::Flags::Add(std::string_view name) {
  // The first kInline flags lie in the object itself and later ones in more_. Add does not look
  // for duplicates; FlagOf searches before it calls this. Use the reference before adding another
  // flag, as growth may move it.
  Flag& flag = count_ < kInline ? inline_[count_] : more_.emplace_back();
  flag = Flag{std::string(name), false};
  ++count_;
  return flag;
}

Animator::Flag& Animator::FlagOf(Flags& flags, std::string_view name) {
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i].name == name) return flags[i];
  return flags.Add(name);
}

const Animator::Flag* Animator::FindFlag(const Flags& flags, std::string_view name) {
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i].name == name) return &flags[i];
  return nullptr;
}

void Animator::SetTrigger(std::string_view name) { FlagOf(triggers_, name).value = true; }

// Unlike SetTrigger, this adds no flag for a name not seen before.
void Animator::ResetTrigger(std::string_view name) {
  for (std::size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i].name == name) triggers_[i].value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Flag* flag = FindFlag(triggers_, name);
  return flag && flag->value;
}

void Animator::SetBool(std::string_view name, bool value) { FlagOf(bools_, name).value = value; }

bool Animator::GetBool(std::string_view name) const {
  const Flag* flag = FindFlag(bools_, name);
  return flag && flag->value;
}

// ---------------------------------------------------------------- states

int Animator::FindState(std::string_view name) const {
  if (!controller_) return -1;
  const auto& states = controller_->states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the controller's own list, so it is good only while that controller is
// held.
const AnimatorState* Animator::Current() const {
  return controller_ && state_ >= 0 ? &controller_->states[static_cast<std::size_t>(state_)] : nullptr;
}

const std::string& Animator::currentStateName() const {
  // Static, because the method returns a reference that has to outlive the call.
  static const std::string none;
  const AnimatorState* state = Current();
  return state ? state->name : none;
}

float Animator::normalizedTime() const {
  const AnimatorState* state = Current();
  return state && state->length > 0 ? static_cast<float>(time_ / state->length) : 0.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  int index = FindState(stateName);
  if (index < 0) {
    Log::Error("animator on \"" + gameObject().name() + "\" has no state \"" + std::string(stateName) + "\"");
    return;
  }
  // The start is a share of the length: 0.5 in a state of length 2 starts at 1, and negative
  // values start at 0. An unknown name has returned above, with the current state still running.
  Enter(index, std::max(0.0f, normalizedTime) * controller_->states[static_cast<std::size_t>(index)].length);
}

void Animator::Enter(int state, double time) {
  state_ = state;
  time_ = time;
  ended_ = false;
  // Counts a return into the same state too, which comparing state_ would miss.
  ++entries_;
}

void Animator::Reset() {
  for (std::size_t i = 0; i < triggers_.size(); ++i) triggers_[i].value = false;
  for (std::size_t i = 0; i < bools_.size(); ++i) bools_[i].value = false;
  state_ = -1;
  if (!controller_ || controller_->states.empty()) return;
  // An empty or unknown default gives -1, which max turns into the first state.
  Enter(std::max(0, FindState(controller_->defaultState)), 0);
}

void Animator::OnDisable() { Reset(); }

// ---------------------------------------------------------------- the frame

void Animator::Update() {
  if (!Current()) return;
  // Comes before the time is added, so a state entered here already gets this frame's time.
  TakeTransition();
  float delta = updateMode == AnimatorUpdateMode::UnscaledTime ? world().unscaledDeltaTime() : world().deltaTime();
  // A negative speed counts as 0, so time does not run backward.
  if (!ended_) time_ += static_cast<double>(delta) * std::max(0.0f, speed);
  if (AtEnd()) RunToEnd();  // most frames fall inside a state
}

// A trigger name takes precedence and the bool is then ignored; a transition with neither name
// never holds.
bool Animator::Holds(const AnimatorTransition& transition) {
  if (!transition.trigger.empty()) {
    for (std::size_t i = 0; i < triggers_.size(); ++i)
      if (triggers_[i].value && triggers_[i].name == transition.trigger) return true;
    return false;
  }
  // A bool never set reads as false, so a transition waiting for false holds from the start.
  return !transition.boolName.empty() && GetBool(transition.boolName) == transition.boolValue;
}

bool Animator::TakeTransition() {
  bool anyTriggerSet = false;
  for (std::size_t i = 0; i < triggers_.size(); ++i) anyTriggerSet = anyTriggerSet || triggers_[i].value;
  if (!anyTriggerSet && triggersOnly_) return false;
  auto take = [&](const AnimatorTransition& transition, bool fromAnyState) {
    // Whether it holds is asked first: most frames nothing is set, and finding the state compares names.
    if (!anyTriggerSet && !transition.trigger.empty()) return false;
    if (!Holds(transition)) return false;
    int target = FindState(transition.to);
    // Without this a bool left true would restart the same state from any state on every frame.
    // The trigger of a refused transition stays set, since it is cleared only below.
    if (target < 0 || (fromAnyState && target == state_)) return false;
    if (!transition.trigger.empty()) ResetTrigger(transition.trigger);
    Enter(target, 0);
    return true;
  };
  // These go before the state's own transitions, and within a list the first that holds wins.
  for (const AnimatorTransition& transition : controller_->anyState)
    if (take(transition, true)) return true;
  for (const AnimatorTransition& transition : Current()->transitions)
    if (take(transition, false)) return true;
  return false;
}

// Needs a current state. One with a length of 0 or less never ends.
bool Animator::AtEnd() const {
  const AnimatorState& state = *Current();
  return !(state.length <= 0 || ended_ || time_ + kClockTolerance < state.length);  // NaN counts as at the end
}

// Called only at the end of a state (Update asks first).
void Animator::RunToEnd() {
  auto keep = controller_;  // an end event may replace the controller while its state is in use
  // A loop of length 0.01 given 0.5 in one frame ends sixteen times, using 0.16; the other 0.34
  // stays in time_.
  for (int i = 0; i < kMaxEndsPerFrame; ++i) {
    if (i > 0 && !AtEnd()) return;
    const AnimatorState& state = *Current();
    // Time past the end carries over: at 1.3 in a state of length 1, the next starts at 0.3.
    // Ending within the tolerance would give a negative value, hence the max.
    double leftover = std::max(0.0, time_ - state.length);
    std::uint64_t entry = entries_;
    int next = FindState(state.next);
    if (next < 0) {  // no next state: hold at the end
      time_ = state.length;
      // Makes AtEnd false from now on, so the end event runs once per entry and not on every frame
      // of the hold.
      ended_ = true;
    }
    if (state.onEnd) {
      state.onEnd(*this);
      // The event may have destroyed the animator, entered a state or left it with none. Going on
      // would then override what the event chose.
      if (!IsAlive() || entries_ != entry || !Current()) return;
    }
    if (next < 0) return;
    Enter(next, leftover);
  }
}

}  // namespace eng
