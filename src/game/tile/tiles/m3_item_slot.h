#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace velmora {

class M3ItemView;

// A reel that spins through some faces before it stops at the tile's own.
class M3ItemSlot : public Component {
 public:
  static constexpr char Select[] = "Select";
  static constexpr char Normal[] = "Normal";

  METHODS(M3ItemSlot, OnSelectActonEnd, OnUnlockEvent);

  void RefreshIcon(M3ItemView* view);
  void PlayAction(std::string_view state);
  void ChangeToNormal();

 private:
  void OnSelectActonEnd() { ChangeToNormal(); }
  void OnUnlockEvent();

  Ref<M3ItemView> _view;
};

}  // namespace velmora
