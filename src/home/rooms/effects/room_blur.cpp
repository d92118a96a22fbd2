#include "home/rooms/effects/room_blur.h"

#include <memory>
#include <vector>

#include "engine/core/frame_notes.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "home/rooms/room.h"

namespace velmora {

namespace {

// A camera of the photograph's own, which draws only when told to. It goes with its node at once. It sees the room as
// the home shows it, or, for a band, `bands` of it across, counted from the top.
Ref<Camera> CameraOver(const Room& room, int band = 0, int bands = 1) {
  const Ref<Node> tripod = Node::Create("BlurCamera", room.Transform());
  tripod->SetLocalPosition(Vec3(0, 0, RoomCamera::CAMERA_BASE_Z));
  const float size = RoomCamera::HomeSize() / static_cast<float>(bands);
  const float above = RoomCamera::HomeSize() - size * static_cast<float>(2 * band + 1);
  tripod->SetPosition(tripod->Position() + tripod->Up() * above);
  const Ref<Camera> camera = tripod->Add<Camera>();
  camera->SetOrthographicSize(size);
  return camera;
}

}  // namespace

Routine PhotographBlurred(Ref<Room> room, Action<std::optional<Bitmap>> done) {
  constexpr int kHeight = 256;
  // The room is drawn this many times larger and halved down to the picture. At that size its art needs no smaller
  // copies, which the software renderer is slow to make for pages this big, and the halving averages every pixel.
  constexpr int kHalvings = 2;
  // Drawn whole, the room would take most of a frame on a software renderer: it is drawn a band a frame, and each band
  // is halved into its rows of the picture two frames later. By then the renderer has drawn it, since each frame waits
  // for the one before, so the halving does not wait for it.
  constexpr int kBands = 4;
  constexpr int kBandRows = kHeight / kBands;
  static_assert(kBandRows * kBands == kHeight);
  const int width = std::max(1, kHeight * Screen::Width() / Screen::Height());
  const auto picture = std::make_shared<RenderTexture>(width, kHeight);
  std::vector<std::shared_ptr<RenderTexture>> drawn;
  for (int band = 0; band < kBands; ++band) {
    drawn.push_back(std::make_shared<RenderTexture>(width << kHalvings, kBandRows << kHalvings));
  }

  // It is asked for as a scene changes, whose first frames are busy enough.
  constexpr int kFramesToWait = 4;
  for (int frame = 0; frame < kFramesToWait; ++frame) co_await NextFrame();

  constexpr int kLag = 2;
  for (int step = 0; step < kBands + kLag; ++step) {
    if (!room || !room->Transform()) co_return done(std::nullopt);
    if (const int ready = step - kLag; ready >= 0) {
      const FrameNotes::Span note("room's photograph halved, band {}", ready + 1);
      std::shared_ptr<RenderTexture> shrunk = drawn[ready];
      for (int halving = kHalvings - 1; halving > 0; --halving) {
        auto half = std::make_shared<RenderTexture>(width << halving, kBandRows << halving);
        Rendering::Shrink(*shrunk, *half);
        shrunk = std::move(half);
      }
      Rendering::Shrink(*shrunk, *picture, ready * kBandRows, kBandRows);
      drawn[ready].reset();
    }
    if (step < kBands) {
      const FrameNotes::Span note("room photographed, band {}", step + 1);
      const Ref<Camera> camera = CameraOver(*room, step, kBands);
      camera->SetCullingMask(1u << NodeLayerOf(RoomResLayer::Room) | 1u << NodeLayerOf(RoomResLayer::Item));
      camera->SetTargetTexture(drawn[step]);
      camera->Render();
      DestroyNow(camera->GetNode());
    }
    co_await NextFrame();
  }

  if (!room || !room->Transform()) co_return done(std::nullopt);
  {
    const FrameNotes::Span note("room's photograph blurred");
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
