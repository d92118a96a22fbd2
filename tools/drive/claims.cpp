/*
 * Plays the activities' rewards through a run of steps: one lists or opens the activity, the next
 * brings the saved progress and the clock to where the reward is due, another claims it, and a
 * predicate tells whether it is still there. The order matters, for readying needs an activity
 * that is already listed, and a claim asks its predicate before it acts. Some claims tap through
 * the windows, others call the activity's manager straight. Nothing is kept here between steps:
 * progress lives in the managers and the saved storage, where a later step reads it. Several steps
 * throw a DriveError where the state they need cannot be had.
 */
#include "drive/claims.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "account/email/email_model.h"
#include "app/backhome/back_home_control.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/screw_play.h"
#include "drive/streaks.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "economy/items/item_config.h"
#include "economy/items/item_model.h"
#include "engine/canvas/text.h"
#include "framework/core/coroutine_manager.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/airshiprace/airship_race_model.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/calendar/challenge_days.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "modes/triplematch/core/config/chest_config.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// The level past which the golden tiles' mission opens.
constexpr int kGoldenTilesLevel = 28;
// The streak ladders' layer whose box is claimed.
constexpr int kStreakBoxLayer = 3;
// The endless sea's steps that fill its first box.
constexpr int kSeaBoxSteps = 5;
// The treasure's first step, a single reward claimed for free.
constexpr int kTreasureFirstStep = 301;

// The flower dungeon's box at its sixth point.
constexpr int kDungeonBox = 6;
// The collection room's pieces left unplaced: two of its eight are placed.
constexpr int kCollectRoomPiecesLeft = 6;
// The contests' hours of the server's week: early in the trophy race's week, in its time of rewards, and in the
// collection rank's contest; and the score and the points that come first in them.
constexpr int kEarlyInTheWeek = 2;
constexpr int kTrophyRewardsHour = 121;
constexpr int kRankHour = 50;
constexpr int kFirstPlaceScore = 5000;
constexpr int kRankPoints = 500;
// The screw game's race, which runs from the 48th hour of the server's week for 120 hours and pays for 48 more: joined
// early in it, and in its time of rewards at the start of the next week.
constexpr int kScrewRaceJoinHour = 50;
// The race's 120 hours from the 48th end at 48 + 120 = 168, which is a whole week, so its 48 hours
// of rewards are the first 48 of the next week. Hour 1 lies within them.
constexpr int kScrewRaceRewardsHour = 1;
// A screw level past those that open the screw game's race and duel.
constexpr int kScrewContestsLevel = 12;
// The bull's-eye contest's hours of the week, the golf duel's and the screw duel's; the seconds that a duel lasts and
// that its rival is found within.
constexpr int kBullsEyeHour = 26;
constexpr int kBullsEyeRewardsHour = 145;
constexpr int kGolfDuelHour = 97;
constexpr int kScrewDuelHour = 121;
// 61 minutes make 3660 seconds, one minute more than the duel's hour, so that a skip by this much
// lands past the end and not on it.
constexpr double kDuelSeconds = 61 * 60;
constexpr double kRivalFoundWithin = 11;
// A level past those that open the golf duel and the airship race.
constexpr int kRoundContestsLevel = 30;

// A player of enough levels for the calendar of daily challenges.
constexpr int kCalendarLevels = 40;

// The month as the number that heads its keys: a day is kept as month * 100 + day, and a box
// divided by 100 gives the month back.
int ThisMonth() { return ChallengeDays::GroupOf(ActivityDailyChallengeNewManager::TodayKey()); }

GoldCollectionModule& Golden() { return GoldCollectionModule::Instance(); }

ActivityDungeonManager& Flower() { return ActivityDungeonManager::Of(Dungeon::Flower); }

ActivityTrophyRankManager& Trophy() { return ActivityTrophyRankManager::Instance(); }

ScrewScripts::SMActivityTrophyRankManager& ScrewTrophy() {
  return ScrewScripts::SMActivityTrophyRankManager::Instance();
}

ScrewScripts::SMActivityGolfVSManager& ScrewDuel() { return ScrewScripts::SMActivityGolfVSManager::Instance(); }

StorageScrewMatch& ScrewProgress() { return *StorageManager::GetStorage<StorageScrewMatch>(); }

ActivityAirshipRaceManager& Airship() { return ActivityAirshipRaceManager::Instance(); }

ActivityBullsEyeManager& BullsEyeContest() { return ActivityBullsEyeManager::Instance(); }

ActivityGolfVSManager& GolfDuel() { return ActivityGolfVSManager::Instance(); }

ActivityRankManager& CollectionRank() { return ActivityRankManager::Instance(); }

EndlessLineOffer& Sea() { return EndlessLineOffer::Sea(); }

ActivityEndlessManager& Treasure() { return ActivityEndlessManager::Instance(); }

}  // namespace

// The announcement comes a second after the request, so that the server's answer has time to come
// in and the listeners read the new list. The second wait lets them act on it before the caller
// goes on.
void ReadTheListedActivities(Driver& game) {
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Wait(1);
  ActivityManager::AnnounceChange();
  game.Wait(1);
}

void ReadTheActivitiesAtHourOfWeek(Driver& game, int hour) {
  // The clock goes first, for the list depends on the hour at which the server is asked.
  SkipToHourOfWeek(game, hour);
  ReadTheListedActivities(game);
}

namespace {

// A player past the levels that open the round contests, at that hour of the week, with the contest listed and its
// files in, which come behind those of the other activities listed; and its entrance tapped.
void EnterTheRoundContest(Driver& game, int hour, const ActivityEntityBase& contest, bool (*active)(),
                          std::string_view entrance) {
  LevelGroupSystem::Instance().SetProgressTo(kRoundContestsLevel);
  ReadTheActivitiesAtHourOfWeek(game, hour);
  // A contest may be active before its files are in, so both are asked at each look. The test is a
  // plain function pointer, so the lambda that a caller passes cannot capture anything.
  game.WaitUntil("the contest and its files", [&] {
    return active() && ActivityManager::Instance().IsActivityResourcesDownloaded(contest.ActivityId);
  });
  game.Wait(1);
  PassPopups(game);
  TapSideEntry(game, entrance);
}

}  // namespace

void OpenTheCalendar(Driver& game) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(kCalendarLevels);
  // Today's popup is marked as seen before the change is announced. Done after it, the listeners
  // could still find the popup due and bring it up over the home.
  ActivityDailyChallengeNewManager::DailyChallengeNewStorange().SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  ActivityManager::AnnounceChange();
  game.WaitUntil("the calendar of daily challenges",
                 [] { return ActivityDailyChallengeNewManager::Instance().IsEnable(); });
}

void ReadyTheCalendarBox(Driver&) {
  ActivityDailyChallengeNewManager& calendar = ActivityDailyChallengeNewManager::Instance();
  StorageDailyChallengeNewActivity& record = ActivityDailyChallengeNewManager::DailyChallengeNewStorange();
  // The month's boxes stand in the row of its first day.
  const int month = ThisMonth();
  const std::vector<int> nodes = calendar.GetSliderNodes(month * 100 + 1);
  // The loop below reads the first node, which an empty list does not have.
  if (nodes.empty()) throw DriveError("this month's calendar has no boxes");
  // Days are won from the first of the month on until the count reaches the first box, and a day
  // already won is passed over so that it is not kept twice. Were the box at 5 with days 1 and 3
  // won, the count would start at 2, and days 2, 4 and 5 would be added.
  for (int day = 1; calendar.MonthFinishDateCount(month) < nodes.front(); ++day) {
    const auto& won = record.FinishChallengeDate();
    if (std::ranges::find(won, month * 100 + day) == won.end()) record.FinishChallengeDate().Add(month * 100 + day);
  }
  // This empties the whole record, other months' boxes included. CalendarBoxOffered then finds
  // none of this month's and tells the box as offered.
  record.ReceivedBoxNums().Clear();
}

void ClaimTheCalendarBox(Driver& game) {
  constexpr auto kCollect = "DailyChallengeNewCollect/Root/e_CollectBtn";
  if (!CalendarBoxOffered()) return;
  game.Wait(1.5);
  CloseWindowsBut(game);
  // The window is shown by a direct call, not through an entrance, so other windows are closed
  // first to leave its button free for the tap.
  DailyChallengeNewMainController::Show(false);
  game.WaitUntil("the box to collect", [&] { return game.CanTap(kCollect); });
  game.Wait(0.5);
  game.Tap(kCollect);
}

bool CalendarBoxOffered() {
  // Each box taken is kept under the month and its row.
  const int month = ThisMonth();
  const auto& taken = ActivityDailyChallengeNewManager::DailyChallengeNewStorange().ReceivedBoxNums();
  // The division drops the last two digits: for a month numbered 7, a box kept as 702 gives 7 and
  // counts as this month's. Any box of the month that was taken ends the offer, not just the
  // first.
  return std::ranges::none_of(taken, [month](int box) { return box / 100 == month; });
}

// The ladder is a template argument, so each instance has the same plain signature as the other
// steps, with the ladder fixed at compile time.
template <const StreakLadderTraits& ladder>
void OpenTheLadder(Driver& game) {
  OpenStreakLadder(game, ladder);
}

template <const StreakLadderTraits& ladder>
void ReadyTheLadderBox(Driver& game) {
  // The ladder is won up to layer 3 while its map still stands on layer 2, which leaves the window
  // one layer to walk before it pays the box.
  SetStreakLayer(game, ladder, kStreakBoxLayer, kStreakBoxLayer - 1);
  PassPopups(game);
}

template <const StreakLadderTraits& ladder>
void ClaimTheLadderBox(Driver& game) {
  if (!LadderBoxOffered<ladder>()) return;
  // The ladder's popup comes up over the home as its run is listed at a start. The entrance is named as its layout.
  PassPopups(game);
  const std::string_view inlet = ladder.layouts.inlet;
  // The name is what follows the last slash: "A/B/Inlet" gives "Inlet". With no slash rfind gives
  // npos, which wraps to 0 when 1 is added, and the whole string is kept.
  TapSideEntry(game, inlet.substr(inlet.rfind('/') + 1));
}

template <const StreakLadderTraits& ladder>
bool LadderBoxOffered() {
  // This reads just the record of boxes paid, so it is also true before the ladder has been won up
  // to the box. ReadyTheLadderBox must have run for the claim to find something to collect.
  return !StreakLadderActivity::Of(ladder).Storage().ReceivedBoxLayerNums().Contains(kStreakBoxLayer);
}

// The templates' bodies stand in this source and the header only declares them, so other sources
// link against these instances. A further ladder needs its own four lines here.
template void OpenTheLadder<kBalloonLadder>(Driver&);
template void ReadyTheLadderBox<kBalloonLadder>(Driver&);
template void ClaimTheLadderBox<kBalloonLadder>(Driver&);
template bool LadderBoxOffered<kBalloonLadder>();
template void OpenTheLadder<kSeabedLadder>(Driver&);
template void ReadyTheLadderBox<kSeabedLadder>(Driver&);
template void ClaimTheLadderBox<kSeabedLadder>(Driver&);
template bool LadderBoxOffered<kSeabedLadder>();

void OpenTheSandTreasure(Driver& game) { OpenSandTreasure(game); }

void ClaimTheSandChest(Driver&) {
  if (!SandChestOffered()) return;
  SandTreasureActivity& sand = SandTreasureActivity::Of(kTileSandTreasure);
  // The same index picks the chest and the reward paid for it, and SandChestOffered looks for it
  // in the record, so the three must change together.
  sand.ReceiveChestReward(0, sand.Rules().GetResDataByIndex(0));
}

bool SandChestOffered() {
  return !SandTreasureActivity::Of(kTileSandTreasure).StorageSandyTreasure().GetChestsIndex().Contains(0);
}

void OpenTheBaskets(Driver& game) { OpenBaskets(game); }

void ClaimTheBasket(Driver&) {
  if (!BasketOffered()) return;
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  // The basket is named by its place and the reward by its row's Id, here the first row of the
  // list, so the list must be filled before the claim.
  baskets.ReceiveAward(0, baskets.GetMushroomRewardList().front()->Id);
}

bool BasketOffered() { return ActivityMushroomManager::Instance().GetRewardStateByIndex(0) != RewardState::Received; }

void PastTheGoldenTilesLevel(Driver&) { LevelGroupSystem::Instance().SetProgressTo(kGoldenTilesLevel); }

void ReadyTheGoldenTileStep(Driver& game) {
  CloseWindowsBut(game);
  Golden().Init();
  // Just what is missing is added, so the count lands on the goal whatever was held before: with a
  // goal of 20 and 7 held, 13 are added. The goal and the count are read after Init.
  Golden().CollectionGold(Golden().GetGoldenTileConfig()->count - Golden().GoldNum());
}

void ClaimTheGoldenTileStep(Driver& game) {
  if (!GoldenTileStepOffered()) return;
  CloseWindowsBut(game);
  lobby->UpdateAuixControllers();
  // Run starts the check as a coroutine, which may bring its window up in a later frame. The start
  // button is therefore waited for, and given another second before the tap.
  CoroutineManager::Run(BackHomeControl::CheckHomeGoldLogic());
  game.WaitFor("GoldCollection/ButtonStart");
  game.Wait(1);
  game.Tap("GoldCollection/ButtonStart");
}

bool GoldenTileStepOffered() {
  // The step's row is asked for only while the mission is open. A closed mission, or one with no
  // step left, gives null and so offers nothing.
  const auto step = Golden().IsOpen() ? Golden().GetGoldenTileConfig() : nullptr;
  return step && Golden().GoldNum() >= step->count;
}

void ReadyTheSeaLineBox(Driver&) { Sea().SetRewardCount(kSeaBoxSteps); }

// The template takes the function that gives the line, not the line itself: a function's address
// is known at compile time, while the offer is reached by calling it as the step runs.
template <EndlessLineOffer& (*line)()>
void ClaimTheFirstLineStep(Driver&) {
  if (FirstLineStepOffered<line>()) line().ClaimFree(line().CurrentLine());
}

template <EndlessLineOffer& (*line)()>
bool FirstLineStepOffered() {
  // The step is offered as long as the line still stands on its first row, so it is the line's
  // moving on that ends the offer. An empty list is tested first, since it has no front to compare
  // with.
  const auto steps = line().GetRewardLines();
  return !steps.empty() && line().CurrentLine() == steps.front()->Id;
}

template void ClaimTheFirstLineStep<EndlessLineOffer::Sea>(Driver&);
template bool FirstLineStepOffered<EndlessLineOffer::Sea>();
template void ClaimTheFirstLineStep<EndlessLineOffer::Music>(Driver&);
template bool FirstLineStepOffered<EndlessLineOffer::Music>();

void ClaimTheSeaLineBox(Driver&) {
  if (SeaLineBoxOffered()) Sea().CollectBox(Sea().BoxToOffer());
}

// The box is told by its index, where 0 is a box like the others and a negative number means none,
// so the test is for 0 or more.
bool SeaLineBoxOffered() { return Sea().BoxToOffer() >= 0; }

void ClaimTheTreasureStep(Driver&) {
  if (!TreasureStepOffered()) return;
  ResList paid;
  Treasure().TryOpenChest(kTreasureFirstStep, paid, nullptr);
}

bool TreasureStepOffered() { return !Treasure().IsChestClaimed(kTreasureFirstStep); }

void OpenTheFlowerDungeon(Driver& game) { OpenDungeon(game, Dungeon::Flower); }

void ReadyTheDungeonBox(Driver&) {
  ActivityDungeonManager& flower = Flower();
  flower.StorageDungeon().SetIsOpenActivityJoinUI(true);
  flower.StorageDungeon().SetIsPlayPreviewAni(true);
  // The points won stand at 6 and those last shown at 4, so the popup still has two points to walk
  // before it comes to the box.
  flower.SetCurNum(kDungeonBox);
  flower.SetLastNum(kDungeonBox - 2);
}

void ClaimTheDungeonBox(Driver& game) {
  if (DungeonBoxOffered()) game.Tap("UIPopupFlowerDungeon", Driver::kPatience);
}

bool DungeonBoxOffered() { return !Flower().IsCompleteNums(kDungeonBox); }

void OpenTheLentRoom(Driver& game) { SeeTheLentRoom(game); }

void ReadyTheCollectRoomChest(Driver& game) {
  Furnish(ActivityCollectRoomManager::Instance().GetCurRoomId(), kCollectRoomPiecesLeft);
  game.Wait(1.5);
}

void ClaimTheCollectRoomChest(Driver& game) {
  if (!CollectRoomChestOffered()) return;
  TapSideEntry(game, "UICollectionRoomButton/Root");
  game.Tap("UIPopupCollectionRoomMainUI/Root/Windows/ButtonGroup/RewardGroup/ButtonReward", Driver::kPatience);
}

bool CollectRoomChestOffered() { return ActivityCollectRoomManager::Instance().IsCanRewardChest(); }

namespace {

// The tile game's race and the screw game's are both handed over as a TrophyContest, so these four
// helpers serve the two, and a change here touches both.
void ListTheRace(Driver& game, TrophyContest& race) {
  ReadTheListedActivities(game);
  game.WaitUntil("the race", [&] { return race.InitedFromServer() && race.IsInited; });
}

void ReadyTheRacePlace(Driver& game, TrophyContest& race, int joinHour, int rewardsHour) {
  ReadTheActivitiesAtHourOfWeek(game, joinHour);
  // The player joins and is given the score while the race still runs, and only then does the
  // clock go on to the rewards. Skipping first would leave no running race to join.
  race.JoinActivity();
  race.RefreshRank();
  race.SetSelfScore(kFirstPlaceScore);
  ReadTheActivitiesAtHourOfWeek(game, rewardsHour);
  CloseWindowsBut(game);
  // The time is noted last, after both skips. Noted any earlier, the next start would come back at
  // an hour before the rewards.
  game.NoteTheTime();
}

// Both halves are needed: the place is not yet payable while the race runs, and once received it
// must not be claimed again although the time of rewards goes on.
bool RacePlaceOffered(TrophyContest& race) { return race.IsActivityInReward() && !race.Record().IsReceived(); }

void ClaimTheRacePlace(TrophyContest& race) {
  if (RacePlaceOffered(race)) race.ReceiveAwards();
}

}  // namespace

void ListTheTrophyRace(Driver& game) { ListTheRace(game, Trophy()); }

void ReadyTheTrophyRacePlace(Driver& game) { ReadyTheRacePlace(game, Trophy(), kEarlyInTheWeek, kTrophyRewardsHour); }

void ClaimTheTrophyRacePlace(Driver&) { ClaimTheRacePlace(Trophy()); }

bool TrophyRacePlaceOffered() { return RacePlaceOffered(Trophy()); }

void ListTheScrewTrophyRace(Driver& game) {
  // The level is only ever raised, so a player already past 12 keeps his own.
  if (ScrewProgress().CurLevel() < kScrewContestsLevel) ScrewProgress().SetCurLevel(kScrewContestsLevel);
  ListTheRace(game, ScrewTrophy());
}

void ReadyTheScrewTrophyRacePlace(Driver& game) {
  ReadyTheRacePlace(game, ScrewTrophy(), kScrewRaceJoinHour, kScrewRaceRewardsHour);
}

void ClaimTheScrewTrophyRacePlace(Driver&) { ClaimTheRacePlace(ScrewTrophy()); }

bool ScrewTrophyRacePlaceOffered() { return RacePlaceOffered(ScrewTrophy()); }

void ListTheBullsEye(Driver& game) {
  ReadTheListedActivities(game);
  game.StepUntil([] { return BullsEyeContest().IsActive(); }, 3);
}

void ReadyTheBullsEyePlace(Driver& game) {
  ReadTheActivitiesAtHourOfWeek(game, kBullsEyeHour);
  game.WaitUntil("the contest", [] { return BullsEyeContest().IsActive(); });
  BullsEyeContest().StorageBullsEye().SetIsJoinGame(true);
  // SetScore takes no argument, so the score is put into DebugScore before the call. Both come
  // before the skip to the time of rewards.
  BullsEyeContest().DebugScore = kFirstPlaceScore;
  BullsEyeContest().SetScore();
  ReadTheActivitiesAtHourOfWeek(game, kBullsEyeRewardsHour);
  CloseWindowsBut(game);
  game.NoteTheTime();
}

void ClaimTheBullsEyePlace(Driver&) {
  if (BullsEyePlaceOffered()) BullsEyeContest().ReceiveAwards();
}

bool BullsEyePlaceOffered() {
  // A player who never joined has no place to collect even in the time of rewards, so joining is
  // asked as well as the time and the record.
  return BullsEyeContest().IsJoinGame() && BullsEyeContest().IsActivityInReward() &&
         !BullsEyeContest().StorageBullsEye().IsReceived();
}

void ListTheGolfDuel(Driver& game) {
  ReadTheListedActivities(game);
  game.StepUntil([] { return GolfDuel().IsActive(); }, 3);
}

void ReadyTheGolfDuelPlace(Driver& game) {
  EnterTheRoundContest(game, kGolfDuelHour, GolfDuel(), [] { return GolfDuel().IsActive(); }, "GolfVSInlet");
  game.Tap("GolfVSMain/e_MVS/e_BuyButton", Driver::kPatience);
  // The rival is found within the search time.
  game.Tap(game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", kRivalFoundWithin));
  WaitForBoard(game);
  SolveLevel(game);
  game.Tap("UIGolfVSMatching/e_CloseButton", Driver::kPatience);
  GoHomeAfterVictory(game);
  // The rival shoots while the entrance ticks; the hour over, the duel is decided.
  game.Skip(kDuelSeconds);
  // The wait ends on the same test that guards the claim, so the step goes on only once the award
  // can be collected.
  game.WaitUntil("the duel's end", GolfDuelPlaceOffered);
  PassPopups(game);
  game.NoteTheTime();
}

void ClaimTheGolfDuelPlace(Driver& game) {
  if (!GolfDuelPlaceOffered()) return;
  PassPopups(game);
  TapSideEntry(game, "GolfVSInlet");
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton", Driver::kPatience);
  game.Tap("GolfVSCollect/e_CollectBtn/e_Btn", Driver::kPatience);
}

bool GolfDuelPlaceOffered() { return GolfDuel().GolfVSStorange().IsCanReceiveAward(); }

namespace {

// The screw duel's window, opened from its entrance in the screw home's left column, the home reached by the modes'
// bar where the game came back to another, the popups that come up over the way closed.
void OpenTheScrewDuel(Driver& game) {
  constexpr auto kEntry = "LeftContent/GolfVSInlet";
  // Each look taps at most one thing and then returns, so that the next one judges the screen
  // anew: first the screw tab if another home is shown, then the duel's entrance. The duel's own
  // window is spared from the closing, since it may be on its way in before its close button is
  // seen.
  game.WaitUntil(
      "the duel's window",
      [&] {
        if (game.Sees("GolfVSMain/e_CloseButton")) return true;
        CloseWindowsBut(game, "GolfVSMain");
        if (!game.Sees(LobbyPaths::kScrewTabSelected)) {
          if (game.CanTap(LobbyPaths::kScrewTab)) game.Tap(LobbyPaths::kScrewTab);
        } else if (game.CanTap(kEntry)) {
          game.Tap(kEntry);
        }
        return false;
      },
      2 * Driver::kPatience);
  game.Wait(0.5);
}

}  // namespace

void ListTheScrewDuel(Driver& game) {
  if (ScrewProgress().CurLevel() < kScrewContestsLevel) ScrewProgress().SetCurLevel(kScrewContestsLevel);
  ReadTheListedActivities(game);
  game.StepUntil([] { return ScrewDuel().IsActive(); }, 3);
}

void ReadyTheScrewDuelPlace(Driver& game) {
  ReadTheActivitiesAtHourOfWeek(game, kScrewDuelHour);
  game.WaitUntil("the duel and its files", [] {
    return ScrewDuel().IsActive() && ActivityManager::Instance().IsActivityResourcesDownloaded(ScrewDuel().ActivityId);
  });
  // The change is told again once the files are in, as the announcement made on reading the list
  // may have come before them.
  ActivityManager::AnnounceChange();
  OpenTheScrewDuel(game);
  game.Tap("GolfVSMain/e_MVS/e_BuyButton", Driver::kPatience);
  // The rival is found within the search time; the battle's start waits for its slider.
  game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", kRivalFoundWithin);
  game.Wait(1.5);
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton");
  // The level that the duel starts is one past the saved one: with CurLevel at 12, level 13 is
  // awaited. It is read before the play, since a win may move the saved level on.
  const int level = ScrewProgress().CurLevel() + 1;
  game.WaitUntil("the duel's level", [&] { return PlayingScrewLevel() == level; });
  PastScrewNotices(game, [&] { return game.Sees("GolfVSTips/BG/e_Count"); });
  const ScrewReplay play = WinScrewLevel(game, level);
  // The replay carries its own reason for a failure, which is passed on here. Without this check
  // the lost level would show only as a wait for a window that does not come.
  if (!play.won) throw DriveError("the duel's screw level was not won: " + play.failure);
  game.Tap(game.WaitFor("UIGolfVSMatching/e_CloseButton", Driver::kPatience));
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue", Driver::kPatience));
  game.WaitUntil("the screw home", [] { return SceneFsm::Instance().IsInHome(); });
  // The rival shoots while the entrance ticks; the hour over, the duel is decided.
  game.Skip(kDuelSeconds);
  // Popups can come up over the home while the duel runs out, so each look closes them before it
  // asks for the award.
  game.WaitUntil("the duel's end", [&] {
    CloseWindowsBut(game);
    return ScrewDuelPlaceOffered();
  });
  game.NoteTheTime();
}

void ClaimTheScrewDuelPlace(Driver& game) {
  if (!ScrewDuelPlaceOffered()) return;
  OpenTheScrewDuel(game);
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton", Driver::kPatience);
  game.Tap("GolfVSCollect/e_CollectBtn/e_Btn", Driver::kPatience);
}

bool ScrewDuelPlaceOffered() { return ScrewDuel().GolfVSStorange().IsCanReceiveAward(); }

void ListTheAirshipRace(Driver& game) {
  ReadTheListedActivities(game);
  game.StepUntil([] { return Airship().IsActive(); }, 3);
}

void ReadyTheAirshipRacePlace(Driver& game) {
  EnterTheRoundContest(game, kEarlyInTheWeek, Airship(), [] { return Airship().IsActive(); }, "AirshipRaceInlet");
  game.Tap("AirshipRacePop/e_PlayBtn", Driver::kPatience);
  game.WaitFor("AirshipRaceMain");
  game.Wait(2);
  game.Tap("AirshipRaceMain/e_CloseBtn");
  game.WaitForGone("AirshipRaceMain");
  // As the wins before it leave the player.
  Airship().Model()->Me()->SetPos(AirshipRaceModel::kMax - 1);
  PassPopups(game);
  PlayNextLevel(game);
  WaitForBoard(game);
  SolveLevel(game);
  GoHomeAfterVictory(game);
  // The round has to end with the level just won, which is why the place is checked at once and
  // not waited for.
  if (!AirshipRacePlaceOffered()) throw DriveError("the race's round did not end on a place");
  game.NoteTheTime();
}

void ClaimTheAirshipRacePlace(Driver& game) {
  if (!AirshipRacePlaceOffered()) return;
  // The way home shows the place by itself, behind the home's other popups; a start shows it at the entrance.
  if (!PopsUp(game, "AirshipRaceCollect")) {
    CloseWindowsBut(game);
    TapSideEntry(game, "AirshipRaceInlet");
  }
  game.Tap("AirshipRaceCollect/e_CollectBtn", Driver::kPatience);
}

bool AirshipRacePlaceOffered() {
  // The model may be null, so it is tested before the player is asked of it, and a missing player
  // offers nothing. States 0 and 3 are the two in which there is no place to collect.
  const auto me = Airship().Model() ? Airship().Model()->Me() : nullptr;
  return me && me->State() != 0 && me->State() != 3;
}

void ListTheCollectionRank(Driver& game) {
  ReadTheListedActivities(game);
  game.StepUntil([] { return CollectionRank().IsRankEnable(); }, 3);
}

void ReadyTheCollectionRankBox(Driver& game) {
  ReadTheActivitiesAtHourOfWeek(game, kRankHour);
  game.WaitUntil("the contest", [] { return CollectionRank().IsRankEnable(); });
  CollectionRank().JoinRank();
  CollectionRank().AddScore(kRankPoints);
  // The skip goes a minute beyond the contest's own length: 86400 seconds would make it 86460. It
  // is counted from after the joining, so the end is surely behind the player.
  game.Skip(CollectionRank().CurrentCommon()->ChallengeDuration + 60.0);
  CloseWindowsBut(game);
  game.NoteTheTime();
}

void ClaimTheCollectionRankBox(Driver&) {
  if (CollectionRankBoxOffered()) CollectionRank().TryRewardRankBox(false);
}

bool CollectionRankBoxOffered() { return !CollectionRank().RankDataStorange().IsRankEnd(); }

void LikeUsFromItsPopup(Driver& game) {
  constexpr auto kLike = "UIPopupLikeUs/Root/LaterButton";
  if (!LikeUsOffered()) return;
  // If the popup is already up it is used as it stands. Closing the windows here would take it
  // away, so that is done only before opening it anew.
  if (!game.Sees(kLike)) {
    CloseWindowsBut(game);
    UIManager::Instance().OpenWindow(UINameConst::UIPopupLikeUs, /*isPop=*/true, {});
    game.WaitFor(kLike);
    game.Wait(1);
  }
  game.Tap(kLike);
}

bool LikeUsOffered() { return !StorageManager::GetStorage<StorageHome>()->LikeUsFinish(); }

void ClaimTheAccountBindingReward(Driver&) {
  if (AccountBindingRewardOffered()) UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAccountGetRewards);
}

// This holds at every stage but Rewarded, so it does not tell whether an account has been bound.
bool AccountBindingRewardOffered() {
  return EmailAccount::Model::Instance().Stage() != EmailAccount::EmEmailAccountStage::Rewarded;
}

// Stars past those that the chest now being filled needs: a late saved game may have claimed several.
constexpr int kStarsPastTheChest = 3;

// The need follows the chest now being filled, by its index. Where the index has no row the need
// falls back to 10, so a number always comes back, unlike LevelsTheChestNeeds, whose 0 means no
// chest.
int StarsTheChestNeeds() {
  const auto row = RcModel::GetStarChestReward(RcModel::StorageTMatch().StarChestTM().CurIndex());
  return row ? row->Star : 10;
}

// The pointer is null while the window is not open and keeps no hold on it, so callers ask for it
// afresh instead of storing it.
RcGetStarsReward* StarChestWindow() { return UIManagerForRcOnly::Instance().GetOpenedWindow<RcGetStarsReward>().Get(); }

// The chest's window left by its continue: each count that its items show comes into the mode's items, but for what
// lasts a while, which shows a time.
void ContinueOnWhatItShows(RcGetReward& window) {
  ItemModel& items = ItemModel::Instance();
  std::map<int, int64_t> shown, held;
  for (const Ref<RcItemView>& view : window.ItemViews()) {
    if (!view) continue;
    const int id = view->ItemData().id;
    const auto row = items.GetConfigById(id);
    // An item with no row, or one that lasts a while, is left out of both maps and so is not
    // checked after the continue.
    if (!row || row->Kind() == ItemType::AddDuration) continue;
    const Ref<Text> count = view->GetNode()->Child("NumberText")->GetInChildren<Text>();
    if (!count) throw DriveError(fmt::format("the chest's item {} shows no count", id));
    // The same item may stand in several views, so what they show is summed: 2 and 3 make 5. What
    // is held is merely written again, with the same value, as nothing is paid before the
    // continue.
    shown[id] += AmountIn(count->GetText());
    held[id] = items.GetNum(id);
  }
  // What was held had to be read before this call, which pays the items. The window may close with
  // it, so the check below uses the two maps and not the window.
  window.ContinueOnClick();
  for (const auto& [id, count] : shown) {
    // The gain must equal the sum shown: with 4 held and 5 shown, 9 passes, while 10 throws and
    // tells that 6 came.
    if (items.GetNum(id) - held[id] != count)
      throw DriveError(
          fmt::format("the chest's window shows {} of item {}, and {} came", count, id, items.GetNum(id) - held[id]));
  }
}

int StarChestLevel() { return TMatchConfigManager::Instance().GlobalConfig().StarChestUnlcok; }

void KeepStarsForTheStarChest(Driver&) {
  TMatchLobby::SkipThePassGuides();
  RcModel::StorageTMatch().StarChestTM().SetTotalStars(StarsTheChestNeeds() + kStarsPastTheChest);
  // The level is set outright to the one that opens the chest, even for a player further on.
  // KeepLevelsForTheLevelChest, by contrast, only raises it.
  RcModel::StorageTMatch().SetMainLevel(StarChestLevel());
}

void ReadyTheStarChest(Driver& game) {
  // The stars are given before the lobby is entered, so that it comes up with the chest already
  // full. With a need of 10 that makes 10 + 3 = 13.
  RcModel::StorageTMatch().StarChestTM().SetTotalStars(StarsTheChestNeeds() + kStarsPastTheChest);
  TMatchLobby::Enter(game, StarChestLevel());
}

void OpenTheStarChest(Driver& game) {
  game.Tap("UIMain/Root/ButtonStars", Driver::kPatience);
  game.WaitUntil("the chest's window", [] { return StarChestWindow() != nullptr; });
  game.Wait(1);
}

void ClaimTheStarChest(Driver& game) {
  if (!StarChestFull()) return;
  OpenTheStarChest(game);
  ContinueOnWhatItShows(*StarChestWindow());
}

bool StarChestFull() { return RcModel::StorageTMatch().StarChestTM().TotalStars() >= StarsTheChestNeeds(); }

namespace {

// A level past those that the chest being filled needs.
constexpr int kLevelsPastTheChest = 1;

// 0 stands for no row at the current index, that is, no chest left to fill. Both callers must
// treat it apart from a real need.
int LevelsTheChestNeeds() {
  const auto row = RcLevelGiftBoxMod::GetLevelChestReward(RcModel::StorageTMatch().LevelChestTM().CurIndex());
  return row ? row->Level : 0;
}

int LevelChestLevel() { return TMatchConfigManager::Instance().GlobalConfig().LevelChestUnlcok; }

}  // namespace

void KeepLevelsForTheLevelChest(Driver&) {
  TMatchLobby::SkipThePassGuides();
  StorageActivity& progress = RcModel::StorageTMatch();
  // With a need of 0, one level would be saved and the chest would still never count as full, so
  // the step stops here with its reason.
  if (LevelsTheChestNeeds() == 0) throw DriveError("the 3D level chest has no chest left to fill");
  progress.LevelChestTM().SetTotalLevel(LevelsTheChestNeeds() + kLevelsPastTheChest);
  if (progress.MainLevel() < LevelChestLevel()) progress.SetMainLevel(LevelChestLevel());
}

void ClaimTheLevelChest(Driver& game) {
  if (!LevelChestFull()) return;
  // The window is looked up at each call, as it is not there until some time after the tap. The
  // last line may use it directly because the wait has seen it open.
  const auto window = [] { return UIManagerForRcOnly::Instance().GetOpenedWindow<RcGetGradeReward>(); };
  game.Tap("UIMain/Root/ButtonGradeBox", Driver::kPatience);
  game.WaitUntil("the chest's window", [&] { return window() != nullptr; });
  game.Wait(1);
  ContinueOnWhatItShows(*window());
}

bool LevelChestFull() {
  const int needs = LevelsTheChestNeeds();
  // The need must be above 0, for otherwise any total would meet a need of 0 and a chest that does
  // not exist would count as full.
  return needs > 0 && RcModel::StorageTMatch().LevelChestTM().TotalLevel() >= needs;
}

}  // namespace velmora
