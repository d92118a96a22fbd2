/*
 * Plays the shipped level track through the level model, mostly without a board, and checks what
 * wins and losses leave behind: the passed count, coins, energy, group jumps and unlocked faces.
 * The helpers work on singletons that outlive a test, so the fixture resets the level type and the
 * reward mark, and changed switches are put back. Win and Lose both go through Enter, because a
 * result needs a level that has been begun and started.
 */
#include <gmock/gmock.h>

#include <optional>
#include <set>

#include "configs/m3_config_manager.h"
#include "drive/driver.h"
#include "drive/sketched_board.h"
#include "drive/tile_play.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "framework/events/sdk_events.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"
#include "game/tile/progress/collection_model.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/skin_data_model.h"
#include "liveops/core/modules/level_data_module.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

// The group that the run is in while level 20001 is played.
constexpr int kBreatherGroup = 101;

// The shipped track, played without a board.
class Progress : public EngineTest {
 protected:
  Progress() {
    game.StartInterface();
    keptHost.emplace(boardHost);
    // The level model lasts the process: a bonus level that an earlier test played last is not this test's.
    Level().SetLevelEnum(LevelEnum::Normal);
    Level().IsCollectReward = false;
  }

  static LevelDataModel& Level() { return LevelDataModel::Instance(); }
  static LevelGroupSystem& Groups() { return LevelGroupSystem::Instance(); }
  static StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  static int Enter() {
    Level().SetLevelEnum(LevelEnum::Normal);
    LevelDataHelper::BeginPlayLevel(Level().CurrLevelID);
    Level().GameStart(false);
    return Level().CurrLevelID;
  }

  static int Win() {
    // The id is taken before the victory, which moves CurrLevelID on: after 10001 is won it reads
    // 10002.
    const int id = Enter();
    Level().GameVictory();
    return id;
  }

  // Enters afresh at every call, so two losses and a win of one level count as three plays.
  static void Lose() {
    Enter();
    Level().GameFailed(QuitEnum::FailedQuit);
  }

  // Declared before keptHost, so that the host is put back while the game still exists: members
  // are destroyed in reverse order.
  Driver game{{.server = false}};
  // The game's own host, which the port holds once the game is wired, comes back after a test that plays a sketch:
  // the levels of the tests after it would otherwise play the sketch.
  std::optional<KeptPort<BoardHost>> keptHost;
};

TEST_F(Progress, TheTrackRunsInOrderWithBonusLevelsBetweenAndThenLoops) {
  // The switch lasts the process: the tests after this one jump groups again.
  const Kept keptJumps{Groups().IsCanJumpLevelGroup};
  Groups().IsCanJumpLevelGroup = false;
  std::vector<int> bonusAfter;
  for (int number = 1; number <= 365; ++number) {
    // A bonus level is played in between and does not advance number, so the track's expected ids
    // stay in step.
    if (Groups().IsBonusLevel()) {
      EXPECT_EQ(Win() / 1000, 98);
      EXPECT_TRUE(Level().IsCollectReward);
      bonusAfter.push_back(Groups().GetPassedLevelCount());
    }
    // Past level 240 the track repeats its second half: 241 gives 10121, 360 gives 10240 and 361
    // gives 10121 again. Running to 365 covers that second turn.
    ASSERT_EQ(Win(), number <= 240 ? 10000 + number : 10121 + (number - 241) % 120);
  }
  EXPECT_THAT(std::span(bonusAfter).first(2), testing::ElementsAre(15, 25));
  // More than 365 wins leave ten saved results, so the list is bounded.
  EXPECT_EQ(Profile().SavedLevelRets().Count(), 10);
  EXPECT_EQ(CollectionModel::Instance().UnlockTiles().size(), M3ConfigManager::Instance().TileConfigs().size());
  for (const int face : CollectionModel::Instance().UnlockTiles())
    EXPECT_TRUE(SkinDataModel::Instance().GetTileSprite(face));
}

TEST_F(Progress, ABonusLevelReachedByTheNextButtonIsNotCounted) {
  // Jumping to 15 leaves fourteen levels passed. The win makes fifteen, the first count that is
  // followed by a bonus level.
  Groups().DebugJumpLevel(15);
  Win();
  Level().VictoryNextLevelLogic();
  // Enter is not used here: it would set the level type back to Normal and begin a level by
  // itself, while the test must go on from what the next button left.
  Level().GameStart(false);
  Level().GameVictory();
  EXPECT_EQ(Groups().GetPassedLevelCount(), 15);
  EXPECT_FALSE(Groups().IsBonusLevel());
}

TEST_F(Progress, ChestsGoOnComingAfterTheTrack) {
  auto& loop = ActivityLeveldataManager::Instance();
  std::set<int> levelChests, stageChests;
  for (int passed = 241; passed <= 400; ++passed) {
    // An id of zero means no chest at that count and is left out. The sets drop repeats and keep
    // the ids in order for the comparison below.
    if (const int id = loop.GetCurLevelChestId(passed)) levelChests.insert(id);
    if (const int id = loop.GetCurStageChestId(passed)) stageChests.insert(id);
  }
  EXPECT_THAT(levelChests, testing::ElementsAre(41, 42, 43, 44, 45, 46, 47, 48));
  EXPECT_THAT(stageChests, testing::ElementsAre(16, 17));
  // The highest ids found must also have rows in the configs, or a chest would be announced that
  // cannot be looked up.
  EXPECT_TRUE(M3ConfigManager::Instance().GetLevelChestByID(48));
  EXPECT_TRUE(M3ConfigManager::Instance().GetStageChestByID(17));
}

TEST_F(Progress, AWinPaysOnceAndGivesTheLifeBack) {
  EnergyModel::Instance().SetEnergy(2);
  Win();
  // No Enter comes before this second victory, so it meets a level already won. Coins must still
  // equal one WinCoin, which relies on a wallet that starts empty, and energy must stand at 3, not
  // 4.
  Level().GameVictory();
  EXPECT_EQ(Coins(), M3ConfigManager::Instance().GetNumValue("WinCoin"));
  EXPECT_EQ(Profile().WinResData().ValueOr(ToInt(ResourceId::Key)), UserData::Instance().GetRes(ResourceId::Key));
  EXPECT_EQ(EnergyModel::Instance().EnergyNumber(), 3);
  EXPECT_EQ(Level().CurrLevelID, 10002);
}

TEST_F(Progress, EitherDungeonsUnlockHoldsTheWinBackUntilItIsForced) {
  SketchedBoard::Open(InRows("aaa"));
  WaitForBoard(game);
  for (const Dungeon dungeon : {Dungeon::Flower, Dungeon::Paris}) {
    const int passed = Groups().GetPassedLevelCount();
    // The call returns a reference, so this sets the manager's own flag, which must be cleared
    // again before the next round.
    M3GameManager::Instance().IsDungeonUnlock(dungeon) = true;
    Win();
    EXPECT_EQ(Groups().GetPassedLevelCount(), passed);
    M3GameManager::Instance().IsDungeonUnlock(dungeon) = false;
    // The forced call finishes the win that was held back, without entering the level again.
    Level().GameVictory(true);
    EXPECT_EQ(Groups().GetPassedLevelCount(), passed + 1);
  }
}

TEST_F(Progress, ASecondLayoutContinuesTheRun) {
  Groups().DebugJumpLevel(23);
  Enter();
  // The rest of the test means something only if level 23 has a second layout.
  ASSERT_GT(Level().GetCurrLayoutId(true), 0);
  Level().Update(2);
  Level().CheckGameVictory();
  EXPECT_FALSE(Level().IsGameOver);
  Level().GameStart(false);
  Level().Update(3);
  Level().UseItemSuccess(ToInt(ResourceId::Shuffle), 1);
  // The argument true selects the second layout. The shuffle was used there, so only that layout's
  // adjustment drops.
  EXPECT_EQ(Level().GetCurrAdjustLevel(false), 0);
  EXPECT_LT(Level().GetCurrAdjustLevel(true), 0);
  Level().CheckGameVictory();

  EXPECT_EQ(Groups().GetPassedLevelCount(), 23);
  // Two seconds pass in the first layout and three in the second: LevelTime runs over both,
  // Level2Time counts the second alone.
  EXPECT_FLOAT_EQ(Level().LevelRuntime->LevelTime, 5);
  EXPECT_FLOAT_EQ(Level().LevelRuntime->Level2Time, 3);
  EXPECT_EQ(Level().LevelRuntime->UseShuffleBoostTimes2, 1);
}

TEST_F(Progress, TwoFailuresEaseTheLevelAndMakeTheNextABreather) {
  Groups().DebugJumpLevel(20);
  Lose();
  // Read after the first loss, so that the drop by one can come only from the second.
  const int kinds = Level().GetGenDifficultyData(0, false).NumberOfCards;
  EXPECT_EQ(Profile().JumpInLevelGroup(), 0);
  Lose();
  EXPECT_EQ(Level().GetGenDifficultyData(0, false).NumberOfCards, kinds - 1);

  EXPECT_EQ(Win(), 10020);
  EXPECT_EQ(Groups().CurrentLevelGroup(), kBreatherGroup);
  // The breather takes the place of track level 21: the win after it is 10022.
  EXPECT_EQ(Win(), 20001);
  EXPECT_EQ(Profile().SavedLevelRets().Items().back(), "20001#2");
  EXPECT_EQ(Win(), 10022);
  EXPECT_THAT(Profile().LevelPassPlayCounts().Items(), testing::ElementsAre(3, 1, 1));
}

TEST_F(Progress, OnlyALowerReasonReplacesAPendingJump) {
  const auto reason = [] { return static_cast<LevelGroupEnum>(Profile().JumpCond4CurLevelGroup()); };
  Groups().DebugJumpLevel(21);
  Groups().TapPlay();
  EXPECT_EQ(reason(), LevelGroupEnum::None);
  // Moves the stored tap back by 72 hours in milliseconds, so that the next tap sees a gap of at
  // least that length.
  Profile().SetTapPlayTime(Profile().TapPlayTime() - 72 * 3600 * 1000);
  Groups().TapPlay();
  EXPECT_EQ(reason(), LevelGroupEnum::PlayIntervalMoreThan72Hours);

  Enter();
  Level().RecordResurrect(false);
  Level().GameFailed(QuitEnum::FailedQuit);
  EXPECT_EQ(reason(), LevelGroupEnum::FailOnceAfterUseDiamond);
  // Two failures in a row ask for a breather in the test above, but here they do not displace the
  // reason already pending.
  Lose();
  EXPECT_EQ(reason(), LevelGroupEnum::FailOnceAfterUseDiamond);
}

TEST_F(Progress, ALayoutPassedLatelyIsSkipped) {
  Groups().DebugJumpLevel(62);
  EXPECT_EQ(Win(), 10062);
  Profile().LevelGroupIndex().Set(2, 1);
  EXPECT_EQ(Groups().GetCurLevelID(), 10063);
}

TEST_F(Progress, FacesComeFromDifferentGroupsAndNewOnesComeAtOnce) {
  CollectionModel& collection = CollectionModel::Instance();
  const size_t groupCount = collection.UnlockTileDict().size();
  std::set<int> groups;
  // The set drops repeated groups, so its full size proves that no two faces share a group.
  for (const int face : Level().GetGenTiles(groupCount)) groups.insert(collection.GetTileGroupId(face));
  EXPECT_EQ(groups.size(), groupCount);
  // Asking for none still gives one face, and asking for more than are unlocked gives each
  // unlocked face once.
  EXPECT_EQ(Level().GetGenTiles(0).size(), 1u);
  EXPECT_THAT(Level().GetGenTiles(300), testing::UnorderedElementsAreArray(collection.UnlockTiles()));

  Groups().DebugJumpLevel(10);
  EXPECT_FALSE(collection.IsTileCollected(17));
  Win();
  EXPECT_THAT(Level().GetGenTiles(5), testing::IsSupersetOf({17, 18, 19, 20}));
  collection.UnlockTile(60);
  collection.UnlockTile(999);
  // The unlocked 60 comes first, while 999 is not dealt and 17 to 20, dealt once already, have
  // lost their precedence.
  EXPECT_THAT(Level().GetGenTiles(1), testing::ElementsAre(60));
}

TEST_F(Progress, PricesFollowTheTestGroupInTheProfile) {
  GlobalABTest& test = GlobalABTest::Instance();
  EXPECT_EQ(test.GetABConfigName("Price"), "Price_B");
  StorageManager::GetStorage<StorageCommon>()->Abtests().Set(ABTestDefine::GlobalABTest, "2");
  // The new group in the profile is followed by the event that ends a test request and by two
  // steps before the price is read.
  EventManager::Instance().Trigger<ABTestRequestFinishEvent>().Trigger();
  game.Step(2);
  EXPECT_EQ(test.ReviveCoinAmount(), M3ConfigManager::Instance().GetNumValue("ReviveCoinAmount_C"));
  EXPECT_EQ(test.PropAbtestGroup, 1);
}

}  // namespace
}  // namespace velmora
