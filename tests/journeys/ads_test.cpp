#include "drive/ads.h"
#include "framework/utils/time_utils.h"

#include "configs/ad_const_define.h"
#include "economy/energy/energy_model.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/timing/clock.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/killed_run.h"
#include "journeys/level_journey.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/web_view.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "server/local_server.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_screw_match.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kEnergyVideo = "UIBuyEnergy/ReplayButton";
constexpr int kInterstitialLevel = 18;

class AdJourney : public LevelJourney {
 protected:
  static int Lives() { return EnergyModel::Instance().EnergyNumber(); }
  static int InterstitialsToday() {
    return StorageManager::GetStorage<StorageHome>()->AdData().PlayedInterstitalToday();
  }

  // The window offers a video only once the day's cheap refill has been bought.
  void OpenLivesWithNone() {
    StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
    EnergyModel::Instance().CostEnergy(Lives(), {});
    UIBuyEnergyController::Open({});
  }
  void EnterLobbyWithVideos() {
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(kPlainLevel);
    DriveAds::WaitForVideo(game);
  }
  void WatchForALife() {
    Tap(kEnergyVideo);
    DriveAds::WatchToTheEnd(game);
    Tap("CommonGetReward/Button");
    game.Wait(3);
  }
  void PassTheQuietTime() {
    game.Skip(AdConfigHandle::Instance().GetInterstitialAd(ADConstDefine::IN_Retry)->AdsMinInterval + 1);
    game.Wait(4);
  }
  // Skips the video that the button starts, and checks that the screen takes taps again as the video closes: the
  // block that keeps a second press off while it starts lasts no longer than the video.
  void ExpectTapsBackOnceSkipped(std::string_view button) {
    SCOPED_TRACE(button);
    Tap(button);
    const double pressed = Clock::RealSeconds();
    DriveAds::CloseEarly(game);
    ASSERT_LT(Clock::RealSeconds() - pressed, 1) << "skipped well within the block's longest";
    EXPECT_TRUE(game.StepUntil([] { return !UIRoot::Instance().IsInputDisable(); }, 0.3)) << button;
  }
  // Whether that brought an interstitial.
  bool GiveUpAndRetry() {
    LoseLevel(game);
    Tap("UIRevive/GroupButton/ButtonClose");
    Tap("UIGameFailed/ReplayButton");
    const bool shown = game.StepUntil([&] { return game.Sees("SimulatedAd"); }, 2);
    if (shown) DriveAds::WatchToTheEnd(game);
    WaitForPlayAfter("UIGameFailed");
    return shown;
  }
};

TEST_F(AdJourney, AVideoPaysOnceButNotWhenClosedEarlyOrPastTheDaysLimit) {
  EnterLobbyWithVideos();
  OpenLivesWithNone();
  Tap(kEnergyVideo);
  game.WaitFor("SimulatedAd");
  EXPECT_TRUE(AudioManager::Instance().MusicClose());
  game.Back();
  UIRoot::Instance().SetEnableEventSystem(false);
  DriveAds::CloseEarly(game);
  UIRoot::Instance().SetEnableEventSystem(true);
  game.Wait(3);
  EXPECT_EQ(Lives(), 0);
  EXPECT_FALSE(AudioManager::Instance().MusicClose());

  const int reward = AdConfigHandle::Instance().GetBonus(ADConstDefine::RV_ForEnergy).at(0).count;
  for (int i = 0; i < AdConfigHandle::Instance().GetRvAd(ADConstDefine::RV_ForEnergy)->LimitPerDay; ++i) {
    WatchForALife();
    EXPECT_EQ(Lives(), reward);
    OpenLivesWithNone();
  }
  game.WaitFor("UIBuyEnergy/BuyButton");
  EXPECT_FALSE(game.Sees(kEnergyVideo));
}

TEST_F(AdJourney, AVideoSkippedAtOnceLeavesItsWindowTakingTaps) {
  EnterLobbyWithVideos();
  OpenLivesWithNone();
  ExpectTapsBackOnceSkipped(kEnergyVideo);
  EXPECT_EQ(Lives(), 0);

  Enter(kPlainLevel);
  adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::Person;
  DriveAds::WaitForVideo(game);
  LoseLevel(game);
  ExpectTapsBackOnceSkipped("UIRevive/ButtonWatch");
  Tap("UIRevive/GroupButton/ButtonClose");
  game.WaitFor("UIGameFailed/ReplayButton");
}

// Once a video has run to its end, the back key closes it as its close button does, and pays: the reward's window still
// waits.
TEST_F(AdJourney, TheBackKeyClosesAVideoThatHasEnded) {
  EnterLobbyWithVideos();
  OpenLivesWithNone();
  Tap(kEnergyVideo);
  game.WaitUntil("the video's end", [&] { return game.Sees("SimulatedAd/Top/ButtonClose"); });
  game.Back();
  game.WaitForGone("SimulatedAd", 2);
  Tap("CommonGetReward/Button");
  game.Wait(3);
  EXPECT_EQ(Lives(), AdConfigHandle::Instance().GetBonus(ADConstDefine::RV_ForEnergy).at(0).count);
}

// The second tap of a quick double tap on a video's button lands where the video has begun to fade in: on nothing of
// it, not on its link to the store. Once it has appeared, the link takes a tap.
TEST_F(AdJourney, AVideoTakesNoTapUntilItHasAppeared) {
  EnterLobbyWithVideos();
  OpenLivesWithNone();
  Tap(kEnergyVideo);
  const Ref<Node> link = game.WaitFor("SimulatedAd/ButtonVisit");
  const Vec2 pixel = game.PixelOf(link);
  const Vec2 point(pixel.x, static_cast<float>(Screen::Size().y) - pixel.y);
  Input::InjectPointerDown(point);
  game.Step(2);
  Input::InjectPointerUp(point);
  game.Wait(1);
  EXPECT_FALSE(game.Sees("SimulatedStorePage")) << "the ad took a tap as it came";

  game.Tap(link);
  game.Tap("SimulatedStorePage/Root/Answers/ButtonAccept", Driver::kPatience);
  DriveAds::CloseEarly(game);
  EXPECT_EQ(Lives(), 0);
}

TEST_F(AdJourney, InterstitialsKeepTheirIntervalAndStopOnceAdsAreRemoved) {
  Enter(kInterstitialLevel);
  adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::Person;
  PassTheQuietTime();
  EXPECT_TRUE(GiveUpAndRetry());
  EXPECT_FALSE(GiveUpAndRetry());
  PassTheQuietTime();
  EXPECT_TRUE(GiveUpAndRetry());

  // Within the interval the way home shows no interstitial, but the offer to remove them follows.
  LoseLevel(game);
  Tap("UIRevive/GroupButton/ButtonClose");
  Tap("UIGameFailed/ExitButton");
  Tap("UISkipAds/ButtonBuy");
  Tap("SimulatedPurchase/ButtonPay");
  game.WaitForGone("UISkipAds");
  EXPECT_TRUE(AdSubSystem::Instance().IsBuyNoAds());
  EXPECT_EQ(InterstitialsToday(), 2);

  EnergyModel::Instance().SetEnergyFull();
  EnterLevel(game, kInterstitialLevel);
  PassTheQuietTime();
  EXPECT_FALSE(GiveUpAndRetry());
  EXPECT_EQ(InterstitialsToday(), 2);
}

TEST_F(AdJourney, ADearerInHouseAdWinsAndPlaysFromTheCacheNextTime) {
  DriveAds::PreferInHouseVideos(game);
  EnterLobbyWithVideos();

  for (int i = 0; i < 2; ++i) {
    game.WaitUntil("both networks", [] { return Nexlet::AdsManager::Instance().RewardBufferCount() == 2; });
    OpenLivesWithNone();
    WatchForALife();
    EXPECT_GT(Lives(), 0);
  }
  EXPECT_TRUE(adNetwork.StandIn().shown.empty());
  EXPECT_EQ(game.Server().Received("pearl_reef.webp").size(), 1u);
}

TEST_F(AdJourney, WithEveryAdFailingTheReviveTheRetryAndTheNextLevelGoOn) {
  adNetwork.StandIn().displays = false;
  webViews.StandIn().fault = DesktopWebViews::Fault::FailsToLoad;
  Enter(kInterstitialLevel);
  PassTheQuietTime();
  const int coins = Owned(ResourceId::Coin);
  LoseLevel(game);
  Tap("UIRevive/ButtonWatch");
  game.Wait(2);
  EXPECT_EQ(Owned(ResourceId::Coin), coins);
  Tap("ButtonPay");
  WaitForPlayAfter("UIRevive");

  ASSERT_TRUE(AdSubSystem::Instance().CanPlayInterstitial(ADConstDefine::IN_Retry));
  EXPECT_FALSE(GiveUpAndRetry());

  Level().GameVictory();
  game.WaitFor("UIGameVictory/ContinueButton");
  game.Wait(3);
  Tap("NextButton");
  WaitForPlayAfter("UIGameVictory");
  EXPECT_EQ(LevelGroupSystem::Instance().GetCurLevelCountIdx(), kInterstitialLevel + 1);
  EXPECT_FALSE(AudioManager::Instance().MusicClose());
  EXPECT_EQ(InterstitialsToday(), 0);
}

TEST_F(AdJourney, TheReturnFromAnInterstitialStartsNoOther) {
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(kInterstitialLevel);
  PassTheQuietTime();
  // The shipped settings keep this placement closed.
  AdLogicManager::Instance().RegisterFailDelegate(
      AD_Type::Interstitial, CommonMonetizationAdEventFailedReason::CommonMonetizationEventReasonAdConfigDisable, {});
  game.SetPaused(true);
  game.SetPaused(false);
  DriveAds::WatchToTheEnd(game);
  game.Wait(3);
  EXPECT_FALSE(game.Sees("SimulatedAd"));
  EXPECT_EQ(InterstitialsToday(), 1);
}

// A lives window whose video pays lives: what it pays, and how it is opened with none left.
struct LivesVideo {
  const char* name;
  Lives& (*lives)();
  int (*paid)();
  void (*open)();

  friend void PrintTo(const LivesVideo& video, std::ostream* out) { *out << video.name; }
};

const LivesVideo kLivesVideos[] = {
    {"Tile", []() -> Lives& { return EnergyModel::Instance(); },
     [] { return AdConfigHandle::Instance().GetBonus(ADConstDefine::RV_ForEnergy).at(0).count; },
     [] {
       // The window offers a video only once the day's cheap refill has been bought.
       StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
       UIBuyEnergyController::Open({});
     }},
    {"Screw", []() -> Lives& { return ScrewScripts::EnergyModel::Instance(); },
     [] { return ScrewScripts::EnergyModel::Instance().GerRvEnergy(); },
     [] {
       // The screw game's videos come after its first levels.
       StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
       UIManager::Instance().OpenWindow(SMUINameConst::UIBuyEnergy);
     }},
};

class KilledUnderALivesVideosReward : public EngineTest, public testing::WithParamInterface<LivesVideo> {};

// The game is killed in the frame in which the reward's window shows: the next start has the lives it said were given.
TEST_P(KilledUnderALivesVideosReward, HasThemAtTheNextStart) {
  const LivesVideo& video = GetParam();
  PlayAndKill([&](Driver& game) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(12);
    DriveAds::WaitForVideo(game);
    Lives& lives = video.lives();
    lives.CostEnergy(lives.EnergyNumber(), {});
    video.open();
    game.Tap(game.WaitFor(kEnergyVideo));
    game.WaitFor("CommonGetReward");
    if (lives.EnergyNumber() != video.paid()) std::_Exit(1);
  });
  Driver game;
  game.EnterLobby();
  EXPECT_EQ(video.lives().EnergyNumber(), video.paid());
}

INSTANTIATE_TEST_SUITE_P(Windows, KilledUnderALivesVideosReward, testing::ValuesIn(kLivesVideos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
