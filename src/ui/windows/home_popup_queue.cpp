/*
 * Offers the home's popups one after another. Rebuild turns the filled slots into a sorted list,
 * and Walk goes through it, opening a window wherever the feature agrees. Walk and Update share
 * _awaitingIdleHome: opening a popup sets it, and Update clears it once the home is idle again.
 * Update must therefore keep running during a walk, or the walk stays at its second entry.
 */
#include "ui/windows/home_popup_queue.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

namespace Screw = SMUINameConst;

Slots<HomePopup> slots{
    "HomePopupQueue",
    {Screw::UIPopupDailySign, Screw::UISKIPADS, Screw::UIPopupRateUs, Screw::UIWeeklyChallengeHelp,
     Screw::UINewcomerGift, Screw::UISMFirstPayPack, Screw::UIBattlePassMain, Screw::ThreeGiftPackMainPath,
     Screw::GolfVSMain, Screw::TrophyPop, Screw::TrophyMain, Screw::TrophyRewards, Screw::SandyTreasurePop,
     Screw::SandyTreasureMain, UINameConst::UIEmailAccountMain, UINameConst::UIEmailAccountGetRewards,
     Screw::CircusGiftMain, Screw::UIADWheelRewardMain, UINameConst::UIPopupMail}};

}  // namespace

Slots<HomePopup>& HomePopupSlots() { return slots; }

void HomePopupQueue::Rebuild() {
  _popups.clear();
  _order.clear();
  for (const std::string& path : slots.Names()) {
    if (const HomePopup* popup = slots.Find(path)) AddPopUIWindow(path, *popup);
  }
  // Entries of equal order keep the order of the slots, as do those without a row, which all get
  // kLastOrder.
  std::ranges::stable_sort(_order, {}, &PopWindowItem::order);
}

// Appends without sorting, which Rebuild does after the last one.
void HomePopupQueue::AddPopUIWindow(const std::string& winName, HomePopup popup) {
  if (!_popups.emplace(winName, std::move(popup)).second) {
    DebugUtil::LogError("!!!Error: AddPopUIWindow, windowName: {0}", winName);
  }
  _order.push_back({winName, OnGetOrderByName(winName)});
}

int HomePopupQueue::OnGetOrderByName(std::string_view winPath) {
  const std::string path = Strings::ToLower(winPath);
  for (const auto& [panelName, order] : popupOrder->Rows()) {
    // Case is ignored and the first matching row wins, so with a row "Gift" above "CircusGift",
    // the latter is never reached.
    if (Strings::Contains(path, Strings::ToLower(panelName))) return order;
  }
  return kLastOrder;
}

Routine HomePopupQueue::Walk() {
  if (_order.empty() || homeScene->IsShowingGuide()) co_return;
  co_await NextFrame();

  _awaitingIdleHome = true;
  // The first entry is asked without a wait. From then on the flag set above holds the walk until
  // Update has seen the home idle, even if the first popup was refused.
  bool waiting = false;
  for (size_t i = 0; i < _order.size(); ++i) {
    while (waiting && homeScene->IsInHome()) {
      waiting = _awaitingIdleHome;
      co_await NextFrame();
    }
    if (!homeScene->IsInHome()) {
      _awaitingIdleHome = false;
      co_return;
    }
    // The queue may have been rebuilt during the wait.
    if (i >= _order.size()) co_return;

    const std::string path = _order[i].name;
    const HomePopup popup = _popups.ValueOr(path);
    if (!popup.checkOpen) {
      DebugUtil::LogError("!!!Error: ReadPopUIWindows, checkOpenfun is null! windowName: {0}", path);
      continue;
    }
    Offer(path, popup);
    waiting = _awaitingIdleHome;
  }
}

void HomePopupQueue::Offer(const std::string& path, const HomePopup& popup) {
  if (!popup.checkOpen()) return;
  // The arguments are asked for only after the feature has agreed to open.
  const Args args = popup.openParam();
  EngineErrors::Contain("!!!Error: ReadPopUIWindows, windowName: " + path, [&] {
    homeScene->SetIsEnterHome();
    UIManager::Instance().OpenWindow(path, args);
    // Set only once the window has opened. If opening throws, the flag stays as it was, and a
    // failed popup adds no wait of its own.
    _awaitingIdleHome = true;
  });
}

void HomePopupQueue::Update() {
  if (_awaitingIdleHome && !_animShowing && homeScene->IsInHome() && UIManager::Instance().OnCheckActiveWinCount()) {
    _awaitingIdleHome = false;
  }
}

}  // namespace velmora
