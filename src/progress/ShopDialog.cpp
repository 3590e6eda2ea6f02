#include "progress/ShopDialog.h"

#include "core/Utils.h"
#include "platform/engine/World.h"
#include "progress/CurrencyController.h"
#include "shell/Toast.h"
#include "shooter/MatchBoosters.h"

namespace Brivel {

void ShopDialog::Awake() {
  Dialog::Awake();
  BOOSTER_NUMBERS = kBoosterNumbers;
}

void ShopDialog::Start() {
  Dialog::Start();
  eng::Time::SetTimeScale(0);
}

void ShopDialog::OnBuyBoosterClick(int boosterId) {
  auto id = static_cast<std::size_t>(boosterId);
  if (id >= BOOSTER_NUMBERS.size()) return;
  if (CurrencyController::GetBalance() >= BOOSTER_PRICE) {
    // The boosters come before the coins go; the debit cannot fail after the test above, and its flush
    // commits both changes in one transaction, so a purchase is never half saved.
    Utils::ChangeBoosterNumber(boosterId, BOOSTER_NUMBERS[id]);
    Toast::ShowMessage(BoughtMessage(boosterId), kToastSeconds);
    CurrencyController::DebitBalance(BOOSTER_PRICE);
    return;
  }
  Toast::ShowMessage(kTooFewCoins, kToastSeconds);
  SelectTab(1);
  if (boosterContent && boosterId < boosterContent->transform().childCount())
    boosterContent->transform().GetChild(boosterId)->SetLocalScale({1, 1, 1});
}

std::string ShopDialog::OfferName(int boosterId) {
  auto id = static_cast<std::size_t>(boosterId);
  int number = id < kBoosterNumbers.size() ? kBoosterNumbers[id] : 0;
  return std::string(MatchBoosters::Name(boosterId)) + " x" + std::to_string(number);
}

std::string ShopDialog::BoughtMessage(int boosterId) {
  return "Bought " + OfferName(boosterId) + ": you have " + std::to_string(Utils::GetBoosterNumber(boosterId));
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
