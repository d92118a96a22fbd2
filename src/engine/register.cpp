#include "engine/register.h"

#include "engine/animation/register.h"
#include "engine/assets/asset_kinds.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/register.h"
#include "engine/input/register.h"
#include "engine/physics/physics.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/rendering.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

void RegisterEngine() {
  RegisterComponent<RectTransform>();
  RegisterAssetKinds();
  RegisterRenderComponents();
  RegisterInputComponents();
  RegisterCanvasComponents();
  RegisterAudioComponents();
  RegisterAnimationComponents();
  RegisterPhysicsComponents();
  RegisterPhysics2DComponents();
}

}  // namespace velmora
