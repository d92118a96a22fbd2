#include "drive/gallery/triplematch_pages.h"

#include <fmt/format.h>

#include <algorithm>

#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/assets/assets.h"
#include "engine/layout/layout.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "modes/triplematch/meta/store/rc_replace_shop.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/rc_loading.h"
#include "modes/triplematch/screens/ui_waiting_controller.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::TripleMatchPages {
namespace {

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

}  // namespace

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
    // Two buttons side by side, in a notice that every screen holds.
    data->Width = 700;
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

void AddWeekly(Gallery& gallery) {
  gallery.Add("triplematch-WeeklyGate", [](Driver& game) { InWeek(game); });
  gallery.Add("triplematch-WeeklyGate-locked", [](Driver& game) { InLobby(game, 6); });
  // The prepare window's part of the week, with the collection buff running.
  gallery.Add("triplematch-UILevelPreparation-weekly", [](Driver& game) {
    RcModel::StorageTMatch().GoldenHatter().SetGoldenHatterGuide(true);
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

}  // namespace velmora::TripleMatchPages
