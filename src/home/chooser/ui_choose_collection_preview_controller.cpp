#include "home/chooser/ui_choose_collection_preview_controller.h"

#include "engine/scene/rect_transform.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

using Tip = UIChooseCollectionPreviewController;

Tip::Self Tip::Open(const Data& data) {
  const Self tip = UIManager::Instance()
                       .OpenSaffrelWindow(UINameConst::UIChooseRoomPreview, UIWindowLayer::Tips, UIWindowType::PopupTip)
                       .As<Tip>();
  if (tip) tip->RefrshUI(data);
  return tip;
}

Tip::Self Tip::Get() { return UIManager::Instance().GetOpenedWindowByPath<Tip>(UINameConst::UIChooseRoomPreview); }

Ref<RectTransform> Tip::GetTouchCheckRect() const { return Child("__TipPrompt/Input/__BG")->GetRect(); }

void Tip::RefrshUI(const Data& data) {
  constexpr float kArrowInset = 33.5f;
  const Ref<Node> prompt = Child("__TipPrompt");
  prompt->SetLocalScale({data.Scale, data.Scale, 1});
  if (data.node) prompt->SetPosition(WithZ(data.node->Position(), prompt->Position().z));
  prompt->GetRect()->SetAnchoredPosition(prompt->GetRect()->AnchoredPosition() + Vec2(data.OffsetX, data.OffsetY));

  if (data.ArrowAnchor != RewardPreviewArrowAnchors::Middle) {
    const bool isLeft = data.ArrowAnchor == RewardPreviewArrowAnchors::Left;
    const Vec2 edge(isLeft ? 0 : 1, 0.5f);
    const Ref<RectTransform> content = GetTouchCheckRect();
    content->SetAnchors(edge, edge);
    content->SetPivot(edge);
    content->SetAnchoredX(content->AnchoredPosition().x + (isLeft ? kArrowInset : -kArrowInset));
  }
  if (!data.tipsInfo.empty()) SetText("__TipPrompt/Input/__BG/__NumText", data.tipsInfo);
}

}  // namespace velmora
