#include "match/ScoreNumber.h"

#include "match/MainController.h"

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
  if (!MainController::instance || MainController::instance->status != MainController::Status::Playing) return;
  _number += points;
  Show();
}

void ScoreNumber::Show() {}

}  // namespace Brivel
