#pragma once

#include "engine/core/wiring.h"

namespace velmora {
class Node;
}

namespace velmora::ScrewScripts {

// The screw activities that the mode's screens ask, filled when those activities come; inert until then.

// The weekly collection challenge.
struct ScrewWeeklyChallengePort {
  virtual ~ScrewWeeklyChallengePort() = default;
  virtual void Init() {}
  // The second's step: its week and time left.
  virtual void UpdateData() {}
  virtual bool IsOpened() const { return false; }
  // Offers a won level's collected screws; false when it takes none.
  virtual bool TryAddCollectItem(int count) { return false; }
  virtual int CollectItemId() const { return 701; }
};
inline Port<ScrewWeeklyChallengePort> screwWeeklyChallenge{"ScrewWeeklyChallenge"};

// The screw pass's gold-pass offer on the failure window.
struct ScrewPassOffersPort {
  virtual ~ScrewPassOffersPort() = default;
  virtual bool IsShowBattlePassReviveItem() const { return false; }
  virtual void CreatBattlePassReviveObj(Node& parent) {}
};
inline Port<ScrewPassOffersPort> screwPassOffers{"ScrewPassOffers"};

// The daily sign-in and the prize wheel, which the module ticker starts and steps.
struct ScrewDailyModulesPort {
  virtual ~ScrewDailyModulesPort() = default;
  virtual void InitDailySign() {}
  virtual void UpdateDailySign() {}
  virtual void InitWheel() {}
};
inline Port<ScrewDailyModulesPort> screwDailyModules{"ScrewDailyModules"};

}  // namespace velmora::ScrewScripts
