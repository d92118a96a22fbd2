#include "home/rooms/effects/room_blur.h"

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "home/rooms/room.h"

namespace velmora {

Bitmap PhotographBlurred(const Room& room) {
  constexpr int kHeight = 256;
  const int width = std::max(1, kHeight * Screen::Width() / Screen::Height());
  const auto picture = std::make_shared<RenderTexture>(width, kHeight);

  const Ref<Node> tripod = Node::Create("BlurCamera", room.Transform());
  tripod->SetLocalPosition(Vec3(0, 0, RoomCamera::CAMERA_BASE_Z));
  const Ref<Camera> camera = tripod->Add<Camera>();
  camera->SetOrthographicSize(RoomCamera::HomeSize());
  camera->SetCullingMask(1u << NodeLayerOf(RoomResLayer::Room) | 1u << NodeLayerOf(RoomResLayer::Item));
  camera->SetEffect(Material::Shared("Blur"));
  camera->SetTargetTexture(picture);
  camera->Render();
  DestroyNow(tripod);
  return picture->ReadPixels();
}

}  // namespace velmora
