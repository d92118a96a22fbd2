#pragma once

#include <optional>

#include "economy/wallet/res_data.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/rect_transform.h"
#include "home/decoration/ui_bubble.h"

namespace velmora {

// Buys a piece when its icon is dragged onto a circle.
class UINodePurcharsePanel : public UIGameObjectWrapper {
 public:
  static constexpr float TargetCircleSize = 250;
  static constexpr Color kShortfallColour = Color::Rgb(0xFF7B6B);

  // `screenOrigin` is the bubbles' parent.
  UINodePurcharsePanel(Node* panel, Node* screenOrigin);

  void SetInfo(const std::optional<ResData>& cost, std::string_view nameKey);
  void SetBuyCallback(UIBubble* bubble, RowPtr<TableRoomNode> node, UIBubble::ClickAction callback);
  // Puts the icon on the side of the circle that faces the middle of the screen, with the arrow between them.
  void SetOffset();
  void InitSelectUIFlagPosition();

  Vec3 GetDragStartPosition() const { return GetItem("BuyButton/DragButton")->Position(); }
  Vec3 GetDragEndPosition() const { return GetItem("TargetPos")->Position(); }
  Vec3 GetSelectUIFlagPos() const { return GetItem("SelectUIFlag")->Position(); }

 private:
  void OnDrag(const PointerEvent& event);
  void OnEndDrag();
  bool IsInRange() const;

  Ref<Node> _screenOrigin;
  Ref<Node> _dragGO;
  Ref<Node> _arrow;
  Ref<Node> _targetEffect;
  RowPtr<TableRoomNode> _curNode;
  Action<> _buyCB;
};

// Follows the finger, tells whether it is over a target, and springs back when it is let go.
class MBDrag : public Component, public DragHandler {
 public:
  FIELDS(MBDrag, target, screenOrigin);

  void OnBeginDrag(const PointerEvent& /*event*/) override { _isDragging = true; }
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  // The target's right and top edges are outside it.
  bool isInTarget() const;
  void backToOriginPosition() { OwnNode().SetLocalPosition(Vec3(0)); }

  Ref<RectTransform> target;
  // Stands at the screen's bottom left corner, in the canvas's units.
  Ref<Node> screenOrigin;
  // Both are told whether it is over the target.
  Action<bool> onDragEnd;
  Action<bool> onEnterExitTarget;

 private:
  bool _isDragging = false;
  bool _isInTarget = false;
};

}  // namespace velmora
