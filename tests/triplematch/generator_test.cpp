/*
 * Tests the levels that are generated once the designed ones run out. The model draws a level on
 * first request, stores it as JSON in the preferences under a key for that level, and plans
 * difficulties ahead in keys of their own. The tests therefore control three things: the random
 * seed, the preferences and the life of the model, where a new model stands for a restart of the
 * game. They check the rules of a drawn layout, the cycle of difficulties, and when a stored level
 * is reused, drawn again or forgotten.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_sub_system.h"
#include "support/content_test.h"

namespace velmora {
namespace {

using Cfg = RcModel::TMatchDynamicCfg;

class TMatchGenerator : public ContentTest {
 protected:
  TMatchGenerator() { LaunchSubSystem<StorageSubSystem>(); }
  static TMatchConfigManager& Tables() { return TMatchConfigManager::Instance(); }
  // 0 stands for a level that has no planned difficulty yet.
  static int PlannedDifficulty(int level) {
    return Preferences::GetInt(fmt::format(fmt::runtime(RcModel::TMatchCacheKeyDynamicN), level), 0);
  }
  // Drawn layouts share one fixed id for the normal version, so a different id means the layout
  // was taken from the table.
  static bool IsSpecial(const Cfg& cfg) { return cfg.NormalLayoutRc->Id != Cfg::TMatchDynamicNormalLayoutId; }
  static int Total(const Rc::LayoutRc& layout) {
    int total = 0;
    for (const int count : layout.TargetItemCnt) total += count;
    for (const int count : layout.NormalItemCnt.value_or(Rc::IntList())) total += count;
    for (const int count : layout.RandomItemCnt) total += count;
    return total;
  }
};

TEST_F(TMatchGenerator, GeneratedLevelsHoldTogetherAndTheEasierOneDiffersOnlyInItsOtherKinds) {
  for (const int seed : {1, 2, 3}) {
    Random::Seed(seed);
    // Stored levels would otherwise come back from the previous seed and nothing new would be
    // drawn. The new model below drops the copies in memory for the same reason.
    Preferences::DeleteAll();
    RcModel model;
    for (int level = 31; level <= 130; ++level) {
      SCOPED_TRACE(fmt::format("seed {} level {}", seed, level));
      ASSERT_TRUE(model.isDynamicCfg(level));
      const Cfg* cfg = model.GetDynamicCfg(level);
      ASSERT_TRUE(cfg && cfg->Level && cfg->NormalLayoutRc && cfg->EasierLayoutRc);
      EXPECT_EQ(cfg->Level->LevelId, level);
      // Compares pointers: the lookups must return the very rows of the generated level, not equal
      // copies.
      EXPECT_EQ(model.GetLevel(level), cfg->Level);
      EXPECT_EQ(model.GetLayout(level, cfg->Level->LayoutId), cfg->NormalLayoutRc);
      EXPECT_EQ(model.GetLayout(level, cfg->Level->EasierLayoutId), cfg->EasierLayoutRc);
      // A special layout comes from the layout table, so the rules for drawn layouts below do not
      // apply to it.
      if (IsSpecial(*cfg)) continue;
      const Rc::LayoutRc& normal = *cfg->NormalLayoutRc;
      const Rc::LayoutRc& easier = *cfg->EasierLayoutRc;
      // The check looks a layout up by id in the list it is given, and drawn layouts are not in
      // the tables, so the pair is passed as a small table.
      const Rows<Rc::LayoutRc> both{cfg->NormalLayoutRc, cfg->EasierLayoutRc};
      std::vector<std::string> faults;
      EXPECT_TRUE(RcModel::CheckLayoutValid(both, Tables().ItemRcList(), normal.Id, &faults));
      EXPECT_TRUE(RcModel::CheckLayoutValid(both, Tables().ItemRcList(), easier.Id, &faults));
      EXPECT_EQ(faults, std::vector<std::string>());
      // Every kind once, every target with a triple, none forbidden.
      std::set<int> kinds;
      // Counts every listed id, while the set keeps distinct ones. A kind that appears twice, even
      // once as target and once among the others, makes the set smaller than the count.
      size_t listed = 0;
      for (const Rc::IntList* ids : {&normal.TargetItemId, &normal.NormalItemId.value(), &normal.RandomItemId}) {
        listed += ids->size();
        for (const int id : *ids) {
          kinds.insert(id);
          EXPECT_FALSE(RcModel::GetItem(id)->Forbid) << id;
        }
      }
      EXPECT_EQ(kinds.size(), listed);
      EXPECT_GE(normal.TargetItemId.size(), 2u);
      for (const int count : normal.TargetItemCnt) EXPECT_GE(count, 3);
      for (const int count : normal.NormalItemCnt.value()) EXPECT_GE(count, 3);
      EXPECT_EQ(easier.TargetItemId, normal.TargetItemId);
      EXPECT_EQ(easier.TargetItemCnt, normal.TargetItemCnt);
      EXPECT_EQ(easier.LevelTimes, normal.LevelTimes);
      EXPECT_EQ(normal.LevelTimes % 5, 0);
      // At least 3 per item, in steps of 5: a layout of 61 items needs 183 or more, so 185 is the
      // smallest time that passes.
      EXPECT_GE(normal.LevelTimes, Total(normal) * 3);
      if (normal.DifficultyMark == 3) {
        // Every random kind must stand, three of each.
        EXPECT_EQ(normal.LevelType, 2);
        EXPECT_EQ(normal.RandomItemIdCntMin, static_cast<int>(normal.RandomItemId.size()));
        EXPECT_EQ(normal.RandomItemIdCntMax, normal.RandomItemIdCntMin);
        for (const int count : normal.RandomItemCnt) EXPECT_EQ(count, 3);
        for (const int hold : normal.RandomItemMustHold) EXPECT_EQ(hold, 1);
        // Together with the minimum of 3 above, this means more than 3 of each normal kind on a
        // demon level.
        for (const int count : normal.NormalItemCnt.value()) EXPECT_NE(count, 3);
      } else {
        // Fewer of the other kinds; a demon level's easier pool may come out larger.
        EXPECT_LE(Total(easier), Total(normal));
        EXPECT_EQ(normal.LevelType, 1);
        EXPECT_TRUE(normal.RandomItemId.empty());
      }
    }
  }
}

TEST_F(TMatchGenerator, DifficultyCyclesAsPlannedAndASpecialLayoutNeverFollowsADemonLevel) {
  std::vector<RowPtr<Rc::LayoutRc>> specials;
  for (const auto& layout : Tables().LayoutRcList()) {
    const auto& groups = layout->SpecialUserGroup;
    // Only special layouts open to the player's group count. They keep the table order, because
    // the model is expected to use them in that order.
    if (layout->SpecialType == 1 && std::ranges::find(groups, RcModel::Instance().GetGroupId()) != groups.end()) {
      specials.push_back(layout);
    }
  }
  ASSERT_GE(specials.size(), 2u);
  Random::Seed(7);
  RcModel model;
  int level = 31, cycles = 0, specialsUsed = 0, previousMark = 1;
  while (level <= 400) {
    // A level without a planned difficulty plans a cycle: n normal levels, one hard, one demon.
    ASSERT_EQ(PlannedDifficulty(level), 0) << level;
    // This call writes the plan, so the test for an unplanned level has to come before it and the
    // reading of the plan after it.
    const Cfg* first = model.GetDynamicCfg(level);
    ASSERT_TRUE(first);
    // If four levels from 31 on are planned as 1, then 35 is hard, 36 is demon and the next cycle
    // starts at 31 + 4 + 2 = 37. With n = 0 the first level's own key says 2, which is the case
    // where the plan and the level played differ.
    int n = 0;
    while (PlannedDifficulty(level + n) == 1) ++n;
    EXPECT_EQ(PlannedDifficulty(level + n), 2) << level;
    EXPECT_EQ(PlannedDifficulty(level + n + 1), 3) << level;
    ++cycles;
    for (int j = level; j <= level + n + 1; ++j) {
      const Cfg* cfg = model.GetDynamicCfg(j);
      ASSERT_TRUE(cfg);
      const int mark = cfg->NormalLayoutRc->DifficultyMark;
      if (IsSpecial(*cfg)) {
        EXPECT_NE(previousMark, 3) << j;
        // Specials are used in turn and start over at the end: with three of them, the fourth use
        // takes index 3 % 3 = 0.
        EXPECT_EQ(cfg->NormalLayoutRc, specials[specialsUsed % specials.size()]) << j;
        ++specialsUsed;
      } else {
        // The level that plans the cycle plays normal, even when its own key says otherwise.
        EXPECT_EQ(mark, j == level ? 1 : PlannedDifficulty(j)) << j;
      }
      // Carried across cycles, since the level after a demon one is the first of the next cycle.
      previousMark = mark;
    }
    level += n + 2;
  }
  EXPECT_GT(cycles, 20);
  EXPECT_GT(specialsUsed, 2);
}

TEST_F(TMatchGenerator, AStoredLevelComesBackAfterARestartUntilItIsWonAndABrokenOneIsDrawnAgain) {
  Random::Seed(11);
  const std::string key = fmt::format(fmt::runtime(RcModel::TMatchCacheKeyDynamicCfg), 45);
  std::string json;
  RowPtr<Rc::LayoutRc> before;
  {
    RcModel model;
    before = model.GetDynamicCfg(45)->NormalLayoutRc;
    json = Preferences::GetString(key);
    ASSERT_FALSE(json.empty());
    // Under the names that earlier builds wrote and read.
    EXPECT_NE(json.find("\"EasyerLayoutRc\""), std::string::npos) << json.substr(0, 200);
  }
  // The new model has nothing in memory and must go to the preferences. The level is returned as a
  // copy because the model ends with the lambda.
  const auto restarted = [] {
    RcModel model;
    return *model.GetDynamicCfg(45);
  };
  // Another seed, so a level drawn anew would hardly match the stored one by chance.
  Random::Seed(12345);
  const Cfg again = restarted();
  EXPECT_EQ(again.NormalLayoutRc->TargetItemId, before->TargetItemId);
  EXPECT_EQ(again.NormalLayoutRc->TargetItemCnt, before->TargetItemCnt);
  EXPECT_EQ(again.NormalLayoutRc->NormalItemId, before->NormalItemId);
  EXPECT_EQ(again.NormalLayoutRc->LevelTimes, before->LevelTimes);
  EXPECT_EQ(Preferences::GetString(key), json);

  // Unreadable, or naming a kind the tables no longer have: drawn again, at the difficulty planned for it.
  const int planned = PlannedDifficulty(45);
  Cfg tampered;
  // The stray text is made from the stored level with only one target changed, so it parses well
  // and can be refused only for its unknown kind.
  FillFromJson(tampered, Json::Parse(json));
  Rc::LayoutRc layout = *tampered.NormalLayoutRc;
  layout.TargetItemId.front() = 99999;
  tampered.NormalLayoutRc = std::make_shared<const Rc::LayoutRc>(layout);
  const std::string stray = ToJsonText(tampered, {.skipNulls = true});
  for (const std::string& broken : {std::string("{not json"), stray}) {
    Preferences::SetString(key, broken);
    const Cfg drawn = restarted();
    ASSERT_TRUE(drawn.NormalLayoutRc);
    EXPECT_NE(Preferences::GetString(key), broken);
    // The plan has its own key and survives the broken level, so drawing again does not move the
    // cycle.
    EXPECT_EQ(PlannedDifficulty(45), planned);
    for (const int id : drawn.NormalLayoutRc->TargetItemId) EXPECT_TRUE(RcModel::GetItem(id)) << id;
  }

  // Winning forgets the stored level; this run keeps its copy.
  RcModel model;
  // Loads the level first, so that the model holds a copy when the win removes the stored text.
  model.GetDynamicCfg(45);
  RcModel::StorageTMatch().SetMainLevel(45);
  model.MainLevelFinish();
  EXPECT_FALSE(Preferences::HasKey(key));
  EXPECT_TRUE(model.GetDynamicCfg(45));
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 46);
}

TEST_F(TMatchGenerator, ADesignedLevelIsNeverGenerated) {
  RcModel model;
  const auto designed = model.GetLevel(5);
  ASSERT_TRUE(designed);
  EXPECT_NE(designed->LayoutId, Cfg::TMatchDynamicNormalLayoutId);
  EXPECT_FALSE(model.isDynamicCfg(5));
  // Asking for a designed level must leave no generated one behind in the preferences.
  EXPECT_FALSE(Preferences::HasKey(fmt::format(fmt::runtime(RcModel::TMatchCacheKeyDynamicCfg), 5)));
  EXPECT_TRUE(model.isDynamicCfg(31));
}

}  // namespace
}  // namespace velmora
