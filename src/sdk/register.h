#pragma once

namespace velmora {

// The outside services and the ads.
void RegisterSdk();

}  // namespace velmora
