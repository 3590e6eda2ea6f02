#pragma once
// The coin balance, kept in the protected store and flushed on every change.
#include <string_view>

#include "platform/engine/Event.h"
#include "progress/PrefKeys.h"

namespace Brivel {

class CurrencyController {
 public:
  CurrencyController() = delete;

  static constexpr std::string_view CURRENCY = PrefKeys::CURRENCY;
  static constexpr int DEFAULT_CURRENCY = 10;

  static int GetBalance();
  // Stores the balance and flushes the store at once: coins are never left unsaved.
  static void SetBalance(int value);
  // Adds the amount as given (no checks), then raises onBalanceChanged and onBallanceIncreased(amount).
  static void CreditBalance(int amount);
  // Refuses (false, nothing changed) when the balance would drop below 0 (or leave the 32-bit range);
  // otherwise takes the amount and raises onBalanceChanged.
  static bool DebitBalance(int amount);

  static inline eng::Event<> onBalanceChanged;
  static inline eng::Event<int> onBallanceIncreased;
};

}  // namespace Brivel
