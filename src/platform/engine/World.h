#pragma once
// The world owns every scene object and runs the fixed-step frame:
//   1 clocks, 2 input snapshot, 3 triggers, 4 Start, 5 Update, 6 routines then timed calls,
//   7 tweens, 8 end-of-frame destruction, reclaiming and a pending scene load.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Triggers.h"
#include "platform/engine/Tween.h"

namespace eng {

inline constexpr float kFixedStep = 1.0f / 60.0f;

// Builds an object tree; the world calls Awake on all of it once the builder returns.
using Template = std::function<SceneObject&(World&)>;
using SceneBuilder = std::function<void(World&)>;

struct RoutineState;
struct TimedCall;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game's static helpers (Time, Destroy, Instantiate) talk to: the newest one alive.
  static World& Current();
  static bool HasCurrent();

  // --- objects
  SceneObject& CreateObject(std::string name = "", Transform* parent = nullptr);
  // Builds a registered template; Awake runs for the whole tree after it is built.
  SceneObject& Instantiate(std::string_view templateName, Transform* parent = nullptr);
  SceneObject& Instantiate(std::string_view templateName, Vec3 position, Quat rotation = {},
                           Transform* parent = nullptr);
  void RegisterTemplate(std::string name, Template build);
  bool HasTemplate(std::string_view name) const;

  // Destruction takes effect now, at the end of this frame, or after a delay of game time.
  void DestroyNow(Object& target);
  void Destroy(Object& target);
  void Destroy(Object& target, float delaySeconds);

  // The object and its descendants survive scene loads.
  void DontDestroyOnLoad(SceneObject& object);

  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  // The same into a list kept by the caller, which keeps its storage.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& found) const;
  std::size_t objectCount() const { return objects_.size(); }
  // Every object in creation order, those destroyed this frame included (check IsAlive).
  const KeptVector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Room for the largest board play can make, taken at a match's load so that a frame of play allocates
  // nothing: the lists that grow with what is alive, the id table, and every pool of kept storage.
  void KeepRoomForPlay();

  // --- scenes
  void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
  // Replaces the scene at the end of the frame (the last request of a frame wins).
  void LoadScene(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;
  // Called after each load with the new build index, while the owner lives.
  void OnSceneLoaded(Component& owner, std::function<void(int)> listener);

  // --- resources: asset files found by name in the registered folders
  void AddAssetFolder(std::filesystem::path folder);
  std::optional<std::filesystem::path> FindAsset(std::string_view name, std::string_view extension) const;

  // --- the frame
  void Step();
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  void SetApplicationPaused(bool paused);

  // --- clocks
  float deltaTime() const { return deltaTime_; }
  double time() const { return time_; }
  // The clock the game's rules read (Time::time): the time since the last RestartGameClock, summed step by
  // step as the world's own, so that a world restarted at a match's entry reads what a fresh world reads.
  double gameTime() const { return gameTime_; }
  void RestartGameClock() { gameTime_ = 0; }
  float unscaledDeltaTime() const { return kFixedStep; }
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t frameCount() const { return frameCount_; }

  // --- subsystems
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  TriggerSystem& triggers() { return triggers_; }
  TweenSystem& tweens() { return tweens_; }
  // Presentation: the screen, cameras and canvases; pointer events; what audio was asked for.
  Display& display() { return display_; }
  const Display& display() const { return display_; }
  PointerEvents& pointerEvents() { return pointerEvents_; }
  const PointerEvents& pointerEvents() const { return pointerEvents_; }
  AudioLog& audio() { return audio_; }
  const AudioLog& audio() const { return audio_; }

  // --- used by components
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const Component& owner, RoutineId id);
  void StopRoutines(const Component& owner);
  std::size_t routineCount(const Component& owner) const;
  void AddTimedCall(Component& owner, std::function<void()> call, float delay, float rate);
  void CancelTimedCalls(const Component& owner);
  bool HasTimedCalls(const Component& owner) const;

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;
  friend class WaitCondition;
  friend class Routine;

  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  struct SceneListener {
    Ref<Component> owner;
    std::function<void(int)> listener;
  };

  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  SceneObject& BuildFromTemplate(std::string_view templateName, Transform* parent, std::optional<Placement> placement);

  // Component lifecycle
  void Register(Component& component);
  void ResumeUpdates(Component& component) { resumedUpdaters_.push_back(&component); }
  void TakeBackResumedUpdaters();
  void BeginBuild() { ++building_; }
  void EndBuild();
  void Awaken(Component& component);
  void OnHierarchyActivated(SceneObject& object);
  void OnHierarchyDeactivated(SceneObject& object);
  // Visits the children the object has now, though the visits may change its list.
  template <class Visit>
  void ForEachChildNow(SceneObject& object, Visit visit);
  void RefreshActive(SceneObject& object);

  // Destruction
  void TakeEffect(Object& target);
  void TakeEffect(SceneObject& object);
  void TakeEffect(Component& component);
  void ProcessDestroyQueues();
  void Reclaim();
  void LoadPendingScene();

  // Frame steps
  void RunStarts();
  void RunUpdates();
  void ResumeRoutines();
  void RunTimedCalls();
  void RunRoutineStep(RoutineState& state);
  void DropRoutine(RoutineState& state);

  // The lists that grow and shrink with the objects of play keep their storage from world to world.
  KeptVector<std::unique_ptr<SceneObject>> objects_;
  KeptVector<Component*> components_;        // creation order, null once reclaimed
  std::vector<Component*> updaters_;         // those of components_ not yet known to have no Update
  std::vector<Component*> resumedUpdaters_;  // to go back into updaters_ before the next walk
  KeptVector<Component*> pendingStart_;
  KeptVector<Component*> pendingAwake_;
  std::vector<KeptVector<Component*>> spareAwakeLists_;  // see EndBuild
  KeptVector<Ref<Object>> endOfFrameDestroys_;
  KeptVector<Ref<Object>> destroyingNow_;
  // The children of the objects being destroyed, activated or deactivated (ForEachChildNow), nested
  // walks stacked after their parent's.
  KeptVector<Transform*> childrenWalked_;
  KeptVector<DelayedDestroy> delayedDestroys_;
  KeptVector<std::unique_ptr<RoutineState>> routines_;
  KeptVector<std::unique_ptr<TimedCall>> timedCalls_;
  std::map<std::string, Template, std::less<>> templates_;
  std::map<int, SceneEntry> scenes_;
  std::vector<SceneListener> sceneListeners_;
  std::vector<std::filesystem::path> assetFolders_;

  Input input_;
  TriggerSystem triggers_;
  TweenSystem tweens_;
  Display display_;
  PointerEvents pointerEvents_{*this};
  AudioLog audio_;

  std::uint64_t nextSequence_ = 1;
  RoutineId nextRoutineId_ = 1;
  int building_ = 0;
  bool needsReclaim_ = false;
  int activeScene_ = -1;
  std::optional<int> pendingScene_;
  float timeScale_ = 1;
  float deltaTime_ = 0;
  double time_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  std::uint64_t frameCount_ = 0;
  World* previousCurrent_ = nullptr;
};

template <class T>
T* World::FindObjectOfType() const {
  for (const auto& object : objects_)
    if (object->IsAlive() && object->activeInHierarchy())
      if (T* found = object->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> found;
  FindObjectsOfType(found);
  return found;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& found) const {
  found.clear();
  for (const auto& object : objects_)
    if (object->IsAlive() && object->activeInHierarchy()) object->AppendComponents(found);
}

// The game's view of the current world's clocks.
struct Time {
  static float deltaTime() { return World::Current().deltaTime(); }
  static float time() { return static_cast<float>(World::Current().gameTime()); }
  static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
  static float realtimeSinceStartup() { return static_cast<float>(World::Current().realTime()); }
  static float timeScale() { return World::Current().timeScale(); }
  static void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
  static std::uint64_t frameCount() { return World::Current().frameCount(); }
};

}  // namespace eng
