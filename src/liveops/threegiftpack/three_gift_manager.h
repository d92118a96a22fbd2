#pragma once

#include <optional>

#include "configs/rows/global_rows.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_public_config.h"
#include "liveops/threegiftpack/three_gift_offer.h"
#include "liveops/threegiftpack/three_gift_panel.h"

namespace velmora {

class UIManager;

struct ThreeGiftPackConfigManager : ThreeGift::PackModule<ThreeGiftPackConfigManager> {
  ThreeGiftPackConfigManager()
      : PackModule({"config_activity_three_giftpack", "Configs/UserGroup/activity_three_giftpack", 38}) {}
};
struct ThreeGiftPackBeeConfigManager : ThreeGift::PackModule<ThreeGiftPackBeeConfigManager> {
  ThreeGiftPackBeeConfigManager()
      : PackModule({"config_activity_three_giftpackbee", "Configs/UserGroup/activity_three_giftpackbee", 43}) {}
};

// The tile mode's three-gift offers: the three gift packs and their twin, the bee gift packs. They sell three packs
// and a super pack that buys them all; the first purchase of any of them pays that pack out and ends the offer for
// that run of the activity. The offer pops up at home at most once in PopupTime, when energy runs out, and before the
// shop when coins run short in a level.
class ActivityThreeGiftPackManager : public ActivityEntityBase, public ThreeGiftSeller {
 public:
  // Where the offer window was opened from; 0 for the entry and the popups.
  enum SourceType { kNone = 0, kPropShortage = 1, kReviveShortage = 2 };

  static ActivityThreeGiftPackManager& ThreeGiftPack();
  static ActivityThreeGiftPackManager& ThreeGiftPackBee();
  // Null for a window of neither.
  static ActivityThreeGiftPackManager* ForWindow(std::string_view windowPath);

  // Each joins the list that ForWindow reads; it lives as long as the game.
  explicit ActivityThreeGiftPackManager(const ThreeGiftTraits& traits);

  const ThreeGiftTraits& Traits() const override { return _offer.Traits(); }
  ThreeGiftPackOffer& Offer() { return _offer; }
  std::string Guid() const override { return std::string(Traits().activityType); }

  // Also listens for purchases from here on: a payment that arrives before the server's list is still delivered.
  void Init() override;
  void Release() override;
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void PopEnergyActivity() override;

  StorageThreeGiftPackActivity& StorageThreeGiftPack();
  // The offer is taken up, its conditions hold, the activity is open or in its reward time, and it is unlocked.
  bool IsOpen() override;
  bool IsShowEntrance();
  // Nothing while the offer can't be bought.
  std::optional<ThreeGiftPackModel> GetThreeGiftPackModel() override;

  void OnBuySuccessEvent(const BaseEvent& event);
  // Pays the pack out and ends the offer. The wallet has it before any window opens.
  void OnBuySuccess(const ThreeGiftPackOffer::Pack& pack);
  // The bars count up by the pack; nothing is added.
  void ShowRewardAni(const ThreeGiftPackOffer::Pack& pack) override;
  // The popup on the way home.
  bool CanShowUI();
  // Before the shop, when coins ran short. False when the offer can't show.
  bool ShowThreeGiftPack(int sourceType);
  // Where the way home opened it, its popup has ended; a coin shortfall goes on to the shop.
  void DisposeOnActivityMainUIClose(int sourceType) override;

  void BITileThreegiftpackIcon();
  void BITileThreegiftpackJoin() override;
  int64_t OfferLeftTime() const override { return GetActivityLeftTime(); }
  std::string OfferLeftTimeText() const override { return GetActivityLeftTimeString(); }
  // For testers: forgets every run's record while the offer is open.
  void ClearCache();

  const ActivityPublicConfigs& PublicConfig() const { return _publicConfig; }
  // Registers its windows, again if the window manager has been made anew since.
  UIManager& Windows() const;

 private:
  void InitUI();
  bool Buyable();
  std::string LevelText() const;
  bool OpenTypePasses(const ThreeGift::ActivityConfig& row) const;
  void OpenCollect(const ThreeGiftPackOffer::Pack& pack, const RowPtr<TableShop>& shopRow);
  void DeliverLate(const ThreeGiftPackOffer::Pack& pack, const RowPtr<TableShop>& shopRow);

  ThreeGiftPackOffer _offer;
  ActivityPublicConfigs _publicConfig;
  bool _uiReady = false;
  EventSubscriptions _listening;
};

}  // namespace velmora
