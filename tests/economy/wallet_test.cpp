/*
 * Checks how the wallet adds, spends and reports resources, and how the tables behind them read.
 * The first tests add resources and compare balances and sent events, the next ones read reward
 * texts, and the last ones walk the item, store and tutorial tables. The wallet is a front for
 * several stores: energy and cash are read back from their own holders, not just through the
 * wallet. Each expectation depends on the order of the adds and spends before it.
 */
#include "economy/economy_test.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_sprites.h"
#include "economy/items/store_config_manager.h"
#include "economy/rewards/common_rewards.h"
#include "framework/events/game_events.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using Id = ResourceId;
using Wallets = EconomyTest;

TEST_F(Wallets, KeepEachResourceApartAndNeverBelowZero) {
  // The two columns pair up by position, so 211 comes with 5. Each count differs from the others,
  // so a balance kept under the wrong id shows at once.
  const ResList goods = ResData::FromColumns({1, 7, 101, 201, 211, 212, 601, 602, 603, 1101, 2001, 4242},
                                             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Wallet().AddRes(goods, {});
  EXPECT_TRUE(Wallet().CanAford(goods));
  for (const ResData& good : goods) {
    EXPECT_EQ(Wallet().GetRes(good.id, good.extra), good.count) << EnumName(good.id);
    // 500 is more than the largest count, 12, so the balance has to stop at zero. The extra goes
    // along because the two keys, 211 and 212, are told apart by it.
    Wallet().CosumeRes(good.id, 500, good.extra, {});
    EXPECT_EQ(Wallet().GetRes(good.id, good.extra), 0) << EnumName(good.id);
  }
  EXPECT_EQ(goods[4], ResData(Id::CollectKey, 5, 211));
}

TEST_F(Wallets, AnnounceAPackOfPropsUnderTheSingleProp) {
  std::vector<std::string> heard;
  for (const char* name : {"global_BagChanged", "global_KeyAddEvent", "ChangeResource"}) {
    // The name is captured by value, since the loop variable is gone by the time an event arrives;
    // the list outlives the loop and is captured by reference.
    Game::EventManager::Instance().GlobalDispatcher().AddEvent(
        name, Guard(&Items(), [&, name](const Game::EventData& data) {
          heard.push_back(fmt::format("{} {} {}", name, fmt::join(data.Integers, ","), data.Boolean));
        }));
  }
  // A pack of 2 raises the single prop's balance to 2. The bag event names the single prop, 1,
  // while the resource event still names the pack, 4.
  Wallet().AddRes(Id::Back_3, 2, {});
  Wallet().AddRes(Id::Key, 1, {});
  Wallet().CosumeRes(Id::Key, 1, {});
  EXPECT_EQ(Wallet().GetRes(Id::Back), 2);
  // The particular event comes before the general one, and its flag is true for a gain and false
  // for a spend. The key event carries no integers, hence the two spaces, and spending a key
  // doesn't send it.
  EXPECT_EQ(heard, (std::vector<std::string>{"global_BagChanged 1 false", "ChangeResource 4,2 true",
                                             "global_KeyAddEvent  false", "ChangeResource 201,1 true",
                                             "ChangeResource 201,1 false"}));
}

TEST_F(Wallets, RefuseToSpendWhatTheyCanOnlyAddTo) {
  // The 600 is in seconds and reads back as 600,000 milliseconds, with a second's slack for the
  // clock. Spending leaves the 3 lives and the 10 cash whole.
  Wallet().AddRes(ResData::ParseList("301,3;302,600;50001,10"), {});
  Wallet().CosumeRes(ResData::ParseList("301,1;302,1;50001,4"), {});
  EXPECT_EQ(Energy().EnergyNumber(), 3);
  EXPECT_NEAR(Wallet().GetRes(Id::Infinity_Energy), 600'000, 1000);
  EXPECT_EQ(Items().GetNum(kCash), 10);
}

TEST_F(Wallets, TakeOnlyTheListedIdsAsPlainRewards) {
  // Id 4 has to be passed over: counted as well, it would bring the single prop above 600.
  for (const int id : {1, 4, 101, 302, 1201}) CommonUtils::AddReward(id, 600, {});
  EXPECT_EQ(Wallet().GetRes(Id::Back), 600);
  EXPECT_EQ(Coins(), 600);
  EXPECT_NEAR(Energy().EnergyUnlimitedLeftTime(), 600'000, 1000);
}

TEST_F(Wallets, ReadRewardTexts) {
  EXPECT_TRUE(ResData::ParseList("").empty());
  // A piece that can't be read keeps its place as an empty entry, so four pieces give four
  // entries.
  EXPECT_EQ(ResData::ParseList("101,50;x;;211,1"), (ResList{{Id::Coin, 50}, {}, {}, {Id{211}, 1}}));
  EXPECT_EQ(ResData(Id::Infinity_Energy, 7200).GetResNumShow(), "2h");
  EXPECT_EQ(ResData(Id::Shuffle, 2).GetResNumShow(), "x2");
  // A reward cell counts everything but lives that last a time, of either mode.
  EXPECT_EQ(ResData(Id::SMInfinity_Energy, 7200).GetTimesStr(), "2h");
  EXPECT_EQ(ResData(Id::Infinity_Energy, 1800).GetTimesStr(), "30m");
  EXPECT_EQ(ResData(Id::Coin, 50).GetTimesStr(), "x50");
}

TEST_F(Wallets, HaveAPictureAndANameForEverything) {
  for (const Id id : EnumValues<Id>()) {
    if (id == Id::Unkown) continue;
    for (const auto size :
         {ResourceSubType::Small, ResourceSubType::Big, ResourceSubType::Gold, ResourceSubType::Shop}) {
      // A collect key has no picture of its own without an extra, so it is given 211.
      EXPECT_TRUE(UserData::GetResourceIcon(id, id == Id::CollectKey ? 211 : 0, size)) << EnumName(id);
    }
    EXPECT_FALSE(UserData::GetResourceName(id).starts_with("UI_") || UserData::GetResourceDesc(id).starts_with("UI_"));
  }
  for (const auto& item : GameConfigManager::Instance().ItemConfigList()) {
    const SpritePtr picture = CommonUtils3::GetItemSprite(item->Id, ResourceIconTypeTMTM::Big);
    EXPECT_TRUE(picture && picture->name == item->Pic_res_big) << item->Id;
    // A text equal to its key is one that found no translation.
    EXPECT_NE(Localized(item->Name), item->Name);
  }
}

TEST_F(Wallets, StoreOffersBelongToKnownKindsAndPanels) {
  auto& store = StoreConfigManager::Instance();
  // Without this, an empty store would pass the loop below unchecked.
  ASSERT_FALSE(store.StoreItemList().empty());
  for (const auto& offer : store.StoreItemList()) {
    const auto kind = std::ranges::find(store.StoreItemTypeList(), offer->ItemType, &StoreConfig::StoreItemType::Id);
    // Must stop the test here, as the next line dereferences the kind that was found.
    ASSERT_NE(kind, store.StoreItemTypeList().end()) << offer->Id;
    EXPECT_EQ(store.BaseList().at(0)->MainShowType.at((*kind)->MainShowArea), (*kind)->Style) << offer->Id;
  }
  EXPECT_TRUE(ConfigSheet<ItemConfig>("no_such_sheet").All().empty());
}

// A tutorial row of the catalogue reads every column its table writes, under the column's own name.
TEST_F(Wallets, ReadEveryColumnOfACatalogueTutorialRow) {
  const auto row = FromJsonText<GameConfig::ZoderurAzedozoGuide>(
      R"({"Id": 7, "GuideId": "GUIDE_7", "Desc": "d", "TextGuide": "t", "Bi": "b", "SaveFlag": true,
          "SaveGroup": "g", "TriggerPosition": 3, "TriggerParam": "p", "TriggerLimit": 2, "TargetTypes": [4, 5],
          "TargetParams": ["a", "c"], "ActionTrigger": 6, "ActionParam": "q", "ClickAnyWhereToFinish": true,
          "RectShape": true, "ClearMask": true, "ArrowPos": 8, "NpcName": "n", "NpcPos": 9})",
      {.ignoreCase = false, .strict = true});
  EXPECT_EQ(row.Id, 7);
  EXPECT_EQ(row.GuideId, "GUIDE_7");
  // One letter for each column, so a value read into the wrong field changes the joined word.
  EXPECT_EQ(row.Desc + row.TextGuide + row.Bi + row.SaveGroup + row.TriggerParam + row.ActionParam + row.NpcName,
            "dtbgpqn");
  EXPECT_TRUE(row.SaveFlag && row.ClickAnyWhereToFinish && row.RectShape && row.ClearMask);
  EXPECT_EQ(std::vector({row.TriggerPosition, row.TriggerLimit, row.ActionTrigger, row.ArrowPos, row.NpcPos}),
            std::vector({3, 2, 6, 8, 9}));
  EXPECT_EQ(row.TargetTypes, std::vector({4, 5}));
  EXPECT_EQ(row.TargetParams, std::vector<std::string>({"a", "c"}));
}
}  // namespace
}  // namespace velmora
