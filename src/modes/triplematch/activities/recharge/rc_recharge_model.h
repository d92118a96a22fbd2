#pragma once

#include <memory>
#include <string>

#include "modes/triplematch/activities/framework/activity_model_base.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/recharge/rc_recharge_config.h"

namespace velmora {

class EntranceEntity;
class StorageTMRechargeGiftPack;

namespace TMatchLevel {
struct Recharge;
}

namespace Activity::RcRechargeGiftPack {

// The 3D mode's ladder of four packs, bought strictly in order: each purchase opens the next, and the fourth also
// pays the group's final reward and ends the offer. The shop pays each pack and counts it here. It shows by its
// lobby entrance and, at most once a UTC day and never at the first check of a run, after a level.
class Model : public ConfiguredModelBase<Model, Config::RcRechargeGiftPackConfigManager> {
 public:
  static constexpr auto EntranceType = "TMRechargeGiftPack";
  static constexpr int GiftPackNum = 4;
  static constexpr int kFirstShopId = 2800;

  std::string ActivityType() const override { return kRechargeGiftType; }
  bool Init() override;
  void Dispose() override;
  // Running with its files, whatever `isDependRes` says, and allowed by the group's row.
  bool IsActivityOpened(bool isDependRes) override;
  void OpenActivityMainUI() override;

  // The current run's record, made with the player's recharge group when missing; it needs a bound entity.
  StorageTMRechargeGiftPack& data();
  static int GetRechargeGroup();
  // The record group's row, else the first; null without rows.
  RowPtr<TMatchLevel::Recharge> GetUserGroupRecharge();
  bool CheckCondition();
  bool IsActivityActive(bool isDependRes);
  bool IsValid();
  bool IsDataValid();
  bool IsFinish();
  // The open phase's time left, or the reward phase's once that is over, in milliseconds.
  uint64_t CountDown() const;
  int GetUnLockIndex();
  RowPtr<Config::Base> GetRechargeBaseConfigWithID(int id) const;
  RowPtr<Config::Base> GetRechargeBaseConfigWithShopID(int shopId) const;
  static std::string GetPrice(int shopId);
  static void Purchase(int shopId);
  // The lobby's check after a level: true when the window opened.
  bool TryToOpenPopup();
  // The shop has delivered one of the ladder's packs: the next one opens, and the fourth pays the final reward. With
  // no ladder bound the pack is kept, and counted once one binds.
  void OnPackDelivered(int shopId);
  void DebugClearCurrentStorage();

 private:
  void OnConfigRead(const std::string& activityId, uint64_t startTime) override;
  void CountPack();
  void PayFinalReward();
  void ClaimKeptPacks();

  std::shared_ptr<EntranceEntity> activityEntrance;
  bool isFirst = true;
};

}  // namespace Activity::RcRechargeGiftPack
}  // namespace velmora
