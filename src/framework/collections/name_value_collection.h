#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// The parameters of a link's query, in the order met. Names are case-sensitive; a repeated name has its values
// joined by commas.
class NameValueCollection {
 public:
  using Entry = std::pair<std::string, std::string>;

  void Add(std::string_view name, std::string_view value) {
    for (auto& [held, values] : _entries) {
      if (held != name) continue;
      values.append(",").append(value);
      return;
    }
    _entries.emplace_back(name, value);
  }

  // The empty text for a name that is absent.
  std::string Get(std::string_view name) const {
    for (const auto& [held, values] : _entries) {
      if (held == name) return values;
    }
    return {};
  }

  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
};

}  // namespace velmora
