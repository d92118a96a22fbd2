#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/events/event_dispatcher.h"
#include "liveops/threegiftpack/three_gift_panel.h"
#include "liveops/threegiftpack/three_gift_rows.h"
#include "modes/triplematch/activities/framework/activity_model_base.h"
#include "modes/triplematch/activities/framework/activity_registry.h"

namespace velmora {

class BaseEvent;
class EntranceEntity;

// The 3D mode's three gift pack module: the same sheets as the tile mode's.
struct TMThreePackConfigManager : ThreeGift::PackModule<TMThreePackConfigManager> {
  TMThreePackConfigManager() : PackModule({"config_tm_threepack", "Configs/RcJson/UserGroup/tmthreepack", 44, 1}) {}
};

namespace Activity::TMThreeGiftPack {

// The 3D mode's three gift packs: three packs and the one that buys all three, for as long as the server runs the
// activity. The shop pays out a bought pack; any of the four ends the offer for that run. The offer follows the
// group's mapping until the activity is open with its files, and then stays. It pops up after a level at most once in
// PopupTime, and before the mode's small store when coins run short.
class ActivityTMThreeGiftPackManager : public ModelBase<ActivityTMThreeGiftPackManager>, public ThreeGiftSeller {
 public:
  // Where the window was opened from: 0 for the entrance and the lobby, 1 for a boost, 2 for lives or a revive.
  enum SourceType { kNone = 0, kPropShortage = 1, kReviveShortage = 2 };

  static constexpr auto kEntranceName = "TMThreePack";

  ActivityTMThreeGiftPackManager();

  std::string ActivityType() const override { return kThreePackType; }
  bool Init() override;
  void Dispose() override;
  void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                          uint64_t endTime, uint64_t rewardEndTime, bool manualEnd, const std::string& configJson,
                          const std::string& activitySubType, Activity::Mode activityMode,
                          const std::string& userData) override;
  bool IsActivityOpened(bool isDependRes) override;
  void OnActivityStateUpdate(State stateOld, State stateNew) override;
  void OpenActivityMainUI() override;

  const ThreeGiftTraits& Traits() const override { return _offer.Traits(); }
  ThreeGiftPackOffer& Offer() { return _offer; }
  // The current run's record, made when missing; it needs a bound entity.
  StorageThreeGiftPackActivity& StorageThreeGiftPack();

  // Taken up, unlocked, open with its files and not bought.
  bool IsOpen() override;
  // The same without the files.
  bool IsShowEntrance();
  std::optional<ThreeGiftPackModel> GetThreeGiftPackModel() override;
  // The lobby's check after a level: true when the window opened.
  bool CanShowUI();
  // When coins run short: true when the window opened in the store's stead.
  bool ShowThreeGiftPack(int sourceType);
  void OnBuySuccessEvent(const BaseEvent& event);
  void ShowRewardAni(const ThreeGiftPackOffer::Pack& pack) override;
  void DisposeOnActivityMainUIClose(int sourceType) override;
  void popEnergyActivity();

  void BITileThreegiftpackIcon();
  void BITileThreegiftpackJoin() override;
  int64_t OfferLeftTime() const override { return GetActivityLeftTime(); }
  std::string OfferLeftTimeText() const override { return GetActivityLeftTimeString(); }
  // For testers: forgets every run's record.
  void ClearCache();

  bool IsInited = false;

 private:
  void UpdateOfferState();
  void Listen();

  ThreeGiftPackOffer _offer;
  std::shared_ptr<EntranceEntity> activityEntrance;
  EventSubscriptions _listening;
};

}  // namespace Activity::TMThreeGiftPack
}  // namespace velmora
