/*
 * Shows the icons and amounts of a level's targets in a popup that closes itself. The static
 * ShowTarget calls find or open the window and pass their lists to ShowUI, which fills a row of
 * items cloned from a hidden template and starts the timer for closing. Touches are blocked from
 * ShowUI until OnCloseWindow.
 */
#include "game/tile/screens/hud/collection_target.h"

#include <numeric>

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "ui/windows/ui_root.h"

namespace velmora {

void UIGameCollectionTargetItem::Refresh(const SpritePtr& icon, int count) {
  Child<Image>("Icon")->SetSprite(icon);
  Child<Text>("Text")->SetText(std::to_string(count));
}

Ref<UIGameCollectionTargetController> UIGameCollectionTargetController::Get() {
  UIManager& windows = UIManager::Instance();
  if (const auto open = windows.GetUIWindow<UIGameCollectionTargetController>()) return open;
  return windows.OpenSaffrelWindow(UINameConst::UIGameCollectTargetUI, UIWindowType::PopupTip)
      .As<UIGameCollectionTargetController>();
}

void UIGameCollectionTargetController::ShowTarget(const SpritePtr& sprite, int num) {
  if (const auto window = Get()) window->ShowUI({sprite}, {num});
}

void UIGameCollectionTargetController::ShowTarget(const std::vector<SpritePtr>& sprites, const std::vector<int>& nums) {
  // The amounts are summed, so {0, 0} opens nothing while {0, 2} shows both icons.
  if (sprites.empty() || std::reduce(nums.begin(), nums.end()) < 1) return;
  if (const auto window = Get()) window->ShowUI(sprites, nums);
}

void UIGameCollectionTargetController::PrivateAwake() {
  _targetItem = Child("Root/BgImage/IconGroup/RewardGrouop/Item");
  // The template stays hidden and is only cloned, so it never shows as an item of its own.
  _targetItem->SetActive(false);
}

void UIGameCollectionTargetController::ShowUI(const std::vector<SpritePtr>& sprites, const std::vector<int>& nums) {
  constexpr float kShowSeconds = 2;

  // Lists of unequal length are cut to the shorter: 3 sprites with 2 amounts show 2 items.
  const size_t count = std::min(sprites.size(), nums.size());
  while (_targetItemList.size() < count) {
    _targetItemList.push_back(_targetItem->Clone(_targetItem->Parent())->Require<UIGameCollectionTargetItem>());
  }
  // Items are kept for the next showing. After 3 targets, a call with 2 refills the first two and
  // hides the third.
  for (size_t i = 0; i < _targetItemList.size(); ++i) {
    _targetItemList[i]->SetActive(i < count);
    if (i < count) _targetItemList[i]->Refresh(sprites[i], nums[i]);
  }
  UIRoot::Instance().AddTouchBlock();
  CallAfter(kShowSeconds, Bind(this, &UIGameCollectionTargetController::PlayCloseAction));
}

void UIGameCollectionTargetController::OnCloseWindow(bool) { UIRoot::Instance().RemoveTouchBlock(); }

}  // namespace velmora
