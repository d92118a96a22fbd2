#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

// Operations on nodes that put up with a null one. Where the node is known to exist, Node's own methods say the same.
namespace velmora {

// Searches below a node, never of the node itself: each child comes before its own descendants.
namespace GameObjectVisitor {

using Condition = std::function<bool(Node&)>;

Ref<Node> FindChild(Node* node, std::string_view name);
Ref<Node> FindChildInCondition(Node* node, const Condition& condition);
void FindChildren(Node* node, std::string_view name, std::vector<Ref<Node>>& list);
void FindChildrenInCondition(Node* node, std::vector<Ref<Node>>& list, const Condition& condition);
void VisitChildren(Node* node, const std::function<void(Node&)>& action);
void RemoveAllChildren(Node* node);

template <class T>
Ref<T> FindComponentInChildren(Node* node) {
  const Ref<Node> holder = FindChildInCondition(node, [](Node& child) { return child.Get<T>() != nullptr; });
  return holder ? holder->Get<T>() : nullptr;
}

}  // namespace GameObjectVisitor

// A node, or a component standing for its node; either may be null. Only for parameters.
struct NodeOrComponent {
  NodeOrComponent(std::nullptr_t) {}
  NodeOrComponent(Node* given) : node(given) {}
  NodeOrComponent(Component* given) : node(given ? &given->OwnNode() : nullptr) {}
  template <class T>
  NodeOrComponent(const Ref<T>& given) : NodeOrComponent(given.Get()) {}

  Node* node = nullptr;
};

namespace ComponentVisitor {

Ref<Node> FindChild(NodeOrComponent component, std::string_view name);
void FindChildren(NodeOrComponent component, std::string_view name, std::vector<Ref<Node>>& list);

}  // namespace ComponentVisitor

// Copies at the top of the scene.
namespace GameObject_Instantiate {

Ref<Node> Instantiate(Node* node);
Ref<Node> Instantiate(Node* node, Vec3 localPosition, Quat localRotation);

}  // namespace GameObject_Instantiate

namespace TransformExtension {

// Keeps the place in the world, unless `resetMat` puts the node at its new parent's origin.
void ChangeParent(Node* node, Node* parent, bool resetMat = true);
void ChangeParent(Node* node, Node* parent, Vec3 localPosition);
void Reset(Node* node);
int GetActiveChildCount(Node* node);

}  // namespace TransformExtension

namespace GameObject_Hierarchy = TransformExtension;

namespace GameObject_Component {

template <class T>
Ref<T> GetOrCreateComponent(NodeOrComponent owner) {
  return owner.node ? owner.node->GetOrAdd<T>() : nullptr;
}

template <class T>
Ref<T> SafeGetComponent(NodeOrComponent owner) {
  return owner.node ? owner.node->Get<T>() : nullptr;
}

template <class T>
Ref<T> AddComponent(NodeOrComponent owner) {
  return owner.node ? owner.node->Add<T>() : nullptr;
}

}  // namespace GameObject_Component

namespace Component_Component = GameObject_Component;
namespace Component_Extension = GameObject_Component;

namespace ExtendMethods {

template <class T>
Ref<T> GetComponent(NodeOrComponent owner, std::string_view path) {
  return owner.node ? owner.node->Find<T>(path) : nullptr;
}

// Adds the component when the node at the path lacks it. No path means the owner itself.
template <class T>
Ref<T> GetComponentDefault(NodeOrComponent owner, std::string_view path = {}) {
  return owner.node ? GameObject_Component::GetOrCreateComponent<T>(owner.node->Find(path)) : nullptr;
}

void SafeActive(NodeOrComponent owner, bool active);

}  // namespace ExtendMethods

namespace CommonUtils {

// These give nothing for a null node or an empty path, and warn of a path that leads nowhere.
Ref<Node> FindObject(Node* node, std::string_view name, std::string_view caller = "FindObject");

template <class T>
Ref<T> Find(Node* node, std::string_view name) {
  return GameObject_Component::SafeGetComponent<T>(FindObject(node, name, "Find<T>"));
}

template <class T>
Ref<T> FindOrCreate(Node* node, std::string_view name) {
  return GameObject_Component::GetOrCreateComponent<T>(FindObject(node, name, "FindOrCreate<T>"));
}

// Those on the children named with the prefix and a number, from `startIdx` up to and including the child count.
template <class T>
std::vector<Ref<T>> FindChildren(Node* node, const std::string& prefixKey, int startIdx = 1) {
  std::vector<Ref<T>> found;
  for (int i = startIdx; node && i <= node->ChildCount(); ++i) {
    if (const Ref<T> component = Find<T>(node, prefixKey + std::to_string(i))) found.push_back(component);
  }
  return found;
}

// Adds it when it is missing.
template <class T>
Ref<T> GetComponent(Node* owner) {
  return GameObject_Component::GetOrCreateComponent<T>(owner);
}

// Without `resetState` the node keeps its local pose.
void AddChild(Node* parent, Node* node, bool resetState = true);
void SetVisible(NodeOrComponent owner, bool visible);
void DestroyAllChildren(Node* node);

}  // namespace CommonUtils

namespace UIHelper {

// Logs an error, in every build, when the path leads nowhere.
Ref<Node> FindOrComplain(Node* node, std::string_view path);

// The component of the node at the path, added when it is missing.
template <class T>
Ref<T> Make(NodeOrComponent owner, std::string_view path) {
  return GameObject_Component::GetOrCreateComponent<T>(FindOrComplain(owner.node, path));
}

}  // namespace UIHelper

// Image effects are components on a camera's node.
namespace PostProcessingUtils {

template <class T>
Ref<T> AddPostProcessing(NodeOrComponent camera) {
  return GameObject_Component::GetOrCreateComponent<T>(camera);
}

template <class T>
void RemovePostProcessing(NodeOrComponent camera) {
  Destroy(GameObject_Component::SafeGetComponent<T>(camera));
}

}  // namespace PostProcessingUtils
}  // namespace velmora
