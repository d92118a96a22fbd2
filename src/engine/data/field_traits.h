/*
 * Gives each kind of field value its conversions: plain values, enums, classes with field lists,
 * optionals, shared pointers, vectors, sets and maps. MakeFieldType looks at which functions a
 * specialisation offers and leaves the rest null, so a missing or constrained-out function means
 * "not supported" instead of a compile error. Wrappers and containers pass their contents on to
 * the traits of the inner type, which is how nested types work. This header and fields.h include
 * each other, and whichever comes first, the declarations of fields.h are seen before the
 * specialisations here.
 */
#pragma once

// The field types that come with the engine. Include "engine/data/fields.h" for them.

#include "engine/data/fields.h"

namespace velmora {

// Compares exact types without conversions, so a plain char matches neither int8_t nor uint8_t.
template <class T, class... Choices>
concept OneOf = (std::is_same_v<T, Choices> || ...);

// Both long and long long are listed because they are distinct types even where they have the same
// size, and int64_t names just one of them.
template <class T>
concept PlainField = OneOf<T, bool, int8_t, uint8_t, int16_t, uint16_t, int, unsigned, long, unsigned long, long long,
                           unsigned long long, float, double, std::string, Json>;

template <PlainField T>
struct FieldTraits<T> {
  static void FromJson(T& value, const Json& json, const JsonOptions& options);
  static Json ToJson(const T& value, const JsonOptions& options);
  static void WriteJson(const T& value, JsonWriter& writer, const JsonOptions& options);
  static void FromText(T& value, std::string_view text, FieldContext& context);
};

// A number in JSON; a named enum is also read from its name, in any case.
template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> {
  static void FromJson(E& value, const Json& json, const JsonOptions& options) {
    if (json.IsString()) {
      // The overload without a context is enough here, because neither branch of FromText below
      // uses what the context holds.
      value = velmora::FromFieldText<E>(json.AsString());
    } else {
      value = static_cast<E>(velmora::FromJson<int64_t>(json, options));
    }
  }
  // Named enums are written as numbers too. Names are accepted when reading, and written only for
  // map keys.
  static Json ToJson(const E& value, const JsonOptions&) { return static_cast<int64_t>(value); }
  static void WriteJson(const E& value, JsonWriter& writer, const JsonOptions&) {
    writer.Number(static_cast<int64_t>(value));
  }
  static void FromText(E& value, std::string_view text, FieldContext& context) {
    if constexpr (NamedEnum<E>) {
      value = ParseEnum<E>(text, true);
    } else {
      value = static_cast<E>(FromFieldText<int64_t>(text, context));
    }
  }
};

// An object in JSON, and JSON in a layout.
template <HasFields T>
struct FieldTraits<T> {
  static void FromJson(T& value, const Json& json, const JsonOptions& options) {
    FieldsOf<T>().FromJson(&value, json, options);
  }
  static Json ToJson(const T& value, const JsonOptions& options) { return FieldsOf<T>().ToJson(&value, options); }
  static void WriteJson(const T& value, JsonWriter& writer, const JsonOptions& options) {
    FieldsOf<T>().WriteJson(&value, writer, options);
  }
  // Reads with the default options: unknown members are ignored, and fields that the text does not
  // mention keep their values.
  static void FromText(T& value, std::string_view text, FieldContext&) { FromJson(value, Json::Parse(text), {}); }
  static void Copy(T& to, const T& from, FieldContext& context) {
    // Assignment comes first, to carry over members that are not listed as fields. The field list
    // then copies its fields again through their own traits, which may use the context; in the
    // other order, assignment would overwrite those results. A class that cannot be assigned gets
    // its listed fields only.
    if constexpr (std::is_copy_assignable_v<T>) to = from;
    FieldsOf<T>().Copy(&to, &from, context);
  }
};

// Empty is null in JSON, which keeps an absent list or text apart from an empty one.
template <class T>
struct FieldTraits<std::optional<T>> {
  // Null empties the optional, but with skipNulls a null member of a field list never gets this
  // far and the old value stays.
  static void FromJson(std::optional<T>& value, const Json& json, const JsonOptions& options)
    requires JsonField<T>
  {
    value.reset();
    if (!json.IsNull()) FieldTraits<T>::FromJson(value.emplace(), json, options);
  }
  static Json ToJson(const std::optional<T>& value, const JsonOptions& options)
    requires JsonField<T>
  {
    return value ? FieldTraits<T>::ToJson(*value, options) : Json();
  }
  static void WriteJson(const std::optional<T>& value, JsonWriter& writer, const JsonOptions& options)
    requires JsonField<T>
  {
    if (value) {
      // The free function is used because it falls back on ToJson when T has no WriteJson. It
      // needs the qualified name, as the member function of the same name hides it.
      velmora::WriteJson(*value, writer, options);
    } else {
      writer.Value(Json());
    }
  }
  // Leaves the optional holding a value whatever the text, so no text stands for an absent one.
  static void FromText(std::optional<T>& value, std::string_view text, FieldContext& context)
    requires ReadableFromText<T>
  {
    FieldTraits<T>::FromText(value.emplace(), text, context);
  }
};

// Reading makes a new object. Copying shares the old one.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  using Plain = std::remove_const_t<T>;

  // The new object is filled before the pointer is replaced. If reading throws, the old pointer
  // stays, and other holders of the old object never see a change. Plain drops const, so that a
  // pointer to const can be filled too.
  static void FromJson(std::shared_ptr<T>& value, const Json& json, const JsonOptions& options)
    requires JsonField<Plain>
  {
    auto made = json.IsNull() ? nullptr : std::make_shared<Plain>();
    if (made) FieldTraits<Plain>::FromJson(*made, json, options);
    value = std::move(made);
  }
  static Json ToJson(const std::shared_ptr<T>& value, const JsonOptions& options)
    requires JsonField<Plain>
  {
    return value ? FieldTraits<Plain>::ToJson(*value, options) : Json();
  }
  static void WriteJson(const std::shared_ptr<T>& value, JsonWriter& writer, const JsonOptions& options)
    requires JsonField<Plain>
  {
    if (value) {
      velmora::WriteJson<Plain>(*value, writer, options);
    } else {
      writer.Value(Json());
    }
  }
};

// Visit an array's items or an object's members (null has none), and add the place of a fault to its JsonError.
void ReadJsonItems(const Json& array, const std::function<void(const Json&)>& read);
void ReadJsonMembers(const Json& object, const std::function<void(const std::string&, const Json&)>& read);
// The comma-separated items of a layout value, trimmed.
std::vector<std::string_view> SplitFieldItems(std::string_view text);

// Indexing by key is required, which leaves out std::multimap.
template <class T>
concept MapField = requires(T map, typename T::key_type key) {
  typename T::mapped_type;
  map[key];
};

template <class T>
concept SetField = !MapField<T> && requires(T set, typename T::value_type item) {
  set.contains(item);
  set.insert(item);
};

// An empty container gives an empty array, never null. The order is that of iteration.
template <class Items>
Json ItemsToJson(const Items& items, const JsonOptions& options) {
  Json::Array array;
  array.reserve(items.size());
  for (const auto& item : items) array.push_back(FieldTraits<typename Items::value_type>::ToJson(item, options));
  return array;
}

template <class Items>
void WriteJsonItems(const Items& items, JsonWriter& writer, const JsonOptions& options) {
  writer.BeginArray();
  for (const auto& item : items) velmora::WriteJson<typename Items::value_type>(item, writer, options);
  writer.EndArray();
}

template <class T>
struct FieldTraits<std::vector<T>> {
  static void FromJson(std::vector<T>& items, const Json& json, const JsonOptions& options)
    requires JsonField<T>
  {
    items.clear();
    ReadJsonItems(json, [&](const Json& item) { items.push_back(velmora::FromJson<T>(item, options)); });
  }
  static Json ToJson(const std::vector<T>& items, const JsonOptions& options)
    requires JsonField<T>
  {
    return ItemsToJson(items, options);
  }
  static void WriteJson(const std::vector<T>& items, JsonWriter& writer, const JsonOptions& options)
    requires JsonField<T>
  {
    WriteJsonItems(items, writer, options);
  }
  static void FromText(std::vector<T>& items, std::string_view text, FieldContext& context)
    requires ReadableFromText<T>
  {
    items.clear();
    for (const std::string_view item : SplitFieldItems(text)) items.push_back(FromFieldText<T>(item, context));
  }
  // Class elements are copied one at a time so that their own Copy runs with the context. Other
  // elements, such as numbers and raw pointers, do not meet the constraint and CopyField assigns
  // the whole vector instead.
  static void Copy(std::vector<T>& to, const std::vector<T>& from, FieldContext& context)
    requires(std::is_class_v<T> && std::is_default_constructible_v<T>)
  {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) CopyField(to[i], from[i], context);
  }
};

// The constraint is on the whole specialisation, so a set of values that JSON cannot hold has no
// traits and is copied by assignment.
template <SetField Set>
  requires JsonField<typename Set::value_type>
struct FieldTraits<Set> {
  static void FromJson(Set& items, const Json& json, const JsonOptions& options) {
    items.clear();
    // Repeated items collapse in a std::set: [2, 1, 2] gives {1, 2}.
    ReadJsonItems(json,
                  [&](const Json& item) { items.insert(velmora::FromJson<typename Set::value_type>(item, options)); });
  }
  static Json ToJson(const Set& items, const JsonOptions& options) { return ItemsToJson(items, options); }
  static void WriteJson(const Set& items, JsonWriter& writer, const JsonOptions& options) {
    WriteJsonItems(items, writer, options);
  }
};

// An object whose member names are the keys as text.
template <MapField Map>
  requires JsonField<typename Map::mapped_type>
struct FieldTraits<Map> {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;

  static void FromJson(Map& map, const Json& json, const JsonOptions& options) {
    map.clear();
    ReadJsonMembers(json, [&](const std::string& name, const Json& value) {
      // Indexing creates the value, which is then read in place. When two names convert to the
      // same key, the second is read over the first one's value.
      FieldTraits<Value>::FromJson(map[FromFieldText<Key>(name)], value, options);
    });
  }
  static Json ToJson(const Map& map, const JsonOptions& options) {
    Json::Object members;
    members.reserve(map.size());
    for (const auto& [key, value] : map) members.push_back({KeyText(key), FieldTraits<Value>::ToJson(value, options)});
    return members;
  }
  static void WriteJson(const Map& map, JsonWriter& writer, const JsonOptions& options) {
    writer.BeginObject();
    for (const auto& [key, value] : map) {
      // A null value is kept here whatever skipNulls says, as in ToJson above. That option drops
      // members of field lists, not entries of a map.
      writer.Key(KeyText(key));
      velmora::WriteJson<Value>(value, writer, options);
    }
    writer.EndObject();
  }

 private:
  // The text has to be one that FromFieldText<Key> can read back, as FromJson does. An int8_t key
  // of 65 becomes "65", not a character, because std::to_string takes it as an int.
  static std::string KeyText(const Key& key) {
    if constexpr (NamedEnum<Key>) {
      return EnumName(key);
    } else if constexpr (std::is_integral_v<Key> && !std::is_same_v<Key, bool>) {
      return std::to_string(key);
    } else {
      return FieldTraits<Key>::ToJson(key, {}).AsString();
    }
  }
};

}  // namespace velmora
