/*
 * Plays an activity's steps on the running game through Driver: a step opens an entry, taps what
 * its window offers, waits for the activity's own model to change, and closes the window. What a
 * player would see comes from the windows, and what must be true comes from the managers behind
 * them. Rewards and prizes are mostly booked in the shared _ledger under the step's name. Values
 * that a claim may move on, such as the step due, the chest or the round, are therefore read
 * before the tap that claims them.
 */
#include "journeys/week_steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/timing/clock.h"
#include "game/tile/progress/level_data_model.h"
#include "home/lobby/lobby_paths.h"
#include "home/rooms/room_manager.h"
#include "journeys/pass_steps.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/trophyrank/trophy_contest.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "platform/ads/ad_network.h"
#include "storage/records/activities/contest_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

ActivityAirshipRaceManager& Race() { return ActivityAirshipRaceManager::Instance(); }

ActivityCollectRoomManager& LentRoom() { return ActivityCollectRoomManager::Instance(); }

RoomManager& Rooms() { return RoomManager::Instance(); }

int Shells() { return Rooms().GetCurCollectRoomRes(); }

// Asks for the beach hut by its id, so the count does not depend on which room is on show. Only
// nodes already Received count; one that is unlocked but not bought does not.
int PiecesOfTheLentRoom() {
  const RoomData& data = Rooms().GetRoom(kBeachHut)->Data();
  return static_cast<int>(std::ranges::count_if(
      data.GetRoomNodes(), [&](const auto& row) { return data.GetNodeStatus(row->id) == RoomNodeStatus::Received; }));
}

void WeekSteps::ExpectARefusedPurchase() {
  Game().WaitFor("UIPopupNotice");
  EXPECT_EQ(Game().TextOf("UIPopupNotice/TextHint"), Localized("UI_no_internet_tips"));
  // This means something only after the wait for the notice: checked earlier, it would pass simply
  // because nothing had opened yet.
  EXPECT_FALSE(Game().Sees("SimulatedPurchase"));
  Shot("purchase-refused");
  Game().Tap("UIPopupNotice/ButtonNew");
  Game().WaitForGone("UIPopupNotice");
  // Compared with zero and not with an earlier amount, so this step fits only where nothing has
  // been booked before it.
  EXPECT_EQ(CentsBooked(), 0u);
}

// Walks the reward list in its own order and claims from the front, so what `leave` spares is the
// end of the list. At least one reward must be claimable on entry, or the count at the end fails.
void WeekSteps::ClaimThePassesFreeRewards(const PassTraits& traits, bool inTheScrewHome, int leave) {
  PassActivity& pass = PassActivity::Of(traits);
  int claimable = 0;
  for (const auto& row : pass.GetRewardList())
    claimable += pass.Model().GetFreeRewardState(row->Id) == RewardState::Claimable;
  // With 5 claimable and a leave of 2, 3 are claimed. With 2 claimable and a leave of 3 the
  // difference is -1, and the floor of 1 still claims one. With none claimable it is 1 too, but
  // the loop finds no row to spend it on.
  int toClaim = std::max(claimable - leave, 1);
  const std::string window = NameOf(traits.layouts.main);
  OpenEntry(NameOf(traits.layouts.inlet), window, inTheScrewHome);
  Game().WaitFor(window + "/CloseButton", Driver::kPatience);
  Game().Wait(1);
  // Some rewards are lives, of the pass's mode.
  const ResourceId life = inTheScrewHome ? ResourceId::SMEnergy : ResourceId::Energy;
  // Noted before the first claim, because the check at the end weighs the lives then against these
  // and the lives given in between.
  const LivesSeen lives = SeeLives(inTheScrewHome ? LivesOf::Screws : LivesOf::Tiles);
  int livesGiven = 0;
  int claimed = 0;
  for (const auto& row : pass.GetRewardList()) {
    if (toClaim == 0) break;
    if (pass.Model().GetFreeRewardState(row->Id) != RewardState::Claimable) continue;
    --toClaim;
    // A guide that is up makes the tap itself. Either way the wait below is for this row, so the
    // guide has to lead to the first claimable cell.
    if (!FollowGuide(Game())) Game().Tap(PassCell(Game(), window, row->Id)->Child("Root/Free"));
    Game().WaitUntil("the free reward",
                     [&] { return pass.Model().GetFreeRewardState(row->Id) == RewardState::Received; });
    // Ids and amounts are parallel lists, and the shorter one sets the end, so an id without an
    // amount is not counted.
    for (size_t i = 0; i < row->NormalRewardId.size() && i < row->NormalRewardNum.size(); ++i) {
      const ResData reward(row->NormalRewardId[i], row->NormalRewardNum[i]);
      if (reward.id == life) livesGiven += reward.count;
    }
    ++claimed;
    // A chest shows what it held at once: the common reward window, or the pass's own chest.
    Game().Wait(1);
    if (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward)) ClaimShownRewards(Game());
    // An empty path means that this pass has no chest window of its own, so it is tested before
    // the path is looked up.
    if (!traits.layouts.rewardBox.empty() && UIManager::Instance().GetOpenedWindowByPath(traits.layouts.rewardBox)) {
      const std::string box = NameOf(traits.layouts.rewardBox);
      Shot("pass-chest");
      Game().Tap(box + "/Root/e_CollectBtn");
      Game().WaitForGone(box);
    }
    while (FollowGuide(Game())) CloseWindowsBut(Game(), window);
  }
  EXPECT_GT(claimed, 0) << traits.activityType;
  Shot("pass-claimed");
  Game().Tap(window + "/CloseButton");
  if (!inTheScrewHome) ClaimShownRewards(Game());
  Game().WaitForGone(window);
  EXPECT_TRUE(LivesAfter(lives, 0, livesGiven)) << traits.activityType;
}

void WeekSteps::CollectTheTrophyPrize(TrophyContest& race, bool inTheScrewHome) {
  constexpr auto kBoard = "TrophyRewards/e_Button";
  EXPECT_TRUE(race.IsActivityInReward());
  const Money money = inTheScrewHome ? Money::ScrewCoins : Money::Coins;
  const ResourceId coin = inTheScrewHome ? ResourceId::SMCoin : ResourceId::Coin;
  const int coins = Held(money);
  // The prize is read before the board is opened. No value and an empty list both mean that no
  // collect window is awaited below.
  const std::optional<ResList> prize = race.RewardsOfRank(race.SelfRank());
  if (inTheScrewHome)
    OpenFromTheScrewHome("LeftContent/UIPopupTrophy", [&] { return Game().CanTap(kBoard); });
  else
    TapSideEntry(Game(), "UIPopupTrophy");
  Game().Tap(kBoard, Driver::kPatience);
  Shot("contest-rewards");
  // A place without a prize has nothing to collect.
  if (prize && !prize->empty()) {
    Game().WaitFor("TrophyCollect/e_CollectBtn", Driver::kPatience);
    Shot("contest-collect");
    Game().Tap("TrophyCollect/e_CollectBtn");
    Game().WaitForGone("TrophyCollect");
  }
  Game().Wait(3);
  int paid = 0;
  // Only the home's own coin counts towards the balance: a prize of 200 coins and 1 of something
  // else must raise it by 200. Without a prize the sum is 0 and the balance must not move.
  for (const ResData& reward : prize.value_or(ResList{})) paid += reward.id == coin ? reward.count : 0;
  EXPECT_EQ(Held(money), coins + paid) << "place " << race.SelfRank();
  // Expected without a prize too: opening the board is enough to settle the contest.
  EXPECT_TRUE(race.Record().IsReceived());
  if (prize) _ledger.Book(*prize, fmt::format("{}'s place {}", race.ActivityId, race.SelfRank()));
}

// Both conditions must hold at once: the pass is in its time of rewards and no longer open.
// Something must also be left to claim, since the claiming step expects at least one. It is called
// without a leave, so the loop afterwards may find nothing claimable.
void WeekSteps::ClaimWhatThePassLeft(const PassTraits& traits, bool inTheScrewHome) {
  PassActivity& pass = PassActivity::Of(traits);
  ASSERT_TRUE(pass.IsActivityInReward()) << pass.ActivityId;
  ASSERT_FALSE(pass.IsActivityOpened(false)) << pass.ActivityId;
  ClaimThePassesFreeRewards(traits, inTheScrewHome);
  for (const auto& row : pass.GetRewardList())
    EXPECT_NE(pass.Model().GetFreeRewardState(row->Id), RewardState::Claimable) << pass.ActivityId << " " << row->Id;
}

void WeekSteps::ClaimAnEndlessStep(EndlessLineOffer& line) {
  const std::string window = NameOf(line.Traits().mainWindow);
  TapSideEntry(Game(), NameOf(line.Traits().homeButton));
  const Ref<Node> content = Game().WaitFor(window + "/Root/Scroll/Viewport/Content", Driver::kPatience);
  Game().Wait(0.5);
  // The id is kept because the claim moves CurrentLine on. That change is what the wait below
  // looks for, and the booking and its label still need the step that was claimed.
  const int id = line.CurrentLine();
  const auto step = line.GetRewardLineData(id);
  ASSERT_TRUE(step) << line.Traits().activityType;
  // A ShopId of 0 is a free step, claimed by the one tap; from 1 up the same button leads to the
  // store's pay window.
  const bool paid = step->ShopId >= 1;
  const uint64_t cents = CentsBooked();
  // The step due is taken to be the last child of the list, so this tap depends on the order in
  // which the window fills its content.
  Game().Tap(content->Children().back()->Child("BuyBtn"));
  if (paid) Game().Tap(kPay, Driver::kPatience);
  Game().WaitUntil("the step", [&] { return line.CurrentLine() != id; });
  _ledger.Book(EndlessLineOffer::Rewards(*step), fmt::format("{} step {}", line.Traits().activityType, id));
  // Only a rise is checked, not the price, and only for a bought step.
  if (paid) EXPECT_GT(CentsBooked(), cents);
  Shot("endless-claimed");
  Game().Wait(2);
  // The reward window is closed if it can be tapped by now; a step that shows none goes straight
  // on to the close button.
  if (Game().CanTap("CommonGetReward/Button")) Game().Tap("CommonGetReward/Button");
  Game().Tap(window + "/Root/CloseButton", Driver::kPatience);
  Game().WaitForGone(window);
}

void WeekSteps::ClaimATreasureStep() {
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  TapSideEntry(Game(), "EndlessTreasureButton");
  Game().WaitFor("EndlessTreasureMain", Driver::kPatience);
  const int id = treasure.CurRewardLine()->Id;
  const bool paid = treasure.GetRewardLineData(id)->ShopId > 0;
  // Taken before the claim, so that the ledger gets what the box held while it was still due.
  const ResList rewards = treasure.GetChestRewards(id);
  // The shuffle starts, and the claim does not wait for it.
  Game().Wait(1.2);
  Game().Tap(paid ? "EndlessTreasureMain/Step1/Buttons/PriceButton" : "EndlessTreasureMain/Step1/Buttons/FreeButton");
  if (paid) Game().Tap(kPay, Driver::kPatience);
  Game().WaitUntil("the box", [&] { return treasure.IsChestClaimed(id); });
  _ledger.Book(rewards, fmt::format("the treasure's box {}", id));
  // Only a bought box is expected to show its reward window, and there it is required: the wait
  // fails if it does not come.
  if (paid) Game().Tap(Game().WaitFor("CommonGetReward/Button"));
  Game().Wait(2);
  Shot("treasure-claimed");
  Game().Tap("EndlessTreasureMain/TopGroup/CloseButton", Driver::kPatience);
  Game().WaitForGone("EndlessTreasureMain");
}

void WeekSteps::BuyTheCentrePack(ActivityThreeGiftPackManager& packs, bool inTheScrewHome) {
  const std::string window = NameOf(packs.Traits().mainWindow);
  const std::string collect = NameOf(packs.Traits().collectWindow);
  OpenEntry(NameOf(packs.Traits().homeButton), window, inTheScrewHome);
  Game().WaitFor(window + "/Root/Centre/BuyButton", Driver::kPatience);
  Game().Wait(0.5);
  const auto offer = packs.GetThreeGiftPackModel();
  // The centre pack is the offer's reward2. It is checked before any tap, since the booking below
  // dereferences it after the money has been spent.
  ASSERT_TRUE(offer && offer->reward2) << packs.Guid();
  const uint64_t cents = CentsBooked();
  Game().Tap(window + "/Root/Centre/BuyButton");
  Game().Tap(kPay, Driver::kPatience);
  Game().Tap(collect + "/Root", Driver::kPatience);
  Game().WaitForGone(collect);
  _ledger.Book(ThreeGiftPackOffer::Rewards(*offer->reward2), packs.Guid() + "'s centre pack");
  // The purchase is checked twice: the activity's record must say it was bought, and the store's
  // bookings must have risen.
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
  EXPECT_GT(CentsBooked(), cents);
}

void WeekSteps::OpenEntry(std::string_view entry, std::string_view window, bool inTheScrewHome) {
  if (!inTheScrewHome) return TapSideEntry(Game(), entry);
  OpenFromTheScrewHome(entry, [&] { return Game().Sees(window); });
}

// Swallows the driver's error, so the caller is not told of a missed tap. Call it inside a loop
// that tests the outcome, as GoToTheTileHome does; other exceptions still pass through.
void WeekSteps::TapUnlessCovered(std::string_view path) {
  try {
    Game().Tap(path, 1);
  } catch (const DriveError&) {
  }
}

void WeekSteps::GoToTheTileHome() {
  // Each round closes windows first, since one may cover the tab, and ends only when Play can be
  // tapped. Called on the tile home already, it still passes through here without harm.
  Game().WaitUntil("the tile home", [&] {
    CloseWindowsBut(Game());
    if (Game().CanTap(LobbyPaths::kTileTab)) TapUnlessCovered(LobbyPaths::kTileTab);
    return Game().CanTap("MainGroup/Play");
  });
  PassPopups(Game());
}

void WeekSteps::FollowTheGuide(std::string_view guide) {
  Game().WaitUntil(guide, [&] { return SeesGuide(Game()); });
  // Checked before the guide is followed, because following it may leave another guide, or none,
  // as the current one.
  EXPECT_EQ(GuideSubSystem::Instance().Current()->guideId, guide);
  FollowGuide(Game());
}

// Expects the level to be on its way in already. `number` counts the room's wins from 1: after the
// third win the passed count must be 3.
void WeekSteps::WinARoomLevel(int number) {
  Game().WaitUntil("the room's level",
                   [] { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ActivityCollect); });
  WaitForBoard(Game());
  // Noted before play, as the shells gathered on the board come on top of the win's own; the check
  // at the end is therefore a lower bound.
  const int shells = Shells();
  PlayLevel(Game());
  constexpr auto kOn = "UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton";
  Game().WaitFor(kOn, Driver::kPatience);
  // The room's coins alone: a track's box that the win fills opens on the way home, and is booked as itself.
  const int coins = Won(ResourceId::Coin);
  EXPECT_EQ(coins, LentRoom().GetWinCoins());
  _ledger.Book(Money::Coins, coins, fmt::format("the collection room's level {} won", number));
  // The victory shows the shells flying before its button leads home.
  Game().WaitUntil("the room", [&] {
    // Tapped again each round while it can be, because one tap during the flight may not lead on.
    // An ad may come between, and is closed in the same loop. Being home is not enough: input must
    // be enabled again before the next step taps.
    if (Game().CanTap(kOn)) Game().Tap(kOn);
    if (Game().CanTap("SimulatedAd/ButtonClose")) Game().Tap("SimulatedAd/ButtonClose");
    return SceneFsm::Instance().IsInHome() && UIRoot::Instance().EnableEventSystem();
  });
  EXPECT_EQ(Rooms().CurRoomId(), kBeachHut);
  EXPECT_EQ(LentRoom().GetPassedLevelCount(), number);
  EXPECT_GE(Shells(), shells + LentRoom().GetWinKeys()) << "the win's shells and those gathered on the board";
}

// Returns true if the list opened on the events' tab, that is, if the player came from the lent
// room. `room` must be one of the house's rooms, as its card is looked for on their tab.
bool WeekSteps::BackToTheHouse(int room) {
  if (!Game().Sees("UIChooseRoom")) {
    // The list is reached from the room's own view.
    if (!Game().CanTap(kRoomList)) OpenRoomView(Game());
    Game().Tap(kRoomList, Driver::kPatience);
  }
  // From the lent room it opens on the events' tab, where the room shows the time that it is lent for; the house's
  // rooms have a tab of their own.
  const std::string card = fmt::format("UIChooseRoom/Room{}", kBeachHut);
  const std::string enter = fmt::format("UIChooseRoom/Room{}/ButtonEnter", room);
  Game().WaitUntil("a tab of rooms", [&] { return Game().Sees(card) || Game().Sees(enter); });
  // Read only after one of the two tabs is seen. Before that the enter button is missing in either
  // case, and the house's tab would pass for the events'.
  const bool fromTheLentRoom = !Game().Sees(enter);
  if (fromTheLentRoom) {
    // Until it is finished.
    if (!RoomHeld(kBeachHut).finished)
      EXPECT_EQ(Game().TextOf(card + "/TimeGroup"), LentRoom().GetActivityLeftTimeString());
    Shot("lent-room-in-the-list");
    Game().Tap("UIChooseRoom/CollectionToggle");
  }
  Game().Tap(enter, Driver::kPatience);
  // The room's id alone is not enough: the room must also be ready before popups are passed and
  // the level is read.
  Game().WaitUntil("the house", [&] { return Rooms().CurRoomId() == room && Rooms().IsRoomReady(); }, 40);
  PassPopups(Game());
  EXPECT_EQ(Number(Game().TextOf("MainGroup/Play/LevelInfo")), _level);
  return fromTheLentRoom;
}

void WeekSteps::ClaimTheRoomsChest() {
  ActivityCollectRoomManager& room = LentRoom();
  ASSERT_TRUE(room.IsCanRewardChest()) << room.Percent() << " per cent";
  // Kept from before the claim, so that the check, the booking and the shot all name the chest
  // that was opened.
  const int chest = room.GetCurChestId();
  TapSideEntry(Game(), kRoomEntry);
  Game().Tap(kRoomClaim, Driver::kPatience);
  Game().Tap("CommonGetRewardBox/Root/ButtonGroup/GetButton", Driver::kPatience);
  // Either button will do, since the window may come back with or without a further level to play.
  Game().WaitUntil("the room's window again", [&] { return Game().CanTap(kRoomPlay) || Game().CanTap(kRoomClose); });
  EXPECT_TRUE(room.IsRewarded(chest));
  _ledger.Book(room.GetRewardData(chest), fmt::format("the collection room's chest {}", chest));
  Shot(fmt::format("room-chest-{}", chest));
  Game().Tap(kRoomClose);
  Game().WaitForGone(kRoomMain);
}

// Looks in the room that is on show, so it must be called inside the lent room. The first match in
// table order wins, not the cheapest, and a price equal to the shells is affordable: 10 shells buy
// a piece at 10. Rows marked isRvGet are passed over. 0 means that nothing can be bought.
int WeekSteps::AffordablePiece() {
  const RoomData& data = Rooms().CurrentInRoom()->Data();
  for (const auto& row : data.GetRoomNodes()) {
    if (!row->isRvGet && data.GetNodeStatus(row->id) == RoomNodeStatus::UnLock && row->unLockPrice <= Shells())
      return static_cast<int>(row->id);
  }
  return 0;
}

void WeekSteps::JoinTheRace() {
  TapSideEntry(Game(), kRaceEntry);
  Game().WaitUntil("the invitation or the race", [&] { return Game().CanTap(kRacePlay) || Game().Sees(kRaceClose); });
  if (Game().CanTap(kRacePlay)) Game().Tap(kRacePlay);
  Game().WaitFor(kRaceClose, Driver::kPatience);
  EXPECT_TRUE(Race().StorageAirshipRace().IsJoinGame());
  // Holds only for a player who has not yet gone past the first round.
  EXPECT_EQ(Race().Round(), 1);
  EXPECT_EQ(Race().CurRoundState(), AirshipRoundState::Start) << "joining starts the first round";
  Shot("race");
  // The window closes once its airships have flown to their places.
  Game().WaitUntil("the race to close", [&] {
    if (Game().CanTap(kRaceClose)) Game().Tap(kRaceClose);
    return !Game().Sees("AirshipRaceMain");
  });
}

void WeekSteps::RaceToTheFlag() {
  // Kept because the way home may already prepare the next round; the booking and the wait at the
  // end need the round that was raced.
  const int round = Race().Round();
  ASSERT_EQ(Race().CurRoundState(), AirshipRoundState::Start) << "round " << round;
  const int64_t started = Clock::UnixMilliseconds();
  std::optional<ResList> prize;
  int place = 0;
  // Runs at a level's victory, before the way home. Unless the round has ended with the player's
  // airship at Max it leaves `prize` empty, and the loop plays on. Place and reward row are read
  // here because the race may have moved on by the time the home is reached.
  const auto atTheFinish = [&](int) {
    Game().WaitUntil("the victory", [&] { return Game().Sees("UIGameVictory"); }, Driver::kPatience);
    const auto me = Race().Model()->Me();
    if (Race().CurRoundState() != AirshipRoundState::End || me->Pos() != ActivityAirshipRaceManager::Max) return;
    place = Race().Rank();
    const auto* row = Race().GetRewardByRank(place);
    // Inside the lambda this leaves only the lambda: `prize` stays empty and the outer loop goes
    // on to its own limit.
    ASSERT_NE(row, nullptr) << "a reward for the place " << place;
    // Set before the rows are copied, so that even a reward row without entries ends the loop.
    prize.emplace();
    for (size_t i = 0; i < row->rewardIds.size() && i < row->nums.size(); ++i)
      prize->emplace_back(row->rewardIds[i], row->nums[i]);
  };
  for (int wins = 0; !prize; ++wins) {
    // The limit is the track's length: with a Max of 10, `wins` runs from 0 to 9, and a round not
    // finished by then fails here, with its state in the message, and does not play on for ever.
    ASSERT_LT(wins, ActivityAirshipRaceManager::Max)
        << "wins to the flag: at " << Race().Model()->Me()->Pos() << ", round " << round << " "
        << static_cast<int>(Race().CurRoundState()) << ", " << (Clock::UnixMilliseconds() - started) / 1000
        << " s into the round";
    PlayLevelsUpTo(_level, {}, atTheFinish);
  }
  EXPECT_LE(place, 3);
  // The way home has shown the finish and paid it, unless its collect window still waits.
  PassPopups(Game());
  if (Game().CanTap("AirshipRaceCollect/e_CollectBtn")) Game().Tap("AirshipRaceCollect/e_CollectBtn");
  Game().WaitUntil("the next round or the race's end",
                   [&] { return Race().Round() == round + 1 || Race().StorageAirshipRace().ActivityEnd(); });
  PassPopups(Game());
  // Booked from the copy taken at the finish, and only after the race has moved on, when its own
  // rank and round may no longer be those of this win.
  _ledger.Book(*prize, fmt::format("{}'s round {}, place {}", Race().ActivityId, round, place));
  Shot(fmt::format("race-round-{}-won", round));
}

}  // namespace velmora
