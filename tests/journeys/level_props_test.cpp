#include <unistd.h>

#include <fstream>

#include "app/guide/guide_sub_system.h"
#include "configs/global_config_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/render/screen.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/screens/hud/star_chest.h"
#include "journeys/level_journey.h"
#include "levels/solver.h"
#include "storage/records/storage_m3_game.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class LevelProps : public LevelJourney {
 protected:
  // Each of a face that the tray does not hold.
  void TakeOddTiles(int count) {
    for (int i = 0; i < count; ++i) {
      const M3ItemList free = Board().SelectableItemList();
      const auto held = [](const M3ItemPtr& tile) {
        return std::ranges::count(Board().CollectionBanner()->Items(), tile->Type(), &M3Item::Type);
      };
      TakeTile(game, std::ranges::min(free, {}, held));
    }
  }

  void Use(std::string_view button) {
    game.Wait(1.5);
    Tap(fmt::format("{}/PropButton", button));
    game.Wait(1);
    WaitForBoard(game);
  }
};

TEST_F(LevelProps, EachButtonSpendsOneAndDoesItsWork) {
  Enter(kPlainLevel);
  for (const auto prop : {ResourceId::Back, ResourceId::SuperBack, ResourceId::Shuffle, ResourceId::AddSeat}) {
    UserData::Instance().SetRes(prop, 2, {});
  }
  TakeOddTiles(5);

  Use("PropsMatchButton");
  EXPECT_EQ(InTray(), 4u);
  Use("PropsBackButton");
  EXPECT_EQ(InTray(), 1u);
  Use("PropsAddSeatButton");
  EXPECT_EQ(Board().CollectionBanner()->Capacity(), 8);
  Use("PropsRereshButton");

  for (const auto button : {"PropsMatchButton", "PropsBackButton", "PropsAddSeatButton", "PropsRereshButton"}) {
    EXPECT_EQ(game.TextOf(fmt::format("{}/CountTxt", button)), "1") << button;
  }
}

TEST_F(LevelProps, AnEmptyButtonSellsAPack) {
  Enter(kPlainLevel);
  UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
  const int coins = Owned(ResourceId::Coin);
  game.Wait(1.5);
  Tap("PropsRereshButton/PropButton");
  EXPECT_TRUE(Level().IsGamePause);

  // The price follows the test group that the server gives.
  const int price = game.AmountOf("Progress2/GameButton/Button/Diamonds/Text");
  EXPECT_EQ(price, TableBoostExpansion::Price(*GlobalConfigManager::Instance().GetTableBoost(6)));
  Tap("Progress2/GameButton/Button");
  WaitForPlayAfter("UIPopupPurchaseProp");
  EXPECT_EQ(Owned(ResourceId::Coin), coins - price);
  EXPECT_EQ(game.TextOf("PropsRereshButton/CountTxt"), "3");
}

TEST_F(LevelProps, AnEmptyButtonsFirstVideoPaysCoinsAndTheNextTheProp) {
  Enter(kPlainLevel);
  UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
  const int coins = Owned(ResourceId::Coin);
  game.Wait(1.5);
  Tap("PropsRereshButton/PropButton");

  Tap("ButtonWatch");
  Tap("CommonGetReward/Button");
  game.WaitForGone("CommonGetReward");
  EXPECT_GT(Owned(ResourceId::Coin), coins);
  EXPECT_EQ(Owned(ResourceId::Shuffle), 0);

  Tap("ButtonWatch");
  Tap("CommonGetReward/Button");
  WaitForPlayAfter("UIPopupPurchaseProp");
  EXPECT_EQ(game.TextOf("PropsRereshButton/CountTxt"), "1");
}

struct Lesson {
  int level;
  std::string guide;
  ResourceId prop;
  std::string button;
};

void PrintTo(const Lesson& lesson, std::ostream* out) { *out << lesson.button; }

class LevelPropLesson : public LevelProps, public testing::WithParamInterface<Lesson> {};

TEST_P(LevelPropLesson, RevealsTheButtonAndItsFirstUseIsFree) {
  const Lesson& lesson = GetParam();
  Enter(lesson.level, lesson.guide);
  const int owned = Owned(lesson.prop);
  if (lesson.prop == ResourceId::SuperBack) {
    EXPECT_FALSE(game.CanTap(lesson.button + "/PropButton"));
    TakeOddTiles(3);
  }
  game.WaitFor(lesson.button + "/GuideTip");
  EXPECT_TRUE(GuideSubSystem::Instance().IsShowingGuideSkills());

  Use(lesson.button);
  EXPECT_EQ(Level().LevelRuntime->UsePropCount(), 1);
  EXPECT_EQ(InTray(), 0u);
  EXPECT_FALSE(GuideSubSystem::Instance().IsShowingGuide());
  EXPECT_EQ(game.TextOf(lesson.button + "/CountTxt"), std::to_string(owned));
}

INSTANTIATE_TEST_SUITE_P(Each, LevelPropLesson,
                         testing::Values(Lesson{3, "GUIDE_5", ResourceId::Back, "PropsMatchButton"},
                                         Lesson{5, "GUIDE_9", ResourceId::Shuffle, "PropsRereshButton"},
                                         Lesson{7, "GUIDE_10", ResourceId::SuperBack, "PropsBackButton"},
                                         Lesson{9, "GUIDE_53", ResourceId::AddSeat, "PropsAddSeatButton"}));

// The pause between two props is the game's own time: a device clock set back an hour holds the next prop no longer.
TEST_F(LevelProps, ADeviceClockSetBackHoldsTheNextPropNoLonger) {
  Enter(kPlainLevel);
  game.Wait(1.5);
  Tap("PropsRereshButton/PropButton");
  ASSERT_TRUE(Level().IsInItemCD());
  game.MoveDeviceClock(-kSecondsPerHour);
  game.Wait(0.3);
  EXPECT_FALSE(Level().IsInItemCD());
}

// It takes off the time passed in play, whatever is done to the device's clock between two looks.
class CountdownClock : public EngineTest {};

TEST_F(CountdownClock, TakesOffOnlyTheTimePassedWhereverTheDeviceClockIsSet) {
  for (const int moved : {-kSecondsPerHour, kSecondsPerDay}) {
    const auto timer = Node::Create()->Add<UICDTimerBase>();
    timer->totalTimeMillSec = 5000;
    timer->StartTimer();
    StepSeconds(0.5);
    Clock::Manual()->SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(moved));
    StepSeconds(2.1);
    EXPECT_NEAR(static_cast<double>(timer->totalTimeMillSec), 3000, 100) << moved;
  }
}

// The last tile wins the level as it leaves the board, while its triple still has to clear before the victory shows: a
// prop tapped meanwhile is neither used nor sold, and counts as no use.
TEST_F(LevelProps, APropTappedAfterTheLastTileIsNeitherSpentNorSold) {
  Enter(kPlainLevel);
  UserData::Instance().SetRes(ResourceId::Back, 2, {});
  UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
  StorageM3Game& profile = *StorageManager::GetStorage<StorageM3Game>();
  profile.SetLastUseCoinOrPropLevel(0);
  game.Wait(1.5);
  const auto taps = levels::Solve(Board().Model().AllItems(), Board().CollectionBanner()->Capacity());
  ASSERT_TRUE(taps && !taps->empty());
  for (size_t i = 0; i + 1 < taps->size(); ++i) TakeTile(game, (*taps)[i]);
  WaitForBoard(game);
  TapTile(game, *taps->back());
  ASSERT_TRUE(Level().isAdvanceGameOver);
  // Where the buttons are, whatever may have come over them since.
  for (const char* button : {"PropsMatchButton/PropButton", "PropsRereshButton/PropButton"}) {
    const Vec2 centre = NodeSearch::ScreenArea(*game.Find(button)).Center();
    game.TapAt(Vec2(centre.x, Screen::Size().y - centre.y));
  }
  EXPECT_FALSE(game.Sees("UIPopupPurchaseProp")) << "nothing offered for sale";
  game.WaitUntil("the victory", [] { return Level().IsGameOver; });
  EXPECT_EQ(Owned(ResourceId::Back), 2);
  EXPECT_EQ(Owned(ResourceId::Shuffle), 0);
  EXPECT_EQ(profile.LastUseCoinOrPropLevel(), 0) << "no prop used in this level";
}

// A coin and key level is won by the take that starts its last target's triple, with tiles still on the board: a prop
// or the pause tapped while that triple is on its way sells nothing and pauses nothing.
class LevelPropsAtTheLastTarget : public LevelProps, public testing::WithParamInterface<const char*> {};

TEST_P(LevelPropsAtTheLastTarget, NeitherSellsNorPauses) {
  constexpr int kCoinAndKeyLevel = 46;
  Enter(kCoinAndKeyLevel);
  UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
  game.Wait(1.5);
  ASSERT_GT(Board().CoinCount + Board().KeyCount, 0);
  const auto completes = [](const M3Item& tile) {
    const M3GameManager& board = Board();
    if (!tile.IsCoin() && !tile.IsKey()) return false;
    if (std::ranges::count(board.CollectionBanner()->Items(), tile.Type(), &M3Item::Type) + 1 < 3) return false;
    return board.CurCoinCount + (tile.IsCoin() ? 3 : 0) >= board.CoinCount &&
           board.CurKeyCount + (tile.IsKey() ? 3 : 0) >= board.KeyCount;
  };
  const auto taps = levels::Solve(Board().Model().AllItems(), Board().CollectionBanner()->Capacity());
  ASSERT_TRUE(taps);
  M3ItemPtr last;
  for (const M3ItemPtr& tile : *taps) {
    if (completes(*tile)) {
      last = tile;
      break;
    }
    TakeTile(game, tile);
  }
  ASSERT_TRUE(last) << "the targets are met by a take of the solver's way";
  WaitForBoard(game);
  TapTile(game, *last);
  ASSERT_GT(Board().TilesLeftToMatch(), static_cast<int>(InTray())) << "tiles are left on the board";
  const Vec2 centre = NodeSearch::ScreenArea(*game.Find(GetParam())).Center();
  game.TapAt(Vec2(centre.x, Screen::Size().y - centre.y));
  EXPECT_FALSE(game.Sees("UIPopupPurchaseProp")) << "nothing offered for sale";
  EXPECT_FALSE(game.Sees("UIPopupPause")) << "no pause";
  game.WaitUntil("the victory", [] { return Level().IsGameOver; });
  EXPECT_FALSE(game.Sees("UIPopupPurchaseProp"));
  EXPECT_FALSE(game.Sees("UIPopupPause"));
  EXPECT_EQ(Owned(ResourceId::Shuffle), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelPropsAtTheLastTarget,
                         testing::Values("PropsRereshButton/PropButton", "Root/TopGroup/StopButton"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Prop" : "Pause"); });

// The first of two layouts taken to its last tile does not end the level: the props serve the second.
TEST_F(LevelProps, ThePropsServeTheSecondLayoutOnceTheFirstIsTaken) {
  Enter(kTwoLayoutLevel);
  UserData::Instance().SetRes(ResourceId::Back, 2, {});
  game.Wait(1.5);
  const auto taps = levels::Solve(Board().Model().AllItems(), Board().CollectionBanner()->Capacity());
  ASSERT_TRUE(taps);
  for (const M3ItemPtr& tile : *taps) TakeTile(game, tile);
  game.WaitUntil("the second layout", [] { return Level().IsLevelSecond && !FreeTilePixels().empty(); });
  WaitForBoard(game);
  TakeTile(game, Board().SelectableItemList().front());
  Use("PropsMatchButton");
  EXPECT_EQ(Owned(ResourceId::Back), 1);
  EXPECT_EQ(InTray(), 0u);
}

// The seventh odd tile fills the tray as it leaves the board, and the revive offer comes once it has landed: a prop
// tapped meanwhile sells nothing, which the offer would cover.
TEST_F(LevelProps, APropTappedAsTheTrayFillsSellsNothing) {
  Enter(kPlainLevel);
  UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
  TakeOddTiles(6);
  const M3ItemList free = Board().SelectableItemList();
  const auto held = [](const M3ItemPtr& tile) {
    return std::ranges::count(Board().CollectionBanner()->Items(), tile->Type(), &M3Item::Type);
  };
  TapTile(game, *std::ranges::min(free, {}, held));
  ASSERT_EQ(InTray(), 7u);
  ASSERT_TRUE(Board().CollectionBanner()->IsExistFlyingItem());
  Tap("PropsRereshButton/PropButton");
  EXPECT_FALSE(game.Sees("UIPopupPurchaseProp"));
  game.WaitFor("UIRevive");
  EXPECT_FALSE(game.Sees("UIPopupPurchaseProp")) << "nothing left under the offer";
}

// The feet of a tile level's props and of the tray's place, in a game of its own on a fresh data folder, begun at the
// shape `begun` and resized mid-level to `played`: the window is laid out only once in a process.
std::array<float, 2> FeetOfTheBottom(const std::string& name, std::pair<int, int> begun, std::pair<int, int> played) {
  const std::filesystem::path feet = TestFolder() / (name + "-feet");
  const auto run = [&] {
    Driver game({.data = TestFolder() / name, .width = begun.first, .height = begun.second});
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    EnterLevel(game, 12);
    Screen::SetSize(played.first, played.second);
    game.Wait(1);
    std::ofstream out(feet);
    for (const char* part : {"UIGameMain/Root/BottomGroup/ButtonsGroup/Buttons/PropsMatchButton",
                             "UIGameMain/Root/BottomGroup/CollectionBanner"})
      out << ScreenRectOf(*game.Find(part)).y << ' ';
    out.close();
    _exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
  std::array<float, 2> read{};
  std::ifstream in(feet);
  if (!(in >> read[0] >> read[1]))
    ADD_FAILURE() << "no feet from the game begun at " << begun.first << 'x' << begun.second;
  return read;
}

// A level played on in a window resized to another shape stands its props and the tray's place where a level begun at
// that shape stands them.
TEST(LevelPropsResized, MidLevelThePropsStandAsInALevelBegunAtTheNewShape) {
  UseOwnDataFolder();
  for (const auto& [from, to] :
       {std::pair{std::pair{768, 1366}, std::pair{1280, 720}}, std::pair{std::pair{1280, 720}, std::pair{720, 1440}}}) {
    const std::string shape = fmt::format("{}x{}", to.first, to.second);
    const auto resized = FeetOfTheBottom(shape + "-resized", from, to);
    const auto begun = FeetOfTheBottom(shape + "-begun", to, to);
    for (size_t part = 0; part < begun.size(); ++part)
      EXPECT_NEAR(resized[part], begun[part], 1) << "part " << part << " at " << shape;
  }
}

TEST(Countdown, FormatsWhatIsLeft) {
  const auto timer = Node::Create()->Add<UICDTimerBase>();
  timer->totalTimeMillSec = 90'123'000;
  EXPECT_EQ(timer->LeftTimeToString(), "2:03");
  EXPECT_EQ(timer->LeftTimeToStringHHMMMM(), "25:02:03");
  EXPECT_EQ(timer->LeftTimeToStringMM(), "3s");
}

}  // namespace
}  // namespace velmora
