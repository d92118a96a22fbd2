/*
 * Fills in parameters and sums in markup, and decides how often an element appears.
 * ForEachInstance reads the loop and the condition of an element and hands the visitor a scope for
 * each instance; the visitor can then call AttributesOf on that scope to get the finished
 * attributes. Substitute does the filling for both, and passes whatever is not a plain parameter
 * name to Arithmetic, a recursive descent parser that reads a sum, its products and their factors
 * from the front of one shrinking text.
 */
#include "pack/markup/scope.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace velmora::pack {
namespace {

bool IsLetter(char character) { return std::isalpha(static_cast<unsigned char>(character)); }
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

const Value& Require(const Scope& scope, std::string_view name, const Where& where) {
  const Value* value = scope.Find(name);
  if (!value) throw ContentError(where, fmt::format("there is no parameter '{}'", name));
  return *value;
}

// Reads + - * / % and brackets over numbers, parameters, and floor, abs, sin and cos (of degrees).
class Arithmetic {
 public:
  Arithmetic(std::string_view text, const Scope& scope, const Where& where)
      : _text(text), _rest(text), _scope(scope), _where(where) {}

  double Evaluate() {
    const double value = Sum();
    // Text left over means the sum ended early, as in "2 3". The finite check catches a division
    // by zero, which does not throw for doubles.
    if (!Trim(_rest).empty() || !std::isfinite(value)) Fail();
    return value;
  }

 private:
  [[noreturn]] void Fail() const { throw ContentError(_where, fmt::format("cannot work out '{}'", _text)); }

  bool Skip(char sign) {
    _rest = Trim(_rest);
    if (!_rest.starts_with(sign)) return false;
    _rest.remove_prefix(1);
    return true;
  }

  double Sum() {
    // Working from left to right keeps subtraction right: "10-4-3" is 3, not 9.
    for (double value = Product();;) {
      if (Skip('+')) {
        value += Product();
      } else if (Skip('-')) {
        value -= Product();
      } else {
        return value;
      }
    }
  }

  double Product() {
    for (double value = Factor();;) {
      if (Skip('*')) {
        value *= Factor();
      } else if (Skip('/')) {
        value /= Factor();
      } else if (Skip('%')) {
        value = std::fmod(value, Factor());
      } else {
        return value;
      }
    }
  }

  double Factor() {
    constexpr double kRadiansPerDegree = M_PI / 180;
    if (Skip('-')) return -Factor();
    if (Skip('(')) {
      const double value = Sum();
      if (!Skip(')')) Fail();
      return value;
    }
    // The calls to Skip above have already trimmed leading space, so the word starts at the first
    // character.
    const std::string_view word(_rest.begin(), std::ranges::find_if_not(_rest, IsWordCharacter));
    _rest.remove_prefix(word.size());
    if (word.empty()) Fail();
    // A function takes only the next factor: "floor 7/2" is 3.5, while "floor(7/2)" is 3.
    if (word == "floor") return std::floor(Factor());
    if (word == "abs") return std::abs(Factor());
    if (word == "sin") return std::sin(Factor() * kRadiansPerDegree);
    if (word == "cos") return std::cos(Factor() * kRadiansPerDegree);
    // A parameter's text must hold exactly one number here, so one that holds a pair cannot be
    // part of a sum.
    const auto numbers = ParseNumbers(IsLetter(word.front()) ? Require(_scope, word, _where).text : word, _where);
    if (numbers.size() != 1) Fail();
    return numbers.front();
  }

  std::string_view _text;
  std::string_view _rest;
  const Scope& _scope;
  Where _where;
};

std::string Rounded(double value) {
  constexpr double kPrecision = 10000;
  // Adding 0.0 turns a negative zero into a plain one: -0.00001 rounds to -0 and would otherwise
  // be written with its sign.
  return fmt::format("{}", std::round(value * kPrecision) / kPrecision + 0.0);
}

// Braces also occur in texts ("{0}") and in JSON.
bool IsExpression(std::string_view text) {
  // Empty braces fail the second test just as bare digits do, and stay as they are.
  return text.find_first_of("\":{") == text.npos && text.find_first_not_of("0123456789") != text.npos;
}

}  // namespace

Value Scope::Substitute(const Value& value) const {
  Value result{.where = value.where};
  std::string_view rest = value.text;
  for (size_t open; (open = rest.find('{')) != rest.npos;) {
    const size_t close = rest.find('}', open);
    const std::string_view inside = rest.substr(open + 1, close - open - 1);
    if (close == rest.npos || !IsExpression(inside)) {
      // Only the text up to this brace is passed over, so an expression deeper inside is still
      // found: in {"a":{x}} the outer brace is kept and {x} is filled in.
      result.text += rest.substr(0, open + 1);
      rest.remove_prefix(open + 1);
      continue;
    }
    const Value* parameter = Find(inside);
    if (parameter && inside.size() + 2 == value.text.size()) return *parameter;
    result.text += rest.substr(0, open);
    // The whole text is tried as a name first, so a parameter called "a-b" wins over a
    // subtraction.
    result.text += parameter ? parameter->text : Rounded(Arithmetic(inside, *this, value.where).Evaluate());
    rest.remove_prefix(close + 1);
  }
  result.text += rest;
  return result;
}

Attributes Scope::AttributesOf(const Element& element) const {
  Attributes attributes;
  for (const auto& [name, written] : element.attributes) {
    if (name == "if" || name == "repeat" || name == "each" || name == "as") continue;
    Value value = Substitute(written);
    // An attribute that becomes empty by substitution is left out, as if it had not been written;
    // one written empty is kept.
    if (!value.text.empty() || written.text.empty()) attributes.push_back({name, std::move(value)});
  }
  return attributes;
}

void Scope::ForEachInstance(const Element& element, const std::function<void(const Scope&, int)>& visit) const {
  const Value* condition = FindAttribute(element.attributes, "if");
  const Value* repeat = FindAttribute(element.attributes, "repeat");
  const Value* each = FindAttribute(element.attributes, "each");
  if (!repeat && !each) {
    if (Holds(condition)) visit(*this, 0);
    return;
  }

  const Value loop = Substitute(repeat ? *repeat : *each);
  const auto items = Words(loop.text);
  // The cast drops the fraction, so 2.9 gives two instances, and zero or less gives none. When
  // both are written, "repeat" wins over "each".
  const int count = static_cast<int>(repeat ? Arithmetic(loop.text, *this, loop.where).Evaluate() : items.size());
  for (int i = 0; i < count; ++i) {
    // A fresh copy for each round lets inner loops hide the outer "i" and "item" without changing
    // them for the outer loop.
    Scope inner = *this;
    inner.Set("i", {std::to_string(i), loop.where});
    inner.Set("n", {std::to_string(i + 1), loop.where});
    if (!repeat) {
      inner.Set("item", {std::string(items[i]), loop.where});
      int number = 0;
      // An item "red:3" also sets item1 to "red" and item2 to "3".
      for (std::string& cell : Cells(items[i], ':')) inner.Set(fmt::format("item{}", ++number), {cell, loop.where});
    }
    if (const auto alias = element.Get("as"); !alias.empty())
      inner.Set(std::string(alias), *inner.Find(repeat ? "i" : "item"));
    // Tested inside the loop so that the condition can use the loop's variables. The index still
    // counts the instances left out, so the visitor may see gaps.
    if (inner.Holds(condition)) visit(inner, i);
  }
}

bool Scope::Holds(const Value* condition) const {
  if (!condition) return true;
  const Value filled = Substitute(*condition);
  return std::ranges::all_of(Words(filled.text),
                             [&](std::string_view term) { return TermHolds(term, condition->where); });
}

bool Scope::TermHolds(std::string_view term, const Where& where) const {
  // Negates the whole of the remaining term: "!a=b" holds when "a=b" does not.
  if (term.starts_with('!')) return !TermHolds(term.substr(1), where);
  const size_t sign = term.find_first_of("!=<>");
  if (sign == term.npos) {
    const std::string& text = Require(*this, term, where).text;
    return !text.empty() && text != "false" && text != "0";
  }

  const std::string_view left = term.substr(0, sign);
  // A term may end with its sign; "name=" then compares with an empty text.
  const size_t rightStart = std::min(term.find_first_not_of("!=<>", sign), term.size());
  const std::string_view comparison = term.substr(sign, rightStart - sign);
  const std::string_view right = term.substr(rightStart);
  const auto number = [&](std::string_view text) { return Arithmetic(text, *this, where).Evaluate(); };
  if (comparison == "=" || comparison == "!=") {
    const Value* parameter = Find(left);
    // A parameter on the left is compared as text, so "1" does not equal "1.0". Anything else is
    // worked out on both sides: "i%2=0" holds when i is 4.
    return (parameter ? parameter->text == right : number(left) == number(right)) == (comparison == "=");
  }
  const double difference = number(left) - number(right);
  // Equal sides satisfy "<=" and ">=" but not "<" or ">".
  if (difference == 0) return comparison.ends_with('=');
  return (difference < 0) == comparison.starts_with('<');
}

}  // namespace velmora::pack
