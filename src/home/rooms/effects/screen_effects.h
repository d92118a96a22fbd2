#pragma once

#include <string>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace velmora {

// Beside a camera: passes each of its frames through a material made from the named shader. While there is no such
// shader, frames pass unchanged.
class PostEffectBase : public Component {
 public:
  // Made on first use. Null while the shader is missing.
  const MaterialPtr& GetMaterial();

  std::string shader;

  FIELDS(PostEffectBase, shader);

 protected:
  virtual void Prepare(Material& /*material*/) const {}

 private:
  void OnEnable() override { LateUpdate(); }
  void OnDisable() override;
  void LateUpdate() override;

  MaterialPtr _material;
};

// Shades the picture beyond the designed area, down to black beyond the largest one.
class SafeAreaMaskEffect : public PostEffectBase {
 public:
  static void RegisterShader();

  SafeAreaMaskEffect();

  int maxWidth = 1625;
  int maxHeight = 966;
  int designedWidth = 1024;
  int designedHeight = 750;
  float shadow = 0.5f;

  DERIVED_FIELDS(SafeAreaMaskEffect, PostEffectBase, maxWidth, maxHeight, designedWidth, designedHeight, shadow);

 private:
  void Prepare(Material& material) const override;
};

// Has the figures at and below its node play one animation while it is shown, and another when it is hidden.
class HomeSkeletonPlayAnimation : public Component {
 public:
  std::string idleName;
  std::string playName;

  FIELDS(HomeSkeletonPlayAnimation, idleName, playName);

 private:
  void OnEnable() override { SwitchTo(playName); }
  void OnDisable() override { SwitchTo(idleName); }
  void SwitchTo(const std::string& animation);
};

}  // namespace velmora
