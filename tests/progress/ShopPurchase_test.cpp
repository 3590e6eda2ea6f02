// A purchase on the saved store itself: the boosters and the coins go into the file in one flush, so a
// restart finds both or neither.
#include <gtest/gtest.h>

#include "core/Utils.h"
#include "host/Installation.h"
#include "platform/engine/SceneObject.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/FileStore.h"
#include "progress/CurrencyController.h"
#include "progress/ShopDialog.h"
#include "tests/support/TempFolder.h"

namespace Brivel {
namespace {

TEST(ShopPurchase, BoostersAndCoinsAreFlushedTogetherAndSurviveARestart) {
  eng::testing::TempFolder folder;
  eng::FileStoreSettings settings{folder.Path()};
  int owned = 0;
  {
    eng::FileStore file(settings);
    host::Installation installation{{.store = &file}};
    CurrencyController::SetBalance(25);
    owned = Utils::GetBoosterNumber(3);
    eng::HeadlessDriver driver;
    auto& shop = driver.world().CreateObject("Shop").AddComponent<ShopDialog>();
    shop.OnBuyBoosterClick(3);
    EXPECT_FALSE(file.HasPendingChanges()) << "a purchase was left half saved";
  }
  eng::FileStore reopened(settings);
  host::Installation installation{{.store = &reopened}};
  EXPECT_EQ(CurrencyController::GetBalance(), 15);
  EXPECT_EQ(Utils::GetBoosterNumber(3), owned + ShopDialog::kBoosterNumbers[3]);
}

}  // namespace
}  // namespace Brivel
