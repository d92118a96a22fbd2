/*
 * Checks what the saved records do to the shared StorageManager: how far a change moves the local
 * version, whether it asks for an early save or upload, and what loading, clearing and saving
 * leave in them. Most expectations go through Marks, which runs one piece of work and sums up its
 * effect as a short text such as "1 save". The records come from the manager's own storage, so
 * work within a test builds on what earlier steps left there.
 */
#include <gmock/gmock.h>

#include "engine/core/random.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_sm_home.h"
#include "support/storage_test.h"

namespace velmora {
namespace {

class Records : public StorageTest {
 protected:
  // What the work counts as: the rise of the version, then "save" and "upload" if it asks for them.
  std::string Marks(const std::function<void()>& work) {
    // Both flags are lowered first, so that a request left by earlier work is not reported for
    // this one. The version is only compared with its value before, so it needs no reset.
    manager.SetSyncForce(false);
    manager.SetSyncForceRemote(false);
    const uint64_t before = manager.LocalVersion();
    work();
    return fmt::format("{}{}{}", manager.LocalVersion() - before, manager.SyncForce() ? " save" : "",
                       manager.SyncForceRemote() ? " upload" : "");
  }

  // Bound once, when the fixture is built. The tests go on reading through these references after
  // Clear and FromJson, so both have to change the existing records in place.
  StorageManager& manager = StorageManager::Instance();
  StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  StorageM3Game& game = *StorageManager::GetStorage<StorageM3Game>();
};

TEST_F(Records, CountEachChangeOnceAndSaveEarlyWhereTheyShould) {
  StorageList<int>& list = game.PlayedLevelIDs();
  StorageActivity& activities = game.ActivityData();
  // The rows run in order and depend on each other: setting the level count to 3 again counts
  // nothing only because the row before stored 3. The list goes from 3, 1, 2 to 1, 2, 3 when
  // sorted, and to 1, 3 once 2 is removed. A range of two from index 1 then reaches past its end,
  // so it throws and counts nothing. Removing a missing 9 still counts one.
  const std::pair<std::function<void()>, std::string_view> cases[] = {
      {[&] { game.SetPlayedLevelCount(3); }, "1"},
      {[&] { game.SetPlayedLevelCount(3); }, "0"},
      {[&] { home.SetEnergy(5); }, "1 save"},
      {[&] { home.SetCurLevelGroup(""); }, "1"},
      {[&] { activities.SetMainLevel(2); }, "1 save"},
      {[&] { common.Extensions().Set("a", "b"); }, "1 save upload"},
      {[&] { common.Extensions().Set("a", "b"); }, "0"},
      {[&] { EXPECT_THROW(common.Extensions().Add("a", "c"), std::invalid_argument); }, "0"},
      {[&] { EXPECT_FALSE(home.Bag().Remove(1)); }, "1 save"},
      {[&] { list.AddRange({3, 1, 2}); }, "1"},
      {[&] { list.Set(0, 3); }, "0"},
      {[&] { list.Sort(); }, "1"},
      {[&] { EXPECT_FALSE(list.Remove(9)); }, "1"},
      {[&] { EXPECT_EQ(list.RemoveAll([](int id) { return id == 2; }), 1); }, "1"},
      {[&] { EXPECT_THROW(list.RemoveRange(1, 2), std::out_of_range); }, "0"},
      {[&] { activities.ActivitySandyTreasure().GetOrAdd("7")->PoolIds().Add(1); }, "2 save"},
      {[&] { activities.ActivitySMSandyTreasure().GetOrAdd("7")->PoolIds().Add(1); }, "2"},
      {[&] { StorageCoin().SetValue(4); }, "1 save"},
      {[&] { StorageSafeCount().SetValue(4); }, "1"},
  };
  // The loop takes each row by reference, so its address less the start of the array is the row's
  // index.
  for (const auto& test : cases) EXPECT_EQ(Marks(test.first), test.second) << "case " << &test - cases;
  EXPECT_THAT(list.Items(), testing::ElementsAre(1, 3));
}

TEST_F(Records, ClearCountsChangedValuesAndEveryContainer) {
  StorageRoom room;
  room.SetId(4);
  // This room is not held by the manager, yet its changes move the manager's version. Only the id
  // was given a value, so the second step shows that clearing counts more than the values that
  // differ.
  EXPECT_EQ(Marks([&] { room.Clear(); }), "2 save");

  game.ActivityData().Account().SetRoleName("Ada");
  manager.Clear();
  EXPECT_EQ(game.ActivityData().Account().RoleName(), "");
  EXPECT_EQ(home.CurLevelGroup(), "");
}

TEST_F(Records, AreFilledInPlaceWithoutCountingAChange) {
  home.SetKey(2);
  home.ShopData().PurchasedShopItemList().Add(1);
  // Loading merges into what is there. The null key leaves 2 in place, the null room adds no
  // entry, and the list's 2 is appended to the 1 added above. The empty StorageNew and the extra
  // "new" must not make the load fail.
  const char* json = R"({"StorageNew":{},"StorageHome":{"key":null,"energy":4,"new":1,"roomData":{"1":null},
                                                        "shopData":{"purchasedShopItemList":[2]}}})";
  EXPECT_EQ(Marks([&] { manager.FromJson(json); }), "0");
  EXPECT_EQ(home.Key(), 2);
  EXPECT_EQ(home.Energy(), 4);
  EXPECT_TRUE(home.RoomData().empty());
  EXPECT_THAT(home.ShopData().PurchasedShopItemList().Items(), testing::ElementsAre(1, 2));
}

TEST_F(Records, SplitCountersReadBackExactlyAndLeaveTheSharedGeneratorAlone) {
  // Taken before any coin is made or set, so that a single draw from the shared generator in the
  // loop below would show as a different state at the end.
  const std::string state = Random::SaveState();
  StorageCoin coins;
  // Each step keeps seven eighths, rounded down, so the values thin out from 16777216 to 2, then
  // 1, and 7 / 8 gives the 0 that ends the loop. The largest product, 117440512, still fits an
  // int.
  for (int value = 1 << 24; value > 0; value = value * 7 / 8) {
    coins.SetValue(value);
    ASSERT_EQ(FromJsonText<std::shared_ptr<StorageCoin>>(ToJsonText(coins))->GetValue(), value);
  }
  // A negative value is not kept: both saved parts are expected to be zero.
  coins.SetValue(-3);
  EXPECT_EQ(ToJsonText(coins), R"({"_vc0":0.0,"_vc1":0})");
  EXPECT_EQ(Random::SaveState(), state);
}

std::vector<std::string> KeysOf(const StorageBase& record) {
  std::vector<std::string> keys;
  const Json saved = record.ToJson();
  // The keys are copied into strings because the JSON they come from ends with this function.
  for (const auto& [key, value] : saved.Members()) keys.emplace_back(key);
  return keys;
}

// The two homes' pack chains share their fields, which saved games hold under these keys in both.
TEST_F(Records, PackChainsKeepTheirSavedKeysInBothHomes) {
  const std::vector<std::string> chains = {"reviveCurShopItemID", "reviveCurChangeTime",  "reviveCurLinkIndex",
                                           "energyCurShopItemID", "energyCurChangeTime",  "energyCurLinkIndex",
                                           "newBeeCurShopItemID", "newBeeLinkIndex",      "newBeeLinkOpenTime",
                                           "newBeeLinkCloseTime", "todayFirstOnlineTime", "curShopItemIDShowTimes",
                                           "todayTotalShowTimes", "newBeeLastPopTime",    "newBeeInCd"};
  std::vector<std::string> screw = {"packPushBuyTime",       "curPackPushGroupShowIndex",  "curPackPushGroupShow",
                                    "curGroup_Newcomer",     "curGroupShowIndex_Newcomer", "lastShowTime_Newcomer",
                                    "groupEndTime_Newcomer", "reCalcGroupTime_Newcomer"};
  screw.insert(screw.end(), chains.begin(), chains.end());
  StoragePushPackData tile;
  StorageSMPushPackData screws;
  // The tile home's 15 keys must also come in this order. The screw home adds 8 of its own, and
  // its 23 may come in any order.
  EXPECT_THAT(KeysOf(tile), testing::ElementsAreArray(chains));
  EXPECT_THAT(KeysOf(screws), testing::UnorderedElementsAreArray(screw));

  const Json saved = Json::Parse(R"({"newBeeLinkIndex":3,"energyCurChangeTime":99,"newBeeInCd":true,
                                     "curGroup_Newcomer":5})");
  tile.Fill(saved, {});
  screws.Fill(saved, {});
  // Reading through the common base shows that Fill reached the shared fields themselves,
  // whichever of the two records was filled.
  const std::vector<const StoragePushPackChains*> both = {&tile, &screws};
  for (const StoragePushPackChains* read : both) {
    EXPECT_EQ(read->NewBeeLinkIndex(), 3);
    EXPECT_EQ(read->EnergyCurChangeTime(), 99);
    EXPECT_TRUE(read->NewBeeInCd());
  }
  EXPECT_EQ(screws.CurGroup_Newcomer(), 5);
  EXPECT_EQ(screws.ToJson().Find("energyCurChangeTime")->Dump(), "99");
}

// A screw home saved while it still copied the tile home's rooms, chapters and prompts keeps its progress, and is saved
// without them.
TEST_F(Records, AnEarlierScrewHomeLoadsWithItsProgress) {
  const StorageSMHome& screwHome = *StorageManager::GetStorage<StorageSMHome>();
  // Six of these fields, from curRoomId to musicClose, are no longer part of the screw home. They
  // must neither stop the load nor disturb the fields beside them, and loading must not count as a
  // change.
  const char* json = R"({"StorageSMHome":{"isInit":true,"energy":2,"key":7,"unlimitEnergyEndUTCTimeInSeconds":900,
      "curRoomId":3,"roomChapterId":2,"unLockRoom":{"1":1},"curGameTask":[4],"themeData":{},"musicClose":true,
      "rateUsFinish":true,"dailySignData":{"claimDay":3},"pushPackData":{"curGroup_Newcomer":5,"newBeeLinkIndex":2},
      "shopData":{"purchasedShopItemList":[11]},"firstPayPackData":{"isBuy":true}}})";
  EXPECT_EQ(Marks([&] { manager.FromJson(json); }), "0");
  EXPECT_TRUE(screwHome.IsInit());
  EXPECT_EQ(screwHome.Energy(), 2);
  EXPECT_EQ(screwHome.Key(), 7);
  EXPECT_EQ(screwHome.UnlimitEnergyEndUTCTimeInSeconds(), 900);
  EXPECT_TRUE(screwHome.RateUsFinish());
  EXPECT_EQ(screwHome.DailySignData().ClaimDay(), 3);
  EXPECT_EQ(screwHome.PushPackData().CurGroup_Newcomer(), 5);
  EXPECT_EQ(screwHome.PushPackData().NewBeeLinkIndex(), 2);
  EXPECT_THAT(screwHome.ShopData().PurchasedShopItemList().Items(), testing::ElementsAre(11));
  EXPECT_TRUE(screwHome.FirstPayPackData().IsBuy());

  const Json saved = screwHome.ToJson();
  for (const char* gone : {"curRoomId", "roomChapterId", "unLockRoom", "curGameTask", "themeData", "musicClose"}) {
    EXPECT_FALSE(saved.Contains(gone)) << gone;
  }
  // Without this, a save that came out empty would pass the checks for missing fields above.
  EXPECT_EQ(saved.Find("key")->Dump(), "7");
}

// A 3D ticket's wait saved before the game kept how far a clock set back brought it, whether it began before the
// server's first answer and in which start of the device, has nothing to take back: it counts from its saved moment, as
// it did. So has an unlimited time saved before it kept whether it began so.
TEST_F(Records, AnEarlierTicketsWaitLoadsWithNothingToTakeBack) {
  // Neither entry has the later fields, so those must read as zero, false or empty. The timestamps
  // are too large for 32 bits, so reading them back exactly also shows that they are not narrowed.
  const char* json = R"({"StorageM3Game":{"activityData":{"autoClaimItems":{"4":{"id":4,"timestamp":1700000000000,
      "isCD":true}},"items":{"50002":{"id":50002,"count":2,"timestamp":1700000600000}}}}})";
  manager.FromJson(json);
  const auto& waits = game.ActivityData().AutoClaimItems();
  // Ends the test here if the entry did not load, since the checks below reach through it.
  ASSERT_TRUE(waits.ContainsKey(4));
  EXPECT_EQ(waits[4]->Timestamp(), 1700000000000u);
  EXPECT_EQ(waits[4]->MovedBack(), 0u);
  EXPECT_FALSE(waits[4]->BegunOnTheDevicesClock());
  EXPECT_EQ(waits[4]->Boot(), "");
  EXPECT_EQ(waits[4]->BootedAt(), 0);
  // Nor an unlimited time.
  const auto& items = game.ActivityData().Items();
  ASSERT_TRUE(items.ContainsKey(50002));
  EXPECT_EQ(items[50002]->Timestamp(), 1700000600000u);
  EXPECT_FALSE(items[50002]->BegunOnTheDevicesClock());
  EXPECT_EQ(items[50002]->Boot(), "");
}

}  // namespace
}  // namespace velmora
