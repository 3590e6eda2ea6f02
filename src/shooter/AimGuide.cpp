/*
 * Works out a shot without firing it. AimedPoint decides whether the pointer is a usable aim and
 * turns it into a board point; Predict walks an imagined ball from the barrel along that aim and
 * stops at the first item or chain ball, or at the edge of the view. The cannon geometry and
 * several of the conditions repeat BallShooter's, so a change there has to be carried over here.
 */
#include "shooter/AimGuide.h"

#include "core/Sphere.h"
#include "core/SphereController.h"
#include "match/MainController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Triggers.h"
#include "platform/engine/World.h"
#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"
#include "shell/DialogController.h"
#include "shooter/BallShooter.h"
#include "shooter/ItemPlacement.h"

namespace Brivel {
namespace {

constexpr float kTouch = 2 * Sphere::RADIUS;  // two balls' triggers meet
constexpr float kItemTouch = Sphere::RADIUS + ItemPlacement::kItemRadius;
// The distance flown in one fixed step. Contacts are tested only at these spacings, so a hit is
// reported at a step and not at the exact point of touching.
constexpr float kFlightStep = Sphere::FLYING_SPEED * eng::kFixedStep;

// Leaves z out, so depth has no part in a contact. Callers compare the result with squared
// distances, which saves the root.
float SqrDistanceXY(eng::Vec3 a, eng::Vec3 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The chain ball nearest to `at` among those a flying ball there touches and would act on.
Sphere* ChainBallAt(eng::Vec3 at) {
  Sphere* nearest = nullptr;
  // Starting from the touch distance makes the nearest-ball test a range test too: a ball exactly
  // two radii away is not touched.
  float best = kTouch * kTouch;
  for (SphereController* controller : SphereController::All())
    for (const eng::Ref<Sphere>& ball : controller->spheres) {
      // Skips empty entries, balls in any status but Moving and balls that have no controller.
      if (!ball || ball->status != Sphere::Status::Moving || !ball->controller) continue;
      if (ball->type == Sphere::Type::Pusher) continue;
      float d = SqrDistanceXY(at, ball->transform().position());
      if (d < best) best = d, nearest = ball.get();
    }
  return nearest;
}

bool ItemAt(eng::Vec3 at, const std::vector<eng::Ref<eng::SceneObject>>& items) {
  for (const eng::Ref<eng::SceneObject>& item : items)
    if (item && item->activeInHierarchy() && SqrDistanceXY(at, item->transform().position()) < kItemTouch * kItemTouch)
      return true;
  return false;
}

bool InView(eng::Vec3 at, const eng::Camera& camera) {
  eng::Vec3 centre = camera.transform().position();
  float dx = at.x - centre.x, dy = at.y - centre.y;
  float margin = Sphere::RADIUS;
  // The view is widened by a ball's radius on each side, so the flight ends only when the whole
  // ball is outside.
  return dx * dx <= (camera.halfWidth() + margin) * (camera.halfWidth() + margin) &&
         dy * dy <= (camera.halfHeight() + margin) * (camera.halfHeight() + margin);
}

}  // namespace

AimPrediction AimGuide::Predict(const BallShooter& shooter, eng::Vec3 point) {
  const eng::Transform* parent = shooter.transform().parent();
  // The same choice as BallShooter::Cannon: the parent, or the shooter itself when it has none.
  eng::Vec3 cannon = parent ? parent->position() : shooter.transform().position();
  eng::Vec3 direction = (point - cannon).Normalized();
  // The barrel turns onto the aim before the ball leaves it, so the loaded slot's offset turns too.
  eng::Vec3 slot = shooter.slots[0].transform ? shooter.slots[0].transform->transform().localPosition() : eng::Vec3{};
  // The direction turned a quarter clockwise. With a slot offset of (0.2, 1), aiming up along (0,
  // 1) gives right (1, 0) and a start 0.2 right and 1 above the cannon; aiming along (1, 0) gives
  // right (0, -1) and a start 1 right and 0.2 below.
  eng::Vec3 right{direction.y, -direction.x, 0};
  AimPrediction prediction;
  prediction.from = cannon + direction * slot.y + right * slot.x;
  prediction.from.z = 0;
  prediction.to = prediction.from;
  const eng::Camera* camera = eng::Camera::main();
  // A zero direction would make every step zero, and the loop below would never leave the view.
  if (!camera || direction.SqrLength() == 0) return prediction;
  std::vector<eng::Ref<eng::SceneObject>> items;
  if (MainController::instance)
    if (const auto* placement = MainController::instance->GetComponent<ItemPlacement>()) items = placement->LiveItems();
  for (eng::Vec3 at = prediction.from; InView(at, *camera); at = at + direction * kFlightStep) {
    // Follows each step, so without a hit it ends as the last centre still in view.
    prediction.to = at;
    // Items are tested first: when one step touches both an item and a chain ball, the item ends
    // the flight and target stays null.
    if (ItemAt(at, items)) return prediction;
    if ((prediction.target = ChainBallAt(at))) return prediction;
  }
  return prediction;
}

// Unlike BallShooter::MayFire, this asks neither for a held pointer nor for a normal GameState, so
// there can be an aim before the press and between shots.
std::optional<eng::Vec3> AimGuide::AimedPoint(const BallShooter& shooter) {
  const eng::World& world = shooter.world();
  const eng::Input& input = world.input();
  if (!input.pointerOver() || shooter.isCannonPointerDown || !shooter.slots[0].sphere) return std::nullopt;
  const MainController* match = MainController::instance;
  if (!match || match->status != MainController::Status::Playing) return std::nullopt;
  if (DialogController::instance && DialogController::instance->IsDialogShowing()) return std::nullopt;
  if (world.pointerEvents().IsPointerOverUi()) return std::nullopt;
  const eng::Camera* camera = eng::Camera::main();
  if (!camera) return std::nullopt;
  eng::Vec3 point = camera->ScreenToWorldPoint(input.pointerPosition());
  point.z = 0;
  // Over the cannon a press swaps the balls instead of firing.
  if (const eng::Transform* parent = shooter.transform().parent())
    if (const auto* press = parent->gameObject().GetComponent<eng::TriggerVolume>();
        press && SqrDistanceXY(point, press->WorldCenter()) <= press->radius * press->radius)
      return std::nullopt;
  return point;
}

bool AimGuide::IsEnabled() {
  return !CProtectedPrefs::HasStore() || CProtectedPrefs::GetBool(PrefKeys::AIM_GUIDE, true);
}

void AimGuide::SetEnabled(bool on) {
  CProtectedPrefs::SetBool(PrefKeys::AIM_GUIDE, on);
  // Raised after the write, so whoever sees the new number reads the new value.
  ++revision_;
}

}  // namespace Brivel
