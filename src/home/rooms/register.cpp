#include "home/rooms/register.h"

#include "configs/ports.h"
#include "engine/core/files.h"
#include "framework/events/event_dispatcher.h"
#include "framework/services/ports.h"
#include "home/rooms/effects/room_blur.h"
#include "home/rooms/effects/room_video.h"
#include "home/rooms/effects/screen_effects.h"
#include "home/rooms/room_manager.h"
#include "home/rooms/view/home_view_config.h"
#include "network/analytics/ports.h"

namespace velmora {
namespace {

int CurrentRoomId() { return RoomManager::HasInstance() ? RoomManager::Instance().CurRoomId() : 0; }

struct RoomViews : ConfigRoomViewPort {
  std::shared_ptr<HomeViewConfig> Build(int viewTypes, const std::string& path,
                                        const std::string& projectName) override {
    return std::make_shared<HomeViewConfig>(viewTypes, path, projectName);
  }
};

struct RoomsForAnalytics : BiRoomsPort {
  int DecoratedNodeCount(int roomId) const override {
    int decNum = 0;
    int rvNum = 0;
    if (RoomManager::HasInstance()) RoomManager::Instance().GetRoomDecorationRate(roomId, decNum, rvNum);
    return decNum;
  }
  int CurRoomId() const override { return CurrentRoomId(); }
  int CurRoomNodeId() const override {
    return RoomManager::HasInstance() ? RoomManager::Instance().GetCurRoomNodeId() : 0;
  }
};

struct BlurredRoom : RoomBlurPort {
  int CurRoomId() const override { return CurrentRoomId(); }
  void SaveNextFrame(const std::filesystem::path& file) override {
    const Ref<Room> room = RoomManager::HasInstance() ? RoomManager::Instance().CurrentInRoom() : nullptr;
    if (!room || !room->Transform()) return;
    Files::Write(file, PhotographBlurred(*room).EncodePng());
    EventDispatcher::Instance().DispatchEvent(EventEnum::SaveBlurSuccess);
  }
};

}  // namespace

void RegisterRooms() {
  RegisterComponents<LoadVideoClip, SafeAreaMaskEffect, HomeSkeletonPlayAnimation>();
  SafeAreaMaskEffect::RegisterShader();
  configRoomView.Emplace<RoomViews>();
  biRooms.Emplace<RoomsForAnalytics>();
  roomBlur.Emplace<BlurredRoom>();
}

}  // namespace velmora
