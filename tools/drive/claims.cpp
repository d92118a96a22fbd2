#include "drive/claims.h"

#include <algorithm>
#include <vector>

#include "account/email/email_model.h"
#include "app/backhome/back_home_control.h"
#include "app/ports.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/streaks.h"
#include "framework/core/coroutine_manager.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/calendar/challenge_days.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// The level past which the golden tiles' mission opens.
constexpr int kGoldenTilesLevel = 28;
// The balloon ladder's layer whose box is claimed.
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

// A player of enough levels for the calendar of daily challenges.
constexpr int kCalendarLevels = 40;

int ThisMonth() { return ChallengeDays::GroupOf(ActivityDailyChallengeNewManager::TodayKey()); }

GoldCollectionModule& Golden() { return GoldCollectionModule::Instance(); }

ActivityDungeonManager& Flower() { return ActivityDungeonManager::Of(Dungeon::Flower); }

ActivityTrophyRankManager& Trophy() { return ActivityTrophyRankManager::Instance(); }

ActivityRankManager& CollectionRank() { return ActivityRankManager::Instance(); }

EndlessLineOffer& Sea() { return EndlessLineOffer::Sea(); }

ActivityEndlessManager& Treasure() { return ActivityEndlessManager::Instance(); }

}  // namespace

void ReadTheListedActivities(Driver& game) {
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Wait(1);
  ActivityManager::AnnounceChange();
  game.Wait(1);
}

void ReadTheActivitiesAtHourOfWeek(Driver& game, int hour) {
  SkipToHourOfWeek(game, hour);
  ReadTheListedActivities(game);
}

void OpenTheCalendar(Driver& game) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(kCalendarLevels);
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
  if (nodes.empty()) throw DriveError("this month's calendar has no boxes");
  for (int day = 1; calendar.MonthFinishDateCount(month) < nodes.front(); ++day) {
    const auto& won = record.FinishChallengeDate();
    if (std::ranges::find(won, month * 100 + day) == won.end()) record.FinishChallengeDate().Add(month * 100 + day);
  }
  record.ReceivedBoxNums().Clear();
}

void ClaimTheCalendarBox(Driver& game) {
  constexpr auto kCollect = "DailyChallengeNewCollect/Root/e_CollectBtn";
  if (!CalendarBoxOffered()) return;
  game.Wait(1.5);
  CloseWindowsBut(game);
  DailyChallengeNewMainController::Show(false);
  game.WaitUntil("the box to collect", [&] { return game.CanTap(kCollect); });
  game.Wait(0.5);
  game.Tap(kCollect);
}

bool CalendarBoxOffered() {
  // Each box taken is kept under the month and its row.
  const int month = ThisMonth();
  const auto& taken = ActivityDailyChallengeNewManager::DailyChallengeNewStorange().ReceivedBoxNums();
  return std::ranges::none_of(taken, [month](int box) { return box / 100 == month; });
}

void OpenTheBalloonLadder(Driver& game) { OpenStreakLadder(game, kBalloonLadder); }

void ReadyTheStreakBox(Driver& game) {
  SetStreakLayer(game, kBalloonLadder, kStreakBoxLayer, kStreakBoxLayer - 1);
  PassPopups(game);
}

void ClaimTheStreakBox(Driver& game) {
  if (!StreakBoxOffered()) return;
  // The ladder's popup comes up over the home as its run is listed at a start.
  PassPopups(game);
  TapSideEntry(game, "StreakBallonInlet");
}

bool StreakBoxOffered() {
  return !StreakLadderActivity::Of(kBalloonLadder).Storage().ReceivedBoxLayerNums().Contains(kStreakBoxLayer);
}

void OpenTheSandTreasure(Driver& game) { OpenSandTreasure(game); }

void ClaimTheSandChest(Driver&) {
  if (!SandChestOffered()) return;
  SandTreasureActivity& sand = SandTreasureActivity::Of(kTileSandTreasure);
  sand.ReceiveChestReward(0, sand.Rules().GetResDataByIndex(0));
}

bool SandChestOffered() {
  return !SandTreasureActivity::Of(kTileSandTreasure).StorageSandyTreasure().GetChestsIndex().Contains(0);
}

void OpenTheBaskets(Driver& game) { OpenBaskets(game); }

void ClaimTheBasket(Driver&) {
  if (!BasketOffered()) return;
  ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  baskets.ReceiveAward(0, baskets.GetMushroomRewardList().front()->Id);
}

bool BasketOffered() { return ActivityMushroomManager::Instance().GetRewardStateByIndex(0) != RewardState::Received; }

void PastTheGoldenTilesLevel(Driver&) { LevelGroupSystem::Instance().SetProgressTo(kGoldenTilesLevel); }

void ReadyTheGoldenTileStep(Driver& game) {
  CloseWindowsBut(game);
  Golden().Init();
  Golden().CollectionGold(Golden().GetGoldenTileConfig()->count - Golden().GoldNum());
}

void ClaimTheGoldenTileStep(Driver& game) {
  if (!GoldenTileStepOffered()) return;
  CloseWindowsBut(game);
  lobby->UpdateAuixControllers();
  CoroutineManager::Run(BackHomeControl::CheckHomeGoldLogic());
  game.WaitFor("GoldCollection/ButtonStart");
  game.Wait(1);
  game.Tap("GoldCollection/ButtonStart");
}

bool GoldenTileStepOffered() {
  const auto step = Golden().IsOpen() ? Golden().GetGoldenTileConfig() : nullptr;
  return step && Golden().GoldNum() >= step->count;
}

void ReadyTheSeaLineBox(Driver&) { Sea().SetRewardCount(kSeaBoxSteps); }

void ClaimTheSeaLineStep(Driver&) {
  if (SeaLineStepOffered()) Sea().ClaimFree(Sea().CurrentLine());
}

bool SeaLineStepOffered() { return Sea().RewardCount() == 0; }

void ClaimTheSeaLineBox(Driver&) {
  if (SeaLineBoxOffered()) Sea().CollectBox(Sea().BoxToOffer());
}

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

void ListTheTrophyRace(Driver& game) {
  ReadTheListedActivities(game);
  game.WaitUntil("the race", [] { return Trophy().InitedFromServer() && Trophy().IsInited; });
}

void ReadyTheTrophyRacePlace(Driver& game) {
  ReadTheActivitiesAtHourOfWeek(game, kEarlyInTheWeek);
  Trophy().JoinActivity();
  Trophy().RefreshRank();
  Trophy().SetSelfScore(kFirstPlaceScore);
  ReadTheActivitiesAtHourOfWeek(game, kTrophyRewardsHour);
  CloseWindowsBut(game);
  game.NoteTheTime();
}

void ClaimTheTrophyRacePlace(Driver&) {
  if (TrophyRacePlaceOffered()) Trophy().ReceiveAwards();
}

bool TrophyRacePlaceOffered() { return Trophy().IsActivityInReward() && !Trophy().Record().IsReceived(); }

void ListTheCollectionRank(Driver& game) {
  ReadTheListedActivities(game);
  game.StepUntil([] { return CollectionRank().IsRankEnable(); }, 3);
}

void ReadyTheCollectionRankBox(Driver& game) {
  ReadTheActivitiesAtHourOfWeek(game, kRankHour);
  game.WaitUntil("the contest", [] { return CollectionRank().IsRankEnable(); });
  CollectionRank().JoinRank();
  CollectionRank().AddScore(kRankPoints);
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

bool AccountBindingRewardOffered() {
  return EmailAccount::Model::Instance().Stage() != EmailAccount::EmEmailAccountStage::Rewarded;
}

}  // namespace velmora
