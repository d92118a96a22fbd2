#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component_class.h"

namespace velmora {

class Component;
class RectTransform;
struct CloneContext;

// An object of the scene: a name, a transform, children and components. The scene owns it; keep it in a Ref.
class Node final : public Object {
 public:
  // Active, at its parent's origin and on its parent's layer.
  static Ref<Node> Create(std::string name = "Node", Node* parent = nullptr);
  // A copy of this subtree, named as this one is, with the same local pose. Declared fields are copied, and Refs into
  // the subtree lead into the copy. Nothing in it wakes before all of it is there.
  Ref<Node> Clone(Node* parent = nullptr) const;

  // At the end of the frame.
  void Destroy();
  void DestroyAfter(float seconds);
  // The hooks run and Refs test false at once; the memory stays until the end of the frame.
  void DestroyNow();
  void DestroyChildren();
  // Destroy has been called on it or on a node above it.
  bool IsDoomed() const;
  // Spares a root node when the scene changes.
  void KeepAcrossScenes() { _keptAcrossScenes = true; }
  bool IsKeptAcrossScenes() const { return _keptAcrossScenes; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // The names from the root down, with slashes between them.
  std::string Path() const;
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // Hierarchy

  Ref<Node> Parent() const { return _parent; }
  Ref<Node> Root();
  // Becomes the last child. Null makes it a root.
  void SetParent(Node* parent, bool keepWorldPose = true);
  // Also true of the node itself.
  bool IsChildOf(const Node* ancestor) const;
  int ChildCount() const { return static_cast<int>(_children.size()); }
  // Throws EngineError when there is none.
  Ref<Node> ChildAt(int index) const;
  // A copy, so a loop over it may change the hierarchy.
  std::vector<Ref<Node>> Children() const;
  // This node and all below it, each before its children.
  std::vector<Ref<Node>> Subtree(bool includeInactive = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // The node at a path such as "Top/Title", active or not; empty when there is none. "" and "." are the node itself
  // and ".." its parent.
  Ref<Node> Find(std::string_view path) const;
  template <class T>
  Ref<T> Find(std::string_view path) const {
    const Ref<Node> node = Find(path);
    return node ? node->Get<T>() : nullptr;
  }
  // The first node of that name at any depth below.
  Ref<Node> FindDescendant(std::string_view name) const;
  // As Find, but what is missing throws MissingObject with its path.
  Ref<Node> Child(std::string_view path) const;
  template <class T>
  Ref<T> Child(std::string_view path) const {
    return Child(path)->Require<T>();
  }

  // For walks that change nothing and keep nothing.
  Node* ParentPointer() const { return _parent; }
  std::span<Node* const> ChildSpan() const { return _children; }
  std::span<Component* const> ComponentSpan() const { return _components; }

  // Components. T may be a base class or an interface.

  // On an active node the component is awake and enabled when this returns.
  template <class T, class... A>
  Ref<T> Add(A&&... args) {
    T* component = new T(std::forward<A>(args)...);
    const Ref<T> added = component;
    Attach(component, ClassOf<T>());
    return added;
  }
  // Throws EngineError for a name that is not registered.
  Ref<Component> Add(std::string_view className);
  Ref<Component> Add(const ComponentClass& type);

  template <class T>
  Ref<T> Get() const {
    return Cast<T>(FirstHere(&Matches<T>));
  }
  // By the name of its exact class.
  Ref<Component> Get(std::string_view className) const;
  // As Get, but throws MissingObject when there is none.
  template <class T>
  Ref<T> Require() const {
    const Ref<T> component = Get<T>();
    if (!component) ThrowNoComponent(typeid(T));
    return component;
  }
  template <class T>
  Ref<T> GetOrAdd() {
    const Ref<T> component = Get<T>();
    return component ? component : Add<T>();
  }
  template <class T>
  std::vector<Ref<T>> GetAll() const {
    return CastAll<T>(Collect(&Matches<T>, Reach::Here, true));
  }
  // These four look at the node itself first, whether it is active or not.
  template <class T>
  Ref<T> GetInChildren(bool includeInactive = false) const {
    return Cast<T>(FirstBelow(&Matches<T>, includeInactive));
  }
  template <class T>
  std::vector<Ref<T>> GetAllInChildren(bool includeInactive = false) const {
    return CastAll<T>(Collect(&Matches<T>, Reach::Down, includeInactive));
  }
  template <class T>
  Ref<T> GetInParent(bool includeInactive = false) const {
    return Cast<T>(FirstAbove(&Matches<T>, includeInactive));
  }
  template <class T>
  std::vector<Ref<T>> GetAllInParent(bool includeInactive = false) const {
    return CastAll<T>(Collect(&Matches<T>, Reach::Up, includeInactive));
  }

  // The node's rectangle, which is added if it has none.
  Ref<RectTransform> GetRect();
  RectTransform* RectOrNull() const { return _rect; }

  // Calls the method on every component here that lists it. False when none does.
  bool CallMethod(std::string_view name, const Args& args = {});

  // Transform

  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Point position);
  Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quat rotation);
  Vec3 LocalEulerAngles() const { return ToEuler(_localRotation); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 scale);
  void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }
  // To the parent's origin, unturned and at scale one.
  void ResetLocalPose();

  Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
  void SetPosition(Point position);
  Quat Rotation() const;
  void SetRotation(Quat rotation);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
  // The product of the scales from the root down.
  Vec3 WorldScale() const;

  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  // Along and about the node's own axes.
  void Translate(Point offset) { SetPosition(Position() + Rotation() * Vec3(offset)); }
  void Rotate(Vec3 degrees) { SetLocalRotation(_localRotation * FromEuler(degrees)); }
  void RotateAround(Vec3 worldPoint, Vec3 axis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 up = {0, 1, 0}) { SetRotation(LookRotation(worldPoint - Position(), up)); }

  const Mat4& LocalToWorld() const {
    if (_worldStale) RefreshWorld();
    return _localToWorld;
  }
  // An axis scaled to nothing maps to zero.
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Point local) const { return MultiplyPoint(LocalToWorld(), local); }
  Vec3 InverseTransformPoint(Point world) const;
  Vec3 TransformVector(Point local) const { return Vec3(LocalToWorld() * Vec4(Vec3(local), 0)); }
  Vec3 InverseTransformVector(Point world) const { return Vec3(WorldToLocal() * Vec4(Vec3(world), 0)); }
  Vec3 TransformDirection(Point local) const { return Rotation() * Vec3(local); }
  Vec3 InverseTransformDirection(Point world) const { return glm::inverse(Rotation()) * Vec3(world); }
  // Changes whenever LocalToWorld may have.
  uint32_t WorldVersion() const {
    if (_worldStale) RefreshWorld();
    return _worldVersion;
  }

 private:
  friend class Component;
  friend class Engine;
  friend class RectTransform;

  using Test = bool (*)(Component*);
  enum class Reach { Here, Down, Up };

  // The second parameter only puts off the need for Component's definition.
  template <class T, class C = Component>
  static bool Matches(C* component) {
    return dynamic_cast<T*>(component) != nullptr;
  }
  template <class T, class C>
  static Ref<T> Cast(C* component) {
    return component ? Ref<T>(dynamic_cast<T*>(component), component->Identity()) : nullptr;
  }
  template <class T, class C>
  static std::vector<Ref<T>> CastAll(const std::vector<C*>& components) {
    std::vector<Ref<T>> refs;
    refs.reserve(components.size());
    for (C* component : components) refs.push_back(Cast<T>(component));
    return refs;
  }

  explicit Node(std::string name) : _name(std::move(name)) {}
  ~Node() override = default;

  Component* FirstHere(Test test) const;
  Component* FirstBelow(Test test, bool includeInactive) const;
  Component* FirstAbove(Test test, bool includeInactive) const;
  std::vector<Component*> Collect(Test test, Reach reach, bool includeInactive) const;
  void CollectInto(std::vector<Component*>& found, Test test, bool below, bool includeInactive) const;
  [[noreturn]] void ThrowNoComponent(const std::type_info& type) const;
  void Attach(Component* component, const ComponentClass& type);
  void Notify(void (Component::*hook)(), const char* name, bool below = false);

  std::vector<Node*>& Siblings() const;
  void Link(Node* parent);
  void Unlink();
  void RefreshActive();
  void SpreadActive(bool active, std::vector<Component*>& affected);
  void MarkDying();
  void Retire();
  Node* CopyTree(Node* parent, CloneContext& context) const;
  void CopyFieldsTo(CloneContext& context) const;

  void MarkWorldStale();
  void RefreshWorld() const;

  mutable Mat4 _localToWorld{1};
  Vec3 _localPosition{0};
  Quat _localRotation = kNoRotation;
  Vec3 _localScale{1};
  Node* _parent = nullptr;
  RectTransform* _rect = nullptr;
  std::vector<Node*> _children;
  std::vector<Component*> _components;
  std::string _name;
  std::string _tag;
  int _layer = 0;
  mutable uint32_t _worldVersion = 0;
  mutable bool _worldStale = true;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _keptAcrossScenes = false;
  bool _doomed = false;
  bool _dying = false;
};

// These ignore null, and so a Ref whose object has already gone.
void Destroy(Node* node);
void Destroy(Node* node, float afterSeconds);
void DestroyNow(Node* node);
// The component alone.
void Destroy(Component* component);
void DestroyNow(Component* component);

}  // namespace velmora
