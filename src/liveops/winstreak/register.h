#pragma once

namespace velmora {

// The win streak: its module, activity, windows, entrance and home popup.
void RegisterWinStreak();

}  // namespace velmora
