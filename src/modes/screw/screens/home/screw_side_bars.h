#pragma once

#include "home/sidebars/side_bars.h"

namespace velmora::ScrewScripts {

// The screw home's left column of activity entries: sand treasure, trophy contest, duel.
class MainAux_LeftController : public SideColumn {
 public:
  static const SideColumnTraits kColumns;

 private:
  void Awake() override;
  void Start() override { InitEntries(); }
  int KeyOf(const Aux_ItemBase& entry) const override;
};

// The right column: prize wheel, pass, circus gift, three-gift pack.
class MainAux_RightController : public SideColumn {
 private:
  void Awake() override;
  void Start() override { InitEntries(); }
  int KeyOf(const Aux_ItemBase& entry) const override;
};

}  // namespace velmora::ScrewScripts
