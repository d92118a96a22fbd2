/*
 * Builds a manager's node and leaves it inactive, so that its component can be published before it
 * wakes.
 */
#include "framework/core/manager.h"

#include "engine/core/strings.h"

namespace velmora {

Ref<Node> CreateManagerNode(const std::type_info& type) {
  const Ref<Node> node = Node::Create(Strings::Replace(NameOfType(type), "::", ".") + " (Singleton)");
  node->SetActive(false);
  node->KeepAcrossScenes();
  return node;
}

}  // namespace velmora
