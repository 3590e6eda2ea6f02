#include "progress/ShopDialog.h"

#include "core/Utils.h"
#include "platform/engine/World.h"
#include "progress/CurrencyController.h"
#include "shell/Toast.h"

namespace Brivel {

void ShopDialog::Awake() {
  Dialog::Awake();
  BOOSTER_NUMBERS = {1, 3, 4, 5, 5};
}

void ShopDialog::Start() {
  Dialog::Start();
  eng::Time::SetTimeScale(0);
}

void ShopDialog::OnBuyBoosterClick(int boosterId) {
  auto id = static_cast<std::size_t>(boosterId);
  if (id >= BOOSTER_NUMBERS.size()) return;
  if (CurrencyController::GetBalance() >= BOOSTER_PRICE) {
    // The boosters come before the coins go; the debit cannot fail after the test above.
    Utils::ChangeBoosterNumber(boosterId, BOOSTER_NUMBERS[id]);
    Toast::ShowMessage(kBought, kToastSeconds);
    CurrencyController::DebitBalance(BOOSTER_PRICE);
    return;
  }
  Toast::ShowMessage(kTooFewCoins, kToastSeconds);
  SelectTab(1);
  if (boosterContent && boosterId < boosterContent->transform().childCount())
    boosterContent->transform().GetChild(boosterId)->SetLocalScale({1, 1, 1});
}

void ShopDialog::CloseDialog() { eng::Time::SetTimeScale(1); }

void ShopDialog::Close() {
  if (isShowing) CloseDialog();
  Dialog::Close();
}

// A shop that goes with its scene (or is replaced) without a close must not keep the time held either.
void ShopDialog::OnDestroy() {
  if (isShowing) CloseDialog();
  Dialog::OnDestroy();
}

void ShopDialog::SelectTab(int tab) {
  if (tabs) tabs->Select(tab);
}

}  // namespace Brivel
