/*
 * Gives a console text views of the registered modules, their cached data and their pins, and lets
 * it clear either store. Commands name a module by its place in the iteration order of the hub's
 * module map, and an index that fits none falls back to a listing or to all modules.
 */
#include <fmt/format.h>

#include "liveops/core/config_hub/config_hub_manager.h"
#include "liveops/core/config_hub/config_module.h"

namespace velmora {

// Walks the map from its start, so an index holds only until a module is registered or
// unregistered. Null, for a negative or too large index, is what sends the callers to their
// fallback.
ConfigManagerBase* ConfigHubManager::ModuleAt(int index) const {
  return index >= 0 && index < std::ssize(_modules) ? std::next(_modules.begin(), index)->second : nullptr;
}

std::string ConfigHubManager::DebugCacheGetRemote() {
  // The "ok" says only that the request was made; replies are applied later, over the following
  // frames.
  RequestAll();
  return "ok";
}

std::string ConfigHubManager::DebugGroupList() const {
  std::string text = "Modules:\n";
  for (int index = 0; const auto& [key, module] : _modules) {
    text += fmt::format("{} - [{}]:{}\n", index++, key, module->MetaData() ? module->MetaData()->ToString() : "");
  }
  return text;
}

std::string ConfigHubManager::DebugCacheL1List(bool cacheStatus) {
  std::string text = "Modules:\n";
  for (int index = 0; const auto& [key, module] : _modules) {
    text += fmt::format("{} - [{}]", index++, key);
    if (cacheStatus) text += _cache.Find(key) ? ":cached" : ":null";
    text += "\n";
  }
  return text;
}

std::string ConfigHubManager::DebugCacheL1Get(int idx) {
  const ConfigManagerBase* module = ModuleAt(idx);
  if (!module) return DebugCacheL1List(true);
  const CacheModule* entry = _cache.Find(module->Guid());
  if (!entry) return "[" + module->Guid() + "] - null";

  // The log gets the whole text, while the console gets the shortened copy.
  const std::string text = entry->ToString(true);
  ConfigHubUtil::L(text);
  return ConfigHubUtil::DebugString(text);
}

std::string ConfigHubManager::DebugCacheL1Clear(int idx) {
  const ConfigManagerBase* module = ModuleAt(idx);
  if (!module) return DebugCacheL1ClearAll();
  _cache.Clear(module->Guid(), fmt::format("debug clear {}", idx));
  return "[" + module->Guid() + "] cleared!";
}

std::string ConfigHubManager::DebugCacheL1ClearAll() {
  for (const auto& [key, module] : _modules) _cache.Clear(key, "debug clear all");
  return "L1 all cleared";
}

std::string ConfigHubManager::DebugCacheL2Get(int idx) {
  ConfigManagerBase* module = ModuleAt(idx);
  return module ? module->GetCacheString() : DebugCacheL1List(false);
}

std::string ConfigHubManager::DebugCacheL2Clear(int idx) {
  // With three modules, index 3 or -1 clears the pins of all three and returns one line for each.
  if (ConfigManagerBase* module = ModuleAt(idx)) return module->DebugCacheClear();
  std::string text;
  for (const auto& [key, module] : _modules) text += module->DebugCacheClear() + "\n";
  return text;
}

}  // namespace velmora
