/*
 * Formats the hub's log lines, cache keys and version data, and shortens long text for a console.
 */
#include "liveops/core/config_hub/config_hub_util.h"

#include <fmt/format.h>

#include "framework/core/debug_util.h"

namespace velmora {

// With iOS 7 and Android 5 this gives 5, the number the hub compares with a module's VersionMin.
int MetaData::Version() const { return ConfigHubUtil::GetCurrentVersion(VersionIOS, VersionAndroid); }

std::string MetaData::ToString() const {
  return fmt::format("(ios<{}> android<{}> group<{}>)", VersionIOS, VersionAndroid, GroupId);
}

namespace ConfigHubUtil {

void L(const std::string& text) { DebugUtil::Log("ConfigHub -> " + text); }

void E(const std::string& text) { DebugUtil::LogError("ConfigHub -> " + text); }

std::string GetCacheModuleKey(std::string_view key) { return "ConfigHub_" + std::string(key); }

std::string DebugString(std::string_view text) {
  constexpr int kMostCharacters = 200;
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so the cut never splits a
    // character.
    const bool startsCharacter = (text[i] & 0xC0) != 0x80;
    if (startsCharacter && ++characters > kMostCharacters) return std::string(text.substr(0, i)) + "...";
  }
  return std::string(text);
}

}  // namespace ConfigHubUtil
}  // namespace velmora
