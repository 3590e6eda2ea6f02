/*
 * Keeps the loaded ball in slot 0 and the next one in slot 1, and fires the loaded ball at the
 * held pointer. A shot empties slot 0, slides the next ball forward and refills the gap; pressing
 * the cannon swaps the two. A request to change the loaded balls that arrives during a slide or
 * swap waits in applyUpdate and is tried again when the movement ends, so that it does not replace
 * balls a tween is still moving.
 */
#include "shooter/BallShooter.h"

#include <algorithm>
#include <cmath>

#include "core/GameState.h"
#include "core/MatchDraws.h"
#include "core/MatchLink.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "match/MainController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "shell/DialogController.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "shooter/UIEvent.h"

namespace Brivel {

BallShooter* BallShooter::instance = nullptr;

namespace {

bool OnBoard(Sphere::Type type) {
  const auto& types = SphereController::currentTypes;
  return std::any_of(types.begin(), types.end(), [&](const SphereType& record) { return record.type == type; });
}

}  // namespace

void BallShooter::Awake() { instance = this; }

void BallShooter::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BallShooter::Start() {
  if (uiEvent) {
    // The listeners hold a checked reference, since the event source may outlive the shooter.
    eng::Ref<BallShooter> self(this);
    uiEvent->onMouseDown.AddListener([self] {
      if (self) self->OnCannonPointerDown();
    });
    uiEvent->onMouseUp.AddListener([self] {
      if (self) self->OnCannonPointerUp();
    });
  }
  SpawnBalls();
}

// The cannon object is the shooter's parent: it is what turns and what the level places.
eng::Transform& BallShooter::Cannon() const {
  eng::Transform* parent = transform().parent();
  return parent ? *parent : transform();
}

void BallShooter::SetUp(const Attacks& attacks) {
  // Without a position in the data the cannon stays where it is.
  if (attacks.cannonPosition) Cannon().SetPosition(*attacks.cannonPosition);
}

// Fills empty slots from the first up to count, which is capped at the number of slots. Given a
// type, it also replaces balls of other types in that range: Bomb with count 1 changes slot 0
// alone, MultiColor without a count changes every slot. Without a type, slots that already hold a
// ball are left as they are.
void BallShooter::SpawnBalls(std::optional<Sphere::Type> type, std::optional<int> count) {
  int filled = count ? std::min(*count, static_cast<int>(slots.size())) : static_cast<int>(slots.size());
  for (int i = 0; i < filled; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    if (type && slot.sphere && slot.sphere->type != *type) {
      slot.sphere->DestroyShadow();
      world().DestroyNow(slot.sphere->gameObject());
      slot.sphere = nullptr;
    }
    if (slot.sphere) continue;
    // A refill draws from the cannon's own stream, so the n-th refill of both players comes from the same
    // value; a special ball loaded by an item or booster draws from the specials'.
    Sphere& ball = SphereController::Spawn(type, type ? MatchDraws::Specials() : MatchDraws::Cannon());
    if (!type) MatchLink::ReportCannonRefill(shotsFired, ball);
    ball.transform().SetPosition(slot.transform->transform().position());
    // As a child of the cannon the ball turns with it when the aim changes.
    ball.transform().SetParent(&Cannon());
    ball.status = Sphere::Status::Preparing;
    slot.sphere = &ball;
  }
}

// Holding the pointer keeps firing whenever everything else allows it.
bool BallShooter::MayFire() const {
  const eng::World& w = world();
  // A press that began on the cannon swaps the balls, so it must not fire as well.
  if (!w.input().pointerHeld() || isCannonPointerDown) return false;
  if (w.pointerEvents().IsPointerOverUi()) return false;
  if (DialogController::instance && DialogController::instance->IsDialogShowing()) return false;
  MainController* match = MainController::instance;
  if (!match || match->status != MainController::Status::Playing) return false;
  return GameState::IsNormal();
}

void BallShooter::Update() {
  if (!MayFire()) return;
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return;
  eng::Vec3 point = camera->ScreenToWorldPoint(world().input().pointerPosition());
  point.z = 0;
  Shoot(point);
}

void BallShooter::Shoot(eng::Vec3 touchPoint) {
  // Slot 0 is empty while the next ball slides in, so a held pointer cannot fire again until the
  // slide is over.
  if (!slots[0].sphere) return;
  Sphere& ball = *slots[0].sphere;
  currentDirection = (touchPoint - Cannon().position()).Normalized();
  ball.flyingDirection = currentDirection;
  // The cannon's up axis turns onto the aim, to any angle.
  float degrees = eng::Atan2(currentDirection.y, currentDirection.x) * eng::kRadToDeg - 90.0f;
  // The barrel points along the up axis, hence the 90 taken off: aiming straight up gives 90 - 90
  // = 0, aiming right gives 0 - 90 = -90.
  Cannon().SetEulerAngles({0, 0, degrees});
  if (ball.trail) ball.trail->SetActive(true);
  if (ball.type == Sphere::Type::Bomb && ball.transform().childCount() > 0) {
    // Switching the fuse off and on again restarts its effect.
    eng::SceneObject& fuse = ball.transform().GetChild(0)->gameObject();
    fuse.SetActive(false);
    fuse.SetActive(true);
  }
  ball.Fly();
  // Counted before ReplaceBall, because the refill reports this number and can happen within that
  // call.
  ++shotsFired;
  // Let go before ReplaceBall, so that the ball in flight is no longer one the shooter may replace
  // or destroy.
  slots[0].sphere = nullptr;
  ReplaceBall();
  if (MainController::instance) MainController::instance->OnCannonShoot();
  Sound::Play(Sound::Others::Shoot, 0.5f);
}

void BallShooter::ReplaceBall() {
  isReplacing = true;
  Sphere* next = slots[1].sphere.get();
  if (!next) {  // no next ball to slide: the slide is over at once
    OnReplaceBallComplete();
    return;
  }
  eng::Ref<BallShooter> self(this);
  world().tweens().MoveTo(next->gameObject(), slots[0].transform->transform().position(),
                          {.time = kSlideSeconds, .onComplete = [self] {
                             if (self) self->OnReplaceBallComplete();
                           }});
}

void BallShooter::OnReplaceBallComplete() {
  // The next ball moves up before SpawnBalls runs, so the refill lands in slot 1; if there was no
  // next ball, both slots are filled.
  slots[0].sphere = slots[1].sphere;
  slots[1].sphere = nullptr;
  SpawnBalls();
  // Cleared before the pending action runs, which would otherwise see the flag and put itself off
  // again.
  isReplacing = false;
  RunPendingAction();
}

void BallShooter::RunPendingAction() {
  // The action clears applyUpdate itself once it has been carried out; one that must still wait
  // leaves it set for the end of the next slide or swap.
  if (applyUpdate) (this->*applyUpdate)();
}

void BallShooter::ExchangeBalls() {
  // A swap needs both balls, so pressing the cannon during a slide moves nothing.
  if (!slots[0].sphere || !slots[1].sphere) return;
  isExchanging = true;
  eng::TweenSystem& tweens = world().tweens();
  tweens.MoveTo(slots[1].sphere->gameObject(), slots[0].transform->transform().position(), kSlideSeconds);
  tweens.MoveTo(slots[0].sphere->gameObject(), slots[1].transform->transform().position(), kSlideSeconds);
  // The slots change owners at once, while the balls are still moving: slot 0 already names the
  // ball on its way there. The tweens were started first because they pick their balls by the old
  // order.
  std::swap(slots[0].sphere, slots[1].sphere);
  // These tweens carry no completion callback, so a timer of the same length marks the end of the
  // swap.
  Timer::Schedule(this, kSlideSeconds, [this] {
    isExchanging = false;
    RunPendingAction();
  });
  onBallsExchanged.Invoke();
}

void BallShooter::OnCannonPointerDown() {
  isCannonPointerDown = true;
  ExchangeBalls();
}

void BallShooter::OnCannonPointerUp() { isCannonPointerDown = false; }

void BallShooter::UpdateBalls() {
  // Registered before the check, so a call made during a slide or swap is repeated afterwards.
  // There is room for one action only: a later request replaces an earlier one.
  applyUpdate = &BallShooter::UpdateBalls;
  if (isReplacing || isExchanging) return;
  for (Slot& slot : slots) {
    // Special balls stay whatever the board holds; an ordinary ball is replaced once its type is
    // no longer in currentTypes.
    if (!slot.sphere || Utils::IsSpecialBall(*slot.sphere) || OnBoard(slot.sphere->type)) continue;
    // The shadow goes too: the ball leaves play here, not through its own removal.
    slot.sphere->DestroyShadow();
    world().Destroy(slot.sphere->gameObject());
    slot.sphere = nullptr;
  }
  SpawnBalls();
  applyUpdate = nullptr;
}

// Here self is the Create method that made the call, stored so that RunPendingAction can repeat
// the whole request with the same type and count.
void BallShooter::CreateSpecial(ApplyUpdate self, Sphere::Type type, std::optional<int> count) {
  applyUpdate = self;
  if (isReplacing || isExchanging) return;
  // Packed beside `this` into what a function holds without allocating.
  struct Special {
    Sphere::Type type;
    int count;  // below 0: none
  };
  // A delay of 0 means the next frame, and applyUpdate stays set until the balls have been
  // replaced.
  Timer::Schedule(this, 0, [this, special = Special{type, count.value_or(-1)}] {
    SpawnBalls(special.type, special.count < 0 ? std::nullopt : std::optional<int>(special.count));
    applyUpdate = nullptr;
    GameState::EndFlying();
  });
}

void BallShooter::CreateMultiColors() {
  CreateSpecial(&BallShooter::CreateMultiColors, Sphere::Type::MultiColor, std::nullopt);
}
void BallShooter::CreateBomb() { CreateSpecial(&BallShooter::CreateBomb, Sphere::Type::Bomb, 1); }
void BallShooter::CreateColor() { CreateSpecial(&BallShooter::CreateColor, Sphere::Type::Color, 1); }

}  // namespace Brivel
