#pragma once

namespace velmora {

// The golf duel: its module, activity, windows, entrance and home popup.
void RegisterGolfVs();

}  // namespace velmora
