/*
 * Adds points to the running total, redraws it as text and passes the same points on to the
 * progress bar.
 */
#include "match/ScoreNumber.h"

#include <string>

#include "match/CProgress.h"
#include "match/MainController.h"
#include "shell/Texts.h"

namespace Brivel {

ScoreNumber* ScoreNumber::instance = nullptr;

void ScoreNumber::Awake() { instance = this; }

void ScoreNumber::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ScoreNumber::Start() {
  _number = 0;
  Show();
}

void ScoreNumber::AddScore(int points) {
  // Points arriving after the match has ended, or without a MainController, change neither the
  // total nor the bar.
  if (!MainController::instance || MainController::instance->status != MainController::Status::Playing) return;
  _number += points;
  Show();
  if (progress) progress->SetCurrent(progress->Current() + static_cast<float>(points));
}

void ScoreNumber::Show() { SetText(gameObject(), std::to_string(_number)); }

}  // namespace Brivel
