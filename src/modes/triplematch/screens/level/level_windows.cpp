/*
 * Thin forwarding calls through which the HUD and the level's windows open one another without
 * including each window's class; all but OpenFail go straight to a single window.
 */
#include "modes/triplematch/screens/level/level_windows.h"

#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::LevelWindows {

void OpenPause() { IFRcLevelPauseController::Open(); }

void OpenBuyProps(int boosterId, Action<> onClosed) { IFRcBuyProps::Open(boosterId, std::move(onClosed)); }

void OpenInterrupt(Action<bool> handleClick) { IFRcLevelInterruptController::Open(std::move(handleClick)); }

bool AsksToQuit() { return UIManagerForRcOnly::Instance().IsWindowOpened<IFRcLevelInterruptController>(); }

void OpenFail(unsigned failReason) {
  // A running win streak shows its own window in place of the fail window and receives the same
  // reason as an int.
  if (tripleMatchLevelOffers->WinStreakRunning())
    return tripleMatchLevelOffers->OpenWinStreak(static_cast<int>(failReason));
  IFRcFailController::Open(failReason);
}

void OpenWin() { IFRcWinController::Open(); }

void OpenStorePart() { IfRcStorePartPopup::Open(); }

void OpenOutOfLives() { IFRcOutLivesController::Open(); }

}  // namespace velmora::LevelWindows
