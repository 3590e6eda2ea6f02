#pragma once
// Scene objects: a name, a tag, an active flag, a transform and a list of components.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/KeptStorage.h"
#include "platform/engine/LeftTurn.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {

class Component;
class SceneObject;
class World;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& gameObject() const { return owner_; }

  Vec3 localPosition() const {
    if (follows_) return FollowedLocal();
    return localPosition_;
  }
  void SetLocalPosition(Vec3 position) {
    follows_ = nullptr;
    localPosition_ = position;
    FrameMoved();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    LocalFrameChanged();
  }
  Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    LocalFrameChanged();
  }

  // Kept until this transform or one above it changes: positions are read far more often than set.
  // The usual cases are inline, the walks up the tree are not. Setting is forced inline: every ball and
  // shadow is placed and turned every frame, and the compiler would keep these as calls.
  Vec3 position() const {
    if (!positionKnown_) ComputePosition();
    return knownPosition_;
  }
  [[gnu::always_inline]] void SetPosition(Vec3 position) {
    follows_ = nullptr;
    if (!parent_) {
      localPosition_ = position;
      KeepPosition(position);
    } else if (parent_->IsPlainRoot()) {
      // Balls and their shadows hang under a plain top-level holder: its offset is undone and applied
      // again with the very operations of InverseTransformPoint and position(), so the position is kept.
      localPosition_ = position - parent_->localPosition_;
      KeepPosition(parent_->localPosition_ + localPosition_);
    } else {
      SetPositionUnderFrame(position);
    }
  }
  // Under a holder that does not turn, as balls under their chain are, the local rotation is the world's.
  Quat rotation() const {
    if (LocalIsWorldTurn()) return localRotation_;
    return ComposedRotation();
  }
  // The same holds when set: no product with the holder's identity turn (a zero's sign may differ).
  [[gnu::always_inline]] void SetRotation(Quat rotation) {
    localRotation_ = LocalIsWorldTurn() ? rotation : parent_->rotation().Inverse() * rotation;
    LocalFrameChanged();
  }
  // SetRotation(turn * rotation()), with no product with the holder's identity turn either.
  [[gnu::always_inline]] void TurnInWorld(Quat turn) {
    if (!LocalIsWorldTurn()) {
      SetRotation(turn * rotation());
      return;
    }
    localRotation_ = turn * localRotation_;
    LocalFrameChanged();
  }
  [[gnu::always_inline]] void TurnInWorld(const LeftTurn& turn) {
    if (!LocalIsWorldTurn()) {
      SetRotation(turn(rotation()));
      return;
    }
    localRotation_ = turn(localRotation_);
    LocalFrameChanged();
  }
  // SetPosition(position) then TurnInWorld(turn), as a rolling ball takes both every frame: under a
  // plain top-level holder the holder is tested once and what hangs below is told once.
  [[gnu::always_inline]] void SetPositionAndTurn(Vec3 position, const LeftTurn& turn) {
    if (!parent_ || !parent_->IsPlainRoot()) {
      SetPosition(position);
      TurnInWorld(turn);
      return;
    }
    follows_ = nullptr;
    localPosition_ = position - parent_->localPosition_;
    knownPosition_ = parent_->localPosition_ + localPosition_;
    positionKnown_ = true;
    localRotation_ = turn(localRotation_);
    LocalFrameChanged();
  }
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 lossyScale() const;

  // Turns by Euler angles (degrees) about the object's own axes or the world's.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  // Keeps this object `offset` from `leader` in world space: it reads as SetPosition(leader's position +
  // offset) after each of the leader's moves would leave it, worked out when read rather than set at
  // every move. Placing it (SetPosition, SetLocalPosition, SetParent), giving it a child or
  // StopFollowing ends that; the leader must outlive it, or its owner stop it first.
  void FollowPosition(const Transform& leader, Vec3 offset);
  // Stays where the leader has it now.
  void StopFollowing();

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless told otherwise.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const KeptVector<Transform*>& children() const { return children_; }
  // A child by name; "a/b" walks down a path of names. Null when there is none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class World;
  // Forgets the kept world position here and below.
  void ComputePosition() const;
  void SetPositionUnderFrame(Vec3 position);
  Vec3 FollowedLocal() const;
  void FrameMoved() {
    positionKnown_ = false;
    ChildrenMoved();
  }
  // A turn or a scale moves what hangs below, never the object's own position. Whether the frame is
  // plain is noted here, where it changes, rather than tested at every read.
  void LocalFrameChanged() {
    unturned_ = localRotation_.IsIdentity();
    plain_ = unturned_ && localScale_ == Vec3{1, 1, 1};
    ChildrenMoved();
  }
  // Most objects placed every frame have no children: the walk below them stays out of line.
  void ChildrenMoved() {
    if (!children_.empty()) MoveChildren();
  }
  void MoveChildren();
  void KeepPosition(Vec3 position) {
    knownPosition_ = position;
    positionKnown_ = true;
    ChildrenMoved();
  }
  bool LocalIsWorldTurn() const { return !parent_ || (!parent_->parent_ && parent_->unturned_); }
  Quat ComposedRotation() const;
  bool IsPlainFrame() const { return plain_; }
  bool IsPlainRoot() const { return !parent_ && IsPlainFrame(); }
  Vec3 ApplyLocalFrame(Vec3 point) const {
    if (IsPlainFrame()) return localPosition() + point;
    return localPosition() + localRotation_ * Scale(localScale_, point);
  }
  Vec3 UndoLocalFrame(Vec3 point) const;

  // What placing and turning an object touches comes first, to share as few cache lines as can be:
  // every ball and shadow is placed every frame.
  Transform* parent_ = nullptr;
  Vec3 localPosition_{};
  mutable Vec3 knownPosition_{};
  mutable bool positionKnown_ = false;
  bool unturned_ = true;  // localRotation_.IsIdentity()
  bool plain_ = true;     // unturned_ and a scale of one
  Quat localRotation_{};
  KeptVector<Transform*> children_;
  Vec3 localScale_{1, 1, 1};
  const Transform* follows_ = nullptr;  // see FollowPosition; its position is then never kept
  Vec3 followOffset_{};
  SceneObject& owner_;
};

class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name, std::uint64_t sequence);
  ~SceneObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Order of creation within the world; trigger events and lists are ordered by it.
  std::uint64_t sequence() const { return sequence_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // The same onto the end of a caller's list.
  template <class T>
  void AppendComponents(std::vector<T*>& found) const;
  // Searches this object and then its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const KeptVector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> component);
  static constexpr std::size_t kUsualComponents = 4;

  // The flags and the transform right after the object's header, which holds its alive flag: the
  // frame reads these of every object and the rest seldom.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAlive_ = false;
  Transform transform_;
  World& world_;
  std::string name_;
  std::string tag_;
  std::uint64_t sequence_;
  KeptVector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "platform/engine/Component.h"

namespace eng {

namespace detail {
template <class T>
std::int32_t CastTable<T>::FindBeyond(std::uint32_t classId) {
  const auto& beyond = Beyond();
  const std::size_t index = classId - kFixedRoom;
  return index < beyond.size() ? beyond[index] : kCastUnknown;
}

template <class T>
std::int32_t CastTable<T>::Learn(Component& component, std::uint32_t classId) {
  T* cast = dynamic_cast<T*>(&component);
  const std::int32_t offset =
      cast ? static_cast<std::int32_t>(reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(&component))
           : kCastNone;
  // Class 0 is any class not numbered: it is asked every time.
  if (classId == 0) return offset;
  if (classId < kFixedRoom) {
    fixed[classId] = offset ^ kCastUnknown;
    return offset;
  }
  auto& beyond = Beyond();
  const std::size_t index = classId - kFixedRoom;
  if (beyond.size() <= index) beyond.resize(index + 1, kCastUnknown);
  beyond[index] = offset;
  return offset;
}

// What dynamic_cast<T*> gives for this component.
template <class T>
T* CastComponent(Component& component) {
  const std::uint32_t id = component.classId_;
  std::int32_t offset = CastTable<T>::Find(id);
  if (offset == kCastUnknown) offset = CastTable<T>::Learn(component, id);
  if (offset == kCastNone) return nullptr;
  // A class below Component is reached by the plain downcast; an interface beside it by the offset.
  if constexpr (requires { static_cast<T*>(&component); })
    return static_cast<T*>(&component);
  else
    return reinterpret_cast<T*>(reinterpret_cast<char*>(&component) + offset);
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->classId_ = detail::ClassId<T>();  // made here, so T is its most-derived class
  return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_)
    if (component->IsAlive())
      if (T* found = detail::CastComponent<T>(*component)) return found;
  return nullptr;
}

template <class T>
void SceneObject::AppendComponents(std::vector<T*>& found) const {
  for (const auto& component : components_)
    if (component->IsAlive())
      if (T* typed = detail::CastComponent<T>(*component)) found.push_back(typed);
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  AppendComponents(found);
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

}  // namespace eng

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
// Here rather than in a source file: every ball asks for these several times a frame.
inline Transform& Component::transform() const { return owner_->transform(); }
inline World& Component::world() const { return owner_->world(); }
}  // namespace eng
