/*
 * Runs the real game through a driver, enters the screw home and checks what its resource bars,
 * side columns, entrances and pop-up offers show. Tests change the models or the stored records
 * directly, then announce an event or let time run, and read the result back from the interface by
 * node path. Where a test needs entries or a sign-in of its own, it replaces a port before the
 * home is entered, and the fixture registers the game's own again afterwards. Models, storage and
 * ports are reached through shared instances, so the order of setting a value, announcing it and
 * reading the screen matters.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "account/mail/mail_data_model.h"
#include "app/modes.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "home/lobby/lobby_kinds.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/home/entrance_ctrl.h"
#include "modes/screw/screens/home/screw_side_bars.h"
#include "modes/screw/screens/home/sm_aux_item_base.h"
#include "modes/screw/screens/shop/screw_offer_windows.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "proto/mail.pb.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/kept_slots.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// Ends in a slash, so a bar's group and child are appended straight to it.
constexpr auto kBars = "SMMainGroup/TopGroup/ResourcesGroup/";

// Ports are registered again in the destructor's body, which runs before the driver member is
// destroyed, so the game still exists at that point.
class ScrewHomeBars : public testing::Test {
 protected:
  // A test may put entries or daily modules of its own in the home's ports: the game's come back after it.
  ~ScrewHomeBars() override {
    RegisterSMActivityHelper();
    RegisterScrewDailySign();
  }

  // The tests that replace a port do so before calling this, so their entries are in place by the
  // time the home is opened.
  void EnterScrewHome() {
    game.EnterLobby();
    game.Wait(1.5);
    game.Tap("Middle/SM");
    game.Wait(1);
  }
  // A setting that is missing from the config reads as -1.
  static int Setting(int id) { return GameGlobal::ConfigMgr()->GetConstConfig(id).value_or(-1); }
  static StorageScrewMatch& Progress() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
  // The side's name is used twice: "Left" leads to LeftContentPar/LeftContent. The home must have
  // been entered first, because the controller and each child are followed without a check.
  static Ref<Node> Column(std::string_view side) {
    return UIHomeMainController::mainController->Child(LobbyPaths::kScrewHome)
        ->Child(std::string(side) + "ContentPar/" + std::string(side) + "Content");
  }
  // Dispatches on the spot, so a test may check the interface on the very next line without
  // stepping the game.
  static void Announce(std::string_view name, Args data = {}) {
    EventDispatcher::Instance().DispatchEventImmediately(name, std::move(data));
  }
  bool Shows(std::string_view path) const { return game.Sees(path); }
  // The lobby shows the screw keys' bar only while keys fly to it.
  static Ref<Node> AddButton(std::string_view group) {
    // Callers read this node's own active flag instead of using Shows: a button under a hidden bar
    // is out of sight whatever its own state, so Shows could not tell whether the button itself
    // was switched.
    return UIHomeMainController::mainController->Child(LobbyPaths::kScrewBars)
        ->Child(std::string(group) + "/ButtonAdd");
  }

  Driver game{{.server = false}};
};

TEST_F(ScrewHomeBars, TheEnergyBarShowsTheCapItsOverflowTheRefillAndUnlimitedEnergy) {
  EnterScrewHome();
  EnergyModel& lives = EnergyModel::Instance();
  const std::string bar = std::string(kBars) + "CurrencyBarGroup1/";
  // Two above the cap: the bar's number stops at the cap and the surplus of 2 goes to the hint
  // beside it.
  lives.SetEnergy(lives.MaxEnergy() + 2);
  // No event follows SetEnergy, so the bar is given a little more than a second to pick up the new
  // number.
  game.Wait(1.1);
  EXPECT_EQ(game.TextOf(bar + "PowerText"), std::to_string(lives.MaxEnergy()));
  EXPECT_EQ(game.TextOf(bar + "Hint/Text"), "2");
  EXPECT_FALSE(Shows(bar + "ButtonAdd"));
  EXPECT_EQ(game.TextOf(bar + "Text"), "Full");

  lives.SetEnergy(3);
  game.Wait(1.1);
  EXPECT_EQ(game.TextOf(bar + "PowerText"), "3");
  EXPECT_FALSE(Shows(bar + "Hint"));
  // Below the cap the text turns from "Full" to the minutes and seconds of the refill; the exact
  // time depends on the clock, so only its form is checked.
  EXPECT_TRUE(std::regex_match(game.TextOf(bar + "Text"), std::regex(R"(\d\d:\d\d)"))) << game.TextOf(bar + "Text");
  EXPECT_TRUE(Shows(bar + "ButtonAdd"));

  // The shop hides the home row's "+" buttons while it is open.
  Announce(EventEnum::OnShopViewOpen);
  // Buttons must still be hidden more than a second later, when the bars have had time to refresh
  // themselves. After the close they are expected back at once, without a wait.
  game.Wait(1.1);
  for (const char* group : {"CurrencyBarGroup0", "CurrencyBarGroup1", "CurrencyBarGroup2"})
    EXPECT_FALSE(AddButton(group)->ActiveSelf()) << group;
  Announce(EventEnum::OnShopViewClose);
  for (const char* group : {"CurrencyBarGroup0", "CurrencyBarGroup1", "CurrencyBarGroup2"})
    EXPECT_TRUE(AddButton(group)->ActiveSelf()) << group;

  // The time is in milliseconds: 90 * 60 * 1000 is 90 minutes. It reads as 90:00 and not as
  // 1:30:00, and 89:59 is accepted too because a second may tick over before the text is read.
  lives.AddEnergyUnlimitedTime(90 * 60 * 1000, {});
  Announce(EventEnum::InfiniteEnergyChanged);
  EXPECT_TRUE(std::regex_match(game.TextOf(bar + "Text"), std::regex("90:00|89:59"))) << game.TextOf(bar + "Text");
  EXPECT_FALSE(Shows(bar + "PowerText"));
  EXPECT_FALSE(Shows(bar + "ButtonAdd"));
  // Two seconds beyond the 90 minutes, so the unlimited time has surely run out.
  game.Skip(90 * 60 + 2);
  game.Wait(1.1);
  EXPECT_EQ(game.TextOf(bar + "PowerText"), std::to_string(lives.EnergyNumber()));
  // Energy may have refilled during the skipped time, so the number and the button are compared
  // with the model and not with the 3 set earlier.
  EXPECT_EQ(Shows(bar + "ButtonAdd"), lives.EnergyNumber() < lives.MaxEnergy());
}

TEST_F(ScrewHomeBars, CoinsAreCountedInALevelAndNotOnTheHomeAndASpendingCountsDown) {
  EnterScrewHome();
  const std::string coins = std::string(kBars) + "CurrencyBarGroup0/Text";
  const std::string shown = game.TextOf(coins);
  // The wallet goes 77 above what the bar shows. Even the update event must leave the text alone,
  // or coins would be counted before they land.
  UserData::Instance().SetRes(ResourceId::SMCoin, game.AmountOf(coins) + 77, {});
  Announce(EventEnum::UserDataUpdate);
  EXPECT_EQ(game.TextOf(coins), shown) << "at home what is won is counted as it lands";

  UserData::Instance().SetRes(ResourceId::SMCoin, 200, {});

  // With 200 in the wallet and 300 passed here, the text has to start at 200 and end at 0, never
  // at -100.
  UIHomeMainController::MoneyAnim(ResourceId::SMCoin, 300, 1);
  EXPECT_EQ(game.TextOf(coins), "200");
  game.Wait(1.1);
  EXPECT_EQ(game.TextOf(coins), "0");
}

// The coins' "+" opens the screw shop, which in the home hides its own row; the no-money popup's Play starts a level
// for one energy, or for none while energy is unlimited; in the level the shop shows its row.
TEST_F(ScrewHomeBars, TheAddButtonsLeadToTheShopAndToALevelWhoseShopShowsTheScrewCoins) {
  EnterScrewHome();
  game.Tap(std::string(kBars) + "CurrencyBarGroup0/ButtonAdd");
  game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose");
  EXPECT_FALSE(Shows("UIShopMain/Root/TopGroup/ResourcesGroup"));
  game.Tap("UIShopMain/Root/TopGroup/ButtonClose");
  game.WaitForGone("UIShopMain");

  EnergyModel& lives = EnergyModel::Instance();
  // With no energy and no unlimited time, the first tap on Play has to end at the energy purchase.
  lives.SetEnergy(0);
  UIPopupNoMoneyController::ShowUI();
  game.Tap("UIPopupNoMoney/Root/WindowsGroup/ButtonStart");
  game.WaitFor("UIBuyEnergy");
  EXPECT_TRUE(Shows("UIPopupNoMoney")) << "short of energy: no level, and the popup stays";
  UIManager::Instance().CloseWindow(SMUINameConst::UIBuyEnergy, true);

  // Energy stays at 0, so the second tap can only start the level on the unlimited time, and the
  // count must still be 0 afterwards.
  lives.AddEnergyUnlimitedTime(30 * 60 * 1000, {});
  game.Tap("UIPopupNoMoney/Root/WindowsGroup/ButtonStart");
  game.WaitUntil("the screw level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::SMGame; });
  EXPECT_EQ(lives.EnergyNumber(), 0);
  EXPECT_FALSE(Shows("UIPopupNoMoney"));

  // Set before the shop opens, so its row has to read the wallet on opening.
  UserData::Instance().SetRes(ResourceId::SMCoin, 345, {});
  UIShopMainController::OpenShopUI(false, "test");
  game.WaitFor("UIShopMain/Root/TopGroup/ResourcesGroup");
  EXPECT_EQ(game.TextOf("UIShopMain/Root/TopGroup/ResourcesGroup/CurrencyBarGroup0/Text"), "345");
  // The unlimited energy from above is still running, a state in which the home's energy bar hides
  // its "+" as well.
  EXPECT_FALSE(Shows("UIShopMain/Root/TopGroup/ResourcesGroup/CurrencyBarGroup1/ButtonAdd"));
}

// Entries of the screw activities, each with its key; the third is missing until its activity opens.
struct Entries : ScrewHomeEntriesPort {
  // Every entry is built from the same prefab, so only its name and keys tell it apart. The
  // "Entry" prefix is what Order looks for.
  static Ref<Component> Make(Node* column, std::string name, SMLeftAuxItemBaseSortType left,
                             SMRightAuxItemBaseSortType right) {
    const Ref<Node> node = ResourcesManager::Instance()
                               .LoadResource<Layout>("ScrewExport/ScrewMatch/Prefabs/UI/Inlet/UIMailInlet")
                               ->Instantiate(column);
    node->SetName("Entry" + name);
    const auto entry = node->Add<SMAux_ItemBase>();
    // Both keys are set whichever column the entry stands in; callers pass {} for the other side,
    // which is the enum's zero value.
    entry->smLeftAuxItemBaseSortType = left;
    entry->smRightAuxItemBaseSortType = right;
    return entry;
  }
  // Registered in an order that differs from the one expected on screen, so a column that merely
  // kept the order of registration would fail.
  void RegisterLeftHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) override {
    using Key = SMLeftAuxItemBaseSortType;
    factories["duel"] = [](Node* c) { return Make(c, "Duel", Key::GolfVS, {}); };
    factories["trophy"] = [](Node* c) { return Make(c, "Trophy", Key::TrophyRank, {}); };
    // The flag is read at each call, not at registration, so the same factory gives nothing at
    // first and an entry once sandOpen is set. It captures this, so the port must outlive the
    // factories.
    factories["sand"] = [this](Node* c) { return sandOpen ? Make(c, "Sand", Key::SandyTreasure, {}) : nullptr; };
    factories["other"] = [](Node* c) { return Make(c, "Other", Key::Undefined, {}); };
    factories["first"] = [](Node* c) { return Make(c, "First", Key::EmailBind, {}); };
  }
  // Shares the key "wheel" with a factory of the right column below; only the later one may
  // remain, which is why the test expects WheelAgain and no Wheel.
  void RegisterWheelEntry(ActivityHelper::HomeEntryFactories& factories) override {
    factories["wheel"] = [](Node* c) { return Make(c, "Wheel", {}, SMRightAuxItemBaseSortType::ADWheelReward); };
  }
  void RegisterRightHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) override {
    using Key = SMRightAuxItemBaseSortType;
    factories["gifts"] = [](Node* c) { return Make(c, "Gifts", {}, Key::ThreeGiftPack); };
    factories["pass"] = [](Node* c) { return Make(c, "Pass", {}, Key::BattlePass); };
    factories["wheel"] = [](Node* c) { return Make(c, "WheelAgain", {}, Key::ADWheelReward); };
  }
  bool sandOpen = false;
};

// Children without the prefix are skipped, and each name is cut by its five letters and followed
// by a space: EntryDuel gives "Duel ". Expected strings therefore end in a space.
std::string Order(const Ref<Node>& column) {
  std::string order;
  for (const auto& child : column->Children()) {
    if (child->Name().starts_with("Entry")) order += child->Name().substr(5) + " ";
  }
  return order;
}

TEST_F(ScrewHomeBars, SideBarsPlaceEntriesByTheirKeysAndTakeALateActivityWhenItOpens) {
  // After the wiring of the game, which fills the port with the activities' own.
  game.StartInterface();
  const KeptPort kept(screwHomeEntries);
  Entries& entries = screwHomeEntries.Emplace<Entries>();
  EnterScrewHome();
  EXPECT_EQ(Order(Column("Left")), "First Trophy Duel Other ");
  EXPECT_EQ(Order(Column("Right")), "WheelAgain Pass Gifts ") << "a key set again replaces its factory";

  entries.sandOpen = true;
  // Goes through the UI dispatcher of the screw mode's event manager, not the dispatcher that
  // Announce uses.
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(EventEnum::ACTIVITY_CHANGE);
  EXPECT_EQ(Order(Column("Left")), "First Sand Trophy Duel Other ") << "by its key, not at the end; equal keys keep "
                                                                       "the order in which their entries came";
}

TEST_F(ScrewHomeBars, BothColumnsShrinkAlikeToFitSevenEntriesAndNoMore) {
  EnterScrewHome();
  const auto left = UIHomeMainController::mainController->Get<MainAux_LeftController>();
  ASSERT_TRUE(left);
  const Ref<Node> column = Column("Left");
  // The column is scaled to fit its parent's height, so the test sets the parent's and not the
  // column's own.
  RectTransform& room = *column->Parent()->GetRect();
  room.SetHeight(1000);
  left->AdjustShowArea(7);
  // Seven entries need 7 * 172 + 10 = 1214, so a room of 1000 gives a scale of about 0.82.
  EXPECT_FLOAT_EQ(column->LocalScale().x, 1000.0f / (7 * 172 + 10));
  // A fresh calculation would give 600 / 1214, about 0.49. The old scale staying shows that a new
  // height alone is not taken up until the count changes.
  room.SetHeight(600);
  left->AdjustShowArea(7);
  EXPECT_FLOAT_EQ(column->LocalScale().x, 1000.0f / (7 * 172 + 10)) << "the same count changes nothing";
  // The count differs, so the scale is worked out again; 526 fits into 600, and the column goes
  // back to full size without being enlarged.
  left->AdjustShowArea(3);
  EXPECT_FLOAT_EQ(column->LocalScale().x, 1) << "3 entries need 526";
}

// The fixed entrances

struct SignIn : ScrewDailyModulesPort {
  bool CanShowEntrance() const override { return true; }
  bool IsOpen() const override { return true; }
  int64_t GetEntranceTime() const override { return secondsLeft; }
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which the entrance shows as 01:02:05. Tests
  // move the clock by writing this field and then announcing the tick.
  int64_t secondsLeft = 3725;
};

TEST_F(ScrewHomeBars, EntrancesShowByTheirRulesAndRefreshOnTheirEvents) {
  game.StartInterface();
  const KeptPort kept(screwDailyModules);
  SignIn& signIn = screwDailyModules.Emplace<SignIn>();
  EnterScrewHome();
  // One level short of the one at which the ads entrance appears.
  Progress().SetCurLevel(Setting(20) - 1);
  Announce(EventEnum::ON_BACK_MAIN_HOME);
  constexpr auto kAds = "RightContent/UIAdsInlet";
  constexpr auto kSign = "LeftContent/UIDailySignButton";
  EXPECT_FALSE(Shows(kAds)) << "before its level";
  EXPECT_FALSE(Shows("RightContent/UIAdsCoinInlet"));
  EXPECT_FALSE(Shows("RightContent/UIMailInlet")) << "no unread mail";
  // The mailbox fills and empties while the home is shown, and the mail entrance follows it: left standing, it led to
  // an empty window once the last mail was claimed.
  proto::SListMail mailbox;
  proto::Mail& gift = *mailbox.add_mails();
  gift.set_mail_id("gift");
  (*gift.mutable_locale_mail_infos())["en"].set_title("A gift");
  // The entrance has to follow the model by itself here: no event is announced between this and
  // the check.
  MailDataModel::Instance().OnResponseMailList(mailbox);
  EXPECT_TRUE(Shows("RightContent/UIMailInlet")) << "a mail has come";
  // Coming back to the home works the entrances out again, and the unread mail must keep this one
  // standing.
  Announce(EventEnum::ON_BACK_MAIN_HOME);
  ASSERT_TRUE(Shows("RightContent/UIMailInlet"));
  MailDataModel::Instance().OnResponseMailList(proto::SListMail());
  EXPECT_FALSE(Shows("RightContent/UIMailInlet")) << "the last mail is gone";
  ASSERT_TRUE(Shows(kSign));
  EXPECT_EQ(game.TextOf(std::string(kSign) + "/Root/UIImg_Time/UITxt_Time"), "01:02:05");
  EXPECT_FALSE(Shows(std::string(kSign) + "/Root/UIImg_Claim"));

  Progress().SetCurLevel(Setting(20));
  // The level already suffices, but the event names another entrance, so the ads entrance must
  // wait for the level event below.
  Announce(EventEnum::UPDATE_ENTRANCE_BY_TYPE, {static_cast<int>(EntranceType::DailySign)});
  EXPECT_FALSE(Shows(kAds)) << "the sign-in's update is the sign-in's alone";
  Announce(EventEnum::OnLevelIndexChange);
  EXPECT_TRUE(Shows(kAds));
  EXPECT_FALSE(Shows("RightContent/UIAdsCoinInlet")) << "never shown";

  signIn.secondsLeft = 0;
  Announce(EventEnum::ON_TIME_UPDATE_PER_SECOND);
  EXPECT_TRUE(Shows(std::string(kSign) + "/Root/UIImg_Claim"));
  EXPECT_FALSE(Shows(std::string(kSign) + "/Root/UIImg_Time"));

  // The ads are marked as removed before any payment is announced, so the next two announcements
  // differ only in the row they carry: row 1 must leave the entrance, the remove-ads row must take
  // it away.
  StorageManager::GetStorage<StorageHome>()->ShopData().SetGotNoAds(true);
  Announce(ShopModel::kPaidEvent, {ShopModel::Instance().GetRow(1), nullptr, nullptr});
  EXPECT_TRUE(Shows(kAds)) << "coins leave the entrances as they are";
  Announce(ShopModel::kPaidEvent,
           {ShopModel::Instance().GetRow(UISkipAdsController::curRemoveAdShopID), nullptr, nullptr});
  EXPECT_FALSE(Shows(kAds)) << "once ads are removed";

  ModeOf(GameMode::Screw).DisposeEntrances();
  // A controller that still listened would swap the claim mark for a running clock of 60 seconds.
  signIn.secondsLeft = 60;
  Announce(EventEnum::ON_TIME_UPDATE_PER_SECOND);
  EXPECT_TRUE(Shows(std::string(kSign) + "/Root/UIImg_Claim")) << "a disposed controller hears nothing";
}

// The offers

TEST_F(ScrewHomeBars, TheNewcomerPackIsForPayersAndTurnsToTheNextPackAfterItsTurnPoint) {
  EnterScrewHome();
  Progress().SetCurLevel(Setting(39));
  EXPECT_FALSE(UIIceBreakingPackController::CanShow()) << "never paid";
  // The level alone did not open the offer; a recorded revenue of 299 US cents does.
  StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(299);
  StorageSMPushPackData& packs = StorageManager::GetStorage<StorageSMHome>()->PushPackData();
  // Pack 1221, at the chain's start, turns after 5 shows.
  for (int show = 1; show <= 5; ++show) {
    // CanShow is not a plain query: each call that succeeds counts as a show of the current pack,
    // so calling it an extra time shifts everything checked below.
    ASSERT_TRUE(UIIceBreakingPackController::CanShow()) << show;
    EXPECT_EQ(packs.CurGroupShowIndex_Newcomer(), 0);
  }
  // The sixth call moves to the next pack and counts as its first show, hence index 1 with a count
  // of 1.
  ASSERT_TRUE(UIIceBreakingPackController::CanShow());
  EXPECT_EQ(packs.CurGroupShowIndex_Newcomer(), 1);
  EXPECT_EQ(packs.CurShopItemIDShowTimes(), 1);
  const auto params = UIIceBreakingPackController::GetNewViewData();
  ASSERT_TRUE(params);
  EXPECT_EQ(params->Get<UIIceBreakingPackController::ViewData>(0).packId, 1222);

  packs.SetCurGroupShowIndex_Newcomer(2);
  // Eight calls are more than the five after which the first pack turned, yet the index must not
  // run past the end of the chain.
  for (int show = 0; show < 8; ++show) ASSERT_TRUE(UIIceBreakingPackController::CanShow());
  EXPECT_EQ(packs.CurGroupShowIndex_Newcomer(), 2) << "the last pack stays";

  // Pack 1222 has five items: three above, two below, and its unlimited energy as a time.
  UIManager::Instance().OpenWindow(SMUINameConst::UINewcomerGift, *params);
  game.WaitFor("UIIceBreakingPack/Root/PayButton");
  EXPECT_EQ(game.Find("UIIceBreakingPack/Root/RewardGroup/UILayoutH_Up")->ChildCount(), 3);
  EXPECT_EQ(game.Find("UIIceBreakingPack/Root/RewardGroup/UILayoutH_Down")->ChildCount(), 2);
  const auto lower = game.Find("UIIceBreakingPack/Root/RewardGroup/UILayoutH_Down")->Children();
  EXPECT_EQ(lower[0]->Child<LocalizeTextMeshProUGUI>("NumberText")->GetText(), "4");
  EXPECT_EQ(lower[1]->Child<LocalizeTextMeshProUGUI>("NumberText")->GetText(), "1h");
  EXPECT_GT(packs.LastShowTime_Newcomer(), 0);
  EXPECT_GT(packs.GroupEndTime_Newcomer(), packs.LastShowTime_Newcomer()) << "the group's first show starts its time";
  // The calls above succeeded one after another while no window had opened. Opening it records the
  // show time, and from then on the same call is refused.
  EXPECT_FALSE(UIIceBreakingPackController::CanShow()) << "it waits its cool-down";

  Announce(ShopModel::kPaidEvent);
  game.WaitForGone("UIIceBreakingPack");
}

TEST_F(ScrewHomeBars, TheRemoveAdsOfferPopsOnceARunAfterAnInterstitialAndClosesWhenBought) {
  EnterScrewHome();
  EXPECT_FALSE(UISkipAdsController::CanShowUI()) << "no interstitial yet";
  AdSubSystem::Instance().PlayedInterstitialDuringLogin = true;
  EXPECT_TRUE(UISkipAdsController::CanShowUI());
  // The first successful call uses up the pop, so asking twice is not the same as asking once.
  EXPECT_FALSE(UISkipAdsController::CanShowUI()) << "once a run";

  std::vector<int> refreshed;
  // Collects the entrance types announced from here on, through the window's opening and the
  // purchase.
  EventDispatcher::Instance().AddEventListener(EventEnum::UPDATE_ENTRANCE_BY_TYPE, [&](const BaseEvent& event) {
    refreshed.push_back(event.datas.Get<int>(0));
  });
  UIManager::Instance().OpenWindow(SMUINameConst::UISKIPADS, UISkipAdsController::GetOpenParams());
  game.WaitFor("UISkipAds/Root/UIBg/WindowsGroup/ButtonBuy");
  EXPECT_EQ(game.TextOf("UISkipAds/Root/UIBg/WindowsGroup/ButtonBuy/Text"),
            ShopModel::Instance().GetPrice(UISkipAdsController::curRemoveAdShopID));
  EXPECT_TRUE(Shows("UISkipAds/Root/UIBg/WindowsGroup/UIAds"));
  EXPECT_FALSE(Shows("UISkipAds/Root/UIBg/WindowsGroup/AdsInfo"));

  // The record is changed before the event, which carries no data here, so the window has to read
  // the ownership from storage.
  StorageManager::GetStorage<StorageHome>()->ShopData().SetGotNoAds(true);
  Announce(ShopModel::kPaidEvent);
  EXPECT_TRUE(Shows("UISkipAds/Root/UIBg/WindowsGroup/ButtonObtained"));
  EXPECT_FALSE(Shows("UISkipAds/Root/UIBg/WindowsGroup/ButtonBuy"));
  game.WaitForGone("UISkipAds");
  // The comparison is exact: a missing, repeated or reordered announcement fails it.
  EXPECT_EQ(refreshed, (std::vector{2, 1}));

  // Both conditions that let the offer pop are restored, so the refusal can only come from the ads
  // being removed.
  AdSubSystem::Instance().PlayedInterstitialDuringLogin = true;
  ShopModel::Instance().HasPopRemoveAd = false;
  EXPECT_FALSE(UISkipAdsController::CanShowUI()) << "never once ads are removed";
}

}  // namespace
}  // namespace velmora::ScrewScripts
