/*
 * Keeps each module's server data in memory and, as enciphered Base64 text, in the preferences.
 * Find answers from memory first and deciphers a stored entry only when memory has none; Store
 * builds on Find and writes the whole entry back. An entry that fails to decipher or parse is
 * cleared, so the module starts again without one.
 */
#include "liveops/core/config_hub/module_cache.h"

#include <fmt/format.h>

#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/rijndael_manager.h"

namespace velmora {
namespace {

CacheModule Decipher(const std::string& stored) {
  const std::string text = RijndaelManager::Instance().DecryptStringFromBytes(Base64::Decode(stored).value_or(""));
  const Json json = Json::Parse(text);
  // Thrown so that Find clears JSON of another shape just as it clears text that does not parse.
  if (!json.IsObject()) throw JsonError("an entry is an object");
  return FromJson<CacheModule>(json, {.skipNulls = true});
}

}  // namespace

std::string CacheGroup::ToString(bool withJson) const {
  return MetaData.ToString() + " " + (withJson ? "json:\n" + JsonData : "");
}

std::string CacheModule::ToString(bool withJson) const {
  std::string text = "[" + Guid + "]\n";
  for (const auto& [id, group] : Groups) text += group.ToString(withJson) + "\n";
  return text;
}

const CacheModule* ModuleCache::Find(const std::string& key) {
  if (const auto known = _entries.find(key); known != _entries.end()) return &known->second;

  const std::string stored = Preferences::GetString(ConfigHubUtil::GetCacheModuleKey(key));
  if (stored.empty()) return nullptr;
  try {
    // The map does not move its entries, so the pointer stays good while others are added, until
    // this key is cleared.
    return &_entries.emplace(key, Decipher(stored)).first->second;
  } catch (const std::exception& error) {
    Clear(key, fmt::format("it cannot be read: {}", error.what()));
    return nullptr;
  }
}

const CacheModule* ModuleCache::Known(const std::string& key) const {
  const auto known = _entries.find(key);
  return known == _entries.end() ? nullptr : &known->second;
}

void ModuleCache::Store(const std::string& key, CacheGroup group, bool specified) {
  // Find brings in the stored entry, so its other groups are written back along with the new one.
  // If group 2 is specified and group 5 is stored with specified false, both are kept and
  // GroupIdSpecified stays 2.
  CacheModule& entry = Find(key) ? _entries.at(key) : _entries[key] = {key, 0, {}};
  const int groupId = group.MetaData.GroupId;
  entry.Groups[groupId] = std::move(group);
  if (specified) entry.GroupIdSpecified = groupId;

  Preferences::SetString(ConfigHubUtil::GetCacheModuleKey(key),
                         Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(ToJsonText(entry))));
  // The whole document is in the line: a fifth of a millisecond for the largest, only to be dropped by a player's
  // build.
  if constexpr (DebugUtil::kDebugBuild) {
    ConfigHubUtil::L(fmt::format("save cacheL1:[{}] - groupIdSpecified:{}, group:{}", key, entry.GroupIdSpecified,
                                 entry.Groups[groupId].ToString(true)));
  }
}

void ModuleCache::Clear(const std::string& key, const std::string& reason) {
  // Both copies go: with only the stored one deleted, Find would still answer from memory.
  _entries.erase(key);
  Preferences::DeleteKey(ConfigHubUtil::GetCacheModuleKey(key));
  ConfigHubUtil::L("remove cacheL1:[" + key + "] - " + reason);
}

}  // namespace velmora
