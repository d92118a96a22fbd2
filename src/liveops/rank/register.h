#pragma once

namespace velmora {

// The rank contest: its module, activity, windows, entrance and home popups.
void RegisterRank();

}  // namespace velmora
