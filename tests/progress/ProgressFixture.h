#pragma once
// A fresh protected store in memory, a fixed wall clock, and no listeners left over from other tests.
#include <gtest/gtest.h>

#include "host/Installation.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"
#include "progress/CurrencyController.h"
#include "shell/CUtils.h"

namespace Brivel::testing {

class ProgressTest : public ::testing::Test {
 protected:
  static constexpr double START = 1'700'000'000.25;  // seconds since 1970, local time

  void SetUp() override {
    CUtils::SetClock([this] { return now; });
    CUtils::SetSocialPageSettings({});
  }
  void TearDown() override {
    CurrencyController::onBalanceChanged.RemoveAllListeners();
    CurrencyController::onBallanceIncreased.RemoveAllListeners();
    CUtils::SetClock({});
    CUtils::SetSocialPageSettings({});
  }

  eng::MemoryStore store;
  host::Installation installation{{.store = &store}};
  double now = START;
};

}  // namespace Brivel::testing
