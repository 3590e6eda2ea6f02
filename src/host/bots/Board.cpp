/*
 * Turns the live game objects into a BoardView once a frame. Observe resets the view, fills in the
 * cannon, and goes on to the boosters and balls only while the cannon is ready. Velocities come
 * from comparing each ball's place with the list kept from the previous look, so Observe has to be
 * called on every frame for them to be right. Paths and lists are recycled between looks to keep
 * their memory.
 */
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
constexpr std::size_t kBoosterKinds = 5;  // FooterBooster::BoosterType

// The slot fills the high half: slot 3, generation 7 gives 12884901895. A slot taken again under a
// new generation is a different ball, with no previous position.
std::uint64_t IdOf(const eng::Object& object) {
  return (static_cast<std::uint64_t>(object.slot()) << 32) | object.generation();
}

std::optional<Brivel::Sphere::Type> SlotType(const Brivel::BallShooter& shooter, std::size_t slot) {
  if (const Brivel::Sphere* ball = shooter.slots[slot].sphere.get()) return ball->type;
  return std::nullopt;
}

bool CannonReady(const Brivel::BallShooter& shooter) {
  const Brivel::DialogController* dialogs = Brivel::DialogController::instance;
  // A dialog controller that does not exist counts as no dialog showing.
  return shooter.slots[0].sphere && !shooter.isReplacing && !shooter.isExchanging && !shooter.isCannonPointerDown &&
         Brivel::GameState::IsNormal() && !(dialogs && dialogs->IsDialogShowing());
}

// The buttons a player could tap, at the world points of their faces.
void OfferedBoosters(const eng::World& world, std::vector<BoosterView>& offered) {
  offered.clear();
  const eng::Camera* camera = eng::Camera::main();
  if (!camera) return;
  for (const Brivel::FooterBooster* button : Brivel::FooterBooster::Listed()) {
    const eng::SceneObject& object = button->gameObject();
    // The list is not tied to one world, so buttons of another world are passed over along with
    // dead or hidden ones.
    if (!button->IsAlive() || !object.IsAlive() || !object.activeInHierarchy() || &object.world() != &world) continue;
    if (!button->IsOffered()) continue;
    const auto* rect = button->image->GetComponent<eng::UiRect>();
    if (!rect) continue;
    eng::Vec3 at = camera->ScreenToWorldPoint(rect->screenRect().center());
    offered.push_back({static_cast<int>(button->boosterID), {at.x, at.y, 0}});
  }
  // Sorted so that the order does not depend on how the buttons came to be listed.
  std::sort(offered.begin(), offered.end(), [](const BoosterView& a, const BoosterView& b) { return a.id < b.id; });
}

}  // namespace

BoardWatcher::BoardWatcher() {
  view_.paths.reserve(kBoardPaths);
  sparePaths_.resize(kBoardPaths);
  for (PathView& path : sparePaths_) path.balls.reserve(kBoardRoom);
  // One list covers the balls of all paths, hence 2 * 256 = 512 entries.
  previous_.reserve(kBoardPaths * kBoardRoom);
  seen_.reserve(kBoardPaths * kBoardRoom);
  view_.boosters.reserve(kBoosterKinds);
}

const BoardView& BoardWatcher::Observe(const eng::World& world) {
  BoardView& view = view_;
  view.playing = view.ready = view.motionKnown = false;
  view.cannon = {};
  view.loaded = view.next = std::nullopt;
  SetPathsAside();
  view.boosters.clear();
  // Replaces the last look's function, so an early return leaves one that can be called and holds
  // no world.
  view.overInterface = [](eng::Vec3) { return false; };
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
    // Balls are not looked at on this frame, so older places would span several frames and give
    // false speeds. The next ready frame starts with motion unknown.
    previous_.clear();
    return view;
  }
  // Has to be read before LookAtBalls, which puts this frame's balls into previous_.
  view.motionKnown = !previous_.empty();
  OfferedBoosters(world, view.boosters);
  // Holds the world by reference and finds the camera at each call, so it must not be called after
  // the world is gone.
  view.overInterface = [&world](eng::Vec3 point) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return false;
    eng::Vec3 screen = camera->WorldToScreenPoint(point);
    return world.pointerEvents().RaycastUi({screen.x, screen.y}) != nullptr;
  };
  LookAtBalls(world);
  return view;
}

void BoardWatcher::LookAtBalls(const eng::World& world) {
  seen_.clear();
  float step = world.unscaledDeltaTime();
  for (const Brivel::SphereController* controller : Brivel::SphereController::All()) {
    // A path beyond the spare ones is made anew and joins the spares at the next look.
    if (sparePaths_.empty()) {
      view_.paths.emplace_back();
    } else {
      view_.paths.push_back(std::move(sparePaths_.back()));
      sparePaths_.pop_back();
    }
    std::vector<BallView>& balls = view_.paths.back().balls;
    const std::vector<eng::Vec3>& waypoints = controller->Waypoints();
    for (const eng::Ref<Brivel::Sphere>& ref : controller->spheres) {
      const Brivel::Sphere* ball = ref.get();
      // Balls that are gone are skipped, so the ball in front is the nearest one still there.
      if (!ball) continue;
      BallView seenBall;
      seenBall.type = ball->type;
      seenBall.position = ball->transform().position();
      std::uint64_t id = IdOf(*ball);
      // A ball that moved 0.1 units in a step of 0.02 seconds gets a speed of 5; one without an
      // earlier place keeps zero.
      if (const eng::Vec3* before = PreviousPosition(id)) seenBall.velocity = (seenBall.position - *before) / step;
      seen_.push_back({id, static_cast<std::uint32_t>(seen_.size()), seenBall.position});
      if (!waypoints.empty()) seenBall.distanceToStart = eng::Distance(seenBall.position, waypoints.front());
      // The last ball added is the one in front; the first of a path has none and stays false.
      if (!balls.empty())
        seenBall.touchesFront =
            eng::Distance(seenBall.position, balls.back().position) <= kContactDistance + kTouchSlack;
      balls.push_back(seenBall);
    }
  }
  // A ball listed twice keeps the place it was seen at last, as a map written in turn would.
  std::sort(seen_.begin(), seen_.end(),
            [](const Seen& a, const Seen& b) { return a.id != b.id ? a.id < b.id : a.order > b.order; });
  seen_.erase(std::unique(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) { return a.id == b.id; }),
              seen_.end());
  // Swapped only after every velocity is worked out, as those read previous_; the old list's
  // memory serves the next look.
  previous_.swap(seen_);
}

void BoardWatcher::SetPathsAside() {
  for (PathView& path : view_.paths) {
    path.balls.clear();
    // The move hands over the emptied list with its capacity, which clearing view_.paths alone
    // would free.
    sparePaths_.push_back(std::move(path));
  }
  view_.paths.clear();
}

const eng::Vec3* BoardWatcher::PreviousPosition(std::uint64_t id) const {
  // The binary search relies on the sort by id at the end of LookAtBalls.
  auto at = std::lower_bound(previous_.begin(), previous_.end(), id,
                             [](const Seen& s, std::uint64_t key) { return s.id < key; });
  return at != previous_.end() && at->id == id ? &at->position : nullptr;
}

}  // namespace host
