#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/wiring.h"
#include "engine/routines/routine.h"
#include "engine/scene/node.h"
#include "liveops/core/activities/activity_helper.h"
#include "shop/core/ports.h"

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
  // Its widget on the screw home, and whether it shows.
  virtual bool NeedsCollectItem() const { return false; }
  virtual void AddWidget(Node& widget) {}
  virtual void RefreshWidget(Node& widget) {}
  virtual void PlayItemAnim(Node& widget) {}
  virtual Routine MoveProgress(Ref<Node> widget) { return {}; }
};
inline Port<ScrewWeeklyChallengePort> screwWeeklyChallenge{"ScrewWeeklyChallenge"};

// The screw duel: its try notice, which the level queues before play while a battle runs.
struct ScrewDuelPort {
  virtual ~ScrewDuelPort() = default;
  virtual bool IsPopGolfVSTip() const { return false; }
  virtual std::string TipsPath() const { return {}; }
};
inline Port<ScrewDuelPort> screwDuel{"ScrewDuel"};

// The screw pass's gold pass: its offer on the failure window and its row in the shop.
struct ScrewPassOffersPort {
  virtual ~ScrewPassOffersPort() = default;
  virtual bool IsShowBattlePassReviveItem() const { return false; }
  virtual void CreatBattlePassReviveObj(Node& parent) {}
  // While the pass shows and its gold pass is not bought.
  virtual std::optional<int> GoldPassShopId() const { return std::nullopt; }
};
inline Port<ScrewPassOffersPort> screwPassOffers{"ScrewPassOffers"};

// The daily sign-in and the prize wheel, which the module ticker starts and steps.
struct ScrewDailyModulesPort {
  virtual ~ScrewDailyModulesPort() = default;
  virtual void InitDailySign() {}
  virtual void UpdateDailySign() {}
  virtual void InitWheel() {}
  // The sign-in's entrance on the home.
  virtual bool CanShowEntrance() const { return false; }
  virtual bool IsOpen() const { return false; }
  virtual bool HasCanClaimReward() const { return false; }
  // Seconds until the next day's reward; never negative.
  virtual int64_t GetEntranceTime() const { return 0; }
};
inline Port<ScrewDailyModulesPort> screwDailyModules{"ScrewDailyModules"};

// The screw first-purchase pack's configuration.
struct ScrewFirstPayPackPort {
  // The same push rule as the tile mode's.
  using Push = FirstPayPackShopPort::Push;
  virtual ~ScrewFirstPayPackPort() = default;
  virtual std::optional<Push> GetPackPush() const { return std::nullopt; }
  virtual std::optional<int> UnlockLevel(int packId) const { return std::nullopt; }
  // The bundle and extra items of the pack at that place of the chain.
  virtual ResList GetPackReward(int index) const { return {}; }
  virtual void SendPackGet() {}
};
inline Port<ScrewFirstPayPackPort> screwFirstPayPack{"ScrewFirstPayPack"};

// The activities' entries in the two side bars of the screw home. Each sets its factories under its key; a key set
// again replaces its factory. The right bar puts the prize wheel's entry first, and refreshes on the wheel's events.
struct ScrewHomeEntriesPort {
  virtual ~ScrewHomeEntriesPort() = default;
  virtual void RegisterLeftHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) {}
  virtual void RegisterRightHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) {}
  virtual void RegisterWheelEntry(ActivityHelper::HomeEntryFactories& factories) {}
};
inline Port<ScrewHomeEntriesPort> screwHomeEntries{"ScrewHomeEntries"};

}  // namespace velmora::ScrewScripts
