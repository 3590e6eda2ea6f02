#include "progress/Guide.h"

#include <string>

#include "platform/engine/World.h"
#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"
#include "shell/Timer.h"

namespace Brivel {
namespace {
constexpr std::size_t kListRoom = 8;  // a scene holds a tip or two of each type
}  // namespace

std::string_view Guide::TypeName(Type type) {
  switch (type) {
    case Type::SwitchBalls:
      return "SwitchBalls";
    case Type::TipSkipBall:
      return "TipSkipBall";
    case Type::TipSwitchBalls:
      return "TipSwitchBalls";
  }
  return "SwitchBalls";
}

void Guide::SetDone(Type type, bool isDone) { CProtectedPrefs::SetBool(PrefKeys::GuideDone(TypeName(type)), isDone); }
bool Guide::IsDone(Type type) { return CProtectedPrefs::GetBool(PrefKeys::GuideDone(TypeName(type)), false); }

void Guide::Start() {
  if (showOnStartUntilDone && !IsDone(type)) Show();
}

void Guide::Show() {
  if (content) content->SetActive(true);
  if (autoHideAfterTime != -1) Timer::Schedule(this, autoHideAfterTime, [this] { Done(); });
}

void Guide::Done() {
  if (content) content->SetActive(false);
  // Only a tip ever sets its flag during play, so it is written once, not at every repeat of the action.
  if (markedDone_) return;
  SetDone(type, true);
  markedDone_ = true;
}

GuideController* GuideController::instance = nullptr;

void GuideController::Awake() {
  instance = this;
  // The scene's tips are listed at the first exchange of balls, in play: room for them now.
  found_.reserve(kListRoom);
  guides.reserve(kListRoom);
}

void GuideController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GuideController::UpdateList() {
  // Both lists keep their storage: a tip is marked done at every ball exchange.
  world().FindObjectsOfType(found_);
  guides.assign(found_.begin(), found_.end());
  listed_ = true;
}

void GuideController::Show(Guide::Type type) {
  UpdateList();
  for (const eng::Ref<Guide>& guide : guides)
    if (guide && guide->type == type) guide->Show();
}

void GuideController::Done(Guide::Type type) {
  UpdateList();
  for (const eng::Ref<Guide>& guide : guides)
    if (guide && guide->type == type) guide->Done();
}

bool GuideController::IsShowing(Guide::Type type) const {
  if (!listed_) return false;
  for (const eng::Ref<Guide>& guide : guides)
    if (guide && guide->type == type) return guide->content && guide->content->activeSelf();
  return false;
}

}  // namespace Brivel
