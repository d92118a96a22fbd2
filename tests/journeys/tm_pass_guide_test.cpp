#include <gtest/gtest.h>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/render/screen.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/engine_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

// The golden pass's guides lead a newcomer from the 3D lobby into the pass and to its free reward; the pass closed
// under its next guide leaves that guide waiting for the pass, and the next level plays as any other.
namespace velmora {
namespace {

auto Showing(const char* guide) {
  return [guide] {
    const Ref<GuideView> view = GuideView::Get();
    return view && view->Row()->GuideId == guide;
  };
}

class TMPassGuide : public EngineTest {
 protected:
  TMPassGuide() { game.EnterLobby(); }

  Driver game;
};

TEST_F(TMPassGuide, ThePassClosedAfterItsFreeRewardLeavesTheNextLevelsPileToBeTaken) {
  constexpr int kThirdLevel = 3;
  RcModel::StorageTMatch().SetMainLevel(kThirdLevel);
  TMatchPlayer::MarkGiftOffersShown();
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab, 15);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  game.WaitUntil("the pass's files", [] { return RcBattlePass::Model::Instance().IsActivityResAllDownloaded(); }, 15);
  game.Tap("UIBattlePassBuy/CloseButton", 10);
  game.WaitForGone("UIBattlePassBuy");

  game.WaitUntil("the entrance's guide", Showing("GUIDE_130"), 10);
  game.Wait(1);
  game.Tap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass/Root/Icon");
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  game.WaitUntil("the free reward's guide", Showing("GUIDE_131"), 10);
  TMatchLobby::TapThePassGuidesRing(game);
  game.WaitUntil("the free reward claimed", [] { return MatchGuideSubSystemTM::Instance().IsFinished("GUIDE_131"); });
  // The progress's guide comes over the pass, and the back key closes the pass under it.
  game.WaitUntil("the progress's guide", Showing("GUIDE_132"), 5);
  game.Back();
  game.WaitForGone("UIBattlePassMain", 3);
  game.WaitUntil(
      "the guide stepped aside with its bar", [] { return !MatchGuideSubSystemTM::Instance().IsShowingGuide(); }, 1);
  TMatchPlayer::CloseGiftOffers(game);

  EXPECT_TRUE(TMatchPlayer::WinFromTheLobby(game)) << "3D level " << kThirdLevel;
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), kThirdLevel + 1);
}

}  // namespace
}  // namespace velmora
