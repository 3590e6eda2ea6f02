/*
 * Reads the unlock level in Awake before anything else uses it, because both the scrolling there
 * and the rating question in Start depend on it. Dialogs are requested through DialogController
 * and skipped when there is none.
 */
#include "shell/MapController.h"

#include <algorithm>

#include "core/Utils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "progress/LevelController.h"
#include "progress/ShopDialog.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"

namespace Brivel {

void MapController::Awake() {
  BaseController::Awake();
  unlockLevel = LevelController::GetUnlockLevel();
  ScrollToUnlockedLevel();
}

void MapController::Start() {
  BaseController::Start();
  if (ShouldAskRate() && DialogController::instance)
    DialogController::instance->ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
}

// Needs an unrated game, a rate level and more than a full day since the stored ask time; exactly
// 86400 seconds is not enough.
bool MapController::ShouldAskRate() const {
  if (CUtils::IsGameRated() || !IsRateLevel(unlockLevel)) return false;
  return CUtils::GetCurrentTime() - Utils::GetAskRateTime() > kAskRateSeconds;
}

// The unlocked level's button sits a little below the top of the view, as far as the content allows.
void MapController::ScrollToUnlockedLevel() {
  if (!levelButtons || !content) return;
  eng::Transform& buttons = levelButtons->transform();
  if (buttons.childCount() == 0) return;
  eng::Camera* camera = eng::Camera::main();
  float viewHeight = (camera ? camera->orthographicSize * 2 : 0) * 100;
  float contentHeight = content->sizeDelta.y;
  // Level 1 is child 0; a level past the last button uses the last one.
  int index = std::min(unlockLevel - 1, buttons.childCount() - 1);
  eng::SceneObject& button = buttons.GetChild(std::max(index, 0))->gameObject();
  auto* rect = button.GetComponent<eng::UiRect>();
  float y = rect ? rect->anchoredPosition.y : button.transform().localPosition().y;
  // With a view of 1000 and content of 5000, y = 1500 gives -900; y = 300 gives 300, cut to 0; y =
  // 4500 gives -3900, raised to the lowest, -3000.
  float target = -(y - 0.6f * viewHeight);
  float lowest = -(contentHeight - 2 * viewHeight);
  // The lower bound is tested first, so a content shorter than the view rests at 0.
  if (target < lowest) target = lowest;
  if (target > 0) target = 0;
  content->anchoredPosition = {0, target};
}

void MapController::OpenShop() {
  DialogController* dialogs = DialogController::instance;
  if (!dialogs) return;
  auto* shop = dynamic_cast<ShopDialog*>(dialogs->GetDialog(DialogType::Shop));
  if (!shop) return;
  // The copy is still unshown, so the tab is chosen before the shop appears.
  shop->SelectTab(0);
  dialogs->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
}

}  // namespace Brivel
