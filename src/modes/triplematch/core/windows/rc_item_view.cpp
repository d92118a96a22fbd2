/*
 * Fills a reward cell from an item's config and count, and flies that item on request. Refresh
 * stores the item that Fly later sends, so it has to come first. The layer block at the end is a
 * window opened through the mode's own window manager.
 */
#include "modes/triplematch/core/windows/rc_item_view.h"

#include <algorithm>

#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/image.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

void RcItemView::Bind() {
  icon = Child<Image>("Icon");
  text = Child<LocalizeTextMeshProUGUI>("NumberText");
  infiniteTag = Child("InfiniteTag");
  infiniteText = Child<LocalizeTextMeshProUGUI>("TagImage/NumberText");
  tagImage = Child("TagImage");
  countLess = Child("Countless");
  numBg = Child("NumBg");
}

void RcItemView::Refresh(const RcItemViewPars& data) {
  // Refresh can run before Awake has bound the children; a null icon is the sign of that.
  if (!icon) Bind();
  // Stored ahead of the config check, so Fly uses this item even when the cell could not be drawn.
  _itemData = data.data;
  const auto config = ItemModel::Instance().GetConfigById(_itemData.id);
  if (!config) {
    DebugUtil::LogError("No item {0} to show", _itemData.id);
    return;
  }
  if (icon) icon->SetSprite(CommonUtils3::GetItemSprite(_itemData.id));
  // A cell may be refreshed with another item, so marks left by the last one are cleared first.
  for (const Ref<Node>& hidden : {infiniteTag, tagImage, countLess}) {
    if (hidden) hidden->SetActive(false);
  }
  const bool timed = config->Kind() == ItemType::AddDuration;
  if (timed && ItemModel::Instance().IsItemType(_itemData.id, ItemType::TMTicket) && infiniteTag) {
    infiniteTag->SetActive(true);
  }
  // 0 and 1 show the plain number, 2 the tag; another value switches on neither.
  if (config->InfinityIcon == 0 || config->InfinityIcon == 1) {
    if (text) text->OwnNode().SetActive(true);
    if (numBg) numBg->SetActive(true);
  } else if (config->InfinityIcon == 2) {
    if (tagImage) tagImage->SetActive(true);
    if (countLess) countLess->SetActive(true);
  }
  std::string count = CommonUtils::FormatNumber(_itemData.cnt);
  std::string main = count;
  // Three units of 600 seconds give 1,800,000 milliseconds. A count of zero or less is shown as
  // one unit, and the product is widened to 64 bits before it is multiplied.
  if (timed) {
    // Each unit of a timed item lasts its row's seconds, so the view tells how long all of them last.
    count = CommonUtils3::FormatPropItemTime(int64_t{config->AmountPerUnit()} * std::max(_itemData.cnt, 1) * 1000);
    // With the tag shown, the duration goes there and the main number stays at one.
    main = config->InfinityIcon == 2 ? "x1" : count;
  }
  if (infiniteText) infiniteText->SetText(count);
  if (text) text->SetText(main);
}

void RcItemView::Fly() { ResFlyFunc::Instance().PlayItemAdd(_itemData.id, _itemData.cnt, &OwnNode()); }

Ref<RcLayerBlock> RcLayerBlock::Open(const UIWindowDataPtr& data) {
  return UIManagerForRcOnly::Instance().OpenWindow<RcLayerBlock>(kPath, data);
}

void RcLayerBlock::PrivateAwake() {
  SetEffectUIAnimation(false);
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

}  // namespace velmora
