#pragma once

#include "economy/energy/lives.h"
#include "framework/core/manager.h"

namespace velmora {

// The tile game's lives, and what a refill costs.
class EnergyModel : public Manager<EnergyModel>, public Lives {
 public:
  // What a player who has never paid pays for the first refill of a day, as a share of the price.
  static constexpr float discout = 0.1f;

  // These three are defined with the refill itself (rewards/lives_refill.cpp), which stands on the wallet and the
  // reward window.
  int BuyEnergyCoin() const;
  // Spends the coins and opens the reward window, which adds the lives and later calls back. False, with nothing done,
  // when lives are full or coins short.
  bool BuyEnergyWithDiamond(Action<> finishCall = {});
  // The lives that the next rewarded ad gives.
  int GerRvEnergy() const;
  static bool HasPaid();

 private:
  void Update() override { Tick(); }
  Record Load() const override;
  void Save(const Record& record) override;
  ResourceId Resource() const override { return ResourceId::Energy; }
};

}  // namespace velmora
