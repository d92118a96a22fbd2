/*
 * Sells the golden pass through a buy window, a reward window shown after the purchase, and a gift
 * pack that opens the buy window with its own reason. The purchase result does not return to the
 * tap: OnPurchaseClick starts it, and OnPaid picks it up from the shop's paid event and tells the
 * pass model. The source number decides the way out: 1 or 2 closes the buy window directly, while
 * another value opens the reward window, whose tap closes both.
 */
#include "assets/resources_manager.h"
#include "configs/rows/global_rows.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "engine/timing/time.h"
#include "framework/events/event_enum.h"
#include "framework/utils/utils.h"
#include "liveops/core/activities/activity_clock.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "shop/core/shop_model.h"
#include "shop/core/store_model.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::RcBattlePass {
namespace {

// Items of the first type are left out of the reward list; the second type has a place of its own
// above it.
constexpr int kTimedItemType = 100, kFeaturedItemType = 201;
// The gift pack passes these as its show reason and the buy window reads them as its source type,
// so both must use the same numbers.
constexpr int kTimeOutSource = 1, kSpaceOutSource = 2;

Model& Pass() { return Model::Instance(); }

void Write(Node& root, std::string_view path, std::string_view text) {
  root.Child<LocalizeTextMeshProUGUI>(path)->SetText(text);
}

}  // namespace

void UIBuyGoldenTicket::Open(std::shared_ptr<BuyGoldenTicketParams> data) {
  UIManagerForRcOnly::Instance().OpenWindow<UIBuyGoldenTicket>(kPath, data);
}

void UIBuyGoldenTicket::PrivateAwake() {
  HideItemBar();
  Pass().BIOpenBuyGoldenTicket();
}

void UIBuyGoldenTicket::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnly::OnOpenWindow(data);
  // Missing data, or data of another type, casts to null and gives source 0, the plain opening
  // without the tag.
  const auto params = std::dynamic_pointer_cast<BuyGoldenTicketParams>(data);
  sourceType = params ? params->sourceType : 0;
  const auto base = Pass().GetBaseConfig();
  shopId = base ? base->ShopId : 0;
  // Must be set before the Update call below: compared with the end of an earlier run, the window
  // would close as soon as it opened.
  _runEnd = RunEnd();
  const bool fromRevive = sourceType == kTimeOutSource || sourceType == kSpaceOutSource;
  Child("Root/TagReward")->SetActive(fromRevive);
  if (fromRevive) {
    const char* icon = sourceType == kTimeOutSource ? "ui_common_icon_time" : "ui_common_icon_broom";
    Child<Image>("Root/TagReward/Icon")->SetSprite(ResourcesManager::Instance().GetSpriteVariant("RcBoost", icon));
  }
  Write(OwnNode(), "Root/ConfirmButton/Text", StoreModel::Instance().GetPriceString(shopId));
  RefreshRewardUI();
  Update();
  OnClick("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true, true); });
  // OnPurchaseClick plays its own sound, so the button's is turned off.
  OnClick("Root/ConfirmButton", Bind(this, &UIBuyGoldenTicket::OnPurchaseClick), /*playAudio=*/false);
  // Added once even if the window opens again; a second listener would report one payment to the
  // pass twice.
  if (_listening.Empty()) _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &UIBuyGoldenTicket::OnPaid));
}

void UIBuyGoldenTicket::RefreshRewardUI() {
  const Ref<Node> templ = Child("Root/Main/RewardGroup/Item1");
  templ->SetActive(false);
  int featured = 0;
  for (const auto& [id, total] : Pass().GetAllBuyRewards()) {
    const auto item = ItemModel::Instance().GetConfigById(id);
    // An item without a config counts as type 0 and still gets an ordinary cell.
    const int type = item ? item->Type : 0;
    if (type == kTimedItemType) continue;
    if (type == kFeaturedItemType) {
      featured = total;
      continue;
    }
    const Ref<Node> copy = templ->Clone(templ->Parent());
    copy->SetActive(true);
    copy->Child<Image>("Icon")->SetSprite(ItemModel::Instance().GetItemSprite(id));
    Write(*copy, "NumberText", "x" + CommonUtils::FormatNumber(total));
  }
  Write(OwnNode(), "Root/Main/ShowGroup/ShowItem1/NumberText", "x" + CommonUtils::FormatNumber(featured));
}

// Past the pass's end, it says so rather than a time run out. The golden pass shown is its pass's: once a later one
// starts, which a clock moved far ahead may bring between two frames, the window leaves.
void UIBuyGoldenTicket::Update() {
  // The two ends are computed at different moments, so a small drift is allowed. With a stored end
  // of 1,000,000, a computed end of 1,003,000 keeps the window, while 1,600,000 means a later run
  // and closes it.
  constexpr int64_t kLaterRunMs = 5000;
  const int64_t left = Pass().GetActivityLeftTime();
  if (left > 0 && RunEnd() > _runEnd + kLaterRunMs) return CloseWindowWithinUIMgr(true, true);
  Write(OwnNode(), "Root/TimeGroup/Text",
        left > 0 ? CommonUtils3::FormatPropItemTime(left, true) : Localized("UI_bp_end"));
}

// The sum stands still while a run lasts: 100,000 now with 50,000 left gives 150,000, and ten
// seconds later 110,000 with 40,000 left gives the same.
int64_t UIBuyGoldenTicket::RunEnd() {
  return static_cast<int64_t>(ActivityClock::Now()) + Pass().GetActivityLeftTime();
}

void UIBuyGoldenTicket::OnPurchaseClick() {
  AudioManager::Instance().PlaySound("sfx_button_m");
  // A pass that has ended sells no golden pass: the window leaves, back to the window that opened it.
  if (!Pass().IsOpen()) return CloseWindowWithinUIMgr(true, true);
  Pass().BIGoldpassPurchase();
  ShopModel::Instance().Purchase(shopId, std::nullopt, &OwnNode());
}

void UIBuyGoldenTicket::OnPaid(const BaseEvent& event) {
  // The paid event also comes for other shop rows, so the payload's shape is checked before it is
  // read, and then the row's id is compared.
  if (event.datas.Size() < 3 || !event.datas[0].Is<RowPtr<TableShop>>()) return;
  if (event.datas[0].Get<RowPtr<TableShop>>()->id != shopId) return;
  // The window may stay open under the reward window, so the button is disabled against a second
  // purchase.
  Child<Button>("Root/ConfirmButton")->SetInteractable(false);
  Pass().OnPurchase();
  if (sourceType == kTimeOutSource || sourceType == kSpaceOutSource) return CloseWindowWithinUIMgr(true, true);
  UIBuyGoldenReward::Open();
}

void UIBuyGoldenReward::Open() { UIManagerForRcOnly::Instance().OpenWindow<UIBuyGoldenReward>(kPath); }

void UIBuyGoldenReward::PrivateAwake() { OnClick("Root", Bind(this, &UIBuyGoldenReward::OnTap)); }

void UIBuyGoldenReward::Update() { time -= Time::DeltaTime(); }

// Taps do nothing until Update has counted `time` down to zero or below.
void UIBuyGoldenReward::OnTap() {
  if (time > 0) return;
  CloseWindowWithinUIMgr(true, true);
  UIManagerForRcOnly::Instance().CloseWindow<UIBuyGoldenTicket>(true);
}

void UIBattlePassReviveGiftPack::Awake() {
  const Ref<Button> buy = Child<Button>("Root/BuyButton");
  buy->onClick.Clear();
  buy->onClick.Add(Bind(this, &UIBattlePassReviveGiftPack::OnBuy));
}

// Paired with OnDisable, which clears the listener, so enabling the pack again does not add a
// second one.
void UIBattlePassReviveGiftPack::OnEnable() {
  _listening.Add(kBuyGoldenPassSuccess, Bind(this, &UIBattlePassReviveGiftPack::OnBought));
}

void UIBattlePassReviveGiftPack::OnDisable() { _listening.Clear(); }

// Only the time reason sets the icon; any other reason takes the broom text and leaves the icon as
// it is.
void UIBattlePassReviveGiftPack::Init(int showReason) {
  _showReason = showReason;
  const Ref<LocalizeTextMeshProUGUI> desc = Child<LocalizeTextMeshProUGUI>("Root/DesText");
  if (showReason == kTimeOutSource) {
    desc->SetTerm("UI_special_offer_freetime");
    Child<Image>("Root/BG/PropIcon")
        ->SetSprite(ResourcesManager::Instance().GetSpriteVariant("RcBoost", "ui_common_icon_time"));
    return;
  }
  desc->SetTerm("UI_special_offer_freebroom");
}

// The reason travels on as the window's source type: 2 here shows the broom tag there and closes
// the window right after payment. The last show time is set on this tap, not when the pack
// appears.
void UIBattlePassReviveGiftPack::OnBuy() {
  UIBuyGoldenTicket::Open(std::make_shared<BuyGoldenTicketParams>(_showReason));
  Pass().SetLastShowTime();
}

void UIBattlePassReviveGiftPack::OnBought(const BaseEvent&) { OwnNode().SetActive(false); }

}  // namespace velmora::RcBattlePass
