#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/data/enum_names.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/battle_pass/bp_config.h"
#include "modes/triplematch/activities/framework/activity_model_base.h"
#include "modes/triplematch/activities/framework/activity_registry.h"

namespace velmora {

class BaseEvent;
class EntranceEntity;
class Node;
struct Sprite;
class StorageTMBattlePass;
struct RcRewardItemData;

namespace RcBattlePass {

NAMED_ENUM(GoldenPassRewardStatus, Lock = 0, Available = 1, Received = 2);

inline constexpr std::string_view kBuyGoldenPassSuccess = "BuyGoldenPassSuccess";
inline constexpr std::string_view kClaimedGoldenPassReward = "ClaimedGoldenPassReward";
inline constexpr std::string_view kEntranceType = "TMBattlePass";
inline constexpr int kLives = 50002;
inline constexpr int kFreeClaim = 0;
inline constexpr int kGoldenClaim = 1;

// The 3D mode's pass: a won level earns the points of the difficulty entered, points reach levels of a free and a
// golden reward, and after the last level each NeedPoint points earn a loop reward drawn by weight, for golden pass
// owners. The golden pass, bought once a season, raises the cap of the lives while the pass runs, fills them and grants
// an item that lasts until the reward end.
class Model : public Activity::ConfiguredModelBase<Model, RcBattlePassConfigManager> {
 public:
  static constexpr char UIREVIVE_PATH[] = "ZoderurAzedozo/RcBusiness/RcBattlePass/Prefabs/UIReviveGoldPass";

  std::string ActivityType() const override { return Activity::kBattlePassType; }
  bool Init() override;
  void Dispose() override;
  bool IsJoinedActivity() override;
  void OnActivityStateUpdate(Activity::State stateOld, Activity::State stateNew) override;
  void OpenActivityMainUI() override;

  // The current season's record, made when missing; it needs a bound entity.
  StorageTMBattlePass& GetData();
  bool IsBuy();
  // The open phase's time left, or the reward phase's once that is over, in milliseconds.
  int64_t CountDown() const;

  // Null when the user's pass group has no base row.
  RowPtr<Config::Base> GetBaseConfig() const;
  const Rows<Config::Rewards>& GetRewardsConfigList();
  RowPtr<Config::CyclicRewards> GetCyclicConfig() const;
  RowPtr<Config::Rewards> GetNormalMaxRewardConfig();
  int NeedPoint() const;

  bool IsActivityActive(bool isDependRes);
  // Both with the files required.
  bool IsOpen() { return IsActivityOpened(true); }
  bool IsInReward() { return IsActivityInReward(true); }

  void SetEnterDifficult(int difficulty);
  int GetAddNum();
  bool CanAddPoint();
  RcRewardItemData GetAddRewardData();

  std::array<GoldenPassRewardStatus, 2> GetRewardStatus(const Config::Rewards& config);
  // Marks a row's reward claimed and keeps it on the disk with what the caller paid for it, before anything shows it.
  void ClaimedSuccess(const Config::Rewards& config, int claimedType);
  bool canClaimCyclicReward();
  void ClaimCyclicRewardSuccess();
  bool IsHaveRewardClaim();
  float GetCurLevelProgress();
  int GetNowMaxLevel();
  bool FirstGetActivityInOpen();
  OrderedMap<int, int> GetAllBuyRewards();

  // Until the server's list of activities has come, as offline, the raise of the lives' cap that a golden pass bought
  // online gives holds from what the profile keeps: a bought season's record and the item that the pass grants until
  // its reward end. The raise goes when that item's time is over, or when the list comes: a pass that it binds raises
  // the cap itself.
  void KeepTheBoughtRaise();

  // Applies a bought golden pass, once a season whichever way the payment comes.
  void OnPurchase();
  // The store's payment of the golden pass of that shop row, by its transaction. A second report of the payment that
  // bought the pass changes nothing. A payment that no pass can take (with none of the mode bound, as when it is
  // delivered after its season has left the activity list, or with the pass bought already) is kept, and applied to
  // the next pass that sells that row.
  void OnPaid(int shopId, const std::string& transactionId);
  bool IsShopShow();
  // After a level, at most once a UTC day: pops the purchase window.
  bool TryToOpenBuyGoldenTicket();
  bool ReviveCanShow();
  void SetLastShowTime();

  // An item floats up from `srcPos` in world space under `tr`, and fades.
  void PlayItemFlutter(Node& tr, int itemId, int itemNum, Vec2 srcPos, Action<> action = {},
                       std::shared_ptr<const Sprite> iconSprite = nullptr, float scale = 1);

  void BIOpenMain();
  void BIClaimRewards(int level, int type, int itemId, int itemConut);
  void BIOpenBuyGoldenTicket();
  void BIGoldpassPurchase();
  void BIClaimLoopRewards(int getNum, int itemId, int itemConut);

  void DebugNewStorage();
  void DebugAddPoint(int num);
  void DebugSetNormalMax();
  void DebugSetAllRewardClaimed();
  void DebugCompleteNormal();

 protected:
  void Update() override;

 private:
  // The raise that a bought pass whose item still runs gives the cap as it stands without it; 0 with none.
  int KeptRaise();
  void OnConfigRead(const std::string& activityId, uint64_t startTime) override;
  void ChangeExtraEnergyMax();
  void ClaimKeptPayment();
  void OnGameEnter(const BaseEvent& event);
  void OnGameWin(const BaseEvent& event);
  bool OpenOrInReward() { return IsOpen() || IsInReward(); }
  int UnlockLevel() const;

  Rows<Config::Rewards> _rewardsList;
  bool _rewardsRead = false;
  int _keptRaise = 0;
  float _lastKeptCheck = 0;
  std::shared_ptr<EntranceEntity> activityEntrance;
  EventSubscriptions _listening;
};

}  // namespace RcBattlePass
}  // namespace velmora
