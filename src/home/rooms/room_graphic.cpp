#include "home/rooms/room_graphic.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "framework/core/debug_util.h"

namespace velmora {

RoomGraphic::RoomGraphic(int roomId, int resId) : _root(Node::Create(fmt::format("Room_{}", roomId))) {
  const std::string path = fmt::format("RoomRes/Prefabs/Room/Room{0}/room2d_Room{0}", resId);
  const auto background = ResourcesManager::Instance().LoadResource<Layout>(path);
  if (!background) {
    DebugUtil::LogError("{0}.RoomGraphic, load resource error, path = {1}", "RoomGraphic", path);
    return;
  }
  background->Instantiate(_root)->SetLayerRecursively(NodeLayerOf(RoomResLayer::Room));
  _hasBackground = true;
}

void RoomGraphic::Dispose() {
  // Out of sight at once, since the next room is built in the same frame.
  Hide();
  Destroy(std::exchange(_root, nullptr));
}

void RoomGraphic::Show() {
  if (_root) _root->SetLocalPosition(Vec3(0));
}

void RoomGraphic::Hide() {
  if (_root) _root->SetLocalPosition(kRoomParkingPlace);
}

}  // namespace velmora
