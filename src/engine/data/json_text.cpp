// Json to and from text.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/utf8.h"
#include "engine/data/json.h"

namespace velmora {
namespace {

// Deeper values would overflow the stack when they are copied or freed.
constexpr size_t kMaxDepth = 200;

// Builds a Json from the parser's events. Each open container waits on a stack that owns it and
// joins its parent only when it closes, so no pointers into growing vectors are needed. Returning
// true tells the parser to go on.
class JsonBuilder final : public nlohmann::json::json_sax_t {
 public:
  Json Take() { return std::move(_root); }

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(int64_t value) override { return Put(value); }
  // The parser reports non-negative integers here; Json's constructor stores those that fit as
  // signed.
  bool number_unsigned(uint64_t value) override { return Put(value); }
  bool number_float(double value, const std::string&) override { return Put(value); }
  bool string(std::string& value) override { return Put(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(size_t) override { return Open(Json::EmptyObject()); }
  bool start_array(size_t) override { return Open(Json::EmptyArray()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(std::string& name) override {
    // Adds the member with a null value, which Put fills later, even if a whole container is built
    // in between.
    _open.back().Members().push_back({std::move(name), {}});
    return true;
  }

  // The library's message is cut down to the place and the fault: the rest quotes the text, which may be private.
  bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
    std::string_view message = error.what();
    // Drops the bracketed error id before the first space. Throwing here means that Parse need not
    // look at the parser's result.
    message.remove_prefix(message.find(' ') + 1);
    throw JsonError(std::string(message.substr(0, message.find("; last read"))));
  }

 private:
  bool Put(Json value) {
    if (_open.empty()) {
      _root = std::move(value);
    } else if (_open.back().IsArray()) {
      _open.back().Items().push_back(std::move(value));
    } else {
      _open.back().Members().back().value = std::move(value);
    }
    return true;
  }

  bool Open(Json container) {
    // Checked before the push: 200 nested containers pass and the next one throws.
    if (_open.size() == kMaxDepth) throw JsonError("the text is nested too deeply");
    _open.push_back(std::move(container));
    return true;
  }

  bool Close() {
    // Off the stack first, so that Put sees the parent on top, or an empty stack for the root.
    Json finished = std::move(_open.back());
    _open.pop_back();
    return Put(std::move(finished));
  }

  Json _root;
  std::vector<Json> _open;
};

}  // namespace

// Prints straight from the value: going through the library's own tree would cost a save of the profile several
// milliseconds, and would widen every float to a double's digits.
class JsonPrinter {
 public:
  explicit JsonPrinter(int indent) : _indent(indent) {}

  std::string Take() { return std::move(_text); }

  // The visit picks an overload by the held type; for a boolean, the plain bool overload wins over
  // the integral template.
  void Print(const Json& json) { std::visit(*this, json._value); }

  void operator()(std::monostate) { _text += "null"; }
  void operator()(bool value) { _text += value ? "true" : "false"; }
  void operator()(std::integral auto value) { PrintDigits(value); }

  void operator()(std::floating_point auto value) {
    if (!std::isfinite(value)) {
      _text += std::isnan(value) ? "\"NaN\"" : value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
      return;
    }
    // The search below starts at this number, since earlier text may hold a point. 12.0 prints as
    // "12" and gains ".0", so that it reads back as a floating number; 1e+20 is left alone.
    const size_t start = _text.size();
    PrintDigits(value);
    if (_text.find_first_of(".e", start) == std::string::npos) _text += ".0";
  }

  void operator()(const std::string& value) { PrintString(value); }

  void PrintString(std::string_view value) {
    if (std::ranges::all_of(value, IsPlain)) {
      // In one piece: most texts are names and keys, which need no escapes.
      const size_t start = _text.size();
      _text.resize(start + value.size() + 2);
      char* out = _text.data() + start;
      *out = '"';
      std::ranges::copy(value, out + 1);
      out[value.size() + 1] = '"';
      return;
    }
    _text += '"';
    // The plain stretches between escapes go whole: a document kept as a text, such as a table sent by the server, is
    // mostly plain, and went a character at a time.
    for (size_t position = 0; position < value.size();) {
      // For the text a"b the first pass copies a and escapes the quote, and the second copies b.
      const size_t plain = std::find_if_not(value.begin() + position, value.end(), IsPlain) - value.begin();
      _text.append(value.substr(position, plain - position));
      position = plain;
      if (position < value.size()) PrintCharacter(Utf8::Next(value, position));
    }
    _text += '"';
  }

  void operator()(const Json::Array& items) {
    PrintList('[', items, ']', [this](const Json& item) { Print(item); });
  }

  void operator()(const Json::Object& members) {
    PrintList('{', members, '}', [this](const JsonMember& member) {
      PrintString(member.name);
      _text += ':';
      if (_indent > 0) _text += ' ';
      Print(member.value);
    });
  }

  // For JsonWriter, which puts the brackets and separators itself.
  void Append(char c) { _text += c; }
  size_t Size() const { return _text.size(); }
  void Reserve(size_t bytes) { _text.reserve(bytes); }
  void Truncate(size_t size) { _text.resize(size); }

 private:
  // Bytes of multi-byte UTF-8 characters fail one of the two bounds whether char is signed or not.
  static bool IsPlain(char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; }

  void PrintDigits(auto value) {
    // Enough for the longest result, a double of 24 characters such as -2.2250738585072014e-308,
    // so the error code goes unread.
    char digits[32];
    _text.append(digits, std::to_chars(digits, std::end(digits), value).ptr - digits);
  }

  void PrintCharacter(char32_t character) {
    // The two tables run in step: a newline is at index 4 in both and gives a backslash and n.
    constexpr std::u32string_view kEscaped = U"\"\\\b\f\n\r\t";
    constexpr std::string_view kEscapes = "\"\\bfnrt";
    if (const size_t escape = kEscaped.find(character); escape != std::u32string_view::npos) {
      _text += {'\\', kEscapes[escape]};
    } else if (character < ' ') {
      _text += fmt::format("\\u{:04x}", static_cast<unsigned>(character));
    } else {
      Utf8::Append(_text, character);
    }
  }

  void PrintList(char open, const auto& entries, char close, auto printEntry) {
    _text += open;
    ++_depth;
    for (const auto& entry : entries) {
      // The first entry is known by its address, so only later ones get a comma.
      if (&entry != entries.data()) _text += ',';
      BreakLine();
      printEntry(entry);
    }
    --_depth;
    // Runs after the depth has dropped, so the closing bracket is indented like the line that
    // opened it; an empty list stays "[]" or "{}".
    if (!entries.empty()) BreakLine();
    _text += close;
  }

  void BreakLine() {
    if (_indent > 0) _text.append("\n").append(static_cast<size_t>(_indent) * _depth, ' ');
  }

  std::string _text;
  int _indent;
  int _depth = 0;
};

Json Json::Parse(std::string_view text) {
  JsonBuilder builder;
  // The `true` makes anything but comments and blanks after the first value an error.
  nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, /*ignore_comments=*/true);
  return builder.Take();
}

std::optional<Json> Json::TryParse(std::string_view text) {
  try {
    return Parse(text);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::string Json::Dump(int indent) const {
  JsonPrinter printer(indent);
  printer.Print(*this);
  return printer.Take();
}

JsonWriter::JsonWriter() : _printer(std::make_unique<JsonPrinter>(0)) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::BeginObject() { Open('{'); }

void JsonWriter::EndObject() { Close('}'); }

void JsonWriter::BeginArray() { Open('['); }

void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Open(char bracket) {
  // Comes before the push, because the comma belongs to the surrounding list and not to the new
  // one.
  StartValue();
  _printer->Append(bracket);
  _hasEntries.push_back(false);
}

void JsonWriter::Close(char bracket) {
  // Only entry flags are kept, not the kind of bracket, so the caller must pair the calls.
  _hasEntries.pop_back();
  _printer->Append(bracket);
}

void JsonWriter::Key(std::string_view name, bool skipNull) {
  // The position and the flag are noted before StartValue, which may add a comma and marks the
  // list as begun.
  _keyStart = _printer->Size();
  _keyIsFirst = _hasEntries.empty() || !_hasEntries.back();
  StartValue();
  _printer->PrintString(name);
  _printer->Append(':');
  _hasKey = true;
  _skipNullValue = skipNull;
}

void JsonWriter::Value(const Json& value) {
  if (_hasKey && _skipNullValue && value.IsNull()) {
    // Cuts off the name, its colon and any comma before it: {"a":1,"b": goes back to {"a":1. If
    // the key was first, the flag is cleared too, or the next key would start with a comma.
    _printer->Truncate(_keyStart);
    if (_keyIsFirst) _hasEntries.back() = false;
    _hasKey = false;
    return;
  }
  StartValue();
  _printer->Print(value);
}

template <class Scalar>
void JsonWriter::Plain(Scalar value) {
  StartValue();
  (*_printer)(value);
}

void JsonWriter::Bool(bool value) { Plain(value); }
void JsonWriter::Number(int64_t value) { Plain(value); }
void JsonWriter::Number(uint64_t value) { Plain(value); }
void JsonWriter::Number(float value) { Plain(value); }
void JsonWriter::Number(double value) { Plain(value); }

void JsonWriter::String(std::string_view value) {
  StartValue();
  _printer->PrintString(value);
}

void JsonWriter::Reserve(size_t bytes) { _printer->Reserve(bytes); }

// Moves the text out, so it belongs after the last closing call.
std::string JsonWriter::Take() { return _printer->Take(); }

// After a key, its separator is written already.
void JsonWriter::StartValue() {
  // The exchange runs first in any case, so a key spares one value only from the comma. A value
  // outside any list gets no separator.
  if (std::exchange(_hasKey, false) || _hasEntries.empty()) return;
  if (_hasEntries.back()) _printer->Append(',');
  _hasEntries.back() = true;
}

}  // namespace velmora
