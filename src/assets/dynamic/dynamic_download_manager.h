#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/core/path_manager.h"
#include "assets/downloads/download_utils.h"
#include "framework/core/manager.h"

namespace velmora {

enum class DownloadState { NeedDownload, DownFailed, Downloading, Downloaded };

// The bundles of a mode, for a caller that names none.
struct ModeBundlesPort {
  virtual ~ModeBundlesPort() = default;

  virtual std::vector<std::string> GetBaseAssets() const { return {}; }
  virtual std::vector<std::string> GetLevelAssets(int level) const { return {}; }
};
inline Port<ModeBundlesPort> asmrBundles{"AsmrBundles"};
inline Port<ModeBundlesPort> tripleMatchBundles{"TripleMatchBundles"};

// How far the download of one group of content is. Every change goes out as kRefreshEvent, with a shared_ptr to it.
class ResBundleInfo : public DownloadingListener, public std::enable_shared_from_this<ResBundleInfo> {
 public:
  static constexpr std::string_view kRefreshEvent = "DYNAMIC_DOWNLOAD_REFRESH_EVENT";

  // In a template, {0} stands for the id and {1} for "sd" or "hd".
  ResBundleInfo(GroupEnum group, std::string key, int id, std::vector<std::string> templates)
      : groupEnum(group), BundleKey(std::move(key)), id(id), _templates(std::move(templates)) {}

  // Finds the files that are still needed: those of the templates, or without any those of the whole group.
  DownloadState RefreshState(bool useTemplate);
  void GetNeedUpdateFiles(const std::vector<std::string>& templates, bool useTemplate);
  void GetNeedUpdateFiles(const std::string& groupName);
  void MergeTemplates(const std::vector<std::string>& templates);

  void OnDownloadVersionFileFailed() override { Change(DownloadState::DownFailed, 0); }
  void OnDownloadResFailed() override { Change(DownloadState::DownFailed, 0); }
  void OnDownloadFinished() override { Change(DownloadState::Downloaded, progress); }
  void OnDownloading(float rate) override { Change(DownloadState::Downloading, rate); }

  const GroupEnum groupEnum;
  const std::string BundleKey;
  const int id;
  std::vector<LevelResVisiter::FileInfo> files;
  Action<ResBundleInfo&> onStateChanged;
  float progress = 0;
  DownloadState state = DownloadState::NeedDownload;

 private:
  void SetFiles(std::vector<LevelResVisiter::FileInfo> needed);
  void Change(DownloadState newState, float newProgress);
  void Announce();

  std::vector<std::string> _templates;
};
using ResBundleInfoPtr = std::shared_ptr<ResBundleInfo>;

// Keeps one ResBundleInfo for each group and id. Asking for one refreshes it.
class DynamicDownloadManager : public Manager<DynamicDownloadManager> {
 public:
  // Without templates, the mini-game and the triple-match mode are asked for their bundles.
  ResBundleInfoPtr GetDownResBundleInfo(GroupEnum group, int id, std::vector<std::string> templates = {},
                                        bool useTemplate = true);
  ResBundleInfoPtr GetDownResBundleInfo(GroupEnum group);
  ResBundleInfoPtr GetDownResBundleInfo(GroupEnum group, const std::vector<std::string>& templates, bool merge);
  OrderedMap<std::string, std::string> GetDownFileInfo(GroupEnum group, int id, std::vector<std::string> templates = {},
                                                       bool useTemplate = true);

  // Each gives the entry that stands for the download. Only the first starts a transfer.
  ResBundleInfoPtr DownloadASMR(const ResBundleInfoPtr& info) { return Register(info, true); }
  ResBundleInfoPtr Download(const ResBundleInfoPtr& info) { return Register(info, false); }
  ResBundleInfoPtr DownloadTMatch(const ResBundleInfoPtr& info) { return Register(info, false); }

 private:
  ResBundleInfoPtr Register(const ResBundleInfoPtr& info, bool transfer);

  std::map<std::string, ResBundleInfoPtr> _resBundleInfos;
};

}  // namespace velmora
