#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/data/json.h"

// One list of fields per class serves JSON in both directions, values set from a layout, and cloning.
//
// Plain members are listed in the public section; a leading underscore is not part of the field's name:
//
//   struct LevelRow {
//     int id = 0;
//     std::vector<int> rewards;
//     FIELDS(LevelRow, id, rewards);
//   };
//
// A class that needs other names, flags or setters writes the function out, best in its source file:
//
//   void Image::DescribeFields(FieldBuilder<Image> fields) {
//     Graphic::DescribeFields(fields);
//     fields.Add("fill", &Image::_fillAmount);
//     fields.Property("sprite", &Image::GetSprite, &Image::SetSprite);
//   }
#define FIELDS(Class, ...)                                      \
  template <class Builder>                                      \
  static void DescribeFields([[maybe_unused]] Builder fields) { \
    VELMORA_RESCAN(VELMORA_ADD_FIELDS(Class, __VA_ARGS__))      \
  }                                                             \
  static_assert(true)

// The fields of `Base`, then the class's own.
#define DERIVED_FIELDS(Class, Base, ...)                   \
  template <class Builder>                                 \
  static void DescribeFields(Builder fields) {             \
    Base::DescribeFields(fields);                          \
    VELMORA_RESCAN(VELMORA_ADD_FIELDS(Class, __VA_ARGS__)) \
  }                                                        \
  static_assert(true)

#define VELMORA_ADD_FIELDS(Class, ...) __VA_OPT__(VELMORA_ADD_FIELD(Class, __VA_ARGS__))
#define VELMORA_ADD_FIELD(Class, member, ...)                  \
  fields.Add(::velmora::FieldNameOf(#member), &Class::member); \
  __VA_OPT__(VELMORA_ADD_NEXT_FIELD VELMORA_PARENTHESES(Class, __VA_ARGS__))
#define VELMORA_ADD_NEXT_FIELD() VELMORA_ADD_FIELD
#define VELMORA_PARENTHESES ()
#define VELMORA_RESCAN(...) \
  VELMORA_RESCAN2(VELMORA_RESCAN2(VELMORA_RESCAN2(VELMORA_RESCAN2(VELMORA_RESCAN2(__VA_ARGS__)))))
#define VELMORA_RESCAN2(...) VELMORA_RESCAN3(VELMORA_RESCAN3(VELMORA_RESCAN3(VELMORA_RESCAN3(__VA_ARGS__))))
#define VELMORA_RESCAN3(...) VELMORA_RESCAN4(VELMORA_RESCAN4(VELMORA_RESCAN4(VELMORA_RESCAN4(__VA_ARGS__))))
#define VELMORA_RESCAN4(...) __VA_ARGS__

namespace velmora {

struct JsonOptions {
  // Reading: a member finds its field whatever its case. An exact match still wins.
  bool ignoreCase = true;
  // Reading: unknown members are errors, and so are values that would need converting.
  bool strict = false;
  // Reading leaves a field alone when its member is null, and writing leaves null members out.
  bool skipNulls = false;
};

// Whatever a field type needs in order to be read from text or copied, such as the node that a path starts from or the
// map from originals to clones. The caller derives from it and the traits cast down.
struct FieldContext {
  virtual ~FieldContext() = default;
};

// Specialise this to make T usable as a field. Each function is optional; copying falls back on assignment.
//
//   static void FromJson(T& value, const Json& json, const JsonOptions& options);
//   static Json ToJson(const T& value, const JsonOptions& options);
//   static void WriteJson(const T& value, JsonWriter& writer, const JsonOptions& options);  // else through ToJson
//   static void FromText(T& value, std::string_view text, FieldContext& context);
//   static void Copy(T& to, const T& from, FieldContext& context);
//   static void Reset(T& value);
template <class T>
struct FieldTraits {};

// The traits of one type with the type erased. What the type does not support is null.
struct FieldType {
  void (*fromJson)(void* value, const Json& json, const JsonOptions& options) = nullptr;
  Json (*toJson)(const void* value, const JsonOptions& options) = nullptr;
  // Present wherever toJson is, and gives the same text.
  void (*writeJson)(const void* value, JsonWriter& writer, const JsonOptions& options) = nullptr;
  void (*fromText)(void* value, std::string_view text, FieldContext& context) = nullptr;
  void (*copy)(void* to, const void* from, FieldContext& context) = nullptr;
  void (*reset)(void* value) = nullptr;
};

template <class T>
void CopyField(T& to, const T& from, FieldContext& context) {
  if constexpr (requires { FieldTraits<T>::Copy(to, from, context); }) {
    FieldTraits<T>::Copy(to, from, context);
  } else if constexpr (std::is_copy_assignable_v<T>) {
    to = from;
  }
}

template <class T>
concept JsonField = requires(T& value, const Json& json, const JsonOptions& options) {
  FieldTraits<T>::FromJson(value, json, options);
};

template <class T>
concept ReadableFromText = requires(T& value, FieldContext& context) { FieldTraits<T>::FromText(value, "", context); };

template <class T>
constexpr FieldType MakeFieldType() {
  using Traits = FieldTraits<T>;
  FieldType type;
  if constexpr (JsonField<T>) {
    type.fromJson = [](void* value, const Json& json, const JsonOptions& options) {
      Traits::FromJson(*static_cast<T*>(value), json, options);
    };
  }
  if constexpr (requires(const T& value) { Traits::ToJson(value, JsonOptions{}); }) {
    type.toJson = [](const void* value, const JsonOptions& options) -> Json {
      return Traits::ToJson(*static_cast<const T*>(value), options);
    };
    if constexpr (requires(const T& value, JsonWriter& writer) { Traits::WriteJson(value, writer, JsonOptions{}); }) {
      type.writeJson = [](const void* value, JsonWriter& writer, const JsonOptions& options) {
        Traits::WriteJson(*static_cast<const T*>(value), writer, options);
      };
    } else {
      type.writeJson = [](const void* value, JsonWriter& writer, const JsonOptions& options) {
        writer.Value(Traits::ToJson(*static_cast<const T*>(value), options));
      };
    }
  }
  if constexpr (ReadableFromText<T>) {
    type.fromText = [](void* value, std::string_view text, FieldContext& context) {
      Traits::FromText(*static_cast<T*>(value), text, context);
    };
  }
  if constexpr (requires(T& value) { Traits::Reset(value); }) {
    type.reset = [](void* value) { Traits::Reset(*static_cast<T*>(value)); };
  }
  type.copy = [](void* to, const void* from, FieldContext& context) {
    CopyField(*static_cast<T*>(to), *static_cast<const T*>(from), context);
  };
  return type;
}

template <class T>
inline constexpr FieldType kFieldType = MakeFieldType<T>();

enum FieldFlags : unsigned {
  kNoFieldFlags = 0,
  kNotInJson = 1U << 0,
  // For a field that is another way to set the same state.
  kNotCopied = 1U << 1,
  // This bit and those above are for the list's owner to define.
  kFirstOwnFieldFlag = 1U << 8,
};

// One named value of a class: a member, or a getter with its setter.
struct Field {
  using Visitor = std::function<void(void* value)>;

  std::string_view name;
  unsigned flags = 0;
  const FieldType* type = nullptr;
  // From the start of the whole object to the member, or to the base class that has the property.
  std::ptrdiff_t offset = 0;
  // Lends out a property's value, and with `store` passes it to the setter afterwards. Empty for a member.
  std::function<void(void* owner, bool store, const Visitor& visit)> property;
};

// The fields of one class. `object` is always the address of a whole object of exactly that class.
class FieldList {
 public:
  // The name is not copied. A field of the same name is replaced.
  void Add(Field field);
  const std::vector<Field>& All() const { return _fields; }
  const Field* Find(std::string_view name, bool ignoreCase = false) const;

  // Fields without a member keep their values. Throws JsonError with the path to the fault.
  void FromJson(void* object, const Json& json, const JsonOptions& options) const;
  Json ToJson(const void* object, const JsonOptions& options) const;
  void WriteJson(const void* object, JsonWriter& writer, const JsonOptions& options) const;
  // The name may differ in case. False when there is no such field; EngineError when the text does not suit it.
  bool SetFromText(void* object, std::string_view name, std::string_view text, FieldContext& context) const;
  void Copy(void* to, const void* from, FieldContext& context) const;

 private:
  std::vector<Field> _fields;
};

// Adds the fields of C to the list of C or of a class derived from it.
template <class C>
class FieldBuilder {
 public:
  explicit FieldBuilder(FieldList& list) : _list(&list) {}
  template <std::derived_from<C> Derived>
  FieldBuilder(const FieldBuilder<Derived>& derived)
      : _list(derived._list),
        _offset(derived._offset + derived.OffsetOf(std::bit_cast<char C::*>(std::ptrdiff_t{0}))) {}

  template <class T, class Owner>
  FieldBuilder& Add(std::string_view name, T Owner::* member, unsigned flags = 0) {
    _list->Add({name, flags, &kFieldType<T>, _offset + OffsetOf(member), {}});
    return *this;
  }

  // `get` and `set` are member functions, or callables that take the object first.
  template <class Getter, class Setter>
  FieldBuilder& Property(std::string_view name, Getter get, Setter set, unsigned flags = 0) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter, C&>>;
    _list->Add({name, flags, &kFieldType<T>, _offset, [get, set](void* owner, bool store, const Field::Visitor& visit) {
                  C& object = *static_cast<C*>(owner);
                  T value = std::invoke(get, object);
                  visit(&value);
                  if (store) std::invoke(set, object, std::move(value));
                }});
    return *this;
  }

 private:
  template <class>
  friend class FieldBuilder;

  // In the Itanium ABI a pointer to a data member is its offset.
  template <class T, class Owner>
  static std::ptrdiff_t OffsetOf(T Owner::* member) {
    return std::bit_cast<std::ptrdiff_t>(static_cast<T C::*>(member));
  }

  FieldList* _list;
  std::ptrdiff_t _offset = 0;
};

constexpr std::string_view FieldNameOf(std::string_view member) {
  return member.substr(member.starts_with('_') ? 1 : 0);
}

template <class T>
concept HasFields = std::is_class_v<T> && requires(FieldBuilder<T> fields) { T::DescribeFields(fields); };

// Empty for a class that declares no fields.
template <class T>
const FieldList& FieldsOf() {
  static const FieldList* const kList = [] {
    auto* list = new FieldList;  // Never freed: singletons still save while the program ends.
    if constexpr (HasFields<T>) T::DescribeFields(FieldBuilder<T>(*list));
    return list;
  }();
  return *kList;
}

template <class T>
Json ToJson(const T& value, const JsonOptions& options = {}) {
  return FieldTraits<T>::ToJson(value, options);
}

template <class T>
void WriteJson(const T& value, JsonWriter& writer, const JsonOptions& options = {}) {
  if constexpr (requires { FieldTraits<T>::WriteJson(value, writer, options); }) {
    FieldTraits<T>::WriteJson(value, writer, options);
  } else {
    writer.Value(FieldTraits<T>::ToJson(value, options));
  }
}

// The same as ToJson(value).Dump(), for less.
template <class T>
std::string ToJsonText(const T& value, const JsonOptions& options = {}) {
  JsonWriter writer;
  WriteJson(value, writer, options);
  return writer.Take();
}

template <class T>
void FillFromJson(T& value, const Json& json, const JsonOptions& options = {}) {
  FieldTraits<T>::FromJson(value, json, options);
}

template <class T>
T FromJson(const Json& json, const JsonOptions& options = {}) {
  T value{};
  FieldTraits<T>::FromJson(value, json, options);
  return value;
}

template <class T>
T FromJsonText(std::string_view text, const JsonOptions& options = {}) {
  return FromJson<T>(Json::Parse(text), options);
}

template <class T>
T FromFieldText(std::string_view text, FieldContext& context) {
  T value{};
  FieldTraits<T>::FromText(value, text, context);
  return value;
}

template <class T>
T FromFieldText(std::string_view text) {
  FieldContext none;
  return FromFieldText<T>(text, none);
}

// The numbers in a text such as "0 -150" or "1, 2.5". Throws std::invalid_argument for anything else.
std::vector<float> ParseFloats(std::string_view text);

}  // namespace velmora

#include "engine/data/field_traits.h"
