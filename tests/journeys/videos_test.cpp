#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/screw_offers.h"
#include "drive/screw_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/level_journey.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "platform/ads/ad_network.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/piggy_bank_windows.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// How a video that a window offers goes unwatched. A skip comes as late as the victory window's wait for its way on,
// when the video has run for a while; the in-house network's video lets the game run on behind it.
enum class Way { SkipAtTheWait, InHouseSkipAtTheWait, TapTwiceThenSkip, FailsToShow };

const char* NameOf(Way way) {
  constexpr const char* kNames[] = {"SkipAtTheWait", "InHouseSkipAtTheWait", "TapTwiceThenSkip", "FailsToShow"};
  return kNames[static_cast<size_t>(way)];
}

constexpr double kWaitOfTheVictory = 1.3;

class VideoLeftEarly;

// A window that offers a video, in each mode: how a player brings it up, and its video's button.
struct Offer {
  const char* name;
  std::function<void(VideoLeftEarly&)> open;
  std::string button;
};

// Nothing is paid, spent or started for a video that was not watched, and the window goes on as before.
class VideoLeftEarly : public LevelJourney, public testing::WithParamInterface<std::tuple<int, Way>> {
 public:
  static const std::vector<Offer>& Offers();

  // What a video must not change unless it was watched.
  struct Held {
    int changes, lives, screwLives, tickets;
    StatusType scene;
    int levelCount;
    bool operator==(const Held&) const = default;
  };

  VideoLeftEarly() {
    Game::EventManager::Instance().GlobalDispatcher().AddEvent(Game::GlobalEvent::ChangeResource, _countChange);
  }
  ~VideoLeftEarly() override {
    Game::EventManager::Instance().GlobalDispatcher().RemoveEvent(Game::GlobalEvent::ChangeResource, _countChange);
  }

  // With videos unlocked, that many tile levels passed.
  void InLobby(int played = kPlainLevel) {
    OfferInHouseVideos();
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played);
    ReadyVideos();
  }
  void InLevel(int level = kPlainLevel) {
    OfferInHouseVideos();
    Enter(level);
    ReadyVideos();
  }

 private:
  bool InHouse() const { return std::get<1>(GetParam()) == Way::InHouseSkipAtTheWait; }
  void OfferInHouseVideos() {
    if (InHouse()) DriveAds::PreferInHouseVideos(game);
  }
  // A person views the videos.
  void ReadyVideos() {
    adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::Person;
    if (!InHouse()) return DriveAds::WaitForVideo(game);
    game.WaitUntil("both networks", [] { return Nexlet::AdsManager::Instance().RewardBufferCount() == 2; });
  }

 public:
  Held Now() const {
    return {_changes,
            EnergyModel::Instance().EnergyNumber(),
            UserData::Instance().GetRes(ResourceId::SMEnergy),
            ItemModel::Instance().GetNum(RcModel::kTMTicket),
            SceneFsm::Instance().GetCurrSceneType(),
            LevelGroupSystem::Instance().GetCurLevelCountIdx()};
  }

 private:
  // Each addition to the wallet or spending from it.
  int _changes = 0;
  Game::EventAction _countChange = [this](const Game::EventData&) { ++_changes; };
};

const std::vector<Offer>& VideoLeftEarly::Offers() {
  static const std::vector<Offer> offers{
      {"Lives",
       [](VideoLeftEarly& test) {
         test.InLobby();
         StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
         EnergyModel::Instance().CostEnergy(EnergyModel::Instance().EnergyNumber(), {});
         UIBuyEnergyController::Open({});
       },
       "UIBuyEnergy/ReplayButton"},
      {"DoubleTheSignIn",
       [](VideoLeftEarly& test) {
         test.InLobby();
         CommonGetRewardController::ShowAndUpdateUserData({{ResourceId::Coin, 100}}, {}, {})
             ->ShowAndBindingDailySignDouble();
       },
       "CommonGetReward/ButtonWatch"},
      {"MissedDay",
       [](VideoLeftEarly& test) {
         test.InLobby(40);
         using Calendar = ActivityDailyChallengeNewManager;
         ActivityManager::AnnounceChange();
         test.game.Wait(1);
         Calendar::Instance().TryOpenMainUI(false);
         const auto calendar = test.game.WaitFor("DailyChallengeNewMain")->Get<DailyChallengeNewMainController>();
         const int firstDay = Calendar::TodayKey() / 100 * 100 + 1;
         for (const auto& day : calendar->Items()) {
           if (day->DateId() == firstDay) test.game.Tap(day->OwnNode().Child("e_Root"));
         }
       },
       "DailyChallengeNewMain/Root/e_RvButton"},
      {"ChallengeBox",
       [](VideoLeftEarly& test) {
         test.InLobby(40);
         ActivityManager::AnnounceChange();
         test.game.Wait(1);
         ActivityDailyChallengeNewManager::Instance().TryOpenMainUI(false);
         test.game.Tap("DailyChallengeNewMain/Root/e_PlayButton", Driver::kPatience);
         test.game.WaitUntil("the day's level", [] { return Level().IsLevelEnum(LevelEnum::ChallengeNew); });
         WaitForBoard(test.game);
         SolveLevel(test.game);
       },
       "UIDailyBoxButton"},
      {"FreeGifts",
       [](VideoLeftEarly& test) {
         test.InLobby(30);
         DailyRVModel::Instance().RefreshRVShopList();
         UIManager::Instance().OpenWindow(UINameConst::UIDailyRV);
       },
       "UIDailyRV/BottomGroup/ReplayButton"},
      {"PiggyBank",
       [](VideoLeftEarly& test) {
         test.InLobby(20);
         PiggyBankModel& bank = PiggyBankModel::Instance();
         bank.UpdatePiggyBank();
         while (!bank.CanPiggyGet()) bank.AwardPigBank();
         UIManager::Instance().OpenWindow(UIPopupPigBankController::kPath);
       },
       "UIPopupPigBank/ADButton"},
      {"WinDouble",
       [](VideoLeftEarly& test) {
         test.InLevel(6);
         SolveLevel(test.game);
         test.game.WaitFor("UIGameVictory/ContinueButton");
       },
       "CoinfitmentButton"},
      {"ScrewRevive",
       [](VideoLeftEarly& test) {
         test.InLobby();
         StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(39);
         test.game.Wait(1.5);
         test.game.Tap("Middle/SM");
         test.game.Tap(test.game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
         test.game.WaitUntil("the screw level", [] { return PlayingScrewLevel() == 40; });
         PastScrewNotices(test.game);
         ASSERT_TRUE(LoseScrewLevel(test.game));
       },
       "UIGameFail/Root/Buttons/UIBtn_Watch"},
      {"ScrewSpin",
       [](VideoLeftEarly& test) {
         test.InLobby();
         ListScrewOffers(test.game);
         test.game.Wait(1.5);
         test.game.Tap("Middle/SM");
         test.game.Tap("RightContent/UIADWheelReward", Driver::kPatience);
       },
       "UIADWheelRewardMain/root/e_ClaimButton"},
      {"TripleRevive",
       [](VideoLeftEarly& test) {
         test.InLobby();
         TMatchLobby::Enter(test.game, 5);
         TMatchLobby::StartALevel(test.game);
         test.game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
         TMatchPlayer::LoseLevel(test.game);
       },
       "BGL_ReplaceDiff/Button/ButtonWatch"},
      {"TicketsOut",
       [](VideoLeftEarly& test) {
         test.InLobby();
         TMatchLobby::Enter(test.game, 5);
         IFRcOutLivesController::Open();
       },
       "UIOutLives/ButtonWatch"},
      {"PropOffer",
       [](VideoLeftEarly& test) {
         test.InLevel();
         UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
         test.game.Wait(1.5);
         test.game.Tap("PropsRereshButton/PropButton");
       },
       "UIPopupPurchaseProp/ButtonWatch"},
      {"Revive",
       [](VideoLeftEarly& test) {
         test.InLevel();
         LoseLevel(test.game);
       },
       "UIRevive/ButtonWatch"},
  };
  return offers;
}

TEST_P(VideoLeftEarly, PaysNothingAndLeavesItsWindowTakingTaps) {
  const auto [index, way] = GetParam();
  const Offer& offer = Offers()[index];
  offer.open(*this);
  const Ref<Node> button = game.WaitFor(offer.button);
  game.Wait(1);
  const Held before = Now();
  if (way == Way::FailsToShow) adNetwork.StandIn().displays = false;
  if (way == Way::TapTwiceThenSkip) {
    // The second tap lands where the first did, on whatever is there by then.
    const Vec2 pixel = game.PixelOf(button);
    game.TapAt(pixel);
    game.TapAt(pixel);
  } else {
    game.Tap(button);
  }
  if (way != Way::FailsToShow) {
    game.WaitFor("SimulatedAd");
    if (way != Way::TapTwiceThenSkip) game.Wait(kWaitOfTheVictory);
    DriveAds::CloseEarly(game);
  }
  game.Wait(2);
  const Held after = Now();
  EXPECT_EQ(after.changes, before.changes) << "paid or spent";
  EXPECT_EQ(after, before);
  EXPECT_FALSE(UIRoot::Instance().IsInputDisable());
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());
  EXPECT_FALSE(game.Sees("SimulatedAd"));
  if (way == Way::InHouseSkipAtTheWait) EXPECT_TRUE(adNetwork.StandIn().shown.empty()) << "the in-house video played";

  // The button stays, and offers its video again.
  adNetwork.StandIn().displays = true;
  DriveAds::WaitForVideo(game);
  game.Tap(offer.button);
  game.WaitFor("SimulatedAd");
  DriveAds::CloseEarly(game);
}

INSTANTIATE_TEST_SUITE_P(Offers, VideoLeftEarly,
                         testing::Combine(testing::Range(0, static_cast<int>(VideoLeftEarly::Offers().size())),
                                          testing::Values(Way::SkipAtTheWait, Way::InHouseSkipAtTheWait,
                                                          Way::TapTwiceThenSkip, Way::FailsToShow)),
                         [](const auto& info) {
                           return std::string(VideoLeftEarly::Offers()[std::get<0>(info.param)].name) +
                                  NameOf(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace velmora
