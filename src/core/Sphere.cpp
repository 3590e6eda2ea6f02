/*
 * Keeps the links between neighbouring balls, the searches for groups along them, the measuring
 * along the path, and the shadow and ice cover that go with a ball. Neighbours are known in two
 * ways: run and group searches follow the leader and follower refs, index lookups use the
 * controller's list. Init must supply the controller before anything reads the path or that list;
 * creating the shadow and cover can do without one. A shared list holds the balls in creation
 * order, entered in Awake and left in OnDestroy or the destructor.
 */
#include "core/Sphere.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/MonoUtils.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Render.h"
#include "platform/engine/World.h"

namespace Brivel {
namespace {

constexpr eng::Vec3 kBreakIceFxLocalPosition{0, 0, -0.3f};
constexpr float kBreakIceFxLifetime = 1.0f;

bool IsType(const eng::Ref<Sphere>& sphere, Sphere::Type type) { return sphere && sphere->type == type; }

// Keeps a group free of duplicates; a ball already in it keeps its first place.
void AppendNew(Sphere::List& group, Sphere* ball) {
  if (std::find(group.begin(), group.end(), ball) == group.end()) group.emplace_back(ball);
}

void SetSprite(eng::SceneObject& object, const std::string& sprite) {
  if (auto* renderer = object.GetComponent<eng::SpriteRenderer>()) renderer->sprite = sprite;
}

}  // namespace

// ---------------------------------------------------------------- properties

Sphere::List& Sphere::Spheres() const { return controller->spheres; }

const std::vector<eng::Vec3>& Sphere::Waypoints() const { return controller->Waypoints(); }

// Writes both ends of the new link. The former leader's own follower ref is not touched, and null
// clears this side only, so cutting a chain in two takes a call on each side of the cut.
void Sphere::SetLeader(eng::Ref<Sphere> value) {
  NoteLinkChange();
  leader = value;
  if (leader) leader->follower = this;
}

void Sphere::SetFollower(eng::Ref<Sphere> value) {
  NoteLinkChange();
  follower = value;
  if (follower) follower->leader = this;
}

// A hidden ball counts as no neighbour when a joker looks for its group.
eng::Ref<Sphere> Sphere::NewLeader() const { return IsType(leader, Type::Hidden) ? nullptr : leader; }

eng::Ref<Sphere> Sphere::NewFollower() const {
  if (IsType(follower, Type::Hidden) || IsType(follower, Type::Pusher)) return nullptr;
  return follower;
}

// Segment pathIndex lies between waypoints pathIndex and pathIndex + 1: on segment 4 a ball going
// forward heads for waypoint 5, one going backward for waypoint 4. A waypoint beyond the path
// throws.
eng::Vec3 Sphere::Destination() const {
  const auto& waypoints = Waypoints();
  return waypoints.at(static_cast<std::size_t>(direction == 1 ? pathIndex + 1 : pathIndex));
}

void Sphere::SetDirection(int value) {
  // An unchanged value stops here, so a pusher's wheels are triggered only by a real turn.
  if (value == direction) return;
  direction = value;
  OnDirectionChanged();
}

// ---------------------------------------------------------------- set-up

void Sphere::Init(SphereController& owner) {
  controller = &owner;
  transform().SetPosition(owner.Waypoints().at(0));
}

void Sphere::CopyArgs(const Sphere& sphere) {
  speed = sphere.speed;
  speedBeforeBackwarding = sphere.speedBeforeBackwarding;
  // Set through the setter, not the field, so that a pusher taking over a new direction also turns
  // its wheels.
  SetDirection(sphere.direction);
  pushing = sphere.pushing;
}

// Made with the process, room for a board's balls: the first match's balls are listed without allocating.
std::vector<Sphere*> Sphere::RoomForListed() {
  constexpr std::size_t kRoom = 512;
  std::vector<Sphere*> listed;
  listed.reserve(kRoom);
  return listed;
}

void Sphere::Awake() {
  // Balls are made in creation order almost always, so the place is found from the back.
  const std::uint64_t sequence = gameObject().sequence();
  auto at = listed_.end();
  while (at != listed_.begin() && (*(at - 1))->gameObject().sequence() > sequence) --at;
  // Lands behind the last ball that is not newer: with sequences 3, 5, 9 listed, 7 steps back over
  // 9 and goes in before it.
  listed_.insert(at, this);
}

// What follows the ball stays where it is.
void Sphere::OnDestroy() {
  NoteLinkChange();  // refs to it read as none from now on
  std::erase(listed_, this);
  if (eng::SceneObject* shade = shadow.get()) shade->transform().StopFollowing();
  if (eng::SceneObject* cover = iceCover.get()) cover->transform().StopFollowing();
}

// Covers a ball that goes without OnDestroy; erasing one no longer listed changes nothing.
Sphere::~Sphere() { std::erase(listed_, this); }

// Type and ice layers are read once here, so both must be set before the ball starts.
void Sphere::Start() {
  if (Utils::IsNormalBall(*this) || type == Type::MultiColor) CreateShadow();
  if (iceLayer != 0) CreateIceCover();
}

void Sphere::CreateShadow() {
  shadow = &world().Instantiate(MonoUtils::instance->ballShadow);
  // The parent is the controller, not the ball, so the shadow does not move with the ball by
  // itself and has to be placed or told to follow.
  if (controller) shadow->transform().SetParent(&controller->transform());
  UpdateShadow();
}

void Sphere::CreateIceCover() {
  const MonoUtils& registry = *MonoUtils::instance;
  iceCover = &world().Instantiate(registry.iceCover);
  // Three layers show sprite 2, one layer shows sprite 0; more layers than there are sprites
  // throws.
  SetSprite(*iceCover, registry.iceCoverSprites.at(static_cast<std::size_t>(iceLayer - 1)));
  if (controller) iceCover->transform().SetParent(&controller->transform());
  UpdateIceCover();
}

// ---------------------------------------------------------------- walks

eng::Ref<Sphere> Sphere::GetHead(Sphere& fromSphere) {
  // Walks until a ball has no leader, so the links must never form a ring or this does not end.
  Sphere* current = &fromSphere;
  while (Sphere* next = current->leader.get()) current = next;
  return current;
}

eng::Ref<Sphere> Sphere::GetTail(Sphere& fromSphere) {
  Sphere* current = &fromSphere;
  while (Sphere* next = current->follower.get()) current = next;
  return current;
}

// Next is one place lower in the list and previous one higher; beyond either end the answer is
// none.
eng::Ref<Sphere> Sphere::GetNext(int index) const { return EntryAt(index - 1); }

eng::Ref<Sphere> Sphere::GetPrevious(int index) const { return EntryAt(index + 1); }

// Gives -1 for a ball not in the list. Test for it before asking GetPrevious, since -1 + 1 is 0
// and would return the first entry.
int Sphere::IndexInSpheres() const {
  const List& list = Spheres();
  auto found = std::find_if(list.begin(), list.end(), [this](const auto& entry) { return entry.Peek() == this; });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

eng::Ref<Sphere> Sphere::EntryAt(int index) const {
  const List& list = Spheres();
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- groups

Sphere* Sphere::SameRunFront() {
  Sphere* current = this;
  while (IsType(current->leader, type)) current = current->leader.get();
  return current;
}

std::size_t Sphere::SameRunLength() {
  std::size_t length = 1;
  for (const Sphere* at = SameRunFront(); IsType(at->follower, type); at = at->follower.get()) ++length;
  return length;
}

Sphere::List Sphere::GetTheSames() {
  List run;
  // The run is walked once to count it and once to collect it, so the list is allocated at its
  // final size.
  run.reserve(SameRunLength());
  CollectTheSames(run);
  return run;
}

// Appends without clearing, front to back, so one list can gather several runs.
void Sphere::CollectTheSames(List& into) {
  for (Sphere* current = SameRunFront();; current = current->follower.get()) {
    into.emplace_back(current);
    if (!IsType(current->follower, type)) break;
  }
}

// The balls of this one's run that `group` does not hold yet, appended front to back: a joker's
// neighbouring run can reach back to it.
void Sphere::AppendNewOfRun(List& group) {
  for (Sphere* current = SameRunFront();; current = current->follower.get()) {
    AppendNew(group, current);
    if (!IsType(current->follower, type)) break;
  }
}

// Both neighbouring runs with the joker between them; with a neighbour on one side only, that run and
// the joker, unless the joker, the neighbour and the ball beyond it make more (a tie keeps the run).
bool Sphere::CollectTheSamesOfMultiColor(List& group) {
  group.clear();
  eng::Ref<Sphere> front = NewLeader();
  eng::Ref<Sphere> back = NewFollower();
  if (front && back) {
    front->AppendNewOfRun(group);
    AppendNew(group, this);
    back->AppendNewOfRun(group);
  } else if (back) {
    AppendNew(group, this);
    back->AppendNewOfRun(group);
    eng::Ref<Sphere> beyond = back->NewFollower();
    // A joker ahead of a red and a blue holds 2 balls so far, so the blue is taken in to make 3;
    // ahead of two reds it already holds 3 and keeps them.
    if (beyond && group.size() < 3) group.assign({this, back, beyond});
  } else if (front) {
    front->AppendNewOfRun(group);
    AppendNew(group, this);
    eng::Ref<Sphere> beyond = front->NewLeader();
    // Listed outward from the joker, here back to front, while the run it replaces is front to
    // back: the order of a group is not fixed.
    if (beyond && group.size() < 3) group.assign({this, front, beyond});
  }
  // With no usable neighbour on either side the group stays empty and the answer is false.
  return !group.empty();
}

// Appends up to radius balls ahead, nearest first, then this one, then up to radius behind. Around
// C in A B C D E, radius 2 gives B, A, C, D, E; radius 0 gives C alone. A pusher ends the search
// behind and is left out.
void Sphere::CollectAroundSpheres(int radius, List& around) {
  Sphere* current = this;
  for (int step = 0; step < radius && current->leader; ++step) {
    current = current->leader.get();
    around.emplace_back(current);
  }
  around.emplace_back(this);
  current = this;
  for (int step = 0; step < radius && current->follower; ++step) {
    current = current->follower.get();
    if (current->type == Type::Pusher) break;
    around.emplace_back(current);
  }
}

// ---------------------------------------------------------------- measuring

float Sphere::DistanceToIndex() const {
  return eng::Distance(transform().position(), Waypoints().at(static_cast<std::size_t>(pathIndex)));
}

float Sphere::GetDistance(const Sphere& a, const Sphere& b) const {
  if (a.pathIndex > b.pathIndex) return -a.DistanceToIndex();
  const auto& waypoints = Waypoints();
  float sum = 0;
  for (int i = a.pathIndex; i < b.pathIndex; ++i)
    sum += eng::Distance(waypoints.at(static_cast<std::size_t>(i + 1)), waypoints.at(static_cast<std::size_t>(i)));
  // The sum runs from waypoint to waypoint, so b's part beyond its waypoint is added and a's taken
  // off. With segments of 10, a 3 into segment 1 and b 2 into segment 3, it is 20 + 2 - 3 = 19.
  return sum + b.DistanceToIndex() - a.DistanceToIndex();
}

// A straight line, not the length rolled, so it falls short of that once the path bends.
float Sphere::GetDistanceToBegin() const { return eng::Distance(transform().position(), Waypoints().at(0)); }

float Sphere::GetDistanceToEnd() const {
  const auto& waypoints = Waypoints();
  float sum = 0;
  for (std::size_t i = static_cast<std::size_t>(pathIndex); i + 1 < waypoints.size(); ++i)
    sum += eng::Distance(waypoints[i + 1], waypoints[i]);
  return sum;
}

// ---------------------------------------------------------------- visuals

void Sphere::UpdateShadow() {
  if (eng::SceneObject* shade = shadow.get()) shade->transform().SetPosition(transform().position() + SHADOW_OFFSET);
}

void Sphere::UpdateIceCover() {
  if (iceCover) iceCover->transform().SetPosition(transform().position() + ICE_COVER_OFFSET);
}

// UpdateShadow and UpdateIceCover place things once; this ties them to the ball's transform, which
// is why OnDestroy has to stop the following.
void Sphere::FollowWithShadowAndCover() {
  if (eng::SceneObject* shade = shadow.get()) shade->transform().FollowPosition(transform(), SHADOW_OFFSET);
  if (iceLayer != 0)
    if (eng::SceneObject* cover = iceCover.get()) cover->transform().FollowPosition(transform(), ICE_COVER_OFFSET);
}

void Sphere::BreakIce() {
  const MonoUtils& registry = *MonoUtils::instance;
  // Lowered first, since what follows is indexed by the layers left: from 2 to 1 the cover takes
  // sprite 0 and effect 1 plays, from 1 to 0 the cover goes and effect 0 plays. The ball must have
  // a layer to lose, as -1 would make the effect lookup throw.
  --iceLayer;
  if (iceCover) {
    if (iceLayer > 0)
      SetSprite(*iceCover, registry.iceCoverSprites.at(static_cast<std::size_t>(iceLayer - 1)));
    else
      world().Destroy(*iceCover);
  }
  eng::SceneObject& effect =
      world().Instantiate(registry.breakIceFx.at(static_cast<std::size_t>(iceLayer)), &transform());
  effect.transform().SetLocalPosition(kBreakIceFxLocalPosition);
  world().Destroy(effect, kBreakIceFxLifetime);
}

void Sphere::OnDirectionChanged() {
  if (type != Type::Pusher) return;
  std::string_view trigger = direction == 1 ? "forward" : "backward";
  // A wheel that is missing or has no animator is passed over.
  for (const char* wheelName : {"Wheel1", "Wheel2"})
    if (eng::Transform* wheel = transform().Find(wheelName))
      if (auto* animator = wheel->gameObject().GetComponent<eng::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace Brivel
