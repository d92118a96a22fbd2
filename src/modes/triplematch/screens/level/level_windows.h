#pragma once

#include "engine/core/callback.h"

// The level's windows, as the HUD and each other open them.
namespace velmora::LevelWindows {

void OpenPause();
// The booster's buy window; `onClosed` runs when it closes.
void OpenBuyProps(int boosterId, Action<> onClosed);
// The quit confirmation: true when the player quits, false when they stay.
void OpenInterrupt(Action<bool> handleClick = {});
// Whether the quit confirmation is open.
bool AsksToQuit();
void OpenFail(unsigned failReason);
void OpenWin();
// The mode's small store, for coins.
void OpenStorePart();
// The refill of lives, when there are too few to start.
void OpenOutOfLives();

}  // namespace velmora::LevelWindows
