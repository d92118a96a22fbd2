/*
 * Gathers the registration calls of the engine's subsystems behind two entry points. One covers
 * asset kinds alone, so that start-up can load pictures and layouts early; the other covers the
 * whole engine and runs the first as one of its steps. Nothing is kept here: what is registered
 * lives in the subsystems.
 */
#include "engine/register.h"

#include "engine/animation/register.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/controls/register.h"
#include "engine/canvas/register.h"
#include "engine/immediate/gui_surface.h"
#include "engine/input/register.h"
#include "engine/layout/layout.h"
#include "engine/physics/physics.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/particles/trail_renderer.h"
#include "engine/render/rendering.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/world_text.h"
#include "engine/tweens/tween_runner.h"

namespace velmora {

void RegisterAssetKinds() {
  RegisterPictureKinds();
  RegisterLayoutKind();
}

void RegisterEngine() {
  RegisterComponent<RectTransform>();
  RegisterTweens();
  // Start-up may have made this call already, so whatever it runs has to bear repeating.
  RegisterAssetKinds();
  RegisterRenderComponents();
  RegisterLetterPages();
  RegisterComponents<WorldText, ParticleSystem, TrailRenderer>();
  RegisterInputComponents();
  RegisterCanvasComponents();
  RegisterCanvasControls();
  RegisterComponent<GuiSurface>();
  RegisterAudioComponents();
  RegisterAnimationComponents();
  RegisterPhysicsComponents();
  RegisterPhysics2DComponents();
}

}  // namespace velmora
