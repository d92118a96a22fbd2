#pragma once

#include "configs/table_config_manage.h"
#include "framework/screens/ui_game_object_wrapper.h"

namespace velmora {

// A bar for how far a piece's room is decorated.
class UIProgress : public UIGameObjectWrapper {
 public:
  explicit UIProgress(Node* node);

  void ShowSlider(const TableRoomNode& node);
  // The same, but it moves there.
  void UpdateSlider(const TableRoomNode& node);

 private:
  void Show(float rate);
};

}  // namespace velmora
