#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

// Text that is not JSON, or a value of the wrong kind. The message says where.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonMember;
class JsonPrinter;

// A JSON value. Objects keep their order, and 64-bit integers and floats survive a round trip exactly.
class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<JsonMember>;

  Json();
  Json(std::nullptr_t);
  Json(bool value);
  Json(int64_t value);
  Json(uint64_t value);
  template <std::integral T>
  Json(T value) : Json(static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value)) {}
  Json(float value);
  Json(double value);
  Json(std::string value);
  Json(std::string_view value);
  Json(const char* value);
  Json(Array items);
  // Json(Json::Object{{"id", 3}, {"name", "oak"}})
  Json(Object members);

  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  static Json EmptyArray();
  static Json EmptyObject();
  static Json Parse(std::string_view text);
  static std::optional<Json> TryParse(std::string_view text);

  // On one line, or over several when `indent` is above zero.
  std::string Dump(int indent = 0) const;

  bool IsNull() const;
  bool IsBool() const;
  bool IsInteger() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  // These convert where nothing is lost ("12" or 12.0 to 12, 12 to "12", 1 to true) and throw JsonError otherwise.
  bool AsBool() const;
  int AsInt() const;
  int64_t AsInt64() const;
  uint64_t AsUInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  std::string AsString() const;

  // Throw JsonError for another kind of value.
  const Array& Items() const;
  Array& Items();
  const Object& Members() const;
  Object& Members();

  // The number of items or members; zero for anything else.
  size_t Size() const;
  const Json* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // A missing member reads as null.
  const Json& operator[](std::string_view name) const;
  const Json& At(size_t index) const;

  // A null value becomes an object or an array with the first of these.
  Json& Set(std::string_view name, Json value);
  Json& Append(Json item);
  bool Remove(std::string_view name);

  // Numbers compare by value, objects also by order.
  bool operator==(const Json& other) const;

 private:
  friend JsonPrinter;

  [[noreturn]] void ThrowExpected(std::string_view kind) const;

  std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, Array, Object> _value;
};

struct JsonMember {
  std::string name;
  Json value;

  bool operator==(const JsonMember&) const = default;
};

// Writes the text that Dump() would give on one line, straight from the values, without building a Json of the whole.
class JsonWriter {
 public:
  JsonWriter();
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Names the next value of an object. With `skipNull`, a null value leaves out the member as a whole.
  void Key(std::string_view name, bool skipNull = false);
  void Value(const Json& value);
  // Each the same as Value(Json(value)), for less.
  void Bool(bool value);
  void Number(int64_t value);
  void Number(uint64_t value);
  void Number(float value);
  void Number(double value);
  void String(std::string_view value);

  // Room for a text of so many bytes, to save growing it.
  void Reserve(size_t bytes);
  std::string Take();

 private:
  void StartValue();
  // A value that the printer writes as it stands: a boolean or a number.
  template <class Scalar>
  void Plain(Scalar value);
  void Open(char bracket);
  void Close(char bracket);

  std::unique_ptr<JsonPrinter> _printer;
  // For each open object or array, whether it has an entry yet.
  std::vector<char> _hasEntries;
  // A key is written at once. Where the text stood before it, for a null value that leaves the member out.
  size_t _keyStart = 0;
  bool _keyIsFirst = false;
  bool _hasKey = false;
  bool _skipNullValue = false;
};

}  // namespace velmora
