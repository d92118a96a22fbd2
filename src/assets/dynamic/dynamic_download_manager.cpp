/*
 * Works out which files a piece of content still lacks and keeps the result in shared
 * ResBundleInfo entries. GetDownResBundleInfo finds or makes an entry and refreshes its file list,
 * and Register decides which entry stands for a download. When a transfer is started, the entry
 * itself is the listener: DownloadUtils reports to it, and Change passes the news on to its
 * callback and the event dispatcher.
 */
#include "assets/dynamic/dynamic_download_manager.h"

#include <algorithm>

#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {
namespace {

// Only these two groups have bundles by default; any other throws, before an entry is made for it.
// For Asmr, an id below 1 means the base assets and not a level.
std::vector<std::string> BundlesOfMode(GroupEnum group, int id) {
  if (group == GroupEnum::TMatch) return tripleMatchBundles->GetBaseAssets();
  if (group == GroupEnum::Asmr) return id < 1 ? asmrBundles->GetBaseAssets() : asmrBundles->GetLevelAssets(id);
  throw EngineError("The bundles of the group {} must be named", AssetBundleEnum::GroupNames(group));
}

bool IsUnderWayOrDone(const ResBundleInfo& info) {
  return info.state == DownloadState::Downloading || info.state == DownloadState::Downloaded;
}

}  // namespace

DownloadState ResBundleInfo::RefreshState(bool useTemplate) {
  if (_templates.empty()) {
    GetNeedUpdateFiles(AssetBundleEnum::GroupNames(groupEnum));
  } else {
    GetNeedUpdateFiles(_templates, useTemplate);
  }
  return state;
}

void ResBundleInfo::GetNeedUpdateFiles(const std::vector<std::string>& templates, bool useTemplate) {
  const std::string_view quality = ResourcesManager::Instance().IsSdVariant() ? "sd" : "hd";
  OrderedMap<std::string, std::string> groups;
  for (std::string name : templates) {
    // With id 7 on the SD variant, "level/{0}/{1}/a.prefab" becomes "level/7/sd/a.prefab".
    if (useTemplate) name = Strings::Replace(Strings::Replace(name, "{0}", std::to_string(id)), "{1}", quality);
    groups[name] = AssetBundleEnum::GroupNames(groupEnum);
  }
  SetFiles(LevelResVisiter::CheckNeedUpdateFile(groups));
}

void ResBundleInfo::GetNeedUpdateFiles(const std::string& groupName) {
  SetFiles(LevelResVisiter::CheckNeedUpdateFile(groupName));
}

// Only adds, and skips names already present. The file list stays as it was until the next
// RefreshState.
void ResBundleInfo::MergeTemplates(const std::vector<std::string>& templates) {
  for (const std::string& name : templates) {
    if (!std::ranges::count(_templates, name)) _templates.push_back(name);
  }
}

void ResBundleInfo::SetFiles(std::vector<LevelResVisiter::FileInfo> needed) {
  files = std::move(needed);
  // A refresh during a download replaces the list but leaves state and progress to the download's
  // own reports. Otherwise the state is decided anew, so a failed entry that still lacks files
  // goes back to NeedDownload.
  if (state == DownloadState::Downloading) return;
  state = files.empty() ? DownloadState::Downloaded : DownloadState::NeedDownload;
  if (files.empty()) progress = 1;
  Announce();
}

// Both fields are set first, so the callback and then the event's listeners see the new values.
// SetFiles sends the event alone.
void ResBundleInfo::Change(DownloadState newState, float newProgress) {
  state = newState;
  progress = newProgress;
  onStateChanged(*this);
  Announce();
}

// Needs an entry owned by a shared_ptr, as shared_from_this throws without one.
void ResBundleInfo::Announce() { EventDispatcher::Instance().DispatchEvent(kRefreshEvent, {shared_from_this()}); }

ResBundleInfoPtr DynamicDownloadManager::GetDownResBundleInfo(GroupEnum group, int id,
                                                              std::vector<std::string> templates, bool useTemplate) {
  const std::string key = AssetBundleEnum::GroupNames(group) + std::to_string(id);
  const bool known = _resBundleInfos.contains(key);
  if (!known) {
    // Templates count only when the entry is made. A later call for the same group and id keeps
    // the first ones.
    if (templates.empty()) templates = BundlesOfMode(group, id);
    _resBundleInfos[key] = std::make_shared<ResBundleInfo>(group, key, id, std::move(templates));
  }
  _resBundleInfos[key]->RefreshState(known || useTemplate);
  return _resBundleInfos[key];
}

ResBundleInfoPtr DynamicDownloadManager::GetDownResBundleInfo(GroupEnum group) {
  const std::string key = AssetBundleEnum::GroupNames(group);
  ResBundleInfoPtr& info = _resBundleInfos[key];
  if (!info) info = std::make_shared<ResBundleInfo>(group, key, 0, std::vector<std::string>());
  // Asks for the whole group directly, as the entry may hold templates from the overload below,
  // which shares its key.
  info->GetNeedUpdateFiles(key);
  return info;
}

ResBundleInfoPtr DynamicDownloadManager::GetDownResBundleInfo(GroupEnum group,
                                                              const std::vector<std::string>& templates, bool merge) {
  const std::string key = AssetBundleEnum::GroupNames(group);
  ResBundleInfoPtr& info = _resBundleInfos[key];
  if (!info) info = std::make_shared<ResBundleInfo>(group, key, 0, templates);
  // Without merge, the templates passed for a known entry are ignored.
  if (merge) info->MergeTemplates(templates);
  info->RefreshState(true);
  return info;
}

OrderedMap<std::string, std::string> DynamicDownloadManager::GetDownFileInfo(GroupEnum group, int id,
                                                                             std::vector<std::string> templates,
                                                                             bool useTemplate) {
  OrderedMap<std::string, std::string> digests;
  const ResBundleInfoPtr info = GetDownResBundleInfo(group, id, std::move(templates), useTemplate);
  for (const auto& file : info->files) digests[file.key] = file.md5;
  return digests;
}

ResBundleInfoPtr DynamicDownloadManager::Register(const ResBundleInfoPtr& info, bool transfer) {
  if (!info) return nullptr;
  ResBundleInfoPtr& registered = _resBundleInfos[info->BundleKey];
  // The entry returned may not be the one passed in, so callers must go on with the result. If the
  // known entry is already Downloading, a second one for the same key is dropped in its favour.
  if (registered && IsUnderWayOrDone(*registered)) return registered;
  registered = info;
  if (IsUnderWayOrDone(*info)) return info;

  if (VersionManager::Instance().ProtectMode()) VersionManager::Instance().EndProtect();
  info->progress = 0;
  // The list is copied for the transfer, so a refresh can replace the entry's own list meanwhile.
  // Without transfer, the entry is only registered, with its progress at 0.
  if (transfer) DownloadUtils::DownloadResASMR(info, info->files);
  return info;
}

}  // namespace velmora
