#include "match/CompleteDialog.h"

#include <algorithm>
#include <string>

#include "match/ScoreNumber.h"
#include "platform/tournament/TournamentPlatform.h"
#include "progress/CProtectedPrefs.h"
#include "shell/BaseController.h"
#include "shell/CUtils.h"
#include "shell/Texts.h"

namespace Brivel {

void CompleteDialog::Start() {
  Dialog::Start();
  StartRoutine(CountUp());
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
  co_await eng::WaitSeconds(kSubmitDelaySeconds);
  if (!submit) SubmitScore();
}

void CompleteDialog::SubmitScore() {
  submit = true;
  CUtils::DoLoadScene(BaseController::kReturnSceneIndex);
  // The match's store changes (its attempt, the boosters spent) are made durable before the score reaches
  // the platform's ledger: the return scene's own flush comes a frame later, and a crash in between would
  // leave a reported match the store does not know.
  if (CProtectedPrefs::HasStore()) CProtectedPrefs::Save();
  if (eng::TournamentPlatform::HasInstance()) eng::TournamentPlatform::Instance().ReportMatchScore(score);
}

}  // namespace Brivel
