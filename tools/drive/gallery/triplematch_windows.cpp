#include "drive/gallery/triplematch_pages.h"

#include <fmt/format.h>

#include <algorithm>

#include "configs/global_config_manager.h"
#include "drive/gallery/exhibits.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/core/resource_id.h"
#include "economy/items/item_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/level/revive_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::TripleMatchPages {

void InLobby(Driver& game, int level) {
  // The golden pass's guides lead a newcomer to its entrance and would lie over these windows.
  TMatchLobby::SkipThePassGuides();
  RcModel::StorageTMatch().SetMainLevel(level);
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  game.Wait(1);
  // The lobby's chain may offer a player of this level the e-mail binding, the golden pass or the gift packs; these
  // pictures are of the mode's own windows, so each offer is closed as it comes.
  const auto offered = [] {
    return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIEmailAccountMain) || TMGoldenPassOffered() ||
           UIManagerForRcOnly::Instance().IsWindowOpened<RcWeeklyChallenge>() || TMGiftOffered();
  };
  for (int offers = 0; offers < 5; ++offers) {
    game.WaitUntil("the lobby's steps", [&] {
      return !RcLobTaskSystem::HasInstance() || !RcLobTaskSystem::Instance().IsRunning() || offered();
    });
    if (!offered()) break;
    UIManager::Instance().CloseWindow(UINameConst::UIEmailAccountMain);
    CloseTMGoldenPassOffer();
    UIManagerForRcOnly::Instance().CloseWindow<RcWeeklyChallenge>();
    CloseTMGiftOffers();
    game.Wait(1);
  }
}

void InLevel(Driver& game, int level) {
  InLobby(game, level);
  RcModel::Instance().EnterMatchGame();
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
  game.Wait(1);
}

void WaitForAVideo(Driver& game) {
  LevelGroupSystem::Instance().SetProgressTo(GlobalConfigManager::Instance().GetNumValue("reward_video_unlock"));
  game.WaitUntil(
      "a video", [] { return AdSubSystem::Instance().CanPlayRV(IFRcReviveController::kFirstPlacement); }, 30);
}

void AddLevelWindows(Gallery& gallery) {
  gallery.Add("triplematch-UITMatchMain", [](Driver& game) { InLevel(game, 2); });
  // Late enough for every booster of the bar.
  gallery.Add("triplematch-UITMatchMain-boosters", [](Driver& game) { InLevel(game, 12); });
  gallery.Add("triplematch-UISettlementTimeout", [](Driver& game) {
    InLevel(game, 2);
    RcSystem::LevelCtl->LevelData().LastTimes = 0.01f;
    game.Wait(1);
  });
  // Past the revive pack's level and the guides of the boosters, with the pack's offer beside the continue.
  gallery.Add("triplematch-UISettlementTimeout-pack", [](Driver& game) {
    InLevel(game, 7);
    RcSystem::LevelCtl->LevelData().LastTimes = 0.01f;
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementInsufficientSpace-pack", [](Driver& game) {
    InLevel(game, 7);
    tripleMatchScreens->OpenSpaceOut([](bool) {});
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementInsufficientSpace", [](Driver& game) {
    InLevel(game, 2);
    tripleMatchScreens->OpenSpaceOut([](bool) {});
    game.Wait(1);
  });
  // Once a video has loaded, the revive windows offer it under their continue, with the pack's offer past level 7.
  for (const int level : {2, 7}) {
    gallery.Add(level == 2 ? "triplematch-UISettlementInsufficientSpace-video"
                           : "triplematch-UISettlementInsufficientSpace-pack-video",
                [level](Driver& game) {
                  InLevel(game, level);
                  WaitForAVideo(game);
                  tripleMatchScreens->OpenSpaceOut([](bool) {});
                  game.Wait(1);
                });
    gallery.Add(level == 2 ? "triplematch-UISettlementTimeout-video" : "triplematch-UISettlementTimeout-pack-video",
                [level](Driver& game) {
                  InLevel(game, level);
                  WaitForAVideo(game);
                  RcSystem::LevelCtl->LevelData().LastTimes = 0.01f;
                  game.Wait(1);
                });
  }
  gallery.Add("triplematch-UISettlementSuccess", [](Driver& game) {
    InLevel(game, 2);
    RcSystem::LevelCtl->LevelData().LastTimes = 70;
    IFRcWinController::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementFail", [](Driver& game) {
    InLevel(game, 12);
    IFRcFailController::Open(1);
    game.Wait(1);
  });
  gallery.Add("triplematch-UISettlementInterrupt", [](Driver& game) {
    InLevel(game, 2);
    IFRcLevelInterruptController::Open({});
    game.Wait(1);
  });
  gallery.Add("triplematch-UISuspend", [](Driver& game) {
    InLevel(game, 2);
    IFRcLevelPauseController::Open();
    game.Wait(1);
  });
}

void AddLobbyWindows(Gallery& gallery) {
  // A guide over a level shows once the pile has come to rest after what the start brings into it.
  constexpr double kGuidePatience = 15;
  gallery.Add("triplematch-UIMain", [](Driver& game) { InLobby(game, 5); });
  // Tickets unlimited for two hours: the ticket's counter shows the time left, the longest text it has.
  gallery.Add("triplematch-UIMain-unlimited", [](Driver& game) {
    constexpr int kQuarters = 8;
    InLobby(game, 5);
    ItemModel::Instance().PayAndGet(ToInt(ResourceId::TMTicket_Infinity), kQuarters);
    game.Wait(1.5);
  });
  // Every activity's entrance in the left column, below the e-mail binding: more than a phone's column shows at once.
  gallery.Add("triplematch-UIMain-entrances", [](Driver& game) {
    InLobby(game, 9);
    BindTMWinStreak(3'600'000);
    game.WaitFor("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMatchWinStreak", 5);
    UIManagerForRcOnly::Instance().CloseWindow<RcWinStreak::UIWaitForRc>();
    game.Wait(1.5);
  });
  gallery.Add("triplematch-UIMain-hard", [](Driver& game) {
    int hard = 2;
    while (hard < 60 && RcModel::Instance().GetDifficulty(hard) == 1) ++hard;
    InLobby(game, hard);
  });
  // Two wins in a row: the golden hatter's badge stands on the play button, beside the level chest's count.
  gallery.Add("triplematch-UIMain-hatter", [](Driver& game) {
    RcModel::StorageTMatch().GoldenHatter().SetGoldenHatterGuide(true);
    RcModel::StorageTMatch().GoldenHatter().SetWinningStreakCnt(2);
    InLobby(game, 14);
    game.Wait(1);
  });
  // The bare lobby as a page of the mode's tab, in the place of the lobby: the home's own bar is put away there.
  gallery.Add("triplematch-UIMainForHome", [](Driver& game) {
    InLobby(game, 5);
    UIManagerForRcOnly::Instance().CloseWindow<IfRcRootCtl>();
    IFRcRootForHomeCtl::Open();
    game.Wait(0.5);
  });
  gallery.Add("triplematch-UILevelPreparation", [](Driver& game) {
    InLobby(game, 3);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  // A hard level's, which tells its difficulty on the window and on its button.
  gallery.Add("triplematch-UILevelPreparation-hard", [](Driver& game) {
    int hard = 2;
    while (hard < 60 && RcModel::Instance().GetDifficulty(hard) == 1) ++hard;
    InLobby(game, hard);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UILevelPreparation-hatter", [](Driver& game) {
    RcModel::StorageTMatch().GoldenHatter().SetGoldenHatterGuide(true);
    RcModel::StorageTMatch().GoldenHatter().SetWinningStreakCnt(2);
    InLobby(game, 14);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UILevelPuffHelp", [](Driver& game) {
    RcModel::StorageTMatch().GoldenHatter().SetWinningStreakCnt(1);
    IFRcYwllowHatHelp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIBuyProps", [](Driver& game) {
    InLevel(game, 5);
    IFRcBuyProps::Open(RcModel::kMagnet, {});
    game.Wait(1);
  });
  gallery.Add("triplematch-UIOutLives", [](Driver& game) {
    ItemModel::Instance().Cost(RcModel::kTMTicket, ItemModel::Instance().GetNum(RcModel::kTMTicket) - 1);
    IFRcOutLivesController::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIAds", [](Driver& game) {
    IFRcADSController::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, 1);
    game.WaitUntil("the first guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
    game.Wait(1);
  });
  // The lessons on an item that lands in the pile: the golden hatter's first, after two wins in a row, and the week's
  // item on the level where the weekly challenge opens.
  gallery.Add("triplematch-UIGuide-hatter", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    RcModel::StorageTMatch().GoldenHatter().SetGoldenHatterGuide(true);
    RcModel::StorageTMatch().GoldenHatter().SetWinningStreakCnt(2);
    InLevel(game, 10);
    game.WaitUntil("the golden hatter's guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide-weekly", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, RcModel::Instance().WeeklyChallengeUnlcok());
    game.WaitUntil("the weekly item's guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide-booster", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, 4);
    game.WaitUntil("the magnet's guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
    game.Wait(1);
  });
  // The other boosters' lessons, each on the level that hands its booster out.
  const struct {
    const char* page;
    int level;
  } boosters[] = {
      {"triplematch-UIGuide-broom", 6}, {"triplematch-UIGuide-windmill", 9}, {"triplematch-UIGuide-ice", 11}};
  for (const auto& [page, level] : boosters) {
    gallery.Add(page, [level](Driver& game) {
      RcModel::StorageTMatch().Guide().GuideFinished().Clear();
      InLevel(game, level);
      game.WaitUntil("the booster's guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
      game.Wait(1);
    });
  }
  // The lesson that sends a newcomer on from the lobby to the next level, as it comes after the first win.
  gallery.Add("triplematch-UIGuide-lobby", [](Driver& game) {
    InLobby(game, 2);
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    MatchGuideSubSystemTM::Instance().Trigger(GuideTriggerTM::AfterAddResources, "2");
    game.WaitUntil("the level button's guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
    game.Wait(1);
  });
  // The lessons on a booster chosen before a level: the lightning's, then the clock's.
  for (const auto& [page, level] :
       {std::pair{"triplematch-UIGuide-prepare", 8}, {"triplematch-UIGuide-prepare-clock", 10}}) {
    gallery.Add(page, [level](Driver& game) {
      RcModel::StorageTMatch().Guide().GuideFinished().Clear();
      InLobby(game, level);
      game.Tap("UIMain/Root/LevelButton");
      game.WaitUntil("the prepared booster's guide", [] { return GuideView::Get() != nullptr; }, kGuidePatience);
      game.Wait(1);
    });
  }
}

}  // namespace velmora::TripleMatchPages
