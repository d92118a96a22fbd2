/*
 * Backs three screw offers: the newcomer pack, the no-money popup and the remove-ads offer. The
 * newcomer pack goes through a chain of packs whose place and times are kept in storage: CanShow
 * counts a show and may move the place, GetNewViewData then names the pack, and OnOpenWindow
 * stamps the times that ShopModel later checks. The other two fill in trait tables that their
 * shared base windows work from. Prices and purchases go through ShopModel, whose paid event also
 * closes the newcomer window.
 */
#include "modes/screw/screens/shop/screw_offer_windows.h"

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/data/format.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/events/entrance_type.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kRewards = "Root/RewardGroup/";
constexpr int kItemsInUpperRow = 3;

StorageSMPushPackData& Packs() { return StorageManager::GetStorage<StorageSMHome>()->PushPackData(); }
int PassedLevels() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }
// Read from StorageHome, not from the screw mode's own StorageSMHome.
bool AdsRemoved() { return StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds(); }

}  // namespace

// The newcomer pack

bool UIIceBreakingPackController::CanShow() {
  if (!SceneFsm::Instance().IsInHome()) return false;
  // GetInfo applies the gates of payment, level and rest times. It may also write to storage, for
  // example to choose the player's group.
  const auto offer = ShopModel::Instance().GetInfo(StoreProductType::NewbieBundle);
  if (!offer || offer->second.empty() || offer->second.front()->id <= 0) return false;
  const auto group = AdConfigHandle::Instance().GetSMPackPush(Packs().CurGroup_Newcomer());
  if (!group || group->PackChain.empty()) return false;
  StorageSMPushPackData& packs = Packs();
  // With a showTurnPoint of 3, shows 1 to 3 stay on the current pack. The fourth makes 4 > 3, so
  // the place moves on and the count becomes 1, not 0, because this very show already belongs to
  // the next pack.
  const int shows = packs.CurShopItemIDShowTimes() + 1;
  packs.SetCurShopItemIDShowTimes(shows);
  const int place = packs.CurGroupShowIndex_Newcomer();
  const int last = static_cast<int>(group->PackChain.size()) - 1;
  // The chain's last pack stays on offer.
  if (shows > offer->second.front()->showTurnPoint && place < last) {
    packs.SetCurShopItemIDShowTimes(1);
    // The remainder never wraps here, since place is below last.
    packs.SetCurGroupShowIndex_Newcomer((place + 1) % static_cast<int>(group->PackChain.size()));
  }
  return true;
}

std::optional<Args> UIIceBreakingPackController::GetNewViewData() {
  // Asks GetInfo afresh rather than reusing the answer CanShow had, so a place that CanShow has
  // just moved is seen. It has to run before the window opens, because opening stamps the show
  // time from which GetInfo counts PopCd.
  const auto offer = ShopModel::Instance().GetInfo(StoreProductType::NewbieBundle);
  if (!offer || offer->second.empty()) {
    DebugUtil::LogError("=======GetNewViewData is Null ======");
    return std::nullopt;
  }
  return Args{ViewData{.packId = offer->second.front()->id}};
}

void UIIceBreakingPackController::PrivateAwake() {
  // The cell is a hidden template; AddItem clones it and switches the copy on.
  Child(std::string(kRewards) + "UIIceBreakingItem")->SetActive(false);
  // The handler does not look at what was paid for, so a payment for another screw row closes this
  // window too.
  EventDispatcher::Instance().AddEventListener(
      ShopModel::kPaidEvent, Guard(this, [this] { UIManager::Instance().CloseWindow(WindowName(), true); }));
  OnClick("Root/CloseButton", [this] { CloseWithAnimator(); });
  OnClick("Root/PayButton", Bind(this, &UIIceBreakingPackController::OnBuyClick));
}

void UIIceBreakingPackController::OnOpenWindow(const Args& args) {
  GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventBeginnerbundleOpen, std::to_string(PassedLevels()));
  StorageSMPushPackData& packs = Packs();
  const int64_t now = Clock::UnixSeconds();
  // Starts the pause between showings: GetInfo offers no newcomer pack until PopCd seconds after
  // this time.
  packs.SetLastShowTime_Newcomer(now);
  // Zero means that the group's time is not running yet. The first opening sets the end and later
  // ones keep it, until a purchase of the chain's last pack sets it back to 0. With no group row
  // the end is simply now.
  if (packs.GroupEndTime_Newcomer() == 0) {
    const auto group = AdConfigHandle::Instance().GetSMPackPush(packs.CurGroup_Newcomer());
    packs.SetGroupEndTime_Newcomer(now + (group ? group->PackDuration : 0));
  }

  // Opened without a ViewData, the window keeps the pack it had before.
  viewData = args.TryGet<ViewData>(0).value_or(viewData);
  const GlobalConfigManager& tables = GlobalConfigManager::Instance();
  // Cleared first so that a window opened again cannot go on selling its earlier pack when the new
  // id is not found.
  packCfg = nullptr;
  for (const auto& pack : tables.GetTablePack()) {
    if (pack->id == viewData.packId) packCfg = pack;
  }
  shopCfg = packCfg ? ShopModel::Instance().GetRow(packCfg->shopItemId) : nullptr;
  // The window stays open with its texts unfilled. shopCfg is null in both cases, so the pay
  // button does nothing.
  if (!packCfg || !shopCfg) {
    Log::Error("No newcomer pack {}", viewData.packId);
    return;
  }
  SetText("Root/PayButton/BuyAll/%Text", FormatPercent(packCfg->discount));
  SetText("Root/PayButton/Text", ShopModel::Instance().GetPrice(shopCfg->id));
  SetText("Root/TitleGroup/TitleText", Localized(shopCfg->name));
  SetText("Root/DescText", Localized(shopCfg->description));
  for (const char* row : {"UILayoutH_Up", "UILayoutH_Down"}) {
    // Cells left from an earlier opening would otherwise stand beside the new ones.
    for (const Ref<Node>& old : Child(std::string(kRewards) + row)->Children()) old->Destroy();
  }
  const std::vector<ResData> items = ResData::FromColumns(packCfg->bundleItemList, packCfg->bundleItemCountList);
  for (size_t i = 0; i < items.size(); ++i) AddItem(items[i], static_cast<int>(i));
}

void UIIceBreakingPackController::AddItem(const ResData& item, int index) {
  const Ref<Node> cell = Child(std::string(kRewards) + "UIIceBreakingItem");
  // Places 0 to 2 go to the upper row and the rest to the lower: five items give three above and
  // two below.
  const Ref<Node> row = Child(std::string(kRewards) + (index < kItemsInUpperRow ? "UILayoutH_Up" : "UILayoutH_Down"));
  const Ref<Node> copy = cell->Clone(row.Get());
  copy->SetActive(true);
  if (!velmora::GlobalConfigManager::Instance().GetTableReward(ToInt(item.id))) return;
  copy->Child<Image>("Icon")->SetSprite(UserData::GetResourceIcon(item.id, ResourceSubType::Small));
  // For SMInfinity_Energy the count is a length of time and is written as one; other goods show a
  // plain number.
  copy->Child<LocalizeTextMeshProUGUI>("NumberText")
      ->SetText(item.id == ResourceId::SMInfinity_Energy ? TimeUtils::GetTimeString(item.count, /*shortStr=*/true)
                                                         : CommonUtils::FormatNumber(item.count));
}

void UIIceBreakingPackController::OnBuyClick() {
  if (shopCfg) ShopModel::Instance().Purchase(shopCfg->id);
}

// The no-money popup

const NoMoneyTraits UIPopupNoMoneyController::kTraits{
    .closeButton = "Root/WindowsGroup/UIBtn_Close",
    .start =
        [](UIWindowController& window) {
          // CurLevel holds the levels passed, so the level about to start is one more: after 41
          // passed, the spending is recorded under "42".
          const int level = PassedLevels() + 1;
          // The callback captures the window's name by value instead of the window, so it does not
          // need the controller to be alive when it runs.
          ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1,
                                       [name = window.WindowName()](bool) {
                                         SceneFsm::Instance().TransitionSMGame();
                                         UIManager::Instance().CloseWindow(name, true);
                                       },
                                       {}, true,
                                       {ItemChangeReason::SmitemChangeReasonPlayLevelStart, std::to_string(level)});
        },
};

void UIPopupNoMoneyController::ShowUI() { UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupNoMoney); }

// The remove-ads offer

const SkipAdsTraits UISkipAdsController::kTraits{
    .closeButtons = {"Root/UIBg/WindowsGroup/ButtonClose", "Root/UIBg/WindowsGroup/BtnNoAds"},
    .hideState = "UISkipAds_hide",
    .paidEvent = ShopModel::kPaidEvent,
    .store = []() -> ShopCore& { return ShopModel::Instance(); },
    .configuredShopId = [] { return curRemoveAdShopID; },
    .onOpened =
        [](UIWindowController& window, int shopId) {
          constexpr auto kGroup = "Root/UIBg/WindowsGroup/";
          // The layout carries parts for more than one kind of offer, so both sides of each pair
          // are set: UIAds on and AdsInfo off, the price in Text and TextPrice off.
          window.Child(std::string(kGroup) + "UIAds")->SetActive(true);
          window.Child(std::string(kGroup) + "AdsInfo")->SetActive(false);
          window.SetText(std::string(kGroup) + "DecorationTextCoin", Localized("UI_removeads_popup_desc"));
          const std::string price = ShopModel::Instance().GetPrice(shopId);
          window.SetText(std::string(kGroup) + "ButtonBuy/Text", price);
          window.Child(std::string(kGroup) + "ButtonBuy/TextPrice")->SetActive(false);
          window.Child(std::string(kGroup) + "ButtonBuy/Text")->SetActive(true);
        },
    .afterPaid =
        [] {
          EventDispatcher& events = EventDispatcher::Instance();
          // The event carries a single entrance type, so the pack's entrance and the plain
          // remove-ads one are told separately.
          events.DispatchEvent(EventEnum::UPDATE_ENTRANCE_BY_TYPE, {static_cast<int>(EntranceType::AdRemovePack)});
          events.DispatchEvent(EventEnum::UPDATE_ENTRANCE_BY_TYPE, {static_cast<int>(EntranceType::AdRemove)});
        },
};

bool UISkipAdsController::CanShowUI() {
  const StatusType scene = SceneFsm::Instance().GetCurrSceneType();
  if (scene != StatusType::Home && scene != StatusType::BackHomeFromSM) return false;
  if (AdsRemoved() || !AdSubSystem::HasInstance() || !AdSubSystem::Instance().PlayedInterstitialDuringLogin)
    return false;
  ShopModel& store = ShopModel::Instance();
  if (store.HasPopRemoveAd) return false;
  // Marked on the answer, not on the opening, so whoever gets true should open the window. The
  // mark comes after the other tests, so a refusal for scene, ads or a missing interstitial does
  // not use up the showing.
  store.HasPopRemoveAd = true;
  return true;
}

Args UISkipAdsController::GetOpenParams() { return Args{static_cast<int>(EntranceType::AdRemove)}; }

}  // namespace velmora::ScrewScripts
