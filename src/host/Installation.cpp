/*
 * Puts the given process-wide objects in place on construction and takes them away in reverse
 * order on destruction. The settings are kept unchanged in between, so the destructor tests the
 * same pointers and undoes just what the constructor did. A shared count of standing installations
 * decides who resets the level-wide statics: the first to come and the last to go.
 */
#include "host/Installation.h"

#include "core/GameState.h"
#include "core/MatchDraws.h"
#include "core/MatchLink.h"
#include "core/SphereController.h"
#include "platform/services/Analytics.h"
#include "platform/services/SystemBrowser.h"
#include "platform/services/Vibrator.h"
#include "platform/tournament/TournamentPlatform.h"
#include "shell/Application.h"
#include "shell/CUtils.h"

namespace host {
namespace {
int g_installed = 0;  // installations standing now, the outer ones included
}  // namespace

void Installation::ResetLevelStatics() {
  Brivel::GameState::Init();  // the chain's audit with it
  Brivel::SphereController::attacks = {};
  Brivel::SphereController::currentTypes = {};
  Brivel::SphereController::beginDelayTime = 0;
  Brivel::SphereController::SetShuffleSeed(std::nullopt);
  Brivel::MatchDraws::Reset();
  Brivel::CUtils::MatchFromMap = false;  // no map match is in play when an installation begins
}

Installation::Installation(InstallationSettings settings) : settings_(std::move(settings)) {
  // An inner one leaves the statics to the outer one, whose scene may stand.
  if (g_installed++ == 0) ResetLevelStatics();
  if (settings_.store) {
    // Null here means that no store was set; the destructor hands that null back to SetStore.
    previousStore_ = Brivel::CProtectedPrefs::HasStore() ? &Brivel::CProtectedPrefs::Store() : nullptr;
    Brivel::CProtectedPrefs::SetStore(settings_.store);
    Brivel::CProtectedPrefs::Configure(settings_.prefs);
  }
  if (settings_.platform) {
    previousPlatform_ = eng::TournamentPlatform::HasInstance() ? &eng::TournamentPlatform::Instance() : nullptr;
    eng::TournamentPlatform::SetInstance(settings_.platform);
  }
  if (settings_.probe) {
    previousProbe_ = Brivel::MatchLink::probe;
    Brivel::MatchLink::probe = settings_.probe;
  }
  // From here on no earlier value is remembered: the destructor sets these to null, so an inner
  // installation that is given one of them ends the outer one's as well.
  if (settings_.quit) Brivel::Application::SetQuitHandler(settings_.quit);
  if (settings_.vibrator) eng::Vibrator::SetInstance(settings_.vibrator);
  if (settings_.analytics) eng::Analytics::SetInstance(settings_.analytics);
  if (settings_.browser) eng::SystemBrowser::SetInstance(settings_.browser);
  if (settings_.scriptedDraws) Brivel::MatchDraws::Script(settings_.scriptedDraws);
}

// Runs the constructor's steps backwards, so the scripted draws go first and the store last.
Installation::~Installation() {
  if (settings_.scriptedDraws) Brivel::MatchDraws::Script(nullptr);
  if (settings_.browser) eng::SystemBrowser::SetInstance(nullptr);
  if (settings_.analytics) eng::Analytics::SetInstance(nullptr);
  if (settings_.vibrator) eng::Vibrator::SetInstance(nullptr);
  if (settings_.quit) Brivel::Application::SetQuitHandler(nullptr);
  if (settings_.probe) Brivel::MatchLink::probe = previousProbe_;
  if (settings_.platform) eng::TournamentPlatform::SetInstance(previousPlatform_);
  if (settings_.store) {
    Brivel::CProtectedPrefs::SetStore(previousStore_);
    Brivel::CProtectedPrefs::Configure();
  }
  // Comes after everything has been given back, so the statics start afresh with the script and
  // the probe already gone.
  if (--g_installed == 0) ResetLevelStatics();
}

}  // namespace host
