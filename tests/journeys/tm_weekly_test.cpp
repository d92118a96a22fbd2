#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <vector>

#include "drive/driver.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "engine/render/camera.h"
#include "framework/utils/time_utils.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "journeys/killed_run.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/config/weekly_config.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "network/server_time.h"
#include "server/local_server.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr auto kWeeklyPopup = "UIWeekChallenge/Root/CloseButton";
constexpr auto kPassPrompt = "UIBattlePassBuy/CloseButton";

StorageWeeklyChallenge_TM& Week() { return RcModel::StorageTMatch().WeeklyChallengeTM(); }
int Cash() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }

// The mode's lobby at that level, its popups closed as they come, once its chain is done.
void ToTheLobby(Driver& game, int level, std::string* closed = nullptr) {
  TMatchLobby::SkipThePassGuides();
  RcModel::StorageTMatch().SetMainLevel(level);
  // The gift offers, which have journeys of their own, have shown today.
  TMatchPlayer::MarkGiftOffersShown();
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab, 15);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  game.WaitUntil(
      "the lobby's popups",
      [&] {
        for (const auto popup : {kWeeklyPopup, kPassPrompt}) {
          if (game.CanTap(popup)) {
            if (closed) *closed += popup == kWeeklyPopup ? 'w' : 'p';
            game.Tap(popup);
          }
        }
        // The e-mail binding's offer is not of the mode.
        if (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIEmailAccountMain))
          UIManager::Instance().CloseWindow(UINameConst::UIEmailAccountMain);
        return RcLobTaskSystem::HasInstance() && !RcLobTaskSystem::Instance().IsRunning();
      },
      20);
}

void PlayFromTheLobby(Driver& game) {
  game.Tap("UIMain/Root/LevelButton", 10);
  game.WaitFor("UILevelPreparation/Root/Root1/PlayButton", 5);
  game.Wait(1);
  // The golden hatter's help comes with the prepare window at its level.
  if (game.CanTap("UILevelPuffHelp/Root/PlayButton")) game.Tap("UILevelPuffHelp/Root/PlayButton");
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
}

// Taps the week's items of the level into the bar, three at a time, until none is left lying. Where the pile hides
// those left, a tap over one takes what lies on it while the bar has room, and otherwise the tap a player would make
// next for the level's goals moves the pile. The number of them taken.
int TapTheWeeksItems(Driver& game) {
  const auto week = WeeklyChallengeController::Instance().model().GetCurWeeklyChallengeCfg();
  const int id = ItemModel::Instance().GetConfigById(week->CollectItemId)->MatchItemId;
  const auto lying = [id] {
    std::vector<RcItemPtr> items;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      if (item->Id() == id && item->OperState == RcBaseItem::OperStateType::Scene) items.push_back(item);
    }
    return items;
  };
  const size_t scattered = lying().size();
  for (int tries = 0; tries < 40 && !lying().empty(); ++tries) {
    std::optional<Vec2> seen;
    for (const RcItemPtr& item : lying()) {
      if ((seen = TMatchPlayer::TapPoint(item))) break;
    }
    int free = RcCoSystem::kSlots;
    for (const auto& held : RcCoSystem::Instance().CollectItems) free -= held != nullptr;
    if (seen) {
      TMatchPlayer::Tap(*seen, [&] { game.Step(); });
    } else if (free >= 3) {
      const Ref<Camera>& camera = MatchEnvSystemTM::Instance().tMatchCamera;
      TMatchPlayer::Tap(Vec2(camera->WorldToScreenPoint(lying().front()->obj()->Position())), [&] { game.Step(); });
    } else {
      std::map<int, int> targets;
      for (const auto& [target, count] : tripleMatchScreens->HudTargets()) targets[target] += count;
      TMatchPlayer::TapBest(targets, [&] { game.Step(); });
    }
    game.Wait(0.6);
  }
  return static_cast<int>(scattered - lying().size());
}

Ref<RcWeeklyChallengeGate> Gate() {
  const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
  const Ref<Node> node = lobby ? lobby->OwnNode().Find(RcWeeklyChallengeGate::kNode) : nullptr;
  return node ? node->Get<RcWeeklyChallengeGate>() : nullptr;
}

class TMWeeklyJourney : public EngineTest {
 protected:
  TMWeeklyJourney() { game.EnterLobby(); }
  Driver game;
};

TEST_F(TMWeeklyJourney, AWinsWeeklyItemsFlyIntoTheGateAndAFullStepIsClaimedWhileThePopupShowsOnlyOnce) {
  const int level = RcModel::Instance().WeeklyChallengeUnlcok() + 1;
  std::string closed;
  ToTheLobby(game, level, &closed);
  // The week starts once the lobby's gate has seen the server's clock, after the lobby's popups were asked.
  game.WaitUntil("the week", [] { return Week().CurWeekId() != 0; }, 5);
  EXPECT_EQ(closed.find('w'), std::string::npos);
  EXPECT_FALSE(Week().Popup());
  const auto steps = WeeklyChallengeController::Instance().model().GetCurWeekRewards();
  const int first = steps[0]->CollectNum;

  PlayFromTheLobby(game);
  const int tapped = TapTheWeeksItems(game);
  ASSERT_GE(tapped, first) << "each level scatters at least a step's worth here";
  ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
  game.WaitFor("UISettlementSuccess", 5);
  const int cash = Cash();
  game.Tap("UISettlementSuccess/Root/PlayButton");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);

  // The items fly in and fill the first step: its claim shows the reward, paid already.
  game.WaitFor("UICommonWeeklyChallegeReward/Root/ContinueButton", 10);
  // One at a time: the week's popup waits for the claim.
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcWeeklyChallenge>());
  EXPECT_EQ(Week().CurLevel(), 2);
  EXPECT_EQ(Week().CurCollectItemNum(), tapped);
  if (steps[0]->RewardId == RcModel::kTMCash) EXPECT_EQ(Cash(), cash + steps[0]->RewardCnt);
  game.Tap("UICommonWeeklyChallegeReward/Root/ContinueButton");
  game.WaitForGone("UICommonWeeklyChallegeReward", 5);
  const Ref<RcWeeklyChallengeGate> gate = Gate();
  ASSERT_TRUE(gate);
  game.WaitUntil("the gate at rest", [&] { return !gate->InAction(); }, 5);
  EXPECT_EQ(gate->ProgressView()->PlanText->GetText(), std::to_string(std::min(tapped - first, steps[1]->CollectNum)) +
                                                           "/" + std::to_string(steps[1]->CollectNum));
  // Then the week's popup, once, over nothing else of the chain's.
  game.WaitUntil(
      "the week's popup", [] { return UIManagerForRcOnly::Instance().IsWindowOpened<RcWeeklyChallenge>(); }, 10);
  EXPECT_FALSE(game.Sees("UICommonWeeklyChallegeReward"));
  EXPECT_FALSE(game.Sees(kPassPrompt));
  game.Tap(kWeeklyPopup, 10);
  game.WaitUntil("the lobby's chain", [] { return !RcLobTaskSystem::Instance().IsRunning(); }, 10);
  EXPECT_TRUE(Week().Popup());
  EXPECT_FALSE(WeeklyChallengeController::Instance().TryOpenView()) << "the popup has had its week";
}

TEST_F(TMWeeklyJourney, OnTheUnlockLevelTheGuidedWeeklyItemIsPickedByATapOnIt) {
  const int level = RcModel::Instance().WeeklyChallengeUnlcok();
  ToTheLobby(game, level);
  game.WaitUntil("the week", [] { return Week().CurWeekId() != 0; }, 5);
  PlayFromTheLobby(game);
  game.WaitUntil(
      "the weekly item's guide",
      [] {
        const Ref<GuideView> view = GuideView::Get();
        return view && view->Row()->GuideId == WeeklyChallengeController::kGuideId;
      },
      10);
  const int id = WeeklyChallengeController::Instance().CurCollectItemId;
  ASSERT_NE(id, 0);
  const Ref<Node> target =
      MatchGuideSubSystemTM::Instance().GetTarget(GuideTargetTypeTM::MatchItemWeeklyChallenge, std::to_string(id));
  ASSERT_TRUE(target);
  TMatchPlayer::TapNode(*target, [&] { game.Step(); });
  game.Wait(0.6);
  const auto& items = MatchItemSystemTM::Instance().Items();
  const auto guided = std::ranges::find_if(items, [&](const RcItemPtr& item) { return item->obj() == target; });
  EXPECT_TRUE(guided == items.end() || (*guided)->OperState != RcBaseItem::OperStateType::Scene)
      << "the guided item went to the bar";
  game.WaitUntil("no guide", [] { return !GuideView::Get(); }, 5);
  EXPECT_TRUE(
      RcModel::StorageTMatch().Guide().GuideFinished().ContainsKey(std::string(WeeklyChallengeController::kGuideId)));
}

// Left at once by the question, before the week's guided item has come: the item does not come into the lobby with the
// guide over it, which no tap there could end; the guide shows on its item when the level is played again.
TEST_F(TMWeeklyJourney, ALevelLeftBeforeTheGuidedWeeklyItemComesLeavesTheLobbyFree) {
  const int level = RcModel::Instance().WeeklyChallengeUnlcok();
  ToTheLobby(game, level);
  game.WaitUntil("the week", [] { return Week().CurWeekId() != 0; }, 5);
  PlayFromTheLobby(game);
  ASSERT_EQ(WeeklyChallengeController::Instance().CurCollectItemId, 0) << "the item came before the question";
  IFRcLevelInterruptController::Open({});
  game.Tap("UISettlementInterrupt/Root/QuitButton");
  game.Tap("UISettlementFail/Root/BGGroup/CloseButton", 5);
  game.WaitFor("UIMain/Root/LevelButton", 15);
  game.Wait(3);
  EXPECT_FALSE(GuideView::Get()) << "a guide over the lobby";
  // The week's popup comes on the way back, as on any way into the lobby.
  game.WaitUntil(
      "the level button free",
      [&] {
        if (game.CanTap(kWeeklyPopup)) game.Tap(kWeeklyPopup);
        return game.CanTap("UIMain/Root/LevelButton");
      },
      10);
  PlayFromTheLobby(game);
  game.WaitUntil(
      "the weekly item's guide in the level",
      [] {
        const Ref<GuideView> view = GuideView::Get();
        return view && view->Row()->GuideId == WeeklyChallengeController::kGuideId && TMatchLobby::InLevelPlay();
      },
      10);
}

// A time-out past the pack's level, in a level of no booster guide.
void TimeOutWithThePack(Driver& game) {
  const auto mapping = TMatchReviveModel::Instance().GetReviveCfg();
  ToTheLobby(game, std::max(mapping ? mapping->OpenLevel : 5, 7));
  PlayFromTheLobby(game);
  RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  game.WaitFor("UISettlementTimeout/Root/Root2/ReviveGift/UIReviveGift/Root/BuyButton", 5);
}

constexpr auto kBuyPack = "UISettlementTimeout/Root/Root2/ReviveGift/UIReviveGift/Root/BuyButton";
constexpr auto kFreeContinue = "UISettlementTimeout/Root/Root2/layout2/BGL_ReplaceDiff/GameObject/PlayButton";

// Offline the next week waits for the server's clock; the week that has ended meanwhile shows none of its progress.
TEST(TMWeeklyOffline, AWeekThatEndsWhileOfflineShowsThatANewWeekComes) {
  Driver game({.offline = true});
  game.EnterLobby();
  RcWeeklyChallengeConfigManager& weeks = RcWeeklyChallengeConfigManager::Instance();
  const auto now = static_cast<int64_t>(TimeUtils::ServerMilliseconds());
  const auto week = weeks.GetWeeklyChallenge(weeks.GetSuitableWeekId(now));
  ASSERT_GT(week->EndTimeSec, now);
  Week().SetCurWeekId(week->Week);
  Week().SetCurLevel(2);
  Week().SetCurCollectItemNum(12);
  ToTheLobby(game, RcModel::Instance().WeeklyChallengeUnlcok() + 1);
  const Ref<RcWeeklyChallengeGate> gate = Gate();
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->State(), RcWeeklyChallengeGate::StateType::Play);
  EXPECT_TRUE(game.Sees(std::string(RcWeeklyChallengeGate::kNode) + "/Offline"));

  game.Skip(static_cast<double>(week->EndTimeSec - now) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(gate->State(), RcWeeklyChallengeGate::StateType::UnOpen);
  EXPECT_FALSE(game.Sees(std::string(RcWeeklyChallengeGate::kNode) + "/Play"));
  EXPECT_TRUE(game.Sees(std::string(RcWeeklyChallengeGate::kNode) + "/UnOpen"));
  EXPECT_TRUE(game.Sees(std::string(RcWeeklyChallengeGate::kNode) + "/Offline"));
}

constexpr auto kWeeklyTime = "UIWeekChallenge/Root/MiddleGruop/TimeGruop/TimeText";
constexpr auto kHelpTime = "UIWeekChallengeHelp/Root/MiddleGruop/TimeGruop/TimeText";

TMatchWeeklyChallengeModel& Model() { return WeeklyChallengeController::Instance().model(); }

// The weekly window with its help over it, the week two steps in; the seconds to the week's end.
double OpenTheWeeksWindows(Driver& game) {
  const auto steps = Model().GetCurWeekRewards();
  Week().SetCurLevel(3);
  Week().SetCurClaimCnt(2);
  Week().SetCurCollectItemNum(steps[0]->CollectNum + steps[1]->CollectNum);
  game.Tap(std::string(RcWeeklyChallengeGate::kNode) + "/GateButton", 5);
  game.WaitFor(kWeeklyPopup, 5);
  game.Tap("UIWeekChallenge/Root/HelpButton");
  game.WaitFor("UIWeekChallengeHelp/Root/ContinueButton", 5);
  EXPECT_NE(game.TextOf(kWeeklyTime), "00:00:00");
  return static_cast<double>(Model().GetCurWeekLeftTime()) / 1000;
}

// Left open while the week ends, the week's windows show the next week whole once it starts.
TEST_F(TMWeeklyJourney, TheWeeksWindowsLeftOpenAcrossItsEndShowTheNextWeekWhole) {
  ToTheLobby(game, RcModel::Instance().WeeklyChallengeUnlcok() + 1);
  game.WaitUntil("the week", [] { return Week().CurWeekId() != 0; }, 5);
  const int ended = Week().CurWeekId();
  game.Skip(OpenTheWeeksWindows(game) + 5);
  game.Wait(3);
  ASSERT_NE(Week().CurWeekId(), ended);
  ASSERT_GT(Model().GetCurWeekLeftTime(), 0) << "the table holds a next week";

  const Ref<RcWeeklyChallenge> window = UIManagerForRcOnly::Instance().GetOpenedWindow<RcWeeklyChallenge>();
  ASSERT_TRUE(window);
  EXPECT_EQ(game.TextOf(kWeeklyTime), Model().GetCurWeekLeftTimeString());
  EXPECT_EQ(game.TextOf(kHelpTime), Model().GetCurWeekLeftTimeString());
  EXPECT_NE(game.TextOf(kWeeklyTime), "00:00:00");
  ASSERT_EQ(window->Rows().size(), Model().GetCurWeekRewards().size());
  for (const Ref<Node>& row : window->Rows()) EXPECT_FALSE(row->Child("ReceiveIcon")->ActiveSelf());
  EXPECT_EQ(game.TextOf("UIWeekChallenge/Root/MiddleGruop/TaskSlider/PlanText"), Model().GetCurLevelProgressString());
}

// Offline the week that ends while its windows are open takes them away: the gate says that a new week comes.
TEST(TMWeeklyOffline, TheWeeksWindowsLeftOpenAcrossItsEndCloseOnTheGate) {
  Driver game({.offline = true});
  game.EnterLobby();
  RcWeeklyChallengeConfigManager& weeks = RcWeeklyChallengeConfigManager::Instance();
  Week().SetCurWeekId(weeks.GetSuitableWeekId(static_cast<int64_t>(TimeUtils::ServerMilliseconds())));
  ToTheLobby(game, RcModel::Instance().WeeklyChallengeUnlcok() + 1);
  ASSERT_GT(Model().GetCurWeekLeftTime(), 0);
  game.Skip(OpenTheWeeksWindows(game) + 5);
  game.Wait(2);
  EXPECT_FALSE(game.Sees("UIWeekChallenge"));
  EXPECT_FALSE(game.Sees("UIWeekChallengeHelp"));
  EXPECT_TRUE(game.Sees(std::string(RcWeeklyChallengeGate::kNode) + "/UnOpen"));
}

// The network goes while a week runs, and stays away past its end: the game's clock then stands at the server's last
// answer, before the end, and the week keeps what the player collected; once the server answers again, the next week
// starts within a minute.
TEST_F(TMWeeklyJourney, AWeekThatEndsAfterTheNetworkWentKeepsItsProgressAndRollsOnceTheServerAnswers) {
  ToTheLobby(game, RcModel::Instance().WeeklyChallengeUnlcok() + 1);
  game.WaitUntil("the week", [] { return Week().CurWeekId() != 0; }, 5);
  game.Wait(1);
  const int week = Week().CurWeekId();
  Week().SetCurCollectItemNum(7);
  const double left = static_cast<double>(Model().GetCurWeekLeftTime()) / 1000;
  game.SetOnline(false);
  game.Server().Expect("", {.cut = true, .times = 1 << 20});
  game.Skip(left + 3 * 3600);
  game.Wait(5);
  ASSERT_GT(Model().GetCurWeekLeftTime(), 0) << "the clock stands at the server's last answer";
  EXPECT_EQ(Week().CurWeekId(), week);
  EXPECT_EQ(Week().CurCollectItemNum(), 7) << "a week that has not ended by the game's clock is not started again";

  game.SetOnline(true);
  game.Server().ClearScripts();
  game.WaitUntil("the next week", [&] { return Week().CurWeekId() != week; }, 90);
  EXPECT_EQ(Week().CurCollectItemNum(), 0);
  EXPECT_GT(Model().GetCurWeekLeftTime(), 0);
}

// A phone whose clock reads 1970 when the game starts offline: the running week counts no more than a week down.
TEST(TMWeeklyOffline, AStartWithTheClockSetBackYearsShowsNoMoreThanTheWeekLeft) {
  UseOwnDataFolder();
  ASSERT_EXIT(([] {
                {
                  Driver first({.offline = true});
                  first.EnterLobby();
                  RcWeeklyChallengeConfigManager& weeks = RcWeeklyChallengeConfigManager::Instance();
                  Week().SetCurWeekId(weeks.GetSuitableWeekId(static_cast<int64_t>(TimeUtils::ServerMilliseconds())));
                  StorageManager::Instance().SaveToLocal();
                  first.SetDeviceClock(DateTime::UnixEpoch().AddHours(1));
                }
                _exit(0);
              }()),
              testing::ExitedWithCode(0), "");
  Driver game({.offline = true});
  game.EnterLobby();
  const auto week = RcWeeklyChallengeConfigManager::Instance().GetWeeklyChallenge(Week().CurWeekId());
  ASSERT_TRUE(week);
  const int64_t length = week->EndTimeSec - week->StarTimeSec;
  ToTheLobby(game, RcModel::Instance().WeeklyChallengeUnlcok() + 1);
  EXPECT_LE(Model().GetCurWeekLeftTime(), length);
  game.Wait(2);
  const std::string shown = game.TextOf(std::string(RcWeeklyChallengeGate::kNode) + "/Play/TimeGroup/Text");
  EXPECT_EQ(shown, CommonUtils3::FormatLongToTimeStr(length));
}

TEST_F(TMWeeklyJourney, ATimeOutOffersTheRevivePackOfItsTierOnceItsCoolDownIsOverAndBuyingItRevives) {
  TimeOutWithThePack(game);
  StorageReviveGiftPack_TM& record = RcModel::StorageTMatch().ReviveGiftPackTM();
  EXPECT_EQ(record.Level(), 1);
  const int cash = Cash();
  game.Tap(kBuyPack);
  game.Tap(kPay);
  // Paid, the coins fly in, the pack goes, and the continue is free.
  game.WaitForGone(kBuyPack, 10);
  game.Tap(kFreeContinue, 5);
  game.WaitForGone("UISettlementTimeout", 10);
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 10);
  EXPECT_GT(Cash(), cash);
  EXPECT_EQ(record.Level(), 2);
  EXPECT_EQ(record.NotBuyTimes(), 0);

  // Within its cool-down the next time-out offers no pack.
  RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  game.WaitFor("UISettlementTimeout/Root/Root2", 5);
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees(kBuyPack));
}

TEST(TMRevivePackKilled, ABoughtPackIsCreditedOnceThroughAKill) {
  int before = 0;
  PlayAndKill([&](Driver& game) {
    TimeOutWithThePack(game);
    before = Cash();
    game.Tap(kBuyPack);
    game.Tap(kPay);
    game.WaitUntil("the coins", [&] { return Cash() > before; }, 10);
  });
  Driver game;
  game.EnterLobby();
  game.Wait(3);
  const int after = Cash();
  game.Wait(5);
  EXPECT_EQ(Cash(), after);
  const auto pack = TMatchReviveModel::Instance().GetRevivePackByShopId(2650);
  ASSERT_TRUE(pack);
  EXPECT_EQ(after, ItemModel::Instance().GetConfigById(RcModel::kTMCash)->InitialNum + pack->ItemNums[0]);
}

}  // namespace
}  // namespace velmora
