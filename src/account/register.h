#pragma once

namespace velmora {

void RegisterAccount();

}  // namespace velmora
