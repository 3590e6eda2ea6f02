/*
 * Applies frame rate, log and preference settings on waking and lets the back key offer the quit
 * dialog. Logo works beside it: Start runs a routine that prepares and plays the video, the
 * video's end event calls OnMovieFinished, and that fades the logo out and the menu in, repeats
 * the log and frame rate settings, opens the tutorial and starts analytics.
 */
#include "shell/FirstSceneController.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/Analytics.h"
#include "progress/CProtectedPrefs.h"
#include "shell/Application.h"
#include "shell/DialogController.h"
#include "ui/TutorialContainer.h"
#include "ui/VideoPlayer.h"

namespace Brivel {

FirstSceneController* FirstSceneController::instance = nullptr;

void FirstSceneController::Awake() {
  instance = this;
  Application::targetFrameRate = kFrameRate;
  eng::Log::SetEnabled(false);
  CProtectedPrefs::useRijndael(true);
}

void FirstSceneController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FirstSceneController::Update() {
  DialogController* dialogs = DialogController::instance;
  // While a dialog is current the key is left to Dialog::Update, so REPLACE_CURRENT finds nothing
  // to replace here.
  if (dialogs && world().input().backKeyDown() && !dialogs->IsDialogShowing())
    dialogs->ShowDialog(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
}

void Logo::Start() { StartRoutine(PlayVideo()); }

eng::Routine Logo::PlayVideo() {
  _videoPlayer = gameObject().GetComponentInChildren<ui::VideoPlayer>();
  if (!_videoPlayer) co_return;
  eng::Ref<Logo> self(this);
  // Attached before the video starts, so its end cannot be missed; the tested reference covers a
  // logo already destroyed.
  _videoPlayer->loopPointReached.AddListener([self](ui::VideoPlayer&) {
    if (self) self->OnMovieFinished();
  });
  _videoPlayer->audioOutputMode = ui::VideoPlayer::AudioOutputMode::AudioSource;
  _videoPlayer->controlledAudioTrackCount = 1;
  _videoPlayer->audioTrackEnabled = true;
  _videoPlayer->targetAudioSource = world().FindObjectOfType<eng::AudioSource>();
  _videoPlayer->Prepare();
  while (_videoPlayer && !_videoPlayer->isPrepared()) co_await eng::NextFrame();
  // The wait spans frames, in which the player may have been destroyed.
  if (_videoPlayer) _videoPlayer->Play();
}

namespace {
// Starts from the group's present alpha: a group already at 1 shows no fade towards 1.
void FadeGroup(eng::SceneObject& object, float to) {
  auto* group = object.GetComponent<eng::UiCanvasGroup>();
  if (!group) group = &object.AddComponent<eng::UiCanvasGroup>();
  eng::Ref<eng::UiCanvasGroup> target(group);
  object.world().tweens().ValueTo(object, group->alpha, to,
                                  [target](float alpha) {
                                    if (target) target->alpha = alpha;
                                  },
                                  {.time = Logo::kFadeSeconds, .realTime = true});
}
}  // namespace

void Logo::OnMovieFinished() {
  FadeGroup(gameObject(), 0);
  if (Menu) {
    Menu->SetActive(true);
    FadeGroup(*Menu, 1);
  }
  eng::Log::SetEnabled(false);
  Application::targetFrameRate = FirstSceneController::kFrameRate;
  Application::neverSleep = true;
  if (auto* tutorial = world().FindObjectOfType<ui::TutorialContainer>()) tutorial->OpenFirstTime();
  // Collection is switched on from the callback, after the dependency check has answered.
  eng::Analytics::Instance().CheckDependencies(
      [](eng::DependencyStatus) { eng::Analytics::Instance().SetCollectionEnabled(true); });
}

}  // namespace Brivel
