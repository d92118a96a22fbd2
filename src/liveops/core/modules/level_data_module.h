#pragma once

#include <optional>
#include <vector>

#include "liveops/core/config_hub/module_rows.h"

namespace velmora {
namespace Leveldata {

using Mapping = ActivityMapping;

// Each list is the first id of a loop and the id after its last.
struct ActivityConfig {
  int Id = 0;
  std::vector<int> LoopLevelId;
  // Levels from one chest to the next.
  int LevelChest = 0;
  std::vector<int> LoopLevelChestId;
  int StageChest = 0;
  std::vector<int> StageChestId;

  FIELDS(ActivityConfig, Id, LoopLevelId, LevelChest, LoopLevelChestId, StageChest, StageChestId);
};

}  // namespace Leveldata

struct LeveldataConfigManager : ConfigModule<LeveldataConfigManager> {
  LeveldataConfigManager();
};

// How the tile game goes on past the ends of its tables of levels and chests. Without loop data a level stays as it
// is and no chest is due.
class ActivityLeveldataManager : public Singleton<ActivityLeveldataManager>,
                                 public MappedConfig<LeveldataConfigManager, Leveldata::ActivityConfig> {
 public:
  // The id of the level's row in the table of level counts.
  int GetCurLevel(int curlevelIndex);
  int GetMaxLevelCount() const;

  // The level at which the last chest of the table opens.
  int GetMaxLevelChest() const;
  int GetMaxStageChest() const;

  // The chest that is due at a level beyond that, or 0.
  int GetCurLevelChestId(int curlevelIndex);
  // A player who has not had every stage chest of the table gets the next of those first, and each call counts one as
  // given: ask once for each level.
  int GetCurStageChestId(int curlevelIndex);

  // How many levels towards the next looped chest are done.
  int GetNextChestFinishLevel(int curlevelIndex);
  int GetNextStageChestFinishLevel(int curlevelIndex);

 private:
  std::optional<int> TakeMissedStageChest() const;
};

}  // namespace velmora
