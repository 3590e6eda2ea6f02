/*
 * Adds each balance increase to the stored leaderboard score through a listener held from Awake to
 * OnDestroy; left in place, it would count credits twice beside a successor's.
 */
#include "shell/JobWorker.h"

#include "progress/CurrencyController.h"
#include "shell/CUtils.h"

namespace Brivel {

JobWorker* JobWorker::instance = nullptr;

void JobWorker::Awake() {
  instance = this;
  creditListener_ = CurrencyController::onBallanceIncreased.AddListener(
      [](int amount) { CUtils::SetLeaderboardScore(CUtils::GetLeaderboardScore() + amount); });
}

void JobWorker::OnDestroy() {
  CurrencyController::onBallanceIncreased.RemoveListener(creditListener_);
  if (instance == this) instance = nullptr;
}

}  // namespace Brivel
