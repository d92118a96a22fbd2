#pragma once

#include <cstdint>

namespace velmora {

// How many times operator new has been called in this program so far.
uint64_t AllocationCount();

}  // namespace velmora
