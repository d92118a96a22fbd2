/*
 * Switches nodes on and off, copies them and destroys them. Destroy and DestroyAfter only enter
 * the node in a list of the engine, while DestroyNow does the work: it switches the subtree off,
 * finishes the components from the top down, unlinks the node and puts everything on the engine's
 * retired list, so that the memory outlasts the hooks.
 */
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"

namespace velmora {

void Node::SetActive(bool active) {
  _activeSelf = active;
  RefreshActive();
}

// The whole subtree has its new state before the first hook runs.
void Node::RefreshActive() {
  // An inactive parent outweighs the node's own switch, so SetActive(true) under one only records
  // the wish until the parent is active.
  const bool active = _activeSelf && !_dying && (!_parent || _parent->_activeInHierarchy);
  if (active == _activeInHierarchy) return;

  std::vector<Component*> affected;
  SpreadActive(active, affected);
  if (!active) {
    for (Component* component : affected) component->StopAllRoutines();
  }
  for (Component* component : affected) component->SyncWithNode();
}

void Node::SpreadActive(bool active, std::vector<Component*>& affected) {
  _activeInHierarchy = active;
  affected.insert(affected.end(), _components.begin(), _components.end());
  for (Node* child : _children) {
    if (child->_activeSelf && !child->_dying) child->SpreadActive(active, affected);
  }
}

Ref<Node> Node::Clone(Node* parent) const {
  CloneContext context;
  // Built apart and inactive, so that no hook sees half a copy, and so that a node can be cloned into itself.
  const Ref<Node> copy = CopyTree(nullptr, context);
  // The fields wait until every twin is in the context, so a Ref to a part that comes later in the
  // tree can be led into the copy.
  CopyFieldsTo(context);
  copy->SetParent(parent, false);
  // SetParent returns at once for a null parent, as the copy is a root already, so the rectangle
  // is placed here instead.
  if (!parent && copy->_rect) copy->_rect->Place();
  copy.Get()->SetActive(_activeSelf);
  return copy;
}

Node* Node::CopyTree(Node* parent, CloneContext& context) const {
  Node* copy = new Node(_name);
  copy->Link(parent);
  // Only the top copy is held off by its own switch; those below keep theirs, and the last
  // SetActive in Clone spreads down to them.
  copy->_activeSelf = parent && _activeSelf;
  copy->_activeInHierarchy = false;
  copy->_tag = _tag;
  copy->_layer = _layer;
  copy->_localPosition = _localPosition;
  copy->_localRotation = _localRotation;
  copy->_localScale = _localScale;
  context.copies.emplace(this, copy);

  for (const Component* component : _components) {
    if (!component->_class->create) continue;
    Component* twin = copy->Add(*component->_class);
    twin->_enabled = component->_enabled;
    context.copies.emplace(component, twin);
  }
  for (const Node* child : _children) child->CopyTree(copy, context);
  return copy;
}

void Node::CopyFieldsTo(CloneContext& context) const {
  for (Component* component : _components) {
    auto* twin = static_cast<Component*>(CloneContext::CopyOf(component, context));
    if (!twin) continue;
    component->_class->fields->Copy(twin->WholeObject(), component->WholeObject(), context);
    twin->OnCloned(*component);
  }
  for (const Node* child : _children) child->CopyFieldsTo(context);
}

void Node::Destroy() {
  if (!std::exchange(_doomed, true)) Engine::Instance()._doomed.emplace_back(this);
}

void Node::DestroyAfter(float seconds) { Engine::Instance()._timed.push_back({this, Time::NowExact() + seconds}); }

void Node::DestroyChildren() {
  for (Node* child : _children) child->Destroy();
}

bool Node::IsDoomed() const { return _doomed || _dying || (_parent && _parent->IsDoomed()); }

void Node::DestroyNow() {
  if (_dying) return;
  // Set first, so that a hook calling DestroyNow again returns at once, and so that RefreshActive
  // works the node out as inactive.
  _dying = true;
  RefreshActive();
  MarkDying();
  // A hook may have destroyed a node further up.
  if (IsDestroyed()) return;

  Node* const parent = _parent;
  Unlink();
  Retire();
  if (parent) parent->Notify(&Component::OnChildrenChanged, "OnChildrenChanged");
}

// Parents first, so that OnDestroy can still move a child to safety.
void Node::MarkDying() {
  _dying = true;
  for (Component* component : std::vector(_components)) component->Finish();
  for (Node* child : std::vector(_children)) {
    // A child that a hook moved away or destroyed no longer has this parent and is left alone.
    if (child->_parent == this) child->MarkDying();
  }
}

void Node::Retire() {
  std::vector<Object*>& retired = Engine::Instance()._retired;
  _dying = true;
  for (Node* child : _children) child->Retire();
  for (Component* component : _components) {
    // Reaches also a component that a hook added after MarkDying had copied the list.
    component->Finish();
    component->RetireIdentity();
    retired.push_back(component);
  }
  RetireIdentity();
  retired.push_back(this);
}

void Destroy(Node* node) {
  if (node) node->Destroy();
}

void Destroy(Node* node, float afterSeconds) {
  if (node) node->DestroyAfter(afterSeconds);
}

void DestroyNow(Node* node) {
  if (node) node->DestroyNow();
}

}  // namespace velmora
