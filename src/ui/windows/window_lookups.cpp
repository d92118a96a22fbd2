/*
 * Reports failed lookups and binds toggles for the WindowLookups template, whose header thereby
 * needs neither the log nor the definition of Toggle.
 */
#include "ui/windows/window_lookups.h"

#include "engine/canvas/controls/toggle.h"
#include "engine/core/log.h"

namespace velmora::window_lookups {

void ReportNoChild(const Component& window, std::string_view key) {
  EngineErrors::Report("GetItem failed, window controller name : {},  key = {}", window.Class().name, key);
}

void ReportNoComponent(const Component& window, const Node& node, const std::type_info& type) {
  EngineErrors::Report("GetItem failed, window controller name : {},  game object name = {}, Component type:{}",
                       window.Class().name, node.Name(), NameOfType(type));
}

Ref<Toggle> BindToggle(const Component& window, Node* node, const Action<bool>& onValueChanged) {
  const Ref<Toggle> toggle = node ? node->Get<Toggle>() : nullptr;
  // An empty node passes in silence, since BindValueChange's GetItem has by then reported the key;
  // a node that exists but has no Toggle is reported here.
  if (node && !toggle) ReportNoComponent(window, *node, typeid(Toggle));
  if (toggle) {
    toggle->onValueChanged.Clear();
    toggle->onValueChanged += onValueChanged;
  }
  return toggle;
}

}  // namespace velmora::window_lookups
