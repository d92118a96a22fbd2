#pragma once

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/routines/routine.h"
#include "framework/core/manager.h"
#include "liveops/core/config_hub/module_cache.h"

namespace velmora {

class ConfigManagerBase;
namespace proto {
class SGetSegmentationConfig;
}

// Keeps the configuration that the server chooses for each group of players. A module gets the cached data of its
// pinned group or else of the group that the server named last, and without either it uses its fallback. Every reply
// ends in a ConfigHubUpdatedEvent.
class ConfigHubManager : public Manager<ConfigHubManager> {
 public:
  void Register(ConfigManagerBase& module);
  void Unregister(const ConfigManagerBase& module);
  bool IsRegistered(const ConfigManagerBase& module) const;

  // Loads every module from what is at hand, then asks the server for all of them.
  void Init();
  // From the next frame on, a little of each frame, parses the documents that Init is expected to load, so that an Init
  // soon after has less to do in its frame. Init stops it; what it loads is the same either way.
  void PrepareInit();
  void LoadConfig(const std::string& key);
  // Asks for the pinned groups that are not cached, if there are any.
  void CheckRemoteConfig();
  // Asks the server for all of them again when each login should, or when the last request for all was refused or lost:
  // one sent at the start, before the login has given a token, is refused at once.
  void OnLoginSuccess();
  // Whether a reply's documents are still being parsed on their own thread, or wait for the next frame to be taken.
  bool AnyParsing() const {
    return std::ranges::any_of(_pending, [](const PendingReply& reply) { return reply.parsing.valid(); });
  }

  // The group of each loaded module, in decimal.
  OrderedMap<std::string, std::string> GetStatusInfo() const;
  // Both are about the group that the server named last; without one they give nothing and -1.
  std::optional<MetaData> GetMetaDataCached(const std::string& key);
  int GetGroupIdSpecified(const std::string& key);
  bool CacheExist(const std::string& key, int groupId);

  // For a console. L1 is the cache and L2 the pins; an index is that of DebugGroupList, and any other means all.
  std::string DebugCacheGetRemote();
  std::string DebugGroupList() const;
  std::string DebugCacheL1List(bool cacheStatus);
  std::string DebugCacheL1Get(int idx);
  std::string DebugCacheL1Clear(int idx);
  std::string DebugCacheL1ClearAll();
  std::string DebugCacheL2Get(int idx);
  std::string DebugCacheL2Clear(int idx);

  // Whether each login asks the server again.
  bool AutoSync = false;

 private:
  void RequestAll();
  void Load(ConfigManagerBase& module, bool log);
  // A negative id means the group that the server named. Finding it outdated deletes the module's whole entry.
  const CacheGroup* FindUsableGroup(const ConfigManagerBase& module, int groupId);
  // Keeps the reply's modules to be applied, in turn with those of earlier replies, over as many frames as it takes.
  void OnRemoteResponse(bool isRemoteSpecify, bool success, const proto::SGetSegmentationConfig* reply);
  Routine ApplyReplies();
  Routine PrepareDocuments();
  // What Load is expected to read, guessed without reading the pins or the stored cache: the cached rows of the group
  // that the module holds from the server, or else its fallback.
  std::shared_ptr<const std::string> ExpectedText(const ConfigManagerBase& module) const;
  enum class Stored { No, Same, New };
  Stored CacheUpdate(const ConfigManagerBase& module, CacheGroup group, bool isRemoteSpecify);
  // The module holds the server's rows of the group that it would load now.
  bool HoldsItsGroup(ConfigManagerBase& module);
  ConfigManagerBase* ModuleAt(int index) const;

  // A reply's modules by key, with what the server sent for each, and how many of them are applied.
  struct PendingReply {
    bool isRemoteSpecify = false;
    std::vector<std::pair<std::string, CacheGroup>> modules;
    size_t next = 0;
    // Each module's document, parsed on a thread of its own while the reply waits a frame; empty where it is no JSON.
    std::vector<std::optional<Json>> documents;
    // Last, so that it is waited for before the texts that it reads are gone.
    std::future<void> parsing;
  };

  OrderedMap<std::string, ConfigManagerBase*> _modules;
  ModuleCache _cache;
  std::deque<PendingReply> _pending;
  bool _applying = false;
  // The last request for every module failed, and none has been sent since.
  bool _fullRequestOwed = false;
  RoutineHandle _preparing;
};

namespace ConfigHubHelper {

// Every module that a feature has registered, in the hub's order.
std::vector<ConfigManagerBase*> Modules();
// Runs the Init of each. ConfigHubManager::Init follows it.
void InitConfigHub();

}  // namespace ConfigHubHelper
}  // namespace velmora
