#include <gtest/gtest.h>

#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "app/home_popups.h"
#include "app/scenes/scene_fsm.h"
#include "app/systems/social_sub_systems.h"
#include "drive/asmr_play.h"
#include "drive/tile_play.h"
#include "game/tile/progress/level_group_system.h"
#include "platform/phone/social_service.h"
#include "support/kept_slots.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

// With the server, and without.
class Arrival : public testing::TestWithParam<bool> {
 protected:
  // Nothing but the target answers, not even what stands beside it.
  void Follow(GuideTargetType type, std::string_view beside) {
    game.WaitFor("UIGuideNPC");
    const Vec2 stray = game.PixelOf(game.WaitFor(beside));
    game.Wait(1);
    EXPECT_FALSE(game.CanTap(beside)) << beside;
    game.TapAt(stray);
    game.Tap(GuideSubSystem::Instance().GetTarget(type));
    game.WaitForGone("UIGuideNPC");
  }

  void WinAndGoHome() {
    WaitForBoard(game);
    SolveLevel(game);
    game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
  }

  Driver game{{.server = GetParam()}};
};

TEST_P(Arrival, ANewPlayerIsLedThroughEachGuideOnce) {
  using enum GuideTargetType;
  game.Launch();
  game.Tap("PrivacyPolicy/AgreeButton", 60);
  // The care levels come first: their lobby's intro, their first level, and home.
  Follow(AsmrEnter, "MainGroup/Play");
  PassAsmrIntro(game);
  Follow(AsmrPlay, "UICreature/RightButton");
  PlayAsmrLevelHome(game);
  Follow(Deco1, "BcakTileHomeBtn/Button");
  Follow(BuyNode, "CloseSelectButton/CloseSelectButton");
  Follow(RoomBackTileHome, "MainGroup/CurrencyBarGroup2/ButtonAdd/Image");
  Follow(ThreeHomeBtn_Tile, "MainGroup/Play");
  Follow(TileLevelBtn, "Decration");
  WinAndGoHome();
  // One tile level played, the care levels' button is shown again; its lobby is left at once.
  Follow(AsmrEnter2, "MainGroup/Play");
  game.Tap("UICreature/CloseButton", Driver::kPatience);
  game.WaitForGone("UICreature");
  // The server welcomes a new player with a mail on a way home.
  if (GetParam() && game.StepUntil([&] { return game.CanTap("UIPopupMail/ReplayButton"); }, 3)) {
    game.Tap("UIPopupMail/ReplayButton", Driver::kPatience);
    game.Tap("CommonGetReward/Button", Driver::kPatience);
    game.WaitForGone("CommonGetReward");
  }

  game.Tap("Decration", Driver::kPatience);
  game.Tap("BcakTileHomeBtn/Button");
  game.Wait(2);
  EXPECT_FALSE(GuideSubSystem::Instance().IsShowingGuide());

  game.Tap("MainGroup/Play");
  WinAndGoHome();
  Follow(DecoBtn, "MainGroup/Play");
}

TEST_P(Arrival, TheWinningsLandBeforeAtMostFivePopups) {
  game.EnterLobby();
  // The popups offered here count into this test: the game's own come back for the tests after it.
  const KeptSlots keptPopups(backHomePopups);
  int shown = 0;
  for (const std::string& name : backHomePopups.Names()) {
    backHomePopups.Fill(name, [&] {
      ++shown;
      return UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome, /*isPop=*/true, {}) != nullptr;
    });
  }
  const int before = Coins();
  game.Tap("MainGroup/Play");
  WinAndGoHome();

  constexpr auto kCoinBar = "MainGroup/CurrencyBarGroup0/Text";
  game.WaitFor(kCoinBar);
  EXPECT_EQ(game.TextOf(kCoinBar), std::to_string(before));
  game.WaitFor("UIPopupWelcome");
  EXPECT_GT(Coins(), before);
  EXPECT_EQ(game.TextOf(kCoinBar), std::to_string(Coins()));

  for (int popup = 0; popup < 5; ++popup) {
    game.Tap("UIPopupWelcome/ButtonPlay");
    game.WaitForGone("UIPopupWelcome");
  }
  game.Tap("MainGroup/Play");
  WaitForBoard(game);
  EXPECT_EQ(shown, 5);
}

INSTANTIATE_TEST_SUITE_P(Server, Arrival, testing::Bool());

TEST(FacebookBinding, MayBeRetriedIsRewardedOnceAndEndsAtTheLoginWindow) {
  using Answer = DesktopSocialService::Answer;
  Driver game;
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(12);
  std::vector<bool> answers;
  FaceBookSubSystem& facebook = FaceBookSubSystem::Instance();
  facebook.RegisterLogin([&](bool bound) { answers.push_back(bound); });

  socialService.StandIn().answer = Answer::Fail;
  facebook.Login(FaceBookSubSystem::PositionSetting);
  game.WaitFor("UIPopupMsgBox");
  socialService.StandIn().answer = Answer::Accept;
  game.Tap("UIPopupMsgBox/=Retry");
  game.WaitUntil("the second answer", [&] { return answers.size() == 2; });
  EXPECT_EQ(answers, (std::vector{false, true}));

  const int before = Coins();
  SceneFsm::Instance().BackHome({false});
  game.Tap("CommonGetReward/Button");
  game.Wait(4);
  const int rewarded = Coins();
  EXPECT_GT(rewarded, before);
  SceneFsm::Instance().BackHome({false});
  game.Wait(3);
  EXPECT_EQ(Coins(), rewarded);

  facebook.Logout();
  game.Tap("UIPopupMsgBox/=Quit");
  game.WaitFor("UILogin");
}

}  // namespace
}  // namespace velmora
