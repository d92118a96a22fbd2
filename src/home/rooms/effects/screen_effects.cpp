/*
 * Changes how a camera's frames look and which animation figures play. PostEffectBase makes its
 * material when the shader can be found, lets the derived class fill in its values each frame, and
 * hands it to the camera on the same node. The skeleton component works apart from this, switching
 * figures as its node is shown or hidden.
 */
#include "home/rooms/effects/screen_effects.h"

#include "engine/animation/figure.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"

namespace velmora {
namespace {

constexpr const char* kMaskShader = "SafeAreaMask";

// The designed area is fitted into the screen, about its centre.
constexpr const char* kMaskSource = R"(
uniform float _MaxWidth, _MaxHeight, _DesignedWidth, _DesignedHeight, _Shadow;
vec4 Shade() {
  vec2 designed = vec2(_DesignedWidth, _DesignedHeight);
  vec2 fit = uTargetSize / designed;
  vec2 span = abs(vScreen * 2.0 - 1.0) * uTargetSize / min(fit.x, fit.y);
  float light = any(greaterThan(span, designed)) ? 1.0 - _Shadow : 1.0;
  if (span.x > _MaxWidth || span.y > _MaxHeight) light = 0.0;
  vec4 picture = texture(uTexture, vUv);
  return vec4(picture.rgb * light, picture.a);
})";

}  // namespace

const MaterialPtr& PostEffectBase::GetMaterial() {
  // A missing shader is looked for again on each call, so it may be registered late. Once made,
  // the material stays, even if the shader's name changes.
  if (!_material && Shader::Find(shader)) _material = Material::Create(shader);
  return _material;
}

void PostEffectBase::LateUpdate() {
  // Runs every frame, so changed fields show at once.
  if (GetMaterial()) Prepare(*_material);
  if (const auto camera = OwnNode().Get<Camera>()) camera->SetEffect(_material);
}

void PostEffectBase::OnDisable() {
  const auto camera = OwnNode().Get<Camera>();
  // Removes only its own material; an effect that something else has put on the camera since then
  // stays.
  if (camera && camera->Effect() == _material) camera->SetEffect(nullptr);
}

void SafeAreaMaskEffect::RegisterShader() { Shader::Register({.name = kMaskShader, .source = kMaskSource}); }

SafeAreaMaskEffect::SafeAreaMaskEffect() { shader = kMaskShader; }

// With the default sizes, a 2000 by 750 target has a scale of min(1.95, 1) = 1. The middle 1024
// keeps its full light, the strips out to a width of 1625 get half of it, and the rest is black.
void SafeAreaMaskEffect::Prepare(Material& material) const {
  material.SetInt("_MaxWidth", maxWidth);
  material.SetInt("_MaxHeight", maxHeight);
  material.SetInt("_DesignedWidth", designedWidth);
  material.SetInt("_DesignedHeight", designedHeight);
  material.SetFloat("_Shadow", shadow);
}

void HomeSkeletonPlayAnimation::SwitchTo(const std::string& animation) {
  if (animation.empty()) return;
  for (const auto& figure : OwnNode().GetAllInChildren<Figure>(true)) {
    // A figure already playing the animation is not started over, and one that lacks it carries on
    // as it was. The looping setting is carried across.
    const bool isOther = figure->CurrentAnimation() != animation;
    if (isOther && figure->HasAnimation(animation)) figure->Play(animation, figure->IsLooping());
  }
}

}  // namespace velmora
