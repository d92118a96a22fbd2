#include "liveops/core/config_hub/config_hub_manager.h"

#include <fmt/format.h>

#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/timing/clock.h"
#include "framework/events/sdk_events.h"
#include "liveops/core/config_hub/config_module.h"
#include "network/player/user_group_config_manager.h"
#include "proto/remote_config.pb.h"

namespace velmora {

void ConfigHubManager::Register(ConfigManagerBase& module) {
  if (!_modules.emplace(module.Guid(), &module).second) {
    ConfigHubUtil::E("register " + module.Guid() + " to config hub repeated.");
  }
}

void ConfigHubManager::Unregister(const ConfigManagerBase& module) {
  if (_modules.erase(module.Guid()) == 0) {
    ConfigHubUtil::E("unregister " + module.Guid() + " from config hub cannot be found.");
  }
}

bool ConfigHubManager::IsRegistered(const ConfigManagerBase& module) const { return _modules.contains(module.Guid()); }

void ConfigHubManager::Init() {
  StopRoutine(_preparing);
  for (ConfigManagerBase* module : _modules.Values()) Load(*module, true);
  RequestAll();
}

void ConfigHubManager::PrepareInit() {
  StopRoutine(_preparing);
  _preparing = StartRoutine(PrepareDocuments());
}

Routine ConfigHubManager::PrepareDocuments() {
  // Parsing every module's document took some 3 to 5 ms, the largest alone over one: more than one frame should add.
  // A frame also stops before 64 kB of text, some 1 ms of parsing: a clock stepped by hand stands still within a
  // frame, and by it alone one frame parsed them all.
  constexpr double kFrameShare = 0.001;
  constexpr size_t kFrameBytes = 64 * 1024;
  const std::vector<std::string> keys = _modules.Keys();
  co_await NextFrame();
  double start = Clock::RealSeconds();
  size_t bytes = 0, parsed = 0;
  for (const std::string& key : keys) {
    // One let go meanwhile is not loaded by Init.
    ConfigManagerBase* module = _modules.ValueOr(key);
    if (!module) continue;
    std::shared_ptr<const std::string> text = ExpectedText(*module);
    const size_t size = text ? text->size() : 0;
    if (parsed > 0 && (Clock::RealSeconds() - start > kFrameShare || bytes + size > kFrameBytes)) {
      co_await NextFrame();
      start = Clock::RealSeconds();
      bytes = parsed = 0;
      module = _modules.ValueOr(key);
      if (!module) continue;
      text = ExpectedText(*module);
    }
    bytes += text ? text->size() : 0;
    ++parsed;
    const FrameNotes::Span note("remote config parsed ahead");
    module->PrepareDocument(std::move(text));
  }
}

std::shared_ptr<const std::string> ConfigHubManager::ExpectedText(const ConfigManagerBase& module) const {
  const CacheModule* entry = module.IsRemote() && module.MetaData() ? _cache.Known(module.Guid()) : nullptr;
  const CacheGroup* group = entry ? entry->Groups.Find(module.MetaData()->GroupId) : nullptr;
  return group ? std::make_shared<const std::string>(group->JsonData) : module.LocalText();
}

void ConfigHubManager::LoadConfig(const std::string& key) {
  if (ConfigManagerBase* module = _modules.ValueOr(key)) Load(*module, true);
}

void ConfigHubManager::OnLoginSuccess() {
  if (AutoSync || _fullRequestOwed) RequestAll();
}

void ConfigHubManager::RequestAll() {
  _fullRequestOwed = false;
  UserGroupConfigManager::Instance().Request(_modules.Keys(), Bind(this, &ConfigHubManager::OnRemoteResponse, true));
}

void ConfigHubManager::CheckRemoteConfig() {
  OrderedMap<std::string, uint32_t> missing;
  for (const auto& [key, module] : _modules) {
    const int pinned = module->GetCacheGroupId();
    if (pinned >= 0 && !CacheExist(key, pinned)) missing[key] = pinned;
  }
  UserGroupConfigManager::Instance().Request(missing, Bind(this, &ConfigHubManager::OnRemoteResponse, false));
}

void ConfigHubManager::Load(ConfigManagerBase& module, bool log) {
  const CacheGroup* group = FindUsableGroup(module, module.GetCacheGroupId(log));
  if (!group) return module.InitConfig(std::nullopt, {});
  if (log) ConfigHubUtil::L("load cacheL1:[" + module.Guid() + "] - " + group->ToString(true));
  module.InitConfig(group->MetaData, group->JsonData);
}

const CacheGroup* ConfigHubManager::FindUsableGroup(const ConfigManagerBase& module, int groupId) {
  const CacheModule* entry = _cache.Find(module.Guid());
  const CacheGroup* group = entry ? entry->Groups.Find(groupId < 0 ? entry->GroupIdSpecified : groupId) : nullptr;
  if (!group || group->MetaData.Version() >= module.VersionMin()) return group;

  _cache.Clear(module.Guid(),
               fmt::format("version out of date.(v{} < v{})", group->MetaData.Version(), module.VersionMin()));
  return nullptr;
}

void ConfigHubManager::OnRemoteResponse(bool isRemoteSpecify, bool success,
                                        const proto::SGetSegmentationConfig* reply) {
  if (!success || !reply) {
    if (isRemoteSpecify) _fullRequestOwed = true;
    return;
  }

  PendingReply& pending = _pending.emplace_back(PendingReply{.isRemoteSpecify = isRemoteSpecify});
  // Sorted, since a message's map is walked in no fixed order.
  for (const auto& [key, groupId] : std::map(reply->group_id_data().begin(), reply->group_id_data().end())) {
    if (!reply->version_code().contains(key)) continue;
    const proto::ConfigVersionCode& version = reply->version_code().at(key);
    const MetaData metaData{static_cast<int>(version.ios_version()), static_cast<int>(version.android_version()),
                            static_cast<int>(groupId)};
    const std::string json = reply->config_data().contains(key) ? reply->config_data().at(key) : "";
    pending.modules.push_back({key, {metaData, json}});
  }
  pending.documents.resize(pending.modules.size());
  // Parsing the documents took some 3 ms in a frame for the largest alone, whose rows are loaded in the same frame.
  pending.parsing = std::async(std::launch::async, [&modules = pending.modules, &documents = pending.documents] {
    for (size_t i = 0; i < modules.size(); ++i) {
      if (!modules[i].second.JsonData.empty()) documents[i] = Json::TryParse(modules[i].second.JsonData);
    }
  });
  if (!_applying) StartRoutine(ApplyReplies());
}

Routine ConfigHubManager::ApplyReplies() {
  // Each module's rows are parsed and its cache enciphered and saved: a whole reply of every module took some 10 ms,
  // all in the frame that it came in. Modules go on in the next frames once this much of a frame is spent, by the
  // game's clock: a run on a clock stepped by hand applies a reply in the same frames however busy the machine is.
  constexpr double kFrameShare = 0.0015;
  _applying = true;
  double start = Clock::RealSeconds();
  while (!_pending.empty()) {
    PendingReply& reply = _pending.front();
    if (reply.parsing.valid()) {
      // Always in the next frame, however soon the documents were parsed, so that runs repeat.
      co_await NextFrame();
      // Only a lack of memory could throw here. The documents not parsed stay empty, so their modules parse their own
      // texts as they load, and the replies after this one are still applied.
      EngineErrors::Contain("A remote config's parsing", [&] { reply.parsing.get(); });
      start = Clock::RealSeconds();
    }
    for (; reply.next < reply.modules.size(); ++reply.next) {
      if (Clock::RealSeconds() - start > kFrameShare) {
        co_await NextFrame();
        start = Clock::RealSeconds();
      }
      auto& [key, group] = reply.modules[reply.next];
      ConfigManagerBase* module = _modules.ValueOr(key);
      if (!module) {
        ConfigHubUtil::E("the " + key + " is unregister when initial from server.");
        continue;
      }
      std::optional<Json>& document = reply.documents[reply.next];
      const auto text = document ? std::make_shared<const std::string>(group.JsonData) : nullptr;
      const Stored stored = CacheUpdate(*module, std::move(group), reply.isRemoteSpecify);
      // A reply that repeats the cache leaves a module be that already holds what it would load.
      if (stored == Stored::New || (stored == Stored::Same && !HoldsItsGroup(*module))) {
        // Taken only if the load reads this very text.
        if (document) module->PrepareDocument(text, std::move(*document));
        Load(*module, false);
      }
    }
    const bool isRemoteSpecify = reply.isRemoteSpecify;
    _pending.pop_front();
    EventManager::Instance().Trigger<ConfigHubUpdatedEvent>().Trigger();
    if (isRemoteSpecify) CheckRemoteConfig();
  }
  _applying = false;
}

ConfigHubManager::Stored ConfigHubManager::CacheUpdate(const ConfigManagerBase& module, CacheGroup group,
                                                       bool isRemoteSpecify) {
  const int version = group.MetaData.Version();
  if (group.JsonData.empty() || version < module.VersionMin()) return Stored::No;
  const CacheGroup* cached = FindUsableGroup(module, group.MetaData.GroupId);
  if (cached && cached->MetaData.Version() > version) return Stored::No;
  // Enciphering and saving every module again took some 5 ms of a frame for each reply, most of them unchanged.
  const bool named = !isRemoteSpecify || GetGroupIdSpecified(module.Guid()) == group.MetaData.GroupId;
  if (cached && named && cached->MetaData == group.MetaData && cached->JsonData == group.JsonData) return Stored::Same;

  _cache.Store(module.Guid(), std::move(group), isRemoteSpecify);
  return Stored::New;
}

bool ConfigHubManager::HoldsItsGroup(ConfigManagerBase& module) {
  const CacheGroup* group = FindUsableGroup(module, module.GetCacheGroupId());
  return group && module.IsRemote() && module.MetaData() == group->MetaData;
}

OrderedMap<std::string, std::string> ConfigHubManager::GetStatusInfo() const {
  OrderedMap<std::string, std::string> groups;
  for (const auto& [key, module] : _modules) {
    if (module->MetaData()) groups[key] = std::to_string(module->MetaData()->GroupId);
  }
  return groups;
}

std::optional<MetaData> ConfigHubManager::GetMetaDataCached(const std::string& key) {
  const CacheModule* entry = _modules.contains(key) ? _cache.Find(key) : nullptr;
  const CacheGroup* group = entry ? entry->Groups.Find(entry->GroupIdSpecified) : nullptr;
  return group ? std::optional(group->MetaData) : std::nullopt;
}

int ConfigHubManager::GetGroupIdSpecified(const std::string& key) {
  const CacheModule* entry = _cache.Find(key);
  return entry ? entry->GroupIdSpecified : -1;
}

bool ConfigHubManager::CacheExist(const std::string& key, int groupId) {
  const CacheModule* entry = _cache.Find(key);
  return entry && entry->Groups.contains(groupId);
}

}  // namespace velmora
