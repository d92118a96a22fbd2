#include "configs/global_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/ports.h"
#include "economy/wallet/user_data.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/activities/threegift/tm_three_gift_windows.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "support/interface_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager;
using Activity::TMThreeGiftPack::TMThreeGiftPackMainController;

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;
constexpr int kCash = 50001;

struct StorePopups : ItemWindowsPort {
  void OpenStorePartPopup() override { ++opened; }
  int opened = 0;
};

// The activities of the mode against the built-in configs.
class TripleMatchGiftPacks : public InterfaceTest {
 protected:
  TripleMatchGiftPacks() {
    LaunchSubSystem<UserData>();
    ItemModel::Instance().InitCfg();
    Activity::Configure::GetData().SetMainLevel(12);
    // The built-in copies, for group 100.
    TMThreePackConfigManager::Instance().InitConfig(std::nullopt, "");
    TMatchLevelConfigManager::Instance().InitConfig(std::nullopt, "");
    Clock(0);
  }

  void Start(const char* type, const std::string& config = {}, int days = 5) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id("offer_1");
    entry.set_activity_type(type);
    entry.set_start_time(start);
    entry.set_end_time(start + days * kDay);
    entry.set_reward_end_time(start + (days + 1) * kDay);
    entry.set_config(config);
    Activity::Model::Instance().Init(std::make_unique<Activity::ProxyCustom>(), &list);
  }
  static void Clock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  static void Paid(int shopId, Ref<Node> from = nullptr) {
    EventDispatcher::Instance().DispatchEventImmediately(
        EventEnum::OnIAPItemPaid, {GlobalConfigManager::Instance().GetTableShopByID(shopId), nullptr, from});
  }
  static TaskResult Check(std::string_view name) {
    const auto* check = rcLobbyPopupChecks.Find(name);
    if (!check) ADD_FAILURE() << "no check " << name;
    return check ? (*check)() : TaskResult::False;
  }
  static int Cash() { return ItemModel::Instance().GetNum(kCash); }

  // A Monday noon, UTC.
  static constexpr int64_t start = 1'900'000'000'000 - 1'900'000'000'000 % kDay + 12 * kHour;
  proto::SGetResActivities list;
};

class TripleMatchThreePack : public TripleMatchGiftPacks {
 protected:
  void SetUp() override { Start(Activity::kThreePackType); }
  static ActivityTMThreeGiftPackManager& Offer() { return ActivityTMThreeGiftPackManager::Instance(); }
  static Ref<TMThreeGiftPackMainController> Window() {
    return UIManagerForRcOnly::Instance().GetOpenedWindow<TMThreeGiftPackMainController>();
  }
};

TEST_F(TripleMatchThreePack, TakesUpTheGroupsOfferWithItsFourPacks) {
  ASSERT_TRUE(Offer().IsOpen());
  EXPECT_TRUE(Offer().StorageThreeGiftPack().IsActivityUnlock());
  EXPECT_EQ(Offer().StorageThreeGiftPack().ActiveId(), 1);
  const auto model = Offer().GetThreeGiftPackModel();
  ASSERT_TRUE(model);
  const auto packs = model->Packs();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(packs[i]) << i;
    EXPECT_EQ(packs[i]->ShopId, 4001 + i);
    // The shop pays the bundle; the window shows and flies the module's lists, which must agree.
    const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(packs[i]->ShopId);
    ASSERT_TRUE(bundle) << packs[i]->ShopId;
    EXPECT_EQ(bundle->bundleItemList, packs[i]->RewardIds) << packs[i]->ShopId;
    EXPECT_EQ(bundle->bundleItemCountList, packs[i]->Nums) << packs[i]->ShopId;
  }
  EXPECT_EQ(model->discount, 40);
}

TEST_F(TripleMatchThreePack, PopsAfterALevelOncePerPopupTimeAndLetsTheChainGoOnWhenClosed) {
  ASSERT_EQ(Check("Check_TM_ThreePack"), TaskResult::Window);
  const Ref<TMThreeGiftPackMainController> window = Window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->OwnNode().Get<RcLobTaskRelease>()) << "the chain waits for this window";
  EXPECT_EQ(Offer().StorageThreeGiftPack().LastPopTime(), start);
  window->CloseWindowWithinUIMgr(true, true);
  StepSeconds(1);

  // PopupTime is four hours.
  Clock(4 * kHour - 1);
  EXPECT_EQ(Check("Check_TM_ThreePack"), TaskResult::False);
  Clock(4 * kHour);
  EXPECT_EQ(Check("Check_TM_ThreePack"), TaskResult::Window);
}

// A server copy of the module, taken as it stands: its mapping names group 300, and its offer waits 30 days.
TEST_F(TripleMatchGiftPacks, AThreePackIntervalBeyondThirtyTwoBitsOfMillisecondsStillWaits) {
  TMThreePackConfigManager::Instance().InitConfig(
      MetaData{44, 44, 300},
      R"({"activityconfig": [{"Id": 9, "RewardId": [4001, 4002, 4003], "SuperRewardId": 4004, "PopupTime": 2592000}],
          "mapping": [{"Id": 1, "UserGroup": 300, "ActivityId": 9}],
          "rewardsthree": [{"Id": 4001, "ShopId": 4001}, {"Id": 4002, "ShopId": 4002}, {"Id": 4003, "ShopId": 4003},
                           {"Id": 4004, "ShopId": 4004}]})");
  Start(Activity::kThreePackType, {}, 40);
  auto& offer = ActivityTMThreeGiftPackManager::Instance();
  ASSERT_TRUE(offer.IsOpen());
  EXPECT_EQ(offer.StorageThreeGiftPack().ActiveId(), 9);
  EXPECT_TRUE(offer.CanShowUI()) << "never shown before";
  Clock(29 * kDay);
  EXPECT_FALSE(offer.CanShowUI());
  Clock(30 * kDay);
  EXPECT_TRUE(offer.CanShowUI());
}

TEST_F(TripleMatchThreePack, AnyPackBoughtEndsTheOfferOnceAndTheShopAlonePaysIt) {
  for (int shopId : {4004, 4001}) {
    SCOPED_TRACE(shopId);
    Offer().StorageThreeGiftPack().SetIsBuy(false);
    const int cash = Cash();
    Paid(4009);
    EXPECT_TRUE(Offer().IsOpen()) << "not one of its packs";
    Paid(shopId);
    EXPECT_TRUE(Offer().StorageThreeGiftPack().IsBuy());
    EXPECT_EQ(Cash(), cash) << "the model adds nothing";
    EXPECT_FALSE(Offer().IsOpen());
    EXPECT_FALSE(Offer().IsShowEntrance());
    EXPECT_FALSE(Offer().CanShowUI());
    EXPECT_FALSE(Offer().ShowThreeGiftPack(1));
  }
}

TEST_F(TripleMatchThreePack, ClosedAfterAShortfallItLeadsToTheStorePopupAndAfterAPurchaseNot) {
  auto& popups = itemWindows.Emplace<StorePopups>();
  for (const auto& [source, expected] : std::initializer_list<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}) {
    ASSERT_TRUE(Offer().ShowThreeGiftPack(source));
    Settle();
    Tap(Window()->Child("Root/CloseButton").Get());
    StepSeconds(1);
    EXPECT_FALSE(Window()) << source;
    EXPECT_EQ(popups.opened, expected) << source;
  }
  ASSERT_TRUE(Offer().ShowThreeGiftPack(2));
  Settle();
  Paid(4002);
  StepSeconds(1);
  EXPECT_FALSE(Window()) << "the purchase closes it";
  EXPECT_EQ(popups.opened, 2);
}

}  // namespace
}  // namespace velmora
