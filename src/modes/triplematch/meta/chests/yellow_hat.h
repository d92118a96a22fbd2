#pragma once

#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/screens/level/level_offers_port.h"

namespace velmora {

// The golden hatter in a level: the win streak carried in drops its row's items into the pile a second after the
// start, and a win stores the streak one higher. Before its unlock it drops the items of its two guides.
class RcYellowHatStm : public GlobalSystemTM<RcYellowHatStm>, public IInitable {
 public:
  static constexpr int LightingItemId = 50022;
  static constexpr int ClockItemId = 50023;

  void Init() override;
  void Release() override;

  void InitGuide();
  void InitGoldenHatter();

  // The streak carried into this level.
  int GoldenHatterMarkValue = 0;

 private:
  static Routine AfterStart(std::shared_ptr<RcYellowHatStm> self);
  void OnGameWinEvt(const BaseEvent& event);

  EventSubscriptions _listening;
};

// What the level's windows ask of the golden hatter: the streak carried in and the tiers. Whatever answers the rest of
// the level's questions builds on this.
struct HatterLevelOffers : TMatchLevelOffersPort {
  int GoldenHatterMark() override;
  std::vector<HatterTier> GoldenHatterTiers() override;
};

}  // namespace velmora
