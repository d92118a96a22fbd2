/*
 * Keeps a module's pin in the profile, as one record under the module's Guid. Reads go through
 * GetCache, which removes an outdated or expired pin before it can be used, so even a plain query
 * or a log line may change the profile. ProcessCache makes and replaces pins through Pin and
 * ClearCache, and after an update asks the hub to load the module again. ClearCache looks at the
 * stored record directly, because GetCache itself calls it.
 */
#include <fmt/format.h>

#include <stdexcept>

#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "liveops/core/config_hub/config_module.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kNone = -1;

// Null without one, and so also before the profile has been loaded.
std::shared_ptr<StorageConfigHub> StoredPin(const std::string& key) {
  const StorageCommon* common = StorageManager::FindStorage<StorageCommon>();
  return common ? common->ConfigHub().ValueOr(key) : nullptr;
}

MetaData MetaDataOf(const StorageConfigHub& pin) { return {pin.VersionIOS(), pin.VersionAndroid(), pin.UserGroup()}; }

int64_t MillisecondsLeft(const StorageConfigHub& pin) {
  // For a pin made at 1000 with a duration of 500 this gives 100 at 1400 and -1 at 1501. It has no
  // meaning for a negative duration, which the callers test first.
  return pin.CreateTime() + pin.Duration() - TimeUtils::DeviceMilliseconds();
}

}  // namespace

std::shared_ptr<StorageConfigHub> ConfigManagerBase::GetCache(bool log) {
  const auto pin = StoredPin(Guid());
  if (!pin) return nullptr;

  // A module that asks for version 38 drops a pin of 37 and keeps one of 38.
  if (const int version = MetaDataOf(*pin).Version(); version < VersionMin()) {
    ClearCache(fmt::format("version out of date, remove it.(v{} < v{})", version, VersionMin()));
    return nullptr;
  }
  // A negative duration skips the clock altogether, and a pin with exactly 0 milliseconds left
  // still holds.
  if (pin->Duration() > 0 && MillisecondsLeft(*pin) < 0) {
    ClearCache("version out of time, remove it.");
    return nullptr;
  }
  if (log) ConfigHubUtil::L("load cacheL2:" + PinText(*pin));
  return pin;
}

void ConfigManagerBase::CheckCache() {
  const auto pin = GetCache(false);
  // HasGroup comes last because it may have to load and parse the fallback; a group that the hub
  // has cached is settled without it.
  if (!pin || ConfigHubManager::Instance().CacheExist(pin->Module(), pin->UserGroup()) || HasGroup(pin->UserGroup()))
    return;
  ClearCache(fmt::format("the group({}) is not available, remove it.", pin->UserGroup()));
}

int ConfigManagerBase::GetCacheGroupId(bool log) {
  const auto pin = GetCache(log);
  return pin ? pin->UserGroup() : kNone;
}

std::optional<MetaData> ConfigManagerBase::GetMetaDataCached() {
  const auto pin = GetCache(true);
  return pin ? std::optional(MetaDataOf(*pin)) : std::nullopt;
}

int64_t ConfigManagerBase::GetCacheCreateTime() {
  const auto pin = GetCache(false);
  return pin ? pin->CreateTime() : kNone;
}

bool ConfigManagerBase::IsGroupIdChanged(bool log) {
  const auto pin = GetCache(false);
  const int named = ConfigHubManager::Instance().GetGroupIdSpecified(Guid());
  if (!pin || named < 0) return false;
  if (log)
    ConfigHubUtil::L(fmt::format("IsGroupIdChanged:groupIdCached({})/groupIdRemote({})", pin->UserGroup(), named));
  return pin->UserGroup() != named;
}

void ConfigManagerBase::ProcessCache(CacheOperate op, int64_t cacheDuration) {
  // Asked before the operation is looked at, so that None too removes a pin that has run out.
  const bool pinned = GetCache(false) != nullptr;
  switch (op) {
    case CacheOperate::None: return;
    case CacheOperate::UseCache:
      // A valid pin is left as it is, so repeated use does not extend its time. Before the first
      // load there is no group to pin.
      if (cacheDuration != 0 && !pinned && _metaData) Pin(*_metaData, cacheDuration);
      return;
    case CacheOperate::UpdateCache:
      if (pinned) ClearCache("remove cache when update it manually.");
      // With 0 the operation only unpins: the old pin is gone, and no load is asked for.
      if (cacheDuration == 0) return;
      Pin(ConfigHubManager::Instance().GetMetaDataCached(Guid()).value_or(GetMetaDataDefault()), cacheDuration);
      // Comes after Pin, so that InitConfig, if it falls back, finds the new group pinned.
      ConfigHubManager::Instance().LoadConfig(Guid());
      return;
  }
  throw std::out_of_range("op");
}

void ConfigManagerBase::Pin(const velmora::MetaData& metaData, int64_t duration) {
  const auto pin = std::make_shared<StorageConfigHub>();
  pin->SetModule(Guid());
  pin->SetVersionIOS(metaData.VersionIOS);
  pin->SetVersionAndroid(metaData.VersionAndroid);
  pin->SetUserGroup(metaData.GroupId);
  pin->SetCreateTime(TimeUtils::DeviceMilliseconds());
  pin->SetDuration(duration);
  StorageManager::GetStorage<StorageCommon>()->ConfigHub().Set(Guid(), pin);
  ConfigHubUtil::L("save cacheL2:" + PinText(*pin));
}

std::string ConfigManagerBase::ClearCache(const std::string& reason) {
  if (!StoredPin(Guid())) return "the cacheL2 of " + Guid() + " is not exist";
  StorageManager::GetStorage<StorageCommon>()->ConfigHub().Remove(Guid());
  const std::string text = "remove cacheL2:[" + Guid() + "] - " + reason;
  ConfigHubUtil::L(text);
  return text;
}

// The pinned group is passed in and not looked up, so that GetCache can log a pin through PinText
// without calling itself.
std::string ConfigManagerBase::GetModuleInfoString(const velmora::MetaData& versions, int pinnedGroup,
                                                   const std::string& timeLeft) const {
  return fmt::format("[{} - version<i({})/a({})> group<current({})/remote({})/cache({})>{}]", Guid(),
                     versions.VersionIOS, versions.VersionAndroid, _metaData ? _metaData->GroupId : kNone,
                     ConfigHubManager::Instance().GetGroupIdSpecified(Guid()), pinnedGroup,
                     timeLeft.empty() ? "" : " left<" + timeLeft + ">");
}

std::string ConfigManagerBase::PinText(const StorageConfigHub& pin) const {
  const std::string left = pin.Duration() < 0 ? "permanent" : std::to_string(MillisecondsLeft(pin));
  return "cache:" + GetModuleInfoString(MetaDataOf(pin), pin.UserGroup(), left);
}

std::string ConfigManagerBase::GetModuleString() {
  return GetModuleInfoString(_metaData.value_or(velmora::MetaData()), GetCacheGroupId(), "");
}

std::string ConfigManagerBase::GetCacheString() {
  const auto pin = GetCache(false);
  return pin ? PinText(*pin) : "cache:[null]";
}

}  // namespace velmora
