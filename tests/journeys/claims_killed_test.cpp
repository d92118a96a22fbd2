#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "app/modes.h"
#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/claims.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/gallery/exhibits.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/passes.h"
#include "drive/screw_play.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/core/faults.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/rooms/room_manager.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/battle_pass/pass_windows.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/calendar/challenge_days.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "network/server_time.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// A level far enough on that the daily reward and the other games are open.
constexpr int kLateLevel = 25;

// A reward that a player claims, and what shows whether it is still to be claimed.
struct Claim {
  const char* name;
  // Brings the game up to where the reward can be read, at each start.
  std::function<void(Driver&)> arrive;
  // At the first start, readies the reward to be claimed.
  std::function<void(Driver&)> ready;
  // Claims it: the player's tap, or the call that the tap makes.
  std::function<void(Driver&)> claim;
  std::function<bool()> offered;
  // The next start is offline: where the game would pay it again by itself online, and cannot offline.
  bool offlineAtTheNextStart = false;
};

const std::vector<Claim>& Claims();

// Brings the game to the lobby with every video seen, and opens what `open` opens.
std::function<void(Driver&)> AtTheLobbyWithTheVideosSeen(std::function<void(Driver&)> open) {
  return [open = std::move(open)](Driver& game) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    open(game);
  };
}

// What the claims pay into.
constexpr ResourceId kGoods[] = {ResourceId::Coin,   ResourceId::Key,   ResourceId::Back,         ResourceId::Shuffle,
                                 ResourceId::SMCoin, ResourceId::SMKey, ResourceId::AddEmptyHole, ResourceId::Hammer};

// The goods, the 3D mode's coins, and whether the claim is still offered.
std::vector<int> Read(const Claim& claim) {
  std::vector<int> counts;
  for (const ResourceId id : kGoods) counts.push_back(UserData::Instance().GetRes(id));
  counts.push_back(ItemModel::Instance().GetNum(RcModel::kTMCash));
  counts.push_back(claim.offered() ? 1 : 0);
  return counts;
}

// A reward claimed and the game killed right after the first frame in which it counts, the frame that shows it, on a
// disk slow to take what the game writes off its main thread: the next start has it, and offers it no more.
class ClaimKilledAsItShows : public OwnDataTest, public testing::WithParamInterface<int> {};

TEST_P(ClaimKilledAsItShows, HasItAtTheNextStart) {
  const Claim& claim = Claims()[GetParam()];
  const std::filesystem::path file = TestFolder() / "counts-at-the-kill";
  const auto run = [&] {
    std::atomic<bool> slow = false;
    const std::thread::id main = std::this_thread::get_id();
    Faults::OnStep([&](Faults::Step step, std::string_view) {
      if (step == Faults::Step::Saving && slow && std::this_thread::get_id() != main)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    Driver game;
    claim.arrive(game);
    claim.ready(game);
    game.WaitForTheSave();
    const std::vector<int> before = Read(claim);
    const auto kill = [&] {
      std::ofstream out(file);
      for (const std::vector<int>& counts : {before, Read(claim)}) {
        for (const int count : counts) out << count << ' ';
      }
      out.close();
      raise(SIGKILL);
    };
    game.AfterEachFrame([&] {
      if (Read(claim) != before) kill();
    });
    slow = true;
    claim.claim(game);
    game.Wait(5);
    kill();
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
  std::vector<int> before(std::size(kGoods) + 2), shown(std::size(kGoods) + 2);
  std::ifstream in(file);
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  ASSERT_TRUE(in) << "the killed game did not get to its claim";
  SCOPED_TRACE(testing::Message() << "before " << testing::PrintToString(before) << ", at the kill "
                                  << testing::PrintToString(shown));
  ASSERT_EQ(before.back(), 1) << "nothing was offered";
  ASSERT_NE(shown, before) << "the claim paid nothing";
  EXPECT_EQ(shown.back(), 0) << "the reward was paid and is still offered";

  Driver game({.offline = claim.offlineAtTheNextStart});
  claim.arrive(game);
  EXPECT_EQ(Read(claim), shown) << "the counts paid into and whether it is offered, as the kill found them";
}

INSTANTIATE_TEST_SUITE_P(Rewards, ClaimKilledAsItShows, testing::Range(0, static_cast<int>(Claims().size())),
                         [](const auto& info) { return std::string(Claims()[info.param].name); });

void AtALateLevel(Driver& game) {
  game.EnterLobby();
  LevelGroupSystem::Instance().SetProgressTo(kLateLevel);
}

// At a late level, with what `open` opens.
std::function<void(Driver&)> InTheLateLobby(void (*open)(Driver&)) {
  return [open](Driver& game) {
    AtALateLevel(game);
    open(game);
  };
}

// The screw home, far enough into its game for the sign-in.
void AtTheScrewHome(Driver& game) {
  constexpr int kScrewLevel = 12;
  AtALateLevel(game);
  StorageScrewMatch& screws = *StorageManager::GetStorage<StorageScrewMatch>();
  if (screws.CurLevel() < kScrewLevel) screws.SetCurLevel(kScrewLevel);
  game.Wait(1.5);
  CloseWindowsBut(game);
  if (!game.Sees(LobbyPaths::kScrewTabSelected)) game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.WaitUntil("the screw home's sign-in", [] { return ScrewScripts::DailySignModel::Instance().IsOpen(); });
}

// The pass's season open, with the wins that open its sixth row's free reward and its third row's gold one.
constexpr int kPassFreeRow = 6;
constexpr int kPassGoldRow = 3;

void AtThePass(Driver& game) {
  AtALateLevel(game);
  OpenPassSeason(game, kBattlePass);
}

PassModel& Pass() { return PassActivity::Of(kBattlePass).Model(); }

void AtTheCalendar(Driver& game) {
  AtALateLevel(game);
  OpenTheCalendar(game);
}

void AtTheDungeon(Driver& game) {
  DriveAds::WatchAllUnseen(game);
  MeetBothDungeons(game);
  game.EnterLobby();
  OpenTheFlowerDungeon(game);
}

RcBattlePass::Model& Pass3D() { return RcBattlePass::Model::Instance(); }

// The 3D mode's lobby at its first level of the easiest kind from the third on, where its pass runs.
void AtThe3DPass(Driver& game) {
  game.EnterLobby();
  int level = 3;
  while (RcModel::Instance().GetDifficulty(level) != 1) ++level;
  TMatchPlayer::MarkGiftOffersShown();
  // A start after the mode's lobby comes back to it.
  game.Wait(1.5);
  if (game.Sees(LobbyPaths::kTripleMatchTabSelected)) {
    TMatchLobby::WaitForTheLobby(game);
  } else {
    TMatchLobby::Enter(game, level);
  }
  game.WaitUntil("the pass's files", [] { return Pass3D().IsActivityResAllDownloaded(); });
}

// How a box's window is left once it shows: its continue tapped; the back key, which opens the box and then goes on;
// or the box opened and the game gone back to its login, as the answer to a notice of a sign-in elsewhere takes it,
// with every window cleared.
enum class Leave { Continue, BackKey, ToTheLogin };

void LeaveTheBox(Driver& game, Leave leave, const std::function<void()>& tapContinue) {
  // The box's opening takes under a second, and then its continue shows.
  constexpr double kOpening = 1.5;
  if (leave == Leave::Continue) return tapContinue();
  game.Back();
  game.Wait(kOpening);
  leave == Leave::BackKey ? game.Back() : SceneFsm::Instance().BackToLogin();
}

std::function<void(Driver&)> ClaimStarChest(Leave leave) {
  return [leave](Driver& game) {
    OpenTheStarChest(game);
    LeaveTheBox(game, leave,
                [] { UIManagerForRcOnly::Instance().GetOpenedWindow<RcGetStarsReward>()->ContinueOnClick(); });
  };
}

// The golden pass bought and one loop reward's points past its last level.
void ReadyLoopBox3D(Driver&) {
  const int points = Pass3D().GetRewardsConfigList().back()->Point + Pass3D().NeedPoint();
  Pass3D().GetData().SetIsBuy(true);
  Pass3D().GetData().SetCollectPoint(points);
  Pass3D().GetData().SetLastShowPoint(points);
}

std::function<void(Driver&)> ClaimLoopBox3D(Leave leave) {
  return [leave](Driver& game) {
    game.Tap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass", Driver::kPatience);
    game.WaitFor("UIBattlePassMain/CloseButton");
    const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
    game.WaitUntil("the list at rest", [&] { return main && !main->IsShowingProAni(); });
    const int loop = static_cast<int>(Pass3D().GetRewardsConfigList().size()) + 1;
    main->Table()->ScrollToTargetIndex(loop, Ease::Linear, 0.2f);
    game.Wait(0.6);
    game.Tap(main->Table()->GetCell(loop)->GetNode()->Child("Root3/LeftGroup/ClaimButton/Bg"));
    const auto box = [] {
      return UIManager::Instance().GetOpenedWindowByPath<UIGoldPassRewardController>(
          "UI/Activities/RcBattlePass/Prefabs/UIGoldPassReward");
    };
    game.WaitUntil("the loop's box", [&] { return box() != nullptr; });
    game.Wait(1);
    LeaveTheBox(game, leave, [&] { box()->ContinueOnClick(); });
  };
}

bool LoopBox3DDue() { return Pass3D().canClaimCyclicReward(); }

ActivityWinStreakManager& WinStreak() { return ActivityWinStreakManager::Instance(); }

// The hour of the week at which the tile game's win streak runs.
constexpr int kWinStreakHour = 73;

// The win streak started by taps through its invitation and its crowd, six steps won, and the seventh level won up to
// its victory's way on, which opens the map that plays the step and pays the share.
void ReadyTheWinStreaksLastStep(Driver& game) {
  ReadTheActivitiesAtHourOfWeek(game, kWinStreakHour);
  game.WaitUntil("the win streak", [] { return WinStreak().ShowActive(); });
  CloseWindowsBut(game);
  TapSideEntry(game, "UIPopupWinStreak");
  game.Tap("UITileWinStreak/ContinueButton", Driver::kPatience);
  game.Tap("UITileWinStreakMatch/ButtonClose", Driver::kPatience);
  game.Tap("UITileWinStreakMain/CloseBtn", Driver::kPatience);
  game.WaitForGone("UITileWinStreakMain");
  StorageWinStreakActivity& record = WinStreak().StorageWinStreak();
  record.SetLevel(6);
  record.SetEnterLevel(6);
  game.StepUntil([&] {
    if (game.CanTap("MainGroup/Play")) return true;
    CloseWindowsBut(game);
    return false;
  });
  PlayNextLevel(game);
  WaitForBoard(game);
  SolveLevel(game);
  game.WaitUntil("the victory's way on", [&] {
    if (game.Sees("UIGameGetReward/GetButton")) ClaimChest(game);
    return game.CanTap("UIGameVictory/ContinueButton");
  });
  game.NoteTheTime();
}

RcWinStreak::Model& WinStreak3D() { return RcWinStreak::Model::Instance(); }

// The 3D lobby with the mode's win streak running since an hour ago.
void AtThe3DWinStreak(Driver& game) {
  constexpr int64_t kHourMs = 3'600'000;
  game.EnterLobby();
  TMatchLobby::SkipThePassGuides();
  if (RcModel::StorageTMatch().MainLevel() < 12) RcModel::StorageTMatch().SetMainLevel(12);
  TMatchPlayer::MarkGiftOffersShown();
  game.Wait(1.5);
  if (!game.Sees(LobbyPaths::kTripleMatchTabSelected)) game.Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
  game.WaitFor("UIMain/Root/LevelButton", Driver::kPatience);
  CloseTMLobbyPopups(game, 2);
  BindTMWinStreak(kHourMs);
  game.Wait(0.2);
}

// A challenge with six levels won and the seventh won up to its win window's way on, which opens the map that plays the
// step and pays the share.
void ReadyThe3DWinStreaksLastStep(Driver& game) {
  UIManagerForRcOnly::Instance().CloseWindow<RcWinStreak::UIWaitForRc>();
  WinStreak3D().StartChallenge();
  WinStreak3D().Data()->SetLevel(6);
  WinStreak3D().Data()->SetEnterLevel(6);
  WinStreak3D().Data()->SetRobotCount(5);
  TMatchLobby::StartALevel(game);
  ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
  game.WaitFor("UISettlementSuccess/Root/PlayButton", Driver::kPatience);
  game.Wait(1);
}

constexpr auto kWeeklyStepContinue = "UICommonWeeklyChallegeReward/Root/ContinueButton";

StorageWeeklyChallenge_TM& Week3D() { return RcModel::StorageTMatch().WeeklyChallengeTM(); }

// The 3D lobby past the level that opens the weekly challenge, once its week runs and the lobby's steps are done: a
// step's reward window is continued, and the week's window closed.
void AtThe3DWeek(Driver& game) {
  game.EnterLobby();
  TMatchLobby::SkipThePassGuides();
  const int level = RcModel::Instance().WeeklyChallengeUnlcok() + 1;
  if (RcModel::StorageTMatch().MainLevel() < level) RcModel::StorageTMatch().SetMainLevel(level);
  TMatchPlayer::MarkGiftOffersShown();
  game.Wait(1.5);
  if (!game.Sees(LobbyPaths::kTripleMatchTabSelected)) game.Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
  TMatchLobby::WaitForTheLobby(game, [&] {
    for (const auto tap : {kWeeklyStepContinue, "UIWeekChallenge/Root/CloseButton"}) {
      if (game.CanTap(tap)) {
        game.Tap(tap);
        game.Wait(2);
        return true;
      }
    }
    return false;
  });
  game.WaitUntil("the week", [] { return Week3D().CurWeekId() != 0; });
}

// The week's first `steps` steps one item short, and a level won that cleared three of the week's items by a triple,
// up to its win window's way on, which goes to the lobby that counts them and pays the first step.
std::function<void(Driver&)> ReadyThe3DWeeksSteps(int steps) {
  return [steps](Driver& game) {
    game.WaitUntil("the server's clock", [] { return WeeklyChallengeController::Instance().alreadySyncWithServer; });
    TMatchWeeklyChallengeModel& week = WeeklyChallengeController::Instance().model();
    int collected = -1;
    for (int step = 0; step < steps; ++step) collected += week.GetCurWeekRewards()[step]->CollectNum;
    Week3D().SetCurCollectItemNum(collected);
    TMatchLobby::StartALevel(game);
    const int item = ItemModel::Instance().GetConfigById(week.GetCurWeeklyChallengeCfg()->CollectItemId)->MatchItemId;
    RcSystem::LevelCtl->LevelData().tripleItems[item] += 3;
    ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
    game.WaitFor("UISettlementSuccess/Root/PlayButton", Driver::kPatience);
    game.Wait(1);
  };
}

// The first two steps filled by a won level's items: the lobby pays the first as its window shows, and the second,
// which the items carried over fill, once that window is continued.
void ReadyThe3DWeeksCarriedStep(Driver& game) {
  ReadyThe3DWeeksSteps(2)(game);
  game.Tap("UISettlementSuccess/Root/PlayButton");
  game.WaitFor(kWeeklyStepContinue, Driver::kPatience);
  game.Wait(1);
}

// The screw level that brings the hammer, which its first start gives as its notice shows it.
constexpr int kHammerLevel = 7;

void AtTheScrewHammerLevel(Driver& game) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(kHammerLevel - 1);
  game.Wait(1.5);
  CloseWindowsBut(game);
  if (!game.Sees(LobbyPaths::kScrewTabSelected)) game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("the level", [] { return PlayingScrewLevel() == kHammerLevel; });
  game.WaitFor("UIPopItemUnlock/Root/BGGroup/UIBtn_Get");
  game.Wait(1);
}

bool HammerToGive() {
  return !StorageManager::GetStorage<StorageScrewMatch>()->IsItemUnlockGet().ValueOr(
      ScrewScripts::ScrewBooster::kHammer);
}

// A row of the 3D store whose sale gives a card of its bundle for three of it bought.
constexpr int kFreeCardRow = 2753;

// The 3D store's sale of a free card, as the server lists it at each start.
void WithTheFreeCardSale(Driver& game) {
  constexpr uint64_t kHourMs = 3'600'000;
  game.EnterLobby();
  Store::SaleConfig sale;
  sale.ShopItemId = kFreeCardRow;
  sale.ConfiguredType = Store::StoreSaleGemType::BuyGetFree;
  sale.StoreSaleInsId = "free-card";
  sale.StoreSaleData1 = 3;
  sale.StoreSaleData2 = 1;
  sale.StartTime = 1;
  sale.EndTime = TimeUtils::ServerMilliseconds() + kHourMs;
  Store::Model::Instance().SetSales({sale});
}

void AtTheGoldenTiles(Driver& game) {
  game.EnterLobby();
  PastTheGoldenTilesLevel(game);
}

// The living room's cat bed, which a video pays for.
constexpr int kCatBed = 7900811;

bool CatBedOwned() {
  return RoomManager::Instance().GetRoom(kLivingRoom)->Data().GetNodeStatus(kCatBed) == RoomNodeStatus::Received;
}

const std::vector<Claim>& Claims() {
  static const std::vector<Claim> claims{
      {"DailyReward", AtALateLevel, [](Driver&) {}, [](Driver&) { DailySignModel::Instance().TryClaimBonus({}); },
       [] { return DailySignModel::Instance().CheckIsHaveCanClaim(); }},
      {"ScrewSignIn", AtTheScrewHome, [](Driver& game) { CloseWindowsBut(game); },
       [](Driver&) { ScrewScripts::DailySignModel::Instance().OnClaimed({}); },
       [] { return ScrewScripts::DailySignModel::Instance().HasCanClaimReward(); }},
      {"ScrewBoosterGift", AtALateLevel, AtTheScrewHammerLevel,
       [](Driver& game) { game.Tap("UIPopItemUnlock/Root/BGGroup/UIBtn_Get"); }, HammerToGive},
      {"PassFreeRow", AtThePass, [](Driver& game) { SetPassWins(game, kBattlePass, 16); },
       [](Driver&) { Pass().ClaimableReward(kPassFreeRow, kFreeReward, 1); },
       [] { return Pass().GetFreeRewardState(kPassFreeRow) == RewardState::Claimable; }},
      {"PassGoldRow", AtThePass,
       [](Driver& game) {
         SetPassWins(game, kBattlePass, 16);
         PassActivity::Of(kBattlePass).SetBuyGoldPass(true);
       },
       [](Driver&) { Pass().ClaimableReward(kPassGoldRow, kGoldReward, 2); },
       [] { return Pass().GetGoldRewardState(kPassGoldRow) == RewardState::Claimable; }},
      {"PassCollectAll", AtThePass, [](Driver& game) { SetPassWins(game, kBattlePass, 16); },
       [](Driver&) { Pass().CollectAllReward(); },
       [] { return Pass().GetFreeRewardState(kPassFreeRow) == RewardState::Claimable; }},
      {"ChallengeBox", AtTheCalendar, ReadyTheCalendarBox, ClaimTheCalendarBox, CalendarBoxOffered},
      {"DungeonBox", AtTheDungeon, ReadyTheDungeonBox, ClaimTheDungeonBox, DungeonBoxOffered},
      {"CollectRoomChest", [](Driver& game) { LentRoom(game); }, ReadyTheCollectRoomChest, ClaimTheCollectRoomChest,
       CollectRoomChestOffered},
      {"StreakBox", AtTheLobbyWithTheVideosSeen(OpenTheLadder<kBalloonLadder>), ReadyTheLadderBox<kBalloonLadder>,
       ClaimTheLadderBox<kBalloonLadder>, LadderBoxOffered<kBalloonLadder>},
      {"SandChest", AtTheLobbyWithTheVideosSeen(OpenTheSandTreasure), [](Driver&) {}, ClaimTheSandChest,
       SandChestOffered},
      {"Basket", AtTheLobbyWithTheVideosSeen(OpenTheBaskets), [](Driver&) {}, ClaimTheBasket, BasketOffered},
      {"TrophyRacePlace", InTheLateLobby(ListTheTrophyRace), ReadyTheTrophyRacePlace, ClaimTheTrophyRacePlace,
       TrophyRacePlaceOffered},
      {"WinStreakShare", InTheLateLobby(ReadTheListedActivities), ReadyTheWinStreaksLastStep,
       [](Driver& game) { game.Tap("UIGameVictory/ContinueButton"); },
       [] { return !WinStreak().StorageWinStreak().ChallengeResult(); }},
      {"AirshipRacePlace", InTheLateLobby(ListTheAirshipRace), ReadyTheAirshipRacePlace, ClaimTheAirshipRacePlace,
       AirshipRacePlaceOffered},
      {"CollectionRankBox", InTheLateLobby(ListTheCollectionRank), ReadyTheCollectionRankBox, ClaimTheCollectionRankBox,
       CollectionRankBoxOffered},
      {"StarChest3D", [](Driver& game) { game.EnterLobby(); }, ReadyTheStarChest, ClaimStarChest(Leave::Continue),
       StarChestFull},
      {"StarChest3DByTheBackKey", [](Driver& game) { game.EnterLobby(); }, ReadyTheStarChest,
       ClaimStarChest(Leave::BackKey), StarChestFull},
      {"StarChest3DOnTheWayToTheLogin", [](Driver& game) { game.EnterLobby(); }, ReadyTheStarChest,
       ClaimStarChest(Leave::ToTheLogin), StarChestFull},
      {"PassFreeRow3D", AtThe3DPass,
       [](Driver&) {
         // The points of the pass's first level, whose free reward is coins.
         const auto& rows = Pass3D().GetRewardsConfigList();
         Pass3D().GetData().SetCollectPoint(rows[1]->Point);
         Pass3D().GetData().SetLastShowPoint(rows[1]->Point);
       },
       [](Driver& game) {
         game.Tap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass", Driver::kPatience);
         game.WaitFor("UIBattlePassMain/CloseButton");
         const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
         game.WaitUntil("the list at rest", [&] { return main && !main->IsShowingProAni(); });
         main->Table()->ScrollToTargetIndex(2, Ease::Linear, 0.2f);
         game.Wait(0.6);
         game.Tap(main->Table()->GetCell(2)->GetNode()->Child("Root/Free"));
       },
       [] { return !Pass3D().GetData().FreeRecord().Contains(1); }},
      {"PassLoopBox3D", AtThe3DPass, ReadyLoopBox3D, ClaimLoopBox3D(Leave::Continue), LoopBox3DDue},
      {"PassLoopBox3DByTheBackKey", AtThe3DPass, ReadyLoopBox3D, ClaimLoopBox3D(Leave::BackKey), LoopBox3DDue},
      {"PassLoopBox3DOnTheWayToTheLogin", AtThe3DPass, ReadyLoopBox3D, ClaimLoopBox3D(Leave::ToTheLogin), LoopBox3DDue},
      {"WinStreakShare3D", AtThe3DWinStreak, ReadyThe3DWinStreaksLastStep,
       [](Driver& game) { game.Tap("UISettlementSuccess/Root/PlayButton"); },
       [] { return !WinStreak3D().Data()->ChallengeResult(); }},
      {"WeeklyStep3D", AtThe3DWeek, ReadyThe3DWeeksSteps(1),
       [](Driver& game) { game.Tap("UISettlementSuccess/Root/PlayButton"); },
       // The level's result is kept until the lobby has counted it, and online the next start's lobby counts it
       // again; offline it counts nothing.
       [] { return Week3D().CurClaimCnt() == 0; }, /*offlineAtTheNextStart=*/true},
      {"WeeklyCarriedStep3D", AtThe3DWeek, ReadyThe3DWeeksCarriedStep,
       [](Driver& game) { game.Tap(kWeeklyStepContinue); }, [] { return Week3D().CurClaimCnt() < 2; }},
      {"StoreFreeCard3D", WithTheFreeCardSale,
       [](Driver&) {
         for (int bought = 0; bought < 3; ++bought) ModeOf(GameMode::TripleMatch).CountPurchase(kFreeCardRow);
       },
       [](Driver&) { Store::Model::Instance().ClaimFree(kFreeCardRow); },
       [] { return Store::Model::Instance().GiftCanClaim(kFreeCardRow); }},
      {"RoomPieceForAVideo", AtALateLevel,
       [](Driver& game) {
         // Every piece of the room but the last that costs keys.
         Furnish(kLivingRoom, 1);
         Revisit(game, kLivingRoom);
         AdSubSystem::Instance().IsDebugAd = true;
       },
       [](Driver& game) {
         OpenRoomView(game);
         TapBubble(game, kCatBed);
         game.Tap("ADSButton/ADSButton");
       },
       [] { return !CatBedOwned(); }},
      {"AccountBindingReward", AtALateLevel, [](Driver& game) { CloseWindowsBut(game); }, ClaimTheAccountBindingReward,
       AccountBindingRewardOffered},
      {"LikeUsReward", AtALateLevel, [](Driver&) {}, LikeUsFromItsPopup, LikeUsOffered},
      {"GoldenTileStep", AtTheGoldenTiles, ReadyTheGoldenTileStep, ClaimTheGoldenTileStep, GoldenTileStepOffered},
      {"SeaLineStep", EnterWithEveryOffer, [](Driver&) {}, ClaimTheFirstLineStep<EndlessLineOffer::Sea>,
       FirstLineStepOffered<EndlessLineOffer::Sea>},
      {"SeaLineBox", EnterWithEveryOffer, ReadyTheSeaLineBox, ClaimTheSeaLineBox, SeaLineBoxOffered},
      {"TreasureStep", EnterWithEveryOffer, [](Driver&) {}, ClaimTheTreasureStep, TreasureStepOffered},
  };
  return claims;
}

}  // namespace
}  // namespace velmora
