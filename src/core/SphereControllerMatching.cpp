// The rules of a chain once its balls are on the path: removing runs, scoring them, closing the gaps
// they leave by pulling the front part back, the pause and backward effects, and clearing the path.
#include <algorithm>
#include <cmath>

#include "core/FollowTarget.h"
#include "core/GameState.h"
#include "core/MatchLink.h"
#include "core/MonoUtils.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "platform/engine/KeptBuffer.h"
#include "platform/engine/Render.h"
#include "platform/engine/World.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace Brivel {
namespace {

constexpr float kMatchVolume = 0.5f;
constexpr float kCompleteDelay = 1.3f;  // the level ends no earlier than this after a path is cleared
constexpr float kBonusInterval = 0.2f;
constexpr int kScorePerPair = 13;       // a run of k balls scores 13 × k × (k + 1)
constexpr std::size_t kRunRoom = 16;    // balls a list of exploding ones is made with
constexpr std::size_t kBonusRoom = 64;  // points of the path-clear bonus walk a list is made with

bool IsType(const eng::Ref<Sphere>& sphere, Sphere::Type type) { return sphere && sphere->type == type; }

bool IsGone(const eng::Ref<Sphere>& sphere) { return !sphere || sphere->status == Sphere::Status::Destroyed; }

// Gaps close by reversing when either side is a joker, the side behind is a pusher, or the colours match.
bool SidesMatch(const Sphere& front, const Sphere& back) {
  return back.type == Sphere::Type::Pusher || back.type == Sphere::Type::MultiColor ||
         front.type == Sphere::Type::MultiColor || front.type == back.type;
}

}  // namespace

// ---------------------------------------------------------------- matching

void SphereController::OnListSpheresChanged(Sphere& sphere, int minForExploding) {
  ArrangeSpheres(false);
  if (!GameState::IsNormal()) return;
  if (sphere.type == Sphere::Type::MultiColor) {
    eng::KeptBuffer<eng::Ref<Sphere>> group(kRunRoom);
    if (sphere.CollectTheSamesOfMultiColor(group.items) && static_cast<int>(group.items.size()) >= minForExploding &&
        group.items.front()->type != Sphere::Type::Hidden)
      ExplodeBalls(group.items);
    return;
  }
  // Most insertions make no run long enough: it is measured before its list is made.
  if (sphere.type != Sphere::Type::Hidden && static_cast<int>(sphere.SameRunLength()) >= minForExploding) {
    // An explosion can set off another before it ends: each holds a kept list of its own.
    eng::KeptBuffer<eng::Ref<Sphere>> run(kRunRoom);
    sphere.CollectTheSames(run.items);
    ExplodeBalls(run.items);
    return;
  }
  // Every joker is tried again; explosions on the way shorten the list, and a shorter list ends the
  // walk. A joker repainted since it was inserted is no joker any more and is passed over.
  for (int i = static_cast<int>(listMultiColors.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(listMultiColors.size())) break;
    eng::Ref<Sphere> joker = listMultiColors[static_cast<std::size_t>(i)];
    if (!IsType(joker, Sphere::Type::MultiColor)) continue;
    OnListSpheresChanged(*joker, 3);
  }
}

void SphereController::ExplodeBalls(const Sphere::List& balls) {
  if (balls.empty()) return;
  eng::Ref<Sphere> first = balls.front();
  eng::Ref<Sphere> last = balls.back();
  if (first->iceLayer == 0) {
    RevealHiddenSphere(first->Leader());
    BreakIceSphere(first->Leader());
  }
  if (last->iceLayer == 0) {
    RevealHiddenSphere(last->follower);
    BreakIceSphere(last->follower);
  }
  for (const eng::Ref<Sphere>& ball : balls)
    if (ball->iceLayer == 0) ball->status = Sphere::Status::Exploding;
  for (const eng::Ref<Sphere>& ball : balls) {
    if (ball->iceLayer != 0)
      ball->BreakIce();
    else
      ball->Explode();
  }
  MatchLink::UpdateShooterBalls();
  ArrangeSpheres(true);
  int k = static_cast<int>(balls.size());
  MatchLink::AddScore(kScorePerPair * k * (k + 1));
  MatchLink::GiveCompliment(balls);
  Sound::Play(Sound::Others::Match, kMatchVolume);
}

void SphereController::OnBombTouchSphere(Sphere& sphere) {
  eng::KeptBuffer<eng::Ref<Sphere>> around(kRunRoom);
  sphere.CollectAroundSpheres(2, around.items);
  ExplodeBalls(around.items);
}

void SphereController::RevealHiddenSphere(const eng::Ref<Sphere>& sphere) {
  if (IsGone(sphere) || sphere->type != Sphere::Type::Hidden) return;
  const MonoUtils& registry = *MonoUtils::instance;
  std::size_t colour = static_cast<std::size_t>(sphere->hiddenType);
  if (auto* renderer = sphere->GetComponent<eng::MeshRenderer>())
    renderer->material = registry.sphereMaterials.at(colour);
  sphere->type = sphere->hiddenType;
  ShowFollowingEffect(*sphere, registry.hiddenExplosion);
}

void SphereController::BreakIceSphere(const eng::Ref<Sphere>& sphere) {
  if (sphere && sphere->iceLayer != 0) sphere->BreakIce();
}

void SphereController::ChangeSphereType(Sphere& sphere, Sphere::Type newType) {
  Sphere::Type old = sphere.type == Sphere::Type::Hidden ? sphere.hiddenType : sphere.type;
  RemoveFromListTypes(old);
  sphere.type = newType;
  if (Utils::IsNormalBall(sphere)) Add2ListTypes(newType);
}

// ---------------------------------------------------------------- closing gaps

// From the front: the first gap whose sides match reverses; every front segment before it stops, and
// the rearmost one stops once it has left room behind it.
void SphereController::ArrangeSpheres(bool isExploding) {
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    eng::Ref<Sphere> ball = spheres[i];
    // A joining ball is no segment's tail: it moves by its join, so no head would end a reversal of it.
    if (!ball || ball->type == Sphere::Type::Pusher || ball->status == Sphere::Status::Joining || ball->follower)
      continue;
    if (i + 1 < spheres.size()) {
      eng::Ref<Sphere> behind = spheres[i + 1];
      if (behind && SidesMatch(*ball, *behind)) {
        Reverse(*ball, isExploding);
        return;
      }
      StopSegment(*ball);
    } else if (DistanceToLast() >= SPAWN_ROOM) {
      StopSegment(*ball);
    }
  }
}

void SphereController::StopSegment(Sphere& sphere) {
  eng::Ref<Sphere> head = Sphere::GetHead(sphere);
  head->speed = 0;
  head->OnHeadChanged();
}

void SphereController::Reverse(Sphere& tail, bool isExploding) {
  // A second reversal of a gap already closing would begin a Reversing entry that no meeting ends.
  if (ReversalUnderWay(tail)) return;
  GameState::BeginReversing();
  if (!isExploding) {
    DoReverse(tail);
    return;
  }
  StopSegment(tail);
  std::uint64_t id = nextReversal_++;
  pendingReversals_.push_back({id, &tail});
  Timer::Schedule(this, REVERSE_DELAY, [this, id] { FinishPendingReversal(id); });
}

// Rolling back already, or waiting to.
bool SphereController::ReversalUnderWay(Sphere& tail) const {
  eng::Ref<Sphere> head = Sphere::GetHead(tail);
  if (head->direction == -1) return true;
  return std::any_of(pendingReversals_.begin(), pendingReversals_.end(), [&head](const PendingReversal& pending) {
    return pending.tail && Sphere::GetHead(*pending.tail) == head;
  });
}

void SphereController::FinishPendingReversal(std::uint64_t id) {
  auto entry = std::find_if(pendingReversals_.begin(), pendingReversals_.end(),
                            [id](const PendingReversal& pending) { return pending.id == id; });
  if (entry == pendingReversals_.end()) return;
  eng::Ref<Sphere> tail = entry->tail;
  pendingReversals_.erase(entry);
  if (!IsGone(tail) && !tail->follower)
    DoReverse(*tail);
  else
    GameState::EndReversing();
}

bool SphereController::ReversingEntriesUnowned() {
  int owners = 0;
  for (SphereController* controller : All()) {
    owners += controller->PendingReversals();
    for (const eng::Ref<Sphere>& ball : controller->spheres)
      if (ball && ball->IsHeader() && ball->status == Sphere::Status::Moving && ball->direction == -1) ++owners;
  }
  return static_cast<int>(std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Reversing)) >
         owners;
}

void SphereController::DoReverse(Sphere& tail) {
  eng::Ref<Sphere> head = Sphere::GetHead(tail);
  head->speed = Sphere::REVERSE_SPEED;
  head->SetDirection(-1);
  head->OnHeadChanged();
}

// ---------------------------------------------------------------- pause and backward effects

void SphereController::StopAll() {
  for (const eng::Ref<Sphere>& ball : spheres)
    if (ball) ball->speed = 0;
}

// Only the segments that are driven from behind move again: those ending in a pusher or at the start.
void SphereController::Resume() {
  const eng::Vec3 start = Waypoints().at(0);
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    eng::Ref<Sphere> head = spheres[i];
    if (!head || !head->IsHeader()) continue;
    eng::Ref<Sphere> tail = Sphere::GetTail(*head);
    if (tail->type == Sphere::Type::Pusher || eng::Distance(start, tail->transform().position()) < FOLLOW_ROOM) {
      head->speed = defaultSpeed;
      head->OnHeadChanged();
    }
  }
}

void SphereController::BeginBackwarding() {
  for (std::size_t i = 0; i < spheres.size(); ++i)
    if (eng::Ref<Sphere> ball = spheres[i]; ball && ball->IsHeader()) ball->BeginBackwarding();
}

void SphereController::EndBackwarding() {
  for (std::size_t i = 0; i < spheres.size(); ++i)
    if (eng::Ref<Sphere> ball = spheres[i]; ball && ball->IsHeader() && ball->direction == -1) ball->EndBackwarding();
}

// ---------------------------------------------------------------- leaving the path

void SphereController::OnSphereDestroyed(Sphere& sphere) {
  auto entry = std::find_if(spheres.begin(), spheres.end(),
                            [&sphere](const eng::Ref<Sphere>& ball) { return ball.Peek() == &sphere; });
  if (entry != spheres.end()) spheres.erase(entry);
  Sphere::NoteLinkChange();
  auto dropFrom = [&sphere](Sphere::List& list) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&sphere](const eng::Ref<Sphere>& ball) { return ball.Peek() == &sphere; });
    if (found != list.end()) list.erase(found);
  };
  if (Utils::IsNormalBall(sphere))
    RemoveFromListTypes(sphere.type);
  else if (sphere.type == Sphere::Type::Pusher)
    dropFrom(listPushers);
  else if (sphere.type == Sphere::Type::MultiColor)
    dropFrom(listMultiColors);
  else if (sphere.type == Sphere::Type::Hidden)
    RemoveFromListTypes(sphere.hiddenType);
  if (spheres.empty() && completeSpawning) {
    GiveComplimentOnComplete(sphere);
    MatchLink::OnCompletePath(index);
  }
}

void SphereController::GiveComplimentOnComplete(Sphere& last) {
  StartRoutine(IEGiveCompliment(last.transform().position(), last.pathIndex));
}

// Each search starts again from the first waypoint of the segment the last point lies on. On a
// segment of BONUS_STEP or longer that start would find the same point again, so the walk goes on
// from the point itself there.
void SphereController::BonusPoints(eng::Vec3 position, int pathIndex, std::vector<eng::Vec3>& points) const {
  const std::vector<eng::Vec3>& w = Waypoints();
  points.assign(1, position);
  eng::Vec3 marker = position;
  int k = pathIndex;
  for (;;) {
    int j = k;
    std::optional<eng::Vec3> next = GetPosition(marker, k, 1, BONUS_STEP, j);
    if (!next) break;
    points.push_back(*next);
    k = j;
    bool longSegment = eng::Distance(w[static_cast<std::size_t>(k + 1)], w[static_cast<std::size_t>(k)]) >= BONUS_STEP;
    marker = longSegment ? *next : w[static_cast<std::size_t>(k)];
  }
}

// The points are the routine's own, in a kept list, and the level's end waits for all of them.
eng::Routine SphereController::IEGiveCompliment(eng::Vec3 position, int pathIndex) {
  eng::KeptBuffer<eng::Vec3, struct BonusWalkPoints> points(kBonusRoom);
  BonusPoints(position, pathIndex, points.items);
  MatchLink::SetCompleteTime(eng::Time::time() + kCompleteDelay +
                             kBonusInterval * static_cast<float>(points.items.size()));
  for (const eng::Vec3& point : points.items) {
    co_await eng::WaitSeconds(kBonusInterval);
    MatchLink::GiveCompliment(point, PATH_BONUS);
  }
}

}  // namespace Brivel
