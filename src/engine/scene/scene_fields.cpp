/*
 * Converts vectors, rectangles and colours from text and to and from JSON, and looks up the
 * objects behind node references. AxesOf turns a value into an array of pointers to its
 * components, so the same template bodies serve all these types. References depend on the kind of
 * context passed in, tested by dynamic_cast: one resolves paths, another maps originals to their
 * clones.
 */
#include "engine/scene/scene_fields.h"

#include <array>

#include "engine/core/log.h"

namespace velmora {
namespace {

// The pointers are const when T is, which lets ToJson share this with the readers. They last only
// as long as the value.
template <class T>
auto AxesOf(T& value) {
  using Plain = std::remove_const_t<T>;
  if constexpr (std::is_same_v<Plain, Color>) {
    return std::array{&value.r, &value.g, &value.b, &value.a};
  } else if constexpr (std::is_same_v<Plain, Rect>) {
    return std::array{&value.x, &value.y, &value.width, &value.height};
  } else {
    std::array<decltype(&value.x), Plain::length()> axes;
    for (int i = 0; i < Plain::length(); ++i) axes[i] = &value[i];
    return axes;
  }
}

template <class T>
constexpr std::array<std::string_view, 4> kAxisNames = {"x", "y", "z", "w"};
template <>
constexpr std::array<std::string_view, 4> kAxisNames<Color> = {"r", "g", "b", "a"};
template <>
constexpr std::array<std::string_view, 4> kAxisNames<Rect> = {"x", "y", "width", "height"};

}  // namespace

Node* NodeContext::Resolve(std::string_view path) { return origin ? origin->Find(path) : nullptr; }

// On null, the Ref's Copy keeps the original target, so references that lead out of the cloned
// subtree stay as they were.
Object* CloneContext::CopyOf(const Object* original, FieldContext& context) {
  const auto* clone = dynamic_cast<CloneContext*>(&context);
  if (!clone) return nullptr;
  const auto found = clone->copies.find(original);
  return found == clone->copies.end() ? nullptr : found->second;
}

namespace detail {

Node* ResolveNodeField(std::string_view path, FieldContext& context) {
  // An empty path is answered before the context is looked at, so it works in any context; other
  // paths throw without a NodeContext.
  if (path.empty()) return nullptr;
  auto* nodes = dynamic_cast<NodeContext*>(&context);
  Node* node = nodes ? nodes->Resolve(path) : nullptr;
  if (!node) throw EngineError("no node at \"{}\"", path);
  return node;
}

template <class T>
void GeometryTraits<T>::FromText(T& value, std::string_view text, FieldContext&) {
  constexpr bool kIsColor = std::is_same_v<T, Color>;
  if constexpr (kIsColor) {
    if (const auto color = Color::Parse(text)) {
      value = *color;
      return;
    }
  }
  const std::vector<float> numbers = ParseFloats(text);
  const auto axes = AxesOf(value);
  const bool oneForAll = numbers.size() == 1 && !kIsColor;
  // A colour may omit its alpha and a Vec3 its z, which then keep their old values. A Vec4 given
  // three numbers is refused, as is a colour given one.
  const bool lastLeftOut = numbers.size() + 1 == axes.size() && (kIsColor || std::is_same_v<T, Vec3>);
  if (numbers.size() != axes.size() && !oneForAll && !lastLeftOut) {
    throw std::invalid_argument(fmt::format("\"{}\" is not {} numbers", text, axes.size()));
  }
  // Nothing is written until the count has been accepted. For Vec2Int the cast drops the fraction,
  // so 2.7 becomes 2.
  for (size_t i = 0; i < (oneForAll ? axes.size() : numbers.size()); ++i) {
    *axes[i] = static_cast<std::remove_reference_t<decltype(*axes[i])>>(numbers[oneForAll ? 0 : i]);
  }
}

template <class T>
void GeometryTraits<T>::FromJson(T& value, const Json& json, const JsonOptions& options) {
  if (json.IsString()) {
    value = FromFieldText<T>(json.AsString());
    return;
  }
  const auto axes = AxesOf(value);
  for (size_t i = 0; i < axes.size(); ++i) {
    // Axes that are absent keep their values: {"y": 3} changes y alone, and a short array fills
    // only the leading axes.
    const Json* axis = json.IsArray() ? (i < json.Size() ? &json.At(i) : nullptr) : json.Find(kAxisNames<T>[i]);
    if (axis) FillFromJson(*axes[i], *axis, options);
  }
}

template <class T>
Json GeometryTraits<T>::ToJson(const T& value, const JsonOptions&) {
  Json json = Json::EmptyObject();
  const auto axes = AxesOf(value);
  for (size_t i = 0; i < axes.size(); ++i) json.Set(kAxisNames<T>[i], *axes[i]);
  return json;
}

// The template bodies are defined in this source file, so a type used through FieldTraits
// elsewhere needs its instantiation here to link.
template struct GeometryTraits<Vec2>;
template struct GeometryTraits<Vec3>;
template struct GeometryTraits<Vec4>;
template struct GeometryTraits<Vec2Int>;
template struct GeometryTraits<Rect>;
template struct GeometryTraits<Color>;

}  // namespace detail
}  // namespace velmora
