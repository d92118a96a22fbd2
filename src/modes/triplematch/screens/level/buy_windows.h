#pragma once

#include <string>

#include "economy/items/item_config.h"
#include "framework/events/event_dispatcher.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Animator;

// Sells a bundle of one boost for coins, or gives some for a video.
class IFRcBuyProps : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UIBuyProps";
  static Ref<IFRcBuyProps> Open(int itemId, Action<> cbClose);

  void OnClickBuy();
  void OnClickAd();
  void OnClickClose();
  const std::string& RvStr() const { return _rvStr; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void Init(int itemId, Action<> cbClose);
  void RefreshAd();
  void OnVideo(bool watched, std::string placement, bool coinAd);

  RowPtr<ItemConfig> itemConfig;
  Action<> _cbClose;
  std::string _rvStr;
  bool isCoinAd = false;
  bool isPlayAd = false;
};

// Lives: how many, when the next comes, a refill for coins or one for a video.
class IFRcOutLivesController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UIOutLives";
  static constexpr auto kPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ASK_FOR_ENERGY";
  static void Open();

  void OnRefillButtonClicked();
  void OnClickWatchAd();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;

 private:
  void Redraw();
  void OnItemUpdate(const BaseEvent& event);
  int RefillPrice() const;

  bool _isTMEnergy = true;
  // Whether the time to the next free life is known: no refill runs without a login.
  bool _waitKnown = true;
  EventSubscriptions _listening;
};

// The offer to remove the ads, at most a few times a day and only after the mode has shown one.
class IFRcADSController : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "Ads/Prefabs/UIAds";
  static constexpr int curRemoveAdShopID = 99;
  static bool CanShowUI();
  static void Open();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void OnPurchase();
  void OnClose();
  void OnPaid(const BaseEvent&);
  Routine CloseAnimated();

  static inline int _limitPerDay = 1;
  EventSubscriptions _listening;
};

}  // namespace velmora
