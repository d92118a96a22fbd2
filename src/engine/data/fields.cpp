/*
 * Applies a class's field list to a live object: reading and writing JSON, setting a value from
 * text, and copying. Each FieldList method picks the fields that apply, has VisitValue find the
 * value, and calls the type's function pointer, which may be null and is checked first where that
 * can happen. Nested values come back through ReadJsonItems and ReadJsonMembers, whose handlers
 * add one step of the path as an exception unwinds. The conversions of the plain types are at the
 * end.
 */
#include "engine/data/fields.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"

namespace velmora {
namespace {

// A fault that has been given its place, as in "rows[3].reward: expected an integer but found a text".
class PlacedJsonError : public JsonError {
 public:
  using JsonError::JsonError;
};

// Throws the exception being handled again, one step further from its cause.
[[noreturn]] void RethrowAt(std::string_view step) {
  try {
    // Needs an exception that is being handled. Called outside a catch block, this would end the
    // program through std::terminate.
    throw;
  } catch (const PlacedJsonError& error) {
    // The path grows from the inside out: "reward: ..." becomes "[3].reward: ..." at the array,
    // then "rows[3].reward: ..." at the outer object. An index follows its parent without a dot.
    throw PlacedJsonError(fmt::format("{}{}{}", step, error.what()[0] == '[' ? "" : ".", error.what()));
  } catch (const std::exception& error) {
    throw PlacedJsonError(fmt::format("{}: {}", step, error.what()));
  }
}

// A member is visited in place, while a property is visited as a temporary copy from its getter.
// Changes to that copy reach the object only when `store` is set, and the setter is not called if
// the visit throws.
template <class Visit>
void VisitValue(const Field& field, const void* object, bool store, Visit visit) {
  void* address = static_cast<char*>(const_cast<void*>(object)) + field.offset;
  if (field.property) {
    field.property(address, store, visit);
  } else {
    visit(address);
  }
}

template <class T>
bool IsExactly(const Json& json) {
  // bool has to be tested before the integers, since std::is_integral_v is true for it as well.
  if constexpr (std::is_same_v<T, bool>) return json.IsBool();
  if constexpr (std::is_integral_v<T>) return json.IsInteger();
  if constexpr (std::is_floating_point_v<T>) return json.IsNumber();
  return std::is_same_v<T, Json> || json.IsString();
}

template <class T>
T Convert(const Json& json) {
  if constexpr (std::is_same_v<T, Json>) {
    return json;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Null reads as an empty string, though strict reading rejects it afterwards, because
    // IsExactly wants a string.
    return json.IsNull() ? "" : json.AsString();
  } else if constexpr (std::is_same_v<T, bool>) {
    return json.AsBool();
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(json.AsDouble());
  } else {
    const auto wide = [&] {
      if constexpr (std::is_signed_v<T>) {
        return json.AsInt64();
      } else {
        return json.AsUInt64();
      }
    }();
    // Reading at 64 bits first lets the range be checked before narrowing: 300 for a uint8_t
    // throws here, where the cast alone would give 44.
    if (!std::in_range<T>(wide)) throw JsonError(fmt::format("{} is out of range", wide));
    return static_cast<T>(wide);
  }
}

}  // namespace

void FieldList::Add(Field field) {
  // A replaced field moves to the end of the list, which also changes its place in written JSON
  // and in the order of copying. Adding may move the storage, so pointers from Find do not outlive
  // it.
  std::erase_if(_fields, [&](const Field& other) { return other.name == field.name; });
  _fields.push_back(std::move(field));
}

const Field* FieldList::Find(std::string_view name, bool ignoreCase) const {
  auto found = std::ranges::find(_fields, name, &Field::name);
  // Among names that differ only in case, the first one listed wins.
  if (found == _fields.end() && ignoreCase) {
    found =
        std::ranges::find_if(_fields, [&](const Field& field) { return Strings::EqualsIgnoreCase(field.name, name); });
  }
  return found == _fields.end() ? nullptr : &*found;
}

void FieldList::FromJson(void* object, const Json& json, const JsonOptions& options) const {
  // Fields are set in the order of the JSON, not of the list, so setters run in that order too.
  // Members read before a fault stay set.
  ReadJsonMembers(json, [&](const std::string& name, const Json& member) {
    const Field* field = Find(name, options.ignoreCase);
    if (!field || !field->type->fromJson || (field->flags & kNotInJson)) {
      if (options.strict) throw JsonError("there is no such field");
      return;
    }
    if (member.IsNull() && options.skipNulls) return;
    // A property starts from its current value, so a partial object changes only the fields it
    // mentions before the setter gets the result.
    VisitValue(*field, object, true, [&](void* value) { field->type->fromJson(value, member, options); });
  });
}

Json FieldList::ToJson(const void* object, const JsonOptions& options) const {
  Json::Object members;
  members.reserve(_fields.size());
  for (const Field& field : _fields) {
    if (!field.type->toJson || (field.flags & kNotInJson)) continue;
    VisitValue(field, object, false, [&](const void* value) {
      Json json = field.type->toJson(value, options);
      if (!json.IsNull() || !options.skipNulls) members.push_back({std::string(field.name), std::move(json)});
    });
  }
  return members;
}

void FieldList::WriteJson(const void* object, JsonWriter& writer, const JsonOptions& options) const {
  writer.BeginObject();
  for (const Field& field : _fields) {
    if (!field.type->writeJson || (field.flags & kNotInJson)) continue;
    VisitValue(field, object, false, [&](const void* value) {
      // The key comes before its value is known to be null, so the writer is told here whether to
      // leave such a member out. ToJson can look at the finished value instead.
      writer.Key(field.name, options.skipNulls);
      field.type->writeJson(value, writer, options);
    });
  }
  writer.EndObject();
}

// kNotInJson is not consulted, so a field hidden from JSON can still be set from text.
bool FieldList::SetFromText(void* object, std::string_view name, std::string_view text, FieldContext& context) const {
  const Field* field = Find(name, true);
  if (!field) return false;
  if (!field->type->fromText) throw EngineError("{} cannot be set from a text", name);
  try {
    VisitValue(*field, object, true, [&](void* value) { field->type->fromText(value, text, context); });
  } catch (const std::exception& error) {
    throw EngineError("{}=\"{}\": {}", name, text, error.what());
  }
  return true;
}

void FieldList::Copy(void* to, const void* from, FieldContext& context) const {
  for (const Field& field : _fields) {
    if (field.flags & kNotCopied) continue;
    // The source is only read, and its setter is never called. For a property, the target's
    // current value is fetched, overwritten by the copy and handed to the target's setter.
    VisitValue(field, from, false, [&](const void* source) {
      VisitValue(field, to, true, [&](void* target) { field.type->copy(target, source, context); });
    });
  }
}

void ReadJsonItems(const Json& array, const std::function<void(const Json&)>& read) {
  if (array.IsNull()) return;
  const Json::Array& items = array.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    try {
      read(items[i]);
    } catch (const std::exception&) {
      RethrowAt(fmt::format("[{}]", i));
    }
  }
}

void ReadJsonMembers(const Json& object, const std::function<void(const std::string&, const Json&)>& read) {
  if (object.IsNull()) return;
  for (const auto& [name, value] : object.Members()) {
    try {
      read(name, value);
    } catch (const std::exception&) {
      RethrowAt(name);
    }
  }
}

std::vector<std::string_view> SplitFieldItems(std::string_view text) {
  std::vector<std::string_view> items;
  // Stops once only blanks remain, so "a," gives one item, while "a,,b" gives three with an empty
  // one in the middle. The items are views into the caller's text.
  while (!Strings::Trim(text).empty()) {
    const size_t end = std::min(text.find(','), text.size());
    items.push_back(Strings::Trim(text.substr(0, end)));
    // The last item has no comma after it, and removing more than the text holds would be
    // undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return items;
}

std::vector<float> ParseFloats(std::string_view text) {
  constexpr std::string_view kSeparators = ", \t\r\n";
  std::vector<float> numbers;
  for (size_t start = 0; (start = text.find_first_not_of(kSeparators, start)) != std::string_view::npos;) {
    const size_t end = text.find_first_of(kSeparators, start);
    // For the last number `end` is npos; substr cuts the length to what is left, and the next
    // search from npos ends the loop.
    numbers.push_back(Numbers::ParseFloat(text.substr(start, end - start)));
    start = end;
  }
  return numbers;
}

template <PlainField T>
void FieldTraits<T>::FromJson(T& value, const Json& json, const JsonOptions& options) {
  // `value` is assigned only after both the conversion and the strict check succeed, so a fault
  // leaves it as it was.
  T converted = Convert<T>(json);
  if (options.strict && !IsExactly<T>(json)) throw JsonError(fmt::format("{} is of the wrong type", json.Dump()));
  value = std::move(converted);
}

template <PlainField T>
Json FieldTraits<T>::ToJson(const T& value, const JsonOptions&) {
  return Json(value);
}

template <PlainField T>
void FieldTraits<T>::WriteJson(const T& value, JsonWriter& writer, const JsonOptions&) {
  if constexpr (std::is_same_v<T, Json>) {
    writer.Value(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    writer.Bool(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    writer.String(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    writer.Number(value);
  } else if constexpr (std::is_signed_v<T>) {
    writer.Number(static_cast<int64_t>(value));
  } else {
    writer.Number(static_cast<uint64_t>(value));
  }
}

template <PlainField T>
void FieldTraits<T>::FromText(T& value, std::string_view text, FieldContext&) {
  if constexpr (std::is_same_v<T, Json>) {
    value = Json::Parse(text);
  } else if constexpr (std::is_same_v<T, bool>) {
    value = text == "1" || (text != "0" && Json(text).AsBool());
  } else {
    // The text is wrapped as a JSON string, not parsed as JSON, so a string field keeps it as it
    // stands, quotes included. Numbers get the same range check as from JSON.
    value = Convert<T>(Json(text));
  }
}

// The member bodies are visible only in this file, so each type in PlainField needs a line here;
// without one, its users would not link.
template struct FieldTraits<bool>;
template struct FieldTraits<int8_t>;
template struct FieldTraits<uint8_t>;
template struct FieldTraits<int16_t>;
template struct FieldTraits<uint16_t>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;
template struct FieldTraits<float>;
template struct FieldTraits<double>;
template struct FieldTraits<std::string>;
template struct FieldTraits<Json>;

}  // namespace velmora
