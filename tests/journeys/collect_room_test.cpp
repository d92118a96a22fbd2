#include "drive/collect_room.h"
#include "app/guide/guide_sub_system.h"
#include "drive/decorating.h"
#include "drive/lobby.h"
#include "framework/utils/time_utils.h"
#include "home/rooms/room_manager.h"
#include "journeys/level_journey.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/collectroom/collect_room_windows.h"
#include "storage/records/activities/level_track_records.h"
#include "storage/records/storage_m3_game.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kMain = "UIPopupCollectionRoomMainUI";
constexpr auto kPlay = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/PlayGroup/ButtonPlay";
constexpr auto kClaim = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/RewardGroup/ButtonReward";
constexpr auto kClose = "UIPopupCollectionRoomMainUI/Root/Windows/CloseButton";

class CollectRoomJourney : public LevelJourney {
 protected:
  // In the lobby on a day when the room is lent, its first help seen.
  ActivityCollectRoomManager& Start() {
    DriveAds::WatchAllUnseen(game);
    MeetCollectRoom(game);
    game.EnterLobby();
    ActivityCollectRoomManager& room = OpenCollectRoom(game);
    room.CollectRoomData().SetIsPopupHelp(true);
    // Today's popup has been shown.
    room.CollectRoomData().SetIsFirstPopuped(true);
    room.CollectRoomData().SetPopupTimeStampMs(TimeUtils::GetTimeStampMilliseconds());
    return room;
  }

  void OpenMain() {
    Tap("UICollectionRoomButton/Root");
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
  // Along a bar from -250 to 250: at 25, 50, 75 and 100 per cent, the last one big.
  EXPECT_FLOAT_EQ(main->Gifts()[0]->OwnNode().LocalPosition().x, -125);
  EXPECT_FLOAT_EQ(main->Gifts()[3]->OwnNode().LocalPosition().x, 250);
  EXPECT_TRUE(main->Gifts()[3]->Find("Root/__BoxRoot/__BigIcon")->ActiveSelf());
  EXPECT_FALSE(main->Gifts()[2]->Find("Root/__BoxRoot/__BigIcon")->ActiveSelf());
  Tap(kClose);
  game.WaitForGone(kMain);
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

}  // namespace
}  // namespace velmora
