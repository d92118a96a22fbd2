#pragma once

namespace velmora {

void RegisterShop();

}  // namespace velmora
