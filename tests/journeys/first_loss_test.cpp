#include <gtest/gtest.h>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "configs/rows/global_rows.h"
#include "drive/guides.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/level_journey.h"
#include "journeys/newcomer.h"
#include "ui/localization/localization_manager.h"

// A player's first loss, whatever level it falls on, is the revive lesson: its window points at the free revive, which
// gives the tiles back, and the level goes on to be won.
namespace velmora {
namespace {

constexpr auto kReviveLesson = "GUIDE_8";
constexpr size_t kTilesGivenBack = 3;

struct FirstLoss {
  int level;
  // The level's own lesson, which comes before the loss; none where the level teaches nothing.
  const char* lesson = nullptr;

  friend void PrintTo(const FirstLoss& loss, std::ostream* out) {
    *out << "level " << loss.level << ", lesson " << (loss.lesson ? loss.lesson : "none");
  }
};

class FirstLossOn : public LevelJourney, public testing::WithParamInterface<FirstLoss> {};

TEST_P(FirstLossOn, ShowsTheReviveLessonWhoseFreeReviveGoesOnWithTheLevel) {
  const auto [level, lesson] = GetParam();
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  auto& seen = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
  seen.Remove(kReviveLesson);
  if (lesson) seen.Remove(lesson);
  LevelGroupSystem::Instance().DebugJumpLevel(level);
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  const int coins = Owned(ResourceId::Coin);

  LoseLevel(game);
  const size_t full = InTray();
  if (lesson) EXPECT_TRUE(seen.ContainsKey(lesson)) << "the level's lesson came first";
  game.WaitFor("UIRevive/ButtonPay");
  game.WaitUntil("the revive lesson", [&] { return SeesGuide(game); }, 5);
  EXPECT_EQ(GuideSubSystem::Instance().Current()->guideId, kReviveLesson);
  EXPECT_EQ(game.TextOf("ExpenseText"), Localized("UI_common_free"));
  ASSERT_TRUE(FollowGuide(game));

  WaitForPlayAfter("UIRevive");
  EXPECT_TRUE(seen.ContainsKey(kReviveLesson));
  EXPECT_EQ(Owned(ResourceId::Coin), coins);
  EXPECT_EQ(InTray(), full - kTilesGivenBack);
  SolveLevel(game);
  EXPECT_TRUE(Level().IsGameOver);
}

// The levels that teach, and those whose board lies under the window's free revive.
INSTANTIATE_TEST_SUITE_P(, FirstLossOn,
                         testing::Values(FirstLoss{3, "GUIDE_5"}, FirstLoss{5, "GUIDE_9"}, FirstLoss{6, "GUIDE_11"},
                                         FirstLoss{7, "GUIDE_10"}, FirstLoss{8}, FirstLoss{9, "GUIDE_53"},
                                         FirstLoss{11}, FirstLoss{13}, FirstLoss{14, "GUIDE_12"}, FirstLoss{15},
                                         FirstLoss{30, "GUIDE_13"}, FirstLoss{51, "GUIDE_14"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A new player wins the levels before and loses the one named, as the first loss of the game.
class NewcomersFirstLoss : public Newcomer {
 protected:
  void LoseFirstOn(int level) {
    Start("last", [&] {
      PlayTheFirstLevel();
      PlayLevelsUpTo(level, [&](int playing) {
        if (playing == level) LoseAndRevive(/*isLesson=*/true);
      });
      EXPECT_TRUE(StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().ContainsKey(kReviveLesson));
    });
  }
};

TEST_P(NewcomersFirstLoss, OnTheShuffleLevel) { LoseFirstOn(5); }
TEST_P(NewcomersFirstLoss, OnTheSuperBackLevel) { LoseFirstOn(7); }
TEST_P(NewcomersFirstLoss, OnLevelEleven) { LoseFirstOn(11); }
TEST_P(NewcomersFirstLoss, OnLevelThirteen) { LoseFirstOn(13); }
TEST_P(NewcomersFirstLoss, OnLevelFifteen) { LoseFirstOn(15); }

INSTANTIATE_TEST_SUITE_P(, NewcomersFirstLoss, testing::Values(Network{"Offline", true}), NetworkName);

}  // namespace
}  // namespace velmora
