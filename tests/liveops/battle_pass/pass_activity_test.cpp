/*
 * Plays whole seasons of a pass through the PassTest fixture: a season is listed, the server clock
 * is moved through its open time, its reward time and beyond, and wins or payments are sent in
 * between. What the pass made of them is read from the season's record, from the counted events
 * and from the flags that hold payments not yet granted. ListSeason takes an absolute start, while
 * SetServerClock takes an offset from kSeasonStart. The clock is set before the next season is
 * listed, so that the season is already open when it arrives.
 */
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "liveops/battle_pass/pass_test.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "storage/records/activities/activity_runs.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_screw_match.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// A season is open for kOpen and then in its reward time for kRewardTime; only the first part
// counts wins.
TEST_F(PassTest, NormalWinsCountWhileTheSeasonIsOpenAndBelowTheCap) {
  const int progress = Count(kBattlePass.events.progress);
  ListSeason("bp_1");
  ASSERT_TRUE(pass.IsEnable());

  Win();
  Win(Game::M3GameEvent::M3_GAME_VICTORY);
  Step(2);
  EXPECT_EQ(Record().PassCount(), 1) << "only a normal level's win counts";
  // The default of -1 tells a value that was written as 0 from one that was never written.
  EXPECT_EQ(Preferences::GetInt("TileResult_Win", -1), 0);
  EXPECT_EQ(Counted(progress), 1);

  // The last reward's level is the cap, so a record standing on it must not grow.
  const int cap = pass.GetRewardList().back()->UnlockLevelNum;
  Record().SetPassCount(cap);
  Win();
  EXPECT_EQ(Record().PassCount(), cap);

  Record().SetPassCount(3);
  // Set to 1 beforehand, so that a win handled by mistake would show by turning it to 0.
  Preferences::SetInt("TileResult_Win", 1);
  SetServerClock(kOpen + kHour);
  ASSERT_TRUE(pass.IsActivityInReward());
  Win();
  Step(2);
  EXPECT_EQ(Record().PassCount(), 3) << "nothing counts in the reward time";
  EXPECT_EQ(Preferences::GetInt("TileResult_Win"), 1);
  EXPECT_EQ(Counted(progress), 1);
}

// The pass opens at 5 played levels. The count is read when asked, so raising it from 4 to 5 opens
// the pass without listing the season again.
TEST_F(PassTest, ThePlayersOwnLevelsOpenThePass) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(4);
  ListSeason("bp_1");
  EXPECT_FALSE(pass.IsEnable());
  EXPECT_FALSE(pass.TryGetShopId());
  Win();
  EXPECT_EQ(Record().PassCount(), 0);
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(5);
  EXPECT_TRUE(pass.IsEnable());
  EXPECT_EQ(pass.TryGetShopId(), kGoldPassShopRow);
}

TEST_F(PassTest, InTheRewardTimeOnlyAJoinedPlayerWithSomethingLeftSeesThePass) {
  ListSeason("bp_1");
  Record().SetPassCount(4);
  SetServerClock(kOpen + kHour);
  EXPECT_TRUE(pass.IsEnable());
  EXPECT_FALSE(pass.IsShowEntrance()) << "never opened the main window";
  EXPECT_FALSE(pass.CanShowUI());

  // Joining is what makes the entrance show here; the four wins alone did not.
  pass.SetIsJoinGame(true);
  EXPECT_TRUE(pass.IsShowEntrance()) << "levels 1 and 2 wait to be claimed";
  EXPECT_EQ(pass.GetLeftText(), Localized("&key.UI_bp_end"));
  // With everything claimed nothing is left to come back for, so the entrance goes while the
  // reward time still runs.
  pass.Model().CollectAllReward();
  EXPECT_FALSE(pass.IsShowEntrance());

  SetServerClock(kOpen + kRewardTime + 1);
  EXPECT_FALSE(pass.IsEnable());
  EXPECT_EQ(pass.GetLeftText(), "");
}

// CanShowUI is no plain query: a true answer uses up the day's popup, so the second call is
// refused. The day is taken from the local clock, which is why that one is advanced and not the
// server's.
TEST_F(PassTest, ThePassPopsUpOnceALocalDay) {
  ListSeason("bp_1");
  EXPECT_TRUE(pass.CanShowUI());
  EXPECT_FALSE(pass.CanShowUI());
  Clock::Manual()->Advance(24 * 3600);
  EXPECT_TRUE(pass.CanShowUI());
}

TEST_F(PassTest, ANewSeasonStartsFromAFreshRecord) {
  ListSeason("bp_1");
  Record().SetPassCount(30);
  Record().SetIsBuy(true);
  // One hour into the second season, which starts at the very moment the first one's reward time
  // ends.
  SetServerClock(kOpen + kRewardTime + kHour);
  ListSeason("bp_2", kSeasonStart + kOpen + kRewardTime);
  EXPECT_TRUE(pass.IsEnable());
  EXPECT_EQ(Record().PassCount(), 0);
  EXPECT_FALSE(Record().IsBuy());
  EXPECT_EQ(ActivityEntityBase::ActivityStorageData().BattlePassData().Count(), 2) << "the old season's record stays";
}

// Six seasons follow each other without a gap, and the record map grows to three and stays there:
// when bp_4 comes, bp_1 goes.
TEST_F(PassTest, OnlyTheNewestSeasonsKeepTheirRecords) {
  const auto& records = ActivityEntityBase::ActivityStorageData().BattlePassData();
  constexpr int kSeasons = 6;
  constexpr int64_t kSeason = kOpen + kRewardTime;
  for (int season = 1; season <= kSeasons; ++season) {
    // Season n starts after n - 1 whole seasons; for season 3 the clock stands at two seasons and
    // one hour.
    SetServerClock((season - 1) * kSeason + kHour);
    ListSeason(fmt::format("bp_{}", season), kSeasonStart + (season - 1) * kSeason);
    ASSERT_TRUE(pass.IsEnable()) << season;
    Record().SetPassCount(season);
    EXPECT_EQ(records.size(), std::min<size_t>(season, kActivityRunsKept)) << season;
  }
  EXPECT_EQ(records.Keys(), (std::vector<std::string>{"bp_4", "bp_5", "bp_6"}));
  EXPECT_EQ(records["bp_5"]->PassCount(), 5) << "the season before stays as it was";
  // The forgotten seasons must be gone from the saved text too, not just from the map in memory.
  const std::string saved = StorageManager::Instance().ToJson();
  EXPECT_EQ(saved.find("\"bp_3\""), std::string::npos);

  // The list comes again every few minutes, and the open season goes on.
  const uint64_t version = StorageManager::Instance().LocalVersion();
  // An hour later in the same season. Listing it again must change nothing in the profile, or
  // every refresh of the list would raise its version.
  SetServerClock((kSeasons - 1) * kSeason + 2 * kHour);
  ListSeason("bp_6", kSeasonStart + (kSeasons - 1) * kSeason);
  EXPECT_EQ(Record().PassCount(), kSeasons);
  EXPECT_EQ(records.size(), kActivityRunsKept);
  EXPECT_EQ(StorageManager::Instance().LocalVersion(), version) << "nothing was left to forget";
}

// The seasons that stay are the last to come, even once the profile has been read back between them, and though their
// ids sort otherwise ("bp_10" before "bp_9").
TEST_F(PassTest, TheNewestSeasonsStayAfterTheProfileIsReadBack) {
  // Sorted as text the ids run bp_10, bp_11, bp_12, bp_8, bp_9, so keeping the last three by key
  // would retain bp_8 and bp_9 and lose two newer seasons.
  constexpr int64_t kSeason = kOpen + kRewardTime;
  // Offline, so that no answer of the server's sets the clock that the seasons are listed by.
  SetOnline(false);
  StorageManager& storage = StorageManager::Instance();
  for (int season = 8; season <= 12; ++season) {
    SetServerClock((season - 8) * kSeason + kHour);
    ListSeason(fmt::format("bp_{}", season), kSeasonStart + (season - 8) * kSeason);
    ASSERT_TRUE(pass.IsEnable()) << season;
    Record().SetPassCount(season);
    // Saving, clearing and reading back after each season means that the order of arrival has to
    // survive in the text itself; nothing in memory can carry it over.
    const std::string saved = storage.ToJson();
    storage.Clear();
    storage.FromJson(saved);
  }
  EXPECT_EQ(ActivityEntityBase::ActivityStorageData().BattlePassData().Keys(),
            (std::vector<std::string>{"bp_10", "bp_11", "bp_12"}));
  EXPECT_EQ(Record().PassCount(), 12) << "the open season's record";
}

// Here false does not mean that files are missing, since neither season has any: it means that the
// run is no longer followed.
TEST_F(PassTest, ASeasonsFilesAreNoLongerWatchedOnceTheNextIsListed) {
  const ActivityManager& activities = ActivityManager::Instance();
  ListSeason("bp_1");
  EXPECT_TRUE(activities.IsActivityResourcesDownloaded("bp_1")) << "it has no files to fetch";
  ListSeason("bp_1");
  EXPECT_TRUE(activities.IsActivityResourcesDownloaded("bp_1")) << "the same run listed again";

  SetServerClock(kOpen + kRewardTime + kHour);
  ListSeason("bp_2", kSeasonStart + kOpen + kRewardTime);
  EXPECT_TRUE(activities.IsActivityResourcesDownloaded("bp_2"));
  EXPECT_FALSE(activities.IsActivityResourcesDownloaded("bp_1"));
}

TEST_F(PassTest, TheGoldPassIsGrantedOnceForItsOwnShopRow) {
  const int bought = Count(kBattlePass.events.bought);
  ListSeason("bp_1");
  // A payment for any other row must leave the record alone, even the row right beside the gold
  // pass's.
  Pay(kGoldPassShopRow + 1);
  Step(2);
  EXPECT_FALSE(Record().IsBuy()) << "the other pass's row";

  Pay(kGoldPassShopRow);
  Step(2);
  EXPECT_TRUE(Record().IsBuy());
  EXPECT_EQ(Counted(bought), 1);
  EXPECT_FALSE(pass.TryGetShopId()) << "the shop no longer offers it";
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(UINameConst::UINotice));
}

// A payment can arrive while no season is listed. It is held in the special flags and granted when
// a season comes; only gold pass rows are held, as the coins row shows.
TEST_F(PassTest, APaymentThatComesBeforeTheSeasonIsKeptForIt) {
  constexpr int kCoinsRow = 2;
  const int bought = Count(kBattlePass.events.bought);
  Pay(kCoinsRow);
  EXPECT_EQ(ActivityEntityBase::ActivityStorageData().SpecialFlag().Count(), 0) << "coins are no gold pass";
  Pay(kGoldPassShopRow);
  Step(2);
  EXPECT_EQ(Counted(bought), 0);

  ListSeason("bp_1");
  Step(2);
  EXPECT_TRUE(Record().IsBuy());
  EXPECT_EQ(Counted(bought), 1);
  // Another update would grant the pass again if the held payment had not been taken away with the
  // first grant.
  ActivityManager::Instance().UpdateActivityState();
  Step(2);
  EXPECT_EQ(Counted(bought), 1) << "granted once";
}

TEST_F(PassTest, APaymentAfterTheRewardTimeGoesToTheNextSeason) {
  const int bought = Count(kBattlePass.events.bought);
  ListSeason("bp_1");
  // The first season is over but still the one listed, so the payment finds no running season and
  // waits for bp_2.
  SetServerClock(kOpen + kRewardTime + kHour);
  Pay(kGoldPassShopRow);
  Step(2);
  EXPECT_EQ(Counted(bought), 0);

  ListSeason("bp_2", kSeasonStart + kOpen + kRewardTime);
  Step(2);
  EXPECT_TRUE(Record().IsBuy());
  EXPECT_EQ(Counted(bought), 1);
}

TEST_F(PassTest, ALateGoldPassOfAnotherSeasonsRowIsKeptNotDropped) {
  ListSeason("bp_1");
  // The row is built by hand: it has the product type of a gold pass but an id that this season
  // does not sell. The type is enough for the payment to be kept, the id keeps it from being
  // granted.
  auto lastSeasons = std::make_shared<TableShop>();
  lastSeasons->id = kGoldPassShopRow + 90;
  lastSeasons->productType = kBattlePass.goldPassProductType;
  EventDispatcher::Instance().DispatchEventImmediately(EventEnum::OnIAPItemPaid,
                                                       {RowPtr<TableShop>(lastSeasons), nullptr, nullptr});
  Step(2);
  EXPECT_FALSE(Record().IsBuy()) << "this season sells another row";
  EXPECT_EQ(ActivityEntityBase::ActivityStorageData().SpecialFlag().Count(), 1) << "the payment is kept";
}

// A pass, the event by which its shop announces a payment, and the shop row of its gold pass as that shop sends it.
struct PaidPass {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  const PassTraits* traits;
  std::string_view paidEvent;
  // A function and not the row itself, because the table of cases is built before main runs, when
  // no shop table has been loaded.
  RowPtr<TableShop> (*goldPassRow)();
  // What lets a player take part in it.
  void (*takePart)();
  // The ids of the season paid for and of the two that follow it.
  std::string_view seasons[3];
};

class ASecondGoldPass : public PassTest, public testing::WithParamInterface<PaidPass> {};

// The player pays a second time for a season that has its gold pass already, as when a payment that had seemed lost
// is delivered after another one: the money is not taken for nothing, but kept for the next season.
TEST_P(ASecondGoldPass, ForASeasonThatHasItIsKeptForTheNextSeason) {
  const PaidPass& paid = GetParam();
  PassActivity& season = PassActivity::Of(*paid.traits);
  // Comes before any payment: for the screw mode it loads the tables that goldPassRow reads.
  paid.takePart();
  season.ConfigModule().InitConfig(std::nullopt, {});
  const int bought = Count(paid.traits->events.bought);
  const auto pay = [&] {
    EventDispatcher::Instance().DispatchEventImmediately(paid.paidEvent, {paid.goldPassRow(), nullptr, nullptr});
    Step(2);
  };
  const auto& kept = ActivityEntityBase::ActivityStorageData().SpecialFlag();

  ListSeason(std::string(paid.seasons[0]), kSeasonStart, *paid.traits);
  pay();
  ASSERT_TRUE(season.StorageBattlePass().IsBuy());
  pay();
  // The update gives the season a chance to take the kept payment; it has its gold pass already,
  // so the payment has to stay.
  ActivityManager::Instance().UpdateActivityState();
  Step(2);
  EXPECT_EQ(Counted(bought), 1);
  EXPECT_EQ(kept.Count(), 1) << "the second payment is kept";

  // Past the whole first season, so the next one is running when it is listed and takes the
  // payment at once.
  SetServerClock(kOpen + kRewardTime + kHour);
  ListSeason(std::string(paid.seasons[1]), kSeasonStart + kOpen + kRewardTime, *paid.traits);
  EXPECT_TRUE(season.StorageBattlePass().IsBuy()) << "the next season has it";
  EXPECT_EQ(Counted(bought), 2);
  EXPECT_EQ(kept.Count(), 0);
}

// Each payment kept counts, also beside one that an older profile kept as a flag: the next seasons take one each.
TEST_P(ASecondGoldPass, AndMoreAreKeptOneForEachOfTheNextSeasons) {
  const PaidPass& paid = GetParam();
  PassActivity& season = PassActivity::Of(*paid.traits);
  paid.takePart();
  season.ConfigModule().InitConfig(std::nullopt, {});
  const int bought = Count(paid.traits->events.bought);
  const RowPtr<TableShop> row = paid.goldPassRow();
  const auto pay = [&] {
    EventDispatcher::Instance().DispatchEventImmediately(paid.paidEvent, {row, nullptr, nullptr});
    Step(2);
  };
  auto& kept = ActivityEntityBase::ActivityStorageData().SpecialFlag();

  ListSeason(std::string(paid.seasons[0]), kSeasonStart, *paid.traits);
  pay();
  ASSERT_TRUE(season.StorageBattlePass().IsBuy());
  // Writes the flag as an older profile holds it, for one payment. The payment that follows must
  // add to it: two are then owed under a single key.
  kept.Set("GoldPassPaid_" + std::to_string(row->id), "1");
  pay();
  // Count gives the number of keys, not of payments, so it stays at 1 although two are waiting.
  EXPECT_EQ(kept.Count(), 1) << "one value for the shop row";

  for (int next = 1; next <= 2; ++next) {
    const int64_t start = kSeasonStart + next * (kOpen + kRewardTime);
    SetServerClock(start - kSeasonStart + kHour);
    ListSeason(std::string(paid.seasons[next]), start, *paid.traits);
    EXPECT_TRUE(season.StorageBattlePass().IsBuy()) << "season " << next;
    // The first season's grant and one for each season since: 2 after the first pass of the loop,
    // 3 after the second.
    EXPECT_EQ(Counted(bought), 1 + next);
  }
  EXPECT_EQ(kept.Count(), 0);
}

// The lambdas capture nothing, which lets them turn into the plain function pointers of PaidPass.
const PaidPass kPaidPasses[] = {
    {"Tile",
     &kBattlePass,
     EventEnum::OnIAPItemPaid,
     [] { return GlobalConfigManager::Instance().GetTableShopByID(2903); },
     [] {},
     {"bp_1", "bp_2", "bp_3"}},
    {"Screw",
     &ScrewScripts::kScrewPass,
     ScrewScripts::ShopModel::kPaidEvent,
     []() -> RowPtr<TableShop> { return ScrewScripts::GlobalConfigManager::Instance().GetTableShopByID(60); },
     [] {
       ScrewScripts::GlobalConfigManager::Instance().InitTableConfigs();
       // Puts the player far enough in the screw mode to take part in its pass.
       StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
     },
     {"smbp_1", "smbp_2", "smbp_3"}},
};
INSTANTIATE_TEST_SUITE_P(OfEachMode, ASecondGoldPass, testing::ValuesIn(kPaidPasses),
                         [](const testing::TestParamInfo<PaidPass>& info) { return std::string(info.param.name); });

TEST_F(PassTest, AnOpenedMappingMovesAPinnedPlayerOnce) {
  ListSeason("bp_1");
  EXPECT_EQ(Record().ActiveId(), 1);
  const auto moveTo = [&](int treasure) {
    // Starts from the module's own sheets and replaces the mapping alone; data without the reward
    // list would be turned down as a whole.
    Json table = pass.ConfigModule().LoadFromLocal();
    table.Set("mapping", Json::Parse(R"([{"Id": 1, "UserGroup": 100, "TreasureId": )" + std::to_string(treasure) +
                                     R"(, "IsOpen": true}])"));
    pass.ConfigModule().InitConfig(MetaData{38, 38, 100}, table.Dump());
    ActivityManager::Instance().UpdateActivityState();
  };
  // The record was pinned to 1 when the season was listed. The opened mapping moves it to 2, and
  // that uses up the season's one move, so the way back to 1 is ignored.
  moveTo(2);
  EXPECT_EQ(Record().ActiveId(), 2);
  EXPECT_EQ(pass.GetCurActivityConfig()->ActivityId, 2);
  moveTo(1);
  EXPECT_EQ(Record().ActiveId(), 2) << "only once a season";
}

TEST_F(PassTest, TheModuleTakesWholeServerDataAndOtherwiseItsOwnRows) {
  PassConfigModule& module = pass.ConfigModule();
  Json table = module.LoadFromLocal();
  // The rules sheet can be absent and the data is still taken; without the reward list too, the
  // module falls back to its own rows. The same table is used for both calls, so the second lacks
  // both sheets.
  table.Remove("rules");
  module.InitConfig(MetaData{38, 38, 200}, table.Dump());
  EXPECT_TRUE(module.IsRemote());
  EXPECT_EQ(module.GetConfig<PassMapping>().size(), 2u) << "the server's rows stand as sent";

  table.Remove("rewardlist");
  module.InitConfig(MetaData{38, 38, 200}, table.Dump());
  EXPECT_FALSE(module.IsRemote());
  // Both mapping rows stood while the server's data was in use; the fallback narrows them to one.
  ASSERT_EQ(module.GetConfig<PassMapping>().size(), 1u);
  EXPECT_EQ(module.GetConfig<PassMapping>()[0]->UserGroup, 100) << "the default group, with no pin";
  EXPECT_FALSE(module.GetConfig<PassReward>().empty());
  EXPECT_TRUE(module.HasGroup(200));
  EXPECT_FALSE(module.HasGroup(300));
}

TEST_F(PassTest, ASheetThatNeverLoadedIsEmptyAndLeavesThePassOff) {
  PassActivity& second = PassActivity::Of(kBattleCatPass);
  Json table = second.ConfigModule().LoadFromLocal();
  // The module lasts the process, and a damaged sheet keeps the rows it had: those of a start earlier in the process go
  // first, as if the sheet had never loaded.
  table.Set("rewardlist", Json::Parse("[]"));
  // The empty list is accepted as valid data and clears the rows, which the damaged list after it
  // then cannot bring back.
  second.ConfigModule().InitConfig(MetaData{49, 49, 100}, table.Dump());
  ASSERT_TRUE(second.ConfigModule().GetConfig<PassReward>().empty());
  // An Id that is text cannot be read as a number, so this sheet is refused and the rows stay as
  // they were, here none.
  table.Set("rewardlist", Json::Parse(R"([{"Id": "not a number"}])"));
  second.ConfigModule().InitConfig(MetaData{49, 49, 100}, table.Dump());
  EXPECT_TRUE(second.ConfigModule().GetConfig<PassReward>().empty());
  // The season is listed as usual; with no rewards the entrance stays hidden and the count of
  // claimable rewards is 0 rather than a failure.
  ListSeason("cat_1", kSeasonStart, kBattleCatPass);
  EXPECT_TRUE(second.GetRewardList().empty());
  EXPECT_FALSE(second.IsShowEntrance());
  EXPECT_EQ(second.Model().CalculateCaimableCount(), 0);
}

}  // namespace
}  // namespace velmora
