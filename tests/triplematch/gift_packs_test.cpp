/*
 * Checks the triple-match mode's three-pack offer, its four-step recharge ladder and the lobby
 * entrances of its activities. The base fixture loads the configs and fixes the server clock;
 * Start then adds an activity to a list and hands that list to the registry, so configs have to be
 * in place before Start. Purchases are played without the real shop: Paid raises the payment event
 * alone, while Deliver first gives the goods and advances the ladder's count. The tests then
 * compare saved records, item counts and open windows. Models, managers and the clock are shared
 * singletons, so a change made by one step is seen by those after it.
 */
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/modes.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/rewards/ui_item_box.h"
#include "economy/utils/time_texts.h"
#include "economy/wallet/user_data.h"
#include "engine/assets/text_asset.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/activities/threegift/tm_three_gift_windows.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/ctlcenter/entrance_area.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "shop/core/shop_model.h"
#include "storage/records/activities/activity_runs.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "support/servers_copy.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager;
using Activity::TMThreeGiftPack::TMThreeGiftPackCollectController;
using Activity::TMThreeGiftPack::TMThreeGiftPackCollectUIData;
using Activity::TMThreeGiftPack::TMThreeGiftPackMainController;

// Times here are in milliseconds and 64 bits wide: thirty days are 2,592,000,000, more than a
// signed 32-bit integer holds.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;
// The item whose count stands for the player's balance wherever a test checks that something was
// or was not paid.
constexpr int kCash = 50001;

// Stands in for the mode so that a test can count requests for the store popup instead of opening
// one.
struct StorePopups : ModePort {
  void OpenStorePartPopup() override { ++opened; }
  // Runs on for the life of the object, so a test that closes several windows compares running
  // totals.
  int opened = 0;
};

// The activities of the mode against the built-in configs.
class TripleMatchGiftPacks : public InterfaceTest {
 protected:
  // Runs before the SetUp of the derived fixtures, so the Start they call there finds the configs,
  // the level and the clock ready.
  TripleMatchGiftPacks() {
    LaunchSubSystem<UserData>();
    ItemModel::Instance().InitCfg();
    // High enough for the recharge ladder, which is closed below its row's OpenLevel.
    Activity::Configure::GetData().SetMainLevel(12);
    // The built-in copies, for group 100.
    TMThreePackConfigManager::Instance().InitConfig(std::nullopt, "");
    TMatchLevelConfigManager::Instance().InitConfig(std::nullopt, "");
    // The clock stands exactly at the activities' start time, so an activity is already running
    // when Start adds it.
    Clock(0);
  }

  // Appends one entry and sets the registry up with the whole list, so a second call would leave
  // two entries under the same id. With the default five days the activity ends at start + 5 days
  // and its reward time at start + 6 days.
  void Start(const char* type, const std::string& config = {}, int days = 5) {
    proto::ResActivity& entry = *list.add_activities();
    // The kept-pack test builds its record key from this same id; the two have to change together.
    entry.set_activity_id("offer_1");
    entry.set_activity_type(type);
    entry.set_start_time(start);
    entry.set_end_time(start + days * kDay);
    entry.set_reward_end_time(start + (days + 1) * kDay);
    entry.set_config(config);
    Activity::Model::Instance().Init(std::make_unique<Activity::ProxyCustom>(), &list);
  }
  // Takes an offset from `start`, not a time of its own: Clock(4 * kHour) makes it 16:00 on the
  // first day.
  static void Clock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  // Announces a payment and gives no goods, so a balance that changes after it was changed by a
  // listener. The event is dispatched at once, which lets a test check the outcome on its next
  // line. `from` is the node the purchase was made from, null when there is none.
  static void Paid(int shopId, Ref<Node> from = nullptr) {
    EventDispatcher::Instance().DispatchEventImmediately(
        EventEnum::OnIAPItemPaid, {GlobalConfigManager::Instance().GetTableShopByID(shopId), nullptr, from});
  }
  // An unknown name records a failure as well as returning False; otherwise a misspelt name would
  // satisfy a test that expects False.
  static TaskResult Check(std::string_view name) {
    const auto* check = rcLobbyPopupChecks.Find(name);
    if (!check) ADD_FAILURE() << "no check " << name;
    return check ? (*check)() : TaskResult::False;
  }
  static int Cash() { return ItemModel::Instance().GetNum(kCash); }

  // A Monday noon, UTC.
  static constexpr int64_t start = 1'900'000'000'000 - 1'900'000'000'000 % kDay + 12 * kHour;
  // A member rather than a local of Start, so that a test can add entries itself or hand the same
  // list over a second time.
  proto::SGetResActivities list;
};

class TripleMatchThreePack : public TripleMatchGiftPacks {
 protected:
  // Starts the offer for each test of this fixture; a test that needs another config first uses
  // the base fixture and calls Start itself.
  void SetUp() override { Start(Activity::kThreePackType); }
  static ActivityTMThreeGiftPackManager& Offer() { return ActivityTMThreeGiftPackManager::Instance(); }
  // Null when the window is not open, which the tests use to check that it has closed.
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
    // The slots follow the shop ids in order: slot 0 is 4001 and slot 3 is 4004.
    EXPECT_EQ(packs[i]->ShopId, 4001 + i);
    // The shop pays the bundle; the window shows and flies the module's lists, which must agree.
    const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(packs[i]->ShopId);
    ASSERT_TRUE(bundle) << packs[i]->ShopId;
    EXPECT_EQ(bundle->bundleItemList, packs[i]->RewardIds) << packs[i]->ShopId;
    EXPECT_EQ(bundle->bundleItemCountList, packs[i]->Nums) << packs[i]->ShopId;
  }
  EXPECT_EQ(model->discount, 28);
}

// The built-in packs live beside the mode's other tables, where the module looks for them before the server answers.
TEST_F(TripleMatchThreePack, ItsBuiltInPacksAreReadFromTheModesOwnTables) {
  // Loads the file by its path, apart from the config manager, so that the manager's own reading
  // has something independent to be compared with.
  const auto shipped = ResourcesManager::Instance().LoadResource<TextAsset>("Configs/RcJson/UserGroup/tmthreepack");
  ASSERT_TRUE(shipped);
  const auto read = TMThreePackConfigManager::Instance().LocalText();
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, shipped->text);
}

// The lobby's entrance shows the offer's time left as it appears, not its layout's zeros for its first second.
TEST_F(TripleMatchThreePack, ItsEntranceShowsTheTimeLeftAsItAppears) {
  ASSERT_TRUE(Offer().IsShowEntrance());
  // No frame is stepped between creating the entrance and reading its label, so the text has to be
  // set during creation and not by a later tick.
  const Ref<RectTransform> entrance =
      Activity::TMThreeGiftPack::UIEntrance::Create(*UIRoot::Instance().mRootCanvas->GetNode());
  ASSERT_TRUE(entrance);
  const std::string left = Offer().GetActivityLeftTimeString();
  // Without this, a label still showing the layout's zeros could match an offer with no time left.
  ASSERT_NE(left, "00:00:00");
  EXPECT_EQ(entrance->GetNode()->Child<Text>("Root/Countdown/Count")->GetText(), left);
}

// Follows one popup through its interval: the lobby check opens the window and notes the time,
// then the same check is asked just before and exactly at the end of the four hours.
TEST_F(TripleMatchThreePack, PopsAfterALevelOncePerPopupTimeAndLetsTheChainGoOnWhenClosed) {
  ASSERT_EQ(Check("Check_TM_ThreePack"), TaskResult::Window);
  const Ref<TMThreeGiftPackMainController> window = Window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->OwnNode().Get<RcLobTaskRelease>()) << "the chain waits for this window";
  // Equal to `start` because the clock has not moved since the constructor.
  EXPECT_EQ(Offer().StorageThreeGiftPack().LastPopTime(), start);
  window->CloseWindowWithinUIMgr(true, true);
  StepSeconds(1);

  // PopupTime is four hours.
  Clock(4 * kHour - 1);
  // One millisecond short of the interval still waits; at exactly four hours, checked next, the
  // offer may show again.
  EXPECT_EQ(Check("Check_TM_ThreePack"), TaskResult::False);
  Clock(4 * kHour);
  EXPECT_EQ(Check("Check_TM_ThreePack"), TaskResult::Window);
}

// A server copy of the module, taken as it stands: its mapping names group 300, and its offer waits 30 days.
TEST_F(TripleMatchGiftPacks, AThreePackIntervalBeyondThirtyTwoBitsOfMillisecondsStillWaits) {
  // PopupTime is in seconds: 2,592,000 s are 30 days, or 2,592,000,000 ms. Held in a signed 32-bit
  // integer that would wrap to -1,702,967,296 and the wait would seem to be over at once. The
  // config goes in before Start so that the offer binds to row 9.
  TMThreePackConfigManager::Instance().InitConfig(
      MetaData{44, 44, 300},
      R"({"activityconfig": [{"Id": 9, "RewardId": [4001, 4002, 4003], "SuperRewardId": 4004, "PopupTime": 2592000}],
          "mapping": [{"Id": 1, "UserGroup": 300, "ActivityId": 9}],
          "rewardsthree": [{"Id": 4001, "ShopId": 4001}, {"Id": 4002, "ShopId": 4002}, {"Id": 4003, "ShopId": 4003},
                           {"Id": 4004, "ShopId": 4004}]})");
  // Forty days keep the activity running past day 30; with the default five it would be over, and
  // the interval would no longer decide the answer.
  Start(Activity::kThreePackType, {}, 40);
  auto& offer = ActivityTMThreeGiftPackManager::Instance();
  ASSERT_TRUE(offer.IsOpen());
  EXPECT_EQ(offer.StorageThreeGiftPack().ActiveId(), 9);
  EXPECT_TRUE(offer.CanShowUI()) << "never shown before";
  Clock(29 * kDay);
  // No window is opened between this call and the one before, so it is the earlier yes that starts
  // the interval. Asking CanShowUI is therefore not free of effect, and an extra call would shift
  // the wait.
  EXPECT_FALSE(offer.CanShowUI());
  Clock(30 * kDay);
  EXPECT_TRUE(offer.CanShowUI());
}

TEST_F(TripleMatchThreePack, AnyPackBoughtEndsTheOfferOnceAndTheShopAlonePaysIt) {
  for (int shopId : {4004, 4001}) {
    SCOPED_TRACE(shopId);
    // Puts the offer back on sale for the second round; otherwise the first purchase would still
    // hold and the offer would be closed when 4009 is paid.
    Offer().StorageThreeGiftPack().SetIsBuy(false);
    const int cash = Cash();
    Paid(4009);
    EXPECT_TRUE(Offer().IsOpen()) << "not one of its packs";
    Paid(shopId);
    EXPECT_TRUE(Offer().StorageThreeGiftPack().IsBuy());
    // Paid gives no goods, so an unchanged balance shows that the offer's own listener does not
    // pay the pack a second time on top of the shop.
    EXPECT_EQ(Cash(), cash) << "the model adds nothing";
    EXPECT_FALSE(Offer().IsOpen());
    EXPECT_FALSE(Offer().IsShowEntrance());
    EXPECT_FALSE(Offer().CanShowUI());
    EXPECT_FALSE(Offer().ShowThreeGiftPack(1));
  }
}

TEST_F(TripleMatchThreePack, ClosedAfterAShortfallItLeadsToTheStorePopupAndAfterAPurchaseNot) {
  // Made from `modes` before RegisterMode puts the counting port into the triple-match slot, so
  // the order of these two lines matters.
  const KeptSlots keptModes(modes);
  auto& popups = RegisterMode<StorePopups>(GameMode::TripleMatch);
  // The second number is the running total, not the count for that source: source 0 opens no store
  // popup, source 1 opens the first and source 2 the second.
  for (const auto& [source, expected] : std::initializer_list<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}) {
    ASSERT_TRUE(Offer().ShowThreeGiftPack(source));
    Settle();
    Tap(Window()->Child("Root/CloseButton").Get());
    StepSeconds(1);
    EXPECT_FALSE(Window()) << source;
    EXPECT_EQ(popups.opened, expected) << source;
  }
  // Source 2 has just been shown to open the store popup on closing, so a total that stays at 2
  // after the purchase is due to the purchase and not to the source.
  ASSERT_TRUE(Offer().ShowThreeGiftPack(2));
  Settle();
  Paid(4002);
  StepSeconds(1);
  EXPECT_FALSE(Window()) << "the purchase closes it";
  EXPECT_EQ(popups.opened, 2);
}

// The mode writes its amounts bare in both windows, grouped as the player's language groups numbers, and unlimited
// lives as the time they give: the high pack holds 4,000 coins, three of each of four boosters and eight times
// fifteen minutes of lives.
TEST_F(TripleMatchThreePack, BothWindowsWriteAPacksAmountsBareAndItsLivesAsATime) {
  // Generic over the window type because the two windows differ in class and layout: one has a
  // single row, the other splits the same items over two groups. Texts are joined in row and child
  // order, so both can be held against one list.
  const auto amounts = [](const auto& window, std::initializer_list<const char*> rows) {
    std::vector<std::string> texts;
    for (const char* row : rows) {
      for (const Ref<Node>& item : window->Child(row)->Children()) {
        texts.push_back(item->Child<LocalizeTextMeshProUGUI>("Text")->GetText());
      }
    }
    return texts;
  };
  // 8 x 15 x 60,000 ms is 7,200,000 ms, two hours. The text comes from the shared formatter, so
  // this test fixes the duration and not its wording.
  const std::string lives = CommonUtils3::FormatPropItemTime(8 * 15 * 60'000);
  // In the order of the items: the coins with their thousands separator, the four boosters, then
  // the lives.
  const std::vector<std::string> expected{"4,000", "3", "3", "3", "3", lives};

  ASSERT_TRUE(Offer().ShowThreeGiftPack(0));
  Settle();
  ASSERT_TRUE(Window());
  EXPECT_EQ(amounts(Window(), {"Root/High/RewardItem"}), expected) << "offer window";

  const auto pack = Offer().GetThreeGiftPackModel()->reward3;
  ASSERT_TRUE(pack);
  // Shows the collect window straight from the pack's data, with no purchase behind it.
  TMThreeGiftPackCollectController::Show(std::make_shared<TMThreeGiftPackCollectUIData>(pack));
  Settle();
  const auto collect = UIManagerForRcOnly::Instance().GetOpenedWindow<TMThreeGiftPackCollectController>();
  ASSERT_TRUE(collect);
  EXPECT_EQ(amounts(collect, {"Root/RewardGroup1", "Root/RewardGroup2"}), expected) << "collect window";
}

namespace Ladder = Activity::RcRechargeGiftPack;

class TripleMatchRechargeGiftPack : public TripleMatchGiftPacks {
 protected:
  void SetUp() override { Start(Activity::kRechargeGiftType); }
  static Ladder::Model& Model() { return Ladder::Model::Instance(); }
  // The record of the run the ladder is bound to. Tests write to it directly to begin partway
  // through, which has to happen before the window opens if its cells are to show it.
  static StorageTMRechargeGiftPack& Data() { return Model().data(); }
  // What the shop does when one of the ladder's rows is paid: the goods, the count, then the news.
  static void Deliver(int shopId, Ref<Node> from = nullptr) {
    const auto row = GlobalConfigManager::Instance().GetTableShopByID(shopId);
    ModeOf(GameMode::TripleMatch).SendShopReward(row, true, false, "");
    // The count moves on before the payment is announced, so listeners of the event already find
    // the new BuyIndex.
    ModeOf(GameMode::TripleMatch).AdvanceRechargeGiftPack(shopId);
    Paid(shopId, std::move(from));
  }
  static Ref<Ladder::UIMain> Window() { return Ladder::UIMain::Get(); }
  // Gives the state as its name so that a failure reads plainly. The window has to be open, and an
  // index beyond the cells throws.
  static std::string CellState(int index) { return std::string(EnumName(Window()->Cells().at(index)->State())); }
};

TEST_F(TripleMatchRechargeGiftPack, ReadsTheGroupsLadderFromTheBuiltInFiles) {
  ASSERT_TRUE(Model().IsValid());
  EXPECT_EQ(Data().UserGroup(), 100);
  const auto row = Model().GetUserGroupRecharge();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Gifts, (std::vector<int>{1, 2, 3, 4}));
  for (int id : row->Gifts) {
    const auto pack = Model().GetRechargeBaseConfigWithID(id);
    ASSERT_TRUE(pack) << id;
    // Pack ids map onto shop ids by a fixed offset: pack 3 is sold as 2803.
    EXPECT_EQ(pack->ShopId, 2800 + id);
    const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(pack->ShopId);
    ASSERT_TRUE(bundle);
    // The two tables are kept separately, so the goods and counts the ladder lists for a pack have
    // to equal the bundle for the same shop id.
    EXPECT_EQ(bundle->bundleItemList, pack->ItemIds) << id;
    EXPECT_EQ(bundle->bundleItemCountList, pack->ItemNums) << id;
  }
  // Below the row's OpenLevel the ladder is closed.
  Activity::Configure::GetData().SetMainLevel(row->OpenLevel - 1);
  EXPECT_FALSE(Model().IsValid());
  EXPECT_FALSE(Ladder::UIEntrance::IsShow());
}

// The limit is the UTC calendar day and not 24 hours since the last popup. The rows below separate
// the two: one pops after a gap of ten minutes, another stays quiet after 22 hours 50 minutes.
TEST_F(TripleMatchRechargeGiftPack, NeverPopsAtTheFirstCheckAndThenOnceAUtcDay) {
  EXPECT_EQ(Check("Check_Recharge_GiftPack"), TaskResult::False) << "the first check of a run";
  EXPECT_EQ(Check("Check_Recharge_GiftPack"), TaskResult::Window);
  ASSERT_TRUE(Window());
  Window()->CloseWindowWithinUIMgr(true, true);
  StepSeconds(1);
  EXPECT_EQ(Data().LastPopTime(), static_cast<uint64_t>(start));
  // `start` is itself a noon, so twelve hours on is the next midnight. Subtracting this makes the
  // failure message count from that midnight: a popup shown at 23:50 prints as -600000.
  const int64_t noon = 12 * kHour;
  // Offsets from `start`: when the popup was last shown, when it is asked for again, and whether
  // it may open. In the last row 36 hours is the second midnight, only 23 hours 50 minutes after
  // 00:10, and it pops because the day has changed.
  for (const auto& [shown, asked, pops] : std::initializer_list<std::tuple<int64_t, int64_t, bool>>{
           {0, 11 * kHour, false},                         // the same day
           {11 * kHour + 50 * 60'000, 12 * kHour, true},   // shown at 23:50, asked at midnight
           {12 * kHour + 10 * 60'000, 35 * kHour, false},  // shown at 00:10, asked at 23:00
           {12 * kHour + 10 * 60'000, 36 * kHour, true}}) {
    Data().SetLastPopTime(static_cast<uint64_t>(start + shown));
    Clock(asked);
    EXPECT_EQ(Model().TryToOpenPopup(), pops) << shown - noon << " " << asked - noon;
    // A row that popped leaves its window open; it is closed here so that the next row starts
    // without one.
    if (Window()) Window()->CloseWindowWithinUIMgr(true, true);
    StepSeconds(1);
  }
}

TEST_F(TripleMatchRechargeGiftPack, FourPacksInOrderFillTheBarAndTheFourthPaysTheFinalRewardOnce) {
  Ladder::UIMain::Open();
  Settle();
  ASSERT_TRUE(Window());
  EXPECT_EQ(CellState(0), "Unlock");
  EXPECT_EQ(CellState(1), "Lock");
  const int cash = Cash();
  const int lightning = ItemModel::Instance().GetNum(50014);
  int paid = 0;
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    // Passing the window's own node marks the purchase as made there, which is what sets off its
    // animation; without it the window takes no notice.
    Deliver(2801 + step, &Window()->OwnNode());
    // The first entry of each bundle is its cash, so `paid` adds up what the four deliveries give
    // apart from the final reward.
    paid += GlobalConfigManager::Instance().GetTableBundleByShopID(2801 + step)->bundleItemCountList[0];
    EXPECT_EQ(Data().BuyIndex(), step + 1);
    EXPECT_TRUE(Window()->IsPlayingAnimation());
    StepSeconds(3);
    // After the fourth pack there is no next slot, and the box with the final reward is up, so the
    // animation is checked further down once that box is closed.
    if (step < 3) {
      EXPECT_FALSE(Window()->IsPlayingAnimation());
      EXPECT_EQ(CellState(step + 1), "Unlock") << "the next slot opens";
      // Each pack is a quarter of the bar: 0.25 after the first, 0.75 after the third.
      EXPECT_FLOAT_EQ(Window()->GetItem<Slider>("Root/Slider")->Value(), (step + 1) * 0.25f);
    }
  }
  EXPECT_TRUE(Model().IsFinish());
  EXPECT_FALSE(Model().IsValid());
  // The final reward came with the fourth pack; the box that shows it adds nothing.
  EXPECT_EQ(Cash(), cash + paid + 1000);
  EXPECT_EQ(ItemModel::Instance().GetNum(50014), lightning + 3);
  const Ref<UIItemBox> box = UIManagerForRcOnly::Instance().GetOpenedWindow<UIItemBox>();
  ASSERT_TRUE(box) << "the final reward shows";
  StepSeconds(1.5);
  Tap(box->Child("Root").Get());
  StepSeconds(3);
  // The same sum as before the tap, so closing the box has not paid the reward again.
  EXPECT_EQ(Cash(), cash + paid + 1000);
  EXPECT_FALSE(Window()->IsPlayingAnimation());

  // A fifth delivery changes the count but pays no second final reward.
  Deliver(2801);
  // The extra 600 is the cash of pack 2801 itself, given with its goods; the 1000 is still counted
  // once.
  EXPECT_EQ(Cash(), cash + paid + 1000 + 600);
}

TEST_F(TripleMatchRechargeGiftPack, OnlyTheNextSlotBuysAndABoughtSlotNotAgain) {
  // Set before the window opens, because the cells take their states when it is built. Two bought
  // packs make slots 0 and 1 bought, slot 2 on sale, slot 3 locked and the bar 2 / 4 = 0.5 full.
  Data().SetBuyIndex(2);
  Ladder::UIMain::Open();
  Settle();
  ASSERT_TRUE(Window());
  EXPECT_EQ(CellState(0), "Puzzle");
  EXPECT_EQ(CellState(1), "Puzzle");
  EXPECT_EQ(CellState(2), "Unlock");
  EXPECT_EQ(CellState(3), "Lock");
  EXPECT_FLOAT_EQ(Window()->GetItem<Slider>("Root/Slider")->Value(), 0.5f);
  EXPECT_FALSE(Window()->Child("Root/Slider/Icon1")->ActiveSelf());
  EXPECT_FALSE(Window()->Child("Root/Slider/Icon2")->ActiveSelf());
  EXPECT_TRUE(Window()->Child("Root/Slider/Icon3")->ActiveSelf());

  // The slot bought now keeps its looks until the window is made again; a second tap on it buys nothing.
  Deliver(2803, &Window()->OwnNode());
  // Long enough for the purchase animation to end, so that it is not the animation that turns the
  // next tap away.
  StepSeconds(3);
  EXPECT_EQ(CellState(2), "Unlock");
  // The node names count from 1 and the cells from 0: GiftPack_3 is cell 2, still drawn as on sale
  // although it was just bought.
  Tap(Window()->Child("Root/GiftGroup/GiftPack_3/NotBuy/BuyButton").Get());
  Step(5);
  EXPECT_FALSE(ShopModel::Instance().IsPaying()) << "no purchase started";
  EXPECT_EQ(Data().BuyIndex(), 3);
}

TEST_F(TripleMatchRechargeGiftPack, APurchaseMadeElsewhereCountsButTheWindowIgnoresIt) {
  Ladder::UIMain::Open();
  Settle();
  // Delivered without a source node, unlike the purchases made from the window: the record moves
  // to 1 while the open window neither animates nor redraws its cells.
  Deliver(2801);
  EXPECT_EQ(Data().BuyIndex(), 1);
  EXPECT_FALSE(Window()->IsPlayingAnimation());
  EXPECT_EQ(CellState(0), "Unlock") << "the window was built before";
}

// A pack delivered before any ladder is bound, as at a start whose list has not come yet. The record of the run
// that binds then had `boughtBefore` packs bought (none: a run never seen).
struct KeptPack {
  // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
  // digits and underscores.
  const char* name;
  // Shop ids counted while no ladder is bound, in this order.
  std::vector<int> paid;
  std::optional<int> boughtBefore;
  // The BuyIndex expected once the run has bound.
  int bought;
  // Whether binding pays the final reward of 1000 cash and three of item 50014.
  bool finalReward;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeptPack; failures then show the case's name instead of its raw bytes.
void PrintTo(const KeptPack& c, std::ostream* out) { *out << c.name; }

// Derives from the base fixture and not from the ladder's own, whose SetUp would bind a ladder
// before the packs are delivered.
class TripleMatchRechargeKeptPack : public TripleMatchGiftPacks, public testing::WithParamInterface<KeptPack> {};

TEST_P(TripleMatchRechargeKeptPack, IsCountedOnceALadderBinds) {
  const KeptPack& c = GetParam();
  auto& records = Activity::Configure::GetData().ActivityTMRechargeGiftPack();
  // Puts the record in place under the key of the run that Start will add, so that the ladder
  // binds to a run already begun. With no value the record is left out and the run is new.
  if (c.boughtBefore) records.GetOrAdd(TripleMatchRecordKey("offer_1"))->SetBuyIndex(*c.boughtBefore);
  const int cash = Cash();
  const int lightning = ItemModel::Instance().GetNum(50014);
  // Advances the count alone, without goods or event, so a balance that differs after binding can
  // come only from the final reward.
  for (const int shopId : c.paid) ModeOf(GameMode::TripleMatch).AdvanceRechargeGiftPack(shopId);
  EXPECT_EQ(Cash(), cash) << "nothing is paid before a ladder binds";
  Start(Activity::kRechargeGiftType);
  auto& ladder = Ladder::Model::Instance();
  ASSERT_TRUE(ladder.HasEntity());
  // A second list binds the same run again and finds nothing kept.
  Activity::Model::Instance().ParseActivityServerDataTM(&list);
  // Checked after the list was parsed twice: a purchase counted on each parse would give a higher
  // number here.
  EXPECT_EQ(ladder.data().BuyIndex(), c.bought);
  EXPECT_EQ(Cash() - cash, c.finalReward ? 1000 : 0);
  EXPECT_EQ(ItemModel::Instance().GetNum(50014) - lightning, c.finalReward ? 3 : 0);
  for (const int shopId : c.paid) {
    // A pack paid too early is remembered under a flag with its shop id. The flag has to be gone
    // after binding, or a later run could count the same purchase again.
    EXPECT_FALSE(Activity::Configure::GetData().SpecialFlag().ContainsKey("TMRechargePaid_" + std::to_string(shopId)))
        << shopId;
  }
}

// With 2 bought before, 2803 and 2804 raise the count to 4 and pay the final reward. On a run
// never seen, 2804 still pays that reward but leaves the new run at 0. With 1 bought, 2802 raises
// it to 2. On a run never seen, 2802 changes nothing.
INSTANTIATE_TEST_SUITE_P(Kept, TripleMatchRechargeKeptPack,
                         testing::Values(KeptPack{"TheLastTwoOfTheBoundRun", {2803, 2804}, 2, 4, true},
                                         KeptPack{"TheFourthOfARunGone", {2804}, std::nullopt, 0, true},
                                         KeptPack{"TheSecondOfTheBoundRun", {2802}, 1, 2, false},
                                         KeptPack{"TheSecondOfARunGone", {2802}, std::nullopt, 0, false}),
                         [](const testing::TestParamInfo<KeptPack>& info) { return std::string(info.param.name); });

// The list that follows a profile taken from the server sets the mode's activities up anew; each model takes its
// entrance out of the lobby's column as its set-up ends, so that the column shows each activity once, not once more
// for every set-up of the run.
TEST_F(TripleMatchGiftPacks, TheActivitiesSetUpAgainAfterATakenProfileShowEachEntranceOnce) {
  CtlCenterModel& centre = CtlCenterModel::Instance();
  // The centre is a singleton that an earlier test of the process may already have initialised.
  if (!centre.IsInit()) centre.Init();
  const Ref<Node> node = Node::Create("TMLeft", UIRoot::Instance().mRootCanvas->GetNode().Get());
  Node::Create("Content", Node::Create("Viewport", node.Get()).Get());
  node->Add<ScrollView>();
  CtlCenterModel::CreateUIEntranceArea<IfEntranceArea>(node.Get(), "TMLeft");

  const std::vector<std::pair<const char*, const char*>> activities{
      {Activity::kBattlePassType, "TMBattlePass"},
      {Activity::kThreePackType, "TMThreePack"},
      {Activity::kRechargeGiftType, "TMRechargeGiftPack"},
  };
  // Fills the list by hand because Start gives each entry the same id and sets the registry up on
  // each call; here three activities with ids of their own have to arrive in a single set-up.
  for (const auto& [type, entrance] : activities) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(std::string(type) + "_1");
    entry.set_activity_type(type);
    entry.set_start_time(start);
    entry.set_end_time(start + 5 * kDay);
    entry.set_reward_end_time(start + 6 * kDay);
  }
  // Updates the column before counting, so that additions and removals still waiting are included,
  // then counts the entries whose name matches.
  const auto shown = [&centre](std::string_view entrance) {
    centre.UpdateEntrances();
    const auto& placed = centre.GetEntrances("TMLeft");
    return std::ranges::count(placed, entrance, [](const EntranceEntityPtr& entity) { return entity->t; });
  };
  Activity::Model& registry = Activity::Model::Instance();
  registry.Init(std::make_unique<Activity::ProxyCustom>(), &list);
  // Asserts the starting point: an entrance missing after the first set-up would make the later
  // count meaningless.
  for (const auto& [type, entrance] : activities) ASSERT_EQ(shown(entrance), 1) << entrance;

  StorageManager::Instance().ResolveProfileConfict(ServersCopyOfTheProfile(), true);
  // Sets up from the same list again after the profile was replaced. An entrance left over from
  // the first set-up would make the count below 2.
  registry.Init(std::make_unique<Activity::ProxyCustom>(), &list);
  ASSERT_TRUE(registry.IsInit());
  for (const auto& [type, entrance] : activities) EXPECT_EQ(shown(entrance), 1) << entrance;
}

}  // namespace
}  // namespace velmora
