/*
 * Plays the decorating of rooms, either by touch or by writing the result straight into storage.
 * OpenRoomView, TapBubble and ConfirmStyle follow one another as a player's taps do. Furnish runs
 * no frames, and Revisit builds the room anew.
 */
#include "drive/decorating.h"

#include <fmt/format.h>

#include "app/ports.h"
#include "home/rooms/room_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

void OpenRoomView(Driver& game) {
  game.Tap("Decration");
  game.Wait(1.2);
}

void TapBubble(Driver& game, int nodeId) {
  // A bubble bobs, and so is never at rest.
  game.Wait(1.2);
  // Tap would wait for the node to rest between two frames, so the bubble's present pixel is
  // tapped instead.
  game.TapAt(game.PixelOf(game.WaitFor(fmt::format("FurniturePointButton_{}/PlaceBg", nodeId))));
  game.WaitFor("FullScreenClose");
  game.Wait(0.4);
}

void ConfirmStyle(Driver& game) {
  constexpr double kLongestShow = 40;
  game.Tap("SureSelectButton/SureSelectButton");
  game.WaitUntil("the piece to be in place", [] { return UIRoot::Instance().EnableEventSystem(); }, kLongestShow);
}

void Furnish(int roomId, int leftOver) {
  RoomManager& rooms = RoomManager::Instance();
  RoomData& data = rooms.GetRoom(roomId)->Data();
  data.InitNodeStorage();
  rooms.SaveUnLockStorageRoom(roomId);
  Rows<TableRoomNode> rows = data.GetRoomNodes();
  std::erase_if(rows, [](const auto& row) { return row->isRvGet; });
  // leftOver must not exceed the rows that remain: of 5 rows, a leftOver of 2 keeps the first 3.
  rows.resize(rows.size() - leftOver);
  for (const auto& row : rows) {
    data.UnLockNextNode(row->id);
    // Rows marked isClear get no style; a row 101 would get "101_1".
    if (!row->isClear) data.SetSelectId(row->id, fmt::format("{}_1", row->id));
  }
  data.GetStorageRoom()->SetIsPlayAnim(leftOver == 0);
  data.GetStorageRoom()->SetIsFinish(leftOver == 0);
}

void Revisit(Driver& game, int roomId) {
  RoomManager& rooms = RoomManager::Instance();
  rooms.ExitRoom();
  rooms.EnterRoom(roomId, true);
  game.WaitUntil("the room to be built", [&] { return rooms.IsRoomReady(); });
  lobby->UpdateDecorationBubble();
}

}  // namespace velmora
