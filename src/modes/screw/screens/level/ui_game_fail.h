#pragma once

#include <string>
#include <vector>

#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

enum class EGameFailPopReason { GameFail = 0, Retention = 1 };
enum class EGameFailRetentionReason { WeeklyChallenge = 0, StreakBallon = 1, BullsEye = 2, WinStreak = 3 };

// A lost screw level: why, and three ways on (coins, a video, or free once the revive gift or the gold pass is
// bought here), with a strip of those two offers. Giving up leads to the settlement.
class UIGameFailController : public UIWindowController {
 public:
  struct ViewData {
    EGameFailReason failReason = EGameFailReason::None;
    EGameFailPopReason PopReason = EGameFailPopReason::GameFail;
    std::vector<EGameFailRetentionReason> RetentionReason;
  };
  struct PageItem {
    Ref<Node> tran;
    Ref<Node> light;
    Ref<Node> dark;
  };

  static constexpr auto RV_ReviveBuyCoins_SCREW = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_COINS_SCREW";
  static constexpr auto RV_ReviveBuyCoins2_SCREW = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_COINS2_SCREW";
  static constexpr auto RV_GameFail_SCREW = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_SCREW";
  static constexpr auto RV_GameFail2_SCREW = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL2_SCREW";

  int ReviveCostCoin() const { return reviveCostCoin; }
  bool IsFreeRevive() const { return isFreeRevive; }
  const std::string& PlaceId() const { return constPlaceId; }
  int CurShowGiftIndex() const { return curShowGiftIndex; }
  int CurGiftCount() const { return curGiftCount; }

  // A drag of the offer strip that began and ended at these pointer x, so long apart.
  void OnGiftDrag(float startX, float endX, float seconds);

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void SetData();
  void SetView();
  void RefreshView();
  void RefreshWatchView();
  void CentreKeepPlay();
  void OnWatchAd();
  void PlayRvCallBack(bool watched, const std::string& placement);
  void OnKeepPlayBtn();
  void OnFreePlay();
  void OnGiveUpBtn();
  void OnIAPItemPaidForSM(const BaseEvent& event);
  void OnBuyGoldenPassSuccess(const BaseEvent& event);
  void InitGiftParShow();
  void UpdateGiftParShow();
  void UpdatePageItemShow();
  void StartChangeGiftShow();
  void StopChangeGiftShow();
  void ChangeGiftShow();
  void SlideTo(float seconds, bool restart);
  void OnGiftScrollRectBeginDrag();
  void OnGiftScrollRectEndDrag();
  int GetCurGiftNum() const;
  // Closes the offer strip's room when it has no page to show, and opens it again when it has.
  void FitToOffers();

  ViewData viewData;
  int levelId = 0;
  int reviveCostCoin = 0;
  bool isCloseIng = false;
  bool isFreeRevive = false;
  bool isAdPlay = false;
  std::string constPlaceId = RV_GameFail_SCREW;
  static constexpr int giftChildWidth = 700;
  std::vector<PageItem> _pageItems;
  int curShowGiftIndex = 0;
  int curGiftCount = 0;
  Tween giftParScrollRectTW;
  Tween giftAdvance;
  float backToRecentDragTime = 1;
  float startDargTime = 0, endDragTime = 0;
  float startDragX = 0, endDragX = 0;
  EventSubscriptions _listening;
  bool stripFolded = false;
};

// The revive gift's cell: its name, price, discount and contents.
class Item_ReviveGift : public Component {
 public:
  FIELDS(Item_ReviveGift);

  void Set(int packId, bool isDifficultLevel);
  void OnBuyBtn();
  int ShopId() const { return shopCfg ? shopCfg->id : 0; }

 private:
  static void FitItems(Node& row, float itemsWidth, int items);

  RowPtr<TablePack> packCfg;
  RowPtr<TableShop> shopCfg;
};

}  // namespace velmora::ScrewScripts
