#pragma once

#include "engine/scene/node.h"

// Makes the framework's own nodes, under one root that survives scene changes.
namespace velmora::GameObjectFactory {

Ref<Node> GetDefaultRoot();
Ref<Node> Create(bool dontDestroyOnLoad = false);
// A copy at the template's place in the world, under the parent or else beside the template. Empty without a template.
Ref<Node> Clone(Node* templateNode, Node* parent = nullptr);
void Destroy(Node* node);
void Destroy(Component* component);

}  // namespace velmora::GameObjectFactory
