#include "ui/triplematch/ui_widgets.h"

#include <algorithm>

namespace velmora {

void UIWidgets::UnregisterUpdate(const Action<>& action) {
  const auto found = std::find(_onUpdateCalls.begin(), _onUpdateCalls.end(), action);
  if (found != _onUpdateCalls.end()) _onUpdateCalls.erase(found);
}

void UIWidgets::Update() {
  // An action may register or unregister others while the list runs.
  const std::vector<Action<>> calls = _onUpdateCalls;
  for (const Action<>& call : calls) {
    if (call) call();
  }
}

}  // namespace velmora
