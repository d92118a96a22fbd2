#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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
//   ThreeTone      the red, green and blue of a picture in _MainColor, _EdgeColor and _ShadowColor, its black as
//                  shine; with _ShowBreakTex, cracks from _ClickPos (0..1 across it) that reach _BreakScale halves
//                  of its longer side. All of these are shape values
//   TwoToneSweep   greys in _MainColorTop above and _MainColorDown below, which trade places behind a sweeping front
//                  while _IsChange is on: _TimeClose, _Speed, _DelayTime, _IsReturn (see its source). Shape values
//   Solid          opaque and depth-tested, for meshes
//   Lit, LitOutline  for solid meshes in the 3D pass: see solid_renderer.h
// Holes are placed in the local space of the canvas that draws them.

// How far a hole's edge fades, in canvas units, to either side of its outline: a hole shows whole only with this much
// room around it.
inline constexpr float kHoleRim = 5;
// The radius of a rectangular hole's corners, in canvas units, as the hole shaders take it.
inline constexpr float kHoleCorner = 24;

struct Shader;
// Whether the shader is the spotlight's: one hole, round or a rectangle, in what it draws.
bool CutsOneHole(const Shader& shader);

struct Shader {
  // Adds a shader, or replaces the one of that name.
  static const Shader& Register(Shader shader);
  // The same shader under another name. Throws when there is none of the existing name.
  static const Shader& RegisterAs(std::string_view name, std::string_view existing);
  static const Shader* Find(std::string_view name);
  static const Shader& Default();

  std::string name;
  // GLSL ES 3 that defines `vec4 Shade()`, giving a colour with alpha multiplied in. It may read `uTexture`, `vUv`,
  // `vColor`, `vCanvas` (canvas space), `vScreen` (0..1), `vShape` (0..1 across the sprite or rectangle drawn),
  // `uTargetSize` and `uTime` (scaled seconds since the start), and declares a uniform (float, vec2, vec4 or an array
  // of them) for each material value it uses. Empty for the texture times the colour.
  std::string source;
  // Values that each shape brings from its own material, so that things which differ only in these are drawn in one
  // call. The source reads each as a vec4 of that name (a number in its x) and declares no uniform for it. The other
  // values of such a shader are its defaults for everyone.
  std::vector<std::string> shapeValues;
  MaterialProperties defaults;
  // How many materials' shape values one draw call holds: they must fit the least room for values that a device has.
  int ShapeSlots() const {
    constexpr int kRoom = 192, kMost = 32;
    return shapeValues.empty() ? 0 : std::min(kMost, kRoom / static_cast<int>(shapeValues.size()));
  }

  BlendMode blend = BlendMode::Alpha;
  bool depthTest = false;
  // Drawn in the 3D pass, lit, by a SolidRenderer; `source` is not used. Outlined, it is drawn again as a swollen hull.
  bool lit = false;
  bool outlined = false;
};

}  // namespace velmora
