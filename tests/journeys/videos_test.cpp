/*
 * Brings up each window that offers a video, by way of a table of openers, and checks what becomes
 * of the reward when things go wrong. VideoStage readies the game and its ad networks, and the
 * table's rows build on it to reach their window. One suite leaves the video unwatched and
 * compares a snapshot of wallet, scene and level from before the tap with one from after. The
 * other watches the video in a child process, kills it once the counts move, and compares what a
 * fresh start finds. Both take a row's index as parameter, chosen by the row's flags.
 */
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
#include "game/tile/progress/level_data_helper.h"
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
#include "storage/records/tile_feature_records.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// How a video that a window offers goes unwatched. A skip comes as late as the victory window's wait for its way on,
// when the video has run for a while; the in-house network's video lets the game run on behind it.
enum class Way { SkipAtTheWait, InHouseSkipAtTheWait, TapTwiceThenSkip, FailsToShow };

// Indexes the names by the enum's value, so the array must keep the order of Way and have an entry
// for each value. InHouseSkipAtTheWait is 1 and gives the second name.
const char* NameOf(Way way) {
  constexpr const char* kNames[] = {"SkipAtTheWait", "InHouseSkipAtTheWait", "TapTwiceThenSkip", "FailsToShow"};
  return kNames[static_cast<size_t>(way)];
}

constexpr double kWaitOfTheVictory = 1.3;
// A tile level past the one that unlocks the videos.
constexpr int kVideosLevel = 12;

// A game brought to where a window offers a video, with a person to view the videos.
class VideoStage {
 public:
  VideoStage(Driver& game, bool inHouse) : game(game), _inHouse(inHouse) {}

  // With videos unlocked, that many tile levels passed.
  void InLobby(int played = kVideosLevel) {
    // The networks are set up before the lobby is entered, and the level count is written before
    // ReadyVideos waits, since the videos count as unlocked only past a certain level.
    OfferInHouseVideos();
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played);
    ReadyVideos();
  }
  // From the lobby, as InLobby leaves it, into screw level `level` by its home's Play.
  void InScrewLevel(int level) {
    InLobby();
    // The record holds one less than the level that Play starts: for level 40 it is set to 39, and
    // the wait below expects PlayingScrewLevel() to be 40.
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level - 1);
    game.Wait(1.5);
    game.Tap("Middle/SM");
    game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
    game.WaitUntil("the screw level", [level] { return PlayingScrewLevel() == level; });
  }
  // Goes into a tile level straight from the lobby. Unlike InLobby it writes no played level count
  // itself, and the videos are waited for only once the level has been entered.
  void InLevel(int level = kVideosLevel) {
    OfferInHouseVideos();
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    EnterLevel(game, level);
    ReadyVideos();
  }

  // Borrowed, not owned: the driver must outlive the stage. Public because the openers in the
  // table drive the game through it.
  Driver& game;

 private:
  void OfferInHouseVideos() {
    if (_inHouse) DriveAds::PreferInHouseVideos(game);
  }
  // The viewer is a person, so that the test decides whether a video is closed early or watched to
  // its end. With the in-house network preferred, one loaded video is not enough to go on: the
  // wait is for a count of 2, a video from each network.
  void ReadyVideos() {
    adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::Person;
    if (!_inHouse) return DriveAds::WaitForVideo(game);
    game.WaitUntil("both networks", [] { return Nexlet::AdsManager::Instance().RewardBufferCount() == 2; });
  }

  bool _inHouse;
};

// A window that offers a video, in each mode: how a player brings it up, and its video's button.
struct Offer {
  // Becomes part of a test's name, so it must be unique and made of letters and digits alone:
  // "Lives" with Way::FailsToShow runs as LivesFailsToShow.
  const char* name;
  // Need not wait for the window itself: both tests wait for the button after calling it.
  std::function<void(VideoStage&)> open;
  // Kept as a path and not as a node, so that the button can be looked up again after the first
  // video has gone.
  std::string button;
  // A video that opens a level rather than paying a count.
  bool pays = true;
  // The window goes, as if no video had been offered, when its video is left early.
  bool closesUnwatched = false;
};

const std::vector<Offer>& Offers();

// Nothing is paid, spent or started for a video that was not watched, and the window goes on as before.
class VideoLeftEarly : public LevelJourney, public testing::WithParamInterface<std::tuple<int, Way>> {
 public:
  // What a video must not change unless it was watched.
  struct Held {
    // The number of wallet events is held beside the balances because a payment and a spending of
    // the same size cancel out: 100 coins in and 100 out leave the balance as it was, but move
    // this count by 2.
    int changes, lives, screwLives, tickets;
    StatusType scene;
    int levelCount;
    // Compares member by member, so a field added to the struct is checked without further code,
    // provided Now() fills it.
    bool operator==(const Held&) const = default;
  };

  VideoLeftEarly() {
    Game::EventManager::Instance().GlobalDispatcher().AddEvent(Game::GlobalEvent::ChangeResource, _countChange);
  }
  // The handler captures this fixture, so it has to leave the global dispatcher before the fixture
  // is gone, or the next wallet event would call into a destroyed object.
  ~VideoLeftEarly() override {
    Game::EventManager::Instance().GlobalDispatcher().RemoveEvent(Game::GlobalEvent::ChangeResource, _countChange);
  }

  VideoStage Stage() { return VideoStage(game, std::get<1>(GetParam()) == Way::InHouseSkipAtTheWait); }

  Held Now() const {
    // Filled by position: the values must stand in the order in which Held declares its fields.
    // The four ints come first, and swapping two of them would still compile.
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

// Built at the first call, so it is ready whenever the suites choose their parameters from it.
// Tests refer to a row by its index, while their names come from the row, so reordering rows
// changes no test's name.
const std::vector<Offer>& Offers() {
  static const std::vector<Offer> offers{
      {"Lives",
       [](VideoStage& test) {
         test.InLobby();
         StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
         // Spends exactly as many lives as there are, so that the window opens on a player who has
         // none left.
         EnergyModel::Instance().CostEnergy(EnergyModel::Instance().EnergyNumber(), {});
         UIBuyEnergyController::Open({});
       },
       "UIBuyEnergy/ReplayButton"},
      {"DoubleTheSignIn",
       [](VideoStage& test) {
         test.InLobby();
         CommonGetRewardController::ShowAndUpdateUserData({{ResourceId::Coin, 100}}, {}, {})
             ->ShowAndBindingDailySignDouble();
       },
       "CommonGetReward/ButtonWatch"},
      {"MissedDay",
       [](VideoStage& test) {
         test.InLobby(40);
         using Calendar = ActivityDailyChallengeNewManager;
         ActivityManager::AnnounceChange();
         test.game.Wait(1);
         Calendar::Instance().TryOpenMainUI(false);
         const auto calendar = test.game.WaitFor("DailyChallengeNewMain")->Get<DailyChallengeNewMainController>();
         // Integer division drops the key's last two digits, the day, and 1 is added in their
         // place: a key ending in 17 becomes the same key ending in 01, the first day of that
         // month.
         const int firstDay = Calendar::TodayKey() / 100 * 100 + 1;
         for (const auto& day : calendar->Items()) {
           if (day->DateId() == firstDay) test.game.Tap(day->OwnNode().Child("e_Root"));
         }
       },
       "DailyChallengeNewMain/Root/e_RvButton", /*pays=*/false},
      {"ChallengeBox",
       [](VideoStage& test) {
         test.InLobby(40);
         ActivityManager::AnnounceChange();
         test.game.Wait(1);
         ActivityDailyChallengeNewManager::Instance().TryOpenMainUI(false);
         test.game.Tap("DailyChallengeNewMain/Root/e_PlayButton", Driver::kPatience);
         // The kind of level is waited for before the board, so that the solver does not start on
         // anything but the challenge's own level.
         test.game.WaitUntil("the day's level",
                             [] { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ChallengeNew); });
         WaitForBoard(test.game);
         SolveLevel(test.game);
       },
       "UIDailyBoxButton"},
      {"FreeGifts",
       [](VideoStage& test) {
         test.InLobby(30);
         DailyRVModel::Instance().RefreshRVShopList();
         UIManager::Instance().OpenWindow(UINameConst::UIDailyRV);
       },
       "UIDailyRV/BottomGroup/ReplayButton"},
      {"PiggyBank",
       [](VideoStage& test) {
         test.InLobby(20);
         PiggyBankModel& bank = PiggyBankModel::Instance();
         // One award may not be enough, so the awards repeat until the bank says that it can be
         // claimed; only then is its window opened.
         bank.UpdatePiggyBank();
         while (!bank.CanPiggyGet()) bank.AwardPigBank();
         UIManager::Instance().OpenWindow(UIPopupPigBankController::kPath);
       },
       "UIPopupPigBank/ADButton"},
      {"WinDouble",
       [](VideoStage& test) {
         test.InLevel(6);
         SolveLevel(test.game);
         test.game.WaitFor("UIGameVictory/ContinueButton");
       },
       "CoinfitmentButton"},
      {"ScrewRevive",
       [](VideoStage& test) {
         test.InScrewLevel(40);
         PastScrewNotices(test.game);
         ASSERT_TRUE(LoseScrewLevel(test.game));
       },
       "UIGameFail/Root/Buttons/UIBtn_Watch"},
      {"ScrewSpin",
       [](VideoStage& test) {
         test.InLobby();
         ListScrewOffers(test.game);
         test.game.Wait(1.5);
         test.game.Tap("Middle/SM");
         test.game.Tap("RightContent/UIADWheelReward", Driver::kPatience);
       },
       "UIADWheelRewardMain/root/e_ClaimButton"},
      {"TripleRevive",
       [](VideoStage& test) {
         test.InLobby();
         TMatchLobby::Enter(test.game, 5);
         TMatchLobby::StartALevel(test.game);
         test.game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
         TMatchPlayer::LoseLevel(test.game);
       },
       "BGL_ReplaceDiff/Button/ButtonWatch"},
      {"TicketsOut",
       [](VideoStage& test) {
         test.InLobby();
         TMatchLobby::Enter(test.game, 5);
         // Takes the whole stock of tickets, whatever it is, before the window for having run out
         // is opened.
         ItemModel::Instance().Cost(RcModel::kTMTicket, ItemModel::Instance().GetNum(RcModel::kTMTicket));
         IFRcOutLivesController::Open();
       },
       "UIOutLives/ButtonWatch"},
      {"PropOffer",
       [](VideoStage& test) {
         test.InLevel();
         // With no shuffles left, a tap on the prop's button brings up the offer to buy one
         // instead of using one.
         UserData::Instance().SetRes(ResourceId::Shuffle, 0, {});
         test.game.Wait(1.5);
         test.game.Tap("PropsRereshButton/PropButton");
       },
       "UIPopupPurchaseProp/ButtonWatch"},
      {"Revive",
       [](VideoStage& test) {
         test.InLevel();
         LoseLevel(test.game);
       },
       "UIRevive/ButtonWatch"},
      {"TripleBooster",
       [](VideoStage& test) {
         test.InLobby();
         TMatchLobby::Enter(test.game, 5);
         TMatchLobby::StartALevel(test.game);
         test.game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
         const int magnet = ToInt(ResourceId::Magnet);
         // The level is already in play when the magnets are taken away, so the window opens over
         // a running level with none in stock.
         ItemModel::Instance().Cost(magnet, ItemModel::Instance().GetNum(magnet));
         IFRcBuyProps::Open(magnet, {});
       },
       "UIBuyProps/Root/ButtonGroup/BtnAd"},
      {"ScrewWinCoins",
       [](VideoStage& test) {
         test.InScrewLevel(9);
         SolveScrewLevel(test.game);
       },
       "UIGameVictory/Root/Buttons/UIBtn_RvCoin", /*pays=*/true, /*closesUnwatched=*/true},
  };
  return offers;
}

// Runs in two rounds: the first lets the video go unwatched in the given way and compares the
// snapshots, the second shows that the same button can still start a video.
TEST_P(VideoLeftEarly, PaysNothingAndLeavesItsWindowTakingTaps) {
  const auto [index, way] = GetParam();
  const Offer& offer = Offers()[index];
  VideoStage stage = Stage();
  offer.open(stage);
  const Ref<Node> button = game.WaitFor(offer.button);
  // The opener may itself have spent or paid something. The pause lets that settle, so that the
  // snapshot below starts after it.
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
    // The double tap closes its video at once, to see what the second tap did; the other ways let
    // the video run for a while first.
    if (way != Way::TapTwiceThenSkip) game.Wait(kWaitOfTheVictory);
    DriveAds::CloseEarly(game);
  }
  // Time for a late callback to pay, if one would: a snapshot taken at once could miss it.
  game.Wait(2);
  const Held after = Now();
  // The comparison of the whole snapshot covers this count too; checked alone, it tells a wallet
  // change from a change of scene or level.
  EXPECT_EQ(after.changes, before.changes) << "paid or spent";
  EXPECT_EQ(after, before);
  // Input that was blocked for the video's sake has to be given back on every way out, also when
  // no video was shown; otherwise the window would be there but deaf to taps.
  EXPECT_FALSE(UIRoot::Instance().IsInputDisable());
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());
  EXPECT_FALSE(game.Sees("SimulatedAd"));
  if (way == Way::InHouseSkipAtTheWait) EXPECT_TRUE(adNetwork.StandIn().shown.empty()) << "the in-house video played";

  // The button stays, and offers its video again.
  adNetwork.StandIn().displays = true;
  // Displays are allowed again just above, so after FailsToShow this is the first video that
  // really appears. A new one must have loaded before the tap, as the first may have been used up.
  DriveAds::WaitForVideo(game);
  game.Tap(offer.button);
  game.WaitFor("SimulatedAd");
  DriveAds::CloseEarly(game);
}

// The places in the table of the offers whose flag stands so.
std::vector<int> OffersWith(bool Offer::* flag, bool value) {
  // Takes a pointer to the flag, so that one loop serves both suites, and returns indexes into
  // Offers(). Of the 15 rows, closesUnwatched == false picks 14 and pays == true picks 13.
  std::vector<int> chosen;
  for (size_t i = 0; i < Offers().size(); ++i) {
    if (Offers()[i].*flag == value) chosen.push_back(static_cast<int>(i));
  }
  return chosen;
}

// 14 offers in 4 ways make 56 tests. ScrewWinCoins is left out because its window closes with the
// unwatched video, and the test ends by tapping the button again.
INSTANTIATE_TEST_SUITE_P(Offers, VideoLeftEarly,
                         testing::Combine(testing::ValuesIn(OffersWith(&Offer::closesUnwatched, false)),
                                          testing::Values(Way::SkipAtTheWait, Way::InHouseSkipAtTheWait,
                                                          Way::TapTwiceThenSkip, Way::FailsToShow)),
                         [](const auto& info) {
                           return std::string(Offers()[std::get<0>(info.param)].name) + NameOf(std::get<1>(info.param));
                         });

// What the videos pay into, as the bars and windows count it.
struct Count {
  const char* name;
  // A plain function pointer, which is enough as the readers capture nothing. It reads the live
  // models, so it may be called only while a game is up.
  int (*read)();
};

// The order here is the order of the numbers in the file that the killed game leaves behind, and
// the name labels a count that does not match.
const Count kCounts[] = {
    {"coins", [] { return UserData::Instance().GetRes(ResourceId::Coin); }},
    {"room keys", [] { return UserData::Instance().GetRes(ResourceId{LevelDataHelper::GetCurRoomKey()}); }},
    {"lives", [] { return EnergyModel::Instance().EnergyNumber(); }},
    {"undos", [] { return UserData::Instance().GetRes(ResourceId::Back); }},
    {"super undos", [] { return UserData::Instance().GetRes(ResourceId::SuperBack); }},
    {"shuffles", [] { return UserData::Instance().GetRes(ResourceId::Shuffle); }},
    {"screw coins", [] { return UserData::Instance().GetRes(ResourceId::SMCoin); }},
    {"screw lives", [] { return UserData::Instance().GetRes(ResourceId::SMEnergy); }},
    {"screw keys", [] { return UserData::Instance().GetRes(ResourceId::SMKey); }},
    {"holes", [] { return UserData::Instance().GetRes(ResourceId::AddEmptyHole); }},
    {"hammers", [] { return UserData::Instance().GetRes(ResourceId::Hammer); }},
    {"boxes", [] { return UserData::Instance().GetRes(ResourceId::AddCanPlaceScrewBox); }},
    {"piggy bank's videos", [] { return StorageManager::GetStorage<StorageM3Game>()->Pigbank().Watchs(); }},
    {"3D tickets", [] { return ItemModel::Instance().GetNum(RcModel::kTMTicket); }},
    {"3D cash", [] { return ItemModel::Instance().GetNum(RcModel::kTMCash); }},
    {"magnets", [] { return ItemModel::Instance().GetNum(ToInt(ResourceId::Magnet)); }},
};

std::vector<int> ReadCounts() {
  std::vector<int> counts;
  for (const Count& count : kCounts) counts.push_back(count.read());
  return counts;
}

// A video watched to its end, and the game killed right after the frame in which its reward first counts: the next
// start has all that the counts showed.
class KilledAsAVideoPays : public OwnDataTest, public testing::WithParamInterface<int> {};

// ASSERT_EXIT runs the lambda in a child process, so the kill ends that game and not the test. The
// parent then starts its own game on what the child had saved.
TEST_P(KilledAsAVideoPays, HasItAtTheNextStart) {
  const Offer& offer = Offers()[GetParam()];
  // The child's memory dies with it, so this file is how its counts reach the parent.
  const std::filesystem::path file = TestFolder() / "counts-at-the-kill";
  const auto run = [&] {
    Driver game;
    VideoStage stage(game, /*inHouse=*/false);
    offer.open(stage);
    game.Tap(game.WaitFor(offer.button));
    game.WaitFor("SimulatedAd");
    // Read once the video is on screen, so that what the opener spent or paid is already in it and
    // only the reward can make a difference.
    const std::vector<int> before = ReadCounts();
    const auto kill = [&] {
      std::ofstream out(file);
      for (const std::vector<int>& counts : {before, ReadCounts()}) {
        for (const int count : counts) out << count << ' ';
      }
      // SIGKILL runs no destructors and flushes no buffers: without closing the stream first, the
      // numbers could be lost with the process.
      out.close();
      raise(SIGKILL);
    };
    // Set before the video is watched, so that the very first frame with a changed count ends the
    // game, leaving it no later frame in which to save.
    game.AfterEachFrame([&] {
      if (ReadCounts() != before) kill();
    });
    DriveAds::WatchToTheEnd(game);
    // A video whose reward is a revive or a level pays nothing that is kept.
    game.Wait(5);
    // Reached only if no count has moved. The child still ends by the signal that the parent
    // expects, and the file then holds the same list twice.
    kill();
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
  std::ifstream in(file);
  // Sized by the table, 16 numbers to a list, in the order written: first those before the video,
  // then those at the kill. A missing or short file fails the stream, which the check after the
  // loops catches.
  std::vector<int> before(std::size(kCounts)), shown(std::size(kCounts));
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  ASSERT_TRUE(in) << "the killed game did not get to its video";

  Driver game;
  game.EnterLobby();
  const std::vector<int> now = ReadCounts();
  // Two equal lists would let the loop below pass without a reward having been tested at all.
  EXPECT_NE(shown, before) << "the video paid nothing";
  for (size_t i = 0; i < now.size(); ++i)
    EXPECT_EQ(now[i], shown[i]) << kCounts[i].name << ", " << before[i] << " before the video";
}

// Leaves out the offers whose video opens a level, MissedDay among them, as there is no count that
// they should raise. ScrewWinCoins does run here, since its window closes only when the video is
// left early.
INSTANTIATE_TEST_SUITE_P(Offers, KilledAsAVideoPays, testing::ValuesIn(OffersWith(&Offer::pays, true)),
                         [](const auto& info) { return std::string(Offers()[info.param].name); });

}  // namespace
}  // namespace velmora
