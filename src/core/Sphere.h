#pragma once
// One ball: in the cannon, in flight, or rolling in a chain along a path. Within a path's list the
// balls are joined into segments by `leader` (the ball in front) and `follower` (the ball behind).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/BallKinds.h"
#include "platform/engine/Component.h"
#include "platform/engine/LeftTurn.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class SphereController;
class Sphere;

// Who hears of a ball's destruction, in the order they asked. A ball has one or two (the chains it
// joined): those are kept inside the ball, so that making one allocates nothing for them.
class DestroyListeners {
 public:
  using Listener = std::function<void(Sphere&)>;
  void emplace_back(Listener listener) {
    if (count_ < kInline)
      inline_[count_] = std::move(listener);
    else
      more_.push_back(std::move(listener));
    ++count_;
  }
  std::size_t size() const { return count_; }
  Listener& operator[](std::size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }

 private:
  static constexpr std::size_t kInline = 2;
  std::array<Listener, kInline> inline_;
  std::vector<Listener> more_;
  std::size_t count_ = 0;
};

class Sphere : public eng::Component {
 public:
  using Type = BallType;
  using Status = BallStatus;
  using List = std::vector<eng::Ref<Sphere>>;

  static constexpr float RADIUS = 0.26f;
  static constexpr float FLYING_SPEED = 16.0f;
  static constexpr float REVERSE_SPEED = 7.0f;
  static constexpr float BACKWARD_SPEED = 2.5f;
  static constexpr float PUSH_SPEED = 3.5f;
  static constexpr float JOIN_TIME = 0.06f;
  static constexpr float START_GUARD = 0.65f;  // a shot that touches a ball this close to the path start explodes
  static constexpr eng::Vec3 SHADOW_OFFSET{0.07f, -0.07f, 0};
  static constexpr eng::Vec3 ICE_COVER_OFFSET{0, 0, -0.27f};

  // What every ball's frame reads comes first, so that it shares as few cache lines as can be.
  Status status = Status::Moving;
  Type type = Type::Sphere1;
  int pathIndex = 0;
  int direction = 1;
  float speed = 0;
  int iceLayer = 0;
  bool pushing = false;
  bool isFallingHole = false;

 private:
  eng::Ref<Sphere> leader;  // changed only by this class's link steps, each noted (LinkChanges)

 public:
  eng::Ref<SphereController> controller;
  eng::Ref<eng::SceneObject> shadow;

 private:
  eng::Vec3 rotateAxis_{};
  // The path segment and direction `rotateAxis_` was last worked out for; −1: none.
  int axisPathIndex_ = -1;
  int axisDirection_ = 0;
  // The turn of one frame's roll, for the axis above at the speed and frame time whose bits are kept
  // here: a rolling ball keeps them frame after frame, so its turn is worked out only when one changes.
  // No turn at all when the angles are zero (rollIdle_).
  eng::LeftTurn rollTurn_;
  std::uint32_t rollSpeedBits_ = 0;
  std::uint32_t rollDeltaBits_ = 0;
  bool rollKnown_ = false;  // never for a cart, which has no roll
  bool rollIdle_ = false;
  bool rollTurns_ = false;     // rollKnown_ and not rollIdle_: the follower walk's one test of the two
  bool facesAhead_ = false;    // a cart, which faces along the path instead of rolling
  bool facingKnown_ = false;   // facingDegrees_ and facingTurn_ hold a cart's last facing
  bool chainStepped_ = false;  // stepped by its chain's walk (see Update)
  // The last spin, in the cannon, in flight or joining, and its angles (none yet: zero angles, never
  // turned by): kept as the roll's is, as a spin repeats too.
  eng::Vec3 turnDegrees_{};
  eng::Quat turn_{};
  // A cart's last facing in the play plane and its turn: along a straight stretch it keeps its angle.
  float facingDegrees_ = 0;
  eng::Quat facingTurn_{};

 public:
  eng::Vec3 velocity{};
  float beginJointTime = 0;
  eng::Ref<Sphere> touchedPusher;
  float speedBeforeBackwarding = 0;
  eng::Ref<eng::SceneObject> iceCover;
  eng::Ref<eng::SceneObject> trail;
  eng::Vec3 flyingDirection{};
  eng::Ref<Sphere> jointLeader;
  eng::Ref<Sphere> jointFollower;
  int colorIndex = 0;
  Type hiddenType = Type::Sphere1;
  DestroyListeners onDestroyed;
  eng::Ref<Sphere> follower;

  // --- properties
  List& Spheres() const;
  const std::vector<eng::Vec3>& Waypoints() const;
  eng::Ref<Sphere> Leader() const { return leader; }
  // Also names this ball as the new leader's follower; the old leader keeps its follower.
  void SetLeader(eng::Ref<Sphere> value);
  eng::Ref<Sphere> Follower() const { return follower; }
  // Also names this ball as the new follower's leader; the old follower keeps its leader.
  void SetFollower(eng::Ref<Sphere> value);
  eng::Ref<Sphere> NewLeader() const;
  eng::Ref<Sphere> NewFollower() const;
  bool IsHeader() const { return !leader; }
  eng::Vec3 Destination() const;
  int Direction() const { return direction; }
  void SetDirection(int value);

  // --- set-up
  Sphere() = default;
  void Init(SphereController& owner);
  void CopyArgs(const Sphere& sphere);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~Sphere() override;

  // Every awake ball not yet destroyed, in the order their objects were created, so that a look over
  // the whole board needs no search through the world's objects. Inactive ones are listed too.
  static const std::vector<Sphere*>& Listed() { return listed_; }

  // Counts the changes that can make a ball a head or no more one, or move it in its list: a link set
  // or cut, a ball gone, a list changed. A chain's walk keeps where its heads were while this holds.
  static std::uint64_t LinkChanges() { return linkChanges_; }
  static void NoteLinkChange() { ++linkChanges_; }

  // --- walks along the links and the list
  eng::Ref<Sphere> GetHead() { return GetHead(*this); }
  static eng::Ref<Sphere> GetHead(Sphere& fromSphere);
  eng::Ref<Sphere> GetTail() { return GetTail(*this); }
  static eng::Ref<Sphere> GetTail(Sphere& fromSphere);
  eng::Ref<Sphere> GetNext() const { return GetNext(IndexInSpheres()); }
  eng::Ref<Sphere> GetNext(int index) const;
  eng::Ref<Sphere> GetPrevious() const { return GetPrevious(IndexInSpheres()); }
  eng::Ref<Sphere> GetPrevious(int index) const;

  // --- groups
  // The balls of this one's run of the same type, front to back.
  List GetTheSames();
  // The same appended to `into`, which keeps its storage.
  void CollectTheSames(List& into);
  // How many balls that run holds, without making its list.
  std::size_t SameRunLength();
  // A joker's group into `group` (emptied first, its storage kept); false when the joker has no usable
  // neighbour.
  bool CollectTheSamesOfMultiColor(List& group);
  // Appends to `into` up to `radius` leaders (the nearest first), this ball, then up to `radius`
  // followers, stopping at a pusher behind.
  void CollectAroundSpheres(int radius, List& into);

  // --- measuring along the path
  float DistanceToIndex() const;
  float GetDistance(const Sphere& a, const Sphere& b) const;
  float GetDistanceToBegin() const;
  float GetDistanceToEnd() const;

  // --- visuals
  void UpdateShadow();
  void UpdateIceCover();
  // Until the ball's own step moves them again (UpdateShadow, UpdateIceCover) or the ball goes.
  void FollowWithShadowAndCover();
  void BreakIce();
  void OnDirectionChanged();

  // --- per-frame steps
  // Own step: the spin in the cannon and while joining, the flight, then shadow and cover. A ball its
  // chain steps has none while it rolls: its shadow and cover follow it (FollowWithShadowAndCover).
  void Update() override;
  // The chain step, run by the controller in list order: a head advances, a follower keeps one
  // diameter behind its leader, a joining ball slides into its gap.
  void MyUpdate();
  // The same as the controller's walk runs it: `chain` is the controller of its list, which every ball
  // in a list has for its own, and the frame's time is read once for all its balls.
  void ChainStep(const SphereController& chain, float deltaTime);
  // The chain step of the run of followers from entries[i] on, in list order, their ends included (a
  // follower stays rolling), up to the first ball that follows none: its index, or `count`.
  // `locateBehind` is the chain's LocateBehind, its path chosen once for the run.
  template <class LocateBehind>
  static std::size_t StepFollowers(const eng::Ref<Sphere>* entries, std::size_t i, std::size_t count,
                                   LocateBehind locateBehind, float deltaTime);
  // After the chain step: a ball whose state gives it a step of its own again (in the cannon, joining,
  // in flight) takes it up from the next frame.
  void EndChainStep() {
    chainStepped_ = true;
    // Most balls are rolling: their status is asked first.
    if (status != Status::Moving && status != Status::Exploding && status != Status::Destroyed && !updating())
      ResumeUpdates();
  }
  // Moves a head by one frame along the path; false when it passed the path end and fell.
  bool UpdateLeaderPosition(float speed);
  // The point `distance` along this ball's path from the marker ball, towards the start for side −1,
  // towards the end otherwise. pathIndex is written only when there is such a point.
  std::optional<eng::Vec3> GetPosition(const Sphere& marker, int side, float distance, int& pathIndex) const;
  void UpdateRotation(eng::Vec3 velocity, float speed);

  // --- motion
  void Fly();
  void OnEndFlying();
  void Move() { status = Status::Moving; }
  void BeginJoining();
  void PushHeadToJoin();
  void OnHeadChanged();
  void OnCut();
  void BeginBackwarding();
  void EndBackwarding();
  void EndRollingBackAtStart();

  // --- removal
  void Explode();
  void MyDestroy();
  void OnRemove();
  void DestroyShadow();

  // --- meeting other balls
  void OnTriggerEnter(eng::SceneObject& other) override;
  void OnTriggerExit(eng::SceneObject& other) override;
  // A head that already overlaps `next`, the ball in front of it in the list, along the path meets it.
  void MeetOverlappedTail(Sphere& next);

 protected:
  struct FacesAhead {};
  // A cart's: it faces the waypoint ahead of it instead of rolling.
  explicit Sphere(FacesAhead) : facesAhead_(true) {}

 private:
  void AppendNewOfRun(List& group);
  Sphere* SameRunFront();
  // This ball's position in `Spheres`, or −1 when it is not in the list.
  int IndexInSpheres() const;
  eng::Ref<Sphere> EntryAt(int index) const;
  void CreateShadow();
  void CreateIceCover();

  void FollowStep(const Sphere& lead, const SphereController& chain, float deltaTime);
  // A follower's step once its place is found: there, and turned by its roll.
  void RollTo(eng::Vec3 place, float deltaTime);
  // A head's, a joining ball's, or none.
  void UnledStep(float deltaTime);
  // The turn of a chain step: a roll along the segment, or a cart's facing.
  void TurnAlongPath(float speed, float deltaTime);
  bool RollIsKept(float speed, float deltaTime) const;
  // RollIsKept, and the kept roll turns the ball.
  bool KeptRollTurns(float speed, float deltaTime) const;
  // The last roll was worked out on this segment and direction, at this speed and frame time.
  bool RollStillFits(float speed, float deltaTime) const;
  void ForgetRoll() {
    rollKnown_ = false;
    rollTurns_ = false;
  }
  void WorkOutRoll(float speed, float deltaTime);
  void CalculateRotateAxis();
  void FaceAhead();
  void JoinStep();
  std::optional<eng::Vec3> JoinTarget();
  bool JoinIsComplete() const;
  void CompleteJoin(eng::Vec3 target);
  void OnFlyingTouch(Sphere& other);
  void StrikeWithColor(Sphere& other);
  void StrikeWithBomb(Sphere& other);
  void InsertInto(Sphere& other);
  void OnMovingTouch(Sphere& other);
  void OnJoiningTouch(Sphere& other);
  void EndReversalMeeting(Sphere& other);
  void SwitchOffTrigger();
  void ShowFallCount();
  SphereController& Controller() const { return *controller; }

  static std::vector<Sphere*> RoomForListed();
  static inline std::vector<Sphere*> listed_ = RoomForListed();  // see Listed
  static inline std::uint64_t linkChanges_ = 0;                  // see LinkChanges
};

}  // namespace Brivel
