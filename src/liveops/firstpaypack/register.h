#pragma once

namespace velmora {

// The first-purchase pack's module, its window, its popup and what the shop asks of it.
void RegisterFirstPayPack();

}  // namespace velmora
