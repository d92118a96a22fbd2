#pragma once

namespace velmora {

// The collection room's module.
void RegisterCollectRoom();

}  // namespace velmora
