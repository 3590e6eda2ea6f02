/*
 * Feeds one path with balls and runs its chain each frame. Start builds the level's path, then
 * launches a routine that takes the attacks in order, waits for each one's turn and hands it to
 * SpawnWave, which makes a ball whenever the rear of the chain has left room. Spawn and Insert are
 * where a ball enters the list, and both also note the link change, update the colour counts
 * shared by the paths and subscribe to the ball's destruction, so these have to stay in step.
 * Chance comes from the path's own stream, so the number and order of draws decide what it spawns.
 */
#include "core/SphereController.h"

#include <algorithm>
#include <string>

#include "core/GameState.h"
#include "core/MatchDraws.h"
#include "core/MatchLink.h"
#include "core/MonoUtils.h"
#include "core/Paths.h"
#include "core/Trace.h"
#include "core/Utils.h"
#include "platform/engine/World.h"
#include "platform/tournament/SplitMix64.h"
#include "shooter/BallShooter.h"

namespace Brivel {
namespace {

constexpr float kIntroDelay = 0.5f;  // before the runner
constexpr float kRunnerLead = 3.0f;  // between the runner and the first wave
constexpr float kRoomRetry = 1.0f;   // a wave that finds no room tries again after this long
constexpr float kSmokeFirstCheck = 2.0f;
constexpr float kSmokeCheckRate = 0.3f;
constexpr eng::Vec3 kSmokeOffset{0, 0, -0.4f};
// The upper bound is exclusive, hence 8 for a longest wait of 7.
constexpr int kSecondPathDelayFrom = 4;  // path 1 starts its first wave 4 to 7 s after path 0
constexpr int kSecondPathDelayTo = 8;
constexpr std::size_t kWaveRoom = 64;  // tokens a wave's list is made with

float Now() { return eng::Time::time(); }

// A null entry is of no type, so callers need no test of their own.
bool IsType(const eng::Ref<Sphere>& sphere, Sphere::Type type) { return sphere && sphere->type == type; }

}  // namespace

// ---------------------------------------------------------------- shared state

// Path 0 keeps the match's seed; another path's is mixed from it, so the two orders are unrelated.
std::uint64_t SphereController::PathShuffleSeed(std::uint64_t matchSeed, int path) {
  if (path == 0) return matchSeed;
  // The path number is XORed in and one mixer output taken: seed 100 on path 1 starts the mixer
  // from 101. The result depends on nothing else, so a match's orders can be repeated.
  return eng::SplitMix64(matchSeed ^ static_cast<std::uint64_t>(path)).Next();
}

WaveShuffle& SphereController::GetWaveShuffle() {
  // Made at the first call and kept, so a shuffle seed set after that no longer reaches this
  // controller.
  if (!waveShuffle_)
    waveShuffle_ = shuffleSeed_ ? WaveShuffle(PathShuffleSeed(*shuffleSeed_, index)) : WaveShuffle::FromClock();
  return *waveShuffle_;
}

eng::RandomSource& SphereController::Draws() const { return MatchDraws::Chain(index); }

int SphereController::TotalBalls() {
  int total = 0;
  for (const auto& controller : all_)
    if (controller) total += static_cast<int>(controller->spheres.size());
  return total;
}

// ---------------------------------------------------------------- life

SphereController::SphereController() {
  // The fresh lists are empty here, so each swap only trades that emptiness for storage with room
  // already in it.
  spheres.swap(keptSpheres_.items);
  listPushers.swap(keptPushers_.items);
  listMultiColors.swap(keptJokers_.items);
  pendingReversals_.swap(keptReversals_.items);
}

SphereController::~SphereController() {
  // This has to happen in the body: the members are destroyed right after it, and the buffers must
  // hold the storage again by then.
  keptSpheres_.items.swap(spheres);
  keptPushers_.items.swap(listPushers);
  keptJokers_.items.swap(listMultiColors);
  keptReversals_.items.swap(pendingReversals_);
}

void SphereController::Awake() {
  // The counts belong to all paths, so each controller that wakes empties them for the others too.
  // Balls may be counted only once every controller is awake.
  currentTypes = {};
  currentTypes.reserve(kRoomForKinds);  // every kind of ball at once, made at the level's load
  std::erase_if(all_, [](const auto& controller) { return !controller; });
  all_.emplace_back(this);
}

void SphereController::OnDestroy() {
  std::erase_if(all_, [this](const auto& controller) { return !controller || controller == this; });
}

void SphereController::Start() {
  // Comes first because the spawning routine and the smoke check both measure along the path
  // chosen here.
  SetUp();
  if (BallShooter::instance) BallShooter::instance->SetUp(attacks);
  StartRoutine(ScheduleSpawn());
  InvokeRepeating([this] { IUpdateSmokeHole(); }, kSmokeFirstCheck, kSmokeCheckRate);
}

void SphereController::Update() {
  // Balls move before pushers are judged, so the test below sees this frame's links and list.
  StepBalls();
  ExplodeFrontPushers();
}

// A pusher that has become the front of its path, or stands right behind another pusher, has done its
// work and pays out.
void SphereController::ExplodeFrontPushers() {
  for (int i = static_cast<int>(listPushers.size()) - 1; i >= 0; --i) {
    // Exploding a pusher can shorten the list during the walk, so the index is checked again;
    // going from the back keeps the entries still to come in place when a later one is erased.
    if (i >= static_cast<int>(listPushers.size())) continue;
    eng::Ref<Sphere> pusher = listPushers[static_cast<std::size_t>(i)];
    if (!pusher || !pusher->IsHeader()) continue;
    int at = IndexOf(*pusher);
    if (at < 0) continue;
    // Having no leader is not enough: a pusher heading a segment behind other balls stays until it
    // is at index 0 or the entry before it is a pusher.
    if (at != 0 && !IsType(spheres[static_cast<std::size_t>(at - 1)], Sphere::Type::Pusher)) continue;
    pusher->Explode();
    MatchLink::AddScore(PUSHER_BONUS);
  }
}

// ---------------------------------------------------------------- set-up

void SphereController::SetUp() {
  defaultSpeed = attacks.speed;
  for (const char* tag : {"Quad", "Paths"})
    if (eng::SceneObject* old = world().FindWithTag(tag)) world().DestroyNow(*old);
  if (!attacks.quad.empty()) world().Instantiate(attacks.quad).transform().SetRotation({});
  // An `index` without a path in the level throws at the at() below rather than leaving the chain
  // without a path.
  Paths& paths = *Paths::Create(world(), attacks.paths).GetComponent<Paths>();
  // The balls read the path every frame; the level's path object does not change once made.
  levelPath_ = PathGeometry(paths.waypoints.at(static_cast<std::size_t>(index)));
  ChooseMeasuredPath();
}

eng::Routine SphereController::ScheduleSpawn() {
  co_await eng::WaitSeconds(kIntroDelay);
  SpawnTrace();
  co_await eng::WaitSeconds(kRunnerLead);
  for (std::size_t wave = 0; wave < attacks.attacks.size(); ++wave) {
    const Attack& attack = attacks.attacks[wave];
    beginDelayTime = Now();
    // The start time is shared, so a path that begins to wait restarts the other's wait as well.
    // An empty board, counted over all paths, ends the wait at once; that is why a first wave
    // normally skips its delay.
    co_await eng::WaitUntil([&attack] { return TotalBalls() == 0 || Now() - beginDelayTime > attack.delay; });
    if (wave == 0 && index == 1)
      co_await eng::WaitSeconds(static_cast<float>(Draws().RandomRange(kSecondPathDelayFrom, kSecondPathDelayTo)));
    // An item's pause holds back a wave only while this path still has balls.
    co_await eng::WaitWhile([this] { return GameState::pauseByItem && !spheres.empty(); });
    while (GameState::IsBackwarding() || (!spheres.empty() && DistanceToLast() < SPAWN_ROOM))
      co_await eng::WaitSeconds(kRoomRetry);
    // Awaited to its end, so the next wave's delay starts only after this one's last token.
    co_await SpawnWave(attack);
  }
  completeSpawning = true;
}

// Token by token: a token waits frame by frame until the last ball has left room for it.
eng::Routine SphereController::SpawnWave(const Attack& attack) {
  eng::KeptBuffer<std::string> tokens(kWaveRoom);
  WaveTokens(attack, Draws(), lastSphere, GetWaveShuffle(), tokens.items);
  for (const std::string& token : tokens.items) {
    BallToken ball = ReadToken(token, Draws());
    // Keeps spawning from putting two pushers in a row. The token has been read by then, so its
    // draws are spent either way.
    if (ball.type == Sphere::Type::Pusher && !spheres.empty() && IsType(spheres.back(), Sphere::Type::Pusher)) continue;
    Sphere* made = nullptr;
    while (!made) {
      // With a radius of 0.26 the limits are 1.04 and 0.52: room of 1.1 starts a new segment, 0.6
      // adds a follower to the last ball, and 0.4 waits a frame and measures again.
      float room = DistanceToLast();
      if (room >= SPAWN_ROOM) {
        float speed = spheres.empty() ? leaderBeginSpeed : WAVE_SPEED;
        made = &Spawn(true, ball.type);
        made->speed = speed;
      } else if (room >= FOLLOW_ROOM) {
        made = &Spawn(false, ball.type);
      } else {
        co_await eng::NextFrame();
      }
    }
    made->iceLayer = ball.iceLayers;
    // The new ball is still the last entry, as nothing is awaited between its making and this
    // report.
    MatchLink::ReportSpawned(index, static_cast<int>(spheres.size()) - 1, *made);
  }
}

void SphereController::SpawnTrace() {
  const MonoUtils& registry = *MonoUtils::instance;
  // The template depends on how many paths the level has: one path takes entry 0, two take entry
  // 1. The runner is not added to `spheres`, so it counts neither as a ball nor as taken room.
  eng::SceneObject& runner = world().Instantiate(registry.trace.at(static_cast<std::size_t>(attacks.numPaths - 1)));
  runner.GetComponent<Sphere>()->Init(*this);
}

Sphere& SphereController::Spawn(bool isLeader, std::optional<Sphere::Type> type) {
  Sphere& ball = type ? Spawn(*type, Draws()) : SpawnRandom();
  // Drawn by the colour rule, so a hidden ball also moves `lastSphere` and the next colour differs
  // from it.
  if (type == Sphere::Type::Hidden) ball.hiddenType = static_cast<Sphere::Type>(GetNormalRandom());
  ball.transform().SetParent(&transform());
  ball.Init(*this);
  if (!isLeader) {
    // The new ball is not listed yet, so back() is the ball in front of it; a follower therefore
    // needs a list that is not empty. The link comes before CopyArgs, which reads the leader.
    ball.SetLeader(spheres.back());
    ball.CopyArgs(*ball.Leader());
  }
  Subscribe(ball);
  ball.status = Sphere::Status::Moving;
  spheres.emplace_back(&ball);
  // Without this the kept head positions would still pass as current for a list that has grown.
  Sphere::NoteLinkChange();
  if (type == Sphere::Type::Pusher)
    listPushers.emplace_back(&ball);
  else if (Utils::IsNormalBall(ball))
    Add2ListTypes(ball.type);
  else if (type == Sphere::Type::Hidden)
    Add2ListTypes(ball.hiddenType);
  return ball;
}

Sphere& SphereController::Spawn(std::optional<Sphere::Type> type, eng::RandomSource& draws) {
  const MonoUtils& registry = *MonoUtils::instance;
  eng::World& world = eng::World::Current();
  auto make = [&world](const std::string& name) -> Sphere& { return *world.Instantiate(name).GetComponent<Sphere>(); };
  if (!type) {
    // Each colour on the board is equally likely, however many balls it has: with ten of one and
    // one of another, each comes up half the time. An empty board draws from all colours.
    int colour =
        currentTypes.empty()
            ? draws.RandomRange(0, kColorCount)
            : static_cast<int>(
                  currentTypes[static_cast<std::size_t>(draws.RandomRange(0, static_cast<int>(currentTypes.size())))]
                      .type);
    return make(registry.spheres.at(static_cast<std::size_t>(colour)));
  }
  switch (*type) {
    case Sphere::Type::MultiColor:
      return make(registry.multiColor);
    case Sphere::Type::Bomb:
      return make(registry.bomb);
    case Sphere::Type::Color: {
      int paint = draws.RandomRange(0, kColorCount);
      Sphere& ball = make(registry.sphereColors.at(static_cast<std::size_t>(paint)));
      // Template and `colorIndex` come from the same draw, so they agree.
      ball.colorIndex = paint;
      return ball;
    }
    case Sphere::Type::Pusher:
      return make(registry.pusher);
    case Sphere::Type::Hidden:
      return make(registry.hidden);
    case Sphere::Type::Black:
      return make(registry.black);
    default:
      return make(registry.spheres.at(static_cast<std::size_t>(*type)));
  }
}

Sphere& SphereController::SpawnRandom() {
  return *eng::World::Current()
              .Instantiate(MonoUtils::instance->spheres.at(static_cast<std::size_t>(GetNormalRandom())))
              .GetComponent<Sphere>();
}

// Never the same colour twice in a row; each other colour equally likely. The first draw is spent.
int SphereController::GetNormalRandom() {
  eng::RandomSource& draws = Draws();
  // Dropping this unused draw would shift every later result of the path's stream.
  draws.RandomRange(0, 2);
  int step = draws.RandomRange(1, kColorCount);
  // The step is at least 1 and less than kColorCount, so it cannot come round to the same colour.
  // With six colours, last 4 and step 3 would give 7 % 6 = 1.
  lastSphere = (lastSphere + step) % kColorCount;
  return lastSphere;
}

void SphereController::Add2ListTypes(Sphere::Type type) {
  auto record = std::find_if(currentTypes.begin(), currentTypes.end(),
                             [type](const SphereType& entry) { return entry.type == type; });
  if (record == currentTypes.end()) record = currentTypes.insert(currentTypes.end(), SphereType{type, 0});
  ++record->number;
}

void SphereController::RemoveFromListTypes(Sphere::Type type) {
  auto record = std::find_if(currentTypes.begin(), currentTypes.end(),
                             [type](const SphereType& entry) { return entry.type == type; });
  if (record == currentTypes.end()) return;
  // The old count is compared, so the entry goes with its last ball. Spawn relies on this when it
  // draws among the colours present.
  if (record->number-- == 1) currentTypes.erase(record);
}

void SphereController::Insert(Sphere& sphere, int at) {
  // `at` may run from 0 to the list's size; the ball now there and those behind it move back one
  // place.
  spheres.insert(spheres.begin() + at, eng::Ref<Sphere>(&sphere));
  Sphere::NoteLinkChange();
  if (Utils::IsNormalBall(sphere))
    Add2ListTypes(sphere.type);
  else if (sphere.type == Sphere::Type::MultiColor)
    listMultiColors.emplace_back(&sphere);
  Subscribe(sphere);
}

void SphereController::Subscribe(Sphere& sphere) {
  // The callback holds a bare `this`, so the controller must outlive every call its balls may
  // still make.
  sphere.onDestroyed.emplace_back([this](Sphere& destroyed) { OnSphereDestroyed(destroyed); });
}

int SphereController::IndexOf(const Sphere& sphere) const {
  for (std::size_t i = 0; i < spheres.size(); ++i)
    if (spheres[i].Peek() == &sphere) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- the path

const std::vector<eng::Vec3>& SphereController::PathObjectWaypoints() const {
  // Static, so the reference handed back stays valid when there is no path object.
  static const std::vector<eng::Vec3> kNone;
  if (Paths* paths = Paths::instance.get()) return paths->waypoints.at(static_cast<std::size_t>(index));
  return kNone;
}

float SphereController::DistanceToLast() const {
  // Larger than both room limits, so an empty chain can always take a head. Otherwise the distance
  // is the straight line from the start, not the way along the path.
  if (spheres.empty()) return NO_BALL_DISTANCE;
  return eng::Distance(Waypoints().at(0), spheres.back()->transform().position());
}

void SphereController::SetWaypoints(std::vector<eng::Vec3> waypoints) {
  ownPath_ = PathGeometry(std::move(waypoints));
  // The pointer has to be chosen anew after each change; an empty own path gives way to the
  // level's.
  ChooseMeasuredPath();
}

void SphereController::IUpdateSmokeHole() {
  if (spheres.empty()) return;
  if (spheres.front()->GetDistanceToEnd() < SMOKE_DISTANCE) {
    if (!smokeHole) smokeHole = &world().Instantiate(MonoUtils::instance->smokeHole, Waypoints().back() + kSmokeOffset);
  } else if (smokeHole) {
    world().Destroy(*smokeHole);
    // Cleared at once, so that the front's next approach makes new smoke.
    smokeHole = nullptr;
  }
}

}  // namespace Brivel
