#pragma once

#include <optional>
#include <vector>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/core/activities/activity_choice.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_public_config.h"
#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "storage/records/activities/offer_records.h"

// The sheets of the circus gift: which offer a group gets, and the rows of its two tiers.
namespace velmora::ScrewScripts::SMCircusGift {

using Mapping = ActivityMapping;

struct ActivityConfig : OpenCondition {
  int Id = 0;
  int PaidRewardId = 0;
  int FreeRewardId = 0;
  // The number on the paid tier's label.
  int Discount = 0;
  // Seconds between two popups that the offer makes by itself.
  int PopupTime = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, PaidRewardId, FreeRewardId, Discount, PopupTime);
};

// A tier, paired with the shop row that sells it; only the paid tier's is sold.
struct Rewards {
  int Id = 0;
  std::vector<int> RewardIds;
  std::vector<int> RewardNumber;
  int ShopId = 0;

  FIELDS(Rewards, Id, RewardIds, RewardNumber, ShopId);
};

}  // namespace velmora::ScrewScripts::SMCircusGift

namespace velmora::ScrewScripts {

struct SMCircusGiftConfigManager : ConfigModule<SMCircusGiftConfigManager> {
  SMCircusGiftConfigManager()
      : ConfigModule({"sm_config_activity_circusgift", "Configs/UserGroup/sm_activity_circusgift", 52}) {
    AddSheet<SMCircusGift::Mapping>("Mapping");
    AddSheet<SMCircusGift::ActivityConfig>("ActivityConfig");
    AddSheet<SMCircusGift::Rewards>("Rewards");
  }
};

// The two tiers as the window shows them; a tier is null when its id has no row.
struct CircusGiftModel {
  RowPtr<SMCircusGift::Rewards> paidreward;
  RowPtr<SMCircusGift::Rewards> freereward;
  int discount = 0;
};

// A two-tier offer of the screw mode: one purchase of the paid tier pays both tiers, summed by item, and ends the
// offer for that run of the activity. It stays on sale in the reward time, and pops up at the screw home at most
// once in PopupTime.
class SMActivityCircusGiftManager : public ActivityEntityBase {
 public:
  static constexpr auto kMainWindow = "ScrewExport/ScrewMatch/Activities/SMCircusGift/Prefabs/CircusGiftMain";
  static constexpr auto UIHomeBtn = "ScrewExport/ScrewMatch/Activities/SMCircusGift/Prefabs/UICircusGiftInlet";

  static SMActivityCircusGiftManager& Instance();

  std::string Guid() const override;
  // Also listens for purchases from here on: a payment that lands before the server's list is still paid.
  void Init() override;
  void Release() override;
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;

  StorageSMCircusGiftActivity& StorageCircusGift();
  RowPtr<SMCircusGift::ActivityConfig> GetActivityConfig(int id) const { return _activityCfgDict.Find(id); }
  Rows<SMCircusGift::Mapping> GetCommons() { return _commons.Get(SMCircusGiftConfigManager::Instance()); }
  RowPtr<SMCircusGift::Mapping> GetCommon() { return FirstRow(GetCommons()); }
  const RowPtr<SMCircusGift::ActivityConfig>& Current() const { return _curActivity; }

  bool IsOpen();
  bool IsShowEntrance();
  std::optional<CircusGiftModel> GetCircusGiftModel();
  // The popup on the way home, which the home's queue opens.
  bool CanShowUI();

  void OnBuySuccessEvent(const BaseEvent& event);
  // Pays the summed tiers and ends the offer. The wallet has them before any window opens.
  void OnBuySuccess(const ResList& rewards);
  static void SafeAddDic(std::vector<std::pair<int, int>>& sums, int rewardId, int rewardNum);
  // Milliseconds left to buy the offer, and as text: it stays on sale through its time of rewards, so once the run
  // itself is over its clock counts down to the end of that time instead of standing at zero.
  int64_t OfferLeftTime() const;
  std::string OfferLeftTimeString() const;

  // The paid tier's items, then those of the free tier, each id once with its amounts added up.
  static ResList SumRewards(const SMCircusGift::Rewards* paid, const SMCircusGift::Rewards* free);

  void BIScrewCircusgiftIcon();
  void BIScrewCircusgiftJoin();
  // For testers: forgets every run's record while the offer is open.
  void ClearCache();
  std::vector<ScrewMatchGameManager::DebugCfg> GetDebugCfg();

 private:
  void InitUI();
  void InitConfigHubData();
  void InitModel();
  bool OpenTypePasses() const;
  // The tiers of a config row that a payment of the shop row buys; nothing when it sells none.
  std::optional<CircusGiftModel> ModelSoldAs(int shopId) const;
  void Collect(const ResList& rewards, const RowPtr<velmora::TableShop>& shopRow);

  ActivityConfigs<SMCircusGift::ActivityConfig> _activityCfgDict;
  KeptRows<void, SMCircusGift::Mapping> _commons;
  RowPtr<SMCircusGift::ActivityConfig> _curActivity;
  std::map<int, RowPtr<SMCircusGift::Rewards>> _rewardsMap;
  ActivityPublicConfigs _publicConfig;
  bool _uiReady = false;
  EventSubscriptions _listening;
};

void RegisterSMCircusGift();

}  // namespace velmora::ScrewScripts
