#include <gtest/gtest.h>

#include <string>

#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/lobby.h"
#include "home/rooms/room_manager.h"
#include "journeys/week_steps.h"
#include "liveops/collectroom/collect_room_manager.h"

// The lent collection room after its first chest, on the data folder that the airship race's first round left: its
// levels, played from the room's window, pay the shells for the rest of its pieces, and the chests of half and three
// quarters furnished are claimed as they open. The last chest, of the room furnished whole, waits past the room's end:
// in the room's time of rewards its entry still leads to it, and once it is claimed the entry goes.
namespace velmora {
namespace {

constexpr auto kFirstRound = "FirstWeekEnds.TheCollectionRoomAndTheAirshipRace";

class FirstWeekRoom : public WeekSteps {
 protected:
  // The pieces that the shells buy, placed from the room's view, and back to the lobby. The last one finishes the
  // room, which, lent, has no next room to lead to.
  void PlaceTheLentRoomsPieces() {
    constexpr auto kBackFromRoom = "BcakTileHomeBtn/Button";
    if (!AffordablePiece()) return;
    if (!Game().CanTap(kBackFromRoom)) OpenRoomView(Game());
    for (int piece = AffordablePiece(); piece; piece = AffordablePiece()) {
      TapBubble(Game(), piece);
      ConfirmStyle(Game());
    }
    if (RoomHeld(kBeachHut).finished) Shot("room-furnished");
    Game().Tap(kBackFromRoom, Driver::kPatience);
    Game().WaitUntil("the lobby", [&] { return Game().CanTap("MainGroup/Play"); });
  }

  // Levels of the room from its window until every piece is placed; a chest that opens on the way is claimed before
  // the next level, except the last, which the whole room opens.
  void FurnishTheRestOfTheRoom() {
    ActivityCollectRoomManager& room = LentRoom();
    for (int level = room.GetPassedLevelCount() + 1; !RoomHeld(kBeachHut).finished; ++level) {
      ASSERT_TRUE(room.IsActivityOpened()) << "the room's time, at its level " << level;
      ASSERT_LE(level, 20) << "levels of the room for its pieces, " << PiecesOfTheLentRoom() << " placed";
      if (room.IsCanRewardChest()) ClaimTheRoomsChest();
      TapSideEntry(Game(), kRoomEntry);
      Game().Tap(kRoomPlay, Driver::kPatience);
      WinARoomLevel(level);
      PassPopups(Game());
      PlaceTheLentRoomsPieces();
    }
    EXPECT_EQ(room.Percent(), 100);
    EXPECT_TRUE(room.IsCanRewardChest());
    EXPECT_TRUE(room.IsBigBox(room.GetCurChestId())) << "the chest of the room furnished whole";
  }
};

TEST_P(FirstWeekRoom, TheCollectionRoomsChestsAndItsTimeOfRewards) {
  ASSERT_TRUE(GoOnFrom(kFirstRound)) << "this goes on from " << kFirstRound << ", which ctest runs first";

  if (GetParam().offline) {
    Start("last", [&] {
      Relaunch();
      EXPECT_FALSE(Game().Sees(kRoomEntry));
      PlayLevelsUpTo(_level);
      CheckTheWeek("offline, at the end");
      Quit();
    });
    return;
  }

  if (!Start("furnishing", [&] {
        Relaunch();
        const int house = Rooms().CurRoomId();
        ASSERT_TRUE(LentRoom().IsEnable());
        FurnishTheRestOfTheRoom();
        BackToTheHouse(house);
        CheckTheWeek("after the collection room furnished");
        // Past the room's end, into its time of rewards.
        SkipPast(static_cast<int64_t>(LentRoom().EndTime), 1);
        if (HasFatalFailure()) return;
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    ActivityCollectRoomManager& room = LentRoom();
    ASSERT_TRUE(room.IsActivityInReward());
    ClaimTheRoomsChest();
    EXPECT_TRUE(room.IsAllRewarded());
    Game().WaitUntil("the room's entry to go", [&] { return !Game().Sees(kRoomEntry); });
    EXPECT_FALSE(room.IsEnable());
    CheckTheWeek("after the collection room's time of rewards");
    Quit();
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekRoom, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora
