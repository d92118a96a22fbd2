#pragma once

#include <map>
#include <optional>
#include <string>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_config.h"
#include "liveops/battle_pass/pass_model.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/config_hub/module_rows.h"
#include "storage/records/activities/pass_records.h"
#include "ui/windows/window_kinds.h"

namespace velmora {

class BaseEvent;
class Node;
struct PassTraits;
namespace Game {
struct EventData;
}

// The purchase window's open data: where the offer was shown. Every opener passes 0.
struct BuyGoldenTicketParams : UIWindowData {
  int sourceType = 0;
};

// A season of a pass: while it is open every won normal level adds a win, the wins climb a ladder of free and gold
// rewards, and the gold pass is bought once. After the end the rewards can still be claimed, and the gold pass bought,
// until the reward time is over. Each season has a record of its own, pinned to one configuration of the module.
class PassActivity : public ActivityEntityBase {
 public:
  explicit PassActivity(const PassTraits& traits);

  // The pass of those traits.
  static PassActivity& Of(const PassTraits& traits);

  const PassTraits& Traits() const { return _traits; }
  PassModel& Model() { return _model; }
  const PassModel& Model() const { return _model; }
  PassConfigModule& ConfigModule() { return _module; }
  PassActivityConfigs& ActivityConfigs() { return _activityConfigs; }

  std::string Guid() const override;
  void InitFromServerData(const ActivityServerData& data) override;
  void Init() override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void Release() override;

  // The record of the current season, made on first use.
  StorageBattlePassActivity& StorageBattlePass() const;
  bool BuyGoldPass() const { return StorageBattlePass().IsBuy(); }
  void SetBuyGoldPass(bool bought) { StorageBattlePass().SetIsBuy(bought); }
  bool IsJoinGame() const { return StorageBattlePass().IsJoinGame(); }
  void SetIsJoinGame(bool joined) { StorageBattlePass().SetIsJoinGame(joined); }

  // The module's ladder, read afresh.
  const Rows<PassReward>& GetRewardList();
  RowPtr<PassActivityConfig> GetActivityConfig(int activityId) const;
  Rows<PassMapping> GetMappings();
  RowPtr<PassMapping> GetMapping();
  RowPtr<PassActivityConfig> GetCurActivityConfig() const { return _curActivity; }
  // −1 without a configuration.
  int GetShopId() const { return _curActivity ? _curActivity->ShopId : -1; }

  // A configuration whose open conditions hold, open or in its reward time.
  bool IsEnable() const;
  // The same, but in the reward time only for a player who has opened the main window.
  bool ShowActive() const;
  // The same, but in the reward time only while there is something to claim or the gold pass would still pay.
  bool IsShowEntrance() const;
  // On the way home, at most once a local day: opens the main window as a popup.
  bool CanShowUI();
  // While the entrance shows and the gold pass is not bought.
  std::optional<int> TryGetShopId() const;
  std::string GetLeftText() const;
  // The season's time left while some is, then the end text.
  std::string GetLeftOrEndText() const;

  // Only in the lobby, and only while the pass is enabled.
  void OpenMainUI(bool isPopUp);
  void OpenView() { OpenMainUI(false); }
  void OpenBuyWindow();
  // The rewards were paid already; the window only shows them.
  void ShowRewardUI(ResList resDatas, Action<> finishCallback);
  // A claimed chest (show type 0, with its icon) or the final box (1, icon −1) opening over its rewards, already paid.
  void ShowChestUI(int showType, int chestIconId, ResList resDatas, Action<> finishCallback);
  // A label with the item's icon and amount that rises from `from` and fades out.
  void FlyItem(Vec3 from, Node* parent, int itemId, int itemNum, Action<> action = {});

  void BIOpenMain() const;
  void BIClaimRewards(int level, int type) const;
  void BIOpenBuyGoldenTicket() const;
  void BIGoldpassPurchase() const;

  // For the debug panel. Both counts are the win count; only the main window moves the last-seen one.
  int GetPassCount() const;
  void SetPassCount(int value);
  int GetLastPassCount() const { return GetPassCount(); }
  void SetLastPassCount(int value) { SetPassCount(value); }
  void ClearCache();

  // The events of the level flow and the shop.
  void OnEventGameVictory();
  void OnBuySuccess(const BaseEvent& evt);

 private:
  void InitUI();
  void InitConfigHubData();
  void InitActivityData();
  void InitModel();
  bool PassesOpenConditions() const;
  bool IsOpenOrInReward() { return IsActivityOpened() || IsActivityInReward(); }
  void GrantGoldPass();
  // A payment that came while no season could take it, or for a season bought already, kept until one with its shop
  // row can take it.
  void KeepPayment(int shopId);
  void ClaimKeptPayment();

  const PassTraits& _traits;
  PassConfigModule _module;
  PassActivityConfigs _activityConfigs;
  PassModel _model;
  std::map<int, RowPtr<PassActivityConfig>> _activityCfgDict;
  KeptRows<void, PassMapping> _mappings;
  RowPtr<PassActivityConfig> _curActivity;
  bool _uiRegistered = false;
  EventSubscriptions _payments;
};

}  // namespace velmora
