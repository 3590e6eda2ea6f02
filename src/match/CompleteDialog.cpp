#include "match/CompleteDialog.h"

#include <algorithm>
#include <string>

#include "match/CProgress.h"
#include "match/MainController.h"
#include "match/ScoreNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tournament/TournamentPlatform.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"
#include "shell/BaseController.h"
#include "shell/CUtils.h"
#include "shell/Texts.h"

namespace Brivel {

void CompleteDialog::Start() {
  Dialog::Start();
  fromMap = CUtils::MatchFromMap;
  if (MainController* match = MainController::instance) {
    won = match->isWin;
    level_ = match->level;
    starsEarned = StarsFor(won, match->progress ? match->progress->GetReachedTarget() : 0);
  }
  // Only a campaign match moves the campaign; a platform match leaves every progress key as it was.
  if (fromMap && won) {
    LevelController::RecordWin(level_, starsEarned);
    if (CProtectedPrefs::HasStore()) CProtectedPrefs::Save();
  }
  ShowResult();
  StartRoutine(CountUp());
}

void CompleteDialog::ShowResult() {
  if (title) SetText(*title, won ? kWonTitle : kLostTitle);
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i])
      if (auto* image = stars[i]->GetComponent<eng::UiImage>())
        image->color = static_cast<int>(i) < starsEarned ? kStarLit : kStarUnlit;
  if (platformButtons) platformButtons->SetActive(!fromMap);
  if (mapButtons) mapButtons->SetActive(fromMap);
  if (nextButton) nextButton->SetActive(fromMap && won && HasLevel(level_ + 1));
}

bool CompleteDialog::HasLevel(int level) {
  return world().FindAsset("Level_" + std::to_string(level), ".json").has_value();
}

eng::Routine CompleteDialog::CountUp() {
  co_await eng::WaitSeconds(kCountDelaySeconds);
  if (ScoreNumber::instance) score = ScoreNumber::instance->Number();
  int shown = 0;
  int step = CountStep(score);
  while (shown < score) {
    shown = std::min(shown + step, score);
    if (scoreText) SetText(*scoreText, std::to_string(shown));
    co_await eng::WaitSeconds(kStepSeconds);
  }
  if (scoreAnim) scoreAnim->SetTrigger("animate");
  // A campaign result waits for the player's choice; it has no platform to report to.
  if (fromMap) co_return;
  co_await eng::WaitSeconds(kSubmitDelaySeconds);
  if (!submit) SubmitScore();
}

void CompleteDialog::SubmitScore() {
  submit = true;
  CUtils::DoLoadScene(BaseController::kReturnSceneIndex);
  // The match's store changes (its attempt, the boosters spent) are made durable before the score reaches
  // the platform's ledger: the return scene's own flush comes a frame later, and a crash in between would
  // leave a reported match the store does not know. A store that cannot be saved is said so and the score
  // still goes to the platform, which decides (the programs' platform reports nothing it cannot save first).
  if (CProtectedPrefs::HasStore()) {
    try {
      CProtectedPrefs::Save();
    } catch (const eng::StoreError& error) {
      eng::Log::Error(std::string("the store could not be saved before the score: ") + error.what());
    }
  }
  if (eng::TournamentPlatform::HasInstance()) eng::TournamentPlatform::Instance().ReportMatchScore(score);
}

void CompleteDialog::OnNextLevelClick() {
  if (submit) return;
  submit = true;
  LevelController::SetCurrentLevel(level_ + 1);
  CUtils::LoadScene(BaseController::kGameSceneIndex, true);
}

void CompleteDialog::OnRetryClick() {
  if (submit) return;
  submit = true;
  LevelController::SetCurrentLevel(level_);
  CUtils::LoadScene(BaseController::kGameSceneIndex, true);
}

void CompleteDialog::OnMapClick() {
  if (submit) return;
  submit = true;
  CUtils::LoadScene(kMapSceneIndex, true);
}

}  // namespace Brivel
