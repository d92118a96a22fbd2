#pragma once

#include <string>
#include <vector>

#include "engine/core/wiring.h"

namespace velmora {

class Node;

// What the level's windows ask of the mode's offers and activities, which come later: the revive offers, the
// three-gift pack, the win streak and the golden pass.
struct TMatchLevelOffersPort {
  virtual ~TMatchLevelOffersPort() = default;
  // Which revive offer the revive windows show: 0 none, 1 the revive gift pack, 2 the golden pass's.
  virtual int ShowRevivePackType() { return 0; }
  // Sets up the offer's cell inside `host`; 1 for a time-out, 2 for a full bar.
  virtual void ShowReviveOffer(Node& host, int type, int showReason) {}
  // The three-gift pack's offer for a coin shortfall; false when it does not show.
  virtual bool ShowThreeGiftPack(int sourceType) { return false; }
  // The win streak: a revive taken, a boost used, whether a challenge runs, and its window after a win, a loss or a
  // quit, with the reason the level ended.
  virtual void AddReviveCount() {}
  virtual void AddUseBoostCount() {}
  virtual bool WinStreakRunning() { return false; }
  virtual int WinStreakLevel() { return 0; }
  virtual int WinStreakMaxLevel() { return 0; }
  virtual bool WinStreakPopsAfterWin() { return false; }
  virtual void OpenWinStreak(int reason) {}
  // The golden pass: whether this level adds points, and how many.
  virtual bool PassAddsPoints() { return false; }
  virtual int PassPoints() { return 0; }
  // The golden hatter's mark carried into this level.
  virtual int GoldenHatterMark() { return 0; }
  // The lobby's chests and weekly gate while their own animations or flights run.
  virtual bool LobbyViewsBusy() { return false; }
  // The weekly challenge, as the prepare window shows it.
  virtual bool WeeklyUnlocked() { return false; }
  virtual int WeeklyCollectItemId() { return 0; }
  virtual float WeeklyProgress() { return 0; }
  virtual std::string WeeklyTimeLeft() { return ""; }
  // The golden hatter's tiers, each the streak it needs and its rewards' counts, in table order.
  struct HatterTier {
    int Times = 0;
    std::vector<int> RewardCnt;
  };
  virtual std::vector<HatterTier> GoldenHatterTiers() { return {}; }
  // The pass records the difficulty of the level being entered.
  virtual void PassEnterLevel(int difficulty) {}
};
inline Port<TMatchLevelOffersPort> tripleMatchLevelOffers{"TripleMatchLevelOffers"};

}  // namespace velmora
