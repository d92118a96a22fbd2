#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/input/touch_hold.h"
#include "engine/render/screen.h"
#include "engine/timing/time.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "shop/core/shop_model.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/piggy_bank_windows.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/spending_button.h"
#include "ui/windows/ui_manager.h"

// A player who taps on quickly, as the last move of a level or the close of a popup is made, must not find those taps
// landing on a window that opens under the finger before it can be seen.
namespace velmora {
namespace {

using QuickTaps = EngineTest;

constexpr auto kVideo = "Root/Buttons/UIBtn_RvCoin";

// From the home into screw level `level` by its Play button, past the notices that open over it.
void IntoTheScrewLevel(Driver& game, int level) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level - 1);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("the level", [&] { return PlayingScrewLevel() == level; });
  PastScrewNotices(game);
}

// As above, once a video is ready, for a player far enough into the tile levels to be offered videos.
void IntoTheScrewLevelWithVideos(Driver& game, int level) {
  LevelGroupSystem::Instance().DebugJumpLevel(12);
  IntoTheScrewLevel(game, level);
  DriveAds::WaitForVideo(game);
}

// Every third frame a finger goes down or up where the node is, in the game's own screen coordinates.
class Tapper {
 public:
  void Tap(const Ref<Node>& node, const Driver& game) {
    if (++_frame % 3) return;
    const Vec2 pixel = game.PixelOf(node);
    const Vec2 point(pixel.x, static_cast<float>(Screen::Size().y) - pixel.y);
    _down ? Input::InjectPointerUp(point) : Input::InjectPointerDown(point);
    _down = !_down;
    presses += _down;
  }
  bool Down() const { return _down; }
  int presses = 0;

 private:
  int _frame = 0;
  bool _down = false;
};

// The screw level's win: taps that go on where its video button comes, while the window appears, start no video, and
// the player sees the win. Once it has appeared, the button takes its tap.
TEST_F(QuickTaps, AtAScrewLevelsEndTheWinIsSeenBeforeItsVideoTakesATap) {
  constexpr int kLevel = 40;
  Driver game;
  game.EnterLobby();
  IntoTheScrewLevelWithVideos(game, kLevel);

  Tapper finger;
  int whileAppearing = 0;
  game.AfterEachFrame([&] {
    const auto win = UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIWin_GameVictory);
    const Ref<Node> video = win ? win->FindObj(kVideo) : nullptr;
    if (!video || !video->ActiveInHierarchy() || (!win->IsAppearing() && !finger.Down())) return;
    const int before = finger.presses;
    finger.Tap(video, game);
    whileAppearing += finger.presses - before;
  });
  const ScrewReplay play = WinScrewLevel(game, kLevel);
  ASSERT_TRUE(play.won) << play.failure;
  game.WaitFor(std::string("UIGameVictory/") + kVideo);
  game.Wait(1);
  game.AfterEachFrame({});
  EXPECT_GT(whileAppearing, 0) << "the finger pressed the button as it came";
  EXPECT_FALSE(game.Sees("SimulatedAd")) << "a tap that came with the window started its video";
  ASSERT_TRUE(game.Sees(std::string("UIGameVictory/") + kVideo)) << "the win is still there to be seen";

  game.Tap(std::string("UIGameVictory/") + kVideo);
  game.WaitFor("SimulatedAd");
  DriveAds::WatchToTheEnd(game);
}

// A finger that goes on at the pace of play, a tap every 0.2 s, from the frame the first of `buttons` shows until 0.55
// s after, on each of them that shows in turn: where the last screws, tiles or items were, the window's video or price
// now lies.
class PaceOfPlay {
 public:
  static constexpr double kBetweenTaps = 0.2;
  static constexpr double kFor = 0.55;

  explicit PaceOfPlay(std::vector<std::string> buttons) : _buttons(std::move(buttons)) {}

  void Follow(Driver& game) {
    game.AfterEachFrame([this, &game] { OnFrame(game); });
  }
  bool Done() const { return _shown >= 0 && Time::UnscaledTime() - _shown > kFor && !_down; }
  // The first that showed.
  const std::string& Button() const { return _first; }
  // The presses that its window's way in did not hold.
  int pressesOnceAppeared = 0;

 private:
  void OnFrame(const Driver& game) {
    const double now = Time::UnscaledTime();
    if (_down) {
      Input::InjectPointerUp(_point);
      _down = false;
      return;
    }
    std::vector<Ref<Node>> shown;
    for (const std::string& path : _buttons) {
      if (const Ref<Node> button = game.Find(path)) {
        shown.push_back(button);
        if (_first.empty()) _first = path;
      }
    }
    if (shown.empty()) return;
    if (_shown < 0) _shown = _nextPress = now;
    if (now < _nextPress || now - _shown > kFor) return;
    const Ref<Node>& button = shown[_presses++ % shown.size()];
    const Vec2 pixel = game.PixelOf(button);
    _point = Vec2(pixel.x, static_cast<float>(Screen::Size().y) - pixel.y);
    Input::InjectPointerDown(_point);
    _down = true;
    pressesOnceAppeared += !TouchHold::Holds(button->ParentPointer());
    _nextPress += kBetweenTaps;
  }

  std::vector<std::string> _buttons;
  std::string _first;
  double _shown = -1;
  double _nextPress = 0;
  int _presses = 0;
  Vec2 _point{0};
  bool _down = false;
};

// The finger taps on at the pace of play as the window comes and stands; then no video has started and no money has
// gone, the window is still there to be seen, and a tap a moment later is the player's own.
void TapOnAtThePaceOfPlay(Driver& game, PaceOfPlay& finger, const std::function<int()>& money = {}) {
  const int before = money ? money() : 0;
  game.WaitUntil("the taps at the pace of play", [&] { return finger.Done(); }, Driver::kPatience);
  game.AfterEachFrame({});
  EXPECT_GT(finger.pressesOnceAppeared, 0) << "the finger went on tapping " << finger.Button() << " once it stood";
  EXPECT_FALSE(game.Sees("SimulatedAd")) << "a tap at the pace of play started the video of " << finger.Button();
  EXPECT_FALSE(game.Sees("SimulatedPurchase")) << "a tap at the pace of play bought from " << finger.Button();
  if (money) EXPECT_EQ(money(), before) << "a tap at the pace of play spent on " << finger.Button();
  ASSERT_TRUE(game.Sees(finger.Button())) << "the window was not left to be seen";
}

// As above; then, a moment later, a tap of the player's own on the button that showed first brings what it offers.
void TapOnAtThePaceOfPlayThenOnce(Driver& game, PaceOfPlay& finger, std::string_view brings) {
  TapOnAtThePaceOfPlay(game, finger);
  game.Wait(SpendingButton::kSeconds);
  game.Tap(finger.Button());
  game.WaitFor(brings);
}

// The screw level's win: the last screws tapped 0.2 s apart and on, where the win lays its "Double", start no video.
TEST_F(QuickTaps, TheScrewWinTakesNoTapAtThePaceOfPlayOnItsVideo) {
  constexpr int kLevel = 40;
  Driver game;
  game.EnterLobby();
  IntoTheScrewLevelWithVideos(game, kLevel);

  PaceOfPlay finger({std::string("UIGameVictory/") + kVideo});
  finger.Follow(game);
  const ScrewReplay play = WinScrewLevel(game, kLevel);
  ASSERT_TRUE(play.won) << play.failure;
  TapOnAtThePaceOfPlayThenOnce(game, finger, "SimulatedAd");
}

// The tile level's win, as the screw level's: its video buttons take no tap aimed at the last tiles.
TEST_F(QuickTaps, TheTileWinTakesNoTapAtThePaceOfPlayOnItsVideo) {
  Driver game;
  game.EnterLobby();
  // One that fills no chest, which would take the window aside.
  LevelGroupSystem::Instance().DebugJumpLevel(16);
  EnterLevel(game, 17);
  WaitForBoard(game);
  DriveAds::WaitForVideo(game);

  PaceOfPlay finger({"UIGameVictory/Root/ButtonsGroup/CoinfitmentButton",
                     "UIGameVictory/Root/ButtonsGroup/fitmentButton",
                     "UIGameVictory/FirstGroup/ButtonsGroup/fitmentButton",
                     "UIGameVictory/FirstGroup/ButtonsGroup/CollectionButton"});
  finger.Follow(game);
  SolveLevel(game);
  TapOnAtThePaceOfPlayThenOnce(game, finger, "SimulatedAd");
}

// The 3D win offers no video: taps on where the last items lay leave the win to be seen and start none. A full bar's
// revive lays its price and its video there, and neither takes those taps.
TEST_F(QuickTaps, TheThreeDWinAndReviveTakeNoTapAtThePaceOfPlay) {
  Driver game;
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(12);
  TMatchLobby::Enter(game, 12);
  TMatchLobby::StartALevel(game);
  {
    PaceOfPlay finger({"UISettlementSuccess/Root/StarsGroup"});
    finger.Follow(game);
    TMatchPlayer::SolveLevel(game);
    TapOnAtThePaceOfPlay(game, finger);
    EXPECT_TRUE(game.Sees("UISettlementSuccess/Root/PlayButton"));
    game.Tap("UISettlementSuccess/Root/PlayButton");
  }
  TMatchLobby::WaitForTheLobby(game);
  DriveAds::WaitForVideo(game);
  TMatchLobby::StartALevel(game);
  const auto cash = [] { return ItemModel::Instance().GetNum(RcModel::kTMCash); };
  constexpr auto kButtons = "UISettlementInsufficientSpace/Root/Root2/layout2/BGL_ReplaceDiff/Button/";
  PaceOfPlay finger({std::string(kButtons) + "ButtonWatch", std::string(kButtons) + "PlayButton"});
  finger.Follow(game);
  TMatchPlayer::LoseLevel(game);
  TapOnAtThePaceOfPlay(game, finger, cash);
}

// A popup of the way home lays its price where the player was tapping: taps at the pace of play once it stands buy
// nothing, and a tap a moment later opens the purchase.
TEST_F(QuickTaps, APopupOfTheWayHomeTakesNoTapAtThePaceOfPlayOnItsPrice) {
  Driver game;
  game.EnterLobby();
  ComeHomeToTheSignIn(game);
  game.Tap("UIPopupDailySign/UIBg/ButtonClose");
  PaceOfPlay finger({"ThreeGiftPackMain/BuyButton"});
  finger.Follow(game);
  TapOnAtThePaceOfPlayThenOnce(game, finger, "SimulatedPurchase");
}

// The piggy bank pops up on the way home once it holds enough, its video where the player was tapping: taps at the
// pace of play as it comes start no video, and a tap a moment later does.
TEST_F(QuickTaps, ThePiggyBankOfTheWayHomeTakesNoTapAtThePaceOfPlayOnItsVideo) {
  Driver game;
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
  DriveAds::WaitForVideo(game);
  PiggyBankModel& bank = PiggyBankModel::Instance();
  bank.UpdatePiggyBank();
  while (!bank.CanPiggyGet()) bank.AwardPigBank();

  PaceOfPlay finger({"UIPopupPigBank/ADButton"});
  finger.Follow(game);
  ASSERT_TRUE(UIPopupPigBankController::CanShowUI());
  TapOnAtThePaceOfPlayThenOnce(game, finger, "SimulatedAd");
}

// The endless treasure pops up on the way home, once a day, with the price of its step at hand where the player was
// tapping, as on a day after its free steps were taken: taps at the pace of play as it comes buy nothing, and a tap
// a moment later opens the purchase.
TEST_F(QuickTaps, TheEndlessTreasureOfTheWayHomeTakesNoTapAtThePaceOfPlayOnItsPrice) {
  Driver game;
  MeetEveryOffer(game);
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
  ActivityManager::Instance().UpdateActivityState();
  game.Wait(1.5);
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  ASSERT_TRUE(treasure.IsEnable());
  const auto& steps = treasure.CurRewardLines();
  const auto paid = std::ranges::find_if(steps, [](const auto& step) { return step->ShopId != 0; });
  ASSERT_NE(paid, steps.end());
  const auto atHand = static_cast<int>(paid - steps.begin());
  treasure.EndlessStorange().SetTreasureRewardLineIdx(atHand);

  PaceOfPlay finger({fmt::format("EndlessTreasureMain/Step{}/Buttons/PriceButton", atHand + 1)});
  finger.Follow(game);
  ASSERT_TRUE(treasure.CanShowUI());
  TapOnAtThePaceOfPlayThenOnce(game, finger, "SimulatedPurchase");
}

// At the home, the popups of the way back follow one another: a player who closes the sign-in and taps on at once where
// Play is neither buys from the offer that opens there next, unseen, nor closes it.
TEST_F(QuickTaps, AtTheHomeThePopupThatFollowsAnotherTakesNoTapMeantForPlay) {
  Driver game;
  game.EnterLobby();
  ComeHomeToTheSignIn(game);
  game.Wait(1);

  Tapper finger;
  Ref<UIWindow> followed;
  int whileAppearing = 0;
  game.AfterEachFrame([&] {
    if (!followed) {
      for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
        if (window && window->IsAppearing() && window->WindowName() != UINameConst::UIMainHome) followed = window;
      }
    }
    const Ref<Node> play = game.Find("MainGroup/Play");
    if (!followed || !play || (!followed->IsAppearing() && !finger.Down())) return;
    const int before = finger.presses;
    finger.Tap(play, game);
    whileAppearing += finger.presses - before;
  });
  CloseWindowsBut(game);
  game.WaitUntil("the next popup", [&] { return followed && !followed->IsAppearing() && !finger.Down(); });
  game.Wait(1);
  game.AfterEachFrame({});
  EXPECT_GT(whileAppearing, 0) << "the finger went on tapping as the next popup came";
  ASSERT_TRUE(followed);
  // The day's offer lays its buy button over Play.
  EXPECT_FALSE(game.Sees("SimulatedPurchase")) << "a tap meant for Play bought from " << followed->WindowName();
  EXPECT_FALSE(ShopModel::Instance().IsPaying());
  EXPECT_TRUE(followed->IsWindowOpened()) << followed->WindowName() << " was closed by a tap before it was seen";
  EXPECT_TRUE(SceneFsm::Instance().IsInHome());
}

// With "Leave the level?" open over a screw level, the banner at the foot of the screen steps aside, under no shade,
// and a tap where it stood takes nothing, as nothing else below the window does; once the window has gone, the banner
// is an ad again.
TEST_F(QuickTaps, NothingBelowAModalWindowTakesATapNotEvenTheBanner) {
  constexpr int kLevel = 40;
  Driver game;
  game.EnterLobby();
  IntoTheScrewLevel(game, kLevel);
  const Vec2 bannerAt = game.PixelOf(game.WaitFor("SimulatedBanner/View"));
  game.Tap("UIGame/Root/TopGroup/UIBtn_Setting");
  game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
  game.WaitFor("UISettlementInterrupt/Root/Buttons/UIBtn_Quit");
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees("SimulatedBanner/View")) << "the banner shows over the window's shade";
  game.TapAt(bannerAt);
  game.Wait(1);
  EXPECT_FALSE(game.Sees("SimulatedStorePage")) << "the banner took a tap under the window";
  EXPECT_TRUE(game.Sees("UISettlementInterrupt/Root/Buttons/UIBtn_Quit"));

  game.Tap("UISettlementInterrupt/Root/UIBtn_Close");
  game.WaitForGone("UISettlementInterrupt");
  game.Wait(0.5);
  game.TapAt(game.PixelOf(game.WaitFor("SimulatedBanner/View")));
  game.WaitFor("SimulatedStorePage/Root/Answers/ButtonAccept");
}

// The store's sheet takes no tap while it comes: a finger tapping on where "Pay" is to be buys nothing until the sheet
// has been seen, and a tap once it stands buys.
TEST_F(QuickTaps, TheStoresSheetTakesNoTapUntilItHasAppeared) {
  Driver game;
  game.EnterLobby();
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  OpenShop(game);
  TapBuyFirstCoins(game);
  Tapper finger;
  int whileAppearing = 0;
  const auto appearing = [&] {
    const Ref<Node> sheet = game.Find("SimulatedPurchase");
    const auto animator = sheet ? sheet->Get<Animator>() : nullptr;
    return animator && animator->IsInState("appear") && animator->CurrentPhase() < 1;
  };
  game.AfterEachFrame([&] {
    const Ref<Node> pay = game.Find("SimulatedPurchase/ButtonPay");
    if (!pay || (!appearing() && !finger.Down())) return;
    const int before = finger.presses;
    finger.Tap(pay, game);
    whileAppearing += finger.presses - before;
  });
  game.WaitUntil("the sheet", [&] { return whileAppearing > 0 && !appearing() && !finger.Down(); });
  game.AfterEachFrame({});
  game.Wait(1);
  EXPECT_GT(whileAppearing, 0) << "the finger pressed Pay as the sheet came";
  ASSERT_TRUE(game.Sees("SimulatedPurchase")) << "a tap on a sheet not yet seen answered it";
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins) << "a tap on a sheet not yet seen bought";

  game.Tap("SimulatedPurchase/ButtonPay");
  game.WaitForGone("SimulatedPurchase");
  game.WaitUntil("the coins", [&] { return UserData::Instance().GetRes(ResourceId::Coin) > coins; });
}

}  // namespace
}  // namespace velmora
