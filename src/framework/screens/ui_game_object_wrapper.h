#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/scene/component.h"
#include "framework/scene/game_object_wrapper.h"

namespace velmora {

class Button;

// A wrapper for a piece of a screen: finds its elements by path and binds its buttons. No path means the node itself.
class UIGameObjectWrapper : public GameObjectWrapper {
 public:
  using GameObjectWrapper::GameObjectWrapper;

  Ref<Node> TryGetItem(std::string_view key) const { return GameObject() ? GameObject()->Find(key) : nullptr; }
  Ref<Node> GetItem(std::string_view key) const { return TryGetItem(key); }

  template <class T>
  Ref<T> TryGetItem(Node* node) const {
    return node ? node->Get<T>() : nullptr;
  }
  template <class T>
  Ref<T> TryGetItem(std::string_view key = {}) const {
    return TryGetItem<T>(TryGetItem(key));
  }

  // These log an error when the node is there but lacks the component.
  template <class T>
  Ref<T> GetItem(Node* node) const {
    const Ref<T> component = TryGetItem<T>(node);
    if (node && !component) LogMissing(*node, typeid(T));
    return component;
  }
  template <class T>
  Ref<T> GetItem(std::string_view key = {}) const {
    return GetItem<T>(GetItem(key));
  }

  // Replaces every listener of the button.
  Ref<Button> BindButton(std::string_view key, const Action<>& action) const;
  Ref<Button> BindButton(const Action<>& action) const { return BindButton({}, action); }

 private:
  void LogMissing(const Node& node, const std::type_info& component) const;
};

}  // namespace velmora
