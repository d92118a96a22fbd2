#pragma once

#include "economy/energy/lives.h"
#include "engine/core/callback.h"
#include "framework/core/manager.h"

namespace velmora::ScrewScripts {

// The screw mode's lives: the tile game's rules, kept in the screw home's record and counted by the mode's own
// settings, with refills bought for screw coins.
class EnergyModel : public Manager<EnergyModel>, public Lives {
 public:
  // Whether the mode's gold pass is active, which lifts the cap to "MaxUserEnergyUp".
  // The screw pass answers it, and fills the lives to the raised cap when its gold pass is bought.
  static inline Callback<bool()> isUseBattlePassMax;

  int BuyEnergyCoin() const;
  // False, with nothing done, when lives are full or screw coins short.
  bool BuyEnergyWithDiamond(Action<> finishCall = {});
  int GerRvEnergy() const;
  // The mode's resources are loaded; the lives need nothing from them.
  void OnGameResReady() {}

 private:
  void Update() override { Tick(); }
  Record Load() const override;
  void Save(const Record& record) override;
  ResourceId Resource() const override { return ResourceId::SMEnergy; }
  int Setting(std::string_view key) const override;
  ItemChangeReason RefillReason() const override { return ItemChangeReason::SmitemChangeReasonTimeEnergy; }
  std::optional<int> RaisedCap() const override;
};

}  // namespace velmora::ScrewScripts
