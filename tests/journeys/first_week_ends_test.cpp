#include <gtest/gtest.h>

#include <string>

#include "app/guide/guide_sub_system.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "home/rooms/room_manager.h"
#include "journeys/week_steps.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "ui/windows/ui_root.h"

// The first week's events of the third week, on the data folder that the next week left: the collection room lent for
// a fortnight, furnished with the shells that its levels pay until its first chest opens; the flower dungeon to the
// level before its first box; and the first round of the airship race of the third week, won by wins in a row and its
// place collected; all in the same running total. The room's later chests and the race's later rounds go on from here.
namespace velmora {
namespace {

constexpr auto kTheNextWeek = "FirstWeekLate.TheSandTreasureAndTheGolfDuelOfTheNextWeek";

class FirstWeekEnds : public WeekSteps {
 protected:
  // The lent room is reached by its entry: its help, then a guide to its first level. Home from that level the guides
  // lead to a piece, its purchase and the list of rooms, which leads back to the house. A second level from the room's
  // window pays the shells of a second piece, and the chest that a quarter furnished opens is claimed from the window.
  void FurnishTheCollectionRoom() {
    const int house = Rooms().CurRoomId();
    ActivityCollectRoomManager& room = LentRoom();
    ASSERT_TRUE(room.IsEnable());
    TapSideEntry(Game(), kRoomEntry);
    Game().Tap("UICollectionRoomHelp/Root/WindowsGroup/Button", Driver::kPatience);
    FollowTheGuide("GUIDE_41");
    WinARoomLevel(1);
    FollowTheGuide("GUIDE_42");
    const int piece = AffordablePiece();
    ASSERT_NE(piece, 0) << Shells() << " shells";
    TapBubble(Game(), piece);
    FollowTheGuide("GUIDE_46");
    Game().WaitUntil("the piece to be in place", [] { return UIRoot::Instance().EnableEventSystem(); }, 40);
    EXPECT_EQ(PiecesOfTheLentRoom(), 1);
    FollowTheGuide("GUIDE_43");
    FollowTheGuide("GUIDE_44");
    Shot("room-list");
    EXPECT_FALSE(BackToTheHouse(house)) << "the guides have opened the house's tab";

    for (int level = 2; PiecesOfTheLentRoom() < 2; ++level) {
      ASSERT_LE(level, 4) << "levels of the room for its second piece";
      TapSideEntry(Game(), kRoomEntry);
      Game().Tap(kRoomPlay, Driver::kPatience);
      WinARoomLevel(level);
      PassPopups(Game());
      PlacePieces(Game());
    }
    ClaimTheRoomsChest();
    EXPECT_TRUE(BackToTheHouse(house));
  }
};

TEST_P(FirstWeekEnds, TheCollectionRoomAndTheAirshipRace) {
  ASSERT_TRUE(GoOnFrom(kTheNextWeek)) << "this goes on from " << kTheNextWeek << ", which ctest runs first";

  // Offline there is no list: none of these entries shows, and a level is only played.
  if (GetParam().offline) {
    Start("last", [&] {
      Relaunch();
      for (const char* entry : {kRoomEntry, kRaceEntry, "UIPopupFlowerDungeon", "UIPopupParisDungeon"})
        EXPECT_FALSE(Game().Sees(entry)) << entry;
      PlayLevelsUpTo(_level);
      CheckTheWeek("offline, at the end");
      Quit();
    });
    if (!HasFailure()) KeepForALaterStage();
    return;
  }

  // Past thirty levels the room is lent from the 48th hour of a fortnight to its 336th. The flower dungeon, whose first
  // level was won last week, goes on to the level before its first box.
  if (!Start("collection room", [&] {
        Relaunch();
        FurnishTheCollectionRoom();
        CheckTheWeek("after the collection room");
        WinTheDungeonsLevelsBeforeItsBox(Dungeon::Flower);
        CheckTheWeek("after the flower dungeon's levels");
        // The airship race's next run starts with the third week.
        SkipToHour(1);
        Quit();
      }))
    return;

  if (!Start("last", [&] {
        Relaunch();
        const bool listed = UntilListed([] { return Race().IsActive(); });
        ASSERT_TRUE(listed) << "the race is listed as the week starts";
        JoinTheRace();
        RaceToTheFlag();
        EXPECT_EQ(Race().CurRoundState(), AirshipRoundState::Prepare) << "the second round";
        CheckTheWeek("after the airship race's first round");
        Quit();
      }))
    return;
  KeepForALaterStage();
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekEnds, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora
