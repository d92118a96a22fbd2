/*
 * Shows a bubble of rewards beside a node. Both ShowTip forms end in Open, which opens the window
 * and has it filled with one cell for each reward. Placing comes last, because it measures the
 * bubble with its new cells in it.
 */
#include "economy/rewards/reward_preview_controller.h"

#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kContent = "__TipPrompt/Input/__BG";

}  // namespace

Ref<RewardPreviewController> RewardPreviewController::ShowTip(const Data& data) { return Get() ? nullptr : Open(data); }

Ref<RewardPreviewController> RewardPreviewController::ShowTip(ResList rewards, Node* node, RewardPreviewStyle style) {
  return ShowTip({.rewards = std::move(rewards), .node = node, .Style = style});
}

Ref<RewardPreviewController> RewardPreviewController::Get() {
  return UIManager::Instance().GetOpenedWindowByPath<RewardPreviewController>(GetLoadResPath({}));
}

Ref<RewardPreviewController> RewardPreviewController::Open(const Data& data) {
  const std::string path = GetLoadResPath(data.Style);
  // The path is registered with the manager before a window is opened by it.
  UIManager::Instance().AddWindowMeta(path);
  const auto tip = UIManager::Instance().OpenSaffrelWindow(path, UIWindowType::PopupTip).As<RewardPreviewController>();
  if (tip) tip->RefrshUI(data);
  return tip;
}

Ref<RectTransform> RewardPreviewController::GetTouchCheckRect() { return Child(kContent)->GetRect(); }

void RewardPreviewController::RefrshUI(const Data& data) {
  // With nothing to list, the tip closes itself before it builds or places anything.
  if (data.rewards.empty()) return CloseWindowWithinUIMgr();

  const Ref<Node> content = Child(kContent);
  // Old cells go at once, so that they take no room when Place measures the bubble.
  for (const auto& cell : std::exchange(_cells, {})) DestroyNow(cell);
  for (const ResData& reward : data.rewards) {
    // The node named RewardItem serves as the template and is not refreshed itself. Each clone is
    // switched on explicitly, so the template can stay hidden.
    const Ref<Node> cell = _cells.emplace_back(content->Child("RewardItem")->Clone(content));
    cell->SetActive(true);
    cell->GetOrAdd<RewardPreviewItemController>()->Refresh(reward);
  }
  Place(data);
}

void RewardPreviewController::Place(const Data& data) {
  constexpr float kSideShift = 33.5f;

  const Ref<Node> tip = Child("__TipPrompt");
  tip->SetLocalScale({data.Scale, data.Scale, 1});
  // Takes the target's x and y but keeps the tip's own depth.
  if (data.node) tip->SetPosition(WithZ(data.node->Position(), tip->Position().z));
  // The offsets are added to the position just set, so they count from the target if there is one,
  // else from where the tip already stood.
  tip->GetRect()->SetAnchoredPosition(tip->GetRect()->AnchoredPosition() + Vec2(data.OffsetX, data.OffsetY));

  const auto content = GetTouchCheckRect();
  const float side = data.ArrowAnchor == RewardPreviewArrowAnchors::Left    ? -1
                     : data.ArrowAnchor == RewardPreviewArrowAnchors::Right ? 1
                                                                            : 0;
  // Left gives an edge of (0, 0.5) and an x of 33.5, Right gives (1, 0.5) and -33.5, and Middle
  // gives (0.5, 0.5) and 0.
  const Vec2 edge((side + 1) / 2, 0.5f);
  content->SetAnchors(edge, edge);
  content->SetPivot(edge);
  content->SetAnchoredX(-side * kSideShift);

  // Near an edge of the screen the bubble slides along its arrow to stay in view.
  LayoutController::RebuildNow(content->OwnNode());
  const Rect bubble = content->WorldRect();
  const Rect screen = GetRect()->WorldRect();
  // On a screen from 0 to 1000, a bubble 300 wide at -20 moves by 20, and one at 800 moves by
  // -100. One that fits inside gets 0 from both terms.
  const float shift =
      std::max(screen.x - bubble.x, 0.f) + std::min(screen.x + screen.width - bubble.x - bubble.width, 0.f);
  content->OwnNode().Translate({shift, 0});
}

void RewardPreviewItemController::Refresh(const ResData& resData) {
  Child<Image>("__IconImage")->SetSprite(resData.GetIconSprite());
  Child<LocalizeTextMeshProUGUI>("__NumText")->SetText(resData.GetNumStr());
}

}  // namespace velmora
