/*
 * Checks LoadingController::DownloadedShare against a table of download lists, each built with the
 * byte counts it should read. The share is the bytes fetched over the bytes wanted, and there is
 * none when no unfinished download has a known size.
 */
#include <gtest/gtest.h>

#include "app/loading/loading_controller.h"
#include "assets/downloads/download_info.h"

namespace velmora {
namespace {

DownloadInfoPtr Download(int downloaded, int size) {
  auto info = std::make_shared<DownloadInfo>("file", "", DownloadCallback());
  info->downloadedSize = downloaded;
  info->downloadSize = size;
  return info;
}

TEST(LoadingBar, FollowsTheBytesOfTheDownloadsStillRunning) {
  // A finished download leaves both sums: in the fourth row 100 of 100 drops out and 50 / 200
  // gives 0.25, where counting it would give 150 / 300.
  const struct {
    std::vector<DownloadInfoPtr> downloads;
    std::optional<float> share;
  } cases[] = {
      {{Download(0, 0), Download(0, 0)}, std::nullopt},
      {{Download(100, 100), Download(0, 0)}, std::nullopt},
      {{Download(50, 100), Download(0, 300)}, 50.0f / 400},
      {{Download(100, 100), Download(50, 200), Download(0, 0)}, 0.25f},
      {{Download(900, 1000), Download(0, 9000)}, 0.09f},
  };
  for (const auto& [downloads, share] : cases) {
    const auto got = LoadingController::DownloadedShare(downloads);
    ASSERT_EQ(got.has_value(), share.has_value()) << downloads.size();
    if (share) EXPECT_FLOAT_EQ(*got, *share);
  }
}

}  // namespace
}  // namespace velmora
