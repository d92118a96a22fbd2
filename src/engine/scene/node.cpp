/*
 * Builds and walks the scene tree, and finds the components on its nodes. A node without a parent
 * stands in the engine's list of roots; Siblings picks the right list, so linking and reordering
 * work alike at each level. The links are changed first and the hooks run afterwards, through
 * Notify, so a hook sees the new arrangement. The component searches share one kind of test
 * function and differ in where they look.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

void RequireAlive(const Node* node) {
  if (node && node->IsDestroyed()) throw MissingObject(fmt::format("the node {} was destroyed", node->Name()));
}

// Names may repeat among siblings, so a dead end goes on with the next of that name.
Node* Follow(const Node* node, std::string_view path) {
  if (!node || path.empty()) return const_cast<Node*>(node);
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  // Empty names are skipped, so "/Top//Title" leads where "Top/Title" does.
  if (name.empty() || name == ".") return Follow(node, rest);
  if (name == "..") return Follow(node->ParentPointer(), rest);
  for (const Node* child : node->ChildSpan()) {
    if (child->Name() != name) continue;
    // With two children named A, of which only the second holds B, "A/B" fails in the first and is
    // found in the second.
    if (Node* found = Follow(child, rest)) return found;
  }
  return nullptr;
}

void ListSubtree(Node& node, bool includeInactive, std::vector<Ref<Node>>& nodes) {
  nodes.emplace_back(&node);
  for (Node* child : node.ChildSpan()) {
    if (includeInactive || child->ActiveSelf()) ListSubtree(*child, includeInactive, nodes);
  }
}

}  // namespace

Ref<Node> Node::Create(std::string name, Node* parent) {
  RequireAlive(parent);
  Node* node = new Node(std::move(name));
  node->Link(parent);
  if (parent) {
    node->_layer = parent->_layer;
    node->_activeInHierarchy = parent->_activeInHierarchy;
    parent->Notify(&Component::OnChildrenChanged, "OnChildrenChanged");
  }
  return node;
}

std::string Node::Path() const { return _parent ? _parent->Path() + '/' + _name : _name; }

void Node::SetLayerRecursively(int layer) {
  _layer = layer;
  for (Node* child : _children) child->SetLayerRecursively(layer);
}

Ref<Node> Node::Root() { return _parent ? _parent->Root() : Ref(this); }

std::vector<Node*>& Node::Siblings() const { return _parent ? _parent->_children : Engine::Instance()._roots; }

// Only adds to the new list; a node that stands in another must go through Unlink first, or it
// would be listed twice.
void Node::Link(Node* parent) {
  _parent = parent;
  Siblings().push_back(this);
  MarkWorldStale();
}

void Node::Unlink() {
  // Siblings reads _parent, so the entry has to go before the pointer is cleared.
  std::erase(Siblings(), this);
  _parent = nullptr;
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
  if (parent == _parent || _dying) return;
  RequireAlive(parent);
  if (parent && parent->IsChildOf(this)) throw EngineError("{} cannot go under {}", Path(), parent->Path());

  Node* const oldParent = _parent;
  // The world pose has to be read while the old parent is still in place; after Link the same
  // calls would answer for the new one.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = WorldScale();
  Unlink();
  Link(parent);
  if (keepWorldPose) {
    const Vec3 parentScale = parent ? parent->WorldScale() : Vec3(1);
    for (int axis = 0; axis < 3; ++axis) {
      // A world scale of 2 under a parent of 4 becomes a local 0.5. Where the parent's scale is 0
      // there is no quotient, and the local scale stays as it was. Writing the field directly is
      // enough, because Link has just marked the matrix stale.
      if (parentScale[axis] != 0) _localScale[axis] = scale[axis] / parentScale[axis];
    }
    SetRotation(rotation);
    if (_rect) _rect->SetSize(_rect->Size());
    SetPosition(position);
  } else if (_rect) {
    _rect->Place();
  }

  Notify(&Component::OnParentChanged, "OnParentChanged", true);
  RefreshActive();
  if (oldParent) oldParent->Notify(&Component::OnChildrenChanged, "OnChildrenChanged");
  if (parent) parent->Notify(&Component::OnChildrenChanged, "OnChildrenChanged");
}

bool Node::IsChildOf(const Node* ancestor) const {
  return this == ancestor || (_parent && _parent->IsChildOf(ancestor));
}

Ref<Node> Node::ChildAt(int index) const {
  if (index < 0 || index >= ChildCount()) throw EngineError("{} has no child {}", Path(), index);
  return _children[index];
}

std::vector<Ref<Node>> Node::Children() const { return {_children.begin(), _children.end()}; }

std::vector<Ref<Node>> Node::Subtree(bool includeInactive) {
  std::vector<Ref<Node>> nodes;
  ListSubtree(*this, includeInactive, nodes);
  return nodes;
}

int Node::SiblingIndex() const { return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin()); }

void Node::SetSiblingIndex(int index) {
  // A dying node may already be out of the list, and inserting it would put it back.
  if (_dying) return;
  std::vector<Node*>& siblings = Siblings();
  const int last = static_cast<int>(siblings.size()) - 1;
  // A negative index means the end, like one that is too large.
  if (index < 0 || index > last) index = last;
  if (siblings[index] == this) return;
  // The index counts places after the removal: in A B C D, moving A to 2 gives B C A D.
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + index, this);
  if (_parent) _parent->Notify(&Component::OnChildrenChanged, "OnChildrenChanged");
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size()) - 1); }

Ref<Node> Node::Find(std::string_view path) const { return Follow(this, path); }

// Depth first: a match deep under the first child is returned before the second child is even
// looked at.
Ref<Node> Node::FindDescendant(std::string_view name) const {
  for (Node* child : _children) {
    if (child->_name == name) return child;
    if (const Ref<Node> found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

Ref<Node> Node::Child(std::string_view path) const {
  Node* node = Follow(this, path);
  if (!node) throw MissingObject(fmt::format("no node \"{}\" under {}", path, Path()));
  return node;
}

void Node::Attach(Component* component, const ComponentClass& type) {
  // Owns the component until the list takes it, so that either throw below deletes it.
  std::unique_ptr<Component> unattached(component);
  RequireAlive(this);
  auto* rect = &type == &ClassOf<RectTransform>() ? static_cast<RectTransform*>(component) : nullptr;
  if (rect && _rect) throw EngineError("{} already has a rectangle", Path());

  component->_node = this;
  component->_class = &type;
  _components.push_back(unattached.release());
  if (rect) {
    _rect = rect;
    rect->FollowLocalPosition();
    rect->Place(true);
  }
  // Comes last, because hooks may run from here and need the node, the class and the rectangle in
  // place.
  component->SyncWithNode();
}

Ref<Component> Node::Add(std::string_view className) {
  const ComponentClass* type = FindComponentClass(className);
  if (!type) throw EngineError("no component class is named {} (for {})", className, Path());
  return Add(*type);
}

Ref<Component> Node::Add(const ComponentClass& type) {
  if (!type.create) throw EngineError("{} cannot be made without arguments", type.name);
  Component* component = type.create();
  Attach(component, type);
  return component;
}

Ref<Component> Node::Get(std::string_view className) const {
  const ComponentClass* registered = FindComponentClass(className);
  for (Component* component : _components) {
    // The name is compared too, so a component whose class is not registered can still be found.
    if (component->_class == registered || component->_class->name == className) return component;
  }
  return nullptr;
}

Ref<RectTransform> Node::GetRect() { return _rect ? Ref(_rect) : Add<RectTransform>(); }

Component* Node::FirstHere(Test test) const {
  const auto found = std::ranges::find_if(_components, test);
  return found == _components.end() ? nullptr : *found;
}

Component* Node::FirstBelow(Test test, bool includeInactive) const {
  if (Component* own = FirstHere(test)) return own;
  for (const Node* child : _children) {
    // Skips the whole branch. The child's own switch decides, so a search that starts on an
    // inactive node still goes down.
    if (!includeInactive && !child->_activeSelf) continue;
    if (Component* found = child->FirstBelow(test, includeInactive)) return found;
  }
  return nullptr;
}

Component* Node::FirstAbove(Test test, bool includeInactive) const {
  for (const Node* node = this; node; node = node->_parent) {
    // Goes on upwards, since an inactive node can hang under an active one.
    if (node != this && !includeInactive && !node->_activeInHierarchy) continue;
    if (Component* found = node->FirstHere(test)) return found;
  }
  return nullptr;
}

std::vector<Component*> Node::Collect(Test test, Reach reach, bool includeInactive) const {
  std::vector<Component*> found;
  CollectInto(found, test, reach == Reach::Down, includeInactive);
  if (reach != Reach::Up) return found;
  for (const Node* node = _parent; node; node = node->_parent) {
    if (includeInactive || node->_activeInHierarchy) node->CollectInto(found, test, false, includeInactive);
  }
  return found;
}

void Node::CollectInto(std::vector<Component*>& found, Test test, bool below, bool includeInactive) const {
  std::ranges::copy_if(_components, std::back_inserter(found), test);
  if (!below) return;
  for (const Node* child : _children) {
    if (includeInactive || child->_activeSelf) child->CollectInto(found, test, true, includeInactive);
  }
}

void Node::ThrowNoComponent(const std::type_info& type) const {
  throw MissingObject(fmt::format("no {} on {}", NameOfType(type), Path()));
}

bool Node::CallMethod(std::string_view name, const Args& args) {
  bool called = false;
  // The Refs are taken beforehand and tested one by one, since a method may destroy a component
  // that is still to come. The loop does not stop at the first that answers.
  for (const Ref<Component>& component : GetAll<Component>()) {
    if (component && component->CallMethod(name, args)) called = true;
  }
  return called;
}

// By index, because a hook may add components and children.
void Node::Notify(void (Component::*hook)(), const char* name, bool below) {
  for (size_t i = 0; i < _components.size(); ++i) {
    // A component that has not woken yet gets no hook, nor does one being finished. One that a
    // hook adds at the end is still reached by this pass if it is awake by then.
    if (_components[i]->_awake && !_components[i]->_finishing) _components[i]->RunHook(hook, name);
  }
  for (size_t i = 0; below && i < _children.size(); ++i) _children[i]->Notify(hook, name, true);
}

}  // namespace velmora
