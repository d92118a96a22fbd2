#pragma once

namespace velmora {

// Also puts input into the frame loop.
void RegisterInputComponents();

}  // namespace velmora
