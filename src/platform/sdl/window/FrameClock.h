#pragma once
// Turns real time into fixed simulation steps: the time that passed, in whole steps, carrying the rest
// to the next frame; after a stall at most a few steps run and the time beyond is let go, so a slow
// frame never snowballs into slower ones.
namespace eng::sdl {

class FrameClock {
 public:
  explicit FrameClock(double stepSeconds, int maxStepsPerFrame = 4) : step_(stepSeconds), maxSteps_(maxStepsPerFrame) {}

  int StepsFor(double elapsedSeconds) {
    carried_ += elapsedSeconds > 0 ? elapsedSeconds : 0;
    int steps = static_cast<int>(carried_ / step_);
    if (steps > maxSteps_) {
      carried_ = 0;
      return maxSteps_;
    }
    carried_ -= steps * step_;
    return steps;
  }

  // How far real time has run past the last step, as a fraction of a step in [0, 1): where between the
  // last two steps' states a drawn frame stands.
  double Blend() const { return carried_ / step_; }

 private:
  double step_;
  int maxSteps_;
  double carried_ = 0;
};

}  // namespace eng::sdl
