/*
 * Plugs tile progress into six ports that other features read or call, so they can ask about
 * levels and skins without including the models behind them. The adapters hold no state: each call
 * goes to a singleton at the moment it is made, so an answer reflects the model as it stands then.
 * Most adapters only read, but the test groups and the tile rewards also write into their models.
 */
#include "game/tile/progress/register.h"

#include "configs/core/ports.h"
#include "economy/wallet/ports.h"
#include "framework/services/ports.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/collection_model.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/skin_data_model.h"
#include "liveops/core/activities/activity_ports.h"
#include "network/analytics/ports.h"
#include "sdk/ads/ports.h"

namespace velmora {
namespace {

struct LevelProgress : ConfigLevelProgressPort {
  int GetPassedLevelCount() const override { return LevelGroupSystem::Instance().GetPassedLevelCount(); }
  // Comes from LevelDataModel, while the next level given to the ads comes from LevelGroupSystem.
  // They are separate sources, so one should not be swapped for the other.
  int CurrLevelID() const override { return LevelDataModel::Instance().CurrLevelID; }
  int GetLevelFailCount(int levelId) const override { return LevelGroupSystem::Instance().GetLevelFailCount(levelId); }
};

struct LevelsForAds : AdsTileLevelsPort {
  int PassedLevels() const override { return LevelGroupSystem::Instance().GetPassedLevelCount(); }
  int LevelIndex() const override { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
  int NextLevelId() override { return LevelGroupSystem::Instance().GetCurLevelID(); }
};

struct LevelForAnalytics : BiTileLevelPort {
  bool IsDungeonLevel() const override { return LevelDataModel::Instance().IsDungeonLevel(); }
  bool IsChallengeNewLevel() const override { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ChallengeNew); }
};

struct TestGroups : ABTestGroupsPort {
  void Set(Group group, int value) override {
    GlobalABTest& test = GlobalABTest::Instance();
    // There is no default case: a group that is not listed changes nothing and gives no sign of
    // it, so a new group needs a line here.
    switch (group) {
      case Group::ABtestGroup: test.ABtestGroup = value; break;
      case Group::PropAbtestGroup: test.PropAbtestGroup = value; break;
      case Group::LevelBarrierAbtestGroup: test.LevelBarrierAbtestGroup = value; break;
      case Group::GamesTypeABTestGroup: test.GamesTypeABTestGroup = value; break;
    }
  }
};

struct ActivitiesOfTheLevel : LevelActivitiesPort {
  bool IsActive(std::string_view activityType) const override {
    return LevelDataModel::Instance().IsActivityActive(std::string(activityType));
  }
  bool AnyActive() const override { return LevelDataModel::Instance().HasActivityActive(); }
};

struct TileRewards : TileRewardsPort {
  int LevelIndex() const override { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); }
  SpritePtr TileSprite(int tileId) const override { return SkinDataModel::Instance().GetTileSprite(tileId); }
  void UnlockTile(int tileId) override { CollectionModel::Instance().UnlockTile(tileId); }
  // Goes through SetCurrSkinThemeID, so the theme is saved and the change is announced.
  void UseTheme(int themeId) override { SkinDataModel::Instance().UseSkinTheme(themeId); }
  int LivesRefillPrice() const override { return GlobalABTest::Instance().EnergyGemPrice(); }
};

}  // namespace

// The adapters have no state and do not refer to one another, so none relies on another being in
// place first.
void RegisterTileProgress() {
  tileRewards.Emplace<TileRewards>();
  levelActivities.Emplace<ActivitiesOfTheLevel>();
  configLevelProgress.Emplace<LevelProgress>();
  abTestGroups.Emplace<TestGroups>();
  biTileLevel.Emplace<LevelForAnalytics>();
  adsTileLevels.Emplace<LevelsForAds>();
}

}  // namespace velmora
