#include "drive/collect_room.h"

#include "app/guide/guide_sub_system.h"
#include "configs/rows/global_rows.h"
#include "configs/table_config_manage.h"
#include "drive/decorating.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "engine/data/format.h"
#include "home/rooms/room_manager.h"
#include "journeys/level_journey.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/collectroom/collect_room_windows.h"
#include "network/api_manager.h"
#include "storage/records/activities/level_track_records.h"
#include "storage/records/storage_m3_game.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kMain = "UIPopupCollectionRoomMainUI";
constexpr auto kPlay = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/PlayGroup/ButtonPlay";
constexpr auto kClaim = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/RewardGroup/ButtonReward";
constexpr auto kClose = "UIPopupCollectionRoomMainUI/Root/Windows/CloseButton";

class CollectRoomJourney : public LevelJourney {
 protected:
  CollectRoomJourney() = default;
  explicit CollectRoomJourney(DriveOptions options) : LevelJourney(std::move(options)) {}

  ActivityCollectRoomManager& Start() { return LentRoom(game); }

  // By its entry on the side bar, scrolled down to where a short screen shows it.
  void OpenMain() {
    TapSideEntry(game, "UICollectionRoomButton/Root");
    game.WaitFor(kClose);
    game.Wait(1);
  }

  // From the victory's first page, whose button shows the keys flying before it leads home.
  void GoHome() {
    game.WaitUntil(
        "the lobby",
        [&] {
          if (game.CanTap("UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton"))
            game.Tap("UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton");
          return SceneFsm::Instance().IsInHome();
        },
        40);
  }

  // From the main window into the room's level, until its tiles may be taken.
  void PlayFromMain() {
    OpenMain();
    Tap(kPlay);
    game.WaitUntil("the room's level", [] { return Level().IsLevelEnum(LevelEnum::ActivityCollect); });
    WaitForBoard(game);
  }

  static int Shells() { return RoomManager::Instance().GetCurCollectRoomRes(); }
  static int Played() { return StorageManager::GetStorage<StorageM3Game>()->ActivityPlayedLevelCount(); }
};

TEST_F(CollectRoomJourney, ALevelOfTheRoomPaysShellsThatBuyItsPiecesAndItsChestsOpenAtTheirShare) {
  ActivityCollectRoomManager& room = Start();
  const int coins = Owned(ResourceId::Coin);
  OpenMain();
  Tap(kPlay);
  game.WaitUntil("the room's level", [] { return Level().IsLevelEnum(LevelEnum::ActivityCollect); });
  WaitForBoard(game);
  EXPECT_EQ(RoomManager::Instance().CurRoomId(), kBeachHut) << "the play button entered the room first";
  EXPECT_EQ(Board().ActivityCollectTotalCount, 3) << "the track's first level places three shells";
  SolveLevel(game);
  GoHome();
  PassPopups(game);
  EXPECT_EQ(Played(), 1);
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 20);
  EXPECT_EQ(Shells(), 10 + 3) << "the win's shells and those gathered on the board";
  EXPECT_FALSE(room.IsCanReward());

  // Two pieces of eight: the first chest, at 25 per cent, falls due.
  EXPECT_EQ(PlacePieces(game), 1);
  UserData::Instance().AddRes(ResourceId::CollectKey, 20, 211, ItemChangeReasonArgs(ItemChangeReason::Debug));
  EXPECT_EQ(PlacePieces(game), 1);
  EXPECT_EQ(room.Percent(), 25);
  ASSERT_TRUE(room.IsCanRewardChest());
  EXPECT_EQ(room.GetCurChestId(), 1);

  OpenMain();
  EXPECT_FALSE(game.Sees(kPlay)) << "a due chest shows the claim button";
  Tap(kClaim);
  Tap("CommonGetRewardBox/Root/ButtonGroup/GetButton");
  game.WaitFor(kPlay);
  EXPECT_TRUE(room.IsRewarded(1));
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 20 + 100);
  const auto main = UIManager::Instance().GetOpenedWindowByPath<UIPopupCollectionRoomMainUIController>(
      ActivityCollectRoomManager::MainUI);
  ASSERT_EQ(main->Gifts().size(), 4u);
  EXPECT_TRUE(main->Gifts()[0]->Find("Root/__BoxOpen")->ActiveSelf()) << "the claimed chest shows open";
  EXPECT_FALSE(main->Gifts()[1]->Find("Root/__BoxOpen")->ActiveSelf());
  // Along a bar from -220 to 220: at 25, 50, 75 and 100 per cent, the last one big.
  EXPECT_FLOAT_EQ(main->Gifts()[0]->OwnNode().LocalPosition().x, -110);
  EXPECT_FLOAT_EQ(main->Gifts()[3]->OwnNode().LocalPosition().x, 220);
  EXPECT_TRUE(main->Gifts()[3]->Find("Root/__BoxRoot/__BigIcon")->ActiveSelf());
  EXPECT_FALSE(main->Gifts()[2]->Find("Root/__BoxRoot/__BigIcon")->ActiveSelf());
  Tap(kClose);
  game.WaitForGone(kMain);
}

// The shells are the room's own: the tile home's bars show them while the room is on show, and the screw home, whose
// levels pay none, shows no bar of them beside its coins and lives.
TEST_F(CollectRoomJourney, TheScrewHomeShowsNoneOfTheRoomsShells) {
  Start();
  PlayFromMain();
  SolveLevel(game);
  GoHome();
  PassPopups(game);
  ASSERT_TRUE(RoomManager::Instance().IsCollectRoomCur());
  EXPECT_EQ(game.AmountOf("MainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup3/Text"), Shells());

  game.Tap("Middle/SM");
  game.WaitUntil("the screw home", [&] { return game.CanTap("SMMainGroup/BottomGroup/PlayButton"); });
  EXPECT_TRUE(game.Sees("SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0"));
  EXPECT_FALSE(game.Sees("SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup3"));
}

// Past the room's end, while a chest is still to be claimed, its entry and its window say that it has ended, as every
// activity's do: a clock would stand at zero for the rest of the time of rewards.
TEST_F(CollectRoomJourney, InItsTimeOfRewardsTheEntryAndTheWindowSayTheRoomHasEnded) {
  ActivityCollectRoomManager& room = Start();
  // Pieces of the room held until its first chest falls due.
  for (const auto& node : TableConfigManage::Instance().GetTableRoomNode(kBeachHut)) {
    if (room.IsCanRewardChest()) break;
    if (node->isRvGet) continue;
    StorageManager::GetStorage<StorageHome>()
        ->RoomData()
        .GetOrAdd(kBeachHut)
        ->RoomNodes()
        .GetOrAdd(node->id)
        ->SetStatus(static_cast<int>(RoomNodeStatus::Received));
  }
  ASSERT_TRUE(room.IsCanRewardChest());
  const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  ASSERT_GT(room.EndTime, now);
  game.Skip(static_cast<double>(room.EndTime - now) / 1000 + 60);
  ASSERT_TRUE(room.IsActivityInReward());
  const std::string ended = Localized("UI_bp_end");
  game.Wait(1.5);
  EXPECT_EQ(game.TextOf("UICollectionRoomButton/Root/TimeGroup/TimerText"), ended);
  OpenMain();
  EXPECT_EQ(game.TextOf("UIPopupCollectionRoomMainUI/Root/Windows/Middle/TimeGroup/__Text"), ended);
  Tap(kClose);
  game.WaitForGone(kMain);
}

// Furnished whole and past its end, the room's last chest claimed: its play button leads to no level but to the word
// that the room has ended, and from there back to the house.
TEST_F(CollectRoomJourney, OnceItHasEndedAndItsLastChestIsPaidPlayLeadsBackToTheHouse) {
  ActivityCollectRoomManager& room = Start();
  const int house = RoomManager::Instance().CurRoomId();
  Furnish(room.GetCurRoomId());
  const std::vector<int> chests = room.GetCurRoomChestsCfg();
  ASSERT_EQ(chests.size(), 4u);
  for (size_t i = 0; i + 1 < chests.size(); ++i) room.CollectRoomData().ClaimedData().Set(chests[i], true);
  const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  game.Skip(static_cast<double>(room.EndTime - now) / 1000 + 60);
  // Days later the home brings the other activities of then, and its bars are laid again.
  game.Wait(2);
  ASSERT_TRUE(room.IsActivityInReward());
  ASSERT_TRUE(room.IsCanRewardChest());

  OpenMain();
  Tap(kClaim);
  Tap("CommonGetRewardBox/Root/ButtonGroup/GetButton");
  game.WaitUntil("the room's window again", [&] { return game.CanTap(kPlay) || game.CanTap(kClose); });
  ASSERT_TRUE(room.IsAllRewarded());
  ASSERT_TRUE(game.CanTap(kPlay));
  Tap(kPlay);
  game.WaitFor("UIPopupCollectionComingSoon/Root/WindowsGroup/Decoration/ActivityEndText");
  EXPECT_FALSE(game.Sees("UIPopupCollectionComingSoon/Root/WindowsGroup/Decoration/FinishRoomText"));
  EXPECT_FALSE(game.Sees("UIPopupCollectionComingSoon/Root/WindowsGroup/ButtonGroup/ButtonComingSoon"));
  EXPECT_FALSE(Level().IsLevelEnum(LevelEnum::ActivityCollect));
  Tap("UIPopupCollectionComingSoon/Root/WindowsGroup/ButtonGroup/ButtonBackMainRoom");
  game.WaitForGone("UIPopupCollectionComingSoon");
  game.WaitUntil("the house", [&] { return RoomManager::Instance().IsRoomReady(); });
  EXPECT_TRUE(SceneFsm::Instance().IsInHome()) << "no level was started";
  EXPECT_EQ(RoomManager::Instance().CurRoomId(), house);
  EXPECT_EQ(Played(), 0);
}

TEST_F(CollectRoomJourney, AtTheEndOfItsTrackTheRoomOffersNoLevelButSaysMoreAreComing) {
  ActivityCollectRoomManager& room = Start();
  StorageManager::GetStorage<StorageM3Game>()->SetActivityPlayedLevelCount(room.MaxLevelIdx());
  OpenMain();
  Tap(kPlay);
  game.WaitFor("UIPopupCollectionComingSoon/Root/WindowsGroup/Decoration/ComingSoonText");
  EXPECT_FALSE(game.Sees("UIPopupCollectionComingSoon/Root/WindowsGroup/Decoration/FinishRoomText"));
  EXPECT_FALSE(Level().IsLevelEnum(LevelEnum::ActivityCollect));
  Tap("UIPopupCollectionComingSoon/Root/WindowsGroup/ButtonGroup/ButtonComingSoon");
  game.WaitForGone("UIPopupCollectionComingSoon");
  EXPECT_TRUE(SceneFsm::Instance().IsInHome()) << "no level was started";
}

TEST_F(CollectRoomJourney, TheFirstVisitShowsTheHelpThenPointsAtThePlayButton) {
  ActivityCollectRoomManager& room = Start();
  room.CollectRoomData().SetIsPopupHelp(false);
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_41");
  Tap("UICollectionRoomButton/Root");
  Tap("UICollectionRoomHelp/Root/WindowsGroup/Button");
  game.WaitForGone("UICollectionRoomHelp");
  game.WaitUntil("the guide to the play button", [] { return GuideSubSystem::Instance().IsShowingGuide(); });
  EXPECT_TRUE(GuideSubSystem::Instance().isFinished(GuideTrigger::CollectRoomStart)) << "marked as it starts";
  Tap(kPlay);
  game.WaitUntil("the room's level", [] { return Level().IsLevelEnum(LevelEnum::ActivityCollect); });
  EXPECT_FALSE(GuideSubSystem::Instance().IsShowingGuide());
  EXPECT_TRUE(room.CollectRoomData().IsPopupHelp());
}

TEST_F(CollectRoomJourney, ALevelLeftAfterAShellShowsWhatItGatheredInTheRoomsFailureWindowAndPaysNothing) {
  Start();
  const int shells = Shells();
  PlayFromMain();
  // Its three shells would meet the level's target and win it: one is enough.
  ASSERT_TRUE(PlayFor(game, &M3Item::IsCollectCard, [] { return Board().CurCollectCount >= 1; }));
  const int gathered = Board().CurCollectCount;
  // Leaving it from the pause.
  Tap("StopButton");
  Tap("ButtonHome");
  game.WaitFor("UICollectionFailed/Root/WindowsGroup/RewardText");
  EXPECT_EQ(game.TextOf("UICollectionFailed/Root/WindowsGroup/RewardText"), FormatValue(gathered, "N0"));
  Tap("UICollectionFailed/Root/WindowsGroup/ButtonsGroup/ExitButton");
  game.WaitForGone("UICollectionFailed");
  // The failure's next step leads home.
  game.WaitUntil("the home", [&] {
    if (game.CanTap("UIGameFailed/ExitButton")) game.Tap("UIGameFailed/ExitButton");
    return SceneFsm::Instance().IsInHome();
  });
  EXPECT_EQ(Shells(), shells) << "a level left pays no shells";
  EXPECT_EQ(Played(), 0);
}

// The room's guides at a phone's and a tablet's shape.
class CollectRoomGuides : public CollectRoomJourney, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  CollectRoomGuides() : CollectRoomJourney({.width = GetParam().first, .height = GetParam().second}) {}

  // Waits for the guide, and taps where it points.
  void Follow(const std::string& guide) {
    game.WaitUntil(guide, [&] { return SeesGuide(game); });
    EXPECT_EQ(GuideSubSystem::Instance().Current()->guideId, guide);
    EXPECT_TRUE(FollowGuide(game));
  }
  // The first piece of the room on show that the shells buy.
  static int AffordablePiece() {
    const RoomData& data = RoomManager::Instance().CurrentInRoom()->Data();
    for (const auto& row : data.GetRoomNodes()) {
      if (!row->isRvGet && data.GetNodeStatus(row->id) == RoomNodeStatus::UnLock && row->unLockPrice <= Shells())
        return static_cast<int>(row->id);
    }
    return 0;
  }
};

TEST_P(CollectRoomGuides, AfterTheRoomsFirstWinTheyLeadToItsPiecesToABuyAndToTheListOfRooms) {
  Start();
  for (const char* guide : {"GUIDE_42", "GUIDE_43", "GUIDE_44", "GUIDE_45", "GUIDE_46"})
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove(guide);
  PlayFromMain();
  SolveLevel(game);
  GoHome();
  // Home from the room's level: the decorate button.
  Follow("GUIDE_42");
  const int piece = AffordablePiece();
  ASSERT_NE(piece, 0) << "the win's shells buy a piece";
  const int shells = Shells();
  // The style panel of a piece: its buy button.
  TapBubble(game, piece);
  Follow("GUIDE_46");
  game.WaitUntil("the piece to be in place", [] { return UIRoot::Instance().EnableEventSystem(); }, 40);
  EXPECT_LT(Shells(), shells) << "the guided tap bought the piece";
  // A piece bought: the list of rooms, then the chooser's tab of rooms.
  Follow("GUIDE_43");
  Follow("GUIDE_44");
  for (const GuideTrigger guide : {GuideTrigger::CollectOpenRoom, GuideTrigger::CollectBuyNode,
                                   GuideTrigger::CollectOpenRoomList, GuideTrigger::CollectOpenRoomMainList}) {
    EXPECT_TRUE(GuideSubSystem::Instance().isFinished(guide)) << static_cast<int>(guide);
  }
  EXPECT_FALSE(GuideSubSystem::Instance().isFinished(GuideTrigger::CollectDecoBtn)) << "no screen asks for it";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CollectRoomGuides, testing::Values(std::pair(768, 1366), std::pair(1024, 1366)),
                         [](const auto& shape) { return fmt::format("{}x{}", shape.param.first, shape.param.second); });

// The parameter is how long the game lives on once the chest's reward box stands open.
using CollectRoomKill = KilledGame;

TEST_P(CollectRoomKill, AGameKilledAsAChestPaysKeepsTheChestAndItsCoinsTogetherAndPaysThemOnce) {
  constexpr int kFirstChest = 100;
  const int before = PlayAndKill([](Driver& game) {
    ActivityCollectRoomManager& room = LentRoom(game);
    // Two of its eight pieces: the first chest, at 25 per cent, is due.
    Furnish(room.GetCurRoomId(), 6);
    game.Wait(1.5);
    const int coins = Coins();
    TapSideEntry(game, "UICollectionRoomButton/Root");
    game.Tap(kClaim, Driver::kPatience);
    // The reward box stands open, its coins not yet taken by the player.
    game.WaitFor("CommonGetRewardBox/Root/ButtonGroup/GetButton", Driver::kPatience);
    return coins;
  });
  ASSERT_GE(before, 0);

  Driver game;
  ActivityCollectRoomManager& room = LentRoom(game);
  // The second start's offers.
  PassPopups(game);
  if (room.IsRewarded(1)) {
    EXPECT_EQ(Coins(), before + kFirstChest) << "a chest kept as claimed kept its coins";
  } else {
    EXPECT_EQ(Coins(), before) << "a chest that is still due has paid nothing";
    ASSERT_TRUE(room.IsCanRewardChest());
    TapSideEntry(game, "UICollectionRoomButton/Root");
    game.Tap(kClaim, Driver::kPatience);
    game.Tap("CommonGetRewardBox/Root/ButtonGroup/GetButton", Driver::kPatience);
    game.WaitFor(kPlay, Driver::kPatience);
  }
  EXPECT_TRUE(room.IsRewarded(1));
  EXPECT_FALSE(room.IsCanRewardChest()) << "nothing is left to claim twice";
  EXPECT_EQ(Coins(), before + kFirstChest);
}

// At once, before the next save; and after it.
INSTANTIATE_TEST_SUITE_P(Moments, CollectRoomKill, testing::Values(0.0, 1.5));

}  // namespace
}  // namespace velmora
