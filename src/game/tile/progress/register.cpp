#include "game/tile/progress/register.h"

#include "configs/ports.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"

namespace velmora {
namespace {

struct LevelProgress : ConfigLevelProgressPort {
  int GetPassedLevelCount() const override { return LevelGroupSystem::Instance().GetPassedLevelCount(); }
  int CurrLevelID() const override { return LevelDataModel::Instance().CurrLevelID; }
  int GetLevelFailCount(int levelId) const override { return LevelGroupSystem::Instance().GetLevelFailCount(levelId); }
};

}  // namespace

void RegisterTileProgress() { configLevelProgress.Emplace<LevelProgress>(); }

}  // namespace velmora
