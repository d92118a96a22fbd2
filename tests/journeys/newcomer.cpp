/*
 * Plays the game from the start the way a new player would, through the driver, while keeping
 * books of what each reward, purchase and revive should have done to the wallets. Start gives a
 * stage a fresh Driver, loads the ledger from the test folder before the play and saves it after,
 * so the accounts carry over from one process to the next. Play helpers such as PlayLevelsUpTo,
 * BuyCoins and WinTheDungeonsLevel book as they go; the Book methods for rooms and activities
 * catch up from the game's own records later. CheckBalances and CheckTheWeek then compare the
 * books with the game. Quit writes down what the home shows, and Relaunch expects to find the
 * same.
 */
#include "journeys/newcomer.h"
#include "framework/utils/time_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <vector>

#include "account/mail/mail_data_model.h"
#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "configs/global_config_manager.h"
#include "drive/ads.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/data/format.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/screens/base/level_screens.h"
#include "home/rooms/room_manager.h"
#include "journeys/stages.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/dungeon/dungeon_windows.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_main_window.h"
#include "main/launch.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "network/server_time.h"
#include "platform/ads/ad_network.h"
#include "proto/mail.pb.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/language_model.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

Newcomer::Newcomer() : _ledger(TestFolder() / "ledger") {}

// GoogleTest finds this by argument-dependent lookup and prints the parameter by its name instead
// of as raw bytes.
void PrintTo(const Network& network, std::ostream* out) { *out << network.name; }

// A variable that is set but empty counts as unset, here and in ScreenSize.
std::string StartingLanguage() {
  const char* locale = std::getenv("VELMORA_JOURNEY_LOCALE");
  return locale && *locale ? locale : "en";
}

std::pair<int, int> ScreenSize() {
  const char* size = std::getenv("VELMORA_JOURNEY_SIZE");
  if (size && *size) return ParseScreenSize(size);
  const DriveOptions phone;
  return {phone.width, phone.height};
}

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

int Keys() { return UserData::Instance().GetRes(ResourceId::Key); }

uint64_t CentsBooked() { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents(); }

// Rows flagged isRvGet do not hold a room back from being finished, though they count as pieces
// once received. With three rows, two received and the third flagged but not received, this gives
// two pieces and a finished room.
RoomState RoomHeld(int roomId) {
  RoomManager& rooms = RoomManager::Instance();
  if (!rooms.IsUnLock(roomId)) return {};
  const RoomData& data = rooms.GetRoom(roomId)->Data();
  RoomState state{.finished = true};
  for (const auto& row : data.GetRoomNodes()) {
    const bool owned = data.GetNodeStatus(row->id) == RoomNodeStatus::Received;
    state.pieces += owned;
    state.finished &= owned || row->isRvGet;
  }
  return state;
}

// Works the sum out afresh from what is received now, so it is a running total and not what was
// paid since the last call; BookRooms turns it into a difference. Rows flagged isRvGet cost no
// keys and are left out.
int KeysPaidForRooms() {
  RoomManager& rooms = RoomManager::Instance();
  int paid = 0;
  // The rooms of the first chapters, and every room of the chapter that the player has come to since: a room left
  // behind for the next keeps what was paid in it.
  std::vector<int> shown{kLivingRoom, kKitchen};
  if (const auto& chapter = rooms.CurRoomChapter()) {
    for (const int roomId : chapter->roomIds) {
      // The current chapter may hold the living room or the kitchen as well; listed twice, their
      // pieces would be counted twice.
      if (std::ranges::find(shown, roomId) == shown.end()) shown.push_back(roomId);
    }
  }
  for (const int roomId : shown) {
    if (!rooms.IsUnLock(roomId)) continue;
    const RoomData& data = rooms.GetRoom(roomId)->Data();
    for (const auto& row : data.GetRoomNodes()) {
      if (!row->isRvGet && data.GetNodeStatus(row->id) == RoomNodeStatus::Received) paid += row->unLockPrice;
    }
  }
  return paid;
}

Seen Seen::Now(Driver& game) {
  return {game.TextOf("MainGroup/Play"), game.TextOf(kCoinBar),        game.TextOf(kKeyBar),
          game.TextOf(kTilesTab),        RoomHeld(kLivingRoom).pieces, RoomHeld(kKitchen).pieces};
}

// Only the play button's text is quoted, as it may hold spaces. The other texts are written bare,
// so they must hold no white space to be read back whole. Saved reads the fields in this same
// order: change both together.
void Seen::Save() const {
  std::ofstream(File()) << std::quoted(play) << ' ' << coins << ' ' << keys << ' ' << tilesTab << ' '
                        << livingRoomPieces << ' ' << kitchenPieces;
}

Seen Seen::Saved() {
  Seen seen;
  std::ifstream(File()) >> std::quoted(seen.play) >> seen.coins >> seen.keys >> seen.tilesTab >>
      seen.livingRoomPieces >> seen.kitchenPieces;
  return seen;
}

std::filesystem::path Seen::File() { return TestFolder() / "seen-at-quit"; }

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << std::quoted(seen.play) << ", coins " << seen.coins << ", keys " << seen.keys << ", tab "
             << seen.tilesTab << ", pieces " << seen.livingRoomPieces << '+' << seen.kitchenPieces;
}

// Runs one launch of the game, from a fresh Driver to its end. Any start not called "last" runs in
// a child process, so what it changes in memory, such as _level, _shots or _mailSeen, is lost to
// the next start; what has to last must be in files, as the ledger is. Returns false once the test
// has any failure, so that the caller can stop there.
bool Newcomer::Start(const std::string& name, const std::function<void()>& play) {
  _stage = fmt::format("{}-{}", ++_starts, name);
  const auto run = [&] {
    const auto [width, height] = ScreenSize();
    Driver game({.width = width, .height = height, .offline = GetParam().offline, .locale = StartingLanguage()});
    _game = &game;
    _ledger.Load();
    // The hook belongs to this start's Driver, so each start has to set it again, and before the
    // play, or mail claimed early would go unbooked.
    BookTheMail();
    // A throw from the driver becomes a test failure here, while the game still stands and can be
    // pictured. The ledger is saved either way.
    try {
      play();
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
      Shot("failed");
    }
    _ledger.Save();
    _game = nullptr;
  };
  // The last start stays in the test's own process, so its failures are reported directly and the
  // code after it can go on with the members it has set.
  if (name == "last") {
    run();
    return !HasFailure();
  }
  const auto child = [&] {
    run();
    // The parent does not see the assertions that fail in the child. They are written to stderr,
    // and the exit status tells the parent whether there were any.
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
      const testing::TestPartResult& part = result.GetTestPartResult(i);
      if (part.failed()) std::cerr << part.file_name() << ':' << part.line_number() << ": " << part.message() << '\n';
    }
    const auto errors = EngineErrors::Take();
    for (const std::string& error : errors) std::cerr << "engine error: " << error << '\n';
    // Engine errors fail the start even if each assertion held. _Exit ends the child at once,
    // without static destructors or exit handlers; the Driver is already destroyed by then, at the
    // end of run.
    std::_Exit(HasFailure() || !errors.empty());
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "") << "in the start called " << name;
  return !HasFailure();
}

// The name has to match what GoOnFrom puts together. A parameterised test's name ends in a slash
// and its parameter, so "Suite.Test/WithTheServer" is kept as "Suite.Test-WithTheServer", and
// GoOnFrom("Suite.Test") asks for just that under the same network.
void Newcomer::KeepForALaterStage() {
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  std::string name = fmt::format("{}.{}", test.test_suite_name(), test.name());
  std::ranges::replace(name, '/', '-');
  Stages::Keep(name);
}

// The ledger is read again after the stage is taken up, so that anything booked before the first
// Start adds to the earlier stage's accounts. Returns false, with the ledger untouched, if there
// is no stage to take up.
bool Newcomer::GoOnFrom(std::string_view earlier) {
  if (!Stages::TakeUp(fmt::format("{}-{}", earlier, GetParam().name))) return false;
  _ledger.Load();
  return true;
}

// Does nothing unless a folder for pictures is set and a start is running. The wait comes after
// that check, so a run with pictures lets more game time pass than one without. The picture and a
// text dump share one name, for example MonthsAway-WithTheServer-3-last-01-greeting-1.
void Newcomer::Shot(std::string_view moment) {
  constexpr double kSettleSeconds = 0.6;
  const char* folder = std::getenv("VELMORA_JOURNEY_SHOTS");
  if (!folder || !_game) return;
  Game().Wait(kSettleSeconds);
  std::filesystem::create_directories(folder);
  // Stages of the first week share start names ("last"): the suite keeps their pictures apart.
  std::string suite = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // A slash in the suite's name would be taken for a folder that has not been created.
  std::replace(suite.begin(), suite.end(), '/', '-');
  const auto file = std::filesystem::path(folder) /
                    fmt::format("{}-{}-{}-{:02}-{}", suite, GetParam().name, _stage, ++_shots, moment);
  Game().Shot(file.string() + ".png");
  std::ofstream(file.string() + ".txt") << Game().Dump();
}

void Newcomer::PlayTheFirstLevel() {
  Game().Launch();
  Game().Tap("PrivacyPolicy/AgreeButton", 60);
  Shot("terms-accepted");
  BookStartingGoods();
  Game().WaitUntil(
      "the first level",
      [&] {
        // The condition also plays: each time it is asked it follows a guide or confirms a style,
        // and so brings the game nearer to the scene that it waits for. After a guide's step it
        // answers false, so the scene is looked at afresh.
        if (FollowGuide(Game())) return false;
        if (Game().CanTap("SureSelectButton/SureSelectButton")) ConfirmStyle(Game());
        return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game;
      },
      60);
  BookTheFirstCareLevel();
  WaitForBoard(Game());
  Shot("first-level");
  PlayLevel(Game());
  GoHomeAfterVictory(Game(), [&] { BookWinnings(1); });
  _level = 2;
}

// The amounts come from the configs and not from the wallets, so a wallet that starts out wrong
// shows up as an imbalance instead of being booked as right.
void Newcomer::BookStartingGoods() {
  _ledger.Book(Money::Coins, GlobalConfigManager::Instance().GetNumValue("InitCoin"), "to start with");
  _ledger.Book(Money::Keys, GlobalConfigManager::Instance().GetNumValue("InitDeco"), "to start with");
  _ledger.Book(Money::ScrewCoins, ModeOf(GameMode::Screw).Setting("InitCoin"), "to start with");
  _ledger.Book(Money::Cash3D, ItemModel::Instance().GetConfigById(RcModel::kTMCash)->InitialNum, "to start with");
}

void Newcomer::BookTheFirstCareLevel() {
  const ASMR::Model& care = ASMR::Model::Instance();
  const auto row = care.GetLevel1Config();
  // A failed ASSERT leaves this method only; the caller plays on, with the care level's rewards
  // unbooked.
  ASSERT_TRUE(row);
  ASSERT_GT(ASMR::Model::ClaimedCount(care.FindLevelStorage(row->Id)), 0) << "the first care level's rewards";
  for (const ASMR::LevelReward& reward : care.RewardsOfClaim(*row, nullptr))
    _ledger.BookRewardIds({reward.itemId}, {reward.itemCount}, "the first care level");
}

void Newcomer::BookWinnings(int level) { BookWinnings(fmt::format("tile level {} won", level)); }

// Call this while the win's data still stands, as at the victory's continue button. The level rush
// boxes opened by the win are part of its sums, so each is booked under its own name and taken off
// the rest: of 50 coins won with a box of 20 among them, the box books 20 and the level 30.
void Newcomer::BookWinnings(const std::string& why) {
  int coins = Won(ResourceId::Coin), keys = Won(ResourceId::Key);
  ActivityLevelRushManager& rush = ActivityLevelRushManager::Instance();
  for (LevelRushData* step : rush.LevelRushRewardDatas()) {
    const std::string why = RushBox(step->Id);
    // A box booked at an earlier win is no part of this one; taking it off again would book the
    // level too low.
    if (!step->IsRewarded() || _ledger.Has(why)) continue;
    _ledger.Book(step->GetRewardDatas(), why);
    coins -= _ledger.Booked(Money::Coins, why);
    keys -= _ledger.Booked(Money::Keys, why);
  }
  _ledger.Book(Money::Coins, coins, why);
  _ledger.Book(Money::Keys, keys, why);
}

int Newcomer::Won(ResourceId kind) {
  int sum = 0;
  for (const auto& [id, won] : UserData::Instance().GetWinResData()) sum += won.id == kind ? won.count : 0;
  return sum;
}

// BookWinnings and BookActivityClaims both use this name, which is how a box booked by one is
// known to the other. The activity's id keeps the boxes of separate runs apart.
std::string Newcomer::RushBox(int step) {
  return fmt::format("{} box at {}", ActivityLevelRushManager::Instance().ActivityId, step);
}

void Newcomer::BookRooms() {
  constexpr auto kPieces = "room pieces";
  // Books just the difference from what already stands under this name. With 30 keys paid in all
  // and -20 booked before, it books -30 + 20 = -10, and a second call without new pieces books 0.
  _ledger.Book(Money::Keys, -KeysPaidForRooms() - _ledger.Booked(Money::Keys, kPieces), kPieces);
}

// A mail counts as claimed once it is gone from the list. Its rewards can no longer be read there
// by then, so they are copied when the mail is first seen and booked from the copy when it goes.
void Newcomer::BookTheMail() {
  Game().AfterEachFrame([this] {
    const auto& mails = MailDataModel::Instance().Mails();
    for (auto seen = _mailSeen.begin(); seen != _mailSeen.end();) {
      if (mails.contains(seen->first)) {
        ++seen;
        continue;
      }
      _ledger.Book(seen->second, "mail " + seen->first);
      seen = _mailSeen.erase(seen);
    }
    for (const auto& [id, mail] : mails) {
      if (_mailSeen.contains(id)) continue;
      ResList rewards;
      for (const auto& reward : mail.Mail->rewards())
        rewards.emplace_back(static_cast<int>(reward.reward_id()), static_cast<int>(reward.reward_value()));
      _mailSeen.emplace(id, std::move(rewards));
    }
  });
}

// Placing pieces books nothing by itself, so the rooms have to be brought up to date before the
// balances are compared.
void Newcomer::CheckBalances(std::string_view where) {
  BookRooms();
  EXPECT_TRUE(_ledger.Balances()) << where;
}

void Newcomer::JoinTheLadder(const StreakLadderTraits& traits) {
  StreakLadderActivity& ladder = StreakLadderActivity::Of(traits);
  ASSERT_TRUE(ladder.IsOpened()) << traits.name;
  const std::string invitation = NameOf(traits.layouts.pop) + "/Root/e_PlayBtn";
  const std::string close = NameOf(traits.layouts.main) + "/Root/TitleBar/e_Close";
  TapSideEntry(Game(), NameOf(traits.layouts.inlet));
  Game().WaitUntil("the invitation or the map", [&] { return Game().CanTap(invitation) || Game().Sees(close); });
  if (Game().CanTap(invitation)) Game().Tap(invitation);
  Game().WaitFor(close, Driver::kPatience);
  // The map may still be playing its steps when its close button shows, so the close waits until
  // they are done.
  Game().WaitUntil("the map's steps", [&] {
    const auto map = UIManager::Instance().GetOpenedWindowByPath(traits.layouts.main).As<StreakLadderMain>();
    return map && !map->IsPlaying();
  });
  EXPECT_TRUE(ladder.Storage().IsOpenActivityJoinUI()) << traits.name;
  Game().Tap(close);
  Game().WaitForGone(NameOf(traits.layouts.main));
}

void Newcomer::OpenTheDungeonsMap(Dungeon dungeon) {
  const std::string name = DungeonName(dungeon);
  const std::string join = "UITile" + name + "Dungeon/Root/e_ContinueButton";
  const std::string map = "UI" + name + "DungeonMap";
  TapSideEntry(Game(), "UIPopup" + name + "Dungeon");
  Game().WaitUntil("the invitation or the map", [&] { return Game().CanTap(join) || Game().Sees(map); });
  if (Game().CanTap(join)) Game().Tap(join);
  WaitForMapAtRest(Game(), dungeon);
  EXPECT_TRUE(ActivityDungeonManager::Of(dungeon).StorageDungeon().IsOpenActivityJoinUI()) << name;
}

// The dungeon's map must be open and at rest, as OpenTheDungeonsMap leaves it.
void Newcomer::StartTheDungeonsLevel(Dungeon dungeon) {
  const std::string name = DungeonName(dungeon);
  const int point = ActivityDungeonManager::Of(dungeon).GetCurNum();
  Game().Tap(MapPoint(Game(), dungeon, point)->Child("e_selfBtn"));
  Game().Tap("UITile" + name + "DungeonTip/Root/e_GiveBtn", Driver::kPatience);
  const std::string guide = "UI" + name + "DungeonPopGuide/Root/e_CloseBtn";
  Game().WaitUntil("the dungeon's level", [&] {
    if (Game().CanTap(guide)) Game().Tap(guide);
    // A guide may still cover the board, so the level counts as begun only when no guide shows and
    // some tile is free to tap.
    return !Game().Sees(guide) && !FreeTilePixels().empty();
  });
}

// Plays the level at the current point, books its coins and those of any box that the map's walk
// then opens, and returns to a home without popups. The level must already be started.
void Newcomer::WinTheDungeonsLevel(Dungeon dungeon, bool pictured) {
  const std::string name = DungeonName(dungeon);
  const std::string won = "UI" + name + "DungeonCongratulations/Root/";
  const std::string map = "UI" + name + "DungeonMap";
  const std::string box = "UI" + name + "DungeonCollect/Root/e_CollectBtn/e_Btn";
  ActivityDungeonManager& manager = ActivityDungeonManager::Of(dungeon);
  const std::vector<LevelPointData> points = manager.GetLevelPointDatas();
  // Read before the level is played, since the win moves the current number on. Points count from
  // 1 and the vector from 0, hence points[point - 1].
  const int point = manager.GetCurNum();
  PlayLevel(Game());
  Game().WaitFor(won + "e_ContinueBtn/e_ContinueBtn", Driver::kPatience);
  const std::string moment = DungeonMoment(dungeon);
  if (pictured) Shot(moment + "-won");
  const int paid = Game().AmountOf(won + "e_flowerdungeon/e_NumberText");
  EXPECT_EQ(paid, points[point - 1].settlementRewards) << name;
  _ledger.Book(Money::Coins, paid, fmt::format("{} dungeon level {} won", name, points[point - 1].levelNum));
  Game().Tap(won + "e_ContinueBtn/e_ContinueBtn");
  // An interstitial may come on the way.
  const auto closeTheAd = [&] {
    if (Game().CanTap("SimulatedAd/ButtonClose")) Game().Tap("SimulatedAd/ButtonClose");
  };
  Game().WaitUntil("the home", [&] {
    closeTheAd();
    return SceneFsm::Instance().IsInHome();
  });
  Game().WaitUntil("the map's walk", [&] {
    closeTheAd();
    if (Game().CanTap(box)) {
      if (pictured) Shot(moment + "-box");
      Game().Tap(box);
    }
    // The map is at rest only when its window is open, its walk is over and no box waits to be
    // collected; the box is tapped within this same wait because it can come at any time during
    // the walk.
    const auto open =
        UIManager::Instance().GetOpenedWindowByPath<DungeonMapWindow>(manager.Layout("UIFlowerDungeonMap"));
    return open && !open->IsAnimating() && !Game().Sees(box);
  });
  WaitForMapAtRest(Game(), dungeon);
  EXPECT_TRUE(manager.IsCompleteNums(point)) << name;
  // The walk goes past boxes by itself. If level 3 was won and the current number is now 5, points
  // 4 and 5 are looked at, and those that are boxes must be complete and are booked.
  for (int next = point + 1; next <= manager.GetCurNum(); ++next) {
    if (points[next - 1].type != LevelPointData::kBox && points[next - 1].type != LevelPointData::kLastBox) continue;
    EXPECT_TRUE(manager.IsCompleteNums(next)) << name << "'s box at " << next;
    _ledger.Book(points[next - 1].boxResDatas, fmt::format("{} dungeon box at {}", name, next));
  }
  if (pictured) Shot(moment + "-map");
  Game().Tap(map + "/Root/Close/e_CloseButton", Driver::kPatience);
  Game().WaitForGone(map);
  PassPopups(Game());
}

std::string Newcomer::DungeonName(Dungeon dungeon) { return dungeon == Dungeon::Flower ? "Flower" : "Paris"; }

std::string Newcomer::DungeonMoment(Dungeon dungeon) {
  return dungeon == Dungeon::Flower ? "flower-dungeon" : "paris-dungeon";
}

void Newcomer::WinTheDungeonsLevelsBeforeItsBox(Dungeon dungeon) {
  ActivityDungeonManager& manager = ActivityDungeonManager::Of(dungeon);
  // Stops with the level just before the box still to play: with the first box at 4, it wins
  // levels 1 and 2 and leaves 3. Without a box FirstBox gives 0 and nothing is played.
  while (manager.GetCurNum() + 1 < FirstBox(dungeon)) {
    OpenTheDungeonsMap(dungeon);
    StartTheDungeonsLevel(dungeon);
    WinTheDungeonsLevel(dungeon);
  }
}

void Newcomer::WinTheLevelBeforeTheBoxAcrossTheEnd(Dungeon dungeon) {
  const std::string name = DungeonName(dungeon);
  ActivityDungeonManager& manager = ActivityDungeonManager::Of(dungeon);
  ASSERT_TRUE(manager.IsActivityOpened()) << name;
  ASSERT_EQ(manager.GetCurNum() + 1, FirstBox(dungeon)) << name;
  OpenTheDungeonsMap(dungeon);
  StartTheDungeonsLevel(dungeon);
  // The time left is in milliseconds and Skip takes seconds; the extra 60 carry the clock clearly
  // past the end while the level is still being played.
  Game().Skip(static_cast<double>(manager.GetActivityLeftTime()) / 1000 + 60);
  EXPECT_TRUE(manager.IsActivityInReward()) << name;
  Shot(DungeonMoment(dungeon) + "-level-past-its-end");
  WinTheDungeonsLevel(dungeon, true);
  EXPECT_TRUE(manager.IsCompleteNums(FirstBox(dungeon))) << name << "'s box, in its reward time";
  // The walk after the win has already collected the box, so nothing may be left to claim, and the
  // home's entry is expected to go.
  EXPECT_FALSE(manager.IsHaveReward()) << name;
  Game().WaitForGone("UIPopup" + name + "Dungeon");
  Shot(DungeonMoment(dungeon) + "-gone");
}

int Newcomer::FirstBox(Dungeon dungeon) {
  for (const LevelPointData& point : ActivityDungeonManager::Of(dungeon).GetLevelPointDatas()) {
    if (point.type == LevelPointData::kBox || point.type == LevelPointData::kLastBox) return point.num;
  }
  return 0;
}

double Newcomer::Hours(double hours) { return hours * 3600; }

void Newcomer::SkipToHour(int hourOfWeek) { SkipToHourOfWeek(Game(), hourOfWeek); }

// With an end 7,200,000 ms ahead and hoursAfter 1, the clock leaps 7200 + 3600 = 10800 seconds. An
// end that is already past fails the test and skips nothing.
void Newcomer::SkipPast(int64_t endMilliseconds, double hoursAfter) {
  const auto now = static_cast<int64_t>(TimeUtils::ServerMilliseconds());
  ASSERT_GT(endMilliseconds, now) << "the end lies ahead";
  Game().Skip(static_cast<double>(endMilliseconds - now) / 1000 + Hours(hoursAfter));
}

bool Newcomer::UntilListed(const std::function<bool()>& listed) {
  return Game().StepUntil(listed, 3 * Driver::kPatience);
}

// Reads from the activities' own records what has been claimed so far. It may be called as often
// as wanted, because each claim has a name of its own and is booked under it once.
void Newcomer::BookActivityClaims() {
  for (const StreakLadderTraits* traits : {&kBalloonLadder, &kSeabedLadder}) {
    StreakLadderActivity& ladder = StreakLadderActivity::Of(*traits);
    const auto* run = ladder.Rules().Current();
    if (!run) continue;
    for (const int layer : ladder.Storage().ReceivedBoxLayerNums()) {
      // The record holds layer numbers while the rewards go by position: with ChestId {5, 10, 15},
      // layer 10 is the box at index 1.
      const auto box = std::ranges::find(run->ChestId, layer);
      ASSERT_NE(box, run->ChestId.end()) << "a box at " << layer;
      _ledger.BookOnce(ladder.Rules().GetResDataByIndex(static_cast<int>(box - run->ChestId.begin())),
                       fmt::format("{} box at {}", ladder.ActivityId, layer));
    }
  }
  for (LevelRushData* step : ActivityLevelRushManager::Instance().LevelRushRewardDatas()) {
    if (step->IsRewarded()) _ledger.BookOnce(step->GetRewardDatas(), RushBox(step->Id));
  }
  const ActivityMushroomManager& baskets = ActivityMushroomManager::Instance();
  for (int i = 0; i < static_cast<int>(baskets.GetMushroomRewardList().size()); ++i) {
    if (baskets.GetRewardStateByIndex(i) == RewardState::Received)
      _ledger.BookOnce(ActivityMushroomManager::RewardsOf(*baskets.GetMushroomRewardList()[i]),
                       fmt::format("{} basket {}", baskets.ActivityId, i + 1));
  }
  for (const PassTraits* traits : {&kBattlePass, &kBattleCatPass, &ScrewScripts::kScrewPass}) {
    PassActivity& pass = PassActivity::Of(*traits);
    for (const auto& row : pass.GetRewardList()) {
      if (pass.Model().GetFreeRewardState(row->Id) != RewardState::Received) continue;
      const std::string why = fmt::format("{} level {}, free", pass.ActivityId, row->Id);
      // BookRewardIds is guarded by hand here, or each later check would book the same pass level
      // again.
      if (!_ledger.Has(why)) _ledger.BookRewardIds(row->NormalRewardId, row->NormalRewardNum, why);
    }
  }
  BookTheWeeklyHunt();
}

void Newcomer::BookTheWeeklyHunt() {
  ScrewScripts::WeeklyChallengeModel& hunt = ScrewScripts::WeeklyChallengeModel::Instance();
  const StorageSMWeeklyChallenge& record = StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
  for (int step = 0; step < record.CurClaimedGroupNum(); ++step) {
    const auto row = hunt.GetCurRewardGroupDataByIndex(step);
    ASSERT_TRUE(row) << "the weekly hunt's step " << step + 1;
    // The start time in the name keeps the steps of one week's hunt apart from the same steps of
    // the next.
    _ledger.BookOnce({ResData(row->RewardId, row->RewardCnt)},
                     fmt::format("the weekly hunt of {}, step {}", record.StartTime(), step + 1));
  }
}

void Newcomer::CheckTheWeek(std::string_view where) {
  BookActivityClaims();
  CheckBalances(where);
}

// Needs an earlier Quit, whose saved sight of the home it compares with. _level is taken from the
// game's own count, since the value of an earlier start went with its process.
void Newcomer::Relaunch() {
  Game().Launch();
  PassPopups(Game());
  EXPECT_FALSE(Game().Sees("PrivacyPolicy"));
  const Seen before = Seen::Saved();
  EXPECT_EQ(Seen::Now(Game()), before);
  _level = LevelScreens::PassedLevelCount() + 1;
}

void Newcomer::Quit() {
  // The popups are passed before the home is read, as in Relaunch, so that both sights are taken
  // of the same bare home.
  PassPopups(Game());
  Seen::Now(Game()).Save();
  if (GetParam().offline) EXPECT_TRUE(adNetwork.StandIn().shown.empty());
  Shot("quit");
}

// A bonus level is played like the others but has no number: it leaves _level as it was, so the
// loop goes round once more, and neither callback is called for it.
void Newcomer::PlayLevelsUpTo(int last, const std::function<void(int)>& duringPlay,
                              const std::function<void(int)>& atVictory) {
  while (_level <= last) {
    PassPopups(Game());
    while (FollowGuide(Game())) PassPopups(Game());
    const bool isBonus = Game().Sees("MainGroup/Play/BonusLevel");
    if (!isBonus) EXPECT_EQ(Number(Game().TextOf("MainGroup/Play/LevelInfo")), _level);
    // Taken before the level starts, so that the count after the win can be compared with the one
    // from before the life was spent.
    const LivesSeen lives = SeeLives(LivesOf::Tiles);
    PlayNextLevel(Game());
    if (!isBonus) {
      EXPECT_EQ(Number(Game().TextOf("LevelInfoText")), _level);
      if (duringPlay) duringPlay(_level);
    }
    PlayLevel(Game());
    if (atVictory && !isBonus) atVictory(_level);
    const auto atContinue = [&] {
      BookWinnings(_level);
      // The life that the level took comes back with the win, revived on the way or not.
      EXPECT_TRUE(LivesAfter(lives, 0)) << "tile level " << _level;
    };
    if (isBonus)
      GoHomeAfterTheBonusLevel(atContinue);
    else
      GoHomeAfterVictory(Game(), atContinue);
    _level += !isBonus;
    EXPECT_EQ(LevelScreens::PassedLevelCount(), _level - 1);
    PassPopups(Game());
    while (FollowGuide(Game())) PassPopups(Game());
    PlacePieces(Game());
  }
}

void Newcomer::GoHomeAfterTheBonusLevel(const std::function<void()>& atContinue) {
  constexpr auto kOn = "UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton";
  const M3GameManager& board = M3GameManager::Instance();
  // The board needs at least one coin and one key for the extra screen handled below; otherwise
  // the victory goes the ordinary way.
  if (board.CoinCount < 1 || board.KeyCount < 1) return GoHomeAfterVictory(Game(), atContinue);
  Game().WaitUntil("the bonus level's victory", [&] { return Game().CanTap(kOn); }, Driver::kPatience);
  atContinue();
  Game().Tap(kOn);
  // The winnings were booked at the first continue button, so no callback goes with the second, or
  // they would be booked twice.
  GoHomeAfterVictory(Game(), {});
}

// The first revive is taught by a guide and is free, so it must leave the coins as they were and
// books nothing. Any other costs the price shown on the window, which is checked and booked.
void Newcomer::LoseAndRevive(bool isLesson) {
  LoseLevel(Game());
  Game().WaitFor("UIRevive/ButtonPay");
  const int coins = Coins();
  if (isLesson) {
    Game().WaitUntil("the lesson", [&] { return SeesGuide(Game()); });
    EXPECT_EQ(Game().TextOf("ExpenseText"), Localized("UI_common_free"));
    Game().Wait(1);
    Shot("revive-lesson");
    FollowGuide(Game());
  } else {
    const int price = Game().AmountOf("ExpenseText");
    EXPECT_GT(price, 0);
    Game().Tap("UIRevive/ButtonPay");
    EXPECT_EQ(Coins(), coins - price);
    _ledger.Book(Money::Coins, -price, "a revive");
  }
  Game().WaitForGone("UIRevive");
  if (isLesson) EXPECT_EQ(Coins(), coins);
}

void Newcomer::DoubleTheWinByAVideo() {
  constexpr auto kDouble = "UIGameVictory/CoinfitmentButton";
  if (GetParam().offline) {
    // An absence can only be watched for a while: for three seconds neither the button nor an ad
    // may show.
    EXPECT_FALSE(Game().StepUntil([&] { return Game().Sees(kDouble) || Game().Sees("SimulatedAd"); }, 3));
    return;
  }
  // The video must add the level's keys once more: with 5 won and 40 held as it starts, 45 are
  // expected. Nothing is booked here.
  const int winKeys = LevelDataModel::Instance().LevelResult->decoCoin;
  Game().Tap(kDouble, Driver::kPatience);
  Game().WaitFor("SimulatedAd");
  Shot("rewarded-ad");
  const int keys = Keys();
  DriveAds::WatchToTheEnd(Game());
  Game().WaitForGone(kDouble);
  Game().Wait(1);
  EXPECT_EQ(Keys(), keys + winKeys);
  EXPECT_TRUE(LevelDataModel::Instance().HasWatchRv);
}

void Newcomer::BuyCoins() {
  const int coins = Coins();
  OpenShop(Game());
  Shot("shop");
  TapBuyFirstCoins(Game());
  if (GetParam().offline) {
    Game().WaitFor("UIPopupNotice");
    EXPECT_EQ(Game().TextOf("UIPopupNotice/TextHint"), Localized("UI_no_internet_tips"));
    EXPECT_FALSE(Game().Sees("SimulatedPurchase"));
    Shot("purchase-refused");
    Game().Tap("UIPopupNotice/ButtonNew");
    Game().Wait(1);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(CentsBooked(), 0u);
  } else {
    Game().Tap("SimulatedPurchase/ButtonPay");
    Game().Tap("CommonGetReward/Button", Driver::kPatience);
    Game().WaitForGone("CommonGetReward");
    EXPECT_EQ(Coins(), coins + kFirstCoins);
    // Compares the whole revenue on record with this one price, so it must be the player's first
    // purchase.
    EXPECT_EQ(CentsBooked(), static_cast<uint64_t>(kFirstCoinsCents));
    _ledger.Book(Money::Coins, GlobalConfigManager::Instance().GetTableShopByPruchaseId(kFirstCoinsProduct)->amount,
                 "the shop's first coins");
  }
  Game().Tap("UIShopMain/ButtonClose", Driver::kPatience);
  Game().WaitForGone("UIShopMain");
  PassPopups(Game());
  // The bar may still be counting up when the shop closes; Seen::Now reads that text, and would
  // otherwise catch a number in between.
  Game().WaitUntil("the coins to land", [&] { return Game().TextOf(kCoinBar) == FormatValue(Coins(), "N0"); });
}

std::string Newcomer::GameLanguage() {
  const std::string device = StartingLanguage();
  // "de-AT" gives "de" and "AT". Without a dash, substr(0, npos) takes the whole text as the
  // language.
  const size_t dash = device.find('-');
  return LocalizationManager::GetLocal(LocalizationManager::GetSystemLanguage(
      std::string_view(device).substr(0, dash), dash == std::string::npos ? "" : device.substr(dash + 1)));
}

// Never the language that the game starts in: "en" leads to "de", "de" to "jp", and any other to
// "en".
std::string Newcomer::ChosenLanguage() {
  const std::string from = GameLanguage();
  return from == "en" ? "de" : from == "de" ? "jp" : "en";
}

void Newcomer::ChangeTheLanguage() {
  const LocalizationManager& texts = LocalizationManager::Instance();
  const std::string from = GameLanguage(), to = ChosenLanguage();
  // Holds only while the player has not yet changed the language, so this can pass once in a
  // journey.
  EXPECT_EQ(texts.GetCurrentLocale(), from);
  EXPECT_EQ(Game().TextOf(kTilesTab), texts.GetLocalizedString("UI_lobby_tab_tile", from));
  const auto languages = LanguageModel::Instance().GetCfg();
  const Language* language = languages.Find(to);
  ASSERT_TRUE(language) << to;
  Game().Tap("ButtonSetPar/ButtonSet");
  Game().Tap("UIPopupSet/LanguageButton");
  Game().Tap("UIPopupLanguage/=" + language->DisStr);
  Game().Tap("UIPopupLanguage/OKButton");
  Game().WaitForGone("UIPopupLanguage");
  PassPopups(Game());
  EXPECT_EQ(texts.GetCurrentLocale(), to);
  EXPECT_EQ(Game().TextOf(kTilesTab), texts.GetLocalizedString("UI_lobby_tab_tile", to));
  Shot("language-" + to);
}
}  // namespace velmora
