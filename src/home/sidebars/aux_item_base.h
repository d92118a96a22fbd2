#pragma once

#include "engine/scene/component.h"
#include "home/lobby/lobby_kinds.h"

namespace velmora {

class UIHomeMainController;

// An entry of a side bar. It sets its column's key when it wakes, decides in UpdateUI whether it shows, and keeps its
// own badges and timers. It is never removed. Its node must be active when it is added.
class Aux_ItemBase : public Component {
 public:
  // Only for the entries that are there at the lobby's first frame.
  virtual void Init(const Ref<UIHomeMainController>& window);
  virtual void UpdateUI() {}
  // The base only clicks.
  virtual void OnButtonClick();

  LeftAuxItemBaseSortType leftAuxItemBaseSortType = LeftAuxItemBaseSortType::Undefined;
  RightAuxItemBaseSortType rightAuxItemBaseSortType = RightAuxItemBaseSortType::Undefined;
  // Its place in the screw home's columns, where a twin of a tile entry stands there too.
  SMLeftAuxItemBaseSortType smLeftAuxItemBaseSortType = SMLeftAuxItemBaseSortType::Undefined;
  SMRightAuxItemBaseSortType smRightAuxItemBaseSortType = SMRightAuxItemBaseSortType::Undefined;

 protected:
  // Binds its own button, or else the first one below it.
  void Awake() override;

  Ref<UIHomeMainController> mainController;
};

}  // namespace velmora
