#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/solid_mesh.h"

namespace velmora {

// Draws a solid mesh in the 3D pass of every camera that sees its node's layer, before anything flat that the camera
// draws. It takes one of the lit shaders:
//   Lit          _Color (tint, white), _Saturation (1), _Contrast (1)
//   LitOutline   the same, and a rim of _OutlineColor that stands _OutlineSize out from the surface
// Renderers of one mesh are drawn together, in one call for all of them.
class SolidRenderer : public Renderer {
 public:
  DERIVED_FIELDS(SolidRenderer, Renderer, _mesh, _castsShadow);

  // The enabled renderers, in the order they were enabled.
  static const std::vector<SolidRenderer*>& All();

  const SolidMeshPtr& Mesh() const { return _mesh; }
  void SetMesh(SolidMeshPtr mesh) { _mesh = std::move(mesh); }
  // A soft shadow on the floor below it, the darker the nearer it lies, and a darkening where it meets the floor and
  // other things. Scenery has neither.
  bool CastsShadow() const { return _castsShadow; }
  void SetCastsShadow(bool casts) { _castsShadow = casts; }
  // Its place among the renderers in the order they were last enabled, which holds while it stays enabled: where two
  // meet at one depth, the later shows.
  uint32_t EnabledOrder() const { return _enabledOrder; }

  Bounds LocalBounds() const override { return _mesh ? _mesh->bounds : Bounds{}; }
  bool IsSeenBy(const Camera* camera) const override;
  // The box of screen pixels (y up) around what the camera shows of its mesh: its hull's points, or its vertices where
  // it has no hull. Empty without a mesh.
  Rect ScreenArea(const Camera& camera) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void DrawShapes(DrawList&, const Camera&) override {}

 private:
  SolidMeshPtr _mesh;
  bool _castsShadow = true;
  uint32_t _enabledOrder = 0;
};

// The light of the 3D pass: a key light, a softer fill from the other side, sky and ground light around, and the
// darkening where things meet the floor and each other. The first enabled one holds; without one, these values do.
class SolidLighting : public Component {
 public:
  FIELDS(SolidLighting, keyDirection, keyColor, fillDirection, fillColor, skyColor, groundColor, floorHeight,
         contactHeight, contactDarkness, shadowDarkness);

  // The first enabled one, or null.
  static const SolidLighting* Current();

  // Directions in which the light travels, in the world.
  Vec3 keyDirection{0.45f, -0.8f, 0.4f};
  Color keyColor{0.78f, 0.74f, 0.66f, 1};
  Vec3 fillDirection{-0.6f, -0.3f, -0.5f};
  Color fillColor{0.26f, 0.3f, 0.38f, 1};
  Color skyColor{0.5f, 0.52f, 0.56f, 1};
  Color groundColor{0.26f, 0.24f, 0.24f, 1};
  // The floor's height in the world, and how high above it, and how deep into a pile, things are darkened.
  float floorHeight = 0;
  float contactHeight = 1.2f;
  // How dark things are where they touch the floor, 0 for not at all; and how dark a shadow right below a thing.
  float contactDarkness = 0.4f;
  float shadowDarkness = 0.45f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace velmora
