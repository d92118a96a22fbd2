/*
 * Turns the ways of naming a remote file into one address, a place to save it and a temporary path
 * beside that. The constructors differ in how they build the address, and Locate fills in the
 * rest. An empty `url` is the sign of an unusable request, which DownloadManager::Begin fails
 * without a retry.
 */
#include "assets/downloads/download_info.h"

#include <fmt/format.h>

#include "assets/version/version_manager.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {

DownloadInfo::DownloadInfo(std::string name, std::string md5, DownloadCallback onComplete)
    : fileName(std::move(name)), fileMd5(std::move(md5)), onComplete(std::move(onComplete)) {
  // A bundle without a remote address still gets its paths, but its empty `url` makes it fail.
  Locate(VersionManager::Instance().GetRemoteAssetBundleUrl(fileName).value_or(""));
}

DownloadInfo::DownloadInfo(const std::string& directory, std::string name, std::string md5, DownloadCallback onComplete,
                           Action<int, int> onProgressChange)
    : fileName(std::move(name)),
      fileMd5(std::move(md5)),
      onComplete(std::move(onComplete)),
      onProgressChange(std::move(onProgressChange)) {
  Locate(fmt::format("{}/{}/{}", FilePathTools::AssetBundleDownloadPath(), directory, fileName));
}

DownloadInfo::DownloadInfo(const std::string& directory, const std::string& nameWithMd5, ActivityResType type,
                           DownloadCallback onComplete)
    : onComplete(std::move(onComplete)), inBackground(true) {
  auto parts = FilePathTools::SplitActivityFileName(nameWithMd5, true);
  // A name of another form, or one that would lead out of the download folder, is never fetched.
  if (parts.bundle.empty()) return;
  fileMd5 = std::move(parts.md5);
  fileName = std::move(parts.bundle);

  if (type == ActivityResType::Non) {
    Log::Error("DownloadInfo Error:{}", EnumName(type));
    Locate("");
    return;
  }
  // The address keeps the full name with version and digest, while the file is saved under the
  // shorter `fileName`.
  Locate(fmt::format("{}/{}/{}/{}", FilePathTools::AssetBundleDownloadPath(),
                     type == ActivityResType::Activity ? "activities" : "bundles", Strings::EscapeUrlPart(directory),
                     Strings::EscapeUrlPart(nameWithMd5)));
}

void DownloadInfo::Locate(std::string address) {
  // Checked before anything is set, so a refused name has neither address nor paths.
  if (!FilePathTools::IsSafeRelativePath(fileName)) return;
  url = std::move(address);
  savePath = fmt::format("{}/{}", FilePathTools::PersistentDataPathPlatform(), fileName);
  // The fixed name lets a later attempt find and continue the partial file.
  tempPath = savePath + ".temp";
}

}  // namespace velmora
