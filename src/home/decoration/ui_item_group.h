#pragma once

#include <string>
#include <vector>

#include "configs/table_config_manage.h"
#include "framework/screens/ui_game_object_wrapper.h"
#include "home/decoration/ui_selectable_item.h"

namespace velmora {

class RoomItem;

// The style panel. It previews the styles of one piece in the room, and on confirmation restyles the piece, buying it
// first if need be. Input is off from then until it reports.
class UIItemGroup : public UIGameObjectWrapper {
 public:
  enum class Event { SelectionConfirm, SelectionCancel };

  UIItemGroup(Node* panel, Action<Event> onEvent);

  void SetData(RowPtr<TableRoomNode> nodeCfg);
  // With `onSelect` the camera also moves in.
  void SelectItem(const std::string& itemId, bool onSelect);
  void SetOKBtnEnable(bool enable);
  void updateConfirmButton();
  // Shows the player's keys in place of the price.
  void ShowHideNodeBuy(bool isShow);
  // Puts the piece back as it was. Ignored while a guide shows.
  void CloseSelectUI();

 private:
  void BindButtons();
  void FillCells();
  void InitDecorationText();
  void ShowVideoButtons();
  bool HasPrice() const { return _nodeCfg->unLockResType >= 1 && _nodeCfg->unLockPrice >= 1; }
  void OnSelectionCancelClick();
  void OnVideoClick();

  // The purchase
  void onSelectionConfirmClick_BuildCoins() { Confirm(/*afterVideo=*/false); }
  void onSelectionConfirmClick_AdOrOther() { Confirm(/*afterVideo=*/true); }
  void Confirm(bool afterVideo);
  void OnNodeBuy();
  void OnNodeBuyBuildCoins();
  void CommitPurchase();
  void FlyKeys(Vec3 from);
  void FlyTrail(Vec3 from, Vec3 to);
  void OnPaid();
  void ReplaceRoomNode(bool isPlayAudio);
  void Finish();
  void PlayAudio();
  static void PlayAudio(const TableRoomNode& nodeCfg, int soundId);

  Action<Event> _onEvent;
  RowPtr<TableRoomNode> _nodeCfg;
  std::vector<Ref<RoomItem>> _itemList;
  // One for each of the first styles.
  std::vector<std::unique_ptr<UISelectableItem>> _uiItems;
  Ref<RoomItem> _selectItem;
};

}  // namespace velmora
