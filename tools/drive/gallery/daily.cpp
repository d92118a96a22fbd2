/*
 * Registers the exhibits of the daily features: sign-in, golden tiles, the challenge calendar, the
 * album, the video shop and a few popups. The Show and Open helpers bring the player's progress,
 * the records and, for the calendar, the clock to the wanted point, then open the window or switch
 * the home's tab. Days are claimed and videos finished through the models' own calls, while
 * calendar wins are written straight into the record. Waits follow the steps that need frames to
 * settle before the next one.
 */
#include "configs/challenge_configs_manager.h"
#include "configs/m3_config_manager.h"
#include "drive/gallery/exhibits.h"
#include "engine/core/files.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/daily/bonus/daily_bonus_views.h"
#include "liveops/daily/challenge/challenge_views.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "liveops/daily/challenge/tester_settings.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/daily/golden/gold_collection_views.h"
#include "liveops/daily/popups/video_popups.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// Plays through `claimedDays` sign-ins and opens the window on the day after them: 3 makes three
// claims and shows the fourth day, and 0 skips the loop and shows the first.
void OpenSignIn(Driver& game, int claimedDays) {
  DailySignModel& model = DailySignModel::Instance();
  for (int day = 0; day < claimedDays; ++day) {
    model.TryClaimBonus({});
    UIManager::Instance().CloseWindow(UINameConst::UIReward);
    game.Wait(1);
    // The clock stays put. Dating the last login to yesterday makes the check that follows see a
    // new day, without which the next turn would claim the same day twice.
    DailySignModel::Record().SetLastLoginDay(DailySignModel::Today() - 1);
    model.CheckOrUpdateData();
  }
  model.OpenMainUI();
}

// Past the unlock level, with a few tiles toward the first goal.
void ShowGolden(Driver& game, int tiles) {
  LevelGroupSystem::Instance().SetProgressTo(M3ConfigManager::Instance().GetNumValue("GoldenTileUnlockLevel") + 1);
  // Progress is already one level past the unlock when the module is set up, and the tile count is
  // written after that, before the home is shown.
  GoldCollectionModule::Instance().Init();
  GoldCollectionModule::storageGolden().SetGoldNum(tiles);
  UIHomeMainController::mainController->SwitchUI(UIType::Home, false);
  game.Wait(1);
}

// A tester's build with the calendar on, in the middle of its first month, with some days won.
void ShowCalendar(Driver& game, const Args& args, int wonDays) {
  // The switch is read from a file, so it is written first and then reloaded, both before the
  // window opens.
  Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
  TesterSettings::Reload();
  Clock::Manual()->SetUtcNow(DateTime(2026, 7, 16, 9, 0, 0));
  StorageDailyChallenge& record = DailyChallengeManager::Record();
  for (int day = 1; day <= wonDays; ++day) {
    // Days are keyed as year, month and day in one number, so day 9 is 20260709. With 11 days won,
    // the odd ones from 1 to 11 get a box entry as well, which leaves both kinds of won day on the
    // page. Keep `wonDays` under 16, the day the clock shows.
    record.ChallengePassData().Set(20260700 + day, true);
    if (day % 2 == 1) record.BoxData().Set(20260700 + day, true);
  }
  UIManager::Instance().OpenWindow(UINameConst::UIDailyChallenge, args);
  game.Wait(1);
}

// With `calendar`, the switch is turned on, the clock is set to August and four wins are recorded
// in July, so they belong to a month that is over. The calendar's tab is tapped only after the
// album has had time to appear.
void ShowAlbum(Driver& game, bool calendar) {
  LevelGroupSystem::Instance().SetProgressTo(24);
  if (calendar) {
    Files::Write(Files::DataFolder() / "tester.json", R"({"dailyChallenge": true})");
    TesterSettings::Reload();
    Clock::Manual()->SetUtcNow(DateTime(2026, 8, 3, 9, 0, 0));
    for (const int day : {20260702, 20260705, 20260709, 20260713})
      DailyChallengeManager::Record().ChallengePassData().Set(day, true);
  }
  UIHomeMainController::mainController->SwitchUI(UIType::Theme, false);
  game.Wait(1.5);
  if (calendar) {
    game.Tap("TopToggleGroup/DailyChallengeToggle");
    game.Wait(1.5);
  }
}

// Finishes the first `watched` offers before the window opens. The list and the index are read
// afresh on each turn, because finishing an item can move the index on. The index is not checked
// against the list, so `watched` must stay below its length.
void ShowVideoShop(Driver& game, int watched) {
  DailyRVModel& shop = DailyRVModel::Instance();
  shop.LevelPassed4RVShop(100);
  for (int i = 0; i < watched; ++i) {
    const auto& chain = shop.GetCurRVShopList();
    shop.RecordVideoStart();
    shop.RVShopFinishItem(*chain[shop.CurRvShopElementIdx()], shop.CurRvShopElementIdx());
  }
  UIManager::Instance().OpenWindow(UINameConst::UIDailyRV);
  game.Wait(1);
}

}  // namespace

void AddDailyExhibits(Gallery& gallery) {
  gallery.Add("daily-UIPopupDailySign", [](Driver& game) { OpenSignIn(game, 0); });
  gallery.Add("daily-UIPopupDailySign-week", [](Driver& game) { OpenSignIn(game, 3); });
  gallery.Add("daily-GoldCollection", [](Driver& game) { ShowGolden(game, 3); });
  gallery.Add("daily-GoldCollection-reached", [](Driver& game) {
    ShowGolden(game, 6);
    const auto widget =
        UIHomeMainController::mainController->Child(LobbyPaths::kGoldSlider)->Get<GoldCollectionController>();
    // The claim button is switched on by hand, once ShowGolden has brought up the home that holds
    // the widget.
    widget->Child("GoldCollection/Claim")->SetActive(true);
  });
  gallery.AddAlone("daily-UIPopupNoGloden",
                   [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupNoGolden); });
  gallery.Add("daily-UIDailyChallengeMain", [](Driver& game) { ShowCalendar(game, {}, 0); });
  gallery.Add("daily-UIDailyChallengeMain-won", [](Driver& game) { ShowCalendar(game, {}, 11); });
  gallery.Add("daily-UIDailyChallengeMain-missed", [](Driver& game) {
    ShowCalendar(game, {}, 11);
    // Days 1 to 11 are won and the clock stands at the 16th, so the 12th is the first day that was
    // missed.
    DailyChallengeManager::Instance().SetSelect(20260712);
  });
  gallery.Add("daily-UIDailyChallengeMain-piece", [](Driver& game) {
    // The row belongs to the 9th, the last of the nine days won, and is passed along with its
    // month, 202607.
    const auto row = ChallengeConfigsManager::Instance().GetChallengeConfig(20260709);
    ShowCalendar(game, {202607, row}, 9);
    game.Wait(0.4);
  });
  gallery.Add("daily-UICollection", [](Driver& game) { ShowAlbum(game, false); });
  // Only a tester's build reads the switch: a player's shows the locked tab's notice in its place.
  if constexpr (DebugUtil::kDebugBuild)
    gallery.Add("daily-UICollection-calendar", [](Driver& game) { ShowAlbum(game, true); });
  gallery.Add("daily-UICollection-locked", [](Driver& game) {
    ShowAlbum(game, false);
    game.Tap("TopToggleGroup/DailyChallengeToggle");
  });
  gallery.Add("daily-UIDailyRV", [](Driver& game) { ShowVideoShop(game, 0); });
  gallery.Add("daily-UIDailyRV-cooling", [](Driver& game) { ShowVideoShop(game, 2); });
  gallery.AddAlone("daily-UIPopupDailyBouns", [](Driver&) { UIPopupDailyBonusController::Open(); });
  gallery.AddAlone("daily-UIPopupDaily", [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupDaily); });
  gallery.AddAlone("daily-UIPopupFreeCoins",
                   [](Driver&) { UIManager::Instance().OpenWindow(UINameConst::UIPopupFreeCoins); });
  gallery.AddAlone("daily-UIPopupMisteryGift", [](Driver&) { UIPopupMysteryGiftController::ShowUI(); });
}

}  // namespace velmora
