#include <fmt/format.h>

#include <algorithm>

#include "configs/global_config_manager.h"
#include "drive/gallery/exhibits.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/resource_id.h"
#include "engine/assets/assets.h"
#include "engine/layout/layout.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ui_home_main_controller.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/fsm/rc_states.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "modes/triplematch/meta/store/rc_replace_shop.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/level/revive_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "modes/triplematch/screens/rc_loading.h"
#include "modes/triplematch/screens/ui_waiting_controller.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"
namespace velmora {
namespace {

// The waiting screen, the curtain once it has appeared, and the loading window counting the downloads.
void AddLoading(Gallery& gallery) {
  gallery.AddAlone("triplematch-UIWaiting", [](Driver&) { UIWaitingController::Open(60, 0, nullptr); });
  gallery.AddAlone("triplematch-TMatchLoadingTransition", [](Driver& game) {
    RcLoadingTransMgr::Open(nullptr);
    game.Wait(0.5);
  });
  gallery.AddAlone("triplematch-RcUILoading", [](Driver& game) {
    auto data = std::make_shared<RcUILoading::Data>();
    data->isNeedDownLoad = true;
    UIManagerForRcOnly::Instance().OpenWindow<RcUILoading>(RcUILoading::kPath, data);
    game.Step();
  });
}

// The mode's confirm dialog, with one button, and with both in reverse in a wide frame lower than it may be.
void AddNotice(Gallery& gallery) {
  gallery.AddAlone("triplematch-UITMatchNotice", [](Driver& game) {
    auto data = std::make_shared<UITMatchNoticeData>();
    data->DescString = Localized("UI_loading_desc");
    UITMatchNotice::Open(data);
    game.Wait(0.5);
  });
  gallery.AddAlone("triplematch-UITMatchNoticeAsks", [](Driver& game) {
    auto data = std::make_shared<UITMatchNoticeData>();
    data->TitleString = Localized("UI_common_notice");
    data->DescString = Localized("UI_loading_desc");
    data->HasCancelButton = true;
    data->HasCloseButton = false;
    data->ReverseButton = true;
    data->Width = 860;
    data->Height = 300;
    UITMatchNotice::Open(data);
    game.Wait(0.5);
  });
}

// Rewards as the mode's windows show them: coins, a boost, a ticket unlimited for a while, and a timed buff.
void AddRewards(Gallery& gallery) {
  gallery.AddAlone("triplematch-RcItemRow", [](Driver& game) {
    // On the clear blocker, which gives it a canvas.
    const Ref<RcLayerBlock> block = RcLayerBlock::Open();
    const Ref<Node> row =
        Assets::Find<Layout>("ZoderurAzedozo/RcSystem/IfRcCommon/RcItemRow")->Instantiate(block->GetNode());
    const std::pair<const char*, RcItemData> cells[] = {
        {"Coins", {50001, 300}}, {"Magnet", {50010, 2}}, {"Ticket", {50029, 1}}, {"Double", {50305, 1}}};
    for (const auto& [cell, item] : cells)
      row->Child<RcItemView>(std::string("Row/") + cell)->Refresh(RcItemViewPars(item));
    game.Step();
  });
}

// The mode's lobby on the home's page, with its level button.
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

// A 3D level in play, entered from the mode's lobby, its pile at rest under the HUD.
void InLevel(Driver& game, int level) {
  InLobby(game, level);
  RcModel::Instance().EnterMatchGame();
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
  game.Wait(1);
}

// Until the revive windows' video may play: videos are offered from a tile level on, once one has loaded.
void WaitForAVideo(Driver& game) {
  LevelGroupSystem::Instance().DebugJumpLevel(GlobalConfigManager::Instance().GetNumValue("reward_video_unlock"));
  game.WaitUntil(
      "a video", [] { return AdSubSystem::Instance().CanPlayRV(IFRcReviveController::kFirstPlacement); }, 30);
}

// The lobby's reward windows, its store and its resource bar, over the mode's lobby.
void AddMeta(Gallery& gallery) {
  const auto reward = [](std::vector<RcItemData> items) {
    auto pars = std::make_shared<RcGetRewardPars>();
    pars->itemDatas = std::move(items);
    return pars;
  };
  gallery.Add("triplematch-TMatchCommonReward", [reward](Driver& game) {
    InLobby(game, 6);
    RcGetReward::Open(reward({{50001, 300}, {50010, 2}, {50029, 2}}));
    game.Wait(1);
  });
  gallery.Add("triplematch-TMatchStarsReward", [reward](Driver& game) {
    InLobby(game, 6);
    RcGetStarsReward::Open(reward({{50001, 120}, {50011, 1}}));
    game.Wait(1);
  });
  gallery.Add("triplematch-TMatchGradeReward", [reward](Driver& game) {
    InLobby(game, 6);
    RcGetGradeReward::Open(reward({{50012, 1}}));
    game.Wait(1);
    game.Tap("TMatchGradeReward/Root/ClaimButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UIStarsBox", [](Driver& game) {
    RcModel::StorageTMatch().StarChestTM().SetTotalStars(6);
    InLobby(game, 6);
    RcStarChestPopUp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGradeBox", [](Driver& game) {
    InLobby(game, 6);
    RcLevelGiftBoxPopUp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIShopMain", [](Driver& game) {
    InLobby(game, 6);
    IFRcLobbyStore::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIShopPopup", [](Driver& game) {
    InLobby(game, 6);
    IfRcStorePartPopup::Open();
    game.Wait(1);
  });
  // The item store with both sales of the local server running; a buy-get-free card bought far enough to claim.
  gallery.Add("triplematch-UIStore", [](Driver& game) {
    InLobby(game, 6);
    Store::Model::Instance().FetchSales();
    game.WaitUntil("the sales", [] { return Store::Model::Instance().GetSaleConfigByShopId(2753) != nullptr; });
    for (int i = 0; i < 2; ++i) Store::Model::Instance().CountPurchase(2753);
    Store::UIStore::Open();
    game.Wait(2);
  });
  // Opened for coins, it scrolls to the grid that holds them.
  gallery.Add("triplematch-UIStore-gold", [](Driver& game) {
    InLobby(game, 6);
    Store::Model::Instance().FetchSales();
    game.Wait(1);
    auto data = std::make_shared<Store::UIStoreData>();
    data->itemType = Store::eStoreItemType::Gold;
    Store::UIStore::Open(data);
    game.Wait(2);
  });
  gallery.Add("triplematch-UIStore-home", [](Driver& game) {
    InLobby(game, 6);
    auto data = std::make_shared<Store::UIStoreData>();
    data->Page = eStorePage::Home;
    Store::UIStore::Open(data);
    game.Wait(2);
  });
  gallery.Add("triplematch-UIShopPopup-whole", [](Driver& game) {
    InLobby(game, 6);
    IfRcStorePartPopup::Open();
    game.Wait(1);
    game.Tap("UIShopPopup/Root/MoreButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UICredits", [](Driver& game) {
    InLobby(game, 6);
    RcReplaceShop::Open();
    game.Wait(1);
  });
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
  gallery.Add("triplematch-UILevelPreparation-hatter", [](Driver& game) {
    RcModel::StorageTMatch().GlodenHatter().SetGlodenHatterGuid(true);
    RcModel::StorageTMatch().GlodenHatter().SetWinningStreakCnt(2);
    InLobby(game, 14);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UILevelPuffHelp", [](Driver& game) {
    RcModel::StorageTMatch().GlodenHatter().SetWinningStreakCnt(1);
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
    game.WaitUntil("the first guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
  // The lessons on an item that lands in the pile: the golden hatter's first, after two wins in a row, and the week's
  // item on the level where the weekly challenge opens.
  gallery.Add("triplematch-UIGuide-hatter", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    RcModel::StorageTMatch().GlodenHatter().SetGlodenHatterGuid(true);
    RcModel::StorageTMatch().GlodenHatter().SetWinningStreakCnt(2);
    InLevel(game, 10);
    game.WaitUntil("the golden hatter's guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide-weekly", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, RcModel::Instance().WeeklyChallengeUnlcok());
    game.WaitUntil("the weekly item's guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
  gallery.Add("triplematch-UIGuide-booster", [](Driver& game) {
    RcModel::StorageTMatch().Guide().GuideFinished().Clear();
    InLevel(game, 4);
    game.WaitUntil("the magnet's guide", [] { return GuideView::Get() != nullptr; }, 5);
    game.Wait(1);
  });
}

// The weekly challenge at its unlock level, two steps granted and some of the third gathered.
TMatchWeeklyChallengeModel& InWeek(Driver& game) {
  InLobby(game, RcModel::Instance().WeeklyChallengeUnlcok());
  TMatchWeeklyChallengeModel& model = WeeklyChallengeController::Instance().model();
  game.WaitUntil("the week", [&] { return model.storage().CurWeekId() != 0; }, 10);
  const auto steps = model.GetCurWeekRewards();
  StorageWeeklyChallenge_TM& record = model.storage();
  record.SetCurLevel(3);
  record.SetCurClaimCnt(2);
  record.SetCurCollectItemNum(steps[0]->CollectNum + steps[1]->CollectNum + steps[2]->CollectNum / 2);
  EventDispatcher::Instance().DispatchEventImmediately(WeeklyChallengeController::kStateResetEvent);
  game.Wait(1);
  return model;
}

void AddWeekly(Gallery& gallery) {
  gallery.Add("triplematch-WeeklyGate", [](Driver& game) { InWeek(game); });
  gallery.Add("triplematch-WeeklyGate-locked", [](Driver& game) { InLobby(game, 6); });
  // The prepare window's part of the week, with the collection buff running.
  gallery.Add("triplematch-UILevelPreparation-weekly", [](Driver& game) {
    RcModel::StorageTMatch().GlodenHatter().SetGlodenHatterGuid(true);
    ItemModel::Instance().PayAndGet(50305, 1, ItemChangeReasonArgs(ItemChangeReason::MatchWeeklyChallenge));
    InWeek(game);
    game.Tap("UIMain/Root/LevelButton");
    game.Wait(1);
  });
  gallery.Add("triplematch-UIWeekChallenge", [](Driver& game) {
    InWeek(game);
    RcWeeklyChallenge::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIWeekChallengeHelp", [](Driver& game) {
    InWeek(game);
    RcWeeklyChallengeHelp::Open();
    game.Wait(1);
  });
  gallery.Add("triplematch-UIWeekChallengeLock", [](Driver& game) {
    InLobby(game, 6);
    auto pars = std::make_shared<RcWeeklyChallengePars>();
    pars->expectWeekId = 2;
    RcWeeklyChallengeLock::Open(pars);
    game.Wait(1);
  });
  // A buff step granted, with the next step's reward to fly back.
  gallery.Add("triplematch-UICommonWeeklyChallegeReward", [](Driver& game) {
    TMatchWeeklyChallengeModel& model = InWeek(game);
    const auto week = model.GetCurWeeklyChallengeCfg();
    const auto steps = model.GetCurWeekRewards();
    auto pars = std::make_shared<RcWeeklyChallengeGetRewardPars>();
    const auto buff = std::ranges::find_if(steps, [](const auto& step) {
      return ItemModel::Instance().IsItemType(step->RewardId, ItemType::WeeklyChallengeBuff);
    });
    pars->curItem = RcWeeklyChallengePrgs::CreateViewParam(buff == steps.end() ? *steps[0] : **buff, week.get());
    pars->nextItem = RcWeeklyChallengePrgs::CreateViewParam(*steps.back(), week.get());
    RcWeeklyChallengeGetReward::Open(pars);
    game.Wait(1);
  });
}
}  // namespace

void AddTripleMatchWindowExhibits(Gallery& gallery) {
  AddWeekly(gallery);
  AddLobbyWindows(gallery);
  AddLevelWindows(gallery);
  AddLoading(gallery);
  AddNotice(gallery);
  AddRewards(gallery);
  AddMeta(gallery);
}

}  // namespace velmora
