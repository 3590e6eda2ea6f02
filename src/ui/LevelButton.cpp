#include "ui/LevelButton.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "progress/LevelController.h"
#include "shell/CUtils.h"
#include "shell/Texts.h"

namespace Brivel::ui {

bool LevelButton::IsLocked() const { return level > LevelController::GetUnlockLevel(); }

void LevelButton::Start() {
  MyButton::Start();
  bool locked = IsLocked();
  if (label) SetText(*label, std::to_string(level));
  if (lockIcon) lockIcon->SetActive(locked);
  int earned = locked ? 0 : LevelController::GetNumStar(level, 1);
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < earned);
  if (button) button->interactable = !locked;
}

void LevelButton::OnButtonClick() {
  MyButton::OnButtonClick();
  if (IsLocked()) return;
  LevelController::SetCurrentLevel(level);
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
