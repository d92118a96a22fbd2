/*
 * Turns a name in a clip into functions that read and write the matching value. Find tries the
 * table of node properties first, then the active flag and alpha, and last the fields of the
 * components, so an earlier match hides a component field of the same name. Numeric values travel
 * as a Vec4 whatever their real type, and other fields are written as text. The functions hold
 * plain references to the node or component, which is why each result names its owner.
 */
#include "engine/animation/animated_property.h"

#include <cmath>
#include <optional>

#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

using Blend = AnimatedProperty::Blend;

struct Triple {
  Vec3 (*get)(Node&);
  void (*set)(Node&, Vec3);
};

// A node with a rectangle is placed from its anchors, as in a layout.
constexpr Triple kPlace{
    [](Node& node) { return node.RectOrNull() ? node.RectOrNull()->AnchoredPosition3D() : node.LocalPosition(); },
    [](Node& node, Vec3 v) {
      node.RectOrNull() ? node.RectOrNull()->SetAnchoredPosition3D(v) : node.SetLocalPosition(v);
    }};
constexpr Triple kScale{[](Node& node) { return node.LocalScale(); },
                        [](Node& node, Vec3 v) { node.SetLocalScale(v); }};
constexpr Triple kAngles{[](Node& node) { return node.LocalEulerAngles(); },
                         [](Node& node, Vec3 v) { node.SetLocalEulerAngles(v); }};
constexpr Triple kSize{[](Node& node) { return ToVec3(node.GetRect()->Size()); },
                       [](Node& node, Vec3 v) { node.GetRect()->SetSize(v); }};

// Some of the three numbers: `count` of them from `first`.
struct NodeProperty {
  // "rotation" starts at 2 and has a count of 1: it is the z angle alone, and it travels in the x
  // of the Vec4.
  std::string_view name;
  Triple triple;
  int first;
  int count;
  Blend blend = Blend::Replace;
};

// "scale" and "grow" reach the same numbers and differ only in blend: on a node scaled by 2, a key
// of 1.5 gives 1.5 for the first and 3 for the second.
constexpr NodeProperty kNodeProperties[] = {
    {"at", kPlace, 0, 2},
    {"x", kPlace, 0, 1},
    {"y", kPlace, 1, 1},
    {"z", kPlace, 2, 1},
    {"move", kPlace, 0, 2, Blend::Add},
    {"dx", kPlace, 0, 1, Blend::Add},
    {"dy", kPlace, 1, 1, Blend::Add},
    {"scale", kScale, 0, 3},
    {"scaleX", kScale, 0, 1},
    {"scaleY", kScale, 1, 1},
    {"grow", kScale, 0, 3, Blend::Multiply},
    {"rotation", kAngles, 2, 1},
    {"angles", kAngles, 0, 3},
    {"turn", kAngles, 2, 1, Blend::Add},
    {"size", kSize, 0, 2},
    {"width", kSize, 0, 1},
    {"height", kSize, 1, 1},
};

AnimatedProperty OfNode(Node& node, const NodeProperty& which) {
  AnimatedProperty property;
  property.owner = &node;
  property.blend = which.blend;
  // The entry is captured by reference, which holds because the table is static; a NodeProperty
  // built on the stack would dangle.
  property.get = [&node, &which] {
    const Vec3 whole = which.triple.get(node);
    Vec4 value(0);
    // For "y" on a node at (3, 7, 0) this copies 7 into value[0] and leaves the rest 0.
    for (int i = 0; i < which.count; ++i) value[i] = whole[which.first + i];
    return value;
  };
  property.set = [&node, &which](Vec4 value) {
    // The current numbers are read again on each write, so that tracks for "x" and "y" can run
    // together without undoing each other.
    Vec3 whole = which.triple.get(node);
    for (int i = 0; i < which.count; ++i) whole[which.first + i] = value[i];
    which.triple.set(node, whole);
  };
  return property;
}

AnimatedProperty ActiveFlagOf(Node& node) {
  AnimatedProperty property;
  property.owner = &node;
  // A flag has nothing between its two values, so keys are held, not blended.
  property.stepped = true;
  property.get = [&node] { return Vec4(node.ActiveSelf() ? 1 : 0); };
  property.set = [&node](Vec4 value) { node.SetActive(value.x != 0); };
  return property;
}

AnimatedProperty EnabledFlagOf(Component& component) {
  AnimatedProperty property;
  property.owner = &component;
  property.stepped = true;
  property.get = [&component] { return Vec4(component.Enabled() ? 1 : 0); };
  property.set = [&component](Vec4 value) { component.SetEnabled(value.x != 0); };
  return property;
}

void Visit(Component& component, const Field& field, bool store, const Field::Visitor& visit) {
  // The offset counts bytes from the start of the whole object, hence the char pointer.
  void* const address = static_cast<char*>(component.WholeObject()) + field.offset;
  // A field with accessors hands the visitor a value through them; a plain field gives its own
  // address.
  field.property ? field.property(address, store, visit) : visit(address);
  // The component hears of the change only after a store, when the new value is in place.
  if (store) component.OnFieldsChanged();
}

template <class T>
Vec4 ToNumbers(const T& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    return Vec4(static_cast<float>(value));
  } else if constexpr (std::is_same_v<T, Color>) {
    return value.ToVec4();
  } else {
    Vec4 numbers(0);
    for (int i = 0; i < T::length(); ++i) numbers[i] = value[i];
    return numbers;
  }
}

template <class T>
T FromNumbers(Vec4 numbers) {
  if constexpr (std::is_integral_v<T>) {
    // Rounding keeps a blended 2.9999 from being cut to 2. A bool comes this way too: 0.4 gives
    // false and 0.5 gives true.
    return static_cast<T>(std::lround(numbers.x));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return numbers.x;
  } else if constexpr (std::is_same_v<T, Color>) {
    return Color::FromVec4(numbers);
  } else {
    return T(numbers);
  }
}

template <class T>
bool BindIfOfType(AnimatedProperty& property, Component& component, const Field& field) {
  // Types are told apart by the address of their descriptor, so the cast in the visitors below is
  // right only after this test.
  if (field.type != &kFieldType<T>) return false;
  property.stepped = std::is_same_v<T, bool>;
  property.get = [&component, &field] {
    Vec4 numbers(0);
    Visit(component, field, false, [&](void* value) { numbers = ToNumbers(*static_cast<T*>(value)); });
    return numbers;
  };
  property.set = [&component, &field](Vec4 numbers) {
    Visit(component, field, true, [&](void* value) { *static_cast<T*>(value) = FromNumbers<T>(numbers); });
  };
  return true;
}

template <class... T>
bool BindIfAnyOf(AnimatedProperty& property, Component& component, const Field& field) {
  // The fold stops at the first type that matches, and gives false when none does.
  return (BindIfOfType<T>(property, component, field) || ...);
}

std::optional<AnimatedProperty> FieldOf(Component& component, std::string_view name) {
  // This is answered before the fields are searched, so it works for each component whether or not
  // its class lists such a field.
  if (name == "enabled") return EnabledFlagOf(component);
  const Field* field = component.Class().fields->Find(name, true);
  if (!field || !field->type->fromText) return std::nullopt;

  AnimatedProperty property;
  property.owner = &component;
  // Types outside this list get no get or set, only setText.
  if (BindIfAnyOf<float, int, bool, Vec2, Vec3, Vec4, Color>(property, component, *field)) return property;
  // The field pointer is captured by value because the local variable is gone by the time the
  // function runs.
  property.setText = [&component, field](std::string_view text) {
    NodeContext context(&component.OwnNode());
    Visit(component, *field, true, [&](void* value) { field->type->fromText(value, text, context); });
  };
  return property;
}

// "Class.field", whose component is added if need be, or a field of the first component that has it.
std::optional<AnimatedProperty> FieldOf(Node& node, std::string_view name) {
  if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
    const std::string_view className = name.substr(0, dot);
    Ref<Component> component = node.Get(className);
    // Looking up a dotted name can therefore change the node. "CanvasGroup.alpha" adds a
    // CanvasGroup where there is none, while an unknown class adds nothing.
    if (!component && FindComponentClass(className)) component = node.Add(className);
    return component ? FieldOf(*component, name.substr(dot + 1)) : std::nullopt;
  }
  for (Component* component : node.ComponentSpan()) {
    // Without this, a bare "enabled" could bind to the rectangle instead of a component that draws
    // or acts.
    if (component == node.RectOrNull() && name == "enabled") continue;
    if (auto property = FieldOf(*component, name)) return property;
  }
  return std::nullopt;
}

std::optional<AnimatedProperty> ColorAlphaOf(Node& node) {
  const auto color = FieldOf(node, "color");
  // A color that can only be set as text has no numbers to take the alpha from.
  if (!color || !color->get) return std::nullopt;
  AnimatedProperty alpha = *color;
  alpha.get = [get = color->get] { return Vec4(get().w); };
  // The color is read again so that only its alpha changes: 0.25 on (1, 0.5, 0, 1) writes (1, 0.5,
  // 0, 0.25).
  alpha.set = [get = color->get, set = color->set](Vec4 value) { set(Vec4(Vec3(get()), value.x)); };
  return alpha;
}

// Alpha covers a node's children too: through a group on the canvas, and one by one in the world.
std::vector<AnimatedProperty> AlphaOf(Node& node) {
  if (const auto own = FieldOf(node, "alpha")) return {*own};
  // A canvas node without children that has a color of its own needs no group and goes on to the
  // loop below.
  if (node.RectOrNull() && (node.ChildCount() > 0 || !ColorAlphaOf(node))) {
    if (const auto group = FieldOf(node, "CanvasGroup.alpha")) return {*group};
  }
  std::vector<AnimatedProperty> alphas;
  for (const Ref<Node>& part : node.Subtree()) {
    // Parts without a numeric color are passed over, so the list may come out empty.
    if (const auto alpha = ColorAlphaOf(*part)) alphas.push_back(*alpha);
  }
  return alphas;
}

}  // namespace

std::vector<AnimatedProperty> AnimatedProperty::Find(Node& node, std::string_view name) {
  for (const NodeProperty& candidate : kNodeProperties) {
    if (candidate.name == name) return {OfNode(node, candidate)};
  }
  if (name == "active") return {ActiveFlagOf(node)};
  if (name == "alpha") return AlphaOf(node);
  if (const auto field = FieldOf(node, name)) return {*field};
  return {};
}

}  // namespace velmora
