/*
 * Carries scene objects and their components from creation through waking, starting, updating and
 * destruction, one fixed step at a time. Attaching a component registers it with the world, which
 * wakes it at once or, inside a template or scene build, when the outermost build ends. Step then
 * drives input, triggers, starts, updates, routines, timed calls and tweens in that order.
 * Destruction has two phases: TakeEffect marks things dead and runs their callbacks, and Reclaim
 * later frees the memory, so raw pointers in the lists outlive a callback that destroys their
 * target. A pending scene load comes last in the step.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/RoutineState.h"

namespace eng {
namespace {
// The world that Current() answers with. The constructor sets it, and Step puts its own world here
// while it runs, then restores the previous one.
World* g_current = nullptr;
// In seconds. The clock is a sum of steps, so rounding can leave it just short of a due time:
// something due at 2.0 still runs when the clock reads 1.9999995.
constexpr double kClockTolerance = 1e-6;
// The largest board of the shipped levels holds under 200 objects and 400 components, 600 ids, a few
// dozen waiting destructions and routines: the room made for play is several times that.
constexpr std::size_t kObjectsRoom = 1024, kComponentsRoom = 2048, kQueuedRoom = 256, kSlotsRoom = 4096;

// Keeps the order of the survivors, which the updaters' sorted order and the searches' creation
// order rely on.
template <class List>
void EraseIf(List& list, auto predicate) {
  list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}
}  // namespace

// ---------------------------------------------------------------- SceneObject, Component

SceneObject::SceneObject(World& world, std::string name, std::uint64_t sequence)
    : transform_(*this), world_(world), name_(std::move(name)), sequence_(sequence) {}

// The components go first and in order, as the members' own destruction would have them go.
SceneObject::~SceneObject() { components_.clear(); }

// Records the object's own flag; whether anything happens depends on the parents. Under an
// inactive parent the flag is stored and no callback runs until that parent becomes active.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.RefreshActive(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& attached = *component;
  // Set before Register, which reads the owner's active state and may run Awake before it returns.
  attached.owner_ = this;
  // Most objects hold a handful of components: one allocation for the list instead of one per doubling.
  if (components_.empty()) components_.reserve(kUsualComponents);
  components_.push_back(std::move(component));
  world_.Register(attached);
  return attached;
}

bool Component::isActiveAndEnabled() const { return IsAlive() && enabled_ && owner_->activeInHierarchy(); }

// The flag is kept even when no callback is due. A component that has not woken gets its OnEnable
// from Awaken, and one on an inactive object gets it from OnHierarchyActivated.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awoken_ || !owner_->activeInHierarchy() || !IsAlive()) return;
  if (enabled)
    OnEnable();
  else
    OnDisable();
}

void Component::ResumeUpdates() {
  if (updates_) return;
  updates_ = true;
  world().ResumeUpdates(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world().StopRoutine(*this, id); }
void Component::StopAllRoutines() { world().StopRoutines(*this); }
void Component::Invoke(std::function<void()> call, float delay) {
  // A negative rate marks a call that runs once; RunTimedCalls tests for it.
  world().AddTimedCall(*this, std::move(call), delay, -1);
}
void Component::InvokeRepeating(std::function<void()> call, float delay, float rate) {
  // A negative rate would be taken for a single call, so it becomes 0, which repeats on each
  // frame.
  world().AddTimedCall(*this, std::move(call), delay, rate < 0 ? 0 : rate);
}
void Component::CancelInvoke() { world().CancelTimedCalls(*this); }
bool Component::IsInvoking() const { return world().HasTimedCalls(*this); }

// ---------------------------------------------------------------- World

World::World() : previousCurrent_(g_current) { g_current = this; }

World::~World() {
  // Every object is destroyed as a scene load would destroy it, so OnDestroy runs and single
  // instances let go of what they published.
  World* outer = g_current;
  // Callbacks run below may ask for Current(), and must get the world that is ending.
  g_current = this;
  // The size is read again on each pass because an OnDestroy may create objects; those are
  // destroyed too.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->IsAlive()) TakeEffect(*objects_[i]);
  for (auto& state : routines_)
    if (!state->dropped && state->top) state->top.destroy();
  routines_.clear();
  timedCalls_.clear();
  objects_.clear();
  // If this world was current, the one that was current before its construction takes over;
  // otherwise the current world stays as it was.
  g_current = outer == this ? previousCurrent_ : outer;
}

World& World::Current() {
  if (!g_current) throw std::logic_error("no engine world exists");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// The new object takes its parent's active state here, before it has components, so that Register
// can tell whether they wake now or wait. Objects and components draw sequence numbers from the
// same counter.
SceneObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextSequence_++));
  SceneObject& object = *objects_.back();
  if (parent) {
    parent->StopFollowing();  // see Transform::SetParent
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    object.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  }
  return object;
}

void World::RegisterTemplate(std::string name, Template build) { templates_[std::move(name)] = std::move(build); }

bool World::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

SceneObject& World::Instantiate(std::string_view templateName, Transform* parent) {
  return BuildFromTemplate(templateName, parent, std::nullopt);
}

SceneObject& World::Instantiate(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent) {
  return BuildFromTemplate(templateName, parent, Placement{position, rotation});
}

SceneObject& World::BuildFromTemplate(std::string_view templateName, Transform* parent,
                                      std::optional<Placement> placement) {
  auto found = templates_.find(templateName);
  // Thrown before BeginBuild, so the build count stays balanced.
  if (found == templates_.end()) throw std::invalid_argument("no template named \"" + std::string(templateName) + "\"");
  BeginBuild();
  SceneObject* built = nullptr;
  try {
    built = &found->second(*this);
    if (parent) built->transform().SetParent(parent, false);
    // Placed before Awake runs, so the tree wakes up where it stands.
    if (placement) {
      built->transform().SetPosition(placement->position);
      built->transform().SetRotation(placement->rotation);
    }
  } catch (...) {
    // Without this the build count would stay above zero and later components would never wake.
    // What the template made before it threw remains in the world, and wakes here if this is the
    // outermost build.
    EndBuild();
    throw;
  }
  EndBuild();
  return *built;
}

// Sequence numbers rise with each registration, so appending keeps updaters_ sorted by them; the
// binary search in TakeBackResumedUpdaters needs that.
void World::Register(Component& component) {
  component.sequence_ = nextSequence_++;
  components_.push_back(&component);
  updaters_.push_back(&component);
  pendingStart_.push_back(&component);
  if (building_ > 0 || !component.owner_->activeInHierarchy())
    pendingAwake_.push_back(&component);
  else
    Awaken(component);
}

void World::EndBuild() {
  // An inner build leaves its components in pendingAwake_ for the outermost one to wake.
  if (--building_ > 0) return;
  // Awake runs once the whole tree exists, in creation order; inactive ones wait for activation.
  // An Awake that builds ends its build inside this loop, so each level walks a buffer of its own,
  // taken from spares that keep their capacity: spawning allocates no list here.
  KeptVector<Component*> waiting;
  if (!spareAwakeLists_.empty()) {
    waiting.swap(spareAwakeLists_.back());
    spareAwakeLists_.pop_back();
  }
  // Leaves pendingAwake_ empty, so that components registered by an Awake below, or put back as
  // inactive, do not change the list being walked.
  waiting.swap(pendingAwake_);
  for (Component* component : waiting) {
    if (!component->IsAlive()) continue;
    if (component->owner_->activeInHierarchy())
      Awaken(*component);
    else
      pendingAwake_.push_back(component);
  }
  waiting.clear();
  spareAwakeLists_.push_back(std::move(waiting));
}

// The flag is set before Awake runs, so an Awake that switches its object off and on does not wake
// the component again. The conditions are read after Awake, since it may have destroyed or
// disabled the component or deactivated its object.
void World::Awaken(Component& component) {
  if (component.awoken_) return;
  component.awoken_ = true;
  component.Awake();
  if (component.IsAlive() && component.enabled_ && component.owner_->activeInHierarchy()) component.OnEnable();
}

// An object is active when its own flag and its parent's effective state both are. Callbacks run
// only if that result changes: switching on a child of an inactive parent gives false both before
// and after, so nothing runs.
void World::RefreshActive(SceneObject& object) {
  Transform* parent = object.transform_.parent_;
  bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == object.activeInHierarchy_) return;
  if (active)
    OnHierarchyActivated(object);
  else
    OnHierarchyDeactivated(object);
}

// Goes from the parent down, and sets the flag first so that OnEnable already sees an active
// object. Components are walked by index because a callback may attach more.
void World::OnHierarchyActivated(SceneObject& object) {
  object.activeInHierarchy_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.IsAlive()) continue;
    if (!component.awoken_) {
      // During a build the component stays in pendingAwake_, and EndBuild wakes it once the tree
      // is complete.
      if (building_ == 0) {
        EraseIf(pendingAwake_, [&](Component* c) { return c == &component; });
        Awaken(component);
      }
    } else if (component.enabled_) {
      component.OnEnable();
    }
  }
  ForEachChildNow(object, [this](SceneObject& child) {
    if (child.activeSelf_ && !child.activeInHierarchy_) OnHierarchyActivated(child);
  });
}

// The flag is cleared first, so an OnDisable that tries to start a routine here is refused.
// Routines end with deactivation, but timed calls are left alone and still run while the object is
// inactive.
void World::OnHierarchyDeactivated(SceneObject& object) {
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.IsAlive() || !component.awoken_) continue;
    StopRoutines(component);
    if (component.enabled_) component.OnDisable();
  }
  ForEachChildNow(object, [this](SceneObject& child) {
    if (child.activeInHierarchy_) OnHierarchyDeactivated(child);
  });
}

// Visits the children present at the start, even if the visit adds or detaches some, so visitors
// check each child's state themselves. With three children in slots 0 to 2, a nested walk over two
// grandchildren uses slots 3 and 4, then trims the stack back to 3.
template <class Visit>
void World::ForEachChildNow(SceneObject& object, Visit visit) {
  // A stack shared by the nested walks keeps its storage, where a copy of each list would allocate.
  struct Stacked {
    KeptVector<Transform*>& walked;
    std::size_t first;
    ~Stacked() { walked.resize(first); }
  } stacked{childrenWalked_, childrenWalked_.size()};
  const KeptVector<Transform*>& children = object.transform_.children_;
  childrenWalked_.insert(childrenWalked_.end(), children.begin(), children.end());
  std::size_t end = childrenWalked_.size();
  // Indexed, because a nested walk may grow the stack and move its storage.
  for (std::size_t i = stacked.first; i < end; ++i) visit(childrenWalked_[i]->owner_);
}

// ---------------------------------------------------------------- destruction

void World::DestroyNow(Object& target) { TakeEffect(target); }

// Takes effect near the end of the step, in ProcessDestroyQueues; until then the target stays
// alive and usable.
void World::Destroy(Object& target) { endOfFrameDestroys_.push_back(Ref<Object>(&target)); }

void World::Destroy(Object& target, float delaySeconds) {
  // Measured on the scaled clock, so the delay does not run down while the time scale is 0.
  delayedDestroys_.push_back({Ref<Object>(&target), time_ + delaySeconds});
}

void World::TakeEffect(Object& target) {
  if (auto* object = dynamic_cast<SceneObject*>(&target))
    TakeEffect(*object);
  else if (auto* component = dynamic_cast<Component*>(&target))
    TakeEffect(*component);
}

// Marking the object dead first makes a repeated destroy from one of its own callbacks return at
// once. The order is components, tweens, children, then the parent's list; the memory stays until
// Reclaim.
void World::TakeEffect(SceneObject& object) {
  if (!object.IsAlive()) return;
  object.MarkDead();
  needsReclaim_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) TakeEffect(*object.components_[i]);
  tweens_.DropOwner(object);
  // Each child leaves the list while it is destroyed.
  ForEachChildNow(object, [this](SceneObject& child) { TakeEffect(child); });
  // Leave the parent's list so searches no longer see it; the parent link stays for reading.
  if (Transform* parent = object.transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
  }
}

// OnDisable runs only for a component that was awake, enabled and active, and OnDestroy only for
// one that has woken, so each answers an earlier callback. If the component is destroyed from its
// own running routine, that routine is torn down when it next suspends.
void World::TakeEffect(Component& component) {
  if (!component.IsAlive()) return;
  bool wasEnabled = component.awoken_ && component.enabled_ && component.owner_->activeInHierarchy();
  component.MarkDead();
  needsReclaim_ = true;
  StopRoutines(component);
  CancelTimedCalls(component);
  if (wasEnabled) component.OnDisable();
  if (component.awoken_) component.OnDestroy();
}

void World::ProcessDestroyQueues() {
  // Two buffers that trade places keep their capacity: a frame that destroys things allocates nothing.
  destroyingNow_.swap(endOfFrameDestroys_);
  // A Destroy called from these callbacks goes into the other buffer and waits for the next step,
  // so this list does not grow while it is walked.
  for (const Ref<Object>& target : destroyingNow_)
    if (Object* object = target.get()) TakeEffect(*object);
  destroyingNow_.clear();
  for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
    if (time_ + kClockTolerance < delayedDestroys_[i].due) continue;
    // Copied and cleared before TakeEffect, because a callback may queue another delayed destroy
    // and move the entries. The cleared entry is removed after the loop.
    Ref<Object> target = delayedDestroys_[i].target;
    delayedDestroys_[i].target = nullptr;
    if (Object* object = target.get()) TakeEffect(*object);
  }
  EraseIf(delayedDestroys_, [](const DelayedDestroy& entry) { return !entry.target.Peek(); });
}

// Frees what TakeEffect marked dead, and skips the sweep when nothing died. The lists of raw
// component pointers are purged before any component is freed, since their predicates read through
// those pointers.
void World::Reclaim() {
  if (!needsReclaim_) return;
  needsReclaim_ = false;
  EraseIf(components_, [](Component* c) { return !c->IsAlive(); });
  EraseIf(updaters_, [](Component* c) { return !c->IsAlive(); });
  EraseIf(resumedUpdaters_, [](Component* c) { return !c->IsAlive(); });
  EraseIf(pendingStart_, [](Component* c) { return !c->IsAlive(); });
  EraseIf(pendingAwake_, [](Component* c) { return !c->IsAlive(); });
  for (auto& object : objects_)
    if (object->IsAlive()) EraseIf(object->components_, [](const auto& c) { return !c->IsAlive(); });
  // Children before parents would be ideal; detaching first keeps every pointer valid meanwhile.
  for (auto& object : objects_) {
    if (object->IsAlive()) continue;
    for (Transform* child : object->transform_.children_) {
      child->parent_ = nullptr;
      child->FrameMoved();
    }
    object->transform_.children_.clear();
  }
  // A dead object must let go of its parent before objects_ is purged, as the parent may be freed
  // first.
  for (auto& object : objects_) {
    if (object->IsAlive() || !object->transform_.parent_) continue;
    if (object->transform_.parent_->owner_.IsAlive()) {
      auto& siblings = object->transform_.parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_), siblings.end());
    }
    object->transform_.parent_ = nullptr;
    object->transform_.FrameMoved();
  }
  EraseIf(objects_, [](const std::unique_ptr<SceneObject>& object) { return !object->IsAlive(); });
  EraseIf(sceneListeners_, [](const SceneListener& entry) { return !entry.owner; });
}

void World::KeepRoomForPlay() {
  objects_.reserve(kObjectsRoom);
  // pendingAwake_ trades its storage with spare lists at each build: those grow in kept blocks.
  for (auto* components : {&components_, &pendingStart_}) components->reserve(kComponentsRoom);
  updaters_.reserve(kComponentsRoom);
  resumedUpdaters_.reserve(kQueuedRoom);
  for (auto* queue : {&endOfFrameDestroys_, &destroyingNow_}) queue->reserve(kQueuedRoom);
  delayedDestroys_.reserve(kQueuedRoom);
  childrenWalked_.reserve(kQueuedRoom);
  routines_.reserve(kQueuedRoom);
  timedCalls_.reserve(kQueuedRoom);
  // Room for at least 4096 slots, or twice the current number: 1000 slots give 4096, 3000 give
  // 6000.
  ReserveObjectSlots(std::max(kSlotsRoom, 2 * detail::g_generations.size()));
  StockKeptStorage();
}

// LoadPendingScene looks at the mark on root objects only, so it goes on the root, and the whole
// tree survives the load.
void World::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->transform_.parent_) root = &root->transform_.parent_->owner_;
  root->keepAlive_ = true;
}

// ---------------------------------------------------------------- search

SceneObject* World::Find(std::string_view name) const {
  // Scans in creation order, so the oldest match wins. Inactive objects are not found, nor are
  // dead ones still waiting for Reclaim.
  for (const auto& object : objects_)
    if (object->IsAlive() && object->activeInHierarchy() && object->name() == name) return object.get();
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (object->IsAlive() && object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_)
    if (object->IsAlive() && object->activeInHierarchy() && object->CompareTag(tag)) found.push_back(object.get());
  return found;
}

// ---------------------------------------------------------------- scenes and resources

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
  scenes_[buildIndex] = {std::move(name), std::move(build)};
}

// Only records the request; the load happens at the end of a step. An unknown index throws here,
// to the caller, and a second request before the load replaces the first.
void World::LoadScene(int buildIndex) {
  if (scenes_.find(buildIndex) == scenes_.end())
    throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
  pendingScene_ = buildIndex;
}

std::string World::activeSceneName() const {
  auto found = scenes_.find(activeScene_);
  return found == scenes_.end() ? std::string() : found->second.name;
}

void World::OnSceneLoaded(Component& owner, std::function<void(int)> listener) {
  sceneListeners_.push_back({Ref<Component>(&owner), std::move(listener)});
}

void World::LoadPendingScene() {
  if (!pendingScene_) return;
  int index = *pendingScene_;
  // Cleared first, so a LoadScene called by the builder or a listener is kept for the next step.
  pendingScene_.reset();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& object = *objects_[i];
    // Children go with their root. Objects that callbacks create during this loop are reached as
    // well, because the size is read on each pass.
    if (object.IsAlive() && !object.transform_.parent_ && !object.keepAlive_) TakeEffect(object);
  }
  Reclaim();
  activeScene_ = index;
  BeginBuild();
  try {
    scenes_.at(index).build(*this);
  } catch (...) {
    EndBuild();
    throw;
  }
  EndBuild();
  for (std::size_t i = 0; i < sceneListeners_.size(); ++i) {
    if (!sceneListeners_[i].owner) continue;
    // Copied, because a listener may register another and move the entries. One added this way is
    // also called for this load.
    auto listener = sceneListeners_[i].listener;
    listener(index);
  }
}

void World::AddAssetFolder(std::filesystem::path folder) { assetFolders_.push_back(std::move(folder)); }

std::optional<std::filesystem::path> World::FindAsset(std::string_view name, std::string_view extension) const {
  // Asset names are plain names, never paths: nothing outside the asset folders can be reached.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
    return std::nullopt;
  // The extension is appended as given, so it must bring its own dot.
  std::string fileName = std::string(name) + std::string(extension);
  for (const auto& folder : assetFolders_) {
    std::filesystem::path candidate = folder / fileName;
    std::error_code error;
    // The error code form turns a file system error into "not here", and the search goes on.
    // Folders are tried in the order they were added, and the first match wins.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- the frame

void World::Step() {
  World* previous = g_current;
  g_current = this;
  // 1. clocks
  ++frameCount_;
  // With a time scale of 0 the scaled clocks stand still and triggers are skipped, but updates and
  // routines still run and the tweens still receive the unscaled step.
  deltaTime_ = kFixedStep * timeScale_;
  time_ += deltaTime_;
  gameTime_ += deltaTime_;
  realTime_ += kFixedStep;
  // 2. input
  input_.BeginFrame();
  pointerEvents_.Dispatch();  // pointer and key events see this frame's snapshot, before any Update
  // 3. triggers
  if (deltaTime_ > 0) triggers_.Step();
  // 4, 5
  RunStarts();
  RunUpdates();
  // 6
  ResumeRoutines();
  RunTimedCalls();
  // 7
  tweens_.Advance(deltaTime_, kFixedStep);
  // 8
  ProcessDestroyQueues();
  // Runs after the walks over the lists above have ended, because it erases entries and frees the
  // objects behind them.
  Reclaim();
  LoadPendingScene();
  g_current = previous;
}

// The count is fixed at the start, so a component registered by a Start waits for the next step.
// Started entries become null and are erased afterwards, which keeps the indices steady; entries
// that are disabled, inactive or not awake stay for a later step.
void World::RunStarts() {
  std::size_t count = pendingStart_.size();
  bool anyStarted = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = pendingStart_[i];
    if (!component || !component->IsAlive() || !component->awoken_ || !component->enabled_ ||
        !component->owner_->activeInHierarchy())
      continue;
    pendingStart_[i] = nullptr;
    component->started_ = true;
    anyStarted = true;
    component->Start();
  }
  if (anyStarted) EraseIf(pendingStart_, [](Component* c) { return c == nullptr; });
}

// Resumed components go back to their place by creation order, unless they never left the list (paused
// and resumed within one walk) or are gone.
void World::TakeBackResumedUpdaters() {
  for (Component* component : resumedUpdaters_) {
    if (!component->IsAlive() || !component->updates_) continue;
    // With sequences 3, 7 and 12 in the list, a resumed 9 goes in before 12.
    auto at = std::lower_bound(updaters_.begin(), updaters_.end(), component,
                               [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
    if (at == updaters_.end() || *at != component) updaters_.insert(at, component);
  }
  resumedUpdaters_.clear();
}

void World::RunUpdates() {
  if (!resumedUpdaters_.empty()) TakeBackResumedUpdaters();
  // The list may grow while it is walked; new components have not started and are passed over.
  // Those found to keep the do-nothing Update, and those paused, leave it afterwards, so a frame never
  // touches them.
  bool anyIdle = false;
  for (std::size_t i = 0; i < updaters_.size(); ++i) {
    Component* component = updaters_[i];
    if (component->updates_ && component->started_ && component->enabled_ && component->IsAlive() &&
        component->owner_->activeInHierarchy())
      component->Update();
    // Read after Update, so a component that paused itself during this call is noticed.
    anyIdle |= !component->updates_;
  }
  if (anyIdle) EraseIf(updaters_, [](Component* c) { return !c->updates_; });
}

// Disabled components and those on inactive objects are told too; being awake is enough.
void World::SetApplicationPaused(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i];
    if (component->IsAlive() && component->awoken_) component->OnApplicationPause(paused);
  }
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  // A refused start returns 0 and leaves the coroutine with the Routine argument.
  if (!owner.IsAlive() || !owner.owner_->activeInHierarchy()) {
    Log::Error("a routine cannot start on \"" + owner.owner_->name() + "\": its object is inactive or destroyed");
    return 0;
  }
  auto state = std::make_unique<RoutineState>();
  state->world = this;
  state->owner = &owner;
  state->id = nextRoutineId_++;
  state->top = routine.Release();
  // The promise keeps a pointer to the state, which lives on the heap so that its address holds
  // when routines_ grows.
  state->top.promise().state = state.get();
  state->leaf = state->top;
  RoutineState& started = *state;
  routines_.push_back(std::move(state));
  // The first part of the routine runs before StartRoutine returns. Even if it finishes there, the
  // state remains until ResumeRoutines erases it, so the id can still be read.
  RunRoutineStep(started);
  return started.id;
}

// The old wait is cleared first; ResumeRoutines passes over a routine that has none. A stop
// requested while the coroutine runs only sets killed, and is carried out here after it suspends.
void World::RunRoutineStep(RoutineState& state) {
  state.wait = nullptr;
  state.running = true;
  state.leaf.resume();
  state.running = false;
  if (state.finished || state.failed || state.killed) DropRoutine(state);
}

void World::DropRoutine(RoutineState& state) {
  if (state.dropped) return;
  if (state.running) {  // a routine cannot be torn down while it runs; it goes when it suspends
    state.killed = true;
    return;
  }
  // Set before the coroutine is destroyed, so that destructors of its locals which stop routines
  // again find it already dropped. The entry itself stays in the list, keeping the indices of a
  // running walk valid.
  state.dropped = true;
  state.wait = nullptr;
  state.top.destroy();
  state.top = {};
}

void World::ResumeRoutines() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    // A routine with suspendFrame 10 is first looked at in frame 11, so it does not go on in the
    // frame it suspended in.
    if (state.dropped || !state.wait || state.suspendFrame >= frameCount_) continue;
    if (state.wait->Ready(*this)) RunRoutineStep(state);
  }
  EraseIf(routines_, [](const std::unique_ptr<RoutineState>& state) { return state->dropped; });
}

// Both owner and id must match, so an id from another component does nothing.
void World::StopRoutine(const Component& owner, RoutineId id) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == &owner && routines_[i]->id == id) DropRoutine(*routines_[i]);
}

void World::StopRoutines(const Component& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == &owner) DropRoutine(*routines_[i]);
}

std::size_t World::routineCount(const Component& owner) const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [&](const auto& state) {
    return state->owner == &owner && !state->dropped && !state->killed;
  }));
}

// ---------------------------------------------------------------- timed calls

void World::AddTimedCall(Component& owner, std::function<void()> call, float delay, float rate) {
  auto timed = std::make_unique<TimedCall>();
  timed->owner = &owner;
  timed->call = std::move(call);
  timed->due = time_ + delay;
  timed->rate = rate;
  timed->scheduledFrame = frameCount_;
  timedCalls_.push_back(std::move(timed));
}

void World::RunTimedCalls() {
  for (std::size_t i = 0; i < timedCalls_.size(); ++i) {
    TimedCall& timed = *timedCalls_[i];
    // A call scheduled in frame 10 with no delay runs in frame 11 at the earliest, even if it was
    // added before this point in the step.
    if (timed.done || timed.scheduledFrame >= frameCount_ || time_ + kClockTolerance < timed.due) continue;
    if (timed.rate < 0)
      timed.done = true;
    else
      timed.due = std::max(timed.due + timed.rate, time_ + (timed.rate > 0 ? 0.0 : kClockTolerance));
    auto call = timed.call;  // the call may cancel itself
    call();
  }
  EraseIf(timedCalls_, [](const std::unique_ptr<TimedCall>& timed) { return timed->done; });
}

// Only marks the entries, because this may be called from inside a timed call while RunTimedCalls
// walks the list.
void World::CancelTimedCalls(const Component& owner) {
  for (auto& timed : timedCalls_)
    if (timed->owner == &owner) timed->done = true;
}

bool World::HasTimedCalls(const Component& owner) const {
  return std::any_of(timedCalls_.begin(), timedCalls_.end(),
                     [&](const auto& timed) { return timed->owner == &owner && !timed->done; });
}

}  // namespace eng
