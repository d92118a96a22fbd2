#pragma once

#include <vector>

#include "home/chooser/chose_room_item.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Lists the chapter's rooms and, on a second tab, the collect rooms. Opened with a room's id, it downloads that room
// and enters it.
class UIChooseRoomController : public UIWindowController {
 public:
  // The content's height that centres the room at `index` of a chapter, as far as the list reaches.
  static float ScrollPosition(int index, int roomCount, float viewHeight);

 private:
  struct RoomList {
    Ref<Node> view;
    std::vector<int> roomIds;
    std::vector<Ref<ChoseRoomItem>> entries;
  };

  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override;

  void ShowTabBar();
  void SelectTab(bool collect);
  void Build(RoomList& list, std::vector<int> roomIds);
  void UpdateList(const RoomList& list);
  void Refresh();
  void UpdateBackground();

  RoomList _normal;
  RoomList _collect;
  int _downLoadRoomId = ChoseRoomItem::kNoDownload;
};

}  // namespace velmora
