#pragma once

namespace velmora {

void RegisterApp();

}  // namespace velmora
