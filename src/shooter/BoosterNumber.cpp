/*
 * Keeps a booster button's text equal to its count: written once at start, then again whenever the
 * change event names this booster.
 */
#include "shooter/BoosterNumber.h"

#include <string>

#include "core/Utils.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "shooter/MatchBoosters.h"

namespace Brivel {

void BoosterNumber::Start() {
  eng::Ref<BoosterNumber> self(this);
  subscription_ = Utils::onBoosterNumberChanged.AddListener([self](int id) {
    // One event serves all boosters, so other ids are skipped; the reference is tested before use.
    if (self && id == self->boosterID) self->Show();
  });
  Show();
}

void BoosterNumber::OnDestroy() { Utils::onBoosterNumberChanged.RemoveListener(subscription_); }

void BoosterNumber::Show() {
  int count = showsOwned ? Utils::GetBoosterNumber(boosterID) : MatchBoosters::Count(boosterID);
  if (auto* text = GetComponent<eng::UiText>()) text->text = prefix + std::to_string(count);
}

}  // namespace Brivel
