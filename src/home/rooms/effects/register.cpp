/*
 * Makes the room effects available to the rest of the program: their components, the mask shader
 * and the port that photographs the current room. A photograph is kept by SceneBlurManager under
 * the file it was asked for.
 */
#include "home/rooms/effects/register.h"

#include <filesystem>
#include <optional>

#include "app/ports.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/event_dispatcher.h"
#include "framework/services/ports.h"
#include "framework/services/scene_blur_manager.h"
#include "home/rooms/effects/room_blur.h"
#include "home/rooms/effects/room_video.h"
#include "home/rooms/effects/screen_effects.h"
#include "home/rooms/room_manager.h"

namespace velmora {
namespace {

struct BlurredRoom : RoomBlurPort {
  int CurRoomId() const override { return homeRoom->CurRoomId(); }
  void SaveNextFrame(const std::filesystem::path& file) override {
    // Without a room that has its graphics, the request ends here and no event follows.
    const Ref<Room> room = RoomManager::HasInstance() ? RoomManager::Instance().CurrentInRoom() : nullptr;
    if (!room || !room->Transform()) return;
    // Returns before the picture exists. The callback runs frames later, so it holds its own copy
    // of the path, and it keeps the picture before announcing it so that listeners can find it.
    CoroutineManager::Run(PhotographBlurred(room, [file](std::optional<Bitmap> picture) {
      if (!picture) return;
      SceneBlurManager::Instance().KeepPicture(file, std::move(*picture));
      EventDispatcher::Instance().DispatchEvent(EventEnum::SaveBlurSuccess);
    }));
  }
};

}  // namespace

void RegisterRoomEffects() {
  RegisterComponents<LoadVideoClip, SafeAreaMaskEffect, HomeSkeletonPlayAnimation>();
  SafeAreaMaskEffect::RegisterShader();
  roomBlur.Emplace<BlurredRoom>();
}

}  // namespace velmora
