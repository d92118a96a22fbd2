/*
 * Checks the shipped triple-match tables and assets, then plays one level through the real state
 * system. The table tests walk whole lists (items, layouts, levels, generated bands, target and
 * group designs) and follow the ids between them, so a row that points at nothing fails here.
 * Later tests ask the model singleton for revive rows and layouts, which depend on the progress
 * held in storage. The last test enters a level, drives it with dispatched events and compares the
 * stored progress before and after. It has to exit the level and take its listeners off again,
 * because the dispatcher is shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/resources_manager.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/layout/layout.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_sub_system.h"
#include "support/content_test.h"

namespace velmora {
namespace {

// Storage is launched in the constructor, so it is up before a test body touches
// RcModel::StorageTMatch() or asks the model for something that depends on stored progress.
class TMatchContent : public ContentTest {
 protected:
  TMatchContent() { LaunchSubSystem<StorageSubSystem>(); }
  static TMatchConfigManager& Tables() { return TMatchConfigManager::Instance(); }
};

TEST_F(TMatchContent, ItemKindsHaveModelsAndSpreadOverThemesAndColours) {
  std::set<int> themes;
  std::map<int, int> colours;
  int usable = 0;
  for (const auto& item : Tables().ItemRcList()) {
    std::string name = item->PrefabName;
    // Prefab files carry the name in capitals while the table may not, so a row named "ab" is
    // looked up as "RcItem_AB".
    for (char& c : name) c = static_cast<char>(std::toupper(c));
    EXPECT_TRUE(Assets::TryFind<Layout>("ZoderurAzedozo/RcMain/Item/Prefabs/RcItem_" + name)) << item->Id;
    EXPECT_GE(item->Layer, 1);
    EXPECT_LE(item->Layer, 4);
    // A forbidden kind still needs a prefab and a layer from 1 to 4, but it must not help to reach
    // the minimum numbers below.
    if (item->Forbid) continue;
    ++usable;
    themes.insert(item->ThemeId);
    ++colours[item->ColorClass()];
  }
  EXPECT_GE(usable, 60);
  EXPECT_GE(themes.size(), 8u);
  // Exactly ten colour classes, with 0 not among them, and at least four usable kinds in each. A
  // new class or a thinly filled one fails here even when the total of usable kinds is high
  // enough.
  EXPECT_EQ(colours.size(), 10u);
  EXPECT_FALSE(colours.contains(0));
  for (const auto& [colour, kinds] : colours) EXPECT_GE(kinds, 4) << colour;
  ASSERT_TRUE(Tables().FindItem(71));
  // These two rows must exist as items, yet stay forbidden, and each names its own id as its
  // booster.
  for (const int standIn : {50022, 50023}) {
    const auto item = Tables().FindItem(standIn);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->Forbid);
    EXPECT_EQ(item->BoosterId, standIn);
  }
}

TEST_F(TMatchContent, EveryLayoutHoldsTogetherAndEveryLevelHasBothLayouts) {
  for (const auto& layout : Tables().LayoutRcList()) {
    // A fresh list for each layout, so that the faults printed beside an id belong to that layout
    // alone.
    std::vector<std::string> faults;
    EXPECT_TRUE(RcModel::CheckLayoutValid(Tables().LayoutRcList(), Tables().ItemRcList(), layout->Id, &faults));
    EXPECT_EQ(faults, std::vector<std::string>()) << layout->Id;
    EXPECT_GT(layout->LevelTimes, 0) << layout->Id;
    if (layout->SpecialType == 1) EXPECT_TRUE(Tables().FindLayout(layout->SpecialEasierLayoutId)) << layout->Id;
  }
  // Sets of level ids, so several rows for one level count once. A group without rows gets an
  // empty set from operator[] below and fails on its size.
  std::map<int, std::set<int>> levelsOfGroup;
  for (const auto& level : Tables().LevelList()) {
    EXPECT_TRUE(Tables().FindLayout(level->LayoutId)) << level->Id;
    EXPECT_TRUE(Tables().FindLayout(level->EasierLayoutId)) << level->Id;
    levelsOfGroup[level->LevelUserGroup].insert(level->LevelId);
  }
  for (const int group : {100, 300}) EXPECT_GE(levelsOfGroup[group].size(), 30u) << group;

  int special = 0;
  for (const auto& layout : Tables().LayoutRcList()) special += layout->SpecialType == 1;
  EXPECT_GE(special, 10);
}

TEST_F(TMatchContent, FirstLevelHoldsNineItemsAndTheBoostLevelThreeOtherKinds) {
  const int boostLevel = Tables().GlobalConfig().MatchLevelBoosterUnlock2;
  // Must lie past level 1, or the two rules in the loop would fall on the same level.
  ASSERT_GT(boostLevel, 1);
  for (const auto& level : Tables().LevelList()) {
    for (const int id : {level->LayoutId, level->EasierLayoutId}) {
      const auto layout = Tables().FindLayout(id);
      ASSERT_TRUE(layout);
      if (level->LevelId == 1) {
        // The first level is fixed completely: three of kind 71 as the target plus six others make
        // nine. NormalItemCnt is optional, and an unset list adds nothing to the total.
        int total = 0;
        for (const int count : layout->TargetItemCnt) total += count;
        for (const int count : layout->NormalItemCnt.value_or(Rc::IntList())) total += count;
        EXPECT_EQ(total, 9);
        EXPECT_EQ(layout->TargetItemId, (Rc::IntList{71}));
        EXPECT_EQ(layout->TargetItemCnt, (Rc::IntList{3}));
      }
      if (level->LevelId == boostLevel) EXPECT_GE(layout->NormalItemId.value_or(Rc::IntList()).size(), 3u);
    }
  }
}

// The bands take over from the level after the last designed one.
TEST_F(TMatchContent, GeneratedBandsGroupsAndTargetsCoverEveryLevel) {
  int lastDesigned = 0;
  // Takes the highest id instead of the last row, so the order of the level table does not matter.
  for (const auto& level : Tables().LevelList()) lastDesigned = std::max(lastDesigned, level->LevelId);
  EXPECT_GE(lastDesigned, 30);
  // Each band must start right after the one before it, in table order. If the last designed level
  // were 30, the first band would have to start at 31; a band ending at 40 then asks for 41 next.
  // A gap, an overlap or a swapped pair breaks the chain, and the last band has to end at 99999.
  int next = lastDesigned + 1;
  for (const auto& band : Tables().LayoutDesignList()) {
    EXPECT_EQ(band->LevelMin, next);
    EXPECT_GE(band->TargetCntMin, 2);
    next = band->LevelMax + 1;
  }
  EXPECT_EQ(next, 100000);
  std::set<int> difficulties;
  for (const auto& target : Tables().TargetDesignList()) difficulties.insert(target->Difficulty);
  EXPECT_EQ(difficulties, (std::set<int>{1, 2, 3}));
  std::set<int> groups;
  for (const auto& group : Tables().LayoutGroupDesignList()) {
    groups.insert(group->LevelUserGroup);
    for (const float garble : {group->GarbleNormalValue, group->GarbleHardValue, group->GarbleDemonValue}) {
      EXPECT_LE(garble, 1.0f);
    }
  }
  EXPECT_EQ(groups, (std::set<int>{100, 300}));
}

TEST_F(TMatchContent, EverySoundTheLevelPlaysAndItsMusicAreThere) {
  for (const char* sound : {"tm0_Yx_Botton_tip", "sfx_button_m", "Yx_Level_item", "Yx_Matche", "Yx_Magnet", "Yx_Broom",
                            "Yx_Wind", "Yx_Freeze", "Yx_Clock", "Yx_Lighting"}) {
    EXPECT_TRUE(ResourcesManager::Instance().LoadResource<AudioClip>(std::string(RcModel::kSoundFolder) + sound))
        << sound;
  }
  EXPECT_TRUE(ResourcesManager::Instance().LoadResource<AudioClip>(StateRc::kLevelMusic));
  // A sound that cannot be found gives -1 and does not throw.
  EXPECT_EQ(RcModel::Instance().PlaySound("Yx_NoSuchSound"), -1);
}

TEST_F(TMatchContent, ReviveRowsFollowTheContinuesTaken) {
  struct Case {
    int type, times, cost, firstReward;
  };
  // The price climbs with the continues already taken: type 1 costs 300 at none, 600 at one and
  // 900 at five. The first reward depends on the type and stays the same as the price rises. A
  // type without rows, such as 3, gives null.
  for (const Case c :
       {Case{1, 0, 300, 50028}, {1, 1, 600, 50028}, {1, 5, 900, 50028}, {2, 0, 300, 50030}, {2, 2, 900, 50030}}) {
    const auto row = RcModel::Instance().GetRevive(c.type, c.times);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ReviveCost, c.cost) << c.type << " " << c.times;
    EXPECT_EQ(row->RewardID.front(), c.firstReward);
  }
  EXPECT_FALSE(RcModel::Instance().GetRevive(3, 0));
}

TEST_F(TMatchContent, ChoosesTheEasierLayoutAfterEnoughFailures) {
  const int group = RcModel::Instance().GetGroupId();
  EXPECT_TRUE(group == 100 || group == 300);
  const auto level = RcModel::Instance().GetLevel(2);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->LevelUserGroup, group);
  // The switch happens exactly at the threshold. With a threshold of 3, two failures still give
  // the normal layout and the third gives the easier one.
  RcModel::StorageTMatch().SetMainLevelFailCnt(level->ReduceGradeThreshold - 1);
  EXPECT_EQ(RcModel::Instance().ChooseLayout(2)->Id, level->LayoutId);
  RcModel::StorageTMatch().SetMainLevelFailCnt(level->ReduceGradeThreshold);
  EXPECT_EQ(RcModel::Instance().ChooseLayout(2)->Id, level->EasierLayoutId);
  // One past the last band, so there is no layout to choose.
  EXPECT_FALSE(RcModel::Instance().ChooseLayout(100000));
}

TEST_F(TMatchContent, LayoutCheckStopsAtTheFirstBrokenRuleAndNamesEveryStrayKind) {
  // Builds a table of one row. The id is forced to 9 because every case is checked under that id
  // and the expected texts contain it.
  const auto layout = [](Rc::LayoutRc row) {
    row.Id = 9;
    return Rows<Rc::LayoutRc>{std::make_shared<const Rc::LayoutRc>(std::move(row))};
  };
  struct Case {
    Rows<Rc::LayoutRc> layouts;
    std::vector<std::string> faults;
  };
  // Each early case breaks one rule and expects one text, since the check returns at the first
  // broken rule of that part. In the random case two kinds are listed but up to 3 may be picked.
  // The last case also has a normal count of 0, and no fault is expected for it; its two texts
  // follow the order of the target ids.
  const Case cases[] = {
      {{}, {"layout : 9 can not find"}},
      {layout({.TargetItemId = {71, 3}, .TargetItemCnt = {3}}), {"layout : 9 TargetItemId.size != TargetItemCnt.size"}},
      {layout({.TargetItemId = {71, 3}, .TargetItemCnt = {3, 0}}), {"layout : 9 TargetItemCnt index 1, value is 0"}},
      {layout({.TargetItemId = {71, 71}, .TargetItemCnt = {3, 3}}), {"layout : 9 TargetItemId has same value!"}},
      {layout({.TargetItemId = {71}, .TargetItemCnt = {3}, .NormalItemId = Rc::IntList{3}}),
       {"layout : 9 NormalItemId.size != NormalItemCnt.size"}},
      {layout({.LevelType = 2,
               .TargetItemId = {71},
               .TargetItemCnt = {3},
               .RandomItemId = {3, 4},
               .RandomItemCnt = {3, 3},
               .RandomItemCntRange = {0, 0},
               .RandomItemMustHold = {1, 1},
               .RandomItemIdCntMax = 3}),
       {"layout : 9 RandomItemIdCntMax > RandomItemId.Count"}},
      // Past the counts, every unknown kind and every target among the others is named.
      {layout({.TargetItemId = {71, 99991},
               .TargetItemCnt = {3, 3},
               .NormalItemId = Rc::IntList{99992},
               .NormalItemCnt = Rc::IntList{3}}),
       {"layout : 9 TargetItemId : 99991 can not find in items",
        "layout : 9 NormalItemId : 99992 can not find in items"}},
      {layout({.TargetItemId = {71, 3},
               .TargetItemCnt = {3, 3},
               .NormalItemId = Rc::IntList{71, 3},
               .NormalItemCnt = Rc::IntList{3, 0}}),
       {"layout : 9 TargetItemId : 71 should not exist in NormalItemId",
        "layout : 9 TargetItemId : 3 should not exist in NormalItemId"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    EXPECT_FALSE(RcModel::CheckLayoutValid(c.layouts, Tables().ItemRcList(), 9, &faults));
    // Compares the whole list, so an extra fault, a missing one or a different order fails too.
    EXPECT_EQ(faults, c.faults);
  }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(TMatchContent, ALevelRunsFromPrepareToPlayAndEndsOnceWhenItsTargetsAreDone) {
  RcModel::StorageTMatch().SetMainLevel(2);
  RcModel::StorageTMatch().SetMainLevelFailCnt(0);
  int starts = 0, wins = 0;
  // Kept in named variables because the same listeners are handed to RemoveEventListener at the
  // end. They hold references to the local counters.
  const EventDispatcher::Listener onStart = [&](const BaseEvent&) { ++starts; };
  const EventDispatcher::Listener onWin = [&](const BaseEvent&) { ++wins; };
  EventDispatcher::Instance().AddEventListener(TMatchEvents::kStart, onStart);
  EventDispatcher::Instance().AddEventListener(TMatchEvents::kWin, onWin);

  FsmParsForRc enter;
  enter.level = 2;
  enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(2);
  ASSERT_TRUE(enter.LayoutRcCfg);
  RcSystem level;
  level.Enter(enter);
  ASSERT_TRUE(RcSystem::LevelCtl);
  // Entering already counts as a failure, so a level that is left halfway stays counted; only the
  // win below sets it back to 0.
  EXPECT_EQ(RcModel::StorageTMatch().MainLevelFailCnt(), 1);
  EXPECT_FLOAT_EQ(RcSystem::LevelCtl->LevelData().LastTimes, static_cast<float>(enter.LayoutRcCfg->LevelTimes));
  // There may be no current state yet, hence the null test before its type is read.
  ASSERT_TRUE(StepUntil([] {
    const auto* state = MatchStateSystemTM::Instance().CurrentState();
    return state && state->Types() == TcStateTypes::Play;
  }));
  Step();
  EXPECT_EQ(starts, 1);

  // All three events go out before the next step. The repeated finish must not win twice, and
  // running out of space after the targets are done must not turn the win into a loss.
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kSpaceout);
  Step(2);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(RcSystem::LevelCtl->LevelData().win);
  // The win moves the stored level from 2 to 3.
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 3);
  EXPECT_EQ(RcModel::StorageTMatch().MainLevelFailCnt(), 0);
  EXPECT_EQ(MatchStateSystemTM::Instance().CurrentState()->Types(), TcStateTypes::Destory);
  level.Exit();
  EXPECT_FALSE(RcSystem::LevelCtl);
  EventDispatcher::Instance().RemoveEventListener(TMatchEvents::kStart, onStart);
  EventDispatcher::Instance().RemoveEventListener(TMatchEvents::kWin, onWin);
}

}  // namespace
}  // namespace velmora
