#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/scene/node.h"

namespace velmora {

class Toggle;

namespace window_lookups {

void ReportNoChild(const Component& window, std::string_view key);
void ReportNoComponent(const Component& window, const Node& node, const std::type_info& type);
// Leaves the toggle at `node` with `onValueChanged` as its only listener.
Ref<Toggle> BindToggle(const Component& window, Node* node, const Action<bool>& onValueChanged);

}  // namespace window_lookups

// Lookups of a window's children that report what is missing, with the window's class, and give an empty Ref, where
// Child throws. Both window managers' controllers stand on it.
template <class Base>
class WindowLookups : public Base {
 public:
  Ref<Node> GetItem(std::string_view key, Node* parent = nullptr) const {
    auto node = this->FindObj(key, parent);
    if (!node) window_lookups::ReportNoChild(*this, key);
    return node;
  }
  template <class T>
  Ref<T> GetItem(Node* node) const {
    const Ref<T> component = node ? node->Get<T>() : nullptr;
    if (node && !component) window_lookups::ReportNoComponent(*this, *node, typeid(T));
    return component;
  }
  template <class T>
  Ref<T> GetItem(std::string_view key, Node* parent = nullptr) const {
    return GetItem<T>(GetItem(key, parent));
  }
  // Reports nothing.
  bool TryGetItem(std::string_view key, Ref<Node>& node, Node* parent = nullptr) const {
    node = this->FindObj(key, parent);
    return node != nullptr;
  }

  // Replaces every listener of the toggle.
  Ref<Toggle> BindValueChange(std::string_view key, const Action<bool>& onValueChanged, Node* parent = nullptr) {
    return window_lookups::BindToggle(*this, GetItem(key, parent), onValueChanged);
  }
};

}  // namespace velmora
