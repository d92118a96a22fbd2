#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class StorageActivity;

// The records kept by the id of a run of an activity: the run that is open or hands out its rewards, and those before
// it.
inline constexpr size_t kActivityRunsKept = 3;

// Each new run of an activity adds a record, which nothing reads once later runs have begun: only the newest runs'
// records stay. The dictionaries that hold one record already are left as they are.
void ForgetOldActivityRuns(StorageActivity& activities);

// The 3D mode keeps an activity's record under "Activity_" and the id of the server's run, or, for an activity of its
// own schedule, "Activity_" and the schedule's row.
std::string TripleMatchRecordKey(std::string_view runOrRow);

// The keys that the 3D mode's models are bound to, a dictionary each; empty where a model is bound to nothing.
struct TripleMatchRecordsInUse {
  std::string battlePass;
  std::string winStreak;
  std::string rechargeGiftPack;
  std::string threeGiftPack;
};

// The same for the 3D mode's four dictionaries, whose keys mix the server's runs with the rows of the mode's own
// schedule. The records of the schedule's activities stay while the schedule keeps those activities, one a row at
// most. Of the server's runs, the one a model is bound to stays, with the newest before it, three in all.
void ForgetOldTripleMatchRuns(StorageActivity& activities, const TripleMatchRecordsInUse& inUse);

}  // namespace velmora
