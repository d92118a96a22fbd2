#pragma once

#include <cstddef>

namespace velmora {

class StorageActivity;

// The records kept by the id of a run of an activity: the run that is open or hands out its rewards, and those before
// it.
inline constexpr size_t kActivityRunsKept = 3;

// Each new run of an activity adds a record, which nothing reads once later runs have begun: only the newest runs'
// records stay. The dictionaries that hold one record already, and those of the 3D mode's own schedule (by its
// table's rows), are left as they are.
void ForgetOldActivityRuns(StorageActivity& activities);

}  // namespace velmora
