/*
 * Searches, copies, reparents and switches nodes, with null checks in front of the node's own
 * methods. Name searches are condition searches with a name test: the one for a single node
 * recurses and stops at its first match, while the collecting ones pass through VisitChildren and
 * walk the whole subtree. The helpers for components and the common utilities forward to these or
 * add logging.
 */
#include "framework/scene/node_extensions.h"

#include "framework/core/debug_util.h"

namespace velmora {
namespace GameObjectVisitor {

Ref<Node> FindChild(Node* node, std::string_view name) {
  return FindChildInCondition(node, [name](Node& child) { return child.Name() == name; });
}

// Depth first: with children A and B, and A1 below A, the order of testing is A, A1, B. A match
// deep under A therefore wins over B itself.
Ref<Node> FindChildInCondition(Node* node, const Condition& condition) {
  if (!node) return nullptr;
  for (const Ref<Node>& child : node->Children()) {
    if (condition(*child)) return child;
    if (const Ref<Node> found = FindChildInCondition(child, condition)) return found;
  }
  return nullptr;
}

void FindChildren(Node* node, std::string_view name, std::vector<Ref<Node>>& list) {
  FindChildrenInCondition(node, list, [name](Node& child) { return child.Name() == name; });
}

// Appends to what the list already holds; a caller that reuses a list has to clear it.
void FindChildrenInCondition(Node* node, std::vector<Ref<Node>>& list, const Condition& condition) {
  VisitChildren(node, [&](Node& child) {
    if (condition(child)) list.emplace_back(&child);
  });
}

void VisitChildren(Node* node, const std::function<void(Node&)>& action) {
  if (!node) return;
  for (const Ref<Node>& descendant : node->Subtree()) {
    // Leaves out the node itself, and empty references, which could not be passed on as a Node&.
    if (descendant && descendant != node) action(*descendant);
  }
}

void RemoveAllChildren(Node* node) {
  if (node) node->DestroyChildren();
}

}  // namespace GameObjectVisitor

Ref<Node> ComponentVisitor::FindChild(NodeOrComponent component, std::string_view name) {
  return GameObjectVisitor::FindChild(component.node, name);
}

void ComponentVisitor::FindChildren(NodeOrComponent component, std::string_view name, std::vector<Ref<Node>>& list) {
  GameObjectVisitor::FindChildren(component.node, name, list);
}

Ref<Node> GameObject_Instantiate::Instantiate(Node* node) { return node ? node->Clone() : nullptr; }

Ref<Node> GameObject_Instantiate::Instantiate(Node* node, Vec3 localPosition, Quat localRotation) {
  const Ref<Node> copy = Instantiate(node);
  if (copy) {
    copy->SetLocalPosition(localPosition);
    copy->SetLocalRotation(localRotation);
  }
  return copy;
}

namespace TransformExtension {

void ChangeParent(Node* node, Node* parent, bool resetMat) {
  if (!node) return;
  node->SetParent(parent);
  if (resetMat) node->ResetLocalPose();
}

void ChangeParent(Node* node, Node* parent, Vec3 localPosition) {
  // With false the pose is not reset, so only the local position is overwritten and the rotation
  // and scale stay as the reparenting leaves them.
  ChangeParent(node, parent, false);
  if (node) node->SetLocalPosition(localPosition);
}

void Reset(Node* node) {
  if (node) node->ResetLocalPose();
}

int GetActiveChildCount(Node* node) {
  return node ? static_cast<int>(std::ranges::count_if(node->ChildSpan(), &Node::ActiveSelf)) : 0;
}

}  // namespace TransformExtension

void ExtendMethods::SafeActive(NodeOrComponent owner, bool active) {
  if (owner.node) owner.node->SetActive(active);
}

namespace CommonUtils {

Ref<Node> FindObject(Node* node, std::string_view name, std::string_view caller) {
  // A null node or an empty name ends quietly; only a real search that fails is logged, under the
  // name the caller passes in.
  if (!node || name.empty()) return nullptr;
  const Ref<Node> found = node->Find(name);
  if (!found) DebugUtil::LogWarning("{0} -> Not find '{1}' in {2}", caller, name, node->Name());
  return found;
}

void AddChild(Node* parent, Node* node, bool resetState) {
  // A null parent leaves the node where it is, whereas ChangeParent hands a null parent on to
  // SetParent.
  if (!parent || !node) return;
  node->SetParent(parent, false);
  if (resetState) node->ResetLocalPose();
}

void SetVisible(NodeOrComponent owner, bool visible) { ExtendMethods::SafeActive(owner, visible); }

void DestroyAllChildren(Node* node) { GameObjectVisitor::RemoveAllChildren(node); }

}  // namespace CommonUtils

Ref<Node> UIHelper::FindOrComplain(Node* node, std::string_view path) {
  // A null node is logged just like a path that leads nowhere, unlike in FindObject.
  const Ref<Node> found = node ? node->Find(path) : nullptr;
  if (!found) Log::Error("not find :{}", path);
  return found;
}

}  // namespace velmora
