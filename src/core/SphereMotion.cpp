// How a ball moves: its own step in the cannon and in flight, the chain step along the path, meeting
// other balls, joining a chain, and leaving play.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/ChainAudit.h"
#include "core/FollowTarget.h"
#include "core/GameState.h"
#include "core/MatchLink.h"
#include "core/MonoUtils.h"
#include "core/Sphere.h"
#include "core/SphereController.h"
#include "platform/engine/BitCast.h"
#include "platform/engine/KeptBuffer.h"
#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Render.h"
#include "platform/engine/Smoothing.h"
#include "platform/engine/Triggers.h"
#include "platform/engine/TurnMemo.h"
#include "platform/engine/World.h"
#include "shell/Sound.h"
#include "shell/Vibration.h"

namespace Brivel {
namespace {

constexpr float kDiameter = 2 * Sphere::RADIUS;
constexpr float kJoinRoom = 4 * Sphere::RADIUS;  // a joining ball completes once its neighbours are this far apart
constexpr float kCannonSpin = 500;
constexpr float kFlightSpin = 200;
constexpr float kJoinSpin = -200;  // degrees per second in the play plane
constexpr float kRollRate = -160;  // degrees per unit rolled
constexpr float kVanishTime = 0.4f;
constexpr float kTrailLinger = 2;
constexpr float kSpentFlightLinger = 3;
constexpr float kColorEffectLifetime = 3;
constexpr float kClearlyBetter = 1.5f;  // a place must be this much nearer, or this much straighter, to win
constexpr float kVolume = 0.5f;
constexpr int kVibrationMs = 20;
constexpr eng::Vec3 kBehindBall{0, 0, -1};
constexpr std::size_t kPaintedRoom = 8;  // balls a list of repainted ones is made with

float GameTime() { return eng::Time::time(); }

// Degrees between two directions, 0 to 180; 0 when either has no length.
float Angle(eng::Vec3 from, eng::Vec3 to) {
  float lengths = std::sqrt(from.SqrLength() * to.SqrLength());
  if (lengths < 1e-15f) return 0;
  return eng::Acos(std::clamp(eng::Dot(from, to) / lengths, -1.0f, 1.0f)) * eng::kRadToDeg;
}

// Clearly nearer wins; else clearly straighter along the flight; else nearer, behind on a tie.
bool GoesAhead(float dA, float dB, float aA, float aB) {
  if (dA < dB) {
    if (dA <= dB / kClearlyBetter) return true;
    return !(aB < aA / kClearlyBetter);
  }
  if (dB <= dA / kClearlyBetter) return false;
  return aA < aB / kClearlyBetter;
}

bool FallIsCounted(Sphere::Type type) {
  return type != Sphere::Type::Pusher && type != Sphere::Type::Trace && type != Sphere::Type::Color;
}

eng::Quat EulerTurn(eng::Vec3 degrees) {
  static eng::TurnMemo turns;
  return turns.Euler(degrees);
}

bool AllZero(eng::Vec3 degrees) {
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  return ((bits(degrees.x) | bits(degrees.y) | bits(degrees.z)) & 0x7FFFFFFFu) == 0;
}

// Out of line so that the usual turn, the one kept from the last frame, stays small enough to inline.
[[gnu::noinline]] void KeepTurn(eng::Vec3 degrees, eng::Vec3& lastDegrees, eng::Quat& lastTurn) {
  lastTurn = EulerTurn(degrees);
  lastDegrees = degrees;
}

// Turns a ball by Euler angles in world space. A ball turns by the same angles while it keeps its
// segment and speed, so its last turn is kept (in lastDegrees, lastTurn) rather than looked up again;
// no angle, no turn. The angles are compared by their bits, as the turn table keys them, rather than
// by float compares that must weigh NaN and the sign of zero: a turn rebuilt for -0 is the same turn.
[[gnu::always_inline]] inline void TurnInWorld(eng::Transform& transform, eng::Vec3 degrees, eng::Vec3& lastDegrees,
                                               eng::Quat& lastTurn) {
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  if (AllZero(degrees)) return;
  if (bits(degrees.x) != bits(lastDegrees.x) || bits(degrees.y) != bits(lastDegrees.y) ||
      bits(degrees.z) != bits(lastDegrees.z))
    KeepTurn(degrees, lastDegrees, lastTurn);
  transform.TurnInWorld(lastTurn);
}

}  // namespace

// ---------------------------------------------------------------- own step

void Sphere::Update() {
  switch (status) {
    case Status::Preparing:
      UpdateRotation(MatchLink::ShooterDirection(), kCannonSpin);
      break;
    case Status::Joining:
      TurnInWorld(transform(), {0, 0, kJoinSpin * world().deltaTime()}, turnDegrees_, turn_);
      break;
    case Status::Flying:
      transform().SetPosition(transform().position() + flyingDirection * world().deltaTime() * FLYING_SPEED);
      UpdateRotation(MatchLink::ShooterDirection(), kFlightSpin);
      break;
    default:
      // Nothing of its own to do: a ball its chain steps leaves the frame's walk, its shadow and cover
      // following it from now on (only the chain moves it, and that before any own step would run).
      if (chainStepped_) {
        PauseUpdates();
        FollowWithShadowAndCover();
        return;
      }
      break;
  }
  UpdateShadow();
  if (iceLayer != 0) UpdateIceCover();
}

void Sphere::UpdateRotation(eng::Vec3 velocity, float speed) {
  if (type == Type::Pusher || type == Type::Bomb) return;
  rotateAxis_ = eng::Vec3{-velocity.y, velocity.x, 0}.Normalized();
  axisPathIndex_ = -1;
  ForgetRoll();
  TurnInWorld(transform(), rotateAxis_ * world().deltaTime() * -speed, turnDegrees_, turn_);
}

// A ball rolls by the same turn while it keeps its segment, direction, speed and frame time.
bool Sphere::RollIsKept(float speed, float deltaTime) const { return rollKnown_ && RollStillFits(speed, deltaTime); }

bool Sphere::KeptRollTurns(float speed, float deltaTime) const { return rollTurns_ && RollStillFits(speed, deltaTime); }

bool Sphere::RollStillFits(float speed, float deltaTime) const {
  return pathIndex == axisPathIndex_ && direction == axisDirection_ &&
         std::bit_cast<std::uint32_t>(speed) == rollSpeedBits_ &&
         std::bit_cast<std::uint32_t>(deltaTime) == rollDeltaBits_;
}

void Sphere::TurnAlongPath(float speed, float deltaTime) {
  if (facesAhead_) {
    FaceAhead();
    return;
  }
  if (!RollIsKept(speed, deltaTime)) WorkOutRoll(speed, deltaTime);
  if (!rollIdle_) transform().TurnInWorld(rollTurn_);
}

// The axis stays while the ball keeps to its segment and direction, so it is worked out only then.
void Sphere::WorkOutRoll(float speed, float deltaTime) {
  if (pathIndex != axisPathIndex_ || direction != axisDirection_) CalculateRotateAxis();
  eng::Vec3 degrees = rotateAxis_ * deltaTime * kRollRate * speed;
  rollIdle_ = AllZero(degrees);
  if (!rollIdle_) rollTurn_ = eng::LeftTurn(EulerTurn(degrees));
  rollSpeedBits_ = std::bit_cast<std::uint32_t>(speed);
  rollDeltaBits_ = std::bit_cast<std::uint32_t>(deltaTime);
  rollKnown_ = true;
  rollTurns_ = !rollIdle_;
}

// A cart does not roll; it faces the waypoint ahead of it.
void Sphere::FaceAhead() {
  if (!controller) return;
  const auto& waypoints = Waypoints();
  if (pathIndex < 0 || pathIndex + 1 >= static_cast<int>(waypoints.size())) return;
  eng::Vec3 toward = waypoints[static_cast<std::size_t>(pathIndex + 1)] - transform().position();
  const float degrees = eng::Atan2(toward.y, toward.x) * eng::kRadToDeg - 90;
  if (!facingKnown_ || std::bit_cast<std::uint32_t>(degrees) != std::bit_cast<std::uint32_t>(facingDegrees_)) {
    facingTurn_ = eng::Quat::Euler({0, 0, degrees});
    facingDegrees_ = degrees;
    facingKnown_ = true;
  }
  transform().SetRotation(facingTurn_);
}

// A ball rolling backward turns the other way.
void Sphere::CalculateRotateAxis() {
  if (!controller) return;
  const auto& waypoints = Waypoints();
  int ahead = pathIndex + direction;
  int count = static_cast<int>(waypoints.size());
  if (pathIndex < 0 || ahead < 0 || pathIndex >= count || ahead >= count) return;
  eng::Vec3 d = waypoints[static_cast<std::size_t>(ahead)] - waypoints[static_cast<std::size_t>(pathIndex)];
  rotateAxis_ = eng::Vec3{-d.y, d.x, 0}.Normalized();
  ForgetRoll();
  axisPathIndex_ = pathIndex;
  axisDirection_ = direction;
}

// ---------------------------------------------------------------- chain step

void Sphere::MyUpdate() { ChainStep(Controller(), world().deltaTime()); }

// Most balls of a chain follow one: that step comes first.
void Sphere::ChainStep(const SphereController& chain, float deltaTime) {
  const Sphere* lead = status == Status::Moving ? leader.get() : nullptr;
  if (lead)
    FollowStep(*lead, chain, deltaTime);
  else
    UnledStep(deltaTime);
}

void Sphere::UnledStep(float deltaTime) {
  if (status == Status::Joining) {
    JoinStep();
    return;
  }
  if (status != Status::Moving) return;
  if (!UpdateLeaderPosition(speed)) return;
  TurnAlongPath(speed, deltaTime);
  float normal = Controller().defaultSpeed;
  if (direction == 1 && !pushing && speed > normal) {
    speed = std::max(normal, speed - deltaTime);
    OnHeadChanged();
  }
}

// Too close to the path start for a place behind the leader: wait where it is. LocateBehind rather
// than GetPosition: the place comes back through memory in one piece, see Locate.
void Sphere::FollowStep(const Sphere& lead, const SphereController& chain, float deltaTime) {
  eng::Vec3 place;
  if (chain.LocateBehind(lead.transform().position(), lead.pathIndex, kDiameter, place, pathIndex))
    RollTo(place, deltaTime);
}

// The usual turn, the roll kept from the last frame, is taken with the placing rather than through
// TurnAlongPath. A cart never knows a roll, so it always faces ahead there.
void Sphere::RollTo(eng::Vec3 place, float deltaTime) {
  eng::Transform& own = transform();
  if (KeptRollTurns(speed, deltaTime)) {
    own.SetPositionAndTurn(place, rollTurn_);
    return;
  }
  own.SetPosition(place);
  TurnAlongPath(speed, deltaTime);
}

// FollowStep over a run of balls, with the chain's path and the frame's time in hand for all of them.
template <class LocateBehind>
std::size_t Sphere::StepFollowers(const eng::Ref<Sphere>* entries, std::size_t i, std::size_t count,
                                  LocateBehind locateBehind, float deltaTime) {
  // Most balls follow the one just placed: its place and segment are still in hand.
  const Sphere* placed = nullptr;
  eng::Vec3 placedAt;
  for (; i < count; ++i) {
    Sphere* ball = entries[i].get();
    if (!ball) continue;
    const Sphere* lead = ball->status == Status::Moving ? ball->leader.get() : nullptr;
    if (!lead) return i;
    ball->chainStepped_ = true;
    const eng::Vec3 marker = lead == placed ? placedAt : lead->transform().position();
    eng::Vec3 place;
    placed = nullptr;
    if (!locateBehind(marker, lead->pathIndex, kDiameter, place, ball->pathIndex)) continue;
    // RollTo, its usual case here in the walk.
    eng::Transform& own = ball->transform();
    if (ball->KeptRollTurns(ball->speed, deltaTime))
      own.SetPositionAndTurn(place, ball->rollTurn_);
    else
      ball->RollTo(place, deltaTime);
    placed = ball;
    placedAt = own.position();
  }
  return count;
}

// First the meetings the triggers cannot tell of (Sphere::MeetOverlappedTail), then each ball's step.
// The length is read at every step: a ball that leaves the list lets the next one into its index,
// and that one waits for the next frame. Here, beside the steps, so that the usual one is inline.
void SphereController::StepBalls() {
  MeetOverlappedTails();
  const std::uint64_t changes = Sphere::LinkChanges();
  bool headsKept = true;
  knownHeads_.count = 0;
  const float deltaTime = world().deltaTime();
  const PathGeometry* path = MeasuredPath();
  auto unmeasured = [this](eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place, int& pathIndex) {
    return LocateBehind(marker, pathMarker, distance, place, pathIndex);
  };
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    // A follower's step moves and turns only itself, so over a run of followers the list stands as it
    // is: it is read again only after a ball of another kind has stepped.
    const eng::Ref<Sphere>* entries = spheres.data();
    const std::size_t count = spheres.size();
    i = path ? Sphere::StepFollowers(entries, i, count, path->WalkBehindFrom(), deltaTime)
             : Sphere::StepFollowers(entries, i, count, unmeasured, deltaTime);
    if (i == count) break;
    if (knownHeads_.count < KnownHeads::kRoom)
      knownHeads_.at[knownHeads_.count++] = static_cast<std::uint32_t>(i);
    else
      headsKept = false;
    Sphere* sphere = entries[i].get();
    sphere->ChainStep(*this, deltaTime);
    sphere->EndChainStep();
  }
  // Kept only when nothing moved in the list or its links while it was walked.
  const bool unchanged = headsKept && Sphere::LinkChanges() == changes;
  knownHeads_.changes = unchanged ? changes : KnownHeads::kNone;
  knownHeads_.listSize = spheres.size();
}

bool SphereController::HeadsKnown() const {
  return knownHeads_.changes == Sphere::LinkChanges() && knownHeads_.listSize == spheres.size();
}

bool SphereController::KnownHeadsHoldEveryHead() const {
  if (!HeadsKnown()) return true;
  const auto* known = knownHeads_.at.data();
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    const Sphere* ball = spheres[i].get();
    if (ball && ball->IsHeader() && std::find(known, known + knownHeads_.count, i) == known + knownHeads_.count)
      return false;
  }
  return true;
}

// Where the last walk's heads still stand, only those are looked at; a meeting that changes a link or
// the list hands the rest to the scan.
void SphereController::MeetOverlappedTails() {
  if (!HeadsKnown()) {
    ScanForOverlappedTails(1, spheres.empty() ? nullptr : spheres[0].get());
    return;
  }
  const std::uint64_t changes = knownHeads_.changes;
  for (std::size_t k = 0; k < knownHeads_.count; ++k) {
    const std::size_t i = knownHeads_.at[k];
    if (i == 0 || i >= spheres.size()) continue;
    Sphere* ball = spheres[i].get();
    Sphere* next = spheres[i - 1].get();
    if (!ball || !next || !ball->IsHeader()) continue;
    ball->MeetOverlappedTail(*next);
    if (Sphere::LinkChanges() != changes) {
      ScanForOverlappedTails(i + 1, spheres[i].get());
      return;
    }
  }
}

// Each ball is looked up once and serves as the next one's neighbour; only a meeting, which may
// remove or reorder balls, makes it looked up again.
// The stretches between heads are scanned with no call, so the list is read as it stands.
void SphereController::ScanForOverlappedTails(std::size_t from, Sphere* next) {
  for (std::size_t i = from; i < spheres.size(); ++i) {
    const eng::Ref<Sphere>* entries = spheres.data();
    const std::size_t count = spheres.size();
    Sphere* ball = nullptr;
    for (; i < count; ++i) {
      ball = entries[i].get();
      if (ball && next && ball->IsHeader()) break;
      next = ball;
    }
    if (i == count) break;
    ball->MeetOverlappedTail(*next);
    next = spheres[i].get();
  }
}

bool Sphere::UpdateLeaderPosition(float speed) {
  const auto& w = Waypoints();
  const int count = static_cast<int>(w.size());
  const float step = world().deltaTime() * speed;
  const eng::Vec3 position = transform().position();
  float rest = step - eng::Distance(position, Destination());
  if (direction == -1 && pathIndex == 0 && rest > 0 && !GameState::IsBackwarding()) {
    transform().SetPosition(w.front());
    EndRollingBackAtStart();
    return true;
  }
  if (rest > 0) {
    pathIndex += direction;
    int k = pathIndex;
    for (;;) {
      if (k < 1 || k >= count - 1) {
        k = pathIndex;
        break;
      }
      rest -= eng::Distance(w[static_cast<std::size_t>(k + direction)], w[static_cast<std::size_t>(k)]);
      if (rest <= 0 || k == count - 2) {
        pathIndex = k;
        break;
      }
      k += direction;
    }
    if (k >= count - 1) {
      isFallingHole = true;
      MyDestroy();
      return false;
    }
    if (pathIndex < 0) pathIndex = 0;
  }
  transform().SetPosition(position + (Destination() - position).Normalized() * step);
  return true;
}

std::optional<eng::Vec3> Sphere::GetPosition(const Sphere& marker, int side, float distance, int& pathIndex) const {
  return Controller().GetPosition(marker.transform().position(), marker.pathIndex, side, distance, pathIndex);
}

// A head rolling back that reaches the path start has passed every ball behind it: nothing is left to
// meet, so what drove it back (a reversal, a push) is over, and like any segment at the start it is
// driven on at the level's speed (none while the pause item holds the chains).
void Sphere::EndRollingBackAtStart() {
  SetDirection(1);
  pushing = false;
  speed = GameState::pauseByItem ? 0 : Controller().defaultSpeed;
  OnHeadChanged();
  if (GameState::IsReversing() && SphereController::ReversingEntriesUnowned()) GameState::EndReversing();
}

// ---------------------------------------------------------------- joining

void Sphere::JoinStep() {
  std::optional<eng::Vec3> target = JoinTarget();
  if (!target) {
    MyDestroy();
    GameState::EndJoining();
    return;
  }
  transform().SetPosition(eng::SmoothDamp(transform().position(), *target, velocity, JOIN_TIME, world().deltaTime()));
  if (JoinIsComplete()) CompleteJoin(*target);
}

// One diameter ahead of the ball that will follow, or else one radius behind the one that will lead.
std::optional<eng::Vec3> Sphere::JoinTarget() {
  if (jointFollower) return GetPosition(*jointFollower, jointFollower->direction, kDiameter, pathIndex);
  if (jointLeader) return GetPosition(*jointLeader, -jointLeader->direction, RADIUS, pathIndex);
  return std::nullopt;
}

bool Sphere::JoinIsComplete() const {
  if (!jointFollower || !jointLeader) return GameTime() - beginJointTime > JOIN_TIME;
  return GetDistance(*jointFollower, *jointLeader) >= kJoinRoom;
}

void Sphere::CompleteJoin(eng::Vec3 target) {
  SetLeader(jointLeader);
  if (!jointLeader) {
    transform().SetPosition(target);
    CopyArgs(*jointFollower);
  }
  if (jointFollower) jointFollower->SetLeader(this);
  if (jointLeader) {
    float joined = jointLeader->speed - PUSH_SPEED;
    if (jointFollower) joined = std::max(joined, jointFollower->speed);
    eng::Ref<Sphere> head = GetHead(*this);
    head->pushing = false;
    head->speed = joined;
    head->OnHeadChanged();
  }
  GameState::EndJoining();
  status = Status::Moving;
  eng::Transform& chain = Controller().transform();
  transform().SetParent(&chain);
  if (shadow) shadow->transform().SetParent(&chain);
  Controller().OnListSpheresChanged(*this, 3);
}

void Sphere::BeginJoining() {
  status = Status::Joining;
  ResumeUpdates();
  GameState::BeginJoining();
}

// The part in front of the joining ball runs ahead to open its gap; the part behind keeps its speed.
void Sphere::PushHeadToJoin() {
  if (!jointLeader) return;
  eng::Ref<Sphere> head = GetHead(*jointLeader);
  head->pushing = true;
  head->speed += PUSH_SPEED;
  jointLeader->OnCut();
  head->OnHeadChanged();
}

// ---------------------------------------------------------------- links

void Sphere::OnHeadChanged() {
  for (Sphere* ball = follower.get(); ball; ball = ball->follower.get()) ball->CopyArgs(*this);
}

void Sphere::OnCut() {
  NoteLinkChange();
  if (follower) follower->leader = nullptr;
  follower = nullptr;
}

// ---------------------------------------------------------------- flight

void Sphere::Fly() {
  status = Status::Flying;
  ResumeUpdates();
  GameState::BeginFlying();
  transform().SetParent(nullptr);
  if (type == Type::Bomb)
    if (auto* sprite = GetComponent<eng::SpriteRenderer>()) sprite->sortingOrder = 1;
}

void Sphere::OnEndFlying() {
  GameState::EndFlying();
  SwitchOffTrigger();
  world().Destroy(gameObject(), kSpentFlightLinger);
}

// ---------------------------------------------------------------- backward effect

void Sphere::BeginBackwarding() {
  speedBeforeBackwarding = speed;
  speed = BACKWARD_SPEED;
  SetDirection(-1);
  OnHeadChanged();
}

// A chain that stood still stays still; any other resumes at the level's speed.
void Sphere::EndBackwarding() {
  speed = speedBeforeBackwarding == 0 ? 0 : Controller().defaultSpeed;
  SetDirection(1);
  OnHeadChanged();
}

// ---------------------------------------------------------------- removal

void Sphere::Explode() {
  status = Status::Exploding;
  MyDestroy();
  const MonoUtils& registry = *MonoUtils::instance;
  auto kind = static_cast<std::size_t>(type);
  const std::string& effect =
      kind < registry.sphereExplosions.size() ? registry.sphereExplosions[kind] : registry.otherSphereExplosion;
  world().Instantiate(effect, transform().position());
}

void Sphere::MyDestroy() {
  if (status == Status::Destroyed) ++ChainAudit::repeatedDestroys;
  OnRemove();
  if (vibration::IsOn()) {
    eng::Log::Info("VIBRATION");
    vibration::Vibrate(kVibrationMs);
  }
  if (trail) {
    trail->transform().SetParent(nullptr);
    world().Destroy(*trail, kTrailLinger);
  }
  if (status == Status::Exploding) {
    // Shrinks away in place; an ice cover stays.
    SwitchOffTrigger();
    world().Destroy(gameObject(), kVanishTime);
    if (shadow) {
      world().tweens().ScaleTo(*shadow, 0.0f, kVanishTime);
      world().Destroy(*shadow, kVanishTime);
    }
    world().tweens().ScaleTo(gameObject(), 0.0f, kVanishTime);
  } else {
    if (shadow) world().Destroy(*shadow);
    if (iceCover) world().Destroy(*iceCover);
    if (isFallingHole && FallIsCounted(type)) {
      MatchLink::IncreaseFallingHole();
      ShowFallCount();
    }
    world().Destroy(gameObject());
  }
  for (std::size_t i = 0; i < onDestroyed.size(); ++i) onDestroyed[i](*this);
  status = Status::Destroyed;
}

// The ball behind becomes a head with the speed it has; a moving ball also hands on its push.
void Sphere::OnRemove() {
  NoteLinkChange();
  if (follower) {
    follower->leader = nullptr;
    if (status == Status::Moving || (status == Status::Exploding && follower->status == Status::Moving))
      follower->pushing = pushing;
  }
  if (leader) leader->follower = nullptr;
}

void Sphere::DestroyShadow() {
  if (shadow) world().DestroyNow(*shadow);
}

void Sphere::SwitchOffTrigger() {
  if (auto* volume = GetComponent<eng::TriggerVolume>()) volume->SetEnabled(false);
}

// The fall counter pops up where the ball left the board, on the play field.
void Sphere::ShowFallCount() {
  if (!world().HasTemplate("CountFall")) return;
  eng::SceneObject* quad = world().FindWithTag("Quad");
  eng::SceneObject& count = world().Instantiate("CountFall", quad ? &quad->transform() : nullptr);
  eng::Vec3 local = transform().localPosition();
  count.transform().SetLocalPosition({local.x, local.y, count.transform().localPosition().z});
}

// ---------------------------------------------------------------- meeting other balls

// Chain neighbours on a bend touch all the time; only a head, a flying or a joining ball cares.
void Sphere::OnTriggerEnter(eng::SceneObject& other) {
  bool listens = status == Status::Flying || status == Status::Joining || (status == Status::Moving && IsHeader());
  if (!listens || !other.CompareTag("Sphere")) return;
  Sphere* ball = other.GetComponent<Sphere>();
  if (!ball) return;
  switch (status) {
    case Status::Flying:
      OnFlyingTouch(*ball);
      break;
    case Status::Moving:
      OnMovingTouch(*ball);
      break;
    default:
      OnJoiningTouch(*ball);
      break;
  }
}

void Sphere::OnTriggerExit(eng::SceneObject& other) {
  if (status != Status::Flying || !other.CompareTag("Sphere")) return;
  if (Sphere* ball = other.GetComponent<Sphere>(); ball && ball->type == Type::Pusher) touchedPusher = nullptr;
}

// A fired ball touches a chain ball.
void Sphere::OnFlyingTouch(Sphere& other) {
  if (other.status != Status::Moving || !other.controller) return;
  if (other.GetDistanceToBegin() <= START_GUARD) {
    GameState::EndFlying();
    DestroyShadow();
    Explode();
    return;
  }
  controller = other.controller;
  if (other.iceLayer != 0) other.BreakIce();
  if (other.type == Type::Pusher) {
    touchedPusher = &other;  // passed through; remembered for the insertion that follows
    return;
  }
  switch (type) {
    case Type::Color:
      StrikeWithColor(other);
      break;
    case Type::Bomb:
      StrikeWithBomb(other);
      break;
    default:
      InsertInto(other);
      break;
  }
}

void Sphere::StrikeWithColor(Sphere& other) {
  MyDestroy();
  const MonoUtils& registry = *MonoUtils::instance;
  const auto paint = static_cast<std::size_t>(colorIndex);
  eng::KeptBuffer<eng::Ref<Sphere>> around(kPaintedRoom);
  other.CollectAroundSpheres(2, around.items);
  for (const eng::Ref<Sphere>& ball : around.items) {
    if (auto* renderer = ball->GetComponent<eng::MeshRenderer>())
      renderer->material = registry.sphereMaterials.at(paint);
    SphereController::ChangeSphereType(*ball, static_cast<Type>(colorIndex));
    world().Destroy(ShowFollowingEffect(*ball, registry.colorExplosions.at(paint)), kColorEffectLifetime);
  }
  GameState::EndFlying();
  Controller().ArrangeSpheres(false);
  Sound::Play(Sound::Others::ChangeColor, kVolume);
}

void Sphere::StrikeWithBomb(Sphere& other) {
  GameState::EndFlying();
  world().Instantiate(MonoUtils::instance->bombExplosion, other.transform().position() + kBehindBall);
  MyDestroy();
  Controller().OnBombTouchSphere(other);
  Sound::Play(Sound::Others::Explosion, kVolume);
}

// Only the one flight in progress may join a chain; any other motion makes the ball fly on.
void Sphere::InsertInto(Sphere& other) {
  if (!GameState::IsFlying() || GameState::states.size() != 2) return;
  Sound::Play(Sound::Others::Hit, kVolume);
  GameState::EndFlying();
  BeginJoining();

  int scratch = 0;
  std::optional<eng::Vec3> ahead = GetPosition(other, 1, kDiameter, scratch);
  std::optional<eng::Vec3> behind = GetPosition(other, -1, kDiameter, scratch);
  const eng::Vec3 at = other.transform().position();
  if (!ahead || !behind) {
    eng::Vec3 along = (other.Destination() - at).Normalized();
    ahead = at + along * kDiameter;
    behind = at - along * kDiameter;
  }
  const eng::Vec3 p = transform().position();
  bool goesAhead = GoesAhead((p - *ahead).SqrLength(), (p - *behind).SqrLength(), Angle(flyingDirection, *ahead - p),
                             Angle(flyingDirection, *behind - p));

  SphereController& chain = Controller();
  int index = other.IndexInSpheres();
  if (goesAhead) {
    jointLeader = other.leader;
    jointFollower = &other;
    chain.Insert(*this, index);
  } else {
    jointLeader = &other;
    jointFollower = other.follower;
    chain.Insert(*this, index + 1);
  }
  beginJointTime = GameTime();
  if (!jointLeader && touchedPusher && GetNext() == touchedPusher) {
    // The ball takes the place of the pusher it passed only when that pusher is the tail right in front
    // of its place: on a winding path or where paths cross, the pusher it passed may be anywhere else.
    eng::Ref<Sphere> pusher = touchedPusher;
    pusher->Explode();
    jointLeader = pusher->leader;
  }
  PushHeadToJoin();
}

// A head reaches the tail of the segment in front.
void Sphere::OnMovingTouch(Sphere& other) {
  if (!controller || !IsHeader() || other.status != Status::Moving || GetNext() != &other) return;
  // A head rolling back moves away from a tail that is not: touching it as the head turns round, or
  // where the path passes near itself, is no meeting.
  if (direction == -1 && other.direction == 1) return;
  if (other.type == Type::Pusher) {
    eng::Ref<Sphere> beyond = other.GetNext();
    bool reversed = beyond && beyond->direction != direction;
    other.Explode();
    // A ball still joining in front of the pusher is no link yet: it joins ahead of this head instead.
    if (beyond && beyond->status == Status::Joining) {
      if (beyond->jointFollower == &other) beyond->jointFollower = this;
      return;
    }
    SetLeader(GetNext());
    if (leader) {
      eng::Ref<Sphere> head = GetHead(*leader);
      head->CopyArgs(*this);
      head->OnHeadChanged();
    }
    if (reversed) EndReversalMeeting(other);
    return;
  }
  bool reversed = other.direction != direction;
  SetLeader(&other);
  eng::Ref<Sphere> head = GetHead(other);
  head->CopyArgs(*this);
  head->OnHeadChanged();
  if (reversed) EndReversalMeeting(other);
}

// The triggers tell of a touch only as two balls come to overlap. Balls that overlap already when they
// become neighbours (the ball between them explodes where followers wait crowded at the path start, or
// where the path runs back near itself) would pass through each other: within a diameter along the path
// they have met. Asked before any ball moves, on the places the last trigger step saw.
void Sphere::MeetOverlappedTail(Sphere& next) {
  if (status != Status::Moving || !IsHeader() || next.status != Status::Moving) return;
  if (eng::Distance(transform().position(), next.transform().position()) >= kDiameter) return;
  float along = GetDistance(*this, next);
  if (along >= 0 && along < kDiameter) OnMovingTouch(next);
}

// A reversing segment has met the one behind: the reversal is over and the joined run is tried.
void Sphere::EndReversalMeeting(Sphere& other) {
  GameState::EndReversing();
  Controller().OnListSpheresChanged(other.type == Type::MultiColor ? other : *this, 3);
}

// A joining ball meets the neighbours it did not have yet.
void Sphere::OnJoiningTouch(Sphere& other) {
  if (jointLeader && jointFollower) return;
  int at = IndexInSpheres();
  if (!jointLeader && GetNext(at) == &other) {
    if (other.type == Type::Pusher) {
      other.Explode();
      jointLeader = other.leader;
    } else {
      jointLeader = &other;
    }
    PushHeadToJoin();
    return;
  }
  if (!jointFollower && GetPrevious(at) == &other) jointFollower = &other;
}

}  // namespace Brivel
