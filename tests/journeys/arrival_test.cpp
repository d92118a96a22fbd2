#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "app/home_popups.h"
#include "app/scenes/scene_fsm.h"
#include "app/systems/social_sub_systems.h"
#include "drive/asmr_play.h"
#include "drive/tile_play.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "platform/phone/social_service.h"
#include "shop/core/shop_rows.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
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

// A care level comes home as a tile level does: at most five popups on the arrival, and those not reached are not
// asked, so that "Like us!", the last of them here, comes on the next arrival; once answered, never again.
TEST_P(Arrival, AfterACareLevelAtMostFivePopupsAndLikeUsOnTheNextArrival) {
  constexpr auto kLikeUs = "LikeUsCanShowUI";
  game.EnterLobby();
  // Ads removed, so that none stands between a won level and the home.
  ShopRows::Record().SetGotNoAds(true);
  LevelGroupSystem::Instance().SetProgressTo(40);
  SetAsmrProgress(/*played=*/40, /*finished=*/1);
  const KeptSlots keptPopups(backHomePopups);
  // Six popups before it are due, each once; every other waits.
  std::vector<std::string> names = backHomePopups.Names();
  const auto likeUs = std::ranges::find(names, kLikeUs);
  ASSERT_GT(likeUs - names.begin(), 6);
  std::set<std::string> shown;
  for (auto name = names.begin(); name != names.end(); ++name) {
    if (name == likeUs) continue;
    const bool due = name - names.begin() < 6;
    backHomePopups.Fill(*name, [&shown, due, name = *name] {
      if (!due || !shown.insert(name).second) return false;
      return UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome, /*isPop=*/true, {}) != nullptr;
    });
  }
  int likeUsAsked = 0;
  const Callback<bool()> likeUsCheck = *backHomePopups.Find(kLikeUs);
  backHomePopups.Fill(kLikeUs, [&] {
    ++likeUsAsked;
    return likeUsCheck();
  });
  // The popups of one arrival, closed in turn until the home has stood still a while: how many welcomes came, and
  // whether "Like us!" did.
  const auto arrive = [&] {
    constexpr double kQuietSeconds = 5;
    int welcomes = 0;
    bool likedUs = false;
    double quiet = 0;
    const bool settled = game.StepUntil(
        [&] {
          quiet += Driver::kFrameSeconds;
          if (game.CanTap("UIPopupWelcome/ButtonPlay")) {
            game.Tap("UIPopupWelcome/ButtonPlay");
            game.WaitForGone("UIPopupWelcome");
            ++welcomes;
            quiet = 0;
          }
          if (game.CanTap("UIPopupLikeUs/Root/FirstButton")) {
            game.Tap("UIPopupLikeUs/Root/FirstButton");
            game.WaitForGone("UIPopupLikeUs");
            likedUs = true;
            quiet = 0;
          }
          if (!game.CanTap("MainGroup/Play")) quiet = 0;
          return quiet > kQuietSeconds;
        },
        60);
    EXPECT_TRUE(settled) << game.Dump();
    return std::pair(welcomes, likedUs);
  };

  game.Wait(1.5);
  game.Tap(LobbyPaths::kAsmr, Driver::kPatience);
  game.Tap("UICreature/Root/Content/Creature/Button/Text", Driver::kPatience);
  PlayAsmrLevelHome(game);
  EXPECT_EQ(arrive(), std::pair(5, false));
  EXPECT_EQ(likeUsAsked, 0) << "not reached, not asked";

  game.Tap("MainGroup/Play");
  WinAndGoHome();
  EXPECT_EQ(arrive(), std::pair(1, true));
  EXPECT_TRUE(StorageManager::GetStorage<StorageHome>()->LikeUsFinish());

  // The next day, when an unanswered one would come again.
  game.MoveDeviceClock(24 * 3600);
  game.Tap("MainGroup/Play");
  WinAndGoHome();
  EXPECT_EQ(arrive(), std::pair(0, false));
  EXPECT_EQ(likeUsAsked, 2);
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
