#pragma once

namespace velmora {

// The baskets' module, activity, windows and entrance.
void RegisterMushroom();

}  // namespace velmora
