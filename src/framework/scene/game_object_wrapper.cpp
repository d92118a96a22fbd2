/*
 * Wraps a scene node so that callers can read and change it without testing for null. With no
 * node, getters return neutral values and setters do nothing; only the constructor logs the
 * missing node. Positions, rotations and scales are taken either relative to the parent or in the
 * world, as the Space argument says. Framework::Node builds on the wrapper with a node from
 * GameObjectFactory, and its Dispose gives that node back to the factory for destruction.
 */
#include "framework/scene/game_object_wrapper.h"

#include "framework/core/debug_util.h"
#include "framework/core/game_object_factory.h"
#include "framework/scene/transform_util.h"

namespace velmora {
namespace {

// False if even one axis is zero or negative, so mirrored scales are refused too.
bool IsPositive(Vec3 scale) { return scale.x > 0 && scale.y > 0 && scale.z > 0; }

}  // namespace

GameObjectWrapper::GameObjectWrapper(Node* node) : _node(node) {
  if (!node) DebugUtil::LogError("GameObjectWrapper: gameObject is null");
}

int GameObjectWrapper::GetInstanceID() const { return _node ? _node->InstanceId() : 0; }

std::string GameObjectWrapper::Name() const { return _node ? _node->Name() : ""; }

void GameObjectWrapper::SetName(std::string name) {
  if (_node) _node->SetName(std::move(name));
}

// Joins the node's name and its parent's without a separator: "Icon" under "Panel" gives
// "IconPanel".
std::string GameObjectWrapper::GetNameMark() const { return Name() + (GetParent() ? GetParent()->Name() : ""); }

bool GameObjectWrapper::GetActive() const { return _node && _node->ActiveSelf(); }

void GameObjectWrapper::SetActive(bool active) {
  if (_node) _node->SetActive(active);
}

int GameObjectWrapper::GetLayer() const { return _node ? _node->Layer() : 0; }

void GameObjectWrapper::SetLayer(int layer) {
  if (_node) _node->SetLayer(layer);
}

Vec3 GameObjectWrapper::GetPosition(Space relativeTo) const {
  if (!_node) return Vec3(0);
  return relativeTo == Space::Self ? _node->LocalPosition() : _node->Position();
}

void GameObjectWrapper::SetPosition(Point position, Space relativeTo) {
  if (!_node) return;
  relativeTo == Space::Self ? _node->SetLocalPosition(position) : _node->SetPosition(position);
}

Quat GameObjectWrapper::GetRotation(Space relativeTo) const {
  if (!_node) return kNoRotation;
  return relativeTo == Space::Self ? _node->LocalRotation() : _node->Rotation();
}

void GameObjectWrapper::SetRotation(Quat rotation, Space relativeTo) {
  if (!_node) return;
  relativeTo == Space::Self ? _node->SetLocalRotation(rotation) : _node->SetRotation(rotation);
}

void GameObjectWrapper::SetRotation(Vec3 dir, Vec3 up) {
  // The rotation is applied only if the conversion succeeds; otherwise the node keeps the one it
  // has.
  if (Quat rotation; TransformUtil::ToRotation(dir, up, rotation)) SetRotation(rotation);
}

void GameObjectWrapper::SetRotationH(Vec3 dir) {
  if (Quat rotation; TransformUtil::ToRotationH(dir, rotation)) SetRotation(rotation);
}

float GameObjectWrapper::GetAngleH() const { return TransformUtil::GetAngleH(GetRotation()); }

Vec3 GameObjectWrapper::GetScale(Space relativeTo) const {
  // One rather than zero, so that callers can multiply or divide by the result.
  if (!_node) return Vec3(1);
  return relativeTo == Space::Self ? _node->LocalScale() : _node->WorldScale();
}

void GameObjectWrapper::SetScale(Vec3 scale, Space relativeTo) {
  // What the parents contribute; it stays 1 for Space::Self or without a parent, and the scale is
  // then used as given.
  const Vec3 inherited = relativeTo == Space::World && GetParent() ? GetParent()->WorldScale() : Vec3(1);
  // A world scale is turned into a local one: 3 under a parent of world scale 2 is stored as 1.5.
  // Scales that are not positive are ignored without a message, which also rules out dividing by
  // zero.
  if (_node && IsPositive(scale) && IsPositive(inherited)) _node->SetLocalScale(scale / inherited);
}

void GameObjectWrapper::SetParent(Node* parent, bool worldPositionStays) {
  if (!_node) return;
  _node->SetParent(parent, worldPositionStays);
  // When the world position is not kept, the node moves to the parent's origin without rotation.
  // Its local scale is not reset here.
  if (worldPositionStays) return;
  _node->SetLocalPosition(Vec3(0));
  _node->SetLocalRotation(kNoRotation);
}

void GameObjectWrapper::SetParent(const GameObjectWrapper& parent, bool worldPositionStays) {
  SetParent(parent.GameObject(), worldPositionStays);
}

void GameObjectWrapper::AttachChild(Node* child, Vec3 position, Quat rotation, Vec3 scale) {
  if (!_node || !child) return;
  // Attach first, because the values set next are relative to the new parent.
  child->SetParent(_node, false);
  child->SetLocalPosition(position);
  child->SetLocalRotation(rotation);
  child->SetLocalScale(scale);
}

void GameObjectWrapper::AttachChild(GameObjectWrapper& child, Vec3 position, Quat rotation, Vec3 scale) {
  // A scale with a zero or negative axis means "keep the child's own", which is read before the
  // child changes parents. The overload for a plain node applies the scale unchecked.
  AttachChild(child.GameObject(), position, rotation, IsPositive(scale) ? scale : child.GetScale());
}

void GameObjectWrapper::DetachChild(Node* child) {
  // Detaches the child from whatever parent it has, without checking that it is this node.
  if (child) child->SetParent(nullptr);
}

namespace Framework {

// Inside this namespace Node means this wrapper class, not the scene node it holds.
Node::Node() : GameObjectWrapper(GameObjectFactory::Create(true)) {}

Node& Node::Root() {
  // Created on the first call and never deleted, so the reference stays valid until the program
  // ends, even while other statics are being destroyed.
  static Node* const root = new Node();
  return *root;
}

void Node::Dispose() { GameObjectFactory::Destroy(GameObject()); }

}  // namespace Framework
}  // namespace velmora
