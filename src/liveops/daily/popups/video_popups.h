#pragma once

#include <optional>
#include <string_view>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class StorageAdData;

// What sets the daily video popup and the free-coins popup apart.
struct VideoPopupTraits {
  std::string_view placement;
  // The daily popup always binds its monitor; the free-coins one only to a button that has none.
  bool alwaysBindMonitor;
  // The free-coins popup logs what it shows, and has the coin counters refresh after its video.
  bool logsReward;
  bool announcesFreeCoins;
};

inline constexpr VideoPopupTraits kDailyVideoPopup{"MONETIZATION_AD_EVENT_PLACEMENT_R_DAILY_BONUS", true, false, false};
inline constexpr VideoPopupTraits kFreeCoinsPopup{"MONETIZATION_AD_EVENT_PLACEMENT_R_FREE_COINS_BONUS", false, true,
                                                  true};

// A reward shown for watching a video: the bonus that the ad settings attach to the placement, which the ads pay.
class VideoRewardPopup : public UIWindowController {
 public:
  explicit VideoRewardPopup(const VideoPopupTraits& traits) : _traits(traits) {}

 protected:
  void PrivateAwake() override;

 private:
  void ShowReward();
  void OnWatch();
  void OnClose();

  const VideoPopupTraits& _traits;
  bool isAdPlay = false;
};

// Asked on the way home; it never pops.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupDailyController : public VideoRewardPopup {
 public:
  UIPopupDailyController() : VideoRewardPopup(kDailyVideoPopup) {}
  static bool CanShowUI() { return false; }
  static void ShowUI() {}
};

// Asked when the shop closes; it never pops.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupFreeCoinsController : public VideoRewardPopup {
 public:
  UIPopupFreeCoinsController() : VideoRewardPopup(kFreeCoinsPopup) {}
  static bool CanShowUI() { return false; }
  static void ShowUI() {}
};

// A gift drawn by weight from the row of the gifts drawn so far.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupMysteryGiftController : public UIWindowController {
 public:
  static bool CanShowUI();
  static void ShowUI();

  // `roll` from 1 to the sum of the weights picks the first place whose running sum reaches it.
  static std::optional<ResData> RandomResData(const TableMisteryGift* row, int roll);
  static std::optional<ResData> RandomResData(const TableMisteryGift* row);
  void PlayRvCallBack(bool isSuccess);

 protected:
  void PrivateAwake() override;

 private:
  bool isAdPlay = false;
};

}  // namespace velmora
