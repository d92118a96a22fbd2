#pragma once

namespace velmora {

// The new daily challenge: its module, its windows, its entry, its step on the way home and the level flow's port.
void RegisterDailyChallengeNew();

}  // namespace velmora
