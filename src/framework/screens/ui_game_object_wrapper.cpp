/*
 * Binds buttons found by path and logs lookups that fail, naming the node or the path so that a
 * broken screen layout can be traced.
 */
#include "framework/screens/ui_game_object_wrapper.h"

#include "engine/canvas/button.h"
#include "framework/core/debug_util.h"

namespace velmora {

Ref<Button> UIGameObjectWrapper::BindButton(std::string_view key, const Action<>& action) const {
  // A node that exists but has no Button is logged twice, by GetItem here and by the branches
  // below.
  const Ref<Button> button = GetItem<Button>(key);
  if (button) {
    button->onClick.Clear();
    button->onClick += action;
  } else if (key.empty()) {
    DebugUtil::LogError("BindButton failed. game object  = {0}", Name());
  } else {
    DebugUtil::LogError("BindButton failed, button key = {0}", key);
  }
  return button;
}

void UIGameObjectWrapper::LogMissing(const Node& node, const std::type_info& component) const {
  DebugUtil::LogError("GetItem failed, window controller name : {0},  game object name = {1}, Component type:{2}",
                      NameOfType(typeid(*this)), node.Name(), NameOfType(component));
}

}  // namespace velmora
