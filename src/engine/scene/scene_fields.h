#pragma once

#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/fields.h"
#include "engine/scene/node.h"

// Lets vectors, colours, rectangles and Refs be declared fields.
namespace velmora {

// The context in which a Ref field is read from text, which is a path from `origin`.
struct NodeContext : FieldContext {
  explicit NodeContext(Node* start = nullptr) : origin(start) {}
  // Null when there is no such node.
  virtual Node* Resolve(std::string_view path);

  Node* origin;
};

// The context in which fields are copied by Node::Clone.
struct CloneContext : FieldContext {
  // The copy of an object inside the cloned subtree; null for any other object, or in any other context.
  static Object* CopyOf(const Object* original, FieldContext& context);

  std::unordered_map<const Object*, Object*> copies;
};

namespace detail {

// Null for an empty path. Throws EngineError when there is no such node.
Node* ResolveNodeField(std::string_view path, FieldContext& context);

// Texts are numbers apart, as in "0 -150"; one number stands for all. JSON is an object with a member for each axis.
template <class T>
struct GeometryTraits {
  static void FromText(T& value, std::string_view text, FieldContext& context);
  static void FromJson(T& value, const Json& json, const JsonOptions& options);
  static Json ToJson(const T& value, const JsonOptions& options);
};

}  // namespace detail

template <>
struct FieldTraits<Vec2> : detail::GeometryTraits<Vec2> {};
// Given two numbers, it keeps its z.
template <>
struct FieldTraits<Vec3> : detail::GeometryTraits<Vec3> {};
template <>
struct FieldTraits<Vec4> : detail::GeometryTraits<Vec4> {};
template <>
struct FieldTraits<Vec2Int> : detail::GeometryTraits<Vec2Int> {};
template <>
struct FieldTraits<Rect> : detail::GeometryTraits<Rect> {};
// Also whatever Color::Parse reads.
template <>
struct FieldTraits<Color> : detail::GeometryTraits<Color> {};

template <class T>
struct FieldTraits<Ref<T>> {
  static void FromText(Ref<T>& value, std::string_view path, FieldContext& context) {
    Node* node = detail::ResolveNodeField(path, context);
    if constexpr (std::is_same_v<T, Node>) {
      value = node;
    } else {
      value = node ? node->Require<T>() : nullptr;
    }
  }

  static void Copy(Ref<T>& to, const Ref<T>& from, FieldContext& context) {
    Object* copy = CloneContext::CopyOf(dynamic_cast<const Object*>(from.Get()), context);
    to = copy ? Ref<Object>(copy).As<T>() : from;
  }
};

}  // namespace velmora
