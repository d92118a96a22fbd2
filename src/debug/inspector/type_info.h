/*
 * Builds a run-time description of a C++ type from compile-time tests, so that code holding just a
 * void* can read, list, change and print the value. The first TypeOf call for a type fills one
 * TypeInfo: the basics, then what its kind needs, mostly as lambdas that cast the void* back to
 * the type. Classes hand their members to a TypeBuilder, which stores fields as offsets and
 * properties as getter and setter closures. Later calls return the same record, whose address
 * serves as the type's identity. Hand-written lists find their fields through types already
 * described, so the order of first use matters.
 */
#pragma once

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/core/ref.h"
#include "engine/data/enum_names.h"
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/timing/date_time.h"
#include "engine/tweens/ease.h"

// What the inspector knows of a C++ type: its kind, its fields from the FIELDS list (or a description written for it),
// the items of a container and a text form. Types named in the registry also show their statics.
namespace velmora::ValueBrowser {

// The kind tells which optional parts of a TypeInfo are filled: a List has element, size and
// usually at and resize, a Dictionary has key, items and lookup, a Nullable has target, deref,
// clear and make.
enum class TypeKind : uint8_t {
  Primitive,
  Enum,
  String,
  Composite,
  Array,
  List,
  Dictionary,
  HashSet,
  Delegate,
  DateTime,
  TimeSpan,
  EngineValue,
  EngineObject,
  TypeObject,
  // A holder that may be empty, such as a shared_ptr: the inspector's class types, with "+" and "-".
  Nullable,
};

// Char stands for both char and char32_t, which differ in byteSize, so code that writes through
// the address has to look at the size as well.
enum class PrimitiveKind : uint8_t {
  None,
  Bool,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  PointerSized,
  Char,
  Float,
  Double,
};

struct TypeInfo;
struct NamedType;

// Marks a field for a visualizer of its own; a mark is a type deriving from this.
struct IMark {};
// An integer field that holds seconds since 1 January 1970 UTC.
struct UnixTimestampAttribute : IMark {};

// A value owned by the box, or one that lives elsewhere (then `holder` is empty).
struct Boxed {
  // Keeps a copied or newly made value alive; a pointer taken from address must not outlive the
  // last box that shares it.
  std::shared_ptr<void> holder;
  void* address = nullptr;
  const TypeInfo* type = nullptr;

  explicit operator bool() const { return address != nullptr; }
};

// Field marks, kept in a field's flags.
enum MarkFlags : unsigned {
  // Marks share one flags word with the engine's field flags, so a new mark needs a bit of its own
  // at or above kFirstOwnFieldFlag.
  kUnixTimestampMark = kFirstOwnFieldFlag << 4,
};

// One field or property, static or not. Read handles each of these forms, so callers need not tell
// them apart to get a value, but a changed property must go back through set, since its box holds
// a copy.
struct MemberInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  bool isStatic = false;
  bool isPublic = true;
  bool readOnly = false;
  bool readable = true;
  unsigned marks = 0;
  // A field: at `offset` in its object, or at `address` when static.
  std::ptrdiff_t offset = 0;
  void* address = nullptr;
  // A property: a copy of its value, and the setter (none when read-only). Getters may throw.
  std::function<Boxed(void* owner)> get;
  std::function<void(void* owner, const void* value)> set;

  bool IsProperty() const { return static_cast<bool>(get); }
  // A field's place, or a property's current value in a box.
  Boxed Read(void* owner) const;
};

// Function members stay null where the type cannot support them, so test one before calling it.
// The void* arguments must point to exactly the described type, because the functions cast without
// a check.
struct TypeInfo {
  std::string name;
  std::string fullName;
  TypeKind kind = TypeKind::Composite;
  PrimitiveKind primitive = PrimitiveKind::None;
  // Null for an enumeration without a name table; its text is then the number.
  const EnumTable* enumTable = nullptr;
  bool flagsEnum = false;
  const TypeInfo* base = nullptr;
  // Declared on this type only, in listing order.
  std::vector<MemberInfo> fields;
  std::vector<MemberInfo> properties;
  std::vector<MemberInfo> statics;

  // Containers.
  const TypeInfo* element = nullptr;
  const TypeInfo* key = nullptr;
  size_t (*size)(const void* container) = nullptr;
  // The index is not checked, so keep it below size.
  void* (*at)(void* container, size_t index) = nullptr;
  void (*resize)(void* container, size_t count) = nullptr;
  // Of a dictionary or a set, in enumeration order: the keys (or the elements) where they live.
  std::vector<void*> (*items)(void* container) = nullptr;
  // A dictionary's value of a key that it holds.
  void* (*lookup)(void* container, const void* key) = nullptr;

  // Nullable holders.
  const TypeInfo* target = nullptr;
  // Gives null while the holder is empty, otherwise the address of the value inside.
  void* (*deref)(void* holder) = nullptr;
  void (*clear)(void* holder) = nullptr;
  // Leaves the holder as it was when the target has no default constructor, so call deref again
  // instead of assuming a value.
  void (*make)(void* holder) = nullptr;

  // Engine objects: the node or component behind the value, if alive.
  Node* (*node)(void* value) = nullptr;
  Component* (*component)(void* value) = nullptr;

  // Empty when the type has no default constructor or is abstract.
  std::function<Boxed()> create;
  std::string (*text)(const void* value) = nullptr;
  // Of a delegate: the type of the object that it calls, or none for a plain function.
  std::optional<std::string> (*delegateTarget)(const void* value) = nullptr;
  // Both comparisons are set for numbers, enumerations and strings and are null for other types.
  bool (*equal)(const void* a, const void* b) = nullptr;
  bool (*less)(const void* a, const void* b) = nullptr;
  // Zero for an abstract class.
  size_t byteSize = 0;
  void (*assign)(void* to, const void* from) = nullptr;

  bool isMark = false;

  bool IsClass() const { return kind == TypeKind::Nullable; }
  std::string Text(const void* value) const;
};

template <class T>
const TypeInfo& TypeOf();

// Lets a description name the fields and properties of a class that has no FIELDS list of its own:
//   template <> struct Described<UIManager> { static void Describe(TypeBuilder<UIManager>& type); };
template <class T>
struct Described;
template <class C>
class TypeBuilder;

// Described is declared without a body, so this is false for a type until a specialization with a
// fitting Describe is visible.
template <class T>
concept HasDescription = requires(TypeBuilder<T>& builder) { Described<T>::Describe(builder); };

namespace detail {

std::string CleanTypeName(std::string_view pretty);

template <class T>
std::string FullTypeName() {
  // The compiler writes the template argument into this text, which gives a readable name without
  // a list of names kept by hand.
  return CleanTypeName(__PRETTY_FUNCTION__);
}

std::string ShortName(std::string_view fullName);
// A run-time type's name as code writes it.
std::string DemangledName(const std::type_info& type);

// The type of a field that a hand-written list names only through its JSON traits.
const TypeInfo* TypeOfFieldType(const FieldType* type);
void RememberFieldType(const FieldType* fieldType, const TypeInfo& info);

template <class T>
std::string TextOf(const T& value);

}  // namespace detail

// Collects members for TypeOf: it stands where FIELDS expects its builder.
template <class C>
class TypeBuilder {
 public:
  // Starts at offset 0: the described type is itself the object passed as owner.
  explicit TypeBuilder(TypeInfo& info) : _info(&info) {}
  // Lets a derived class pass its builder on to the list of a base class. Both write into the same
  // TypeInfo, and the base's place in the derived object is added: with the base at 16, its member
  // at 8 is recorded at 24. Member offset 0 of the base, converted to a member of the derived
  // class, yields that 16.
  template <std::derived_from<C> Derived>
  TypeBuilder(const TypeBuilder<Derived>& derived)
      : _info(derived._info),
        _offset(derived._offset + derived.OffsetOf(std::bit_cast<char C::*>(std::ptrdiff_t{0}))) {}

  template <class T, class Owner>
  TypeBuilder& Add(std::string_view name, T Owner::* member, unsigned flags = 0) {
    // Describing the field's type may describe further types first. A leading underscore marks the
    // field as non-public, so _surface is non-public and scroll is public.
    _info->fields.push_back({.name = std::string(name),
                             .type = &TypeOf<T>(),
                             .isPublic = !name.starts_with('_'),
                             .marks = flags,
                             .offset = _offset + OffsetOf(member)});
    return *this;
  }

  template <class Getter, class Setter>
  TypeBuilder& Property(std::string_view name, Getter get, Setter set, unsigned flags = 0) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter, C&>>;
    // The getter runs long after the builder is gone, so the closures copy the offset instead of
    // capturing this.
    const std::ptrdiff_t offset = _offset;
    MemberInfo member{.name = std::string(name), .type = &TypeOf<T>(), .marks = flags};
    // The owner is the whole object; the offset leads to the C part of it, which the getter
    // expects. The result is copied into a box, so writing to that box does not change the object.
    member.get = [get, offset](void* owner) {
      auto box = std::make_shared<T>(std::invoke(get, *reinterpret_cast<C*>(static_cast<char*>(owner) + offset)));
      // Taken before the box is moved: braces evaluate from left to right, and box.get() after the
      // move would give null.
      void* address = box.get();
      return Boxed{std::move(box), address, &TypeOf<T>()};
    };
    // The value must be of the getter's type with reference and const removed, the same type that
    // the member's type names.
    member.set = [set, offset](void* owner, const void* value) {
      std::invoke(set, *reinterpret_cast<C*>(static_cast<char*>(owner) + offset), *static_cast<const T*>(value));
    };
    _info->properties.push_back(std::move(member));
    return *this;
  }

  // A property without a setter.
  template <class Get>
  TypeBuilder& ReadOnly(std::string_view name, Get get) {
    using T = std::remove_cvref_t<std::invoke_result_t<Get, C&>>;
    const std::ptrdiff_t offset = _offset;
    // The set function stays empty here, so check readOnly or set before trying to write.
    MemberInfo member{.name = std::string(name), .type = &TypeOf<T>(), .readOnly = true};
    member.get = [get, offset](void* owner) {
      auto box = std::make_shared<T>(std::invoke(get, *reinterpret_cast<C*>(static_cast<char*>(owner) + offset)));
      void* address = box.get();
      return Boxed{std::move(box), address, &TypeOf<T>()};
    };
    _info->properties.push_back(std::move(member));
    return *this;
  }

  // The scratch lists are left behind on purpose of ownership: each belongs to one builder, and
  // its fields are added once, when that builder ends.
  TypeBuilder(const TypeBuilder& other) : _info(other._info), _offset(other._offset) {}
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  // For a base class whose list is written by hand for the engine's own builder: its fields are found through their
  // JSON traits when this builder ends.
  template <class Base>
    requires std::derived_from<C, Base>
  operator FieldBuilder<Base>() const {
    // The cast from derived to base needs a non-null address, because a null pointer stays null
    // and would show no shift. With the base at 16, 0x10010 minus 0x10000 gives 16. The address is
    // not read.
    constexpr std::uintptr_t kProbe = 0x10000;
    const std::ptrdiff_t baseOffset =
        reinterpret_cast<std::uintptr_t>(static_cast<Base*>(reinterpret_cast<C*>(kProbe))) - kProbe;
    // The list sits on the heap, so its address holds when a second base makes the vector grow.
    _scratch.push_back({std::make_unique<FieldList>(), baseOffset});
    return FieldBuilder<Base>(*_scratch.back().first);
  }

  // The lists can be read only now, after the base's function has filled them through the builder
  // it was given.
  ~TypeBuilder() {
    for (const auto& [list, baseOffset] : _scratch) {
      for (const Field& field : list->All()) {
        const TypeInfo* type = detail::TypeOfFieldType(field.type);
        // A field whose type has not been through TypeOf yet is left out, and so are properties,
        // which have no place in the object.
        if (!type || field.property) continue;
        // Three shifts add up: this class in the owner, the base in this class, the field in the
        // base. For 0, 16 and 8 the field lies at 24.
        _info->fields.push_back({.name = std::string(field.name),
                                 .type = type,
                                 .marks = field.flags,
                                 .offset = _offset + baseOffset + field.offset});
      }
    }
  }

 private:
  // Each instantiation is a separate class, and the converting constructor reads the private
  // offset of another one.
  template <class>
  friend class TypeBuilder;

  template <class T, class Owner>
  static std::ptrdiff_t OffsetOf(T Owner::* member) {
    // The cast to a member of C adds the shift of the base that declares the member. Reading the
    // result as a number relies on the platform's C++ ABI, where a data member pointer is its byte
    // offset.
    return std::bit_cast<std::ptrdiff_t>(static_cast<T C::*>(member));
  }

  TypeInfo* _info;
  // Where the C part begins inside the object that is passed as owner.
  std::ptrdiff_t _offset = 0;
  // Mutable because the conversion to the engine's builder is const yet has to store the list it
  // hands out.
  mutable std::vector<std::pair<std::unique_ptr<FieldList>, std::ptrdiff_t>> _scratch;
};

// These traits match the exact template, so a const-qualified type or a class derived from one
// does not count.
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsFunction : std::false_type {};
// The plain function pointer of the same signature, used to tell a wrapped free function from a
// callable object.
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {
  using Pointer = R (*)(A...);
};

// Judged by shape and not by name, so ordered, hashed and other maps with these members all count.
template <class T>
concept MapLike = requires(T map) {
  typename T::key_type;
  typename T::mapped_type;
  map.find(std::declval<typename T::key_type>());
};
// Maps also have key_type and find, so they have to be ruled out explicitly.
template <class T>
concept SetLike = !MapLike<T> && requires(T set) {
  typename T::key_type;
  set.find(std::declval<typename T::key_type>());
};

// Integers are sorted by size and sign rather than by name: a signed four-byte type gives Int32,
// an unsigned two-byte type UInt16. Types that are neither numbers nor characters give None, which
// sends FillKind on to its other tests.
template <class T>
constexpr PrimitiveKind PrimitiveOf() {
  if constexpr (std::is_same_v<T, bool>) return PrimitiveKind::Bool;
  if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char32_t>) return PrimitiveKind::Char;
  if constexpr (std::is_same_v<T, float>) return PrimitiveKind::Float;
  if constexpr (std::is_same_v<T, double>) return PrimitiveKind::Double;
  // Where both names mean one type, as on 64-bit Linux, this does not apply and the value counts
  // as Int64.
  if constexpr (std::is_same_v<T, intptr_t> && !std::is_same_v<T, int64_t>) return PrimitiveKind::PointerSized;
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                !std::is_same_v<T, char32_t>) {
    constexpr bool kSigned = std::is_signed_v<T>;
    switch (sizeof(T)) {
      case 1: return kSigned ? PrimitiveKind::Int8 : PrimitiveKind::UInt8;
      case 2: return kSigned ? PrimitiveKind::Int16 : PrimitiveKind::UInt16;
      case 4: return kSigned ? PrimitiveKind::Int32 : PrimitiveKind::UInt32;
      default: return kSigned ? PrimitiveKind::Int64 : PrimitiveKind::UInt64;
    }
  }
  return PrimitiveKind::None;
}

namespace detail {

// The first matching branch wins, so special cases come before general ones: bool and char32_t are
// arithmetic too, and a named enumeration is also an enumeration.
template <class T>
std::string TextOf(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<T, char32_t>) {
    std::string text;
    // At least four hexadecimal digits: the letter A, 65, becomes U+0041.
    fmt::format_to(std::back_inserter(text), "U+{:04X}", static_cast<uint32_t>(value));
    return text;
  } else if constexpr (NamedEnum<T>) {
    return EnumName(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<int64_t>(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return fmt::format("{}", value);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return fmt::format("({}, {})", value.x, value.y);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return fmt::format("({}, {}, {})", value.x, value.y, value.z);
  } else if constexpr (std::is_same_v<T, Vec4>) {
    return fmt::format("({}, {}, {}, {})", value.x, value.y, value.z, value.w);
  } else if constexpr (std::is_same_v<T, Color>) {
    return fmt::format("RGBA({}, {}, {}, {})", value.r, value.g, value.b, value.a);
  } else if constexpr (std::is_same_v<T, Rect>) {
    return fmt::format("(x:{}, y:{}, width:{}, height:{})", value.x, value.y, value.width, value.height);
  } else if constexpr (std::is_same_v<T, Bounds>) {
    return fmt::format("Center: ({}, {}, {}), Extents: ({}, {}, {})", value.center.x, value.center.y, value.center.z,
                       value.Extents().x, value.Extents().y, value.Extents().z);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return value.ToString();
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    return value.ToString();
  } else if constexpr (IsFunction<T>::value) {
    // An empty function reports void as its target type, so emptiness is tested first.
    return value ? DemangledName(value.target_type()) : std::string("null");
  } else {
    // No contents are printed for other types, just the short type name.
    return ShortName(FullTypeName<T>());
  }
}

// Sets what does not depend on the kind. It has to run before the kind's own step, which may
// replace the name or the text set here.
template <class T>
void FillBasics(TypeInfo& info) {
  info.fullName = FullTypeName<T>();
  info.name = ShortName(info.fullName);
  // A lambda without captures converts to a plain function pointer; the type T is fixed in its
  // code.
  info.text = [](const void* value) { return TextOf(*static_cast<const T*>(value)); };
  if constexpr (std::is_copy_assignable_v<T>) {
    info.assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
  }
  if constexpr (!std::is_abstract_v<T>) info.byteSize = sizeof(T);
  // Only plain values are compared: a container's comparison may not compile for its items.
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
    info.less = [](const void* a, const void* b) { return *static_cast<const T*>(a) < *static_cast<const T*>(b); };
    info.equal = [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
  }
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [] {
      // The shared pointer keeps the deleter for T even when stored as a pointer to void, so the
      // value is destroyed properly.
      auto box = std::make_shared<T>();
      void* address = box.get();
      return Boxed{std::move(box), address, &TypeOf<T>()};
    };
  }
}

// Exactly one branch applies, and the order counts: the specific types come first, and whatever is
// left is treated as a composite class.
template <class T>
void FillKind(TypeInfo& info) {
  if constexpr (PrimitiveOf<T>() != PrimitiveKind::None) {
    info.kind = TypeKind::Primitive;
    info.primitive = PrimitiveOf<T>();
  } else if constexpr (std::is_enum_v<T>) {
    info.kind = TypeKind::Enum;
    if constexpr (NamedEnum<T>) info.enumTable = &EnumTableOf(T{});
  } else if constexpr (std::is_same_v<T, std::string>) {
    info.kind = TypeKind::String;
  } else if constexpr (std::is_same_v<T, NamedType>) {
    info.kind = TypeKind::TypeObject;
  } else if constexpr (std::is_base_of_v<IMark, T>) {
    // A mark keeps the default kind, Composite, and is told apart by this flag.
    info.isMark = true;
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
                       std::is_same_v<T, Color> || std::is_same_v<T, Rect> || std::is_same_v<T, Bounds> ||
                       std::is_same_v<T, Curve>) {
    info.kind = TypeKind::EngineValue;
    if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
      constexpr std::string_view kAxes[] = {"x", "y", "z", "w"};
      for (int axis = 0; axis < T::length(); ++axis) {
        // The axes lie one after the other as floats: z has index 2 and so offset 8.
        info.fields.push_back({.name = std::string(kAxes[axis]),
                               .type = &TypeOf<float>(),
                               .offset = static_cast<std::ptrdiff_t>(axis * sizeof(float))});
      }
    } else if constexpr (std::is_same_v<T, Color>) {
      info.fields = {{.name = "r", .type = &TypeOf<float>(), .offset = offsetof(Color, r)},
                     {.name = "g", .type = &TypeOf<float>(), .offset = offsetof(Color, g)},
                     {.name = "b", .type = &TypeOf<float>(), .offset = offsetof(Color, b)},
                     {.name = "a", .type = &TypeOf<float>(), .offset = offsetof(Color, a)}};
    } else if constexpr (std::is_same_v<T, Rect>) {
      // The listed names differ from the C++ members, so a lookup by name must use m_XMin for x.
      // All four count as non-public.
      info.fields = {
          {.name = "m_XMin", .type = &TypeOf<float>(), .isPublic = false, .offset = offsetof(Rect, x)},
          {.name = "m_YMin", .type = &TypeOf<float>(), .isPublic = false, .offset = offsetof(Rect, y)},
          {.name = "m_Width", .type = &TypeOf<float>(), .isPublic = false, .offset = offsetof(Rect, width)},
          {.name = "m_Height", .type = &TypeOf<float>(), .isPublic = false, .offset = offsetof(Rect, height)}};
    } else if constexpr (std::is_same_v<T, Bounds>) {
      info.fields = {
          {.name = "m_Center", .type = &TypeOf<Vec3>(), .isPublic = false, .offset = offsetof(Bounds, center)},
          {.name = "m_Size", .type = &TypeOf<Vec3>(), .isPublic = false, .offset = offsetof(Bounds, size)}};
    }
  } else if constexpr (std::is_same_v<T, DateTime>) {
    info.kind = TypeKind::DateTime;
  } else if constexpr (std::is_same_v<T, TimeSpan>) {
    info.kind = TypeKind::TimeSpan;
  } else if constexpr (IsFunction<T>::value) {
    info.kind = TypeKind::Delegate;
    // Gives nothing for an empty function and for a plain function pointer of the same signature;
    // any other callable yields the name of its type.
    info.delegateTarget = [](const void* value) -> std::optional<std::string> {
      const T& function = *static_cast<const T*>(value);
      if (!function || function.template target<typename IsFunction<T>::Pointer>()) return std::nullopt;
      return DemangledName(function.target_type());
    };
  } else if constexpr (IsStdArray<T>::value || IsVector<T>::value) {
    using Element = typename T::value_type;
    info.kind = IsVector<T>::value ? TypeKind::List : TypeKind::Array;
    info.element = &TypeOf<Element>();
    info.size = [](const void* items) { return static_cast<const T*>(items)->size(); };
    // A vector of bool packs its items into bits, which have no address. The test looks at the
    // element alone, so at stays null for an array of bool as well.
    if constexpr (!std::is_same_v<Element, bool>) {
      info.at = [](void* items, size_t index) -> void* { return &(*static_cast<T*>(items))[index]; };
    }
    if constexpr (IsVector<T>::value && std::is_default_constructible_v<Element> && !std::is_same_v<Element, bool>) {
      // Growing may move the items, so fetch addresses from at again after a resize. Shrinking
      // destroys the items at the end.
      info.resize = [](void* items, size_t count) { static_cast<T*>(items)->resize(count); };
    }
  } else if constexpr (MapLike<T>) {
    using Key = typename T::key_type;
    using Value = typename T::mapped_type;
    info.kind = TypeKind::Dictionary;
    info.key = &TypeOf<Key>();
    info.element = &TypeOf<Value>();
    info.size = [](const void* map) { return static_cast<const T*>(map)->size(); };
    info.items = [](void* map) {
      std::vector<void*> keys;
      keys.reserve(static_cast<T*>(map)->size());
      // These are the map's own keys with const removed. Read them but do not write: a changed key
      // would no longer match its place in the map.
      for (auto& entry : *static_cast<T*>(map)) keys.push_back(const_cast<Key*>(&entry.first));
      return keys;
    };
    info.lookup = [](void* map, const void* key) -> void* {
      auto& items = *static_cast<T*>(map);
      const auto found = items.find(*static_cast<const Key*>(key));
      // A missing key gives null and is not inserted, as the index operator would do.
      return found == items.end() ? nullptr : &found->second;
    };
  } else if constexpr (SetLike<T>) {
    using Key = typename T::key_type;
    info.kind = TypeKind::HashSet;
    info.element = &TypeOf<Key>();
    info.size = [](const void* set) { return static_cast<const T*>(set)->size(); };
    // The pointers lead into the set itself, so the items must not be changed in place, and
    // erasing one makes its pointer invalid.
    info.items = [](void* set) {
      std::vector<void*> keys;
      for (const auto& item : *static_cast<T*>(set)) keys.push_back(const_cast<Key*>(&item));
      return keys;
    };
  } else {
    info.kind = TypeKind::Composite;
    // Tests whether the class has a field list that accepts this builder in place of the engine's
    // own.
    if constexpr (requires(TypeBuilder<T> builder) { T::template DescribeFields<TypeBuilder<T>>(builder); }) {
      TypeBuilder<T> builder(info);
      T::DescribeFields(builder);
    } else if constexpr (HasFields<T>) {
      // A hand-written list: its fields are found through their JSON traits.
      for (const Field& field : FieldsOf<T>().All()) {
        if (field.property) continue;
        // A type that is not known at this moment costs the field its row for good, because this
        // record is built once. Describe such a type before the class that uses it, as
        // TypeRegistry::Instance does for the common ones.
        if (const TypeInfo* type = TypeOfFieldType(field.type)) {
          info.fields.push_back({.name = std::string(field.name), .type = type, .offset = field.offset});
        }
      }
    }
    // Not an alternative to the lists above: a description adds its members after those already
    // found.
    if constexpr (HasDescription<T>) {
      TypeBuilder<T> builder(info);
      Described<T>::Describe(builder);
    }
  }
}

template <class T>
struct HolderOf {
  using Target = void;
};
template <class T>
struct HolderOf<std::shared_ptr<T>> {
  using Target = std::remove_const_t<T>;
  static void* Deref(void* holder) { return static_cast<std::shared_ptr<T>*>(holder)->get(); }
  // Drops this holder's share; the object lives on while another shared pointer holds it.
  static void Clear(void* holder) { static_cast<std::shared_ptr<T>*>(holder)->reset(); }
  static void Make(void* holder) {
    if constexpr (std::is_default_constructible_v<Target>) {
      *static_cast<std::shared_ptr<T>*>(holder) = std::make_shared<Target>();
    }
  }
};
template <class T>
struct HolderOf<std::optional<T>> {
  using Target = T;
  static void* Deref(void* holder) {
    auto& value = *static_cast<std::optional<T>*>(holder);
    // The value lives inside the optional, so this address is good until the optional is cleared
    // or filled again.
    return value ? &*value : nullptr;
  }
  static void Clear(void* holder) { static_cast<std::optional<T>*>(holder)->reset(); }
  static void Make(void* holder) {
    // A value already present is destroyed and replaced by a new default one.
    if constexpr (std::is_default_constructible_v<T>) static_cast<std::optional<T>*>(holder)->emplace();
  }
};

// Describes a Ref by the node or component behind it. The text replaces the one from FillBasics: a
// dash when the reference is empty, otherwise the node's name, which for a component is that of
// the node it sits on.
template <class T>
void FillObject(TypeInfo& info) {
  using Target = typename IsRef<T>::Target;
  info.kind = TypeKind::EngineObject;
  info.text = [](const void* value) {
    const auto& ref = *static_cast<const T*>(value);
    if (!ref) return std::string("-");
    if constexpr (std::is_base_of_v<Node, Target>) {
      return std::string(ref->Name());
    } else {
      return std::string(ref->OwnNode().Name());
    }
  };
  // At most one of the two functions is set, so callers use whichever is not null.
  if constexpr (std::is_base_of_v<Node, Target>) {
    info.node = [](void* value) -> Node* {
      auto& ref = *static_cast<T*>(value);
      return ref ? ref.Get() : nullptr;
    };
  } else if constexpr (std::is_base_of_v<Component, Target>) {
    info.component = [](void* value) -> Component* {
      auto& ref = *static_cast<T*>(value);
      return ref ? ref.Get() : nullptr;
    };
  }
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  // A static local is initialised once per type, so comparing addresses is enough to compare
  // types, as GetValueEx does.
  static const TypeInfo* const kInfo = [] {
    auto* info = new TypeInfo;  // Never freed, as the field lists are not.
    detail::FillBasics<T>(*info);
    if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
      using Holder = detail::HolderOf<T>;
      info->kind = TypeKind::Nullable;
      info->target = &TypeOf<typename Holder::Target>();
      // The short name is that of the value inside, while fullName still names the holder: a
      // shared_ptr to Framework.Main is shown as Main.
      info->name = info->target->name;
      info->deref = &Holder::Deref;
      info->clear = &Holder::Clear;
      info->make = &Holder::Make;
    } else if constexpr (IsRef<T>::value) {
      detail::FillObject<T>(*info);
    } else {
      detail::FillKind<T>(*info);
    }
    // Types without JSON traits are skipped. Registration comes last, so a lookup finds a finished
    // record.
    if constexpr (requires { kFieldType<T>; }) detail::RememberFieldType(&kFieldType<T>, *info);
    return info;
  }();
  return *kInfo;
}

// A type that the inspector can find by name, with its static members.
struct NamedType {
  std::string fullName;
  std::vector<MemberInfo> statics;
};

// The types that the inspector's type box finds, by full name.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Replaces a type of the same name.
  NamedType& Add(std::string fullName);
  // Null when no type has that name.
  const NamedType* Find(std::string_view fullName) const;

  // A static variable, or a static property with a getter (and a setter).
  template <class T>
  static MemberInfo StaticField(std::string name, T* address, bool isPublic = true) {
    // The address is kept as it is, so the variable has to live as long as the registered type.
    return {.name = std::move(name), .type = &TypeOf<T>(), .isStatic = true, .isPublic = isPublic, .address = address};
  }
  template <class Get>
  static MemberInfo StaticProperty(std::string name, Get get,
                                   std::function<void(const std::invoke_result_t<Get>&)> set = {}) {
    using T = std::remove_cvref_t<std::invoke_result_t<Get>>;
    MemberInfo member{.name = std::move(name), .type = &TypeOf<T>(), .isStatic = true, .readOnly = !set};
    // A static property has no object, so the owner is ignored and may be null.
    member.get = [get](void*) {
      auto box = std::make_shared<T>(get());
      void* address = box.get();
      return Boxed{std::move(box), address, &TypeOf<T>()};
    };
    // Without a setter the member's set stays empty, in line with readOnly above.
    if (set) member.set = [set](void*, const void* value) { set(*static_cast<const T*>(value)); };
    return member;
  }

 private:
  // Held by pointer so that the references from Add and the pointers from Find survive when the
  // vector grows.
  std::vector<std::unique_ptr<NamedType>> _types;
};

}  // namespace velmora::ValueBrowser
