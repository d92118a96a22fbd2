/*
 * Keeps downloaded ad files and the built-in player page in the data folder, and limits the space
 * the ads take. File names derive from URLs, so whether a file is cached is answered by the disk
 * alone, with no index to keep in step. DownloadWithRetry drops the files already present and
 * starts a routine that fetches the rest in order, reporting through the flags of the shared task.
 * Cleaning measures the folder and deletes the files unused for longest. SetupTemplates creates
 * the folders that the other steps write to or read from.
 */
#include "sdk/ads/inhouse/ua_creative_cache.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/files.h"
#include "engine/net/http_client.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "sdk/ads/inhouse/ua_sdk_utility.h"

namespace velmora::UA::UaCreativeCache {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMebibyte = 1024 * 1024;
constexpr float kRetryWaitSeconds = 5;
// Limits the extension before escaping. An escaped character takes three, so 64 can grow to at
// most 192 in the file name.
constexpr size_t kLongestExtension = 64;

// A file that already holds the same bytes is left alone: writing it would wait for the disk at every start.
void CopyTemplates(const std::string& assetPath, const fs::path& outputPath) {
  const auto asset = Assets::LoadBuiltin<TextAsset>("ua/" + assetPath);
  if (asset && Files::TryRead(outputPath) != asset->text) Files::Write(outputPath, asset->text);
}

// Sorted by access time, oldest first, with the path deciding between equal times. Files whose
// status can't be read are left out, and subfolders are not entered.
std::vector<fs::path> FilesByLastUse(const fs::path& folder) {
  std::vector<std::pair<time_t, fs::path>> dated;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat status{};
    if (entry.is_regular_file() && stat(entry.path().c_str(), &status) == 0)
      dated.emplace_back(status.st_atime, entry.path());
  }
  std::ranges::sort(dated);
  std::vector<fs::path> files;
  for (auto& [time, file] : dated) files.push_back(std::move(file));
  return files;
}

// Stops as soon as the rest fits. From 210 MB down to 100 MB with files of 30 MB, it removes four
// and leaves 90 MB.
void CleanOldFilesUntilUnderLimit(const fs::path& folder, int64_t currentSize, int64_t wantedSize) {
  int removed = 0;
  int64_t freed = 0;
  for (const fs::path& file : FilesByLastUse(folder)) {
    if (currentSize - freed <= wantedSize) break;
    try {
      // The length has to be read while the file still exists. If either call throws, nothing is
      // counted as freed and the loop goes on to the next file.
      const auto length = static_cast<int64_t>(fs::file_size(file));
      fs::remove(file);
      freed += length;
      ++removed;
      DebugUtil::Log("[UaSdk] Remove old file: " + file.filename().string());
    } catch (const fs::filesystem_error& error) {
      DebugUtil::LogError("[UaSdk] Can't delete file {0}: {1}", file.filename().string(), error);
    }
  }
  DebugUtil::Log("[UaSdk] Removed {0} file(s), freed {1}MB", removed, freed / kMebibyte);
  if (currentSize - freed > wantedSize)
    DebugUtil::Log("[UaSdk] Size exceed limits after removal: {0}MB", (currentSize - freed) / kMebibyte);
}

// The error code keeps an unreadable path from throwing; it counts as not cached. An empty file
// name leads to the folder itself, which is no regular file, so that is not cached either.
bool IsCached(const UaFileInfo& file) {
  std::error_code unreadable;
  return fs::is_regular_file(VideoOutputPath() / file.Filename, unreadable);
}

// A failed write is only logged here. Fetch notices it because the file is still not cached, and
// uses another attempt if one is left.
void Store(const UaFileInfo& file, std::string_view body) try {
  Files::Write(VideoOutputPath() / file.Filename, body);
} catch (const FileError& error) {
  DebugUtil::LogError("[UaSdk] Advertisement download finished, but write to disk failed: {0}", error);
}

// The file is taken by value so that the routine owns its copy across the waits. The attempts
// count the first try too: 3 means three requests at most, and 0 means none.
Routine Fetch(UaFileInfo file, int attempts) {
  DebugUtil::Log("[UaSdk] Start downloading " + file.Url);
  for (; attempts > 0 && !IsCached(file); --attempts) {
    const auto call = Http::Send({.url = file.Url, .timeoutSeconds = downloadTimeoutSeconds});
    co_await call;
    // An empty body is treated as a failure; stored, it would pass for a cached file from then on.
    if (call->Response().Succeeded() && !call->Response().body.empty()) {
      Store(file, call->Response().body);
    } else {
      DebugUtil::Log("[UaSdk] Advertisement download result: " + call->Response().error);
      co_await Seconds(kRetryWaitSeconds);
    }
  }
  if (IsCached(file)) DebugUtil::Log("[UaSdk] Advertisement download result: OK");
}

// Holds the task by shared pointer, which keeps the list alive during the downloads. The list must
// not be changed meanwhile, as the loop stays inside it across waits.
Routine FetchAll(std::shared_ptr<UaAdvertisementDownloadTask> task, int retryCount) {
  for (const UaFileInfo& file : task->WaitDownloads) {
    co_await Fetch(file, retryCount);
    task->IsFailed = !IsCached(file);
    // One missing file makes the ad unusable, so the remaining ones are not fetched.
    if (task->IsFailed) break;
  }
  // Set after a failure as well: completed means only that the work has ended, and IsFailed tells
  // how.
  task->IsCompleted = true;
  task->IsDownloading = false;
}

}  // namespace

fs::path VideoOutputPath() { return Files::DataFolder() / kCreativeFolder; }

// "a/clip.mp4?x=1" gives ".mp4?x=1", while "a.b/clip" and "clip." give nothing. The result is a
// view into the argument, which must outlive it.
std::string_view ExtensionOf(std::string_view url) {
  const size_t last = url.find_last_of("./");
  return last != url.npos && url[last] == '.' && last + 1 < url.size() ? url.substr(last) : "";
}

std::string NameFor(std::string_view url) {
  std::string name = CommonUtils::GetMD5Hash(url);
  // ".mp4?v=1" becomes ".mp4_3Fv_3D1". The letter is unsigned because isalnum is undefined for
  // negative values.
  for (const unsigned char letter : ExtensionOf(url).substr(0, kLongestExtension))
    name += std::isalnum(letter) || letter == '.' ? std::string(1, letter) : fmt::format("_{:02X}", letter);
  return name;
}

void SetupTemplates() {
  const fs::path page = Files::DataFolder() / kPlayerPage;
  // The creative folder lies beside the player page, so creating it also creates the page's
  // folder, which must exist before the copying.
  fs::create_directories(VideoOutputPath());
  CopyTemplates("UAVideoPlayerTemplates", page);
  for (const char* name : {"video.min.js", "video-js.min.css"}) CopyTemplates(name, page.parent_path() / name);
}

bool HasFilesOf(const UaAdvertisement& ad) {
  // A file without a URL is one the ad doesn't have, so it must not count as missing.
  return std::ranges::all_of(std::array{&ad.Video, &ad.Html},
                             [](const UaFileInfo* file) { return file->Url.empty() || IsCached(*file); });
}

// Includes subfolders, and throws if the folder doesn't exist.
int64_t GetDirectorySize(const fs::path& folder) {
  int64_t size = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) size += static_cast<int64_t>(entry.file_size());
  }
  return size;
}

void CheckAndCleanAdsDirectory(int64_t limit) try {
  if (!fs::exists(VideoOutputPath())) return;
  const int64_t size = GetDirectorySize(VideoOutputPath());
  if (size < limit) return;
  DebugUtil::Log("[UaSdk] Video output path size {0}MB exceed limits {1}MB.", size / kMebibyte, limit / kMebibyte);
  // Going down to half leaves room for new downloads before the limit is reached again: at 200 MB,
  // the target is 100 MB.
  CleanOldFilesUntilUnderLimit(VideoOutputPath(), size, limit / 2);
} catch (const std::exception& error) {
  DebugUtil::LogError("Check and clean ads directory failed: {0}", error);
}

void DownloadWithRetry(const std::shared_ptr<UaAdvertisementDownloadTask>& task, int retryCount) {
  // Changes the task's own list. An entry with an empty name is not seen as cached and would be
  // requested, so the list should hold real files only.
  std::erase_if(task->WaitDownloads, IsCached);
  if (!task->WaitDownloads.empty())
    DebugUtil::Log("[UaSdk] Start downloading advertisement " + task->Advertisement->Id);
  UaSdkUtility::StartRoutine(FetchAll(task, retryCount));
}

}  // namespace velmora::UA::UaCreativeCache
