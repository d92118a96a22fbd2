/*
 * Does the untemplated work of Arg and Args: reading numbers, describing values, reporting wrong
 * types and building lists. Lists hold their values by copy, so Skip leaves its source as it was.
 */
#include "engine/core/args.h"

#include <fmt/format.h>

namespace velmora {

std::optional<double> Arg::Number() const {
  // Integers and enums are found here whatever their exact type; a bool is not counted as a number
  // and ends at nullopt.
  if (_whole) return static_cast<double>(*_whole);
  if (const auto* value = std::any_cast<float>(&_value)) return *value;
  if (const auto* value = std::any_cast<double>(&_value)) return *value;
  return std::nullopt;
}

std::string Arg::ToString() const {
  if (IsNull()) return {};
  if (_whole) return std::to_string(*_whole);
  if (const auto* text = std::any_cast<std::string>(&_value)) return *text;
  if (const auto* truth = std::any_cast<bool>(&_value)) return *truth ? "True" : "False";
  if (const auto* value = std::any_cast<float>(&_value)) return fmt::to_string(*value);
  if (const auto* value = std::any_cast<double>(&_value)) return fmt::to_string(*value);
  return NameOfType(_value.type());
}

void Arg::ThrowWrongType(const std::type_info& wanted, int index) const {
  // Arg::Get passes -1 as it knows no position; Args::Get passes the index, giving "argument 0 is
  // null, not ...".
  throw BadArgument(fmt::format("{} is {}, not {}", index < 0 ? "the argument" : fmt::format("argument {}", index),
                                IsNull() ? "null" : NameOfType(_value.type()), NameOfType(wanted)));
}

const Arg& Args::operator[](int index) const {
  if (index < 0 || index >= Size()) throw BadArgument(fmt::format("no argument {} among {}", index, Size()));
  return _values[index];
}

Args& Args::Add(Arg value) {
  _values.push_back(std::move(value));
  return *this;
}

Args& Args::Append(const Args& more) {
  // The count is taken beforehand, so a list of two appended to itself ends with four instead of
  // growing on.
  for (int i = 0, count = more.Size(); i < count; ++i) Add(more[i]);
  return *this;
}

Args Args::Skip(int count) const {
  Args rest;
  for (int i = std::max(count, 0); i < Size(); ++i) rest.Add(_values[i]);
  return rest;
}

}  // namespace velmora
