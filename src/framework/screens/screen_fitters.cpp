#include "framework/screens/screen_fitters.h"

#include "engine/render/screen.h"

namespace velmora {
namespace {

// 1 on the standard screen, and less on a narrower one.
float RelativeWidth() {
  constexpr float kStandardAspect = 768.f / 1365;
  return Screen::Size().x / Screen::Size().y / kStandardAspect;
}

}  // namespace

void AdaptiveScreen::Start() {
  if (RelativeWidth() < 1) sceneCameras->SetOrthographicSize(sceneCameras->OrthographicSize() / RelativeWidth());
}

void MultiResolution::AdjustScale() {
  const Vec3 scale = OwnNode().LocalScale();
  OwnNode().SetLocalScale({scale.x * RelativeWidth(), scale.y, 1});
}

}  // namespace velmora
