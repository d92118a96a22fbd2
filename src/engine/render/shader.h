#pragma once

#include <string>
#include <string_view>

#include "engine/render/material.h"

namespace velmora {

// A way of colouring pixels. The stock shaders and their values:
//   Default, Additive, Multiply
//   Grey           _Amount (1), _Brightness (1)
//   Blur           _BlurSize (texture pixels)
//   Spotlight      one hole: _Center, _Radius, or with _UseRect a rectangle of _Width by _Height
//   Holes          up to ten: _CenterCount, _CenterArray (x, y, half width, half height), _SilderArray (radii)
//   EllipseHole    _Center, _width, _height (half extents)
//   RectangleHole  _Center, _width, _height (half extents)
//   SoftWindow     _RectCenterX, _RectCenterY (0..1 of the screen), _RectWidth, _RectHeight (pixels), _EdgeAlpha,
//                  _BlurTransition (pixels)
//   Solid          opaque and depth-tested, for meshes
//   Lit, LitOutline  for solid meshes in the 3D pass: see solid_renderer.h
// Holes are placed in the local space of the canvas that draws them.
struct Shader {
  // Adds a shader, or replaces the one of that name.
  static const Shader& Register(Shader shader);
  // The same shader under another name. Throws when there is none of the existing name.
  static const Shader& RegisterAs(std::string_view name, std::string_view existing);
  static const Shader* Find(std::string_view name);
  static const Shader& Default();

  std::string name;
  // GLSL ES 3 that defines `vec4 Shade()`, giving a colour with alpha multiplied in. It may read `uTexture`, `vUv`,
  // `vColor`, `vCanvas` (canvas space), `vScreen` (0..1) and `uTargetSize`, and declares a uniform (float, vec2, vec4
  // or an array of them) for each material value it uses. Empty for the texture times the colour.
  std::string source;
  MaterialProperties defaults;
  BlendMode blend = BlendMode::Alpha;
  bool depthTest = false;
  // Drawn in the 3D pass, lit, by a SolidRenderer; `source` is not used. Outlined, it is drawn again as a swollen hull.
  bool lit = false;
  bool outlined = false;
};

}  // namespace velmora
