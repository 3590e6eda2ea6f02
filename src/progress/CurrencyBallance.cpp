#include "progress/CurrencyBallance.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "progress/CurrencyController.h"

namespace Brivel {

// A world torn down skips OnDestroy; the listener must not outlive the component all the same.
CurrencyBallance::~CurrencyBallance() { Unsubscribe(); }

void CurrencyBallance::Start() {
  if (!gameObject().GetComponent<eng::UiText>())
    eng::Log::Warning("CurrencyBallance on \"" + gameObject().name() + "\": the object has no text widget");
  Show();
  subscription_ = CurrencyController::onBalanceChanged.AddListener([this] { Show(); });
}

void CurrencyBallance::OnDestroy() { Unsubscribe(); }

void CurrencyBallance::Show() {
  if (auto* label = gameObject().GetComponent<eng::UiText>())
    label->text = prefix + std::to_string(CurrencyController::GetBalance());
}

void CurrencyBallance::Unsubscribe() {
  CurrencyController::onBalanceChanged.RemoveListener(subscription_);
  subscription_ = 0;
}

}  // namespace Brivel
