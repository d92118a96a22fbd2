#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "economy/economy_test.h"
#include "engine/canvas/text.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/chests/yellow_hat.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/activities/triple_match_records.h"
#include "triplematch/level_fixture.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchChests : public EconomyTest {
 protected:
  static StorageStarChest_TM& Stars() { return RcModel::StorageTMatch().StarChestTM(); }
  static StorageLevelChest_TM& Levels() { return RcModel::StorageTMatch().LevelChestTM(); }
  static const Rc::Global& Global() { return TMatchConfigManager::Instance().GlobalConfig(); }

  // The lobby's chest buttons, on a plain copy of its layout.
  template <class Chest>
  Ref<Chest> Button(std::string_view path) {
    if (!_lobby) {
      _lobby = Instantiate("ZoderurAzedozo/RcSystem/UIRcMain/UIMain", UIRoot::Instance().mRootCanvas->GetNode().Get());
    }
    return _lobby->Child(path)->Add<Chest>();
  }
  static std::string Count(const Ref<RcChestLobby>& chest) {
    return chest->OwnNode().Child<Text>("BG/Text")->GetText();
  }
  static void Won(float left) {
    auto level = std::make_shared<RcLevelData>();
    level->win = true;
    level->LastTimes = left;
    level->LayoutTMCfg.emplace();
    level->LayoutTMCfg->LevelTimes = 100;
    EventDispatcher::Instance().DispatchEventImmediately(
        TMatchResultExecuteEvent(level, TMatchResultExecuteType::Last));
  }

  Ref<Node> _lobby;
};

TEST_F(TMatchChests, StarsFillTheChestWhichOpensItsRewardsAndCarriesTheRestOver) {
  RcModel::StorageTMatch().SetMainLevel(Global().StarChestUnlcok);
  Stars().SetTotalStars(7);
  const auto chest = Button<RcGiftBoxLobbyUI>("Root/ButtonStars");
  ASSERT_TRUE(chest->Shown());
  EXPECT_EQ(Count(chest), "7/10");
  EXPECT_FALSE(chest->IsFull());
  // A win with most of the time left brings three stars, after the "+3" has shown.
  Won(90);
  EXPECT_TRUE(chest->InAction());
  StepSeconds(1.5);
  EXPECT_FALSE(chest->InAction());
  EXPECT_EQ(Count(chest), "10/10");
  Won(90);
  StepSeconds(1.5);
  EXPECT_EQ(Count(chest), "13/10");
  ASSERT_TRUE(chest->IsFull());

  chest->OnChestButtonClicked();
  Settle();
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<RcGetStarsReward>();
  ASSERT_TRUE(window);
  window->ContinueOnClick();
  Settle();
  EXPECT_EQ(Stars().TotalStars(), 3);
  EXPECT_EQ(Stars().CurIndex(), 1);
  EXPECT_EQ(Count(chest), "3/20");
  // The first group always gives coins.
  EXPECT_GE(Items().GetNum(kCash), 50);
}

TEST_F(TMatchChests, TheLevelChestCountsWinsNamesItsLevelAndStartsAtOneOnItsUnlockLevel) {
  const int unlock = Global().LevelChestUnlcok;
  RcModel::StorageTMatch().SetMainLevel(unlock);
  RcLevelGiftBoxMod::Instance().InitModel();
  EXPECT_EQ(Levels().TotalLevel(), 1);
  RcLevelGiftBoxMod::Instance().InitModel();
  EXPECT_EQ(Levels().TotalLevel(), 1);

  const auto chest = Button<RcLevelGiftBoxLob>("Root/ButtonGradeBox");
  Won(10);
  Step();
  EXPECT_EQ(Count(chest), "2/5");
  // A lost level and the other steps count nothing.
  auto lost = std::make_shared<RcLevelData>();
  EventDispatcher::Instance().DispatchEventImmediately(TMatchResultExecuteEvent(lost, TMatchResultExecuteType::Last));
  EventDispatcher::Instance().DispatchEventImmediately(TMatchResultExecuteEvent(lost, TMatchResultExecuteType::Star));
  EXPECT_EQ(Levels().TotalLevel(), 2);

  // Chest 3 (of 10 levels) at 4 done, at level 12: full at level 18.
  Levels().SetCurIndex(2);
  Levels().SetTotalLevel(4);
  RcModel::StorageTMatch().SetMainLevel(12);
  chest->UpdateProgress(false);
  chest->OnChestButtonClicked();
  Settle();
  const auto info = UIManagerForRcOnly::Instance().GetOpenedWindow<RcLevelGiftBoxPopUp>();
  ASSERT_TRUE(info);
  EXPECT_NE(info->OwnNode().Child<Text>("Root/InsideGroup/HelpText")->GetText().find("18"), std::string::npos);
}

TEST(TMatchChestDraws, EachGroupGivesAtMostOneRewardAndWeightsBelowAHundredMayGiveNone) {
  Rc::ChestRow row;
  row.RandomRewardID1 = {1, 2};
  row.RandomRewardCnt1 = {10, 20};
  row.RandomRewardPro1 = {50, 50};
  row.RandomRewardID2 = {3};
  row.RandomRewardCnt2 = {30};
  row.RandomRewardPro2 = {0};
  // A weight without its item gives nothing.
  row.RandomRewardID3 = {};
  row.RandomRewardCnt3 = {};
  row.RandomRewardPro3 = {100};
  Random::Seed(7);
  for (int i = 0; i < 50; ++i) {
    const auto rewards = RcChestLobby::Draw(row);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(rewards[0].id == 1 || rewards[0].id == 2);
    EXPECT_EQ(rewards[0].cnt, rewards[0].id * 10);
  }
}

TEST_F(TMatchChests, TheHattersRowIsTheLastWhoseStreakIsReached) {
  RcChestConfigManager& rows = RcChestConfigManager::Instance();
  EXPECT_FALSE(rows.GetYellowHatByTimes(0));
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {9, 4}};
  for (const auto& [streak, id] : cases) EXPECT_EQ(rows.GetYellowHatByTimes(streak)->Id, id) << streak;
  // The chests' rows come round again.
  const size_t n = rows.StarChestList().size();
  EXPECT_EQ(rows.GetStarChestReward(static_cast<int>(n)), rows.GetStarChestReward(0));
}

class TMatchHatter : public TMatchLevelTest {
 protected:
  static StorageGoldenHatter& Hatter() { return RcModel::StorageTMatch().GoldenHatter(); }
  static int Lying(int kind) {
    int n = 0;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) n += item->Id() == kind;
    return n;
  }
};

TEST_F(TMatchHatter, ACarriedStreakDropsItsRowsItemsAndAWinStoresItOneHigher) {
  const int unlock = TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
  Hatter().SetWinningStreakCnt(2);
  Enter(unlock + 1);
  ASSERT_TRUE(RcYellowHatStm::HasInstance());
  StepSeconds(1.2);
  EXPECT_EQ(RcYellowHatStm::Instance().GoldenHatterMarkValue, 2);
  // Taken into the level: a loss now would leave nothing stored.
  EXPECT_EQ(Hatter().WinningStreakCnt(), 0);
  EXPECT_EQ(Lying(50022), 1);
  EXPECT_EQ(Lying(50023), 1);
  EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kWin);
  EXPECT_EQ(Hatter().WinningStreakCnt(), 3);
}

// Two levels below the unlock the hatter's guide gets three lightning items, laid inside the box a unit from its walls.
// Where they are laid is looked at in the frame that lays them: the pile's physics moves them on from there, by as
// much as the pile around them happens to push.
TEST_F(TMatchHatter, TwoLevelsBelowItsUnlockThreeLightningItemsLieInsideTheBoxForTheGuide) {
  const int unlock = TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
  Enter(unlock - 2);
  constexpr int kLightning = RcYellowHatStm::LightingItemId;
  std::set<const RcBaseItem*> before;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) before.insert(item.get());
  const auto dropped = [&] {
    std::vector<RcItemPtr> items;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      if (!before.contains(item.get())) items.push_back(item);
    }
    return items;
  };
  ASSERT_TRUE(StepUntil([&] { return !dropped().empty(); }, 1.2));
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const std::vector<RcItemPtr> laid = dropped();
  for (const RcItemPtr& item : laid) {
    ASSERT_EQ(item->Id(), kLightning);
    const Vec3 at = item->obj()->Position();
    EXPECT_GE(at.x, env.SceneBoundMin.x + 1 - 0.01f);
    EXPECT_LE(at.x, env.SceneBoundMax.x - 1 + 0.01f);
    EXPECT_GE(at.z, env.SceneBoundMin.z + 1 - 0.01f);
    EXPECT_LE(at.z, env.SceneBoundMax.z - 1 + 0.01f);
  }
  EXPECT_EQ(laid.size(), 3u);
  StepSeconds(0.2);
  EXPECT_EQ(Lying(RcYellowHatStm::ClockItemId), 0);
}

// Each of the hatter's two guides points at the first of its three items and lets nothing else be held, so once the
// pile has settled around it that item must never lie wholly under others. VELMORA_GUIDE_SEEDS deals more layouts.
TEST_F(TMatchHatter, TheGuidedItemShowsToAFingerOnceThePileSettles) {
  const int unlock = TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
  const char* more = std::getenv("VELMORA_GUIDE_SEEDS");
  const int seeds = more && std::atoi(more) > 0 ? std::atoi(more) : 20;
  for (const auto& [level, kind] :
       {std::pair{unlock - 2, RcYellowHatStm::LightingItemId}, std::pair{unlock - 1, RcYellowHatStm::ClockItemId}}) {
    int hidden = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      if (RcSystem::LevelCtl) _level.Exit();
      _driving.Stop();
      Random::Seed(seed);
      Enter(level);
      if (HasFatalFailure()) return;
      std::set<const RcBaseItem*> before;
      for (const auto& item : MatchItemSystemTM::Instance().Items()) before.insert(item.get());
      RcItemPtr guided;
      ASSERT_TRUE(StepUntil(
          [&] {
            for (const auto& item : MatchItemSystemTM::Instance().Items()) {
              if (!guided && !before.contains(item.get())) guided = item;
            }
            return guided != nullptr;
          },
          1.2));
      ASSERT_EQ(guided->Id(), kind);
      StepSeconds(2);
      const bool shows = UncoveredScreenPoint(guided).has_value();
      hidden += !shows;
      EXPECT_TRUE(shows) << "level " << level << " seed " << seed;
    }
    std::printf("level %d: the guided item lay hidden in %d of %d layouts\n", level, hidden, seeds);
  }
}

// A guide over a level shows once what the level's start brings into the pile has come to rest, and nothing lying there
// falls, flies or rolls away under it: the hatter's first guide points at an item dropped in a second after the start,
// and the windmill's comes on the level after the lightning's, which, chosen once, strikes the pile at every start.
TEST_F(TMatchHatter, ALevelsGuideShowsOnceThePileHasComeToRest) {
  // Faster than this, a player sees an item move; a settled pile rocks more slowly.
  constexpr float kSeenSpeed = 1.5f, kSeenTurn = 2;
  const auto fastest = [] {
    Vec2 most{0};
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      const Ref<Rigidbody> body = item->Body();
      if (item->OperState != RcBaseItem::OperStateType::Scene || !body) continue;
      most = glm::max(most, Vec2(glm::length(body->Velocity()), glm::length(body->AngularVelocity())));
    }
    return most;
  };
  const int unlock = TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
  // The windmill's first: its target is a button of the level's bar, which registers with the guides as it opens.
  const struct {
    int level;
    bool lightning;
    std::string_view guide;
  } cases[] = {{9, true, "GUIDE_113"}, {unlock - 2, false, "GUIDE_121"}};
  for (const auto& [level, lightning, guide] : cases) {
    if (RcSystem::LevelCtl) _level.Exit();
    _driving.Stop();
    const auto guides = std::make_shared<MatchGuideSubSystemTM>();
    guides->ToGlobal();
    RcModel::StorageTMatch().LevelBoost().SetUseLighting(lightning);
    if (lightning) ItemModel::Instance().PayAndGet(RcModel::kLighting, 1);
    Random::Seed(1);
    Enter(level);
    if (HasFatalFailure()) return;
    ASSERT_EQ(guides->GetCurGuideId(), guide) << "level " << level;
    ASSERT_TRUE(StepUntil([] { return GuideView::Get() != nullptr; }, 10)) << guide;
    // Two seconds of it: the lightning strikes a second after the start.
    for (int frame = 0; frame < 120; ++frame) {
      const Vec2 most = fastest();
      ASSERT_TRUE(most.x < kSeenSpeed && most.y < kSeenTurn)
          << guide << ", frame " << frame << " of it: " << most.x << " units and " << most.y << " radians a second";
      Step();
    }
    if (lightning) EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kLighting), 0) << "the lightning struck";
    guides->FinishCurrent();
  }
}

}  // namespace
}  // namespace velmora
