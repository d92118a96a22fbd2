#pragma once

#include <memory>

#include "engine/core/ordered_map.h"
#include "engine/input/pointer_event.h"
#include "home/decoration/ui_bubble.h"
#include "home/decoration/ui_item_group.h"
#include "home/lobby/super_main_controller.h"

namespace velmora {

// The lobby's view of the room. A bubble floats over every piece that can be bought; a tap on one, or on a piece of the
// room itself, opens the style panel.
class Main_DecorationController : public SuperMainController, public PointerDownHandler, public PointerUpHandler {
 public:
  static inline Ref<Main_DecorationController> mainController;

  void Show() override { ShowHideBubbles(true); }
  void Hide() override;

  // Brings the bubbles in line with the pieces on offer, and spreads them out.
  void UpdateBubble();
  void ShowHideBubbles(bool isShow);
  void ResetUI();
  // Of the style panel.
  void AnimShowUIs(bool isShow, bool isImmediately = false);
  void CloseBubbleView();
  // Closes the style panel as its close button does; false when it is not open.
  bool ClosePanel();

  // Taking the press is what brings the release here.
  void OnPointerDown(const PointerEvent& /*event*/) override {}
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void Awake() override;
  void Start() override;

  void AddBubble(const RowPtr<TableRoomNode>& row);
  void onFDGSetPosition(int nodeId, Vec2 position);
  void OnBubbleClick(const RowPtr<TableRoomNode>& row);
  void OpenPanel(const RowPtr<TableRoomNode>& row);
  void MakeRoomForPanel();
  void OnSelectUIEvent();
  void RestoreLobby();

  Ref<Node> _goScreenOrigin;
  Ref<Node> _fullClose;
  std::unique_ptr<UIItemGroup> _uiSelectUI;
  OrderedMap<int, std::shared_ptr<UIBubble>> _uiBubbles;
};

}  // namespace velmora
