#pragma once

#include <ctime>

namespace velmora {

// The CPU time that the calling thread has used, in seconds: what a frame costs, without the time the machine gave to
// others.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace velmora
