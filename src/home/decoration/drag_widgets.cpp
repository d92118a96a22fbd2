/*
 * Handles two kinds of dragging onto a target. The purchase panel is filled by SetInfo and
 * SetBuyCallback and laid out by SetOffset; its drag listener then reports to OnDrag and
 * OnEndDrag, and a drop inside the circle either runs the stored callback or opens the no-money
 * window. MBDrag moves its own node with the finger and reports crossings and the final drop
 * through its actions.
 */
#include "home/decoration/drag_widgets.h"

#include <utility>

#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/input/pointer_listeners.h"
#include "framework/utils/utils.h"
#include "home/decoration/room_view.h"
#include "home/lobby/lobby_helpers.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/bubble_label_info.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr float kTargetRadius = UINodePurcharsePanel::TargetCircleSize / 2;

}  // namespace

UINodePurcharsePanel::UINodePurcharsePanel(Node* panel, Node* screenOrigin)
    : UIGameObjectWrapper(panel),
      _screenOrigin(screenOrigin),
      _dragGO(panel->Child("BuyButton/DragButton/DragObject")),
      _arrow(panel->Child("Arrow")),
      _targetEffect(panel->Child("TargetPos/Particle System")) {
  const auto drags = _dragGO->GetOrAdd<DragListener>();
  drags->onBeginDrag += Bind(_arrow, &Node::SetActive, false);
  drags->onDrag += Bind(this, &UINodePurcharsePanel::OnDrag);
  drags->onEndDrag += Bind(this, &UINodePurcharsePanel::OnEndDrag);
}

void UINodePurcharsePanel::SetInfo(const std::optional<ResData>& cost, std::string_view nameKey) {
  const auto icon = GetItem<Image>("BuyButton/PriceGroup/CoinImage");
  // Without a cost or an icon, the price, its colour and the title all keep what they last showed.
  if (!icon || !cost) return;
  icon->SetSprite(UserData::GetResourceIcon(cost->id, cost->extra, ResourceSubType::Big));
  Lobby::SetText(*GameObject(), "BuyButton/PriceGroup/NumberText", CommonUtils::FormatNumber(cost->count));
  // A price that the player cannot pay yet stands out in red.
  if (const auto price = GetItem<Text>("BuyButton/PriceGroup/NumberText")) {
    const bool affordable = UserData::Instance().GetRes(cost->id) >= cost->count;
    price->SetColor(affordable ? Color::White() : kShortfallColour);
  }
  Lobby::SetText(*GameObject(), "BuyButton/TitleText", nameKey.empty() ? "" : Localized(nameKey));
}

void UINodePurcharsePanel::SetBuyCallback(UIBubble* bubble, RowPtr<TableRoomNode> node,
                                          UIBubble::ClickAction callback) {
  // OnEndDrag takes the price from this row, and a drop buys nothing until one is set.
  _curNode = node;
  _dragGO->Child<Image>("Icon")->SetSprite(PieceSprite(node->iconResName));
  _buyCB = [bubble = Ref<UIBubble>(bubble), node, callback] { callback(bubble, node); };
}

void UINodePurcharsePanel::SetOffset() {
  constexpr float kIconRadius = 80;
  const BubbleLabelInfo placing(*GameObject()->GetRect(), *UIRoot::Instance().mRoot->GetRect());
  _dragGO->GetRect()->SetAnchoredPosition({0, 0});
  GetItem("BuyButton")->SetLocalPosition(placing.DragOrgPos);
  _arrow->SetActive(true);
  _dragGO->SetActive(true);

  const Vec3 target = InverseTransformPoint(GetDragEndPosition());
  const Vec3 start = placing.DragOrgPos + kIconRadius * Normalized(target - placing.DragOrgPos);
  // With the circle's centre 400 from the icon's, start lies 80 along the way; 320 remain, less
  // the radius of 125 leaves 195, and half of that puts the arrow 177.5 out, midway between the
  // two edges.
  _arrow->SetLocalPosition(start + Normalized(target - start) * (Distance(start, target) - kTargetRadius) * 0.5f);
  _arrow->SetLocalEulerAngles({0, 0, -placing.Angle45});
}

void UINodePurcharsePanel::InitSelectUIFlagPosition() {
  constexpr Vec2 kBeside{215, 220};
  constexpr float kAboveOrBelow = 250;
  constexpr float kLeftBand = 0.2f;
  const Vec2 onCanvas(_screenOrigin->InverseTransformPoint(GetPosition()));
  const Vec2 place = RoomView::Instance().GetNormalizedPosition(onCanvas * UIRoot::Instance().GetScreenCanvasScale());
  const float up = place.y > 0.5f ? -1 : 1;
  // At (0.1, 0.7) the flag goes right and down, to (215, -220); from 0.2 to 0.5 across it has no
  // sideways shift and sits 250 straight above or below.
  const float right = place.x < kLeftBand ? 1 : place.x > 0.5f ? -1 : 0;
  GetItem("SelectUIFlag")->SetLocalPosition(right == 0 ? Vec2(0, up * kAboveOrBelow) : Vec2(right, up) * kBeside);
}

bool UINodePurcharsePanel::IsInRange() const {
  // Both points are measured in the panel's space, as the radius is, so the panel's scale does not
  // change the outcome; the rim counts as inside.
  return Distance(InverseTransformPoint(_dragGO->Position()), InverseTransformPoint(GetDragEndPosition())) <=
         kTargetRadius;
}

void UINodePurcharsePanel::OnDrag(const PointerEvent& event) {
  _dragGO->GetRect()->SetAnchoredPosition(ScreenToLocalPoint(*_dragGO->Parent(), event.position));
  _targetEffect->SetActive(IsInRange());
}

void UINodePurcharsePanel::OnEndDrag() {
  constexpr int kBuySound = 201;
  const bool isDropped = _curNode && IsInRange();
  const bool isBought =
      isDropped && UserData::Instance().CanAford(ResData(_curNode->unLockResType, _curNode->unLockPrice));
  // The icon goes home whether or not the drop counted, and the callback runs last, when the panel
  // is already reset.
  _dragGO->GetRect()->SetAnchoredPosition({0, 0});
  _targetEffect->SetActive(false);
  _arrow->SetActive(!isBought);
  if (isBought) {
    _dragGO->SetActive(false);
    AudioManager::Instance().PlaySound(kBuySound);
    _buyCB();
  } else if (isDropped) {
    UIManager::Instance().OpenWindow(UINameConst::UIPopupNoMoney);
  }
}

void MBDrag::OnDrag(const PointerEvent& event) {
  if (!_isDragging) return;
  const Vec3 finger = screenOrigin->TransformPoint(event.position / UIRoot::Instance().GetScreenCanvasScale());
  OwnNode().SetPosition(WithZ(finger, OwnNode().Position().z));
  const bool isOver = isInTarget();
  // Only crossings are reported: exchange stores the new state and hands back the old, so a finger
  // that stays over the target causes no second call.
  if (std::exchange(_isInTarget, isOver) != isOver) onEnterExitTarget(isOver);
}

void MBDrag::OnEndDrag(const PointerEvent& /*event*/) {
  _isDragging = false;
  _isInTarget = false;
  // The test uses the node's own position, so it has to come before the node springs back.
  if (target) onDragEnd(isInTarget());
  backToOriginPosition();
}

bool MBDrag::isInTarget() const {
  return target && target->LocalRect().Contains(Vec2(target->OwnNode().InverseTransformPoint(OwnNode().Position())));
}

}  // namespace velmora
