/*
 * Converts between local and world placement by walking the parent links. A world position is
 * worked out on first read and kept until a change here or above forgets it, while turns and
 * scales are composed anew when asked for. A follower takes its place from its leader at each
 * read. Reparenting ties these together: it reads the world values, relinks, then sets them again
 * under the new parent.
 */
#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace eng {

// The world is reached by applying each level's local frame on the way up. Most objects hang under
// plain holders (no turn, no scale), so those levels cost an add.
Vec3 Transform::UndoLocalFrame(Vec3 point) const {
  Vec3 offset = point - localPosition();
  if (IsPlainFrame()) return offset;
  Vec3 unturned = localRotation_.Inverse() * offset;
  // An axis scaled to zero has lost its coordinate, so it comes back as 0 rather than as infinity
  // or NaN.
  auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {divide(unturned.x, localScale_.x), divide(unturned.y, localScale_.y), divide(unturned.z, localScale_.z)};
}

void Transform::MoveChildren() {
  for (Transform* child : children_) child->FrameMoved();
}

void Transform::ComputePosition() const {
  Vec3 point = follows_ ? FollowedLocal() : localPosition_;
  for (const Transform* level = parent_; level; level = level->parent_) point = level->ApplyLocalFrame(point);
  knownPosition_ = point;
  // A follower's result stays unmarked, because its leader's moves do not reach it and a kept
  // value would go stale.
  positionKnown_ = !follows_;
}

// What SetPosition would store for the followed place, by the same operations.
Vec3 Transform::FollowedLocal() const {
  Vec3 position = follows_->position() + followOffset_;
  if (!parent_) return position;
  if (parent_->IsPlainRoot()) return position - parent_->localPosition_;
  return parent_->InverseTransformPoint(position);
}

void Transform::FollowPosition(const Transform& leader, Vec3 offset) {
  follows_ = &leader;
  followOffset_ = offset;
  FrameMoved();
}

void Transform::StopFollowing() {
  if (!follows_) return;
  // Needs follows_ still set and the leader still alive, so the pointer is cleared afterwards.
  localPosition_ = FollowedLocal();
  follows_ = nullptr;
  FrameMoved();
}

void Transform::SetPositionUnderFrame(Vec3 position) {
  localPosition_ = parent_->InverseTransformPoint(position);
  // Forgotten rather than kept as given: the trip through turns and scales rounds, so the next
  // read works out where the object really stands.
  FrameMoved();
}

Quat Transform::ComposedRotation() const {
  Quat turn = localRotation_;
  // Each parent's turn goes on the left: a local C under P under R gives R * (P * C).
  for (const Transform* level = parent_; level; level = level->parent_)
    if (!level->unturned_) turn = level->localRotation_ * turn;
  return turn;
}

Vec3 Transform::lossyScale() const {
  Vec3 scale = localScale_;
  for (const Transform* level = parent_; level; level = level->parent_) scale = Scale(level->localScale_, scale);
  return scale;
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat turn = Quat::Euler(eulerDegrees);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  Quat turn = Quat::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 point = ApplyLocalFrame(local);
  for (const Transform* level = parent_; level; level = level->parent_) point = level->ApplyLocalFrame(point);
  return point;
}

// Recurses to the root first, then undoes the frames on the way back down, the reverse of
// TransformPoint's order.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return UndoLocalFrame(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* walk = parent; walk; walk = walk->parent_)
    if (walk == this) return;  // a transform cannot become its own descendant
  // The walks up the tree read each level's own position: a follower stops before it is one.
  StopFollowing();
  if (parent) parent->StopFollowing();
  // Read before relinking, since all three depend on the old parent.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  FrameMoved();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 becomes local 3; under a parent scale of 0 it stays
    // 6.
    auto divide = [](float v, float s) { return s != 0 ? v / s : v; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  owner_.world().RefreshActive(owner_);
}

Transform* Transform::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_.name() != head || !child->owner_.IsAlive()) continue;
    if (slash == std::string_view::npos) return child;
    // A dead end under one child does not end the search: a later sibling of the same name is
    // tried too.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* walk = this; walk; walk = walk->parent_)
    if (walk == &ancestor) return true;
  return false;
}

}  // namespace eng
