#pragma once

#include <string>

#include "liveops/core/config_hub/module_rows.h"

namespace velmora {
namespace LevelABTest {

struct Mapping {
  int Id = 0;
  int UserGroup = 0;
  int TestId = 0;

  FIELDS(Mapping, Id, UserGroup, TestId);
};

struct LevelTestConfig {
  int Id = 0;
  // Under this key the profile's A/B map holds the player's side.
  std::string AbtestKey;
  // Columns of the table of level counts: B for side 1, A for everyone else.
  std::string AbtestA;
  std::string AbtestB;

  FIELDS(LevelTestConfig, Id, AbtestKey, AbtestA, AbtestB);
};

}  // namespace LevelABTest

struct LevelABTestConfigManager : ConfigModule<LevelABTestConfigManager> {
  LevelABTestConfigManager() : ConfigModule({"config_levelabtest", "Configs/UserGroup/levelabtest", 57, 57}) {
    AddSheet<LevelABTest::Mapping>("Mapping");
    AddSheet<LevelABTest::LevelTestConfig>("LevelTestConfig");
  }
};

// Which A/B test steers the level groups of the tile game.
class LevelABTestManager : public Singleton<LevelABTestManager>,
                           public MappedConfig<LevelABTestConfigManager, LevelABTest::LevelTestConfig,
                                               LevelABTest::Mapping, &LevelABTest::Mapping::TestId> {};

}  // namespace velmora
