#pragma once

namespace velmora {

void RegisterConfigs();

}  // namespace velmora
