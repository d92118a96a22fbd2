/*
 * Feeds changed sheets to config manager singletons and checks what the lookups built on them
 * answer, from looping levels and chests to ad bonuses, ad groups, the video shop and player
 * sub-groups. A test usually serves its sheets first and then reads through a handle or model.
 * Some rows are kept from their first read, so the order of serving and reading decides the
 * result, and a reset of the engine stands for the next start of the game.
 */
#include <fmt/format.h>

#include "configs/ad_const_define.h"
#include "configs/m3_config_manager.h"
#include "economy/wallet/res_data.h"
#include "engine/core/files.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/core/modules/level_data_module.h"
#include "liveops/core/modules/slot_module.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "liveops/rank/rank_config.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "storage/records/ad_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"

namespace velmora {
namespace {

using Cases = std::initializer_list<std::pair<int, int>>;

class ModulesTest : public LiveTest {
 protected:
  // No meta data and no sheets leave the manager on its shipped rows, which a test reads unless it
  // serves others.
  ModulesTest() { AdConfigManager::Instance().InitConfig(std::nullopt, {}); }

  // As if the server had sent the fallback with these sheets changed.
  static void Serve(ConfigManagerBase& module, std::string_view sheets, int group = 100) {
    Json table = module.LoadFromLocal();
    const Json changes = Json::Parse(sheets);
    // A named table is replaced as a whole, so its fallback rows are gone, while tables that are
    // not named keep theirs.
    for (const auto& [key, rows] : changes.Members()) table.Set(key, rows);
    module.InitConfig(MetaData{99, 99, group}, table.Dump());
  }

  // Rows from 1 up, which unlock at even steps.
  static void WriteTable(const std::string& name, int rows, int step) {
    Json table = Json::EmptyArray();
    // For example, 30 rows with a step of 10 unlock at 10, 20 and so on up to 300. With 0 rows the
    // file holds an empty array.
    for (int id = 1; id <= rows; ++id) table.Append(Json::Object{{"id", id}, {"unlockLevel", id * step}});
    Files::Write(Files::DataFolder() / "TestConfig" / (name + ".json"), table.Dump());
  }

  AdConfigHandle& ads = AdConfigHandle::Instance();
};

TEST_F(ModulesTest, LevelsAndChestsLoopPastTheirTables) {
  for (const char* unused :
       {"balloon", "balloonbonus", "bonuslevelcount", "collectionconf", "dynamicdifficulty", "goldentileconfig",
        "levelconfig", "levelglobalconfig", "levelgroup", "themeconf", "tileconf"}) {
    WriteTable(unused, 0, 0);
  }
  WriteTable("levelcount", 100, 1);
  WriteTable("levelchest", 30, 10);
  WriteTable("stagechest", 10, 50);
  M3ConfigManager::Instance().InitConfigs();
  ActivityLeveldataManager& loops = ActivityLeveldataManager::Instance();
  Serve(LeveldataConfigManager::Instance(), R"({"activityconfig": [{"Id": 1, "LoopLevelId": [80, 100], "LevelChest": 20,
      "LoopLevelChestId": [50, 55], "StageChest": 40, "StageChestId": [7, 10]}]})");

  // The loop is 100 - 80 = 20 levels long, and 80 + (level - 100) % 20 fits the cases past the
  // table: 119 gives 99, and 120 starts again at 80 instead of giving 100.
  for (const auto& [level, id] : Cases{{100, 100}, {101, 81}, {119, 99}, {120, 80}})
    EXPECT_EQ(loops.GetCurLevel(level), id);
  EXPECT_EQ(M3ConfigManager::Instance().GetLevelCountData(121)->id, 81);
  // The table's chests end at level 300, and from there one comes every 20 levels. Level 320 is
  // the first, with id 50 + 1 = 51, and 400 is the fifth, which wraps round to 50. Level 330 is no
  // multiple of the spacing, so it has none.
  for (const auto& [level, id] : Cases{{280, 0}, {300, 0}, {320, 51}, {330, 0}, {400, 50}}) {
    EXPECT_EQ(loops.GetCurLevelChestId(level), id) << level;
  }
  // Level 335 lies 15 past the chest at 320 and 5 before the one at 340, so the result is the
  // distance already covered.
  EXPECT_EQ(loops.GetNextChestFinishLevel(335), 15);

  // The two chests of the table that were missed come first.
  StorageManager::GetStorage<StorageM3Game>()->SetLastStageChestLevelIndex(400);
  // The table's ten chests end at level 500. With 400 as the last one taken, those of 450 and 500
  // are left, ids 9 and 10, and they are given at 540 and 580. The loop from 7 to 10 starts only
  // after them, at 620.
  for (const auto& [level, id] : Cases{{530, 0}, {540, 9}, {580, 10}, {620, 7}, {660, 8}}) {
    EXPECT_EQ(loops.GetCurStageChestId(level), id) << level;
  }

  // Without a row, or with a range that has only one end, nothing loops: a level keeps its own
  // number and no chest is due.
  for (const char* rows : {"[]", R"([{"Id": 1, "LoopLevelId": [80], "LoopLevelChestId": [1, 2]}])"}) {
    Serve(LeveldataConfigManager::Instance(), fmt::format(R"({{"activityconfig": {}}})", rows));
    EXPECT_EQ(loops.GetCurLevel(150), 150);
    EXPECT_EQ(loops.GetCurLevelChestId(320), 0);
    EXPECT_EQ(loops.GetCurStageChestId(540), 0);
  }
}

TEST_F(ModulesTest, ARotatingBonusMovesOnWithEachGrantAndRestartsEachDay) {
  Serve(AdConfigManager::Instance(),
        R"({"bonus": [{"Id": 1, "RewardType": 1, "Rewardid": [101, 101, 101], "Num": [1, 2, 3]},
      {"Id": 2, "RewardType": 2, "Rewardid": [101, 101], "Num": [7, 8]}, {"Id": 3, "RewardType": 1, "Rewardid": [101]}]})");
  const auto amounts = [&](int bonus, std::string_view calls) {
    std::string given;
    for (const char call : calls) given += std::to_string(ads.GetBonus(bonus, call == 'g').at(0).count);
    return given;
  };
  // A 'g' grants and a 'p' only looks. The look repeats the amount granted last, so after 1, 2, 3
  // it shows 3 again, and the next grant goes round to 1.
  EXPECT_EQ(amounts(1, "gggpgg"), "123312");
  Clock::Manual()->Advance(24 * 3600);
  // The first call of a new day returns the first entry even if it only looks; the grant after it
  // then moves on to 2.
  EXPECT_EQ(amounts(1, "pg"), "12");
  // A bonus of type 2 does not rotate and pays its first entry each time.
  EXPECT_EQ(amounts(2, "gg"), "77");
  EXPECT_TRUE(ads.GetBonus(3, true).empty());
  EXPECT_TRUE(ads.GetBonus("nowhere").empty());
}

TEST_F(ModulesTest, TheAdGroupsRowsStayAsFirstRead) {
  const auto first = ads.GetCommon();
  ASSERT_TRUE(first);
  Serve(AdConfigManager::Instance(),
        R"({"mapping": [{"CommonControl": 101, "AdReward": 101}], "common": [{"GroupId": 101}],
      "rvad": [{"GroupId": 100, "PlaceId": "a"}, {"GroupId": 101, "PlaceId": "b"}]})",
        205);
  // The common row was read before the new sheets came, so it stays. The video rows had not been
  // read yet, so they follow the new mapping to group 101 and know only "b".
  EXPECT_EQ(ads.GetCommon(), first);
  EXPECT_FALSE(ads.GetRvAd("a"));
  EXPECT_TRUE(ads.GetRvAd("b"));

  EXPECT_EQ(UserGroupManager::Instance().GetPlatformUserGroupString(), "205_101");
  UserGroupManager::Instance().OnConfigHubUpdated();
  EXPECT_EQ(UserGroupManager::AdData().UserGroup(), 205);
  EXPECT_EQ(UserGroupManager::Instance().SubUserGroup(), 201);
}

// They stay for a start of the game only: the next start in the same process reads the groups that apply then.
TEST_F(ModulesTest, TheAdGroupsRowsAreReadAgainByTheNextStartOfTheGame) {
  // Both starts are served the same rows and differ only in the mapping, so the row that is found
  // tells which mapping was applied.
  const std::string rows = R"("common": [{"GroupId": 100}, {"GroupId": 101}],
      "rvad": [{"GroupId": 100, "PlaceId": "a"}, {"GroupId": 101, "PlaceId": "b"}]})";
  Serve(AdConfigManager::Instance(), R"({"mapping": [{"CommonControl": 100, "AdReward": 100}], )" + rows);
  ASSERT_TRUE(ads.GetRvAd("a"));
  ASSERT_EQ(ads.GetCommon()->GroupId, 100);

  Engine::Instance().Reset();
  Serve(AdConfigManager::Instance(), R"({"mapping": [{"CommonControl": 101, "AdReward": 101}], )" + rows);
  // The fixture's reference was bound before the reset, so the handle is asked for again.
  AdConfigHandle& next = AdConfigHandle::Instance();
  EXPECT_FALSE(next.GetRvAd("a"));
  EXPECT_TRUE(next.GetRvAd("b"));
  ASSERT_TRUE(next.GetCommon());
  EXPECT_EQ(next.GetCommon()->GroupId, 101);
}

TEST_F(ModulesTest, TheVideoShopsChainIsReadAgainByTheNextStartOfTheGame) {
  const std::string rows =
      R"("rvshoplist": [{"Id": 1, "List": [11], "Colorlist": [1]}, {"Id": 2, "List": [12], "Colorlist": [1]}],
      "rvshopresource": [{"Id": 11}, {"Id": 12}]})";
  const auto serve = [&rows](int chain) {
    // Doubled braces come out as single ones, and the lone pair takes the chain's id. The rows are
    // appended outside the format call, so their braces stay single.
    Serve(AdConfigManager::Instance(), fmt::format(R"({{"mapping": [{{"CommonControl": 100}}],
        "common": [{{"GroupId": 100, "RvshopList": {}}}], )",
                                                   chain) +
                                           rows);
  };
  const auto firstItem = [] {
    const auto& chain = DailyRVModel::Instance().GetCurRVShopList();
    // An empty chain or a null first entry gives 0, so the test fails on a number instead of a
    // null access.
    return chain.empty() || !chain.front() ? 0 : chain.front()->Id;
  };
  serve(1);
  ASSERT_EQ(firstItem(), 11);
  Engine::Instance().Reset();
  serve(2);
  EXPECT_EQ(firstItem(), 12);
}

TEST_F(ModulesTest, TheFirstPurchaseSetsASubGroupThatHasSlotAndRankSettings) {
  SlotConfigManager::Instance().InitConfig(std::nullopt, {});
  RankConfigManager::Instance().InitConfig(std::nullopt, {});
  StorageCommon& player = *StorageManager::GetStorage<StorageCommon>();
  UserGroupManager& groups = UserGroupManager::Instance();
  groups.Init();
  const struct {
    int hours, purchases, subGroup;
  } cases[] = {{23, 1, 401}, {30, 1, 301}, {71, 1, 302}, {95, 1, 303}, {97, 1, 304}, {30, 2, 101}, {80, 0, 201}};
  // The hours lie on either side of the day marks: 23 is in the first day, 30 in the second, 71 in
  // the third, 95 in the fourth and 97 in the fifth. A second purchase or none leads out of that
  // series.
  for (const auto& [hours, purchases, subGroup] : cases) {
    // The sub-group is stored, so it is cleared to keep one case from carrying over into the next.
    UserGroupManager::AdData().SetSubUserGroup(0);
    player.SetInstalledAt(Clock::UnixMilliseconds() - hours * 3'600'000LL);
    player.SetRevenueCount(purchases);
    // Sent after the install time and the count are set, so that whatever handles the purchase
    // finds this case's values.
    if (purchases > 0) EventDispatcher::Instance().DispatchEventImmediately(EventEnum::OnIAPItemPaid);
    groups.UpdateSubUserGroup();
    EXPECT_EQ(groups.SubUserGroup(), subGroup) << hours;
    EXPECT_TRUE(SlotConfigHandle::Instance().GetCommon()) << subGroup;
    EXPECT_TRUE(RankConfigHandle::Instance().GetCommon()) << subGroup;
  }
}

TEST_F(ModulesTest, TheShippedAdsLeaveANewPlayerInPeaceAndPayWhatTheyName) {
  ASSERT_TRUE(ads.GetInterstitialAd(ADConstDefine::IN_NextLevel));
  for (const auto& row : ads.GetInterstitialAds()) EXPECT_GE(row->AdSettingLevel, 15) << row->PlaceId;
  for (const auto& row : ads.GetRvAds()) {
    // The comparison works both ways: a place that names a bonus must find it, and a place with 0
    // must pay nothing.
    EXPECT_EQ(ads.GetBonus(row->PlaceId).empty(), row->Bonus == 0) << row->PlaceId;
    EXPECT_EQ(ads.GetRvGroup(row->LimitSumGroup) == nullptr, row->LimitSumGroup == 0) << row->PlaceId;
  }
  for (const int offer : ads.GetRvShop()->List) EXPECT_TRUE(ads.GetRVshopResource(offer)) << offer;
}

}  // namespace
}  // namespace velmora
