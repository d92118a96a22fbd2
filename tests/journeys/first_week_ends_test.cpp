#include <gtest/gtest.h>

#include <string>

#include "app/guide/guide_sub_system.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/tile_play.h"
#include "home/rooms/room_manager.h"
#include "journeys/newcomer.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "storage/records/activities/contest_records.h"
#include "ui/windows/ui_root.h"

// The first week's events to their ends, on the data folder that the next week left: the collection room lent for a
// fortnight, furnished with the shells that its levels pay until its first chest opens; the airship race of the third
// week, won by wins in a row and its place collected; and the flower dungeon to its first box, which the last level
// before it, won after the dungeon's end, pays in its reward time; all in the same running total.
namespace velmora {
namespace {

constexpr auto kTheNextWeek = "FirstWeekLate.TheSandTreasureAndTheGolfDuelOfTheNextWeek";
constexpr auto kRoomEntry = "UICollectionRoomButton/Root";
constexpr auto kRoomMain = "UIPopupCollectionRoomMainUI";
constexpr auto kRoomPlay = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/PlayGroup/ButtonPlay";
constexpr auto kRoomClaim = "UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/RewardGroup/ButtonReward";
constexpr auto kRoomClose = "UIPopupCollectionRoomMainUI/Root/Windows/CloseButton";
constexpr auto kRoomList = "HomeButtonPar/HomeButton/Button";

constexpr auto kRaceEntry = "AirshipRaceInlet";
constexpr auto kRacePlay = "AirshipRacePop/e_PlayBtn";
constexpr auto kRaceClose = "AirshipRaceMain/e_CloseBtn";

ActivityAirshipRaceManager& Race() { return ActivityAirshipRaceManager::Instance(); }
ActivityCollectRoomManager& CollectRoom() { return ActivityCollectRoomManager::Instance(); }
RoomManager& Rooms() { return RoomManager::Instance(); }
int Shells() { return Rooms().GetCurCollectRoomRes(); }

// The pieces of the lent room that the player has placed.
int PiecesOfTheLentRoom() {
  const RoomData& data = Rooms().GetRoom(kBeachHut)->Data();
  return static_cast<int>(std::ranges::count_if(
      data.GetRoomNodes(), [&](const auto& row) { return data.GetNodeStatus(row->id) == RoomNodeStatus::Received; }));
}

class FirstWeekEnds : public Newcomer {
 protected:
  void FollowTheGuide(std::string_view guide) {
    Game().WaitUntil(guide, [&] { return SeesGuide(Game()); });
    EXPECT_EQ(GuideSubSystem::Instance().Current()->guideId, guide);
    FollowGuide(Game());
  }

  // A level of the lent room, from its board to the room again: its coins are booked as the victory shows them.
  void WinARoomLevel(int number) {
    Game().WaitUntil("the room's level",
                     [] { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ActivityCollect); });
    WaitForBoard(Game());
    const int shells = Shells();
    PlayLevel(Game());
    constexpr auto kOn = "UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton";
    Game().WaitFor(kOn, Driver::kPatience);
    // The room's coins alone: a track's box that the win fills opens on the way home, and is booked as itself.
    const int coins = Won(ResourceId::Coin);
    EXPECT_EQ(coins, CollectRoom().GetWinCoins());
    _ledger.Book(Money::Coins, coins, fmt::format("the collection room's level {} won", number));
    // The victory shows the shells flying before its button leads home.
    Game().WaitUntil("the room", [&] {
      if (Game().CanTap(kOn)) Game().Tap(kOn);
      if (Game().CanTap("SimulatedAd/ButtonClose")) Game().Tap("SimulatedAd/ButtonClose");
      return SceneFsm::Instance().IsInHome() && UIRoot::Instance().EnableEventSystem();
    });
    EXPECT_EQ(Rooms().CurRoomId(), kBeachHut);
    EXPECT_EQ(CollectRoom().GetPassedLevelCount(), number);
    EXPECT_GE(Shells(), shells + CollectRoom().GetWinKeys()) << "the win's shells and those gathered on the board";
  }

  // From the room list back to the house's room that was on show.
  bool BackToTheHouse(int room) {
    if (!Game().Sees("UIChooseRoom")) {
      // The list is reached from the room's own view.
      if (!Game().CanTap(kRoomList)) OpenRoomView(Game());
      Game().Tap(kRoomList, Driver::kPatience);
    }
    // From the lent room it opens on the events' tab, where the room shows the time that it is lent for; the house's
    // rooms have a tab of their own.
    const std::string lent = fmt::format("UIChooseRoom/Room{}/TimeGroup", kBeachHut);
    const std::string enter = fmt::format("UIChooseRoom/Room{}/ButtonEnter", room);
    Game().WaitUntil("a tab of rooms", [&] { return Game().Sees(lent) || Game().Sees(enter); });
    const bool fromTheLentRoom = Game().Sees(lent);
    if (fromTheLentRoom) {
      EXPECT_EQ(Game().TextOf(lent), CollectRoom().GetActivityLeftTimeString());
      Shot("lent-room-in-the-list");
      Game().Tap("UIChooseRoom/CollectionToggle");
    }
    Game().Tap(enter, Driver::kPatience);
    Game().WaitUntil("the house", [&] { return Rooms().CurRoomId() == room && Rooms().IsRoomReady(); }, 40);
    PassPopups(Game());
    EXPECT_EQ(Number(Game().TextOf("MainGroup/Play/LevelInfo")), _level);
    return fromTheLentRoom;
  }

  // The lent room is reached by its entry: its help, then a guide to its first level. Home from that level the guides
  // lead to a piece, its purchase and the list of rooms, which leads back to the house. A second level from the room's
  // window pays the shells of a second piece, and the chest that a quarter furnished opens is claimed from the window.
  void FurnishTheCollectionRoom() {
    const int house = Rooms().CurRoomId();
    ActivityCollectRoomManager& room = CollectRoom();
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
    ASSERT_TRUE(room.IsCanRewardChest()) << room.Percent() << " per cent";
    const int chest = room.GetCurChestId();
    TapSideEntry(Game(), kRoomEntry);
    Game().Tap(kRoomClaim, Driver::kPatience);
    Game().Tap("CommonGetRewardBox/Root/ButtonGroup/GetButton", Driver::kPatience);
    Game().WaitFor(kRoomPlay, Driver::kPatience);
    EXPECT_TRUE(room.IsRewarded(chest));
    _ledger.Book(room.GetRewardData(chest), fmt::format("the collection room's chest {}", chest));
    Shot("room-chest");
    Game().Tap(kRoomClose);
    Game().WaitForGone(kRoomMain);
    EXPECT_TRUE(BackToTheHouse(house));
  }

  // The race's entry leads to its invitation, whose Play joins and starts the first round, and on to the race; unless
  // the way home has joined already, and the entry leads to the race.
  void JoinTheRace() {
    TapSideEntry(Game(), kRaceEntry);
    Game().WaitUntil("the invitation or the race", [&] { return Game().CanTap(kRacePlay) || Game().Sees(kRaceClose); });
    if (Game().CanTap(kRacePlay)) Game().Tap(kRacePlay);
    Game().WaitFor(kRaceClose, Driver::kPatience);
    EXPECT_TRUE(Race().StorageAirshipRace().IsJoinGame());
    EXPECT_EQ(Race().Round(), 1);
    EXPECT_EQ(Race().CurRoundState(), AirshipRoundState::Start) << "joining starts the first round";
    Shot("race");
    // The window closes once its airships have flown to their places.
    Game().WaitUntil("the race to close", [&] {
      if (Game().CanTap(kRaceClose)) Game().Tap(kRaceClose);
      return !Game().Sees("AirshipRaceMain");
    });
  }

  // Each win moves the player's airship a step; ten take it to the flag before the robots, two moves in each of their
  // periods, can bring three of theirs there. The round ends with the win that finishes, and on the way home the race
  // shows it and its collect window pays the place, by the round's reward row as it stood then.
  void RaceToTheFlag() {
    const int64_t joined = Clock::UnixMilliseconds();
    std::optional<ResList> prize;
    int place = 0;
    const auto atTheFinish = [&](int) {
      Game().WaitUntil("the victory", [&] { return Game().Sees("UIGameVictory"); }, Driver::kPatience);
      const auto me = Race().Model()->Me();
      if (Race().CurRoundState() != AirshipRoundState::End || me->Pos() != ActivityAirshipRaceManager::Max) return;
      place = Race().Rank();
      const auto* row = Race().GetRewardByRank(place);
      ASSERT_NE(row, nullptr) << "a reward for the place " << place;
      prize.emplace();
      for (size_t i = 0; i < row->rewardIds.size() && i < row->nums.size(); ++i)
        prize->emplace_back(row->rewardIds[i], row->nums[i]);
    };
    for (int wins = 0; !prize; ++wins) {
      ASSERT_LT(wins, ActivityAirshipRaceManager::Max)
          << "wins to the flag: at " << Race().Model()->Me()->Pos() << ", round " << Race().Round() << " "
          << static_cast<int>(Race().CurRoundState()) << ", " << (Clock::UnixMilliseconds() - joined) / 1000
          << " s after joining";
      PlayLevelsUpTo(_level, {}, atTheFinish);
    }
    EXPECT_LE(place, 3);
    // The way home has shown the finish and paid it, unless its collect window still waits.
    PassPopups(Game());
    if (Game().CanTap("AirshipRaceCollect/e_CollectBtn")) Game().Tap("AirshipRaceCollect/e_CollectBtn");
    Game().WaitUntil("the next round", [] { return Race().Round() == 2; });
    PassPopups(Game());
    _ledger.Book(*prize, fmt::format("{}'s place {}", Race().ActivityId, place));
    Shot("race-won");
  }

  // The first piece of the lent room that its shells buy.
  static int AffordablePiece() {
    const RoomData& data = Rooms().CurrentInRoom()->Data();
    for (const auto& row : data.GetRoomNodes()) {
      if (!row->isRvGet && data.GetNodeStatus(row->id) == RoomNodeStatus::UnLock && row->unLockPrice <= Shells())
        return static_cast<int>(row->id);
    }
    return 0;
  }
};

TEST_P(FirstWeekEnds, TheCollectionRoomTheAirshipRaceAndTheDungeonsEnd) {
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

  if (!Start("airship race", [&] {
        Relaunch();
        const bool listed = UntilListed([] { return Race().IsActive(); });
        ASSERT_TRUE(listed) << "the race is listed as the week starts";
        JoinTheRace();
        RaceToTheFlag();
        CheckTheWeek("after the airship race");
        Game().Skip(static_cast<double>(ActivityDungeonManager::Flower().GetActivityLeftTime()) / 1000 - Hours(1));
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    WinTheLevelBeforeTheBoxAcrossTheEnd(Dungeon::Flower);
    CheckTheWeek("after the flower dungeon's box");
    Quit();
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstWeekEnds, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora
