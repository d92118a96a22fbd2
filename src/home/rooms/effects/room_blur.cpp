#include "home/rooms/effects/room_blur.h"

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/frame_notes.h"
#include "home/rooms/room.h"

namespace velmora {

namespace {

// A camera of the photograph's own, which draws only when told to. It goes with its node at once.
Ref<Camera> CameraOver(const Room& room) {
  const Ref<Node> tripod = Node::Create("BlurCamera", room.Transform());
  tripod->SetLocalPosition(Vec3(0, 0, RoomCamera::CAMERA_BASE_Z));
  const Ref<Camera> camera = tripod->Add<Camera>();
  camera->SetOrthographicSize(RoomCamera::HomeSize());
  return camera;
}

}  // namespace

Routine PhotographBlurred(Ref<Room> room, Action<std::optional<Bitmap>> done) {
  constexpr int kHeight = 256;
  // The room is drawn this many times larger and halved down to the picture. At that size its art needs no smaller
  // copies, which the software renderer is slow to make for pages this big, and the halving averages every pixel.
  constexpr int kHalvings = 2;
  const int width = std::max(1, kHeight * Screen::Width() / Screen::Height());
  const auto picture = std::make_shared<RenderTexture>(width, kHeight);
  auto drawn = std::make_shared<RenderTexture>(width << kHalvings, kHeight << kHalvings);

  // It is asked for as a scene changes, whose first frames are busy enough.
  constexpr int kFramesToWait = 4;
  for (int frame = 0; frame < kFramesToWait; ++frame) co_await NextFrame();

  if (!room || !room->Transform()) co_return done(std::nullopt);
  {
    const FrameNotes::Span note("room photographed");
    const Ref<Camera> camera = CameraOver(*room);
    camera->SetCullingMask(1u << NodeLayerOf(RoomResLayer::Room) | 1u << NodeLayerOf(RoomResLayer::Item));
    camera->SetTargetTexture(drawn);
    camera->Render();
    DestroyNow(camera->GetNode());
  }
  co_await NextFrame();

  if (!room || !room->Transform()) co_return done(std::nullopt);
  {
    const FrameNotes::Span note("room's photograph halved and blurred");
    for (int halving = kHalvings - 1; halving > 0; --halving) {
      auto half = std::make_shared<RenderTexture>(width << halving, kHeight << halving);
      Rendering::Shrink(*drawn, *half);
      drawn = std::move(half);
    }
    Rendering::Shrink(*drawn, *picture);

    // Blurred where it stands: the camera sees nothing and keeps what the picture holds.
    const Ref<Camera> camera = CameraOver(*room);
    camera->SetCullingMask(0);
    camera->SetClear(CameraClear::Nothing);
    camera->SetEffect(Material::Shared("Blur"));
    camera->SetTargetTexture(picture);
    camera->Render();
    DestroyNow(camera->GetNode());
  }
  co_await NextFrame();

  const FrameNotes::Span note("room's blurred photograph read");
  done(picture->ReadPixels());
}

}  // namespace velmora
