#pragma once

namespace velmora {

// The trophy contest: its module, activity, windows, entrance and home popup.
void RegisterTrophyRank();

}  // namespace velmora
