#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace velmora {

// Named values for a shader. Every value is held as a list of four-vectors; a number is the x of the first.
class MaterialProperties {
 public:
  struct Entry {
    std::string name;
    std::vector<Vec4> values;
  };

  void SetFloat(std::string_view name, float value) { SetVector(name, Vec4(value, 0, 0, 0)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetColor(std::string_view name, Color value) { SetVector(name, Vec4(value.r, value.g, value.b, value.a)); }
  void SetVector(std::string_view name, Vec4 value) { SetVectorArray(name, {&value, 1}); }
  void SetFloatArray(std::string_view name, std::span<const float> values);
  void SetVectorArray(std::string_view name, std::span<const Vec4> values);

  // A value that was never set reads as zero.
  float GetFloat(std::string_view name) const { return GetVector(name).x; }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  Color GetColor(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  std::span<const Vec4> GetVectorArray(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  // Takes every value that `other` has.
  void Override(const MaterialProperties& other);
  void Clear() { _entries.clear(); }
  bool Empty() const { return _entries.empty(); }
  std::span<const Entry> Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
};

NAMED_ENUM(BlendMode, Alpha, Additive, Multiply, Opaque);

struct Shader;
class Material;
using MaterialPtr = std::shared_ptr<Material>;

// How something is drawn: a shader (see shader.h for the stock ones), its values and a way of blending.
class Material : public MaterialProperties {
 public:
  // A new material with the shader's starting values. An unknown shader is an engine error and draws plainly.
  static MaterialPtr Create(std::string_view shader = "Default");
  // The one material of a shader that everybody shares, so that its users are drawn together. Clone it to change it.
  static const MaterialPtr& Shared(std::string_view shader);
  // Reads a shader's name and its values, parted by semicolons or lines: "Grey; _Amount = 0.5; _Color = #FFE0C0".
  // Throws for a description that it cannot read.
  static MaterialPtr Parse(std::string_view description);

  explicit Material(const Shader& shader);

  MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

  const Shader& GetShader() const { return *_shader; }
  // Keeps the values already set, and adds the starting values of the rest.
  void SetShader(std::string_view shader);

  // The value "_Color", which tints whatever is drawn; white when it is not set.
  Color MainColor() const;
  void SetMainColor(Color color) { SetColor("_Color", color); }

  std::string name;
  BlendMode blend = BlendMode::Alpha;
  TexturePtr mainTexture;  // For meshes, particles and trails, which may have no picture of their own.

 private:
  const Shader* _shader;
};

// In a layout: a shader's name for its shared material, a description as for Material::Parse, an asset's path, or
// nothing.
template <>
struct FieldTraits<MaterialPtr> {
  static void FromText(MaterialPtr& material, std::string_view text, FieldContext& context);
};

}  // namespace velmora
