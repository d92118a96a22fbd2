#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/node_search.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/faults.h"
#include "engine/core/frame_notes.h"
#include "engine/data/preferences.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/solid_renderer.h"
#include "engine/scene/engine.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "journeys/killed_run.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/audio/audio_engine.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

// From the home's tab of the mode, through its lobby and the prepare window, into the level's play.
void StartFromTheTab(Driver& game) {
  // The home takes no tab while it is still arriving.
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.Tap("UIMain/Root/LevelButton", 10);
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
}

class TMatchJourney : public EngineTest {
 protected:
  // The gift offers, which have journeys of their own, have shown today.
  TMatchJourney() {
    game.EnterLobby();
    TMatchPlayer::MarkGiftOffersShown();
  }

  void StartFromTheTab() { velmora::StartFromTheTab(game); }

  static bool ShowsGuide(const char* guide) {
    const Ref<GuideView> view = GuideView::Get();
    return view && view->Row()->GuideId == guide;
  }

  // Level 1, played from the tab, with the question before leaving opened over its first guide.
  void AskToLeaveOverTheFirstGuide() {
    RcModel::StorageTMatch().SetMainLevel(1);
    StartFromTheTab();
    game.WaitUntil("the first guide", [] { return ShowsGuide("GUIDE_101"); }, 5);
    IFRcLevelInterruptController::Open({});
  }

  // Its item, tapped, leads on to the second guide.
  void FollowTheFirstGuide(double patience) {
    game.WaitUntil("the first guide again", [] { return ShowsGuide("GUIDE_101"); }, patience);
    const Ref<Node> item = MatchGuideSubSystemTM::Instance().GetTarget(GuideTargetTypeTM::MatchItemTripleOfOne, "71");
    ASSERT_TRUE(item);
    TMatchPlayer::TapNode(*item, [&] { game.Step(); });
    game.WaitUntil("the second guide", [] { return ShowsGuide("GUIDE_102"); }, 5);
  }

  Driver game;
};

// An apple taken in level 1 before the first guide shows: the guide after it points at an apple still lying, which a
// tap takes, rather than at the one in the bar, where no finger reaches under a guide that lets nothing else be
// touched.
TEST_F(TMatchJourney, AnAppleTakenBeforeTheFirstGuideShowsLeavesTheNextGuidePointingAtOneStillLying) {
  RcModel::StorageTMatch().SetMainLevel(1);
  StartFromTheTab();
  ASSERT_FALSE(GuideView::Get());
  MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
  const Ref<Node> taken = guides.GetTarget(GuideTargetTypeTM::MatchItemTripleOfTwo, "71");
  ASSERT_TRUE(taken);
  TMatchPlayer::TapNode(*taken, [&] { game.Step(); });
  game.WaitUntil("the second guide", [] { return ShowsGuide("GUIDE_102"); }, 5);
  const Ref<Node> pointed = guides.GetTarget(GuideTargetTypeTM::MatchItemTripleOfTwo, "71");
  ASSERT_TRUE(pointed);
  EXPECT_NE(pointed.Get(), taken.Get());
  TMatchPlayer::TapNode(*pointed, [&] { game.Step(); });
  game.WaitUntil("the guide after the second apple", [] { return !ShowsGuide("GUIDE_102"); }, 5);
}

TEST_F(TMatchJourney, ALevelStartedFromTheTabIsWonByTapsAndTheWinLeadsBackToTheLobby) {
  RcModel::StorageTMatch().SetMainLevel(2);
  const int lives = ItemModel::Instance().GetNum(RcModel::kTMTicket);
  StartFromTheTab();
  EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kTMTicket), lives - RcModel::Instance().GetTicketNumToStart());
  ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
  game.WaitFor("UISettlementSuccess", 5);
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 3);
  game.Tap("UISettlementSuccess/Root/PlayButton");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  game.WaitFor("UIMain/Root/LevelButton", 10);
}

class TMatchKilledWin : public EngineTest {
 protected:
  static int Stars() { return RcModel::StorageTMatch().StarChestTM().TotalStars(); }

  // From the lobby into level 2 by the tab, the stars held before it written to `before`.
  static void StartLevelTwoNotingTheStars(Driver& game, const std::filesystem::path& before) {
    game.EnterLobby();
    TMatchPlayer::MarkGiftOffersShown();
    RcModel::StorageTMatch().SetMainLevel(2);
    StartFromTheTab(game);
    std::ofstream(before) << Stars();
  }

  // From the home's tab into the lobby, whose steps after a win are left to run.
  static void ToTheLobby(Driver& game) {
    game.EnterLobby();
    TMatchPlayer::MarkGiftOffersShown();
    // What the home pops at a start is put away first; a start after the mode's level comes back to the mode.
    game.Wait(1.5);
    CloseWindowsBut(game);
    if (!RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby))
      game.Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
    TMatchLobby::WaitForTheLobby(game);
  }

  // Level 2 played to its win and the game killed right after the frame that first shows its win window, with no save
  // forced, its writes in the background slowed where asked; then the next start's lobby, which holds the level won,
  // and `atTheLobby` given the player's stars before the win.
  static void KillAsTheWinShowsAndComeBack(const std::filesystem::path& folder, bool slowDisk,
                                           const std::function<void(int stars)>& atTheLobby) {
    std::array<int, 1> shown{};
    int stars = -1;
    const std::filesystem::path file = folder / "shown-at-the-kill";
    const std::filesystem::path before = folder / "stars-before-the-win";
    const auto held = [] { return std::array{RcModel::StorageTMatch().MainLevel()}; };
    PlayAndKill(
        [&](Driver& game) {
          StartLevelTwoNotingTheStars(game, before);
          if (slowDisk) SlowWritesInTheBackground();
          KillAsItShows<1>(game, "UISettlementSuccess", file, held(), held);
          TMatchPlayer::PlayWithHud([&] { game.Step(); });
          game.Wait(5);
        },
        [](Driver&) {});
    ASSERT_TRUE(std::ifstream(before) >> stars);
    std::array<int, 1> level{};
    std::ifstream in(file);
    in >> level[0] >> shown[0];
    ASSERT_TRUE(in) << "the game was not killed as the win window showed";
    ASSERT_EQ(shown[0], 3);

    Driver game;
    ToTheLobby(game);
    EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), shown[0]) << "the level won";
    atTheLobby(stars);
  }
};

// A level won, and the game killed as the win is saved, before its window shows: the lobby at the next start pays the
// win's stars, and once.
TEST_F(TMatchKilledWin, AWinSavedBeforeItsWindowShowsIsPaidByTheLobbyAtTheNextStartOnce) {
  const std::filesystem::path before = TestFolder() / "stars-before-the-win";
  const auto dieAsTheWinIsSaved = [&] {
    std::atomic<bool> dying = false;
    Faults::OnStep([&](Faults::Step step, std::string_view) {
      if (step == Faults::Step::Saved && dying) raise(SIGKILL);
    });
    Driver game;
    StartLevelTwoNotingTheStars(game, before);
    TMatchPlayer::PlayWithHud([&] {
      game.Step();
      // The save that the game makes within a second of a change, made at the first frame of the win.
      if (RcModel::StorageTMatch().MainLevel() == 3 && !game.Sees("UISettlementSuccess")) {
        dying = true;
        StorageManager::Instance().SaveToLocal();
        Preferences::SaveNow();
      }
    });
    _exit(0);
  };
  ASSERT_EXIT(dieAsTheWinIsSaved(), testing::KilledBySignal(SIGKILL), "");
  int stars = -1;
  ASSERT_TRUE(std::ifstream(before) >> stars);

  int paid = 0;
  {
    Driver game;
    ToTheLobby(game);
    ASSERT_EQ(RcModel::StorageTMatch().MainLevel(), 3) << "the win was kept";
    paid = Stars() - stars;
    EXPECT_GT(paid, 0) << "the win's stars were paid";
  }
  Driver game;
  ToTheLobby(game);
  EXPECT_EQ(Stars(), stars + paid) << "and not again";
}

// A level won and the game killed as its win window first shows: the next start has the level won, and its lobby pays
// the win's stars.
TEST_F(TMatchKilledWin, AWinKilledAsItsWindowFirstShowsIsKeptAndItsStarsPaid) {
  KillAsTheWinShowsAndComeBack(TestFolder(), false, [](int stars) { EXPECT_GT(Stars(), stars) << "the win's stars"; });
}

// The same on a slow disk, whose writes in the background are still under way as the window first shows: the level
// is on the disk before its window is drawn, as a tile or screw level's is.
TEST_F(TMatchKilledWin, AWinKilledAsItsWindowFirstShowsOnASlowDiskIsKept) {
  KillAsTheWinShowsAndComeBack(TestFolder(), true, [](int) {});
}

// A level won, its win window left for the lobby, and the game killed as the lobby's step that pays the win's stars is
// saved as done: the stars are kept with it.
TEST_F(TMatchKilledWin, TheLobbysStepThatPaysTheStarsIsSavedAsDoneOnlyWithThem) {
  const std::filesystem::path before = TestFolder() / "stars-before-the-win";
  const auto dieAsTheStepIsSaved = [&] {
    Driver game;
    StartLevelTwoNotingTheStars(game, before);
    TMatchPlayer::PlayWithHud([&] { game.Step(); });
    game.Tap(game.WaitFor("UISettlementSuccess/Root/PlayButton", 5));
    game.WaitUntil(
        "the lobby's step of the stars",
        [] { return Preferences::GetInt(RcLobTaskSystem::kResultExecuteStar, 0) == 1; }, 15);
    // What the store holds as the step is marked reaches the disk, and the game dies.
    Preferences::SaveNow();
    raise(SIGKILL);
  };
  ASSERT_EXIT(dieAsTheStepIsSaved(), testing::KilledBySignal(SIGKILL), "");
  int stars = -1;
  ASSERT_TRUE(std::ifstream(before) >> stars);

  Driver game;
  ToTheLobby(game);
  ASSERT_EQ(RcModel::StorageTMatch().MainLevel(), 3) << "the win was kept";
  EXPECT_GT(Stars(), stars) << "the win's stars were kept with their step";
}

// A player long past the tile levels' interstitials meets none in the 3D mode's first levels, nor its offer to remove
// them. A win compares the level it leads to with the mode's own unlock level, a loss the level lost.
TEST_F(TMatchJourney, TheModesFirstLevelsBringNoInterstitialNorTheOfferToRemoveThem) {
  const GlobalConfigManager& configs = GlobalConfigManager::Instance();
  const int unlock = configs.GetNumValue("TMInterstitialUnlockLevel");
  const int offer = configs.GetNumValue("TMNoadUnlockLevel");
  ASSERT_GT(std::min(unlock, offer), 3) << "the mode's first levels are free of ads";
  DriveAds::WatchAllUnseen(game);
  LevelGroupSystem::Instance().DebugJumpLevel(40);
  const auto row = AdConfigHandle::Instance().GetInterstitialAd(RcModel::kWinInterstitialPlacement);
  ASSERT_TRUE(row);
  const auto played = [] { return StorageManager::GetStorage<StorageHome>()->AdData().PlayedInterstitalToday(); };
  TMatchLobby::Enter(game, 2);
  // The weekly challenge opens on the way, at its own unlock level.
  const auto closeTheWeek = [&] {
    if (!game.CanTap("UIWeekChallenge/Root/CloseButton")) return false;
    game.Tap("UIWeekChallenge/Root/CloseButton");
    return true;
  };

  struct Case {
    int level;
    bool win;
    int interstitials;  // so far today
  };
  for (const Case& next : {Case{2, true, 0}, {unlock - 1, false, 0}, {unlock, false, 1}}) {
    SCOPED_TRACE(fmt::format("level {}", next.level));
    game.Skip(std::max(row->AdOpenTime, row->AdsMinInterval) + 1);
    ASSERT_TRUE(AdSubSystem::Instance().CanPlayInterstitial(next.win ? RcModel::kWinInterstitialPlacement
                                                                     : RcModel::kFailInterstitialPlacement));
    RcModel::StorageTMatch().SetMainLevel(next.level);
    TMatchLobby::StartALevel(game);
    if (next.win) {
      ASSERT_TRUE(TMatchLobby::WinAndReturn(game, closeTheWeek));
    } else {
      TMatchLobby::GiveUpAndReturn(game, closeTheWeek);
    }
    EXPECT_EQ(played(), next.interstitials);
    EXPECT_EQ(game.Sees("UIMain/Root/Right/RightArea/Viewport/Content/Entrance_TMAds"),
              RcModel::Instance().GetMainLevel() >= offer)
        << "the offer to remove the ads";
  }
}

// The level's own music plays through the passage into the level and goes on alone: no tile level's tune follows it.
TEST_F(TMatchJourney, ALevelPlaysItsOwnMusicAndNoTileTune) {
  RcModel::StorageTMatch().SetMainLevel(2);
  StartFromTheTab();
  // Past every fade of the passage.
  game.Wait(2.5);
  const Audio::AudioManager& channels = Audio::AudioManager::Instance();
  const AudioClipPtr own = ResourcesManager::Instance().LoadResource<AudioClip>(StateRc::kLevelMusic);
  ASSERT_TRUE(own);
  const Audio::AudioPtr playing = channels.GetMusicAudio(own);
  ASSERT_TRUE(playing) << "the level's music is not in the channel";
  EXPECT_TRUE(playing->Playing());
  EXPECT_GT(playing->Volume(), 0.9f);
  for (const int id : LevelDataModel::Instance().MusicIds()) {
    const std::string name = GlobalConfigManager::Instance().GetSoundName(id);
    const AudioClipPtr tile = AudioManager::Instance().LoadAudio(AudioType::MUSIC, name);
    const Audio::AudioPtr tune = tile ? channels.GetMusicAudio(tile) : nullptr;
    EXPECT_FALSE(tune && tune->Playing()) << name << " plays in the 3D level";
  }
}

// After a change of language the game starts again on the mode's home, and its tabs take taps at once. A tab tapped
// while the level starts belongs to the home that the level is about to hide: it must not take the level down.
TEST_F(TMatchJourney, AHomeTabTappedWhileALevelStartsLeavesTheLevelToPlay) {
  RcModel::StorageTMatch().SetMainLevel(2);
  // The home remembers the mode's tab as the last one shown.
  StorageManager::GetStorage<StorageHome>()->SetLastuitype(static_cast<int>(UIType::TMHome));
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap("ButtonSetPar/ButtonSet", 10);
  game.Tap("UIPopupSet/LanguageButton");
  game.Tap("UIPopupLanguage/=Deutsch");
  game.Tap("UIPopupLanguage/OKButton");
  game.WaitUntil(
      "the game to start again in German",
      [] {
        return LocalizationManager::Instance().GetCurrentLocale() == "de" &&
               SceneFsm::Instance().GetCurrSceneType() == StatusType::Home;
      },
      60);
  const Ref<Node> tileTab = game.WaitFor("UIHomeMain/Root/BottomGroup/Middle/Tile", 60);
  const Vec2 tileTabPixel = game.PixelOf(tileTab);
  game.Tap("UIMain/Root/LevelButton", 20);
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  game.WaitUntil("the level's HUD", [] { return static_cast<bool>(IFRcMainController::Opened()); }, 5);
  EXPECT_TRUE(game.Sees("UIRoot/Canvas/TouchBlock"));
  game.TapAt(tileTabPixel);
  game.WaitUntil(
      "the level's play",
      [] {
        if (!MatchStateSystemTM::HasInstance()) return false;
        const auto* state = MatchStateSystemTM::Instance().CurrentState();
        return state && state->Types() == TcStateTypes::Play;
      },
      15);
  EXPECT_TRUE(RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatch));
  game.WaitUntil(
      "the level's scene", [] { return SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::TM; }, 5);
  // Once the level shows, the interface takes touches again.
  EXPECT_FALSE(game.Sees("UIRoot/Canvas/TouchBlock"));
}

// The question, answered by taps: the guide steps aside until it has gone, and then points at its item again.
TEST_F(TMatchJourney, AGuideToAnItemStepsAsideForAWindowOverTheLevel) {
  AskToLeaveOverTheFirstGuide();
  game.Tap("UISettlementInterrupt/Root/StayButton");
  game.WaitForGone("UISettlementInterrupt");
  FollowTheFirstGuide(5);
}

// Left by the question, the level takes the guide's item with it: the guide does not point at nothing in the lobby,
// and shows again on its item when the level is played again.
TEST_F(TMatchJourney, AGuideToAnItemWaitsInTheLobbyWhenTheLevelIsLeft) {
  AskToLeaveOverTheFirstGuide();
  game.Tap("UISettlementInterrupt/Root/QuitButton");
  game.Tap("UISettlementFail/Root/BGGroup/CloseButton", 5);
  game.WaitFor("UIMain/Root/LevelButton", 15);
  game.Wait(3);
  EXPECT_FALSE(GuideView::Get()) << "a guide over the lobby";
  game.Tap("UIMain/Root/LevelButton", 10);
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  FollowTheFirstGuide(15);
}

TEST_F(TMatchJourney, LevelOnesGuidesAreFollowedByTapsOnTheirItemsWhileTheClockStands) {
  RcModel::StorageTMatch().SetMainLevel(1);
  StartFromTheTab();
  // Its nine items stand in three rows of three, the guided kind first. The row by the bar stands where it was laid
  // out; in a box shallower than the rows were laid out for, the two behind it close up towards it, in front of the
  // back wall.
  const auto& items = MatchItemSystemTM::Instance().Items();
  ASSERT_EQ(items.size(), 9u);
  const Vec2 rows[9] = {{-1.81f, 1.69f}, {0, 1.69f},       {1.81f, 1.69f}, {-1.87f, -0.55f}, {0, -0.55f},
                        {1.87f, -0.55f}, {-1.93f, -2.67f}, {0, -2.67f},    {1.93f, -2.67f}};
  const auto depth = [&](size_t i) { return items[i]->obj()->Position().z; };
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_NEAR(items[i]->obj()->Position().x, rows[i].x, 0.2f) << i;
    EXPECT_NEAR(depth(i), depth(i / 3 * 3), 0.2f) << i << " stands out of its row";
    EXPECT_EQ(items[i]->Id() == 71, i < 3) << i;
  }
  EXPECT_NEAR(depth(6), rows[6].y, 0.2f);
  EXPECT_GT(depth(3), depth(6) + 1);
  EXPECT_GT(depth(0), depth(3) + 1);
  EXPECT_LE(depth(0), std::min(rows[0].y, MatchEnvSystemTM::Instance().SceneBoundMax.z - 0.5f) + 0.2f);
  const auto showing = [&](const char* guide) {
    game.WaitUntil(
        guide,
        [&] {
          const Ref<GuideView> view = GuideView::Get();
          return view && view->Row()->GuideId == guide;
        },
        5);
  };
  const auto followApple = [&](const char* guide, GuideTargetTypeTM step) {
    showing(guide);
    // The clock stands while the guide shows.
    const float left = RcSystem::LevelCtl->LevelData().LastTimes;
    game.Wait(0.5);
    EXPECT_EQ(RcSystem::LevelCtl->LevelData().LastTimes, left) << guide;
    const auto& target = MatchGuideSubSystemTM::Instance().GetTarget(step, "71");
    ASSERT_TRUE(target) << guide;
    // The guide's hole lets a finger through to its item: nothing of the interface lies over it there.
    const Vec3 screen = MatchEnvSystemTM::Instance().tMatchCamera->WorldToScreenPoint(target->Position());
    const RaycastHit over = EventSystem::Raycast({screen.x, screen.y});
    EXPECT_TRUE(!over || !over.node->RectOrNull()) << guide << " under " << over.node->Path();
    TMatchPlayer::TapNode(*target, [&] { game.Step(); });
    game.Wait(0.6);
  };
  followApple("GUIDE_101", GuideTargetTypeTM::MatchItemTripleOfOne);
  followApple("GUIDE_102", GuideTargetTypeTM::MatchItemTripleOfTwo);
  // With two apples in the bar, the targets and the middle of the box follow, each finished by a tap anywhere. The
  // apples' goal, one apple short, still stands under the first of them.
  showing("GUIDE_104");
  const Ref<IFRcMainController> hud = IFRcMainController::Opened();
  ASSERT_TRUE(hud);
  ASSERT_EQ(hud->Tasks.size(), 1u);
  EXPECT_EQ(hud->Tasks[0].Cnt, 1);
  ASSERT_TRUE(hud->Tasks[0].Obj);
  EXPECT_TRUE(hud->Tasks[0].Obj->ActiveInHierarchy());
  game.TapAt({384, 1200});
  showing("GUIDE_105");
  // The clock's words stand clear of the two apples in the bar.
  game.Wait(1);
  const Ref<Node> words = game.Find("UIGuide/NPCText/BgImage");
  ASSERT_TRUE(words);
  const Rect panel = NodeSearch::ScreenArea(*words);
  int parts = 0;
  for (const GuideTargetTypeTM step :
       {GuideTargetTypeTM::MatchItemTripleOfOne, GuideTargetTypeTM::MatchItemTripleOfTwo}) {
    const Ref<Node> apple = MatchGuideSubSystemTM::Instance().GetTarget(step, "71");
    ASSERT_TRUE(apple);
    for (const Ref<SolidRenderer>& part : apple->GetAllInChildren<SolidRenderer>()) {
      ++parts;
      EXPECT_FALSE(panel.Overlaps(part->ScreenArea(*MatchEnvSystemTM::Instance().tMatchCamera)));
    }
  }
  EXPECT_GT(parts, 0);
  game.TapAt({384, 1200});
  // Nothing is saved before the third apple: a level left here teaches again from its start.
  EXPECT_FALSE(RcModel::StorageTMatch().Guide().GuideFinished().ContainsKey("GUIDE_104"));
  followApple("GUIDE_103", GuideTargetTypeTM::MatchItemTripleOfThree);
  game.WaitUntil("no guide", [] { return !GuideView::Get(); }, 5);
  for (const char* guide : {"GUIDE_101", "GUIDE_102", "GUIDE_103", "GUIDE_104", "GUIDE_105"})
    EXPECT_TRUE(RcModel::StorageTMatch().Guide().GuideFinished().ContainsKey(guide)) << guide;
}

// A press on a guide that any press ends is the guide's alone: held on the last apple as the targets' guide ends,
// it takes nothing from the pile when it lifts, and the guides that follow still show, the last of them still pointing
// at that apple, which its own tap then takes.
TEST_F(TMatchJourney, APressThatEndsAGuideOfLevelOneTakesNoItemBeneath) {
  RcModel::StorageTMatch().SetMainLevel(1);
  StartFromTheTab();
  MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
  const auto lying = [] {
    return std::ranges::count_if(MatchItemSystemTM::Instance().Items(),
                                 [](const auto& item) { return item->OperState == RcBaseItem::OperStateType::Scene; });
  };
  for (const auto step : {GuideTargetTypeTM::MatchItemTripleOfOne, GuideTargetTypeTM::MatchItemTripleOfTwo}) {
    game.WaitUntil("a guide to an apple", [&] { return GuideView::Get() && guides.GetTarget(step, "71"); }, 5);
    TMatchPlayer::TapNode(*guides.GetTarget(step, "71"), [&] { game.Step(); });
    game.Wait(0.6);
  }
  game.WaitUntil("the targets' guide", [] { return ShowsGuide("GUIDE_104"); }, 5);
  const Ref<Node> last = guides.GetTarget(GuideTargetTypeTM::MatchItemTripleOfThree, "71");
  ASSERT_TRUE(last);
  ASSERT_EQ(lying(), 7);
  // Held a moment, as a finger rests, past the frames in which the next guide takes over.
  const Vec3 point = MatchEnvSystemTM::Instance().tMatchCamera->WorldToScreenPoint(last->Position());
  Input::InjectPointerDown({point.x, point.y});
  game.Wait(0.3);
  Input::InjectPointerUp({point.x, point.y});
  game.Wait(0.6);
  EXPECT_EQ(lying(), 7) << "under " << guides.GetCurGuideId();
  game.WaitUntil("the box and clock's guide", [] { return ShowsGuide("GUIDE_105"); }, 15);
  game.TapAt({384, 1200});
  game.WaitUntil("the last apple's guide", [] { return ShowsGuide("GUIDE_103"); }, 15);
  EXPECT_EQ(guides.GetTarget(GuideTargetTypeTM::MatchItemTripleOfThree, "71").Get(), last.Get());
  EXPECT_EQ(lying(), 7);
  TMatchPlayer::TapNode(*last, [&] { game.Step(); });
  game.WaitFor("UISettlementSuccess/Root/PlayButton", 10);
  EXPECT_TRUE(RcModel::StorageTMatch().Guide().GuideFinished().ContainsKey("GUIDE_105"));
}

TEST_F(TMatchJourney, ATimeOutIsGivenUpAndTheFailWindowGoesBackToTheLobby) {
  RcModel::StorageTMatch().SetMainLevel(2);
  StartFromTheTab();
  RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  game.WaitFor("UISettlementTimeout", 5);
  game.Tap("UISettlementTimeout/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton");
  game.Tap("UISettlementInterrupt/Root/QuitButton");
  game.WaitFor("UISettlementFail", 5);
  const Ref<IFRcFailController> fail = UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcFailController>();
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->FailReason(), kFailTimeout);
  game.Tap("UISettlementFail/Root/BGGroup/CloseButton");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), 2);
}

// The won and the lost level's windows take a tap on the dimmed screen beside them as their close, back to the lobby;
// a tap on the window itself, off its buttons, on its face or on the ribbon of its title, leaves it open.
class TMatchResultWindowTaps : public TMatchJourney, public testing::WithParamInterface<bool> {};

TEST_P(TMatchResultWindowTaps, ATapBesideItLeavesForTheLobbyAndOneOnItDoesNothing) {
  const bool won = GetParam();
  const std::string window = won ? "UISettlementSuccess" : "UISettlementFail";
  RcModel::StorageTMatch().SetMainLevel(2);
  StartFromTheTab();
  if (won) {
    ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
  } else {
    TMatchPlayer::LoseLevel(game);
    game.Tap("UISettlementInsufficientSpace/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton", 5);
    game.Tap("UISettlementInterrupt/Root/QuitButton");
  }
  game.WaitFor(window + "/Root/PlayButton", 5);
  game.Wait(1);
  // Areas on the screen count from its foot, a finger's pixels from its top.
  const auto pixel = [](float x, float fromFoot) { return Vec2(x, Screen::Size().y - fromFoot); };
  const Rect panel = NodeSearch::ScreenArea(*game.Find(window + "/Root"));
  const Rect ribbon = NodeSearch::ScreenArea(*game.Find(window + (won ? "/Root/Ribbon" : "/Root/Title_ReplaceDiff")));
  ASSERT_GT(ribbon.YMax(), panel.YMax()) << "the ribbon stands over the panel's top";
  const std::pair<std::string, Vec2> onIt[] = {
      {"its face", pixel(panel.x + 40, panel.Center().y)},
      {"the middle of its face", pixel(panel.Center().x, panel.Center().y)},
      {"its ribbon above the face", pixel(ribbon.Center().x, ribbon.YMax() - 8)}};
  for (const auto& [where, at] : onIt) {
    game.TapAt(at);
    game.Wait(1);
    ASSERT_TRUE(game.Sees(window + "/Root/PlayButton")) << "a tap on " << where << " closed it";
  }
  game.TapAt(pixel(panel.Center().x, panel.y - 60));
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  game.WaitForGone(window, 5);
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), won ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(TMatchJourney, TMatchResultWindowTaps, testing::Bool(),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

// The lobby's camera and the union of the island's pieces on the screen, in pixels; nothing while it is not drawn.
std::optional<std::pair<Vec3, Rect>> IslandInSight() {
  for (Camera* camera : Camera::All()) {
    if (camera->OwnNode().Name() != "LobbyCamera" || !camera->OwnNode().ActiveInHierarchy()) continue;
    const Ref<Node> pieces = camera->OwnNode().Parent() ? camera->OwnNode().Parent()->Child("Pieces") : nullptr;
    if (!pieces) continue;
    std::optional<Rect> area;
    for (Node* piece : pieces->ChildSpan()) {
      const Ref<SolidRenderer> renderer = piece->Get<SolidRenderer>();
      if (!renderer || !piece->ActiveInHierarchy()) continue;
      const Rect one = renderer->ScreenArea(*camera);
      area = area ? Rect::FromMinMax(Vec2(std::min(area->x, one.x), std::min(area->y, one.y)),
                                     Vec2(std::max(area->XMax(), one.XMax()), std::max(area->YMax(), one.YMax())))
                  : one;
    }
    if (area) return std::pair{camera->OwnNode().Position(), *area};
  }
  return std::nullopt;
}

// Back from a lost level, the island is in view in every frame that draws it, while the fail window fades and the
// home's page is still parked beside the screen, and the frame that brings the page in frames it where it then stays.
TEST(TMatchLobbyReturn, TheIslandStaysInViewFromTheFailWindowToTheLobby) {
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(2);
  StartFromTheTab(game);
  RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  game.Tap("UISettlementTimeout/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton", 5);
  game.Tap("UISettlementInterrupt/Root/QuitButton");
  game.WaitFor("UISettlementFail", 5);
  int frame = 0, drawn = 0;
  std::vector<int> outOfView;
  std::optional<Vec3> cameraAsTheLobbyArrives;
  game.AfterEachFrame([&] {
    ++frame;
    const auto island = IslandInSight();
    if (!island) return;
    ++drawn;
    const Rect screen{0, 0, Screen::Size().x, Screen::Size().y};
    if (!screen.Contains(island->second.Center())) outOfView.push_back(frame);
    if (!cameraAsTheLobbyArrives && SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::BackHomeFromTM)
      cameraAsTheLobbyArrives = island->first;
  });
  game.Tap("UISettlementFail/Root/BGGroup/CloseButton");
  game.WaitUntil("the lobby's home",
                 [] { return SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::BackHomeFromTM; });
  game.Step(10);
  game.AfterEachFrame(nullptr);
  EXPECT_GT(drawn, 10);
  EXPECT_EQ(outOfView, std::vector<int>{}) << "frames after the tap that draw the island out of view";
  const auto settled = IslandInSight();
  ASSERT_TRUE(settled && cameraAsTheLobbyArrives);
  EXPECT_EQ(*cameraAsTheLobbyArrives, settled->first) << "the island moves after the lobby's first whole frame";
}

// On the way home from a won level the island's picture is drawn ahead while the level still shows, and the lobby's
// page comes in only after it: the island is framed for the lobby before its picture is drawn, so that the lobby's
// first frame finds the camera where the picture was drawn and copies it in, and the island stands where the lobby
// framed it before the level.
TEST(TMatchLobbyReturn, TheIslandIsFramedForTheLobbyBeforeItsPictureIsDrawnAheadAfterAWin) {
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(2);
  using View = std::pair<float, Vec3>;
  const auto island = [](const std::vector<Camera*>& cameras) -> std::optional<View> {
    for (const Camera* camera : cameras) {
      if (camera->OwnNode().Name() == "LobbyCamera" && camera->OwnNode().ActiveInHierarchy())
        return View{camera->OrthographicSize(), camera->OwnNode().Position()};
    }
    return std::nullopt;
  };
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  game.Step(10);
  const std::optional<View> beforeTheLevel = island(Camera::All());
  ASSERT_TRUE(beforeTheLevel);
  game.Tap("UIMain/Root/LevelButton");
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
  ASSERT_TRUE(TMatchPlayer::PlayWithHud([&] { game.Step(); }));
  game.WaitFor("UISettlementSuccess", 5);
  int heldFrames = 0;
  std::optional<View> drawnAhead, asTheLobbyArrives;
  game.AfterEachFrame([&] {
    if (const auto ahead = island(Camera::Ahead())) {
      ++heldFrames;
      drawnAhead = ahead;
    }
    if (!asTheLobbyArrives && SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::BackHomeFromTM)
      asTheLobbyArrives = island(Camera::All());
  });
  game.Tap("UISettlementSuccess/Root/PlayButton");
  game.WaitUntil("the lobby's home",
                 [] { return SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::BackHomeFromTM; });
  game.Step(10);
  game.AfterEachFrame(nullptr);
  EXPECT_GE(heldFrames, Rendering::kViewBands);
  ASSERT_TRUE(drawnAhead && asTheLobbyArrives);
  EXPECT_NE(drawnAhead->first, 0.f);
  EXPECT_EQ(*drawnAhead, *asTheLobbyArrives) << "the island drawn ahead for another view than the lobby shows";
  EXPECT_EQ(*asTheLobbyArrives, *beforeTheLevel);
  EXPECT_EQ(island(Camera::All()), beforeTheLevel);
}

// A full bar's offer given up stands aside for the question whether to quit, so that one title shows; staying brings
// the offer back as it was.
TEST_F(TMatchJourney, AFullBarsOfferStandsAsideForTheQuestionWhetherToQuit) {
  constexpr auto kOffer = "UISettlementInsufficientSpace/Root/Root2/layout2/BGL_ReplaceDiff";
  RcModel::StorageTMatch().SetMainLevel(2);
  StartFromTheTab();
  TMatchPlayer::LoseLevel(game);
  game.Tap(std::string(kOffer) + "/Top/CloseButton", 5);
  game.WaitFor("UISettlementInterrupt/Root/StayButton", 5);
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees(kOffer)) << "the offer's ribbon shows around the question's";
  game.Tap("UISettlementInterrupt/Root/StayButton");
  game.WaitForGone("UISettlementInterrupt", 5);
  game.WaitUntil("the offer back", [&] { return game.CanTap(std::string(kOffer) + "/Button/PlayButton"); }, 5);
}

// A level's third continue gives a clock and a broom. Each of the offer's cells shows the boost that it gives,
// whichever place its sheet lists it in, and the clock shown is the time given.
class TMatchThirdContinue : public TMatchJourney, public testing::WithParamInterface<bool> {};

TEST_P(TMatchThirdContinue, ShowsInEachCellTheBoostItGives) {
  const bool timeOut = GetParam();
  const std::string offer = std::string(timeOut ? "UISettlementTimeout" : "UISettlementInsufficientSpace") +
                            "/Root/Root2/layout2/BGL_ReplaceDiff/";
  const std::string play = offer + (timeOut ? "GameObject" : "Button") + "/PlayButton";
  const std::vector<std::pair<std::string, std::string>> cells =
      timeOut ? std::vector<std::pair<std::string, std::string>>{{"tm_clock", "+30s"}, {"tm_broom", "X1"}}
              : std::vector<std::pair<std::string, std::string>>{{"tm_broom", "X1"}, {"tm_clock", "+30s"}};
  constexpr int kThirdPrice = 900;
  RcModel::StorageTMatch().SetMainLevel(2);
  ItemModel::Instance().PayAndGet(RcModel::kTMCash, kThirdPrice);
  StartFromTheTab();
  MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel = 2;
  if (timeOut) {
    RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  } else {
    TMatchPlayer::LoseLevel(game);
  }
  game.WaitUntil("the third continue's offer", [&] { return game.CanTap(play); }, 5);
  for (size_t i = 0; i < cells.size(); ++i) {
    const Ref<Node> cell = game.Find(offer + "Top/InsideGroup/PropGroup/Item" + std::to_string(i + 1));
    ASSERT_TRUE(cell && cell->ActiveInHierarchy()) << i;
    EXPECT_EQ(cell->Child<Image>("Icon")->GetSprite()->name, cells[i].first) << i;
    EXPECT_EQ(cell->Child<Text>("Text")->GetText(), cells[i].second) << i;
  }
  const int cash = ItemModel::Instance().GetNum(RcModel::kTMCash);
  const float left = RcSystem::LevelCtl->LevelData().LastTimes;
  game.Tap(play);
  game.WaitForGone(timeOut ? "UISettlementTimeout" : "UISettlementInsufficientSpace", 5);
  game.Step(5);
  EXPECT_EQ(ItemModel::Instance().GetNum(RcModel::kTMCash), cash - kThirdPrice);
  EXPECT_GE(RcSystem::LevelCtl->LevelData().LastTimes, left + 29) << "the clock shown was not the time given";
}

INSTANTIATE_TEST_SUITE_P(TMatchJourney, TMatchThirdContinue, testing::Bool(),
                         [](const auto& info) { return info.param ? "TimeOut" : "FullBar"; });

// Whether any of the level's items is drawn.
bool PileShows() {
  if (!MatchItemSystemTM::HasInstance()) return false;
  return std::ranges::any_of(MatchItemSystemTM::Instance().Items(), [](const auto& item) {
    const Ref<SolidRenderer> renderer = item->obj() ? item->obj()->template Get<SolidRenderer>() : nullptr;
    return renderer && renderer->Enabled();
  });
}

void DrawTheScreen() { Rendering::DrawToTexture(); }

// The pictures printed on the items go to the renderer while the pile falls unseen: the frame that first shows the
// pile draws all of it, and hands none of them over.
TEST(TMatchLevelStart, HandsNoneOfTheItemsPicturesToTheRendererOnceThePileShows) {
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(2);
  Engine::Instance().AddSystem(FramePhase::Draw, DrawTheScreen);
  FrameNotes::Listen(true);
  int shown = 0;
  int handedUnseen = 0;
  std::vector<std::string> handedInView;
  game.AfterEachFrame([&] {
    const bool pile = PileShows();
    shown += pile;
    for (std::string& note : FrameNotes::Take()) {
      if (!note.starts_with("picture RcItem_")) continue;
      if (pile) {
        handedInView.push_back(std::move(note));
      } else {
        ++handedUnseen;
      }
    }
  });
  StartFromTheTab(game);
  game.Wait(0.5);
  EXPECT_GT(shown, 0);
  // The prints are noted as they are handed over, so that none seen in view means none handed there.
  EXPECT_GT(handedUnseen, 0);
  EXPECT_EQ(handedInView, std::vector<std::string>{});
  game.AfterEachFrame(nullptr);
  FrameNotes::Listen(false);
  Engine::Instance().RemoveSystem(FramePhase::Draw, DrawTheScreen);
}

// The pile comes to rest unseen: the first frame that shows it shows it asleep, and showing it wakes none of it.
TEST(TMatchLevelStart, ThePileShowsAtRestAndShowingItWakesNone) {
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(2);
  int shownFrames = 0;
  int items = 0;
  std::vector<int> awake;
  game.AfterEachFrame([&] {
    if (!PileShows()) return;
    ++shownFrames;
    items = static_cast<int>(MatchItemSystemTM::Instance().Items().size());
    int moving = 0;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      const Ref<Rigidbody> body = item->Body();
      moving += body && !body->IsSleeping();
    }
    if (awake.size() < 10) awake.push_back(moving);
  });
  StartFromTheTab(game);
  game.Wait(0.5);
  game.AfterEachFrame(nullptr);
  EXPECT_GT(shownFrames, 10);
  EXPECT_GT(items, 0);
  EXPECT_EQ(awake, std::vector<int>(awake.size(), 0)) << "bodies awake in the first frames that show the pile";
}

// The HUD is readied while the level is entered: the frame that first shows it, beside the level's scene, draws none of
// its letters. At level 7 two boosters show their counts and two their locks; the player has bought the adverts away,
// so that no banner comes in with the HUD, with letters of its own.
TEST(TMatchLevelStart, TheHudsFirstFrameFindsItsLettersDrawn) {
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(7);
  StorageManager::GetStorage<StorageHome>()->ShopData().SetGotNoAds(true);
  Engine::Instance().AddSystem(FramePhase::Draw, DrawTheScreen);
  FrameNotes::Listen(true);
  std::vector<std::string> firstFrame;
  game.AfterEachFrame([&] {
    std::vector<std::string> notes = FrameNotes::Take();
    if (firstFrame.empty() && IFRcMainController::Opened()) {
      firstFrame = std::move(notes);
      if (firstFrame.empty()) firstFrame.emplace_back("nothing of note");
    }
  });
  StartFromTheTab(game);
  game.AfterEachFrame(nullptr);
  FrameNotes::Listen(false);
  Engine::Instance().RemoveSystem(FramePhase::Draw, DrawTheScreen);
  ASSERT_FALSE(firstFrame.empty());
  EXPECT_FALSE(std::ranges::any_of(firstFrame, [](const std::string& note) {
    return note.starts_with("glyphs drawn");
  })) << fmt::format("{}", fmt::join(firstFrame, "; "));
}

// The window before a level is readied in the lobby once its pictures are in hand: the frame that readies it reads
// none of them, and the tap on the level button opens it with its letters drawn.
TEST(TMatchLevelStart, ThePreparationWindowIsReadiedInTheLobbyWithItsPicturesInHand) {
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  TMatchPlayer::MarkGiftOffersShown();
  RcModel::StorageTMatch().SetMainLevel(7);
  Engine::Instance().AddSystem(FramePhase::Draw, DrawTheScreen);
  FrameNotes::Listen(true);
  const auto has = [](const std::vector<std::string>& notes, std::string_view part) {
    return std::ranges::any_of(notes, [&](const std::string& note) { return note.find(part) != std::string::npos; });
  };
  const std::string readied = fmt::format("window {} prepared", IFRcLevelPrepareView::kPath);
  std::vector<std::string> readying, opening;
  game.AfterEachFrame([&] {
    std::vector<std::string> notes = FrameNotes::Take();
    if (readying.empty() && has(notes, readied)) readying = notes;
    if (opening.empty() && UIManagerForRcOnly::Instance().IsWindowOpened<IFRcLevelPrepareView>()) {
      opening = std::move(notes);
      if (opening.empty()) opening.emplace_back("nothing of note");
    }
  });
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitUntil("the window readied", [&] { return !readying.empty(); }, 10);
  game.Wait(0.2);
  ASSERT_TRUE(opening.empty()) << "opened before the tap";
  game.Tap("UIMain/Root/LevelButton", 10);
  game.WaitUntil("the window opened", [&] { return !opening.empty(); }, 5);
  game.AfterEachFrame(nullptr);
  FrameNotes::Listen(false);
  Engine::Instance().RemoveSystem(FramePhase::Draw, DrawTheScreen);
  EXPECT_FALSE(has(readying, "spriteatlas")) << fmt::format("{}", fmt::join(readying, "; "));
  EXPECT_FALSE(has(opening, "glyphs drawn")) << fmt::format("{}", fmt::join(opening, "; "));
}

}  // namespace
}  // namespace velmora
