#include "ui/LevelButton.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "progress/LevelController.h"
#include "shell/CUtils.h"
#include "shell/Texts.h"
#include "shell/Toast.h"

namespace Brivel::ui {

bool LevelButton::IsLocked() const { return level > LevelController::GetUnlockLevel(); }

void LevelButton::Start() {
  MyButton::Start();
  bool locked = IsLocked();
  if (label) SetText(*label, std::to_string(level));
  if (lockIcon) lockIcon->SetActive(locked);
  // An open level not yet won shows its stars unlit; a locked one shows none.
  int earned = locked ? 0 : LevelController::GetNumStar(level, 0);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    stars[i]->SetActive(!locked);
    if (auto* image = stars[i]->GetComponent<eng::UiImage>())
      image->color = static_cast<int>(i) < earned ? kStarLit : kStarUnlit;
  }
  // A locked level still answers a click: it says what opens it.
  if (auto* image = GetComponent<eng::UiImage>()) image->color.a = locked ? 0.45f : 1.0f;
}

void LevelButton::OnButtonClick() {
  MyButton::OnButtonClick();
  if (IsLocked()) {
    Toast::ShowMessage(LevelController::LockedMessage(level), kLockedToastSeconds);
    return;
  }
  LevelController::SetCurrentLevel(level);
  CUtils::MatchFromMap = true;
  CUtils::LoadScene(kGameScene, useScreenFader);
}

void SafeArea::Fit() {
  if (auto* rect = GetComponent<eng::UiRect>()) {
    rect->anchorMin = safeMin;
    rect->anchorMax = safeMax;
    rect->sizeDelta = {};
    rect->anchoredPosition = {};
  }
}

}  // namespace Brivel::ui
