#pragma once
// The chain controller of one path: its ball list, front (index 0, nearest the hole) to rear, the
// spawning of the level's waves at the path start, the per-frame pass over the balls, the colour counts
// shared by all paths, and the rules that remove balls and close the gaps they leave.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/LevelData.h"
#include "core/PathGeometry.h"
#include "core/Sphere.h"
#include "core/Waves.h"
#include "platform/engine/Component.h"
#include "platform/engine/KeptBuffer.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class SphereController : public eng::Component {
 public:
  static constexpr float SPAWN_ROOM = 4 * Sphere::RADIUS;   // a new segment starts with this much room
  static constexpr float FOLLOW_ROOM = 2 * Sphere::RADIUS;  // a follower needs one diameter
  static constexpr float WAVE_SPEED = 2.0f;                 // first ball of a wave behind a chain
  static constexpr float SMOKE_DISTANCE = 2.5f;             // smoke at the hole while the front is nearer
  static constexpr float REVERSE_DELAY = 0.3f;              // an exploded gap stands still this long
  static constexpr float BONUS_STEP = 2.0f;                 // path-clear bonuses along the rest of the path
  static constexpr int PATH_BONUS = 1000;
  static constexpr int PUSHER_BONUS = 10000;
  static constexpr float NO_BALL_DISTANCE = 2147483648.0f;  // room behind an empty chain

  Sphere::List spheres;
  int index = 0;  // path number, 0 or 1
  eng::Ref<eng::SceneObject> smokeHole;
  Sphere::List listPushers;
  Sphere::List listMultiColors;
  float defaultSpeed = 0;
  float leaderBeginSpeed = 0;
  bool completeSpawning = false;
  // The colour rule's last colour on this path: each path has its own, so that what one path spawns
  // never moves what the other meets; a new controller, and so every match, starts from 0.
  int lastSphere = 0;

  // Shared by all paths of the level.
  static inline std::vector<SphereType> currentTypes;  // balls per colour on the board
  static inline Attacks attacks;
  static inline float beginDelayTime = 0;

  // The order of the balls of random waves, one generator per path seeded from the match's shuffle seed
  // (the match entry sets it from eng::MatchIdHash of the match id); with none set, from the clock.
  static void SetShuffleSeed(std::optional<std::uint64_t> seed) { shuffleSeed_ = seed; }
  static std::optional<std::uint64_t> ShuffleSeed() { return shuffleSeed_; }
  static std::uint64_t PathShuffleSeed(std::uint64_t matchSeed, int path);
  WaveShuffle& GetWaveShuffle();
  // This path's stream of chance (MatchDraws::Chain).
  eng::RandomSource& Draws() const;

  // Every live controller, in creation order; walked in place, so no controller may wake or go meanwhile.
  static eng::LiveTargets<SphereController> All() { return eng::LiveTargets<SphereController>(all_); }
  static int TotalBalls();

  // --- life
  SphereController();
  ~SphereController() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- set-up and spawning
  void SetUp();
  eng::Routine ScheduleSpawn();
  Sphere& Spawn(bool isLeader, std::optional<Sphere::Type> type);
  // A new ball from its template, in no list: with no type, a colour drawn among those on the board.
  // Its draws come from `draws`; a hidden ball's colour is its path's to draw (Spawn above does it).
  static Sphere& Spawn(std::optional<Sphere::Type> type, eng::RandomSource& draws);
  Sphere& SpawnRandom();
  // The colour rule, on this path's stream and last colour.
  int GetNormalRandom();
  static void Add2ListTypes(Sphere::Type type);
  static void RemoveFromListTypes(Sphere::Type type);
  void Insert(Sphere& sphere, int at);

  // --- the path
  // Waypoint 0 is the path start, the last one the path end: the level's path `index`, as the path
  // object had it at set-up (before set-up, the path object's own), unless a path is set here.
  // Read by every ball every frame, so the usual case is inline.
  const std::vector<eng::Vec3>& Waypoints() const {
    if (const PathGeometry* path = MeasuredPath()) return path->Waypoints();
    return PathObjectWaypoints();
  }
  void SetWaypoints(std::vector<eng::Vec3> waypoints);
  float DistanceToLast() const;
  std::optional<eng::Vec3> GetPosition(eng::Vec3 marker, int pathMarker, int side, float distance,
                                       int& pathIndex) const {
    eng::Vec3 place;
    if (!Locate(marker, pathMarker, side, distance, place, pathIndex)) return std::nullopt;
    return place;
  }
  // GetPosition's work. Every follower asks each frame: an optional handed back from a call goes through
  // memory, its value and flag stored apart and then loaded as one word, which stalls the load.
  bool Locate(eng::Vec3 marker, int pathMarker, int side, float distance, eng::Vec3& place, int& pathIndex) const {
    return side == -1 ? LocateBehind(marker, pathMarker, distance, place, pathIndex)
                      : LocateAhead(marker, pathMarker, distance, place, pathIndex);
  }
  // The follower's case, inline: each follower asks once a frame, and the call's own cost was much
  // of the work.
  [[gnu::always_inline]] bool LocateBehind(eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place,
                                           int& pathIndex) const {
    if (const PathGeometry* path = MeasuredPath())
      return path->LocateBehind(marker, pathMarker, distance, place, pathIndex);
    return PathGeometry::LocateBehind(PathObjectWaypoints(), marker, pathMarker, distance, place, pathIndex);
  }
  bool LocateAhead(eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place, int& pathIndex) const {
    if (const PathGeometry* path = MeasuredPath())
      return path->LocateAhead(marker, pathMarker, distance, place, pathIndex);
    return PathGeometry::LocateAhead(PathObjectWaypoints(), marker, pathMarker, distance, place, pathIndex);
  }
  void IUpdateSmokeHole();

  // --- matching and closing gaps
  void OnListSpheresChanged(Sphere& sphere, int minForExploding);
  void ExplodeBalls(const Sphere::List& balls);
  void OnBombTouchSphere(Sphere& sphere);
  void ArrangeSpheres(bool isExploding);
  void Reverse(Sphere& tail, bool isExploding);
  void DoReverse(Sphere& tail);
  void StopAll();
  void Resume();
  void BeginBackwarding();
  void EndBackwarding();
  static void ChangeSphereType(Sphere& sphere, Sphere::Type newType);
  void RevealHiddenSphere(const eng::Ref<Sphere>& sphere);
  void BreakIceSphere(const eng::Ref<Sphere>& sphere);
  void OnSphereDestroyed(Sphere& sphere);
  void GiveComplimentOnComplete(Sphere& last);
  // The path-clear bonus walk from where the last ball left, one point at a time.
  eng::Routine IEGiveCompliment(eng::Vec3 position, int pathIndex);

  // Whether the last walk's record of the balls that follow none still stands, and (a check for tests)
  // that every head of the list is among them then.
  bool HeadsKnown() const;
  bool KnownHeadsHoldEveryHead() const;

  // Exploded gaps standing still before their front part reverses; each holds one Reversing entry.
  int PendingReversals() const { return static_cast<int>(pendingReversals_.size()); }
  // More Reversing entries than pending reversals and heads rolling back, on all paths, to end them.
  static bool ReversingEntriesUnowned();
  // The points of the path-clear bonus walk from a ball's place, in place of what `points` held.
  void BonusPoints(eng::Vec3 position, int pathIndex, std::vector<eng::Vec3>& points) const;

 private:
  eng::Routine SpawnWave(const Attack& wave);
  void SpawnTrace();
  void StepBalls();
  void MeetOverlappedTails();
  void ScanForOverlappedTails(std::size_t from, Sphere* next);
  void ExplodeFrontPushers();
  bool ReversalUnderWay(Sphere& tail) const;
  void FinishPendingReversal(std::uint64_t id);
  void StopSegment(Sphere& sphere);
  void Subscribe(Sphere& sphere);
  int IndexOf(const Sphere& sphere) const;

  static constexpr std::size_t kRoomForBalls = 256, kRoomForKinds = 16;

  struct PendingReversal {
    std::uint64_t id;
    eng::Ref<Sphere> tail;
  };

  // The path set here, else the level's: each measured once, as every ball walks the path each frame.
  // The path object's waypoints can change under us, so those are walked unmeasured.
  // Chosen whenever either changes rather than at each read.
  const PathGeometry* MeasuredPath() const { return measuredPath_; }
  void ChooseMeasuredPath() {
    measuredPath_ = !ownPath_.empty() ? &ownPath_ : !levelPath_.empty() ? &levelPath_ : nullptr;
  }
  const std::vector<eng::Vec3>& PathObjectWaypoints() const;

  PathGeometry ownPath_;
  PathGeometry levelPath_;
  const PathGeometry* measuredPath_ = nullptr;
  std::vector<PendingReversal> pendingReversals_;
  std::uint64_t nextReversal_ = 1;
  // The storage of the lists above, handed on from one controller to the next (the constructor swaps
  // it in, the destructor back): a chain that grows in play allocates only beyond what one has needed.
  struct BallLists;  // the kept lists' pools
  struct KindLists;
  eng::KeptBuffer<eng::Ref<Sphere>, BallLists> keptSpheres_{kRoomForBalls};
  eng::KeptBuffer<eng::Ref<Sphere>, KindLists> keptPushers_{kRoomForKinds};
  eng::KeptBuffer<eng::Ref<Sphere>, KindLists> keptJokers_{kRoomForKinds};
  eng::KeptBuffer<PendingReversal> keptReversals_{kRoomForKinds};

  // Where the last walk met balls that follow none (heads, joining balls), kept while no link or list
  // has changed since (Sphere::LinkChanges), so that the next frame's meetings need no scan of the list.
  struct KnownHeads {
    static constexpr std::size_t kRoom = 32;  // more and they are not kept
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    std::uint64_t changes = kNone;  // LinkChanges when they were found
    std::size_t listSize = 0;
    std::size_t count = 0;
    std::array<std::uint32_t, kRoom> at{};
  };
  KnownHeads knownHeads_;

  std::optional<WaveShuffle> waveShuffle_;
  static inline std::optional<std::uint64_t> shuffleSeed_;
  static inline std::vector<eng::Ref<SphereController>> all_;
};

}  // namespace Brivel
