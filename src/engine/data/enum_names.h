#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Declares an enum class together with its names:  NAMED_ENUM(Booster, None = -1, Undo, Shuffle = 4);
// The list takes no trailing comma.
#define NAMED_ENUM(Type, ...)      \
  enum class Type { __VA_ARGS__ }; \
  VELMORA_ENUM_TABLE(inline, Type, __VA_ARGS__)

// The same inside a class.
#define NAMED_MEMBER_ENUM(Type, ...) \
  enum class Type { __VA_ARGS__ };   \
  VELMORA_ENUM_TABLE(friend, Type, __VA_ARGS__)

// Names an enum that is declared elsewhere; stands in the enum's namespace:  ENUM_NAMES(Image::Type, Simple, Sliced);
#define ENUM_NAMES(Type, ...)                                                             \
  inline const ::velmora::EnumTable& EnumTableOf(Type) {                                  \
    using enum Type;                                                                      \
    static const ::velmora::EnumTable kTable(#Type, #__VA_ARGS__, {__VA_ARGS__}, Type{}); \
    return kTable;                                                                        \
  }                                                                                       \
  static_assert(true)

// The enumerators are declared a second time as variables, whose constructors count as the compiler does.
#define VELMORA_ENUM_TABLE(linkage, Type, ...)                                                    \
  linkage const ::velmora::EnumTable& EnumTableOf(Type) {                                         \
    static const ::velmora::EnumTable velmoraEnumTable(                                           \
        #Type, #__VA_ARGS__, [] { [[maybe_unused]] ::velmora::EnumTable::Counter __VA_ARGS__; }); \
    return velmoraEnumTable;                                                                      \
  }                                                                                               \
  static_assert(true)

namespace velmora {

// The names and values of one enum, in the order of its declaration.
class EnumTable {
 public:
  struct Entry {
    std::string_view name;
    int64_t value = 0;
  };

  // Stands for one enumerator while a table is being made.
  struct Counter {
    Counter();
    Counter(int64_t given);
    Counter(const Counter& alias);
    operator int64_t() const { return value; }

    int64_t value;
  };

  EnumTable(std::string_view typeName, std::string_view list, void (*declareCounters)());
  template <class E>
  EnumTable(std::string_view typeName, std::string_view list, std::initializer_list<E> values, E)
      : _typeName(typeName) {
    for (const E value : values) _entries.push_back({{}, static_cast<int64_t>(value)});
    NameEntries(list);
  }

  const std::vector<Entry>& Entries() const { return _entries; }
  bool Contains(int64_t value) const;
  // The number as text when no enumerator has the value.
  std::string NameOf(int64_t value) const;
  // Takes a name or a number.
  std::optional<int64_t> TryParse(std::string_view text, bool ignoreCase) const;
  // Throws std::invalid_argument, which lists the names.
  int64_t Parse(std::string_view text, bool ignoreCase) const;

 private:
  void NameEntries(std::string_view list);

  std::string_view _typeName;
  std::vector<Entry> _entries;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumTableOf(value); };

template <NamedEnum E>
std::string EnumName(E value) {
  return EnumTableOf(value).NameOf(static_cast<int64_t>(value));
}

template <NamedEnum E>
bool IsEnumDefined(E value) {
  return EnumTableOf(value).Contains(static_cast<int64_t>(value));
}

template <NamedEnum E>
E ParseEnum(std::string_view text, bool ignoreCase = false) {
  return static_cast<E>(EnumTableOf(E{}).Parse(text, ignoreCase));
}

template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view text, bool ignoreCase = false) {
  const auto value = EnumTableOf(E{}).TryParse(text, ignoreCase);
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const auto& entry : EnumTableOf(E{}).Entries()) values.push_back(static_cast<E>(entry.value));
  return values;
}

}  // namespace velmora

template <velmora::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
  auto format(E value, fmt::format_context& context) const {
    return fmt::formatter<std::string_view>::format(velmora::EnumName(value), context);
  }
};
