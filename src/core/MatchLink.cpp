/*
 * Forwards a chain's events to the probe first and then to the scene's instance, each behind its
 * own null test, so the probe hears of an event before the game reacts to it. The events return
 * nothing; the two queries at the end read the instances and have a fallback answer when there is
 * none. No state is kept here.
 */
#include "core/MatchLink.h"

#include "match/MainController.h"
#include "match/ScoreNumber.h"
#include "shooter/BallShooter.h"

namespace Brivel {

void MatchLink::AddScore(int points) {
  if (probe) probe->OnAddScore(points);
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(points);
}

void MatchLink::IncreaseFallingHole() {
  if (probe) probe->OnFallingHole();
  if (MainController::instance) MainController::instance->IncreaseFallingHole();
}

void MatchLink::GiveCompliment(const Sphere::List& group) {
  if (probe) probe->OnGroupCompliment(group);
  // The probe has had its call by now; leaving here skips both the compliment and the item.
  if (!MainController::instance) return;
  MainController::instance->GiveCompliment(group);
  MainController::instance->SpawnRandomItem(group);
}

void MatchLink::GiveCompliment(eng::Vec3 position, int bonus) {
  if (probe) probe->OnBonus(position, bonus);
  if (MainController::instance) MainController::instance->GiveCompliment(position, bonus);
}

void MatchLink::SetCompleteTime(float time) {
  if (probe) probe->OnCompleteTime(time);
  if (MainController::instance) MainController::instance->SetCompleteTime(time);
}

void MatchLink::OnCompletePath(int pathIndex) {
  if (probe) probe->OnCompletePath(pathIndex);
  if (MainController::instance) MainController::instance->OnCompletePath(pathIndex);
}

void MatchLink::UpdateShooterBalls() {
  if (BallShooter::instance) BallShooter::instance->UpdateBalls();
}

// Goes to the probe alone: no scene instance is told, so without a probe the call does nothing.
void MatchLink::ReportSpawned(int path, int index, const Sphere& ball) {
  if (probe) probe->OnSpawned(path, index, ball);
}

void MatchLink::ReportCannonRefill(int shotsFired, const Sphere& ball) {
  if (probe) probe->OnCannonRefill(shotsFired, ball);
}

bool MatchLink::MatchIsOver() {
  return MainController::instance && MainController::instance->status == MainController::Status::Completed;
}

eng::Vec3 MatchLink::ShooterDirection() {
  return BallShooter::instance ? BallShooter::instance->currentDirection : eng::Vec3{0, 1, 0};
}

}  // namespace Brivel
