#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/inhouse/ua_advertisement.h"

namespace velmora::UA {

struct UaAdvertisementDownloadTask {
  UaAdvertisementPtr Advertisement;
  std::vector<UaFileInfo> WaitDownloads;
  bool IsDownloading = false;
  bool IsCompleted = false;
  bool IsFailed = false;
};

// The player page and the downloaded creatives, which outlive the run.
namespace UaCreativeCache {

// From the data folder.
inline constexpr char kPlayerPage[] = "ua/video_player.html";
inline constexpr char kCreativeFolder[] = "ua/videos/";
inline constexpr int64_t VideoOutputDirectorySizeLimitation = 200 * 1024 * 1024;
// Of one attempt. Ads are fetched one at a time, so one whose download never ends would hold up all the others.
inline float downloadTimeoutSeconds = 120;

std::filesystem::path VideoOutputPath();
// From the last dot of the last segment, with any query; or empty.
std::string_view ExtensionOf(std::string_view url);
// The URL's MD5 digest and its extension, in characters that mean nothing special in a path or a file address.
std::string NameFor(std::string_view url);

// Makes the folders and writes the player page's files where they are missing or differ from the game's own.
void SetupTemplates();
// A cache that has reached the limit is cut down to half of it, least recently used files first.
void CheckAndCleanAdsDirectory(int64_t limit = VideoOutputDirectorySizeLimitation);
int64_t GetDirectorySize(const std::filesystem::path& folder);
// Whether every file of the ad is in the cache of the data folder in use.
bool HasFilesOf(const UaAdvertisement& ad);

// Fetches the task's missing files one by one, and marks it completed; at once if none is missing.
void DownloadWithRetry(const std::shared_ptr<UaAdvertisementDownloadTask>& task, int retryCount);

}  // namespace UaCreativeCache
}  // namespace velmora::UA
