/*
 * Tests the three-pack offer on two levels. The rules run alone on rows the tests serve through
 * traits of their own; then the tile mode's two managers run in a whole game, with activities
 * listed as the server lists them and payments sent as events. The saved record links the steps: a
 * payment marks it bought, which ends the offer, and its last pop-up time decides when the window
 * may open at home again. The game tests enter the lobby first, then list the activities, then
 * look at the managers.
 */
#include <array>
#include <set>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/threegiftpack/three_gift_windows.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "support/engine_test.h"
#include "support/live_test.h"
#include "support/out_of_energy.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// In milliseconds, the unit of the activity times below.
constexpr int64_t kHour = 3'600'000;

// Has a singleton of its own, so the rows served here go into this module's instance.
struct TestPackModule : ThreeGift::PackModule<TestPackModule> {
  TestPackModule() : PackModule({"config_test_giftpack", "Configs/UserGroup/activity_three_giftpack"}) {}
};

// The module and the records are looked up when a lambda is called, not while this constant is
// initialised, so neither has to exist that early.
const ThreeGiftTraits kTestTraits{
    .activityType = "TEST_GIFTPACK",
    .module = []() -> ConfigManagerBase& { return TestPackModule::Instance(); },
    .records = []() -> ThreeGiftTraits::Records& {
      return ActivityEntityBase::ActivityStorageData().ActivityThreeGiftPack();
    },
};

// The rules alone, on rows of the test's own.
class ThreeGiftOffer : public LiveTest {
 protected:
  // Puts new activity and reward rows into the test module. The mapping is fixed and leads to
  // activity 5, which is why the activity rows served below have Id 5.
  void Serve(std::string_view configs, std::string_view packs) {
    TestPackModule::Instance().InitConfig(
        MetaData{99, 99, 7},
        fmt::format(R"({{"activityconfig": {}, "mapping": [{{"UserGroup": 3, "ActivityId": 5}}], "rewardsthree": {}}})",
                    configs, packs));
  }

  StorageThreeGiftPackActivity record;
  ThreeGiftPackOffer offer{kTestTraits};
};

TEST_F(ThreeGiftOffer, MatchesInWindowOrderAndSkipsPacksWithoutARow) {
  // RewardId names the packs in window order, and 99 has no row, so the centre pack is missing.
  // Packs 3 and 4 share shop row 203, and pack 9 has a row that the activity does not list.
  Serve(R"([{"Id": 5, "RewardId": [1, 99, 3], "SuperRewardId": 4, "Discount": 30, "PopupTime": 60}])",
        R"([{"Id": 1, "RewardIds": [101], "Nums": [10], "ShopId": 201},
            {"Id": 3, "RewardIds": [101, 1, 2], "Nums": [30, 1], "ShopId": 203},
            {"Id": 4, "RewardIds": [101], "Nums": [40], "ShopId": 203},
            {"Id": 9, "RewardIds": [3], "Nums": [2], "ShopId": 209}])");
  // The record is fresh here, so it is SetUp that writes the id 5 into it.
  ASSERT_TRUE(offer.SetUp(record));
  EXPECT_EQ(record.ActiveId(), 5);
  const auto model = offer.BuildModel();
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->reward2);
  EXPECT_EQ(model->discount, 30);
  // The high pack comes before the super pack that shares its row; the missing centre pack matches nothing.
  for (const auto& [shopId, pack] : std::initializer_list<std::pair<int, int>>{{201, 1}, {203, 3}, {202, 0}}) {
    const auto matched = ThreeGiftPackOffer::Match(*model, shopId);
    // 0 stands for no match, so a missing pack is compared in the same line as a found one.
    EXPECT_EQ(matched ? matched->Id : 0, pack) << shopId;
  }
  // A payment the offer can't take finds any pack that the row sells.
  EXPECT_EQ(offer.FindPackSoldAs(209)->Id, 9);
  EXPECT_FALSE(offer.FindPackSoldAs(555));
  // Unequal lists pair as far as the shorter goes.
  EXPECT_EQ(ThreeGiftPackOffer::Rewards(*ThreeGiftPackOffer::Match(*model, 203)),
            (ResList{ResData(ResourceId::Coin, 30), ResData(ResourceId::Back, 1)}));
}

TEST_F(ThreeGiftOffer, NeedsThreePackIdsAndAnOfferOfTheRecordsId) {
  Serve(R"([{"Id": 5, "RewardId": [1, 2], "SuperRewardId": 4}])", "[]");
  // Two pack ids are enough for SetUp; it is BuildModel that needs the third. An offer can
  // therefore be set up and still have nothing to show.
  EXPECT_TRUE(offer.SetUp(record));
  EXPECT_FALSE(offer.BuildModel());
  record.SetActiveId(6);
  // Id 6 has no row. SetUp refuses it and does not replace an id the record already holds; it
  // takes Rechoose to write 5 there.
  EXPECT_FALSE(offer.SetUp(record));
  EXPECT_FALSE(offer.Current());
  offer.Rechoose(record);
  EXPECT_EQ(record.ActiveId(), 5);
}

TEST_F(ThreeGiftOffer, PopsUpOnlyOncePopupTimeHasPassedEvenForLongIntervals) {
  const int64_t now = 5'000'000'000'000;
  // PopupTime is in seconds, the record's times in milliseconds. 3,000,000 seconds make
  // 3,000,000,000 ms, more than a 32-bit int holds (2,147,483,647), so the product needs 64 bits.
  // One millisecond short is not yet due; the exact interval is.
  for (const auto& [seconds, since, due] :
       std::initializer_list<std::tuple<int, int64_t, bool>>{{3600, 3'599'000, false},
                                                             {3600, 3'600'000, true},
                                                             {3'000'000, 2'999'999'999, false},
                                                             {3'000'000, 3'000'000'000, true}}) {
    Serve(fmt::format(R"([{{"Id": 5, "RewardId": [1, 2, 3], "PopupTime": {}}}])", seconds), "[]");
    record.SetActiveId(5);
    ASSERT_TRUE(offer.SetUp(record));
    record.SetLastPopTime(now - since);
    EXPECT_EQ(offer.PopupDue(record, now), due) << seconds << " " << since;
  }
  // A last time of 0 lies 5,000,000,000,000 ms back, far beyond the 3,000,000,000 ms interval
  // served last.
  record.SetLastPopTime(0);
  EXPECT_TRUE(offer.PopupDue(record, now));
}

TEST_F(ThreeGiftOffer, CollectsInRowsOfThree) {
  // Five rewards split into rows of 3 and 2; three leave the second row empty, and none leaves
  // both empty.
  for (const size_t count : {0u, 2u, 3u, 5u}) {
    const ResList rewards(count, ResData(ResourceId::Coin, 1));
    const auto [first, second] = ThreeGiftPackOffer::CollectRows(rewards);
    EXPECT_EQ(first.size(), std::min<size_t>(count, 3));
    EXPECT_EQ(second.size(), count - first.size());
  }
}

std::array<ActivityThreeGiftPackManager*, 2> TilePacks() {
  return {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()};
}

// The game in the lobby, past the offers' first levels.
void EnterThePacksLobby(Driver& game) {
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
}

// Lists the tile mode's two offers, open for another hour.
void ListTheTilePacks(Driver& game, const std::string& run) {
  proto::SGetResActivities list;
  const int64_t now = APIManager::Instance().GetServerTime();
  for (ActivityThreeGiftPackManager* manager : TilePacks()) {
    proto::ResActivity& entry = *list.add_activities();
    // The guid serves as the type and as the start of the id; the run suffix tells one listing
    // from another.
    entry.set_activity_id(manager->Guid() + run);
    entry.set_activity_type(manager->Guid());
    // The activity began an hour ago and ends in an hour, so the present falls inside it; its
    // reward time lasts an hour longer.
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + kHour);
    entry.set_reward_end_time(now + 2 * kHour);
  }
  ActivityManager::Instance().ParseActivityServerData(list);
  game.Step(2);
  // Comes after the list is parsed, so the managers judge the new entries and a test can look at
  // their entrances right away.
  for (ActivityThreeGiftPackManager* manager : TilePacks()) manager->UpdateActivityState();
}

// The tile mode's offers, on the shipped packs, in the running game.
class ThreeGiftPacks : public EngineTest {
 protected:
  ThreeGiftPacks() { EnterThePacksLobby(game); }

  void List(const std::string& run) { ListTheTilePacks(game, run); }

  // Announces a finished purchase with the shop row of that id, without a store taking part. The
  // event is dispatched immediately, so callers can read the coins on the next line.
  static void Pay(int shopId) {
    EventDispatcher::Instance().DispatchEventImmediately(
        EventEnum::OnIAPItemPaid, {GlobalConfigManager::Instance().GetTableShopByID(shopId), nullptr, nullptr});
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
  // Bound after game is constructed, because members are initialised in the order they are
  // declared.
  ActivityThreeGiftPackManager& packs = ActivityThreeGiftPackManager::ThreeGiftPack();
  ActivityThreeGiftPackManager& bee = ActivityThreeGiftPackManager::ThreeGiftPackBee();
};

TEST_F(ThreeGiftPacks, APurchaseIsPaidOnceEndsTheOfferAndOpensTheCollectWindow) {
  List("_a");
  ASSERT_TRUE(packs.IsShowEntrance());
  ASSERT_TRUE(packs.GetThreeGiftPackModel());
  const int coins = Coins();
  // Shop row 202 sells a pack of the first offer, whose 2600 coins are credited within this call.
  Pay(202);
  EXPECT_EQ(Coins(), coins + 2600);
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
  EXPECT_FALSE(packs.IsShowEntrance());
  EXPECT_FALSE(packs.GetThreeGiftPackModel());
  game.WaitFor("ThreeGiftPackCollect");
  // The bee offer is not touched by the other's rows.
  EXPECT_FALSE(bee.StorageThreeGiftPack().IsBuy());
  EXPECT_TRUE(bee.IsShowEntrance());
}

TEST_F(ThreeGiftPacks, APaymentThatLandsWhenTheOfferCannotTakeItIsStillDelivered) {
  List("_b");
  // This purchase uses up the offer. The coins are read after it, so its own reward stays out of
  // the sums below.
  Pay(201);
  const int coins = Coins();
  // Bought already.
  Pay(204);
  EXPECT_EQ(Coins(), coins + 9800);
  // And before the server's list names the activity at all, as after a restart.
  ActivityManager::Instance().ParseActivityServerData({});
  // The empty list names neither offer, yet row 213 still pays its 4500 coins: delivery does not
  // depend on an open activity.
  Pay(213);
  EXPECT_EQ(Coins(), coins + 9800 + 4500);
  // Rows of other products are none of its business.
  Pay(2);
  EXPECT_EQ(Coins(), coins + 9800 + 4500);
}

TEST_F(ThreeGiftPacks, PopsUpAtHomeOncePerIntervalButAlwaysWhenEnergyRunsOut) {
  List("_c");
  // CanShowUI also opens the window, which is why it is closed before the second question. The
  // pop-up time now in the record holds that second call back.
  EXPECT_TRUE(packs.CanShowUI());
  const int64_t popped = packs.StorageThreeGiftPack().LastPopTime();
  UIManager::Instance().CloseWindow(packs.Traits().mainWindow);
  EXPECT_FALSE(packs.CanShowUI());
  // Running out of energy passes over the interval and leaves the recorded time alone, so it does
  // not put off the next pop-up at home.
  packs.PopEnergyActivity();
  game.WaitFor("ThreeGiftPackMain");
  EXPECT_EQ(packs.StorageThreeGiftPack().LastPopTime(), popped);
}

TEST_F(ThreeGiftPacks, AShortageOpensTheFirstOfferThatShowsAndItsCloseLeadsToTheShop) {
  List("_d");
  EXPECT_TRUE(packs.ShowThreeGiftPack(ActivityThreeGiftPackManager::kPropShortage));
  game.WaitFor("ThreeGiftPackMain");
  const auto window =
      UIManager::Instance().GetOpenedWindowByPath(packs.Traits().mainWindow).As<ThreeGiftPackMainController>();
  ASSERT_TRUE(window);
  // The reason given to ShowThreeGiftPack reaches the window as source type 1.
  EXPECT_EQ(window->SourceType(), 1);
  game.Tap("ThreeGiftPackMain/Root/CloseButton");
  game.WaitForGone("ThreeGiftPackMain");
  game.WaitFor("UIShopMain");
}

// Each start makes its activity manager anew, and both offers join its offers for a player out of energy.
TEST(ThreeGiftPacksOverStarts, ALaterStartOffersEachPackToAPlayerOutOfEnergy) {
  {
    // Lives inside this block, so the first game has ended before the preferences close and the
    // data folder moves.
    Driver first;
    EnterThePacksLobby(first);
    ListTheTilePacks(first, "_first");
  }
  // The order matters: preferences close before the folder changes, and both happen before the
  // second Driver starts.
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "ThreeGiftPacksOverStarts" / "Later");
  Driver game;
  EnterThePacksLobby(game);
  ListTheTilePacks(game, "_later");
  const std::string packs(ActivityThreeGiftPackManager::ThreeGiftPack().Traits().mainWindow);
  const std::string bee(ActivityThreeGiftPackManager::ThreeGiftPackBee().Traits().mainWindow);
  // The sets must be equal, so an offer that had joined just the first start's activity manager
  // would be missing here and fail the test.
  EXPECT_EQ(WindowsOfferedWhenEnergyRunsOut(game, {packs, bee}, 6), (std::set<std::string>{packs, bee}));
}

}  // namespace
}  // namespace velmora
