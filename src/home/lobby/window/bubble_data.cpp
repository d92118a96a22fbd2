/*
 * Switches the hint on a view's button on or off from what the red-point and room managers say.
 * The constructor picks the node by type and hides it; from then on UpdateBubble asks again at
 * each call, and a missing node is passed over.
 */
#include "home/lobby/window/bubble_data.h"

#include "configs/table_config_manage.h"
#include "home/rooms/room_manager.h"
#include "services/red_point_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {

BubbleData::BubbleData(const Node& parent, std::string_view path, UIType type) : _uiType(type) {
  if (type == UIType::Theme) _bubbleObj = parent.Find(std::string(path) + "/HintGroup");
  if (type == UIType::Room) _bubbleObj = parent.Find(std::string(path) + "/BubbleNewUnlock");
  HideBubble();
}

void BubbleData::ShowHideBubble(bool isShow, ShowType /*type*/) {
  if (_bubbleObj) _bubbleObj->SetActive(isShow);
}

void BubbleData::UpdateBubble(UIType /*shownView*/) {
  if (_uiType == UIType::Theme) ShowHideBubble(RedPointManager::Instance().IsRedPoint(RedPointType::Theme));
  if (_uiType == UIType::Room && _bubbleObj) UpdateRoomHint();
}

// Relies on the caller having tested _bubbleObj. An id below 1 means that no room can be unlocked:
// the hint goes and its text stays as it was. Id 3 shows the hint with the name of room 3, or with
// blank text if the table has no such room.
void BubbleData::UpdateRoomHint() {
  const int roomId = RoomManager::Instance().CanUnLockNewRoom(false);
  ShowHideBubble(roomId >= 1, ShowType::unlock);
  const Ref<Node> title = _bubbleObj->FindDescendant("Text");
  if (roomId < 1 || !title) return;
  const auto room = TableConfigManage::Instance().GetTableRoom(roomId);
  title->Require<LocalizeTextMeshProUGUI>()->SetText(room ? Localized(room->roomName) : "");
}

}  // namespace velmora
