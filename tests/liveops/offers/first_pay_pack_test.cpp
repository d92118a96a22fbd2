#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "support/live_test.h"

namespace velmora {
namespace {

class FirstPayPackConfig : public LiveTest {
 protected:
  FirstPayPackConfig() { handle.Reset(); }

  static void Serve(std::string_view mapping, std::string_view pushes, std::string_view packs) {
    FirstPayPackConfigManager::Instance().InitConfig(
        MetaData{99, 99, 7}, fmt::format(R"({{"mapping": {}, "packpush": {}, "pack": {}, "sm_packpush": [],
            "sm_pack": [{{"Id": 11, "PackId": 2}}, {{"id": 12, "PackId": 3}}]}})",
                                         mapping, pushes, packs));
  }

  FirstPayPackConfigHandle& handle = FirstPayPackConfigHandle::Instance();
};

TEST_F(FirstPayPackConfig, TakesTheFirstMappingsGroupAndKeepsItsPushRulesForTheRun) {
  Serve("[]", "[]", "[]");
  EXPECT_EQ(handle.GetCurrentGroup(), 100);
  Serve(R"([{"GroupId": 3}, {"GroupId": 5}])",
        R"([{"Id": 1, "GroupId": 5}, {"Id": 2, "GroupId": 3}, {"Id": 3, "GroupId": 3}])", "[]");
  EXPECT_EQ(handle.GetCurrentGroup(), 3);
  ASSERT_EQ(handle.GetPackPushs().size(), 2u);
  EXPECT_EQ(handle.GetPackPush()->Id, 2);
  Serve(R"([{"GroupId": 5}])", R"([{"Id": 1, "GroupId": 5}, {"Id": 2, "GroupId": 3}])", "[]");
  EXPECT_EQ(handle.GetCurrentGroup(), 5);
  EXPECT_EQ(handle.GetPackPush()->Id, 2);
  // Either spelling of the screw sheet's first column fills it.
  EXPECT_EQ(handle.GetSMPack(2)->Id, 11);
  EXPECT_EQ(handle.GetSMPack(3)->Id, 12);
}

TEST_F(FirstPayPackConfig, MergesAPacksItemsAtTheirFirstPlace) {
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
  for (const auto& [items, top] : std::initializer_list<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 1}, {5, 2}, {6, 3}}) {
    EXPECT_EQ(FirstPayPackWindow::TopRowCount(items), top) << items;
  }
}

}  // namespace
}  // namespace velmora
