#pragma once

#include <cstddef>
#include <functional>

namespace velmora::Workers {

// A few threads beside the calling one for loops whose turns share nothing, such as the contact tests of a physics
// step. Each index runs exactly once, on the calling thread or a helper, and Run returns once all have run. The work
// may touch nothing of the scene; it reads what the caller prepared and writes only its own index's share.

// The helpers that join the calling thread: one less than the machine's cores, three at most.
int Helpers();
// 0 runs every index on the calling thread, in order.
void SetHelpers(int count);

// Calls work(i) for every i below count. A short loop runs on the calling thread alone.
void Run(size_t count, const std::function<void(size_t)>& work);

}  // namespace velmora::Workers
