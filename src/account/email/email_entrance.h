#pragma once

#include "engine/scene/component.h"
#include "framework/events/event_dispatcher.h"
#include "home/sidebars/aux_item_base.h"

namespace velmora {

// The binding's entry in the tile lobby's left column, while no address is bound and the level allows.
class EntranceEmailBindForQuorra : public Aux_ItemBase {
 public:
  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Awake() override;
  void OnEnable() override { UpdateUI(); }

 private:
  EventSubscriptions _listening;
};

// The binding's entry in the 3D lobby's left column of entrances, while no address is bound and the mode's level
// allows.
class EntranceEmailBindForTM : public Component {
 protected:
  void Awake() override;

 private:
  void Refresh();
  void OnClick();

  EventSubscriptions _listening;
};

}  // namespace velmora
