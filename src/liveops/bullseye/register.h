#pragma once

namespace velmora {

// The bull's-eye contest: its module, activity, windows, entrance, quit tip and home popup.
void RegisterBullsEye();

}  // namespace velmora
