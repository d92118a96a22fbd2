#pragma once

#include <string>

#include "engine/scene/node.h"

namespace velmora {

enum class Space { World, Self };

// A node behind calls that put up with its being gone: they then change nothing, and give zero, no rotation or scale
// one. It is an Object, so that subclasses can Bind and Guard with `this`.
class GameObjectWrapper : public Object {
 public:
  explicit GameObjectWrapper(Node* node);

  Ref<Node> GameObject() const { return _node; }
  int GetInstanceID() const;
  std::string Name() const;
  void SetName(std::string name);
  // Its name, followed directly by its parent's.
  std::string GetNameMark() const;
  bool GetActive() const;
  bool IsActive() const { return GetActive(); }
  void SetActive(bool active);
  int GetLayer() const;
  virtual void SetLayer(int layer);

  virtual Vec3 GetPosition(Space relativeTo = Space::World) const;
  void SetPosition(Point position, Space relativeTo = Space::World);
  Quat GetRotation(Space relativeTo = Space::World) const;
  void SetRotation(Quat rotation, Space relativeTo = Space::World);
  // Look along a direction, the second only in the horizontal plane.
  void SetRotation(Vec3 dir, Vec3 up);
  void SetRotationH(Vec3 dir);
  Vec3 GetEulerAngles(Space relativeTo = Space::World) const { return ToEuler(GetRotation(relativeTo)); }
  void SetEulerAngles(Vec3 degrees, Space relativeTo = Space::World) { SetRotation(FromEuler(degrees), relativeTo); }
  float GetAngleH() const;
  void SetAngleH(float angle) { SetRotation(AngleAxis(angle, {0, 1, 0})); }
  Vec3 GetRight() const { return _node ? _node->Right() : Vec3(0); }
  Vec3 GetUp() const { return _node ? _node->Up() : Vec3(0); }
  Vec3 GetForward() const { return _node ? _node->Forward() : Vec3(0); }
  Vec3 GetScale(Space relativeTo = Space::Self) const;
  // A scale is ignored unless it is above 0 on every axis.
  void SetScale(float scale) { SetScale(Vec3(scale), Space::Self); }
  void SetScale(Vec3 scale, Space relativeTo = Space::Self);
  Mat4 GetLocalToWorldMatrix() const { return _node ? _node->LocalToWorld() : Mat4(1); }
  Mat4 GetWorldToLocalMatrix() const { return _node ? _node->WorldToLocal() : Mat4(1); }

  // These four throw MissingObject when the node is gone.
  Vec3 TransformPoint(Point local) const { return _node->TransformPoint(local); }
  Vec3 TransformVector(Point local) const { return _node->TransformVector(local); }
  Vec3 InverseTransformPoint(Point world) const { return _node->InverseTransformPoint(world); }
  Vec3 InverseTransformVector(Point world) const { return _node->InverseTransformVector(world); }

  Ref<Node> GetParent() const { return _node ? _node->Parent() : nullptr; }
  // Unless it keeps its place in the world, it goes unturned to the parent's origin.
  void SetParent(Node* parent, bool worldPositionStays = false);
  void SetParent(const GameObjectWrapper& parent, bool worldPositionStays = false);
  int GetChildCount() const { return _node ? _node->ChildCount() : 0; }
  void AttachChild(Node* child, Vec3 position = Vec3(0), Quat rotation = kNoRotation, Vec3 scale = Vec3(1));
  void AttachChild(GameObjectWrapper& child, Vec3 position = Vec3(0), Quat rotation = kNoRotation,
                   Vec3 scale = Vec3(1));
  // To the top of the scene, keeping its place in the world.
  void DetachChild(Node* child);
  void DetachChild(const GameObjectWrapper& child) { DetachChild(child.GameObject()); }

 private:
  Ref<Node> _node;
};

namespace Framework {

// A wrapper with an empty node of its own, which survives scene changes.
class Node : public GameObjectWrapper {
 public:
  Node();
  static Node& Root();

  virtual void Dispose();
};

}  // namespace Framework
}  // namespace velmora
