/*
 * Checks how served JSON tables become a group, push rules, packs and merged rewards, how the
 * window splits items between rows, and, where VELMORA_DEV is defined, what the debug entries do
 * to the saved records. The configuration tests pass tables in through Serve and read the outcome
 * through the handle. Both objects behind this outlive a test, so the fixture clears the handle on
 * entry and puts the configuration back on exit. The debug test starts a whole game instead, as
 * its entries write to storage and open a window.
 */
#include <tuple>

#include "drive/driver.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/live_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

class FirstPayPackConfig : public LiveTest {
 protected:
  // The handle keeps push rules across InitConfig calls, so without this a test could read rules
  // left by an earlier one.
  FirstPayPackConfig() { handle.Reset(); }
  // The module lasts the process: the tests after this one find its shipped rows again.
  ~FirstPayPackConfig() override {
    FirstPayPackConfigManager::Instance().InitConfig(std::nullopt, {});
    handle.Reset();
  }

  // Each argument must be a whole JSON array, as it is pasted in unquoted. Doubled braces are
  // fmt's escape for literal ones.
  static void Serve(std::string_view mapping, std::string_view pushes, std::string_view packs) {
    FirstPayPackConfigManager::Instance().InitConfig(
        MetaData{99, 99, 7}, fmt::format(R"({{"mapping": {}, "packpush": {}, "pack": {}, "sm_packpush": [],
            "sm_pack": [{{"Id": 11, "PackId": 2}}, {{"id": 12, "PackId": 3}}]}})",
                                         mapping, pushes, packs));
  }

  FirstPayPackConfigHandle& handle = FirstPayPackConfigHandle::Instance();
};

TEST_F(FirstPayPackConfig, TakesTheFirstMappingsGroupAndKeepsItsPushRulesForTheRun) {
  // With no mapping rows the group falls back to 100.
  Serve("[]", "[]", "[]");
  EXPECT_EQ(handle.GetCurrentGroup(), 100);
  Serve(R"([{"GroupId": 3}, {"GroupId": 5}])",
        R"([{"Id": 1, "GroupId": 5}, {"Id": 2, "GroupId": 3}, {"Id": 3, "GroupId": 3}])", "[]");
  EXPECT_EQ(handle.GetCurrentGroup(), 3);
  ASSERT_EQ(handle.GetPackPushs().size(), 2u);
  EXPECT_EQ(handle.GetPackPush()->Id, 2);
  // The group follows the new mapping to 5, yet the push rule stays row 2 of group 3, because the
  // rules already picked are held until Reset.
  Serve(R"([{"GroupId": 5}])", R"([{"Id": 1, "GroupId": 5}, {"Id": 2, "GroupId": 3}])", "[]");
  EXPECT_EQ(handle.GetCurrentGroup(), 5);
  EXPECT_EQ(handle.GetPackPush()->Id, 2);
  // Either spelling of the screw sheet's first column fills it.
  EXPECT_EQ(handle.GetSMPack(2)->Id, 11);
  EXPECT_EQ(handle.GetSMPack(3)->Id, 12);
}

TEST_F(FirstPayPackConfig, MergesAPacksItemsAtTheirFirstPlace) {
  // Pack 7 gives 101 as 10 + 5 = 15, 102 as 1 + 4 = 5 and 103 as 2, in order of first appearance.
  // The second row with PackId 7 is ignored.
  Serve(R"([{"GroupId": 3}])", R"([{"GroupId": 3, "FirstPayPackChain": [7, 8]}])",
        R"([{"Id": 1, "PackId": 7, "BundleItemList": [101, 102, 101], "BundleItemCountList": [10, 1, 5],
             "ExtraBundleItemList": [103, 102], "ExtraBundleItemCountList": [2, 4]},
            {"Id": 2, "PackId": 7, "BundleItemList": [1], "BundleItemCountList": [1]},
            {"Id": 3, "PackId": 8, "BundleItemList": [1, 2], "BundleItemCountList": [1]}])");
  EXPECT_EQ(handle.GetPack(7)->Id, 1);
  EXPECT_EQ(handle.GetPackReward(0), (ResList{ResData(101, 15), ResData(102, 5), ResData(103, 2)}));
  // Unequal lists pair as far as the shorter goes; a place beyond the chain has nothing.
  EXPECT_EQ(handle.GetPackReward(1), (ResList{ResData(1, 1)}));
  EXPECT_TRUE(handle.GetPackReward(2).empty());
  EXPECT_TRUE(handle.GetPackReward(-1).empty());
}

TEST(FirstPayPackWindow, PutsTheFirstHalfOfThreeOrMoreItemsInTheTopRow) {
  // One or two items share the top row; from three on it takes half, rounded down, so five split
  // into 2 and 3.
  for (const auto& [items, top] : std::initializer_list<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 1}, {5, 2}, {6, 3}}) {
    EXPECT_EQ(FirstPayPackWindow::TopRowCount(items), top) << items;
  }
}

#ifdef VELMORA_DEV
// The tester's entries: each resets only its own record, and shows its pack at the place typed in.
TEST(FirstPayPackDebug, ResetsEitherRecordAndShowsEitherPackAtAPlace) {
  Driver game;
  game.EnterLobby();
  StorageFirstPayPackData& tile = StorageManager::GetStorage<StorageHome>()->FirstPayPackData();
  StorageFirstPayPackData& screw = StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData();
  // Every field starts away from its default, so a field that the reset missed would show.
  for (StorageFirstPayPackData* record : {&tile, &screw}) {
    record->SetIsBuy(true);
    record->SetCurShowPackIndex(2);
    record->SetCurPackShowNum(3);
    record->SetDayShowPackNum(4);
    record->SetLastShowPackTime(5);
  }
  // Entries are used by position: 0 and 1 reset the tile and screw records, 2 and 3 show their
  // packs.
  const auto entries = FirstPayPackConfigHandle::Instance().GetDebugCfg();
  ASSERT_EQ(entries.size(), 4u);
  entries[0].ClickCallBack("", "");
  EXPECT_EQ(std::tuple(tile.IsBuy(), tile.CurShowPackIndex(), tile.CurPackShowNum(), tile.DayShowPackNum(),
                       tile.LastShowPackTime()),
            std::tuple(false, 0, 0, 0, 0u));
  EXPECT_TRUE(screw.IsBuy());
  entries[1].ClickCallBack("", "");
  EXPECT_EQ(std::tuple(screw.IsBuy(), screw.CurShowPackIndex(), screw.LastShowPackTime()), std::tuple(false, 0, 0u));

  entries[2].ClickCallBack("x", "");
  EXPECT_EQ(tile.CurShowPackIndex(), 0) << "not a number";
  entries[2].ClickCallBack("1", "");
  EXPECT_EQ(tile.CurShowPackIndex(), 1);
  game.WaitFor("FirstPayPack");
  UIManager::Instance().CloseWindow(FirstPayPackController::kPath);
  game.WaitForGone("FirstPayPack");
  entries[3].ClickCallBack("2", "");
  // The screw pack's window comes with the screw mode's files, which the lobby has not fetched.
  EXPECT_EQ(screw.CurShowPackIndex(), 2);
}
#endif

}  // namespace
}  // namespace velmora
