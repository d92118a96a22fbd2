#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/level_enums.h"
#include "engine/input/pointer_event.h"
#include "engine/tweens/tween.h"
#include "game/tile/screens/base/level_popup.h"

namespace velmora {

class ArcheryPopupView;

// Offers a second chance, for coins or a video, when the tray is full, only closed curtains are left or the time is up.
// Its argument says whether the time is up. Holding a finger on it shows the board behind.
class UIReviveController : public LevelPopup, public PointerDownHandler, public PointerUpHandler {
 public:
  static constexpr auto kPath = "UIGame/UIRevive";

  METHODS(UIReviveController, FakeOldFunc, BuyBundleRefresh_Old);

  // Rises with each revive of an attempt, up to a limit.
  static int Price(int revivesSoFar);

  // For the shop, when the bundle on offer has been bought: the next revive is free.
  void BuyBundleSuccessBack();
  // Shows the reduced price, with its countdown, for as long as that offer lasts.
  void FakeOldFunc();
  // Offers the middle one of the shop's three continue bundles.
  void BuyBundleRefresh_Old();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  enum class Failure { NoSpace, Curtain, OutOfTime };

  static void Revive(Failure failure, bool withShuffle);

  void ShowFailureTexts();
  // An empty name shows none.
  void ShowPicture(std::string_view name);
  std::string_view FailurePicture() const;
  void ShowPrice(std::string_view text, bool costsCoins = true);
  void RefreshCoinText();
  void BuyBundleRefresh();
  void UpdateCdTime();

  void RefreshWatchView();
  void OnBtnWatch();
  void PlayRvCallBack(bool success);
  void OnBtnCoin();
  void ReviveLogic(bool withShuffle);

  void OnBtnClose();
  bool ShowNextQuitTip();
  void FadeTo(float alpha);

  Ref<Node> _panel;
  Ref<Node> _purchaseGroup;
  Ref<Node> _discountGroup;
  // Where the price stands beside the coin; a free revive centres its text instead.
  std::optional<Vec3> _pricePlace;
  std::optional<float> _priceWidth;
  Ref<ArcheryPopupView> _archeryPopView;
  Tween _fade;
  RoutineHandle _discountClock;

  Failure _failure = Failure::NoSpace;
  std::string _placement;
  std::set<QuitTipUIEnum> _quitTipsShown;
  bool _isAdPlay = false;
  bool _freeReviveNow = false;
  // The player has given up, and the window is about to close.
  bool _givenUp = false;
};

}  // namespace velmora
