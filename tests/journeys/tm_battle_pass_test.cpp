#include <gtest/gtest.h>

#include "drive/driver.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/scene/rect_transform.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ui_home_main_controller.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/fsm/rc_states.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using RcBattlePass::Model;

constexpr auto kPay = "SimulatedPurchase/ButtonPay";

class TMPassJourney : public EngineTest {
 protected:
  TMPassJourney() { game.EnterLobby(); }

  static Model& Pass() { return Model::Instance(); }

  // The first level from `from` on that the mode counts as of that difficulty.
  static int LevelOf(int difficulty, int from) {
    for (int level = from; level < from + 60; ++level) {
      if (RcModel::Instance().GetDifficulty(level) == difficulty) return level;
    }
    return 0;
  }

  void ToTheLobby(int level) {
    RcModel::StorageTMatch().SetMainLevel(level);
    game.WaitUntil("the home at rest", [] { return !UIHomeMainController::isBackHomeing; });
    game.Tap(LobbyPaths::kTripleMatchTab, 15);
    game.WaitFor("UIMain/Root/LevelButton", 10);
    game.WaitUntil("the pass's files", [] { return Pass().IsActivityResAllDownloaded(); }, 15);
  }

  // Through the prepare window into the level, won by taps, and back to the lobby.
  void WinFromTheLobby() {
    game.Tap("UIMain/Root/LevelButton", 10);
    game.Tap("UILevelPreparation/Root/Root1/PlayButton");
    game.WaitUntil(
        "the level's play",
        [] {
          if (!IFRcMainController::Opened() || !MatchStateSystemTM::HasInstance()) return false;
          const auto* state = MatchStateSystemTM::Instance().CurrentState();
          return state && state->Types() == TcStateTypes::Play;
        },
        15);
    ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
    game.WaitFor("UISettlementSuccess", 5);
    game.Tap("UISettlementSuccess/Root/PlayButton");
    game.WaitUntil(
        "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  }

  // A player who has seen the pass's guides.
  static void SkipGuides() {
    for (const char* guide : {"GUIDE_130", "GUIDE_131", "GUIDE_132", "GUIDE_133"}) {
      RcModel::StorageTMatch().Guide().GuideFinished().Set(guide, "1");
    }
  }

  // Where the lobby's left column of entrances stands.
  Ref<Node> PlaceEntrance() {
    game.WaitUntil("the lobby's popups", [] { return !RcLobTaskSystem::Instance().IsRunning(); }, 15);
    const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
    const Ref<RectTransform> entrance = RcBattlePass::UIEntrance::Create(*lobby->Child("Root"));
    entrance->SetAnchoredPosition({-300, 260});
    game.Wait(0.5);
    return entrance->GetNode();
  }

  Driver game;
};

TEST_F(TMPassJourney, AHardWinAddsItsPointsAndThePromptPopsOnceAUtcDay) {
  const int level = LevelOf(2, 3);
  ASSERT_GT(level, 0);
  ToTheLobby(level);
  // The day's prompt pops as the lobby opens, and not again that UTC day.
  game.WaitFor("UIBattlePassBuy/CloseButton", 10);
  game.Tap("UIBattlePassBuy/CloseButton");
  game.WaitForGone("UIBattlePassBuy");
  WinFromTheLobby();
  EXPECT_EQ(Pass().GetData().CollectPoint(), Pass().GetBaseConfig()->DifficultToPoint[1]);
  game.Wait(3);
  EXPECT_FALSE(game.Sees("UIBattlePassBuy"));
}

TEST_F(TMPassJourney, TheListReplaysThreeLevelsASecondEachAndHoldsItsCloseButtonMeanwhile) {
  SkipGuides();
  ToTheLobby(LevelOf(1, 3));
  game.WaitFor("UIBattlePassBuy/CloseButton", 10);
  game.Tap("UIBattlePassBuy/CloseButton");
  game.WaitForGone("UIBattlePassBuy");
  Pass().GetData().SetCollectPoint(3 * 25 + 5);
  game.Tap(PlaceEntrance());
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  ASSERT_TRUE(main);
  EXPECT_TRUE(main->IsShowingProAni());
  EXPECT_FALSE(game.CanTap("UIBattlePassMain/CloseButton")) << "the replay holds the window";
  game.Wait(2.5);
  EXPECT_TRUE(main->IsShowingProAni()) << "three levels take three seconds";
  game.WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); }, 5);
  EXPECT_EQ(Pass().GetData().LastShowPoint(), 80);
  game.Tap("UIBattlePassMain/CloseButton");
  game.WaitForGone("UIBattlePassMain");
}

TEST_F(TMPassJourney, TheGoldenPassBoughtByTapsLiftsAndFillsTheLivesAndTheCapGoesWithThePass) {
  SkipGuides();
  ToTheLobby(LevelOf(1, 3));
  game.WaitFor("UIBattlePassBuy/CloseButton", 10);
  game.Tap("UIBattlePassBuy/CloseButton");
  game.WaitForGone("UIBattlePassBuy");
  const int cap = ItemModel::Instance().GetItemMax(RcBattlePass::kLives);
  ItemModel::Instance().Clear(RcBattlePass::kLives);
  game.Tap(PlaceEntrance());
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  game.WaitUntil("the list at rest", [] {
    const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
    return main && !main->IsShowingProAni();
  });
  game.Tap("UIBattlePassMain/Root/ChooseGroup/Gold/Bg");
  game.Tap("UIBattlePassBuy/ConfirmButton");
  game.Tap(kPay);
  game.WaitFor("UIBattlePassBuyReward/Root", 5);
  const int energyMax = Pass().GetBaseConfig()->EnergyMax;
  EXPECT_TRUE(Pass().IsBuy());
  EXPECT_EQ(ItemModel::Instance().GetItemMax(RcBattlePass::kLives), energyMax);
  EXPECT_EQ(ItemModel::Instance().GetNum(RcBattlePass::kLives), energyMax);
  // The thanks wait a second before a tap closes them and the offer.
  game.Wait(1.2);
  game.Tap("UIBattlePassBuyReward/Root");
  game.WaitForGone("UIBattlePassBuy");
  EXPECT_FALSE(game.Sees("UIBattlePassMain/Root/ChooseGroup/Gold")) << "bought";

  // After the pass's reward time the cap is the mode's own again.
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(Pass().RewardEndTime()) + 1000);
  game.Wait(1);
  EXPECT_EQ(ItemModel::Instance().GetItemMax(RcBattlePass::kLives), cap);
}

}  // namespace
}  // namespace velmora
