/*
 * Makes nodes under one shared root, created on first request, and copies templates to other
 * parents while keeping their place in the world.
 */
#include "framework/core/game_object_factory.h"

namespace velmora::GameObjectFactory {

Ref<Node> GetDefaultRoot() {
  static Ref<Node> root;
  if (!root) {
    root = Node::Create("GameObjectFactoryRoot");
    root->KeepAcrossScenes();
  }
  return root;
}

Ref<Node> Create(bool dontDestroyOnLoad) {
  const Ref<Node> node = Node::Create("Node", GetDefaultRoot());
  if (dontDestroyOnLoad) node->KeepAcrossScenes();
  return node;
}

Ref<Node> Clone(Node* templateNode, Node* parent) {
  if (!templateNode) return nullptr;
  const Ref<Node> home = templateNode->Parent();
  // Without a new parent the transform correction below is not needed.
  if (!parent || home == parent) return templateNode->Clone(home);

  const Ref<Node> copy = templateNode->Clone(parent);
  const Vec3 parentScale = parent->WorldScale();
  copy->SetPosition(templateNode->Position());
  copy->SetRotation(templateNode->Rotation());
  Vec3 scale = templateNode->LocalScale();
  for (int axis = 0; axis < Vec3::length(); ++axis) {
    // Scales multiply down the tree, so a template of world scale 3 under a parent of scale 2 gets
    // 1.5. An axis on which the parent's scale is 0 keeps the template's local value, as there is
    // nothing to divide by.
    if (parentScale[axis] != 0) scale[axis] = templateNode->WorldScale()[axis] / parentScale[axis];
  }
  copy->SetLocalScale(scale);
  return copy;
}

void Destroy(Node* node) { velmora::Destroy(node); }

void Destroy(Component* component) { velmora::Destroy(component); }

}  // namespace velmora::GameObjectFactory
