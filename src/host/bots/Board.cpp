#include "host/bots/Board.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/SphereController.h"
#include "match/MainController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "shell/DialogController.h"
#include "shooter/BallShooter.h"
#include "shooter/FooterBooster.h"

namespace host {
namespace {

// Chain balls stand one diameter apart along the path; on a bend the straight distance is a little less.
constexpr float kTouchSlack = 0.08f;

std::uint64_t IdOf(const eng::Object& object) {
  return (static_cast<std::uint64_t>(object.slot()) << 32) | object.generation();
}

std::optional<Brivel::Sphere::Type> SlotType(const Brivel::BallShooter& shooter, std::size_t slot) {
  if (const Brivel::Sphere* ball = shooter.slots[slot].sphere.get()) return ball->type;
  return std::nullopt;
}

bool CannonReady(const Brivel::BallShooter& shooter) {
  const Brivel::DialogController* dialogs = Brivel::DialogController::instance;
  return shooter.slots[0].sphere && !shooter.isReplacing && !shooter.isExchanging && !shooter.isCannonPointerDown &&
         Brivel::GameState::IsNormal() && !(dialogs && dialogs->IsDialogShowing());
}

// The buttons a player could tap, at the world points of their faces.
std::vector<BoosterView> OfferedBoosters(const eng::World& world) {
  std::vector<BoosterView> offered;
  const eng::Camera* camera = eng::Camera::main();
  if (!camera) return offered;
  for (const Brivel::FooterBooster* button : world.FindObjectsOfType<Brivel::FooterBooster>()) {
    if (!button->IsOffered()) continue;
    const auto* rect = button->image->GetComponent<eng::UiRect>();
    if (!rect) continue;
    eng::Vec3 at = camera->ScreenToWorldPoint(rect->screenRect().center());
    offered.push_back({static_cast<int>(button->boosterID), {at.x, at.y, 0}});
  }
  std::sort(offered.begin(), offered.end(), [](const BoosterView& a, const BoosterView& b) { return a.id < b.id; });
  return offered;
}

}  // namespace

BoardView BoardWatcher::Observe(const eng::World& world) {
  BoardView view;
  const Brivel::MainController* match = Brivel::MainController::instance;
  const Brivel::BallShooter* shooter = Brivel::BallShooter::instance;
  if (!match || !shooter || match->status != Brivel::MainController::Status::Playing) return view;
  const eng::Transform* cannon = shooter->transform().parent();
  view.playing = true;
  view.cannon = cannon ? cannon->position() : shooter->transform().position();
  view.loaded = SlotType(*shooter, 0);
  view.next = SlotType(*shooter, 1);
  view.ready = CannonReady(*shooter);
  if (!view.ready) {
    previous_.clear();
    return view;
  }
  view.motionKnown = !previous_.empty();
  view.boosters = OfferedBoosters(world);
  view.overInterface = [&world](eng::Vec3 point) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return false;
    eng::Vec3 screen = camera->WorldToScreenPoint(point);
    return world.pointerEvents().RaycastUi({screen.x, screen.y}) != nullptr;
  };

  std::map<std::uint64_t, eng::Vec3> seen;
  float step = world.unscaledDeltaTime();
  for (const Brivel::SphereController* controller : Brivel::SphereController::All()) {
    PathView& path = view.paths.emplace_back();
    const std::vector<eng::Vec3>& waypoints = controller->Waypoints();
    for (const eng::Ref<Brivel::Sphere>& ref : controller->spheres) {
      const Brivel::Sphere* ball = ref.get();
      if (!ball) continue;
      BallView seenBall;
      seenBall.type = ball->type;
      seenBall.position = ball->transform().position();
      std::uint64_t id = IdOf(*ball);
      if (auto before = previous_.find(id); before != previous_.end())
        seenBall.velocity = (seenBall.position - before->second) / step;
      seen[id] = seenBall.position;
      if (!waypoints.empty()) seenBall.distanceToStart = eng::Distance(seenBall.position, waypoints.front());
      if (!path.balls.empty())
        seenBall.touchesFront =
            eng::Distance(seenBall.position, path.balls.back().position) <= kContactDistance + kTouchSlack;
      path.balls.push_back(seenBall);
    }
  }
  previous_ = std::move(seen);
  return view;
}

}  // namespace host
