// The scene components of saved progress: the balance label and the development aid.
#include <gtest/gtest.h>

#include <memory>

#include "ProgressFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/CurrencyBallance.h"
#include "progress/DevelopmentOnly.h"
#include "progress/LevelController.h"

namespace Brivel {
namespace {

class ProgressComponentsTest : public testing::ProgressTest {
 protected:
  // Held by pointer so that a test can tear the world down in mid-test. As a member of the derived
  // class it is also destroyed before the store and the installation in the base.
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
};

TEST_F(ProgressComponentsTest, BalanceLabelShowsFromItsFirstFrameAndFollowsChanges) {
  eng::SceneObject& object = world->CreateObject("coins");
  auto& label = object.AddComponent<eng::UiText>();
  auto& balance = object.AddComponent<CurrencyBallance>();
  EXPECT_EQ(CurrencyController::onBalanceChanged.listenerCount(), 0u) << "subscribes on its first frame";
  // The first frame both subscribes and writes the label. Nothing is stored yet, so it shows the
  // default balance of 10.
  world->Step();
  EXPECT_EQ(label.text, "10");
  CurrencyController::CreditBalance(5);
  EXPECT_EQ(label.text, "15");
  CurrencyController::DebitBalance(15);
  EXPECT_EQ(label.text, "0");

  world->Destroy(balance);
  world->Step();
  EXPECT_EQ(CurrencyController::onBalanceChanged.listenerCount(), 0u);
}

TEST_F(ProgressComponentsTest, BalanceLabelLetsGoWhenItsWorldIsTornDown) {
  world->CreateObject("coins").AddComponent<CurrencyBallance>();
  // Capturing starts before the step because the missing widget is reported on the component's
  // first frame. The component subscribes all the same, which is why one listener is counted
  // below.
  eng::LogCapture log;
  world->Step();
  EXPECT_TRUE(log.Contains("\"coins\": the object has no text widget"));
  EXPECT_EQ(CurrencyController::onBalanceChanged.listenerCount(), 1u);
  world.reset();  // no OnDestroy on tear-down
  EXPECT_EQ(CurrencyController::onBalanceChanged.listenerCount(), 0u);
  CurrencyController::CreditBalance(1);  // must not reach the freed component
}

TEST_F(ProgressComponentsTest, DevelopmentAidSetsCoinsAndUnlockedLevel) {
  // The aid acts on its first frame, not when it is added, so its fields can still be filled in
  // before the step.
  auto& aid = world->CreateObject("dev").AddComponent<DevelopmentOnly>();
  aid.setRuby = true;
  aid.ruby = 999;
  aid.setUnlockLevel = true;
  aid.unlockLevel = 17;
  world->Step();
  EXPECT_EQ(CurrencyController::GetBalance(), 999);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 17);
}

TEST_F(ProgressComponentsTest, DevelopmentAidWipesEveryEntryAndFlushes) {
  CurrencyController::SetBalance(3);
  CUtils::IsGameRated(true);  // a plain entry goes too
  auto& aid = world->CreateObject("dev").AddComponent<DevelopmentOnly>();
  aid.setRuby = true;
  aid.ruby = 50;
  aid.clearAllPrefs = true;
  // Taken after the setup writes, so only the aid's own flushes count. At least two are required,
  // since a single one could come from setting the coins.
  int flushes = store.FlushCount();
  world->Step();
  EXPECT_TRUE(store.AllEntries().empty());
  EXPECT_GT(store.FlushCount(), flushes + 1) << "the wipe itself is flushed";
  // 10 is the default for an absent entry: neither the earlier 3 nor the aid's own 50 outlived the
  // wipe.
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
}

}  // namespace
}  // namespace Brivel
