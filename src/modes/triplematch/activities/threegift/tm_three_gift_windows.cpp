/*
 * Connects the two gift pack windows and the lobby button to the shared panels and the offer's
 * manager. Each static Show asks the window manager to open a prefab; OnOpenWindow then unpacks
 * the optional data and hands the panel the manager to work with. The button reads the manager's
 * state on each refresh and opens the offer window without data.
 */
#include "modes/triplematch/activities/threegift/tm_three_gift_windows.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/utils/string_utils.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::Activity::TMThreeGiftPack {
namespace {

ActivityTMThreeGiftPackManager& Offer() { return ActivityTMThreeGiftPackManager::Instance(); }

constexpr int kTMTicket = 50002;
constexpr int kTMCash = 50001;

// Lives first, then coins, without add buttons.
void ShowBar(UIWindowForRcOnly& window) {
  window.ShowItemBar({.left1 = ResBarData{.Id = kTMTicket, .IsShowAddBtn = false},
                      .left2 = ResBarData{.Id = kTMCash, .IsShowAddBtn = false},
                      .style = ItemBarStyle::TMatchRoot});
}

}  // namespace

void CloseAfterHide(UIWindowForRcOnly& window, Action<> then) {
  window.CloseWindowWithinUIMgr(true, true);
  // Finishes the pending close on the spot, so the callback starts after the close and not in the
  // middle of it.
  window.FinishPendingClose();
  if (then) then();
}

void TMThreeGiftPackMainController::Show(std::shared_ptr<TMThreeGiftPackMainUIData> data) {
  UIManagerForRcOnly::Instance().OpenWindow<TMThreeGiftPackMainController>(UIPrefabPath, data);
}

void TMThreeGiftPackMainController::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  const auto* pars = dynamic_cast<const TMThreeGiftPackMainUIData*>(data.get());
  ShowBar(*this);
  // Null data gives a null cast, passed on as no value at all, which the panel can tell from an
  // explicit type 0.
  _panel.Open(&Offer(), pars ? std::optional<int>(pars->Type) : std::nullopt);
}

void TMThreeGiftPackMainController::Update() { _panel.Tick(Time::DeltaTime()); }

void TMThreeGiftPackCollectController::Show(std::shared_ptr<TMThreeGiftPackCollectUIData> data) {
  UIManagerForRcOnly::Instance().OpenWindow<TMThreeGiftPackCollectController>(UIPrefabPath, data,
                                                                              {.forceSortingOrder = 50});
}

void TMThreeGiftPackCollectController::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  const auto* pars = dynamic_cast<const TMThreeGiftPackCollectUIData*>(data.get());
  // Missing data, or data of another type, opens the panel with a null pack.
  _panel.Open(&Offer(), pars ? pars->data : nullptr);
}

ActivityModel& UIEntrance::EntranceModel() { return Offer(); }

void UIEntrance::UpdateTime() {
  const bool show = Offer().IsShowEntrance();
  OwnNode().SetActive(show);
  if (show && _countDownTxt) _countDownTxt->SetText(Offer().GetActivityLeftTimeString());
}

void UIEntrance::OnClick() {
  // The button is refreshed separately from taps, so the offer may have ended since; a late tap
  // then neither sends the icon event nor opens the window.
  if (!Offer().IsShowEntrance()) return;
  Offer().BITileThreegiftpackIcon();
  TMThreeGiftPackMainController::Show(nullptr);
}

}  // namespace velmora::Activity::TMThreeGiftPack
