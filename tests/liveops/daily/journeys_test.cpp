#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "drive/ads.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/tile_play.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas.h"
#include "engine/core/files.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/skin_data_model.h"
#include "home/rooms/room_manager.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "liveops/daily/challenge/tester_settings.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kClaim = "UIPopupDailySign/Root/ButtonGroup/ButtonClaim";

int Owned(ResourceId id) { return UserData::Instance().GetRes(id); }

class DailyJourney : public OwnDataTest {
 protected:
  void Tap(std::string_view path) { game.Tap(path, Driver::kPatience); }
  void WinAndGoHome(int level) {
    constexpr auto kContinue = "UIGameVictory/ContinueButton";
    EnterLevel(game, level);
    SolveLevel(game);
    // Some levels open a chest first.
    game.WaitUntil("the victory's way home", [&] {
      if (game.Sees("UIGameGetReward/GetButton")) ClaimChest(game);
      return game.CanTap(kContinue);
    });
    game.Tap(kContinue);
  }
  // Closes the offers that the way home brings.
  void CloseOffers() {
    for (int pass = 0; pass < 8; ++pass) {
      CloseWindowsBut(game);
      game.Wait(0.5);
    }
  }
  // Takes the reward window's rewards.
  void TakeRewards() {
    Tap("CommonGetReward/Button");
    game.WaitForGone("CommonGetReward");
  }

  Driver game;
};

TEST_F(DailyJourney, TheSignInPaysADayAtATimeAndDoublesForAVideo) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  // The driver passes over today's popup; this player has not seen it yet.
  DailySignModel::Record().SetPopupServerLocalSeconds(0);
  // It opens once the opening levels are behind: the first way home after them brings it.
  const int unlock = GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock");
  WinAndGoHome(unlock - 1);
  const int coins = Owned(ResourceId::Coin);
  Tap(kClaim);
  TakeRewards();
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 50);
  game.WaitFor("UIPopupDailySign/Root/ButtonGroup/FinishText");
  EXPECT_FALSE(game.Sees(kClaim));
  Tap("UIPopupDailySign/Root/UIBg/ButtonClose");
  PassPopups(game);

  // Past local midnight the way home brings day 2, whose reward a video doubles.
  game.Skip(86400);
  const int undos = Owned(ResourceId::Back);
  WinAndGoHome(unlock);
  DriveAds::WaitForVideo(game);
  Tap(kClaim);
  Tap("CommonGetReward/ButtonWatch");
  game.WaitUntil("the doubled reward", [&] { return Owned(ResourceId::Back) == undos + 2; });
  EXPECT_EQ(DailySignModel::Record().CurActiveIdx(), 1);
  EXPECT_TRUE(DailySignModel::Record().ClaimData().ValueOr(2));
}

TEST_F(DailyJourney, GoldenTilesFillTheirGoalAndPayOnTheWayHome) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  GoldCollectionModule& golden = GoldCollectionModule::Instance();
  const int unlock = M3ConfigManager::Instance().GetNumValue("GoldenTileUnlockLevel");
  // A few levels past the unlock, where no bonus level stands.
  const int level = unlock + 3;
  LevelGroupSystem::Instance().DebugJumpLevel(level);
  golden.Init();
  ASSERT_TRUE(golden.IsOpen());
  const int goal = golden.GetGoldenTileConfig()->count;
  // Just short of the goal: the next golden level reaches it, and what it wins beyond stays.
  GoldCollectionModule::storageGolden().SetGoldNum(goal - 1);
  const int coins = Owned(ResourceId::Coin);
  EnterLevel(game, level);
  ASSERT_TRUE(LevelDataModel::Instance().IsGoldLevel());
  const auto collected = [] { return LevelDataModel::Instance().LevelRuntime->CollectGoldenCount; };
  // A golden tile turns plain a few takes after it comes free, so the player takes each as soon as it can: the way
  // through the rest of the board need not pass one in time.
  ASSERT_TRUE(PlayFor(
      game, [](const M3Item& tile) { return tile.itemInfo.CardType == CardEnum::Gold; },
      [&] { return collected() > 0; }));
  SolveLevel(game);
  const int won = collected();
  game.Tap("UIGameVictory/ContinueButton", Driver::kPatience);
  // The claim springs up to its full size, a finger's width, below the time left: it breathed at a fifth of it.
  game.WaitFor("GoldCollection/ButtonStart");
  game.Wait(1);
  const Rect claim = ScreenRectOf(*game.Find("GoldCollection/ButtonStart"));
  EXPECT_GT(claim.width, 80 * Screen::Size().y / Screen::kDesignHeight);
  EXPECT_FALSE(claim.Overlaps(ScreenRectOf(*game.Find("GoldCollection/TimeGroup"))));
  Tap("GoldCollection/ButtonStart");
  game.WaitUntil("the next step", [&] { return golden.GetCurConfigIndex() == 1; });
  EXPECT_EQ(golden.GoldNum(), won - 1);
  EXPECT_GT(Owned(ResourceId::Coin), coins);

  // Time out: the widget hides until the cool-down has passed.
  game.Skip(M3ConfigManager::Instance().GetNumValue("GoldenTileDurationTime") + 1.0);
  golden.storageGolden().SetGoldNum(0);
  EXPECT_FALSE(golden.IsOpen());
}

TEST_F(DailyJourney, TheGoldenGuidePopsOnceAndATimedOutMissionComesBackAfterItsCoolDown) {
  constexpr auto kGuide = "UIPopupNoGloden";
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  const M3ConfigManager& settings = M3ConfigManager::Instance();
  const int unlock = settings.GetNumValue("GoldenTileUnlockLevel");
  GoldCollectionModule& golden = GoldCollectionModule::Instance();
  // The driver passes over the guides; this player has not seen this one yet.
  GoldCollectionModule::storageGolden().SetGoldenGuidePop(false);
  // A way home past the unlock level starts the mission and says what it is, once. Offers that come before it in
  // the way home may take the first ones.
  int level = unlock;
  bool guided = false;
  while (!guided && level < unlock + 3) {
    WinAndGoHome(++level);
    guided = PopsUp(game, kGuide);
  }
  ASSERT_TRUE(guided);
  EXPECT_TRUE(golden.IsOpen());
  EXPECT_TRUE(game.Sees("GoldCollection"));
  Tap("UIPopupNoGloden/Root/WindowsGroup/ButtonClose");
  game.WaitForGone(kGuide);
  WinAndGoHome(++level);
  EXPECT_FALSE(PopsUp(game, kGuide));

  // Its time out hides the widget until the cool-down has passed; then a new mission starts.
  game.Skip(settings.GetNumValue("GoldenTileDurationTime") + 1.0);
  WinAndGoHome(++level);
  CloseOffers();
  EXPECT_FALSE(golden.IsOpen());
  EXPECT_FALSE(game.Sees("GoldCollection"));
  game.Skip(settings.GetNumValue("GoldenTileCD") + 1.0);
  WinAndGoHome(++level);
  CloseOffers();
  EXPECT_TRUE(golden.IsOpen());
  EXPECT_TRUE(game.Sees("GoldCollection"));
}

TEST_F(DailyJourney, TheAlbumMarksAPickedThemeAndTheCalendarTabIsLocked) {
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(30);
  SkinDataModel::Instance().UseSkinTheme(2);
  Tap("MainGroup/Collection");
  game.Wait(1.5);
  // Picking the first row's background marks it in place of the one in use, and the levels take it.
  EXPECT_FALSE(game.Sees("Row0/TopContent/Item0/UnLockGroup/UseIcon"));
  Tap("Row0/TopContent/Item0/UnLockGroup");
  EXPECT_EQ(SkinDataModel::Instance().CurrSkinThemeID(), 1);
  EXPECT_TRUE(game.Sees("Row0/TopContent/Item0/UnLockGroup/UseIcon"));
  Tap("TopToggleGroup/DailyChallengeToggle");
  game.WaitFor("UIPopupNotice");
  EXPECT_TRUE(game.Sees("ScrollViewBackGround"));
  EXPECT_FALSE(game.Sees("ScrollViewDaily"));
}

TEST_F(DailyJourney, WithTheSwitchOnTodaysChallengePaysAndItsBoxOpensForAVideo) {
  Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
  TesterSettings::Reload();
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  // A day that wins a piece of the month's picture.
  Clock::Manual()->SetUtcNow(DateTime(2026, 7, 17, 10, 0, 0));
  LevelGroupSystem::Instance().DebugJumpLevel(20);
  Tap("ButtonCalender");
  const int coins = Owned(ResourceId::Coin);
  const int keys = Owned(ResourceId::Key);
  Tap("UIDailyChallengeMain/Root/WindowsGroup/ButtonsGroup/ButtonPlay");
  WaitForBoard(game);
  SolveLevel(game);
  Tap("UIDailyBoxButton");
  game.WaitFor("CommonGetReward/Button", Driver::kPatience);
  TakeRewards();
  Tap("UIGameVictory/ContinueButton");
  // The calendar comes back and lists the won piece before it flies in.
  game.WaitFor("UIDailyChallengeMain", Driver::kPatience);
  TakeRewards();
  game.Wait(1.5);
  EXPECT_TRUE(game.Sees("UIDailyChallengeMain/Root/WindowsGroup/TopGroup/JigsawPoint/Month7/NodeRoot/piece5"));
  EXPECT_TRUE(DailyChallengeManager::Instance().IsChallengeBoxRewarded(20260717));
  EXPECT_GE(Owned(ResourceId::Coin), coins + 10);
  EXPECT_GE(Owned(ResourceId::Key), keys + 100);
}

TEST_F(DailyJourney, WithTheSwitchOnTheCalendarPopsOnTheWayHomeFromItsUnlockLevel) {
  Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
  TesterSettings::Reload();
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  const int unlock = DailyChallengeManager::Instance().UnlockLevel();
  WinAndGoHome(unlock - 1);
  EXPECT_FALSE(PopsUp(game, "UIDailyChallengeMain")) << "not before";
  WinAndGoHome(unlock);
  EXPECT_TRUE(PopsUp(game, "UIDailyChallengeMain", Driver::kPatience));
}

TEST_F(DailyJourney, TheVideoShopPaysItemByItemAndANewDayBringsANewChain) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(10);
  DriveAds::WaitForVideo(game);
  DailyRVModel& shop = DailyRVModel::Instance();
  shop.LevelPassed4RVShop(100);
  UIManager::Instance().OpenWindow(UINameConst::UIDailyRV);
  const int coins = Owned(ResourceId::Coin);
  Tap("Offer0/BottomGroup/ReplayButton");
  TakeRewards();
  EXPECT_EQ(Owned(ResourceId::Coin), coins + 30);
  EXPECT_EQ(shop.CurRvShopElementIdx(), 1);
  game.Skip(86400);
  shop.UpdateRVShopState();
  EXPECT_EQ(shop.CurRvShopElementIdx(), 0);
}

TEST_F(DailyJourney, ASignInWeekRunsIntoTheNextCycle) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  const int unlock = GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock");
  // Five days of the week are behind the player.
  StorageDailySign& record = DailySignModel::Record();
  record.SetCurActiveIdx(5);
  for (int day = 1; day <= 5; ++day) record.ClaimData().Set(day, true);
  record.SetPopupServerLocalSeconds(0);

  // Day 6 pays and may be doubled; day 7 is the big one, which is not.
  WinAndGoHome(unlock);
  Tap(kClaim);
  game.WaitFor("CommonGetReward/ButtonWatch");
  TakeRewards();
  Tap("UIPopupDailySign/Root/UIBg/ButtonClose");
  CloseOffers();
  game.Skip(86400);
  const int coins = Owned(ResourceId::Coin);
  WinAndGoHome(unlock + 1);
  Tap(kClaim);
  game.WaitFor("CommonGetReward/Button");
  EXPECT_FALSE(game.Sees("CommonGetReward/ButtonWatch"));
  TakeRewards();
  EXPECT_GE(Owned(ResourceId::Coin), coins + 300);
  Tap("UIPopupDailySign/Root/UIBg/ButtonClose");
  CloseOffers();

  // The next local day starts the next week at its first day, with the table's next rows.
  game.Skip(86400);
  WinAndGoHome(unlock + 2);
  game.WaitFor(kClaim, Driver::kPatience);
  EXPECT_EQ(record.Id(), 1);
  EXPECT_EQ(record.CurActiveIdx(), 0);
  EXPECT_FALSE(record.ClaimData().ValueOr(6));
  const int before = Owned(ResourceId::Coin);
  Tap(kClaim);
  TakeRewards();
  EXPECT_EQ(Owned(ResourceId::Coin), before + 60) << "the first day of the second week";
}

TEST_F(DailyJourney, TheDecorationScreenRefusesTheSignInsPieceForAVideoUntilTheSignInPaysIt) {
  constexpr int kPuppy = 7000411;
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(
      std::max(GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock"),
               GlobalConfigManager::Instance().GetNumValue("reward_video_unlock")));
  Furnish(kLivingRoom);
  Furnish(kKitchen, 1);
  Revisit(game, kKitchen);
  // The week has come to its third day, which pays the kitchen's puppy.
  StorageDailySign& record = DailySignModel::Record();
  record.SetCurActiveIdx(2);
  record.ClaimData().Set(1, true);
  record.ClaimData().Set(2, true);
  ASSERT_TRUE(record.CurRewardDict().ContainsKey(kPuppy));

  OpenRoomView(game);
  TapBubble(game, kPuppy);
  EXPECT_FALSE(game.Sees("ADSButton/ADSButton")) << "no video for the sign-in's piece";
  game.Tap("CollectionJumpButton/CollectionJumpButton");
  Tap(kClaim);
  TakeRewards();
  EXPECT_TRUE(RoomManager::Instance().IsRoomNodeUnlock(kPuppy));
  Tap("UIPopupDailySign/Root/UIBg/ButtonClose");
  game.WaitForGone("UIPopupDailySign");
  TapBubble(game, kPuppy);
  EXPECT_FALSE(game.Sees("CollectionJumpButton/CollectionJumpButton"));
}

TEST_F(DailyJourney, APickedThemeDressesTheNextLevel) {
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(30);
  SkinDataModel::Instance().UseSkinTheme(2);
  Tap("MainGroup/Collection");
  game.Wait(1.5);
  Tap("Row0/TopContent/Item0/UnLockGroup");
  ASSERT_EQ(SkinDataModel::Instance().CurrSkinThemeID(), 1);
  PlayNextLevel(game);
  const auto theme = SkinDataModel::Instance().GetCurrThemeConfig();
  const auto backdrop = game.WaitFor("GameScreen/Background")->Get<SpriteRenderer>()->GetSprite();
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->name, theme->resName);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

constexpr auto kButtons = "UIDailyChallengeMain/Root/WindowsGroup/ButtonsGroup";

class CalendarJourney : public DailyJourney {
 protected:
  void OpenOn(DateTime now) {
    Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
    TesterSettings::Reload();
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    Clock::Manual()->SetUtcNow(now);
    LevelGroupSystem::Instance().DebugJumpLevel(20);
    Tap("ButtonCalender");
    game.WaitFor("UIDailyChallengeMain");
  }
  // The cell of a day of July 2026, whose first day is a Wednesday.
  void TapJulyDay(int day) {
    Tap(fmt::format("UIDailyChallengeMain/Root/WindowsGroup/MiddleGroup/DayGroup/Day{}/Root", day + 1));
  }
  std::string Button(std::string_view name) const { return fmt::format("{}/{}", kButtons, name); }
};

TEST_F(CalendarJourney, AMissedDayIsBoughtAndPlayedAndShortCoinsOrLivesLeadElsewhere) {
  OpenOn(DateTime(2026, 7, 16, 10, 0, 0));
  // Too few coins: the shop, and the calendar waits behind it.
  UserData::Instance().SetRes(ResourceId::Coin, 10, ItemChangeReason::BuyEnergy);
  TapJulyDay(12);
  Tap(Button("CoinOpen/ButtonCoinOpen"));
  game.WaitFor("UIShopMain");
  EXPECT_FALSE(DailyChallengeManager::Instance().IsBought(20260712));
  UIManager::Instance().CloseWindow(UINameConst::UIShop);

  // Enough coins but no lives: the day stays bought and the energy window opens.
  UserData::Instance().SetRes(ResourceId::Coin, 500, ItemChangeReason::BuyEnergy);
  EnergyModel::Instance().CostEnergy(EnergyModel::Instance().EnergyNumber(), {});
  Tap("ButtonCalender");
  TapJulyDay(12);
  Tap(Button("CoinOpen/ButtonCoinOpen"));
  game.WaitFor("UIBuyEnergy");
  EXPECT_TRUE(DailyChallengeManager::Instance().IsBought(20260712));
  EXPECT_EQ(Owned(ResourceId::Coin), 400);

  // With lives, the bought day plays at once from its own button.
  UIManager::Instance().CloseWindow(UINameConst::UIBuyEnergy);
  EnergyModel::Instance().SetEnergyFull();
  Tap("ButtonCalender");
  TapJulyDay(12);
  Tap(Button("ButtonPlay"));
  WaitForBoard(game);
  EXPECT_TRUE(LevelDataModel::Instance().IsLevelEnum(LevelEnum::Challenge));
  EXPECT_EQ(DailyChallengeManager::Instance().CurChallengeId, 20260712);
}

TEST_F(CalendarJourney, TheCloseButtonMovesBelowANotch) {
  constexpr auto kClose = "UIDailyChallengeMain/Root/TopGroup/ButtonClose";
  OpenOn(DateTime(2026, 7, 16, 10, 0, 0));
  const float plain = game.PixelOf(game.Find(kClose)).y;
  Tap(kClose);
  game.WaitForGone("UIDailyChallengeMain");

  // A notch of 80 pixels: the bar moves down by about half of it (the window is scaled to the screen), as the other
  // windows' top bars do.
  Screen::SetSafeInsets(0, 0, 0, 80);
  Tap("ButtonCalender");
  game.WaitFor("UIDailyChallengeMain");
  const float lowered = game.PixelOf(game.Find(kClose)).y - plain;
  EXPECT_GT(lowered, 20);
  EXPECT_LT(lowered, 80);
  Screen::SetSafeInsets(0, 0, 0, 0);
}

TEST_F(CalendarJourney, MonthsTurnAndTheAlbumOpensAMonthOfItsOwn) {
  OpenOn(DateTime(2026, 9, 3, 10, 0, 0));
  const auto title = [&] { return game.TextOf("UIDailyChallengeMain/Root/WindowsGroup/TopGroup/TextTitle"); };
  // The month's own title: its name as the calendar's texts give it, with the no-break space that ends it there.
  EXPECT_EQ(title(), "September\u00a0");
  EXPECT_FALSE(game.Sees("UIDailyChallengeMain/Root/WindowsGroup/TopGroup/NextButton"));
  Tap("UIDailyChallengeMain/Root/WindowsGroup/TopGroup/LastButton");
  EXPECT_EQ(title(), "August\u00a0");
  Tap("UIDailyChallengeMain/Root/WindowsGroup/TopGroup/NextButton");
  EXPECT_EQ(title(), "September\u00a0");
  Tap("UIDailyChallengeMain/Root/TopGroup/ButtonClose");
  game.WaitForGone("UIDailyChallengeMain");

  Tap("MainGroup/Collection");
  Tap("TopToggleGroup/DailyChallengeToggle");
  Tap("Row0/MiddleGroup/ButtonTip");
  game.WaitFor("UIDailyChallengeMain");
  EXPECT_EQ(title(), "July\u00a0");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(SignInRestart, KeepsTheDaysClaimedAndTheRoomsPiecePinned) {
  const auto claimAndQuit = [] {
    {
      Driver game;
      game.EnterLobby();
      LevelGroupSystem::Instance().DebugJumpLevel(GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock"));
      DailySignModel::Instance().TryClaimBonus({});
      game.Tap("CommonGetReward/Button", Driver::kPatience);
      game.Wait(2);
    }
    std::_Exit(0);
  };
  ASSERT_EXIT(claimAndQuit(), testing::ExitedWithCode(0), "");

  Driver game;
  game.EnterLobby();
  const StorageDailySign& record = DailySignModel::Record();
  EXPECT_TRUE(record.ClaimData().ValueOr(1));
  EXPECT_EQ(DailySignModel::Instance().GetDailySignState(1), DailySignModel::Claimed);
  EXPECT_TRUE(record.CurRewardDict().ContainsKey(7000411));
}

}  // namespace
}  // namespace velmora
