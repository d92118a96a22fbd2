#pragma once

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace velmora {

// The base of a part of a window, such as a reward box or a row, that binds the nodes below it.
class GameUIComponent : public Component {
 public:
  // Its owner calls these.
  virtual void OnShow() {}
  virtual void OnHide() {}

  // What is missing is reported, and gives an empty Ref.
  template <class T>
  Ref<T> GetItem(std::string_view path, const Node* parent = nullptr) const {
    const Ref<Node> node = parent ? parent->Find(path) : Find(path);
    const Ref<T> component = node ? node->Get<T>() : nullptr;
    if (!node) EngineErrors::Report("not find :{}", path);
    if (node && !component) EngineErrors::Report("not find type:{},path:{}", NameOfType(typeid(T)), path);
    return component;
  }

 protected:
  virtual void PrivateAwake() {}

 private:
  void Awake() override { PrivateAwake(); }
};

}  // namespace velmora
