/*
 * Holds one JSON value as a variant and gives checked ways to read, convert and change it. The
 * converting readers test which alternative is held and return it, convert it or end in one shared
 * throw, which names the kind wanted and what was found. Arrays and objects are plain vectors of
 * further values, so a document is a tree that owns its parts, and a lookup by name is a linear
 * search.
 */
#include "engine/data/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"

namespace velmora {

// The special members are defined here because JsonMember is only declared when the class is, and
// a vector of it cannot be built or freed until that type is complete.
Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : _value(value) {}
Json::Json(int64_t value) : _value(value) {}
Json::Json(float value) : _value(value) {}
Json::Json(double value) : _value(value) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(std::string_view value) : _value(std::string(value)) {}
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(Array items) : _value(std::move(items)) {}
Json::Json(Object members) : _value(std::move(members)) {}

// Unsigned is kept only for what signed cannot hold, so that each integer has one form.
Json::Json(uint64_t value) : _value(value) {
  if (std::in_range<int64_t>(value)) _value = static_cast<int64_t>(value);
}

Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// By way of a temporary, because the other value may be a part of this one.
Json& Json::operator=(const Json& other) { return *this = Json(other); }
Json& Json::operator=(Json&& other) noexcept {
  // Moves out first, since replacing the old value would free `other` when it lies inside it, as
  // when an array's item takes the array's own place.
  auto taken = std::move(other._value);
  _value = std::move(taken);
  return *this;
}

Json Json::EmptyArray() { return Array(); }
Json Json::EmptyObject() { return Object(); }

bool Json::IsNull() const { return std::holds_alternative<std::monostate>(_value); }
bool Json::IsBool() const { return std::holds_alternative<bool>(_value); }
bool Json::IsString() const { return std::holds_alternative<std::string>(_value); }
bool Json::IsArray() const { return std::holds_alternative<Array>(_value); }
bool Json::IsObject() const { return std::holds_alternative<Object>(_value); }

bool Json::IsInteger() const {
  return std::holds_alternative<int64_t>(_value) || std::holds_alternative<uint64_t>(_value);
}

bool Json::IsNumber() const {
  return IsInteger() || std::holds_alternative<float>(_value) || std::holds_alternative<double>(_value);
}

// A text is never quoted in the message, which may be logged: it could be a token or an address.
void Json::ThrowExpected(std::string_view kind) const {
  // Null, booleans and numbers are quoted by Dump, so AsInt64 on 12.5 reports "found 12.5".
  const std::string found = IsString() ? "a text" : IsArray() ? "an array" : IsObject() ? "an object" : Dump();
  throw JsonError(fmt::format("expected {} but found {}", kind, found));
}

bool Json::AsBool() const {
  if (const auto* value = std::get_if<bool>(&_value)) return *value;
  if (IsNumber()) return AsDouble() != 0;
  if (const auto* text = std::get_if<std::string>(&_value)) {
    if (Strings::EqualsIgnoreCase(*text, "true")) return true;
    if (Strings::EqualsIgnoreCase(*text, "false")) return false;
  }
  ThrowExpected("true or false");
}

int Json::AsInt() const {
  const int64_t value = AsInt64();
  if (!std::in_range<int>(value)) ThrowExpected("a 32-bit integer");
  return static_cast<int>(value);
}

int64_t Json::AsInt64() const {
  if (const auto* value = std::get_if<int64_t>(&_value)) return *value;
  if (const auto* text = std::get_if<std::string>(&_value)) {
    if (const auto value = Numbers::TryParseInt64(*text)) return *value;
  } else if (IsNumber()) {
    const double value = AsDouble();
    // Accepts 12.0 but not 12.5; NaN fails the first test and infinity the second. The bound keeps
    // the cast in range and also turns away a stored uint64_t, which is 2^63 or more by
    // construction.
    if (value == std::trunc(value) && std::abs(value) < 0x1p63) return static_cast<int64_t>(value);
  }
  ThrowExpected("an integer");
}

uint64_t Json::AsUInt64() const {
  if (const auto* value = std::get_if<uint64_t>(&_value)) return *value;
  if (const auto* text = std::get_if<std::string>(&_value)) {
    if (const auto value = Numbers::TryParseUInt64(*text)) return *value;
  }
  // Signed integers, whole doubles and texts such as "-5" go on through AsInt64, so that one sign
  // check covers them.
  const int64_t value = AsInt64();
  if (value < 0) ThrowExpected("an integer that is not negative");
  return static_cast<uint64_t>(value);
}

float Json::AsFloat() const { return static_cast<float>(AsDouble()); }

double Json::AsDouble() const {
  if (const auto* value = std::get_if<double>(&_value)) return *value;
  if (const auto* value = std::get_if<float>(&_value)) return *value;
  if (const auto* value = std::get_if<int64_t>(&_value)) return static_cast<double>(*value);
  if (const auto* value = std::get_if<uint64_t>(&_value)) return static_cast<double>(*value);
  if (const auto* text = std::get_if<std::string>(&_value)) {
    if (const auto value = Numbers::TryParseDouble(*text)) return *value;
  }
  ThrowExpected("a number");
}

std::string Json::AsString() const {
  if (const auto* text = std::get_if<std::string>(&_value)) return *text;
  if (IsNumber() || IsBool()) return Dump();
  ThrowExpected("a text");
}

const Json::Array& Json::Items() const {
  if (!IsArray()) ThrowExpected("an array");
  return std::get<Array>(_value);
}

Json::Array& Json::Items() { return const_cast<Array&>(std::as_const(*this).Items()); }

const Json::Object& Json::Members() const {
  if (!IsObject()) ThrowExpected("an object");
  return std::get<Object>(_value);
}

Json::Object& Json::Members() { return const_cast<Object&>(std::as_const(*this).Members()); }

size_t Json::Size() const { return IsArray() ? Items().size() : IsObject() ? Members().size() : 0; }

// From the back: of two members with one name, the later holds.
const Json* Json::Find(std::string_view name) const {
  if (!IsObject()) return nullptr;
  const Object& members = Members();
  const auto found = std::ranges::find(members.rbegin(), members.rend(), name, &JsonMember::name);
  // Points into the member vector, so adding or removing members can leave it dangling.
  return found == members.rend() ? nullptr : &found->value;
}

const Json& Json::operator[](std::string_view name) const {
  // One shared null for every miss, so that chained lookups through absent members, or through a
  // value that is no object, end in null instead of a throw.
  static const Json kNull;
  const Json* member = Find(name);
  return member ? *member : kNull;
}

const Json& Json::At(size_t index) const {
  if (index >= Items().size()) throw JsonError(fmt::format("no item {} in an array of {}", index, Size()));
  return Items()[index];
}

Json& Json::Set(std::string_view name, Json value) {
  if (IsNull()) _value = Object();
  // Replaces the member that reading would find and keeps its place. On a value that is neither
  // null nor an object nothing is found, and Members() below throws.
  if (const Json* member = Find(name)) {
    *const_cast<Json*>(member) = std::move(value);
  } else {
    Members().push_back({std::string(name), std::move(value)});
  }
  return *this;
}

Json& Json::Append(Json item) {
  if (IsNull()) _value = Array();
  Items().push_back(std::move(item));
  return *this;
}

bool Json::Remove(std::string_view name) {
  // Takes out every duplicate of the name; otherwise an earlier one would come to light on the
  // next Find.
  return IsObject() && std::erase_if(Members(), [name](const JsonMember& member) { return member.name == name; }) > 0;
}

bool Json::operator==(const Json& other) const {
  if (!IsNumber() || !other.IsNumber() || (IsInteger() && other.IsInteger())) return _value == other._value;
  // A float against a double is compared as floats: 0.1f widened to double differs from 0.1, while
  // 0.1 narrowed equals it. So a finite float still equals itself after being written and parsed
  // back as a double.
  const bool single = std::holds_alternative<float>(_value) || std::holds_alternative<float>(other._value);
  return single ? AsFloat() == other.AsFloat() : AsDouble() == other.AsDouble();
}

}  // namespace velmora
