/*
 * Plays the way back to the lobby: the walk through the waiting popups, the flights of won items
 * to their bars, and what remains when either is cut short. WayHome starts an offline game, and
 * the tests then put their own popups, lobby or golden tiles into the ports before they start
 * BackHomeControl. Walks and flights switch input off for a while, so many checks ask whether it
 * is on again at the end.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/backhome/back_home_control.h"
#include "app/backhome/ports.h"
#include "app/home_popups.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "economy/energy/energy_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/reward_item.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "framework/core/coroutine_manager.h"
#include "home/rooms/room_manager.h"
#include "services/scene/object_pool_manager.h"
#include "storage/records/storage_home.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using enum ResourceId;

// Has every bar and button in one place, and notes what lands there.
struct BareLobby : LobbyPort {
  // Both nodes exist by now, since the member initialisers below run before this body. All
  // resources share the one icon and number, so only the ids in landed tell them apart.
  BareLobby() {
    icon->GetRect();
    icon->Add<Image>();
    number->GetRect();
    number->Add<Text>();
    number->Add<LocalizeTextMeshProUGUI>();
  }
  LobbyView View() const override { return LobbyView::Home; }
  Ref<Node> Find(Place) const override { return UIRoot::Instance().mRoot; }
  Ref<Node> BarIcon(ResourceId) const override { return icon; }
  Ref<LocalizeTextMeshProUGUI> BarText(ResourceId) const override { return number->Get<LocalizeTextMeshProUGUI>(); }
  void PlayResBarAnim(ResourceId id) override { landed.push_back(id); }

  Ref<Node> icon = Node::Create("Icon", UIRoot::Instance().mRoot);
  Ref<Node> number = Node::Create("Number", UIRoot::Instance().mRoot);
  std::vector<ResourceId> landed;
};

class WayHome : public EngineTest {
 protected:
  WayHome() {
    game.EnterLobby();
    // Kept once the game is wired, and put back for the tests after this one in the same process: the popups offered
    // here hold the test itself.
    keptPopups.emplace(backHomePopups);
    keptLobby.emplace(lobby);
    keptGolden.emplace(goldenTiles);
  }

  // Every feature has a popup ready.
  void OfferEveryPopup() {
    for (const std::string& name : backHomePopups.Names()) {
      // The name is copied into the callback, which outlives the loop. The result tells the walk
      // whether a window really opened.
      backHomePopups.Fill(name, [this, name] {
        shown.push_back(name);
        return UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome, /*isPop=*/true, {}) != nullptr;
      });
    }
  }

  static bool HasInput() { return UIRoot::Instance().EnableEventSystem(); }

  // Declared first and so destroyed last: the ports are put back while the game still exists.
  Driver game{{.offline = true}};
  std::optional<KeptSlots<Callback<bool()>>> keptPopups;
  std::optional<KeptPort<LobbyPort>> keptLobby;
  std::optional<KeptPort<GoldenTilesPort>> keptGolden;
  std::vector<std::string> shown;
};

TEST_F(WayHome, ShowsFivePopupsOneAfterAnotherAndLeavesInputOn) {
  OfferEveryPopup();
  SceneFsm::Instance().BackHome({false});
  for (size_t popup = 1; popup <= 5; ++popup) {
    game.WaitFor("UIPopupWelcome");
    // Half a second in which the next popup could wrongly open over this one. The count must still
    // equal the number of popups closed so far plus this one.
    game.Wait(0.5);
    EXPECT_EQ(shown.size(), popup);
    game.Tap("UIPopupWelcome/ButtonPlay");
    game.WaitForGone("UIPopupWelcome");
  }
  // Gives a sixth popup time to appear, as every name has one ready. The walk must stop at five,
  // taken in the order of Names().
  game.Wait(2);
  auto firstFive = backHomePopups.Names();
  firstFive.resize(5);
  EXPECT_EQ(shown, firstFive);
  EXPECT_TRUE(HasInput());
}

TEST_F(WayHome, AWalkStoppedBetweenTwoPopupsLeavesInputOn) {
  OfferEveryPopup();
  const RoutineHandle walk = CoroutineManager::Run(BackHomeControl::PopUIViewLogicNew(/*isEnterHome=*/true));
  game.WaitFor("UIPopupWelcome");
  UIManager::Instance().CloseWindow(UINameConst::UIPopupWelcome);
  // Input is off only between popups, so this finds the very moment in which a stop could leave it
  // off for good.
  game.WaitUntil("the gap", [] { return !HasInput(); });
  BackHomeControl::BreakPopQueue();
  // The handle turns false once its routine has ended.
  game.WaitUntil("the walk to end", [&] { return !walk; });
  EXPECT_EQ(shown, std::vector<std::string>{"DailySignCanShowUI"});
  EXPECT_TRUE(HasInput());
}

TEST_F(WayHome, AWalkStoppedDuringAFlightLeavesNoFlightForTheNext) {
  OfferEveryPopup();
  const RoutineHandle walk = CoroutineManager::Run(BackHomeControl::PopUIViewLogicNew(/*isEnterHome=*/true));
  game.WaitFor("UIPopupWelcome");
  // Sets the flight state by hand, so the walk is stopped while a flight counts as under way.
  BackHomeControl::SetFlyRewardState(true);
  UIManager::Instance().CloseWindow(UINameConst::UIPopupWelcome);
  BackHomeControl::BreakPopQueue();
  game.WaitUntil("the walk to end", [&] { return !walk; });

  CoroutineManager::Run(BackHomeControl::PopUIViewLogicNew(/*isEnterHome=*/true));
  game.WaitFor("UIPopupWelcome");
  // One popup from each walk: the second got to its first popup, so no flight was left to wait
  // for.
  EXPECT_EQ(shown.size(), 2);
}

TEST_F(WayHome, CurrenciesFlyFirstAndTheBarCountsUpToWhatIsHeld) {
  const BareLobby& bars = lobby.Emplace<BareLobby>();
  // The winnings count as held already. The flight only shows them, so this amount must be the
  // same at the end.
  const int coins = UserData::Instance().GetRes(Coin);
  int answers = 0;
  BackHomeControl::StartResUpdateAnim({{Shuffle, 1}, {Coin, 20}, {Back, 0}, {Key, 2}, {Coin, 5}}, [&] { ++answers; });

  game.WaitFor("=+25");
  // The two coin entries fly as one sum of 20 + 5 = 25, and the bar first steps back by that much
  // to count up again.
  EXPECT_EQ(bars.number->Get<Text>()->GetText(), std::to_string(coins - 25));
  EXPECT_FALSE(HasInput());
  game.WaitUntil("the answer", [&] { return answers > 0; });

  // Keys land first, then coins, then the shuffle, whatever their order in the list. Two keys make
  // two landings and 25 coins make ten, while the entry with amount 0 makes none.
  std::vector<ResourceId> expected(2, Key);
  expected.insert(expected.end(), 10, Coin);
  expected.push_back(Shuffle);
  EXPECT_EQ(bars.landed, expected);
  EXPECT_EQ(bars.number->Get<Text>()->GetText(), std::to_string(coins));
  EXPECT_EQ(UserData::Instance().GetRes(Coin), coins);
  EXPECT_TRUE(HasInput());
}

TEST_F(WayHome, TheCurrenciesFlownLeaveTheTableAndTheRestStay) {
  lobby.Emplace<BareLobby>();
  ResList won{{Shuffle, 1}, {Coin, 5}, {Back, 0}, {Key, 2}, {Coin, 0}};
  // The routine removes entries from this very list, so it must live until the flight has ended.
  const RoutineHandle flight = CoroutineManager::Run(BackHomeControl::AnimShowLogic(won));
  game.WaitUntil("the flight to end", [&] { return !flight; });
  // Five coins and two keys have flown. The coin entry with amount 0 stays, since there was
  // nothing to fly.
  EXPECT_EQ(won, (ResList{{Shuffle, 1}, {Back, 0}, {Coin, 0}}));
}

TEST_F(WayHome, AGoldenGoalIsPaidOnlyWhenThePlayerCollectsIt) {
  struct Golden : GoldenTilesPort {
    bool IsOpen() const override { return true; }
    int GoldNum() const override { return collected; }
    // The goal of 3 is already reached by the 3 collected, so the flight goes on to offer the 40
    // coins.
    std::optional<Step> CurrentStep() const override { return Step{3, {Coin, 40}}; }
    void NextReward() override { collected = 0; }
    Ref<Node> Widget() const override { return UIRoot::Instance().mRoot; }
    void SetGetRewardAction(Action<> action) override { claim = action; }
    int collected = 3;
    Action<> claim;
  };
  lobby.Emplace<BareLobby>();
  const Golden& golden = goldenTiles.Emplace<Golden>();
  const int coins = UserData::Instance().GetRes(Coin);

  ResList won{{GoldTile, 3}};
  const RoutineHandle flight = CoroutineManager::Run(BackHomeControl::AnimShowLogic(won));
  // Five seconds without a tap must pay nothing, and input must be on, or the player could not
  // collect.
  game.Wait(5);
  ASSERT_TRUE(golden.claim && HasInput());
  EXPECT_EQ(UserData::Instance().GetRes(Coin), coins);
  golden.claim();
  // A second tap must not pay again: the total rises by 40, not 80.
  golden.claim();
  game.WaitUntil("the flight to end", [&] { return !flight; });
  EXPECT_EQ(UserData::Instance().GetRes(Coin), coins + 40);
}

TEST_F(WayHome, AScrewLevelsWinningsFlyOnlyOnce) {
  const BareLobby& bars = lobby.Emplace<BareLobby>();
  UserData::Instance().AddWinResData({{SMKey, 2}});
  // The winnings are added once but the lobby is entered twice. The landings pile up over both
  // arrivals, so two keys at the end of the second mean that it flew none.
  for (int arrival = 0; arrival < 2; ++arrival) {
    SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::BackHomeFromSM});
    game.WaitFor("UIRaycastMask");
    game.WaitForGone("UIRaycastMask");
    EXPECT_EQ(bars.landed, std::vector(2, SMKey));
    EXPECT_TRUE(HasInput());
  }
}

TEST_F(WayHome, UnlimitedLivesShowEvenIfTheirFlightIsCutShort) {
  CommonGetRewardController::ShowAndUpdateUserData({{Coin, 5}, {Infinity_Energy, 3600}}, {})->OnClaimButton();
  // Leaves straight after the claim, before the flight can finish.
  SceneFsm::Instance().BackToLogin();
  game.WaitFor("UILogin");
  // 3600 seconds are 3,600,000 milliseconds; the lower bound allows 100 seconds for the way to the
  // login.
  EXPECT_GT(EnergyModel::Instance().EnergyUnlimitedLeftShowTime(), 3'500'000);
}

TEST_F(WayHome, SingleFlightsAnswerAndLeaveNothingBehind) {
  const BareLobby& bars = lobby.Emplace<BareLobby>();
  const Ref<Node> stage = Node::Create("Stage", UIRoot::Instance().mRoot);
  int answers = 0;
  CoroutineManager::Run(
      BackHomeControl::AnimKeyFlyLogic({{Key, 1}, bars.icon, stage, bars.BarText(Key)}, [&] { ++answers; }));

  ObjectPoolManager& pools = ObjectPoolManager::Instance();
  // The wand's flight needs a reward item, which is spawned from this pool.
  pools.CreatePool(ObjectPoolName::RewardItem, 1,
                   [] { return ObjectPoolDelegate::CreateGameItem(RewardItem::kLayout); });
  const auto item = pools.Spawn(ObjectPoolName::RewardItem)->Add<RewardItem>();
  BackHomeControl::StartMagicWandAnimLogic(item, stage, bars.icon, [&] { ++answers; });

  game.Wait(4);
  // Exactly two: each flight answers once, and neither twice.
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(stage->ChildCount(), 0);
  EXPECT_EQ(bars.number->Get<Text>()->GetText(), FormatValue(UserData::Instance().GetRes(Key), "N0"));
}

TEST(MergeRewards, AddsAmountsButNotIdsOrKinds) {
  // Equal resources are not enough to merge: the tiles 3 and 7 are ids rather than amounts to add
  // up, and the collect keys differ in their third value.
  const ResList apart = {{Tile, 3}, {Tile, 7}, {CollectKey, 1, 211}, {CollectKey, 2, 212}};
  EXPECT_EQ(BackHomeControl::MergeRewards(apart), apart);
  // The sum of 3 + 7 takes the place of the first coin entry, so the order is kept.
  EXPECT_EQ(BackHomeControl::MergeRewards({{Coin, 3}, {Key, 1}, {Coin, 7}}), (ResList{{Coin, 10}, {Key, 1}}));
}

}  // namespace
}  // namespace velmora
