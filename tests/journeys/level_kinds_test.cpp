#include <gmock/gmock.h>

#include "configs/m3_config_manager.h"
#include "game/tile/dealing/match3_map_strategy.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/ports.h"
#include "journeys/level_journey.h"
#include "storage/records/storage_m3_game.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

constexpr int kShortLevelId = 10002;

// The kinds of level that other features bring, each with a plain stand-in for its feature.
class LevelKinds : public LevelJourney {
 protected:
  // Needs the lobby to be up already, since unlike Enter it does not bring it up. The jump makes
  // level 12 the current one, so 11 count as passed before the special level starts.
  void EnterAs(LevelEnum kind) {
    adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
    LevelGroupSystem::Instance().DebugJumpLevel(kPlainLevel);
    SceneFsm::Instance().TransitionGame(kind);
  }

  // Reads whichever reward page is up, so a test calls it again after the continue button for the
  // next reward.
  std::string ShownOnFirstPage(std::string_view item) {
    constexpr double kFlightSeconds = 3;
    game.WaitFor("FirstGroup");
    game.Wait(kFlightSeconds);
    return game.TextOf(fmt::format("FirstGroup/{}/Text", item));
  }
};

TEST_F(LevelKinds, ATimedLevelIsWonWithinItsTime) {
  Enter(kTimedLevel);
  SolveLevel(game);
  game.WaitFor("UIGameVictory");
  EXPECT_EQ(Level().LevelRuntime->DiffLevel1, Level().LevelRuntime->LevelConfig->difficultyLevel);
}

TEST_F(LevelKinds, TwoLayoutsAreOneLevelForOneLife) {
  Enter(kTwoLayoutLevel);
  // Read after entry, when the level has already taken its life. The win gives that one back, so 4
  // here becomes 5; another life taken for the second layout would leave 4.
  const int lives = Owned(ResourceId::Energy);
  SolveLevel(game);
  EXPECT_GT(Level().LevelRuntime->ClickCount2, 0);
  EXPECT_EQ(Owned(ResourceId::Energy), lives + 1);
}

TEST_F(LevelKinds, GoldenTilesFlyToTheirCounterAndAreKeptByAWin) {
  struct Open : GoldCollectionPort {
    bool IsOpen() const override { return true; }
  };
  // The golden tiles' own mission is wired with the game, and opens only later in the track.
  DriveAds::WatchAllUnseen(game);
  // Enter is not used here, because the port has to be replaced between the lobby and the level.
  game.EnterLobby();
  const KeptPort kept(goldCollection);
  goldCollection.Emplace<Open>();
  EnterLevel(game, 2);
  // A golden tile when one is free, else one that the tray holds most of, so that the level is not lost meanwhile.
  const auto worth = [](const M3ItemPtr& tile) {
    const auto held = std::ranges::count(Board().CollectionBanner()->Items(), tile->Type(), &M3Item::Type);
    // Pairs compare by their first part first: a free golden tile with none held, (true, 0), beats
    // a plain one with two held, (false, 2).
    return std::pair(tile->itemInfo.CardType == CardEnum::Gold, held);
  };
  while (Level().LevelRuntime->CollectGoldenCount == 0) {
    TakeTile(game, std::ranges::max(Board().SelectableItemList(), {}, worth));
  }
  game.Wait(1.5);
  EXPECT_EQ(game.TextOf("GroupGold"), "1/3");

  SolveLevel(game);
  EXPECT_EQ(StorageManager::GetStorage<StorageM3Game>()->GoldenCollect().GoldNum(),
            Level().LevelRuntime->CollectGoldenCount);
}

TEST_F(LevelKinds, AChallengeOpensItsBoxForAVideoAndIsNotCounted) {
  struct Challenge : NewChallengeLevelsPort {
    int CurLevelId() const override { return kShortLevelId; }
    RowPtr<TableLevelConfig> GetLevelConfig(int id) const override {
      return M3ConfigManager::Instance().GetLevelConfig(id);
    }
    int GetWinCoin() const override { return 30; }
    int GetWinKeys() const override { return 7; }
  };
  game.EnterLobby();
  const KeptPort kept(newChallengeLevels);
  newChallengeLevels.Emplace<Challenge>();
  const int keys = Owned(ResourceId::Key);
  EnterAs(LevelEnum::ChallengeNew);
  SolveLevel(game);
  EXPECT_EQ(ShownOnFirstPage("RewardItem2"), "7");

  Tap("UIDailyBoxButton");
  Tap("CommonGetReward/Button");
  EXPECT_EQ(ShownOnFirstPage("RewardItem1"), "30");
  Tap("FirstGroup/ContinueButton");
  WaitForHome();
  // The port's own 7 keys, and 100 more from the box.
  EXPECT_EQ(Owned(ResourceId::Key), keys + 7 + 100);
  // The jump to level 12 left 11 passed, and a won challenge must not raise that.
  EXPECT_EQ(LevelScreens::PassedLevelCount(), kPlainLevel - 1);
}

TEST_F(LevelKinds, ACollectLevelPaysWhatWasGatheredOnTopOfItsOwnTokens) {
  struct Room : CollectRoomLevelsPort {
    int GetCurLevelID() override { return kShortLevelId; }
    int GetWinCoins() const override { return 20; }
    int GetWinKeys() const override { return 2; }
    int GetCollectCount() const override { return 5; }
  };
  game.EnterLobby();
  const KeptPort kept(collectRoomLevels);
  collectRoomLevels.Emplace<Room>();
  EnterAs(LevelEnum::ActivityCollect);
  game.WaitFor("UIGameCollectionTarget");
  SolveLevel(game);
  // The 5 gathered join the level's own 2 keys: 2 + 5 = 7.
  EXPECT_EQ(ShownOnFirstPage("RewardItem2"), "7");

  Tap("FirstGroup/ContinueButton");
  EXPECT_EQ(ShownOnFirstPage("RewardItem1"), "20");
  Tap("FirstGroup/ContinueButton");
  WaitForHome();
}

TEST_F(LevelKinds, TheDebugToolsPlayASimpleDealInItsOwnOrder) {
  struct Simple : TileDebugToolsPort {
    bool AlwaysSimple() const override { return true; }
  };
  constexpr int kWithTwins = 11;
  const KeptPort kept(tileDebugTools);
  tileDebugTools.Emplace<Simple>();
  Enter(kWithTwins);
  EXPECT_THAT(LevelScreens::Queries().ApplyFilter<std::string>(Game::M3GameFilter::M3_LEVEL_INFO),
              testing::AllOf(testing::StartsWith("LevelID:10011"), testing::HasSubstr("Simple")));

  M3GameManager::isSimpleGen = true;
  Board().PassSpeed = 0.5f;
  LevelScreens::LevelEvents().DispatchEvent(Game::M3GameEvent::M3_AUTO_PASS_LEVEL);
  EXPECT_TRUE(game.StepUntil([] { return Level().IsGameOver; }, 60));
}

}  // namespace
}  // namespace velmora
