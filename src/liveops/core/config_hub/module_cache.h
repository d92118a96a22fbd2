#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/ordered_map.h"
#include "liveops/core/config_hub/config_hub_util.h"

namespace velmora {

// What the server sent for one group of a module.
struct CacheGroup {
  velmora::MetaData MetaData;
  std::string JsonData;

  FIELDS(CacheGroup, MetaData, JsonData);

  std::string ToString(bool withJson) const;
};

struct CacheModule {
  std::string Guid;
  // The group that the server last chose for the player; 0 if only pinned groups have been fetched.
  int GroupIdSpecified = 0;
  OrderedMap<int, CacheGroup> Groups;

  FIELDS(CacheModule, Guid, GroupIdSpecified, Groups);

  std::string ToString(bool withJson) const;
};

// The server's data of each module, enciphered in the preferences and deciphered at most once in a run.
class ModuleCache {
 public:
  // Null without an entry. One that cannot be read is logged and deleted.
  const CacheModule* Find(const std::string& key);
  // The same among the entries read already, without reading one.
  const CacheModule* Known(const std::string& key) const;
  // `specified` says that the server chose this group itself.
  void Store(const std::string& key, CacheGroup group, bool specified);
  void Clear(const std::string& key, const std::string& reason);

 private:
  std::map<std::string, CacheModule> _entries;
};

}  // namespace velmora
