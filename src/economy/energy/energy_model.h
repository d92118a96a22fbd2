#pragma once

#include "economy/energy/lives.h"
#include "framework/core/manager.h"

namespace velmora {

// Spends the price in that currency and opens the reward window, which fills the lives and later calls back. False,
// with nothing done, when they are full or the currency is short.
bool BuyLivesRefill(Lives& lives, ResourceId life, ResourceId currency, int price, ItemChangeReason reason,
                    Action<> finishCall);
// The lives that the next rewarded ad of that placement gives: its first reward, if that is a life.
int LivesOfAd(std::string_view placement, ResourceId life);

// The tile game's lives, and what a refill costs.
class EnergyModel : public Manager<EnergyModel>, public Lives {
 public:
  // What a player who has never paid pays for the first refill of a day, as a share of the price.
  static constexpr float discout = 0.1f;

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
