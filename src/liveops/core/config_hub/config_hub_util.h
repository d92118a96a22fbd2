#pragma once

#include <string>
#include <string_view>

#include "engine/data/fields.h"

namespace velmora {

// Describes one copy of a module's data.
struct MetaData {
  int VersionIOS = 0;
  int VersionAndroid = 0;
  int GroupId = 0;

  FIELDS(MetaData, VersionIOS, VersionAndroid, GroupId);
  bool operator==(const MetaData&) const = default;

  // The one that counts on this platform.
  int Version() const;
  std::string ToString() const;
};

namespace ConfigHubUtil {

// The group of a module that has neither a pin nor data from the server.
inline constexpr int DefaultGroupId = 100;

// An information line and an error line of the log.
void L(const std::string& text);
void E(const std::string& text);

std::string GetCacheModuleKey(std::string_view key);
constexpr int GetCurrentVersion(int /*versionIOS*/, int versionAndroid) { return versionAndroid; }
// Cut to a length that a console can show.
std::string DebugString(std::string_view text);

template <class Destination, class Source>
void AddAllKVPFrom(Destination& dest, const Source& source) {
  for (const auto& [key, value] : source) dest[key] = value;
}

}  // namespace ConfigHubUtil
}  // namespace velmora
