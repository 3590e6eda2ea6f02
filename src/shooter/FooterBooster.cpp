#include "shooter/FooterBooster.h"

#include "core/GameState.h"
#include "core/MonoUtils.h"
#include "core/Utils.h"
#include "match/MainController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "shell/CUtils.h"
#include "shell/Toast.h"
#include "shooter/BallShooter.h"
#include "shooter/BoosterNumber.h"
#include "shooter/MatchBoosters.h"
#include "shooter/RainBomb.h"

namespace Brivel {
namespace {

Sphere* LoadedBall() { return BallShooter::instance ? BallShooter::instance->slots[0].sphere.get() : nullptr; }

}  // namespace

void FooterBooster::Awake() {
  listed_.push_back(this);
  if (!MatchBoosters::SpendsOwned() && CUtils::BoostersForMatch < static_cast<int>(boosterID) && image)
    image->SetActive(false);
}

void FooterBooster::Start() {
  if (!MatchBoosters::SpendsOwned()) return;
  eng::Ref<FooterBooster> self(this);
  subscription_ = Utils::onBoosterNumberChanged.AddListener([self](int id) {
    if (self && id == self->CountId()) self->ShowOwned();
  });
  ShowOwned();
}

void FooterBooster::OnDestroy() {
  Utils::onBoosterNumberChanged.RemoveListener(subscription_);
  std::erase(listed_, this);
}

FooterBooster::~FooterBooster() { std::erase(listed_, this); }

int FooterBooster::CountId() const { return boosterNumber ? boosterNumber->boosterID : static_cast<int>(boosterID); }

std::string FooterBooster::EmptyMessage(int boosterId) {
  return "No " + std::string(MatchBoosters::Name(boosterId)) + " left: buy more in the shop.";
}

void FooterBooster::ShowOwned() {
  if (!image) return;
  auto* group = image->GetComponent<eng::UiCanvasGroup>();
  if (!group) group = &image->AddComponent<eng::UiCanvasGroup>();
  group->alpha = MatchBoosters::Count(CountId()) >= 1 ? 1 : kEmptyAlpha;
}

bool FooterBooster::IsOffered() const { return image && image->activeSelf(); }

bool FooterBooster::ChangesLoadedBall() const {
  return boosterID == BoosterType::Bomb || boosterID == BoosterType::Color || boosterID == BoosterType::Multicolor;
}

void FooterBooster::OnClick() {
  MainController* match = MainController::instance;
  if (!IsOffered() || !match || match->status == MainController::Status::Completed) return;
  if (MatchBoosters::SpendsOwned()) {
    UseOwned();
    return;
  }
  // Right after a shot the next ball is still sliding in: such a tap is not taken at all. Nor is one
  // while a ball or bomb flies: the shooter closes a flight when it makes the ball, and would close that one.
  if (ChangesLoadedBall() && (!LoadedBall() || GameState::IsFlying())) return;
  int countId = CountId();
  if (MatchBoosters::Count(countId) >= 1 && Act()) MatchBoosters::Spend(countId);
  // Spent for the rest of the match, whether or not it acted.
  image->SetActive(false);
}

// The player's own boosters: the button stays for the next use while any are left.
void FooterBooster::UseOwned() {
  int countId = CountId();
  if (MatchBoosters::Count(countId) < 1) {
    Toast::ShowMessage(EmptyMessage(countId), kMessageSeconds);
    return;
  }
  if (ChangesLoadedBall() && (!LoadedBall() || GameState::IsFlying())) return;
  if (Act()) MatchBoosters::Spend(countId);
}

bool FooterBooster::Act() {
  BallShooter* shooter = BallShooter::instance;
  Sphere* loaded = LoadedBall();
  switch (boosterID) {
    case BoosterType::Bomb:
      if (loaded->type == Sphere::Type::Bomb) return false;
      shooter->CreateBomb();
      return true;
    case BoosterType::Color:
      if (loaded->type == Sphere::Type::Color) return false;
      shooter->CreateColor();
      return true;
    case BoosterType::Multicolor:
      if (loaded->type == Sphere::Type::MultiColor) return false;
      shooter->CreateMultiColors();
      return true;
    case BoosterType::Time:
      if (!GameState::IsNormal()) return false;
      MainController::instance->Backward();
      return true;
    case BoosterType::Rain: {
      MonoUtils* registry = MonoUtils::instance.get();
      if (!registry || !GameState::IsNormal() || CountBallsOnScreen() < 2) return false;
      registry->StartRoutine(RainBomb(*registry));
      return true;
    }
  }
  return false;
}

}  // namespace Brivel
