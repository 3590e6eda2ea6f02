#include "match/MainController.h"

#include "core/SphereController.h"
#include "match/ScoreNumber.h"
#include "platform/engine/World.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace Brivel {

MainController* MainController::instance = nullptr;

void MainController::Awake() {
  BaseController::Awake();
  instance = this;
}

void MainController::Start() { BaseController::Start(); }

void MainController::Update() { state = &GameState::states; }

void MainController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MainController::OnCompletePath(int) {
  ++numCompletePaths;
  if (numCompletePaths != numPaths) return;
  isWin = true;
  float delay = completeTime - eng::Time::time();
  if (delay <= 0)
    OnComplete();
  else
    Invoke([this] { OnComplete(); }, delay);
}

void MainController::SetCompleteTime(float time) {
  if (time > completeTime) completeTime = time;
}

void MainController::OnComplete() {
  if (status == Status::Completed) return;
  status = Status::Completed;
  Sound::Play(isWin ? Sound::Others::Win : Sound::Others::Fail, 0.5f);
}

void MainController::IncreaseFallingHole() {
  if (status != Status::Playing) return;
  ++numBallFallHoles_;
  if (numBallFallHoles_ < kFallLimit) return;
  isWin = false;
  OnComplete();
}

void MainController::GiveCompliment(const Sphere::List& group) {
  lastSuccessShootTime = eng::Time::time();
  ++numContinuousExplode;
  (void)group;
}

void MainController::GiveCompliment(eng::Vec3, int bonus) {
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(bonus);
}

void MainController::OnCannonShoot() {
  if (lastShootTime > lastSuccessShootTime) numContinuousExplode = 0;
  lastShootTime = eng::Time::time();
}

void MainController::Backward() {}

void MainController::PauseByItem() {}

int MainController::GetTotalBalls() const {
  int total = 0;
  for (const auto& controller : sphereControllers)
    if (controller) total += static_cast<int>(controller->spheres.size());
  return total;
}

void MainController::SpawnRandomItem(const Sphere::List&) {}

}  // namespace Brivel
