/*
 * Opens a small tip as a popup window and stands it at the node it points to. The order in
 * RefrshUI matters: scale and place come first, then the offset, the side of the arrow and the
 * text. KeepInsideList comes last, because it measures where the tip has ended up and may turn it
 * downwards.
 */
#include "home/chooser/ui_choose_collection_preview_controller.h"

#include <cmath>

#include "engine/canvas/controls/scroll_view.h"
#include "engine/scene/rect_transform.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

using Tip = UIChooseCollectionPreviewController;

Tip::Self Tip::Open(const Data& data) {
  const Self tip = UIManager::Instance()
                       .OpenSaffrelWindow(UINameConst::UIChooseRoomPreview, UIWindowLayer::Tips, UIWindowType::PopupTip)
                       .As<Tip>();
  // If the window does not open as this type, nothing is filled in and the caller gets null.
  if (tip) tip->RefrshUI(data);
  return tip;
}

Tip::Self Tip::Get() { return UIManager::Instance().GetOpenedWindowByPath<Tip>(UINameConst::UIChooseRoomPreview); }

Ref<RectTransform> Tip::GetTouchCheckRect() const { return Child("__TipPrompt/Input/__BG")->GetRect(); }

void Tip::RefrshUI(const Data& data) {
  constexpr float kArrowInset = 33.5f;
  const Ref<Node> prompt = Child("__TipPrompt");
  prompt->SetLocalScale({data.Scale, data.Scale, 1});
  // The prompt keeps its own depth and takes only x and y from the node.
  if (data.node) prompt->SetPosition(WithZ(data.node->Position(), prompt->Position().z));
  // Added to the place just taken, so it has to follow that step. Without a node it shifts the
  // layout's own place.
  prompt->GetRect()->SetAnchoredPosition(prompt->GetRect()->AnchoredPosition() + Vec2(data.OffsetX, data.OffsetY));

  if (data.ArrowAnchor != RewardPreviewArrowAnchors::Middle) {
    const bool isLeft = data.ArrowAnchor == RewardPreviewArrowAnchors::Left;
    // Anchors and pivot go to the same edge, so the background is held there and reaches away from
    // it. The inset then moves it inwards: 33.5 to the right for Left, 33.5 to the left for Right.
    const Vec2 edge(isLeft ? 0 : 1, 0.5f);
    const Ref<RectTransform> content = GetTouchCheckRect();
    content->SetAnchors(edge, edge);
    content->SetPivot(edge);
    content->SetAnchoredX(content->AnchoredPosition().x + (isLeft ? kArrowInset : -kArrowInset));
  }
  if (!data.tipsInfo.empty()) SetText("__TipPrompt/Input/__BG/__NumText", data.tipsInfo);
  KeepInsideList(data);
}

// A tip stands above what it points at, unless that is near the top of a list, where it would cover the window's
// header: then it hangs below.
void Tip::KeepInsideList(const Data& data) {
  constexpr int kTop = 2;
  constexpr float kTailTurnDegrees = 180;
  const auto place = [this](bool below) {
    for (const char* part : {"__TipPrompt/Input", "__TipPrompt/Input/__BG", "__TipPrompt/Input/Tail"}) {
      const Ref<RectTransform> rect = Child(part)->GetRect();
      const Vec2 at = rect->AnchoredPosition();
      // Built from the absolute value, so it can be repeated: a y of 40 or -40 gives 40 above and
      // -40 below.
      rect->SetAnchoredPosition({at.x, below ? -std::abs(at.y) : std::abs(at.y)});
    }
    Child("__TipPrompt/Input/Tail")->SetLocalEulerAngles({0, 0, below ? kTailTurnDegrees : 0});
  };
  // Put above first, since the test below measures the tip in that position. A tip without a node,
  // or whose node is in no scroll view, stays so.
  place(false);
  const auto list = data.node ? data.node->GetInParent<ScrollView>() : nullptr;
  if (!list || GetTouchCheckRect()->WorldCorners()[kTop].y <= list->Viewport()->WorldCorners()[kTop].y) return;
  place(true);
  const Ref<RectTransform> prompt = Child("__TipPrompt")->GetRect();
  // The offset was already added once, so taking it off twice mirrors it: an OffsetY of 10 ends as
  // -10.
  prompt->SetAnchoredPosition(prompt->AnchoredPosition() - Vec2(0, 2 * data.OffsetY));
}

}  // namespace velmora
