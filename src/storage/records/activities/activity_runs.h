#pragma once

#include <cstddef>

namespace velmora {

class StorageActivity;

// The records kept by the id of a run of an activity: the run that is open or hands out its rewards, and those before
// it.
inline constexpr size_t kActivityRunsKept = 3;

// Each new run of an activity adds a record, which nothing reads once later runs have begun: only the newest runs'
// records stay. The dictionaries that hold one record already are left as they are, and so are the 3D mode's: their
// keys are its schedule's table rows ("Activity_" and the row) as well as its server runs' ids ("Activity_" and the
// id), so the order in which they were added does not tell the old runs, and those runs' records still stay.
void ForgetOldActivityRuns(StorageActivity& activities);

}  // namespace velmora
