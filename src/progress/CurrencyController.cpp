#include "progress/CurrencyController.h"

#include <cstdint>

#include "progress/CProtectedPrefs.h"

namespace Brivel {

int CurrencyController::GetBalance() { return CProtectedPrefs::GetInt(CURRENCY, DEFAULT_CURRENCY); }

void CurrencyController::SetBalance(int value) {
  CProtectedPrefs::SetInt(CURRENCY, value);
  CProtectedPrefs::Save();
}

void CurrencyController::CreditBalance(int amount) {
  // Wraps like the 32-bit store value it is, instead of overflowing.
  SetBalance(static_cast<int>(std::int64_t{GetBalance()} + amount));
  onBalanceChanged.Invoke();
  onBallanceIncreased.Invoke(amount);
}

bool CurrencyController::DebitBalance(int amount) {
  // In 64 bits: an amount that would wrap the balance round (either way) is refused, not stored wrapped.
  std::int64_t left = std::int64_t{GetBalance()} - amount;
  if (left < 0 || left > INT32_MAX) return false;
  SetBalance(static_cast<int>(left));
  onBalanceChanged.Invoke();
  return true;
}

}  // namespace Brivel
