/*
 * Fills in the answer callbacks that YesNoDialog runs before closing, for the quit dialog and the
 * rate dialog alike. Answering no to quitting has no callback set here.
 */
#include "shell/QuitGameDialog.h"

#include "core/Utils.h"
#include "platform/services/SystemBrowser.h"
#include "shell/Application.h"
#include "shell/CUtils.h"
#include "shell/RateDialog.h"

namespace Brivel {

void QuitGameDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [] { Application::Quit(); };
}

void RateDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [] {
    CUtils::IsGameRated(true);
    eng::SystemBrowser::Instance().OpenUrl(Application::Settings().rateAddress);
  };
  onNoClick = [] { Utils::SetAskRateTime(); };
}

}  // namespace Brivel
