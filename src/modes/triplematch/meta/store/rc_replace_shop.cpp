/*
 * Shows the exchange's offers as a list: the window loads one cell layout, instantiates it for
 * each row of the table and hands the cell its row to draw. Filling is tried on awake and again on
 * every open, and a list that already has cells is left as it is.
 */
#include "modes/triplematch/meta/store/rc_replace_shop.h"

#include <stdexcept>

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "economy/items/item_sprites.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

void TMShopConfigManager::tryLoad(std::string_view subModule) {
  if (subModule != "exchangeshop") throw std::out_of_range("subModule");
  // Asking for the rows is what makes the sheet load; the result is not needed here.
  _rows.All();
}

void RcReplaceShopItem::Init(RowPtr<Rc::ReplaceShop> config) {
  _root = &OwnNode();
  _config = std::move(config);
  // Without a row the cell keeps whatever icon and texts its layout came with.
  if (!_config) return;
  if (const auto icon = Find<Image>("Root/Icon")) icon->SetSprite(CommonUtils3::GetItemSprite(_config->ItemId));
  if (const auto count = Find<LocalizeTextMeshProUGUI>("Root/NumberText"))
    count->SetText(fmt::format("x{0}", _config->ExchangeNum));
  if (const auto cost = Find<LocalizeTextMeshProUGUI>("Root/Price/Text"))
    cost->SetText(fmt::format("{0}", _config->Cost));
}

Ref<RcReplaceShop> RcReplaceShop::Open(const UIWindowDataPtr& data) {
  return UIManagerForRcOnly::Instance().OpenWindow<RcReplaceShop>(kPath, data);
}

void RcReplaceShop::PrivateAwake() {
  SetClickListener("BG/CloseButton", Guard(this, [this] { CloseWindowWithinUIMgr(true, true); }));
  _itemPrefab = ResourcesManager::Instance().LoadResource<Layout>(kItemPath);
  _contentTr = Find("BG/Scroll View/Viewport/Content");
  _itemList.clear();
  Fill();
}

void RcReplaceShop::Fill() {
  // An empty table leaves the list empty, so the next open tries again; the prefab and the content
  // node are looked up only on awake.
  if (!_itemList.empty() || !_itemPrefab || !_contentTr) return;
  for (const auto& row : TMShopConfigManager::Instance().ExchangeShopList()) {
    const auto cell = _itemPrefab->Instantiate(_contentTr.Get())->Add<RcReplaceShopItem>();
    cell->Init(row);
    _itemList.push_back(cell);
  }
}

void RcReplaceShop::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  Fill();
  HideItemBar();
}

}  // namespace velmora
