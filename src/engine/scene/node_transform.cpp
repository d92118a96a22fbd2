/*
 * Keeps each node's pose relative to its parent and works out the world pose from it. A change
 * only marks the matrices of the subtree stale, and the next read rebuilds those it needs from the
 * top down.
 */
#include "engine/scene/node.h"
#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

Vec3 InverseScale(Vec3 scale) {
  // An axis scaled to nothing gets 0 instead of a division by zero: (2, 0, 4) gives (0.5, 0,
  // 0.25).
  for (int axis = 0; axis < 3; ++axis) scale[axis] = scale[axis] == 0 ? 0 : 1 / scale[axis];
  return scale;
}

}  // namespace

void Node::SetLocalPosition(Point position) {
  if (Vec3(position) == _localPosition) return;
  _localPosition = position;
  MarkWorldStale();
  if (_rect) _rect->FollowLocalPosition();
}

void Node::SetLocalRotation(Quat rotation) {
  if (rotation == _localRotation) return;
  // Unit length is what lets WorldToLocal and InverseTransformPoint use the conjugate as the
  // inverse.
  _localRotation = glm::normalize(rotation);
  MarkWorldStale();
}

void Node::SetLocalScale(Vec3 scale) {
  if (scale == _localScale) return;
  _localScale = scale;
  MarkWorldStale();
}

void Node::ResetLocalPose() {
  SetLocalPosition(Vec3(0));
  SetLocalRotation(kNoRotation);
  SetLocalScale(1);
}

void Node::SetPosition(Point position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : Vec3(position));
}

Quat Node::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Node::SetRotation(Quat rotation) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Vec3 Node::WorldScale() const { return _parent ? _parent->WorldScale() * _localScale : _localScale; }

void Node::RotateAround(Vec3 worldPoint, Vec3 axis, float degrees) {
  const Quat turn = AngleAxis(degrees, axis);
  // Half a turn about Y around (1, 0, 0) takes a node from (3, 0, 0) to (-1, 0, 0): its offset of
  // 2 becomes -2.
  SetPosition(worldPoint + turn * (Position() - worldPoint));
  SetRotation(turn * Rotation());
}

Mat4 Node::WorldToLocal() const {
  const Mat4 fromParent = Compose(Vec3(0), kNoRotation, InverseScale(_localScale)) *
                          glm::mat4_cast(glm::conjugate(_localRotation)) *
                          Compose(-_localPosition, kNoRotation, Vec3(1));
  return _parent ? fromParent * _parent->WorldToLocal() : fromParent;
}

Vec3 Node::InverseTransformPoint(Point world) const {
  const Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : Vec3(world);
  // Undoes offset, turn and scale in that order: for an unturned node at (1, 0, 0) with scale 2,
  // the point (5, 0, 0) is 4 away and becomes 2.
  return glm::conjugate(_localRotation) * (inParent - _localPosition) * InverseScale(_localScale);
}

// Everything below a stale node is stale already.
void Node::MarkWorldStale() {
  if (std::exchange(_worldStale, true)) return;
  for (Node* child : _children) child->MarkWorldStale();
}

void Node::RefreshWorld() const {
  const Mat4 local = Compose(_localPosition, _localRotation, _localScale);
  // Asking the parent refreshes it first; MarkWorldStale relies on no fresh node being left below
  // a stale one.
  _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
  _worldStale = false;
  ++_worldVersion;
}

}  // namespace velmora
