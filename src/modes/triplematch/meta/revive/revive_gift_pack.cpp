/*
 * Chooses the paid pack that a revive window offers, and runs the cell that shows and sells it.
 * The model keeps tier, unbought count and show times in the profile, and draws a random pack of
 * the tier at each request. The cell therefore draws once in Init and holds that pack through
 * filling, buying and payment. A payment event that names this cell's node starts the item
 * flights, and the landing of the first one records the purchase, hides the cell and announces the
 * success. A cell hidden without a purchase counts as an unbought show, which can lower the tier.
 */
#include "modes/triplematch/meta/revive/revive_gift_pack.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "configs/rows/global_rows.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "engine/data/format.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/server_time.h"
#include "shop/core/shop_model.h"
#include "shop/core/store_model.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr int kNoDiscount = 100;
constexpr int kTimeOutReason = 1;
constexpr int kThisPack = 1, kPassPack = 2;

uint64_t ServerNow() { return TimeUtils::ServerMilliseconds(); }

// A timed item's own span, as the pack's cells show it.
std::string DurationOf(const ItemConfig& config) {
  // The amount is widened before it is multiplied: 2592000 times 1000 is 2592000000, more than a
  // signed 32-bit integer holds.
  return CommonUtils3::FormatPropItemTime(static_cast<int64_t>(config.AmountPerUnit()) * 1000, true);
}

}  // namespace

// The model.

StorageReviveGiftPack_TM& TMatchReviveModel::storage() const { return RcModel::StorageTMatch().ReviveGiftPackTM(); }

// The first mapping gives the group, or kDefaultGroup where there is none. Once found, the row is
// kept for the model's life, so a later change of mapping does not move the player to another
// group.
RowPtr<TMatchLevel::ReviveMapping> TMatchReviveModel::GetReviveCfg() {
  if (_reviveCfg) return _reviveCfg;
  TMatchLevelConfigManager& module = TMatchLevelConfigManager::Instance();
  const auto mapping = module.FirstMapping();
  const int group = mapping ? mapping->ReviveGroup : kDefaultGroup;
  for (const auto& row : module.GetConfig<TMatchLevel::ReviveMapping>()) {
    if (row->ReviveGroup == group) return _reviveCfg = row;
  }
  return nullptr;
}

// Level 0 means that no tier has been set yet, and the first draw stores the row's FirstShow.
// Levels 1 and 2 pick their own lists; any other level reads Gift3. The empty check must precede
// the draw, which needs at least one entry to index.
int TMatchReviveModel::GetCurrentShowGiftPackId() {
  const auto row = GetReviveCfg();
  if (!row) return 0;
  if (storage().Level() == 0) storage().SetLevel(row->FirstShow);
  const int level = storage().Level();
  const std::vector<int>& gifts = level == 1 ? row->Gift1 : level == 2 ? row->Gift2 : row->Gift3;
  if (gifts.empty()) return 0;
  return gifts[velmora::Random::Range(0, static_cast<int>(gifts.size()))];
}

// The id is drawn once before the loop, so that each row is compared with the same draw. Two calls
// may return different packs: a caller that needs one pack throughout must keep the result.
RowPtr<Rc::ReviveGiftPackRc> TMatchReviveModel::GetCurrentShowPack() {
  const int id = GetCurrentShowGiftPackId();
  for (const auto& pack : TMatchConfigManager::Instance().ReviveGiftPackRcList()) {
    if (pack->Id == id) return pack;
  }
  return nullptr;
}

RowPtr<TableShop> TMatchReviveModel::GetCurrentShopConfig() {
  // A pack is sold as its shop row, whose id need not be the pack's own.
  const auto pack = GetCurrentShowPack();
  return pack ? GlobalConfigManager::Instance().GetTableShopByID(pack->ShopId) : nullptr;
}

RowPtr<Rc::ReviveGiftPackRc> TMatchReviveModel::GetRevivePackByShopId(int shopId) const {
  for (const auto& pack : TMatchConfigManager::Instance().ReviveGiftPackRcList()) {
    if (pack->ShopId == shopId) return pack;
  }
  return nullptr;
}

void TMatchReviveModel::SetShowTime() { storage().SetLastShowTime(ServerNow()); }

void TMatchReviveModel::AddNotBuyTimes() {
  storage().SetNotBuyTimes(storage().NotBuyTimes() + 1);
  CheckDownBuyLevel();
}

// With a limit of 3 at tier 2, the third unbought show sets tier 1 and a count of 0. At tier 1 the
// tier stays but the count still starts again.
void TMatchReviveModel::CheckDownBuyLevel() {
  if (storage().NotBuyTimes() < TMatchConfigManager::Instance().GlobalConfig().LowerRevivePackNotBuyTime) return;
  if (storage().Level() > 1) storage().SetLevel(storage().Level() - 1);
  storage().SetNotBuyTimes(0);
}

// Tier 2 becomes 3, and 3 stays, as there is no list above Gift3.
void TMatchReviveModel::CheckUpBuyLevel() {
  if (storage().Level() <= 2) storage().SetLevel(storage().Level() + 1);
}

bool TMatchReviveModel::IsUnLock() {
  const auto row = GetReviveCfg();
  return row && row->IsOpen && RcModel::Instance().GetMainLevel() >= row->OpenLevel;
}

bool TMatchReviveModel::CanShow() {
  if (!IsUnLock()) return false;
  const uint64_t now = ServerNow(), last = storage().LastShowTime();
  // The times are unsigned, so a clock that reads earlier than the last show would wrap to a huge
  // gap; the first comparison rules that out. Cd is scaled by 1000 to milliseconds: with a Cd of
  // 60, a gap of exactly 60000 is still too short and 60001 passes. The row can be read without a
  // test because IsUnLock has just found it.
  return now >= last && now - last > static_cast<uint64_t>(GetReviveCfg()->Cd) * 1000;
}

// The first kind in priority order that can be shown wins. With the order 2, 1 the pass's offer is
// asked first, and this pack follows only if that is refused. The pack drawn here just proves that
// one exists; Init draws again for the one on show.
int TMatchReviveModel::GetShowRevivePackType(const Callback<bool()>& passCanShow) {
  for (const int kind : TMatchConfigManager::Instance().FirstRevivePriority().Priority) {
    if (kind == kThisPack && CanShow() && GetCurrentShowPack()) return kThisPack;
    if (kind == kPassPack && passCanShow && passCanShow()) return kPassPack;
  }
  return 0;
}

std::string TMatchReviveModel::GetPrice(int shopId) const { return StoreModel::Instance().GetPriceString(shopId); }

void TMatchReviveModel::Purchase(int shopId) { StoreModel::Instance().Purchase(shopId, nullptr); }

void TMatchReviveModel::BuySuccess6() {
  storage().SetNotBuyTimes(0);
  storage().SetLastBuyTime(ServerNow());
  CheckUpBuyLevel();
}

// Level 0 makes the next draw start from FirstShow again, and a zero show time ends the cool-down.
void TMatchReviveModel::DebugReset() {
  storage().SetLevel(0);
  storage().SetNotBuyTimes(0);
  storage().SetLastBuyTime(0);
  storage().SetLastShowTime(0);
}

// The cell.

void UIReviveGiftPack::Awake() {
  _desText = Child<LocalizeTextMeshProUGUI>("Root/DesText");
  _typeImage = Child<Image>("Root/BG/Adorn");
  _tag = Child("Root/Tag");
  _tagText = Child<LocalizeTextMeshProUGUI>("Root/Tag/TagText1");
  _coinText = Child<LocalizeTextMeshProUGUI>("Root/Icon/NumberText");
  _itemsGroup = Child("Root/ItemsGroup");
  _itemTemplate = Child("Root/ItemsGroup/Icon1");
  _buyButton = Child<Button>("Root/BuyButton");
  _buyText = Child<LocalizeTextMeshProUGUI>("Root/BuyButton/Text");
  // Handlers already on the button are dropped, so that one click starts one purchase.
  _buyButton->onClick.Clear();
  _buyButton->onClick.Add(Bind(this, &UIReviveGiftPack::OnBuy));
}

void UIReviveGiftPack::OnEnable() {
  // An empty list means not yet listening; the test keeps a payment from being handled twice.
  if (_listening.Empty()) _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &UIReviveGiftPack::OnPaid));
}

void UIReviveGiftPack::OnDisable() {
  if (_listening.Empty()) return;
  // The exchange clears _shown as it reads it, so another disable without a new Init counts
  // nothing. A paid show is left out through _buySuccess, and a show that had no pack through the
  // last test.
  _listening.Clear();
  // Each show counts once, when its window goes.
  if (std::exchange(_shown, false) && !_buySuccess && _reviveGiftpack) TMatchReviveModel::Instance().AddNotBuyTimes();
}

// Needs the nodes that Awake looked up, since Fill uses them at once. The cool-down starts here
// even if no pack is then found.
void UIReviveGiftPack::Init(int showReason) {
  _showReason = showReason;
  _shown = true;
  _buySuccess = false;
  TMatchReviveModel& model = TMatchReviveModel::Instance();
  model.SetShowTime();
  _reviveGiftpack = model.GetCurrentShowPack();
  Fill();
}

void UIReviveGiftPack::Fill() {
  // Cells of an earlier fill go first, so that a second Init does not add to them.
  for (const Ref<Node>& cell : _items) {
    if (cell) cell->Destroy();
  }
  _items.clear();
  _itemTemplate->SetActive(false);
  if (!_reviveGiftpack) return;
  const Rc::ReviveGiftPackRc& pack = *_reviveGiftpack;
  _tag->SetActive(pack.Discount != kNoDiscount);
  _tagText->SetText(FormatPercent(pack.Discount));
  // Entry 0 of the pack is its coins, shown in their own text; the cells begin at entry 1.
  _coinText->SetText(pack.ItemNums.empty() ? "0" : CommonUtils::FormatNumber(pack.ItemNums[0]));
  if (_showReason == kTimeOutReason) {
    _desText->SetTerm("UI_special_offer_freetime");
    _typeImage->SetSprite(ResourcesManager::Instance().GetSpriteVariant("RcBoost", "ui_common_icon_time"));
  } else {
    _desText->SetTerm("UI_special_offer_freebroom");
  }
  const ItemModel& items = ItemModel::Instance();
  for (size_t i = 1; i < pack.ItemIds.size(); ++i) {
    const Ref<Node> cell = _itemTemplate->Clone(_itemsGroup.Get());
    cell->SetActive(true);
    // Stored before the item's row is checked, so an unknown item still takes its place. Entry i
    // thus stays at _items[i - 1], which OnPaid relies on to find where an item flies from.
    _items.push_back(cell);
    const auto config = items.GetConfigById(pack.ItemIds[i]);
    if (!config) continue;
    cell->Child<Image>("Icon")->SetSprite(CommonUtils3::GetItemSprite(config->Id));
    const bool timed = config->Kind() == ItemType::AddDuration;
    // A timed item shows its span and not its count. For the others, a count missing from the
    // shorter list reads as 0.
    cell->Child<LocalizeTextMeshProUGUI>("NumberText")
        ->SetText(timed ? DurationOf(*config)
                        : CommonUtils::FormatNumber(i < pack.ItemNums.size() ? pack.ItemNums[i] : 0));
    cell->Child("InfiniteTag")->SetActive(timed);
  }
  FitTheItems();
  _buyText->SetText(TMatchReviveModel::Instance().GetPrice(pack.ShopId));
}

// The dearest pack holds four items besides its cash, wider than their row: the row shrinks to its width rather than
// run under the price.
void UIReviveGiftPack::FitTheItems() {
  if (_itemsGroup && _itemTemplate) ShrinkRowToFit(*_itemsGroup, *_itemTemplate, _items.size());
}

void UIReviveGiftPack::OnBuy() {
  if (!_reviveGiftpack) return;
  _shopConfig = GlobalConfigManager::Instance().GetTableShopByID(_reviveGiftpack->ShopId);
  RcModel::Instance().PlaySound("sfx_button_m");
  // The cell's own node goes along as the buyer; OnPaid recognises its purchase by that node.
  ShopModel::Instance().Purchase(_reviveGiftpack->ShopId, std::nullopt, &OwnNode());
}

void UIReviveGiftPack::OnPaid(const BaseEvent& event) {
  if (event.datas.Size() < 3 || !_reviveGiftpack) return;
  const auto paid = event.datas.TryGet<RowPtr<TableShop>>(0);
  const auto buyer = event.datas.TryGet<Ref<Node>>(2);
  // The event reaches each listening cell, for purchases made elsewhere too. Only one whose buyer
  // is this very node goes further.
  if (!paid || !*paid || !buyer || buyer->Get() != &OwnNode()) return;
  // Set before the flights start, so that a window closed while items are in the air does not
  // count as an unbought show.
  _buySuccess = true;
  // The pack is sold as its shop row, which need not share the pack's id.
  _shopConfig = GlobalConfigManager::Instance().GetTableShopByID(_reviveGiftpack->ShopId);
  if (!_shopConfig || (*paid)->id != _shopConfig->id) return;
  const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID(_shopConfig->id);
  // With nothing to fly there is no landing to wait for, so the purchase is finished at once.
  if (!bundle || bundle->bundleItemList.empty()) return OnSuccess();
  const auto countOf = [&](size_t k) {
    return k < bundle->bundleItemCountList.size() ? bundle->bundleItemCountList[k] : 0;
  };
  const Ref<UIReviveGiftPack> self(this);
  ResFlyFunc& fly = ResFlyFunc::Instance();
  // Only this first flight ends the offer; the others do not hold it back. The landing comes
  // later, so the callback tests that the cell is still there.
  fly.PlayItemAdd(bundle->bundleItemList[0], countOf(0), &_coinText->OwnNode(), [self] {
    if (self) self->OnSuccess();
  });
  // The bundle is read in the pack's order: entry 1 leaves from _items[0], entry 2 from _items[1].
  for (size_t k = 1; k < bundle->bundleItemList.size(); ++k) {
    const int id = bundle->bundleItemList[k];
    // An entry beyond the pack's cells leaves from the coins.
    Node* from = k - 1 < _items.size() && _items[k - 1] ? _items[k - 1].Get() : &_coinText->OwnNode();
    // Captures just the id, so the landing does not depend on the cell, which may be gone by then.
    fly.PlayItemAdd(id, countOf(k), from, [id] {
      if (EventDispatcher::HasInstance()) EventDispatcher::Instance().DispatchEvent(GameItemChangeEvent(id));
    });
  }
}

// The purchase is recorded first, so that listeners to the event find the new tier and a cleared
// count. Hiding the node leads to OnDisable, where _buySuccess, set in OnPaid, keeps this show
// from being counted as unbought.
void UIReviveGiftPack::OnSuccess() {
  TMatchReviveModel::Instance().BuySuccess6();
  OwnNode().SetActive(false);
  EventDispatcher::Instance().DispatchEvent(TMatchReviveModel::kBuySuccessEvent);
}

}  // namespace velmora
