#include "game/tile/progress/register.h"

#include "configs/ports.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "network/analytics/ports.h"

namespace velmora {
namespace {

struct LevelProgress : ConfigLevelProgressPort {
  int GetPassedLevelCount() const override { return LevelGroupSystem::Instance().GetPassedLevelCount(); }
  int CurrLevelID() const override { return LevelDataModel::Instance().CurrLevelID; }
  int GetLevelFailCount(int levelId) const override { return LevelGroupSystem::Instance().GetLevelFailCount(levelId); }
};

struct LevelForAnalytics : BiTileLevelPort {
  bool IsDungeonLevel() const override { return LevelDataModel::Instance().IsDungeonLevel(); }
  bool IsChallengeNewLevel() const override { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ChallengeNew); }
};

}  // namespace

void RegisterTileProgress() {
  configLevelProgress.Emplace<LevelProgress>();
  biTileLevel.Emplace<LevelForAnalytics>();
}

}  // namespace velmora
