/*
 * Stores shader values by name and builds materials from code or text. Every value setter ends in
 * SetVectorArray and every value getter in GetVectorArray, so a number, a color and a list differ
 * just in how they are packed. A material starts with a copy of its shader's defaults, which later
 * settings replace entry by entry. Layout text comes in through FieldTraits, which chooses between
 * no material, a shared one, an asset and a freshly parsed one.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <map>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/shader.h"

namespace velmora {
namespace {

const Shader& ShaderNamed(std::string_view name) {
  if (const Shader* shader = Shader::Find(name)) return *shader;
  EngineErrors::Report("There is no shader named \"{}\"", name);
  return Shader::Default();
}

// The first match decides: the two reserved names, then a color, then plain numbers. A shader
// value called "blend" or "texture" therefore cannot be set from text.
void SetFromText(Material& material, std::string_view name, std::string_view text) {
  if (name == "blend") {
    material.blend = ParseEnum<BlendMode>(text, true);
  } else if (name == "texture") {
    material.mainTexture = FromFieldText<TexturePtr>(text);
  } else if (const std::optional<Color> color = text.starts_with('#') ? Color::Parse(text) : std::nullopt) {
    material.SetColor(name, *color);
  } else {
    std::vector<float> numbers = ParseFloats(text);
    // Pads with zeros or drops extras, so that four can be read below: "0.5" becomes (0.5, 0, 0,
    // 0).
    numbers.resize(4);
    material.SetVector(name, Vec4(numbers[0], numbers[1], numbers[2], numbers[3]));
  }
}

}  // namespace

void MaterialProperties::SetFloatArray(std::string_view name, std::span<const float> values) {
  std::vector<Vec4> vectors;
  for (const float value : values) vectors.emplace_back(value, 0, 0, 0);
  SetVectorArray(name, vectors);
}

void MaterialProperties::SetVectorArray(std::string_view name, std::span<const Vec4> values) {
  auto entry = std::ranges::find(_entries, name, &Entry::name);
  if (entry == _entries.end()) entry = _entries.insert(entry, {std::string(name), {}});
  entry->values.assign(values.begin(), values.end());
}

Color MaterialProperties::GetColor(std::string_view name) const {
  const Vec4 value = GetVector(name);
  return Color(value.r, value.g, value.b, value.a);
}

Vec4 MaterialProperties::GetVector(std::string_view name) const {
  const std::span<const Vec4> values = GetVectorArray(name);
  return values.empty() ? Vec4(0) : values.front();
}

// The span points into the stored entry, so use it before the values are next set or cleared.
std::span<const Vec4> MaterialProperties::GetVectorArray(std::string_view name) const {
  const auto entry = std::ranges::find(_entries, name, &Entry::name);
  if (entry == _entries.end()) return {};
  return entry->values;
}

bool MaterialProperties::HasProperty(std::string_view name) const {
  return std::ranges::find(_entries, name, &Entry::name) != _entries.end();
}

void MaterialProperties::Override(const MaterialProperties& other) {
  for (const Entry& entry : other._entries) SetVectorArray(entry.name, entry.values);
}

MaterialPtr Material::Create(std::string_view shader) { return std::make_shared<Material>(ShaderNamed(shader)); }

// An unknown name is kept as well, with the default shader, so its error is reported on the first
// request and not again. Map nodes stay put, which keeps the returned references valid.
const MaterialPtr& Material::Shared(std::string_view shader) {
  static std::map<std::string, MaterialPtr, std::less<>> materials;
  auto found = materials.find(shader);
  if (found == materials.end()) found = materials.emplace(shader, Create(shader)).first;
  return found->second;
}

MaterialPtr Material::Parse(std::string_view description) {
  MaterialPtr material;
  while (!description.empty()) {
    const size_t end = std::min(description.find_first_of(";\n"), description.size());
    const std::string item(Strings::Trim(description.substr(0, end)));
    description.remove_prefix(std::min(end + 1, description.size()));
    if (item.empty()) continue;

    const size_t equals = item.find('=');
    // Until a shader is found, an item is taken whole as a shader's name, so the shader must come
    // first. After that, an item without "=" throws, even if it names a shader.
    if (material && equals != std::string::npos) {
      SetFromText(*material, Strings::Trim(item.substr(0, equals)), Strings::Trim(item.substr(equals + 1)));
    } else if (const Shader* shader = material ? nullptr : Shader::Find(item)) {
      material = std::make_shared<Material>(*shader);
    } else {
      throw EngineError("\"{}\" is neither a shader nor a value for one", item);
    }
  }
  return material ? material : Create();
}

// Keeps the shader's address, so the shader must outlive the material.
Material::Material(const Shader& shader)
    : MaterialProperties(shader.defaults), name(shader.name), blend(shader.blend), _shader(&shader) {}

void Material::SetShader(std::string_view shader) {
  _shader = &ShaderNamed(shader);
  blend = _shader->blend;
  // The new defaults go in first and the present values over them. Values that came from the old
  // shader's defaults count as present too. The blend mode, unlike these, is replaced.
  MaterialProperties values = _shader->defaults;
  values.Override(*this);
  MaterialProperties::operator=(std::move(values));
}

Color Material::MainColor() const { return HasProperty("_Color") ? GetColor("_Color") : Color(1, 1, 1, 1); }

void FieldTraits<MaterialPtr>::FromText(MaterialPtr& material, std::string_view text, FieldContext&) {
  if (text.empty()) {
    material = nullptr;
  } else if (text.find(';') != std::string_view::npos) {
    material = Material::Parse(text);
  } else {
    // Without a semicolon a shader's name gives the shared material; "Grey;" would parse into a
    // new one.
    material = Shader::Find(text) ? Material::Shared(text) : Assets::Find<Material>(text);
  }
}

}  // namespace velmora
