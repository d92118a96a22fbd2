/*
 * Keeps the table of shaders that materials point into, each made of a GLSL text, default values
 * and drawing settings. The texts define Shade(), which works out one pixel's colour, and the hole
 * shaders are put together from a shared distance function and their own ending. The table is
 * built with its built-in entries the first time anything asks for it, and later registrations go
 * on its end. Lookups run from that end backwards, so the order of entries decides which shader a
 * name means.
 */
#include "engine/render/shader.h"

#include <deque>

#include <initializer_list>
#include <ranges>
#include <utility>
#include "engine/core/log.h"

namespace velmora {
namespace {

// Colours here are already multiplied by alpha, so the grey is held to at most color.a: at alpha
// 0.5, a grey of 0.4 with _Brightness 2 would be 0.8 and is cut to 0.5. _Amount mixes from the
// untouched colour at 0 to full grey at 1.
constexpr const char* kGrey = R"(
uniform float _Amount, _Brightness;
vec4 Shade() {
  vec4 color = texture(uTexture, vUv) * vColor;
  float grey = min(dot(color.rgb, vec3(0.299, 0.587, 0.114)) * _Brightness, color.a);
  return vec4(mix(color.rgb, vec3(grey), _Amount), color.a);
})";

// Taps on a golden-angle spiral cover a disc evenly.
constexpr const char* kBlur = R"(
uniform float _BlurSize;
vec4 Shade() {
  const int kTaps = 12;
  vec2 reach = _BlurSize / vec2(textureSize(uTexture, 0));
  vec4 sum = vec4(0.0);
  for (int i = 0; i < kTaps; ++i) {
    float angle = float(i) * 2.39996;
    sum += texture(uTexture, vUv + reach * sqrt((float(i) + 0.5) / float(kTaps)) * vec2(cos(angle), sin(angle)));
  }
  return sum / float(kTaps) * vColor;
})";

// Shared by the shaders that cut holes. A circle is a box that is all corner; a hole of no size is closed.
static_assert(kHoleCorner == 24);
// Gives 0 inside the hole, 1 outside and a smooth step within kRim of the edge. `outside` is the
// signed distance to the edge: for a circle of radius 50, a point 80 to the right of the centre
// gives 80 - 50 = 30, and the centre of a box of half size (100, 40) gives -16 - 24 = -40. kRim is
// not declared here, so its declaration has to come before this text.
constexpr const char* kHoleShapes = R"(
const float kCorner = 24.0;
float CoverOf(vec2 offset, vec2 halfSize, float corner) {
  float narrow = min(halfSize.x, halfSize.y);
  corner = min(corner, narrow);
  vec2 beyond = abs(offset) - halfSize + corner;
  float outside = length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - corner;
  return narrow > 0.0 ? smoothstep(-kRim, kRim, outside) : 1.0;
})";

// _Width and _Height are whole sides and are halved here, while the boxes of the other hole
// shaders take half sides. The whole of vColor is scaled, alpha with it, so the hole lets through
// what lies beneath.
constexpr const char* kSpotlight = R"(
uniform vec2 _Center;
uniform float _Radius, _Width, _Height, _UseRect;
vec4 Shade() {
  bool box = _UseRect > 0.5;
  return vColor * CoverOf(vCanvas - _Center, box ? vec2(_Width, _Height) * 0.5 : vec2(_Radius), box ? kCorner : _Radius);
})";

// A positive _SilderArray entry makes its hole a circle of that radius; otherwise zw of the centre
// entry is the half size of a box. Covers are multiplied, so a pixel inside one hole stays open
// whatever the others give, and overlapping holes join. A count of 0 cuts nothing, and holes past
// the tenth are ignored.
constexpr const char* kHoles = R"(
const int kMaxHoles = 10;
uniform vec4 _CenterArray[kMaxHoles];
uniform float _SilderArray[kMaxHoles];
uniform float _CenterCount;
vec4 Shade() {
  float cover = 1.0;
  for (int i = 0; i < min(int(_CenterCount), kMaxHoles); ++i) {
    vec4 hole = _CenterArray[i];
    float radius = _SilderArray[i];
    cover *= CoverOf(vCanvas - hole.xy, radius > 0.0 ? vec2(radius) : hole.zw, radius > 0.0 ? radius : kCorner);
  }
  return vColor * cover;
})";

constexpr const char* kEllipseHole = R"(
uniform vec2 _Center;
uniform float _width, _height;
vec4 Shade() {
  float radius = min(_width, _height);
  return vColor * CoverOf((vCanvas - _Center) * radius / max(vec2(_width, _height), 0.001), vec2(radius), radius);
})";

// Both sizes are half sides: a _width of 100 opens a hole 200 across.
constexpr const char* kRectangleHole = R"(
uniform vec2 _Center;
uniform float _width, _height;
vec4 Shade() { return vColor * CoverOf(vCanvas - _Center, vec2(_width, _height), kCorner); })";

// The centre is in the units of vScreen, but the sides and the transition are in target pixels.
// With _RectWidth 200 and _BlurTransition 40, a pixel 120 to the side of the centre is 20 outside,
// and so gets half of _EdgeAlpha. The floor of 0.001 keeps the two edges of smoothstep apart, as
// equal ones give an undefined result.
constexpr const char* kSoftWindow = R"(
uniform float _RectCenterX, _RectCenterY, _RectWidth, _RectHeight, _EdgeAlpha, _BlurTransition;
vec4 Shade() {
  vec2 offset = (vScreen - vec2(_RectCenterX, _RectCenterY)) * uTargetSize;
  float outside = length(max(abs(offset) - vec2(_RectWidth, _RectHeight) * 0.5, 0.0));
  return vColor * _EdgeAlpha * smoothstep(0.0, max(_BlurTransition, 0.001), outside);
})";

// The same seed gives the same number from 0 up to 1, so a crack keeps its shape from frame to
// frame. It must stand before the text that calls it.
constexpr const char* kHash = R"(
float Hash(float seed) { return fract(sin(seed * 127.1) * 43758.5453); })";

// Pictures drawn in pure red, green and blue, with black for shine: each part takes its colour. Cracks are measured
// in screen pixels, which the rate at which vShape changes across the screen gives, so that they keep their width on
// any picture at any size.
constexpr const char* kThreeTone = R"(
float CrackAt(vec2 offset, float reach) {
  const int kRays = 7;
  const float kTurn = 6.2831853;
  float r = length(offset);
  float angle = atan(offset.y, offset.x);
  float crack = 0.0;
  // Each ray runs out in straight pieces with a kink between them.
  for (int i = 0; i < kRays; ++i) {
    float seed = float(i) + 1.0;
    float heading = (float(i) + 0.7 * Hash(seed)) * kTurn / float(kRays);
    float end = reach * (0.55 + 0.45 * Hash(seed + 17.0));
    float piece = r / (reach * 0.16);
    float kink = floor(piece);
    float aside = mix(Hash(seed * 7.0 + kink), Hash(seed * 7.0 + kink + 1.0), piece - kink) - 0.5;
    float away = abs(r * sin(angle - heading) - aside * reach * 0.12 * min(piece, 1.0));
    float width = mix(2.2, 0.6, clamp(r / end, 0.0, 1.0));
    if (cos(angle - heading) > 0.0 && r < end) crack = max(crack, 1.0 - smoothstep(width * 0.5, width * 0.5 + 1.0, away));
  }
  // Two rings of straight chords, broken here and there.
  const float kSectors = 9.0;
  float sector = floor((angle + 3.14159265) / kTurn * kSectors);
  float middle = (sector + 0.5) / kSectors * kTurn - 3.14159265;
  for (int ring = 0; ring < 2; ++ring) {
    float radius = reach * (0.26 + 0.3 * float(ring)) * (0.9 + 0.2 * Hash(sector + 5.0 * float(ring)));
    float away = abs(r * cos(angle - middle) - radius);
    if (Hash(sector + 11.0 * float(ring) + 3.0) > 0.35) crack = max(crack, 1.0 - smoothstep(0.3, 1.3, away));
  }
  return max(crack, 1.0 - smoothstep(reach * 0.03, reach * 0.03 + 1.5, r));
}

vec4 Shade() {
  vec4 texel = texture(uTexture, vUv, -0.5);
  float shine = max(texel.a - texel.r - texel.g - texel.b, 0.0);
  vec3 color = _MainColor.rgb * texel.r + _EdgeColor.rgb * texel.g + _ShadowColor.rgb * texel.b + vec3(shine);
  if (_ShowBreakTex.x > 0.5) {
    vec2 rate = vec2(length(vec2(dFdx(vShape.x), dFdy(vShape.x))), length(vec2(dFdx(vShape.y), dFdy(vShape.y))));
    vec2 pixels = 1.0 / max(rate, vec2(1e-6));
    float reach = 0.5 * max(_BreakScale.x, 1.0) * max(pixels.x, pixels.y);
    float crack = CrackAt((vShape - _ClickPos.xy) * pixels, reach) * (texel.r + shine);
    color = mix(color, _ShadowColor.rgb * 0.55 * texel.a, crack);
  }
  return vec4(color, texel.a) * vColor;
})";

// A picture in greys, coloured _MainColorTop above its middle and _MainColorDown below. While _IsChange is on, the two
// trade places behind a front that crosses it from left to right in 1 / _Speed seconds from _DelayTime (or, with
// _IsReturn off, trade back); once _TimeClose is off, the front has crossed.
constexpr const char* kTwoToneSweep = R"(
vec4 Shade() {
  vec4 texel = texture(uTexture, vUv, -0.5);
  bool moving = _TimeClose.x > 0.5;
  float front = moving ? clamp((uTime - _DelayTime.x) * _Speed.x, 0.0, 1.0) : 1.0;
  bool behind = vShape.x <= front;
  bool traded = _IsChange.x > 0.5 && (_IsReturn.x > 0.5 ? behind : !behind);
  float below = 1.0 - smoothstep(0.44, 0.56, vShape.y);
  vec3 top = traded ? _MainColorDown.rgb : _MainColorTop.rgb;
  vec3 down = traded ? _MainColorTop.rgb : _MainColorDown.rgb;
  vec3 color = mix(top, down, below) * texel.g;
  float glow = moving && front < 1.0 ? 1.0 - smoothstep(0.0, 0.18, abs(vShape.x - front)) : 0.0;
  return vec4(color + vec3(0.6 * glow * texel.a), texel.a) * vColor;
})";

// Lets an entry of the table write its plain numbers in place; colours are set by the functions
// below.
MaterialProperties Values(std::initializer_list<std::pair<const char*, float>> values) {
  MaterialProperties properties;
  for (const auto& [name, value] : values) properties.SetFloat(name, value);
  return properties;
}

MaterialProperties LitValues(bool outlined) {
  MaterialProperties properties = Values({{"_Saturation", 1}, {"_Contrast", 1}});
  properties.SetColor("_Color", Color::White());
  if (outlined) {
    properties.SetColor("_OutlineColor", Color{1, 1, 0.33f, 1});
    properties.SetFloat("_OutlineSize", 0.05f);
  }
  return properties;
}

// With all three colours white, the parts and the shine add up to the texel's alpha, so a picture
// given no colours shows as a white shape.
MaterialProperties ThreeToneValues() {
  MaterialProperties properties = Values({{"_BreakScale", 1}});
  properties.SetColor("_MainColor", Color::White());
  properties.SetColor("_EdgeColor", Color::White());
  properties.SetColor("_ShadowColor", Color::White());
  return properties;
}

// GLSL needs names declared before they are used, which fixes the order: kRim, then CoverOf, which
// reads it, then the Shade() that calls CoverOf.
Shader HoleShader(const char* name, const char* source) {
  return {.name = name, .source = "const float kRim = " + std::to_string(kHoleRim) + ";" + kHoleShapes + source};
}

// Materials point into this, so a shader is never moved or removed.
std::deque<Shader>& Shaders() {
  // Being local, the table is built on first use, so a registration made while other globals are
  // still being set up finds it ready. "Default" must stay first, since Shader::Default() takes
  // the front entry. The names in shapeValues are material values that the texts read without
  // declaring them, as vectors, with .x for a single number; a value added to such a text needs
  // its name here too.
  static std::deque<Shader> shaders = {
      {.name = "Default"},
      {.name = "Additive", .blend = BlendMode::Additive},
      {.name = "Multiply", .blend = BlendMode::Multiply},
      {.name = "Solid", .blend = BlendMode::Opaque, .depthTest = true},
      {.name = "Grey", .source = kGrey, .defaults = Values({{"_Amount", 1}, {"_Brightness", 1}})},
      {.name = "Blur", .source = kBlur, .defaults = Values({{"_BlurSize", 4}})},
      {.name = "SoftWindow", .source = kSoftWindow, .defaults = Values({{"_EdgeAlpha", 1}})},
      HoleShader("Spotlight", kSpotlight),
      HoleShader("Holes", kHoles),
      HoleShader("EllipseHole", kEllipseHole),
      HoleShader("RectangleHole", kRectangleHole),
      {.name = "ThreeTone",
       .source = std::string(kHash) + kThreeTone,
       .shapeValues = {"_MainColor", "_EdgeColor", "_ShadowColor", "_ShowBreakTex", "_ClickPos", "_BreakScale"},
       .defaults = ThreeToneValues()},
      {.name = "TwoToneSweep",
       .source = kTwoToneSweep,
       .shapeValues = {"_MainColorTop", "_MainColorDown", "_IsChange", "_TimeClose", "_Speed", "_DelayTime",
                       "_IsReturn"},
       .defaults = Values({{"_Speed", 2}})},
      {.name = "Lit", .defaults = LitValues(false), .blend = BlendMode::Opaque, .depthTest = true, .lit = true},
      {.name = "LitOutline",
       .defaults = LitValues(true),
       .blend = BlendMode::Opaque,
       .depthTest = true,
       .lit = true,
       .outlined = true},
  };
  return shaders;
}

}  // namespace

// Adding at the end of a deque leaves references to its elements valid, so the one returned here,
// and all those given before, last as long as the table.
const Shader& Shader::Register(Shader shader) { return Shaders().emplace_back(std::move(shader)); }

// The newest entry of a name wins: after a second "Grey" is registered, this finds that one, while
// materials already holding the first keep it. An unknown name gives null.
const Shader* Shader::Find(std::string_view name) {
  for (const Shader& shader : std::views::reverse(Shaders())) {
    if (shader.name == name) return &shader;
  }
  return nullptr;
}

// The new entry is a copy, so registering another shader under `existing` later does not change
// it. An unknown `existing` throws before anything is added.
const Shader& Shader::RegisterAs(std::string_view name, std::string_view existing) {
  const Shader* original = Find(existing);
  if (!original) throw EngineError("There is no shader \"{}\"", existing);
  Shader copy = *original;
  copy.name = name;
  return Register(std::move(copy));
}

// Goes by position and not by name, so registering another "Default" changes what Find gives but
// not this.
const Shader& Shader::Default() { return Shaders().front(); }

// Compares the text rather than the name, so a copy of Spotlight made by RegisterAs counts as
// well. EllipseHole and RectangleHole have other texts and give false. The text to compare with is
// put together once and kept.
bool CutsOneHole(const Shader& shader) {
  static const std::string spotlight = HoleShader("Spotlight", kSpotlight).source;
  return shader.source == spotlight;
}

}  // namespace velmora
