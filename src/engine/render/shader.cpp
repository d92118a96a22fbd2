#include "engine/render/shader.h"

#include <deque>

#include <initializer_list>
#include <ranges>
#include <utility>
#include "engine/core/log.h"

namespace velmora {
namespace {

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
constexpr const char* kHoleShapes = R"(
const float kRim = 5.0;
const float kCorner = 24.0;
float CoverOf(vec2 offset, vec2 halfSize, float corner) {
  float narrow = min(halfSize.x, halfSize.y);
  corner = min(corner, narrow);
  vec2 beyond = abs(offset) - halfSize + corner;
  float outside = length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - corner;
  return narrow > 0.0 ? smoothstep(-kRim, kRim, outside) : 1.0;
})";

constexpr const char* kSpotlight = R"(
uniform vec2 _Center;
uniform float _Radius, _Width, _Height, _UseRect;
vec4 Shade() {
  bool box = _UseRect > 0.5;
  return vColor * CoverOf(vCanvas - _Center, box ? vec2(_Width, _Height) * 0.5 : vec2(_Radius), box ? kCorner : _Radius);
})";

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

constexpr const char* kRectangleHole = R"(
uniform vec2 _Center;
uniform float _width, _height;
vec4 Shade() { return vColor * CoverOf(vCanvas - _Center, vec2(_width, _height), kCorner); })";

constexpr const char* kSoftWindow = R"(
uniform float _RectCenterX, _RectCenterY, _RectWidth, _RectHeight, _EdgeAlpha, _BlurTransition;
vec4 Shade() {
  vec2 offset = (vScreen - vec2(_RectCenterX, _RectCenterY)) * uTargetSize;
  float outside = length(max(abs(offset) - vec2(_RectWidth, _RectHeight) * 0.5, 0.0));
  return vColor * _EdgeAlpha * smoothstep(0.0, max(_BlurTransition, 0.001), outside);
})";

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

Shader HoleShader(const char* name, const char* source) {
  return {.name = name, .source = std::string(kHoleShapes) + source};
}

// Materials point into this, so a shader is never moved or removed.
std::deque<Shader>& Shaders() {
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

const Shader& Shader::Register(Shader shader) { return Shaders().emplace_back(std::move(shader)); }

const Shader* Shader::Find(std::string_view name) {
  for (const Shader& shader : std::views::reverse(Shaders())) {
    if (shader.name == name) return &shader;
  }
  return nullptr;
}

const Shader& Shader::RegisterAs(std::string_view name, std::string_view existing) {
  const Shader* original = Find(existing);
  if (!original) throw EngineError("There is no shader \"{}\"", existing);
  Shader copy = *original;
  copy.name = name;
  return Register(std::move(copy));
}

const Shader& Shader::Default() { return Shaders().front(); }

}  // namespace velmora
