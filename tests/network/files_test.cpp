/*
 * Checks how downloaded files are kept, in memory and on disk, and when the network is asked
 * again. The first tests fill the two caches directly and look at what eviction leaves. The
 * NetworkFiles tests ask the file manager for one URL, run frames so that the local server can
 * answer, and compare what the callbacks heard. The memory cache and the manager are single
 * instances shared by the tests, so a test clears the memory cache when it wants the disk copy to
 * be used.
 */
#include <gmock/gmock.h>

#include "engine/core/files.h"
#include "network/files/network_file_io_manager.h"
#include "support/server_test.h"

namespace velmora {
namespace {

using testing::ElementsAre;

TEST(FileMemoryCache, EvictsTheLeastRecentlyUsedAndOnlyAsManyAsItMust) {
  auto& cache = FileMemoryCacheManager::Instance();
  const size_t limit = FileMemoryCacheManager::kMaxSingleFileMemoryCacheSize;
  const auto largest = std::make_shared<const std::string>(limit - 1, 'x');

  // A file of exactly the limit is refused, while one byte less is accepted. The second "9"
  // replaces the first and is not counted twice, so ten entries fill the cache.
  cache.AddDataToMemoryCache("huge", std::make_shared<const std::string>(limit, 'x'));
  for (const char* key : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "9"})
    cache.AddDataToMemoryCache(key, largest);
  // Read for its effect on the order: "0" becomes the latest used and "1" the oldest, so "new"
  // pushes out "1" alone and ten entries remain.
  cache.GetDataFromMemoryCache("0");
  cache.AddDataToMemoryCache("new", largest);

  for (const char* key : {"huge", "1"}) EXPECT_FALSE(cache.GetDataFromMemoryCache(key)) << key;
  for (const char* key : {"0", "2", "new"}) EXPECT_TRUE(cache.GetDataFromMemoryCache(key)) << key;
  EXPECT_EQ(cache.CurrentMemoryCacheSize(), 10 * largest->size());
}

TEST(HttpDiskCache, TrimsByAgeAndThenBySize) {
  HttpDiskCache cache(TestFolder() / "cache");
  for (const int days : {8, 3, 2, 1}) {
    const std::string key = std::to_string(days);
    cache.Store(key, {.headers = {{"ETag", "t"}}, .body = std::string(100, 'x')});
    // Done after Store, which writes the file and so would reset its time. Trim goes by this time.
    last_write_time(cache.Folder() / key, std::filesystem::file_time_type::clock::now() - std::chrono::days(days));
  }
  cache.Trim(std::chrono::days(7), 1000);
  EXPECT_TRUE(!cache.Find("8") && cache.Find("3"));
  // Three bodies of 100 bytes are over 250, so the oldest goes; the two left fit, headers
  // included.
  cache.Trim(std::chrono::days(7), 250);
  EXPECT_TRUE(!cache.Find("3") && cache.Find("2") && cache.Find("1"));
}

class NetworkFiles : public ServerTest {
 protected:
  void Ask() {
    NetworkFileIOManager::Instance().GetFileBytesWithUrl(
        server.Url() + "/res/a.png", [this](bool success, FileBytes bytes, int status) {
          // The bytes are read without a null check, so a failed download too must hand over a
          // string, an empty one.
          heard.push_back(fmt::format("{} {} {}", success, status, *bytes));
        });
  }

  std::vector<std::string> heard;
};

TEST_F(NetworkFiles, ShareADownloadAndKeepOnlyWhatSucceeded) {
  Ask();
  Step(2);
  server.Expect("a.png", {.rawBody = "picture", .headers = {{"ETag", {"v1"}}}});
  // Two requests before the next frame share one download, and both hear its 200. The 404 before
  // them was not kept, or they would not have reached the server.
  Ask();
  Ask();
  Step(2);
  // Answered from memory within the call, with status 0 because no HTTP answer was involved.
  Ask();
  EXPECT_THAT(heard, ElementsAre("false 404 ", "true 200 picture", "true 200 picture", "true 0 picture"));
  EXPECT_EQ(server.Received().size(), 2u);

  // With memory empty the disk copy is left. Its ETag goes out as if-none-match, and the 304
  // brings back the stored bytes as a success.
  FileMemoryCacheManager::Instance().ClearMemoryCache();
  server.Expect("a.png", {.httpStatus = 304});
  Ask();
  Step(2);
  EXPECT_EQ(server.Received().back().headers.at("if-none-match"), "v1");
  EXPECT_EQ(heard.back(), "true 304 picture");
}

// What was downloaded is kept in the data folder in use: a game started anew in the process on another folder neither
// finds the last one's copies nor puts its own among them.
TEST_F(NetworkFiles, KeepTheirCopiesInTheDataFolderInUse) {
  const std::filesystem::path first = Files::DataFolder();
  const std::filesystem::path second = TestFolder() / "another player";
  server.Expect("a.png", {.rawBody = "picture", .headers = {{"ETag", {"v1"}}}});
  Ask();
  Step(2);
  const auto kept = [](const std::filesystem::path& folder) {
    std::error_code absent;
    // A folder that does not exist gives the end iterator instead of throwing, so it counts as 0.
    return std::distance(std::filesystem::directory_iterator(folder / "HttpCache", absent),
                         std::filesystem::directory_iterator());
  };
  ASSERT_EQ(kept(first), 1);

  Files::SetDataFolder(second);
  // Otherwise the next request would be answered from memory and neither folder would be touched.
  FileMemoryCacheManager::Instance().ClearMemoryCache();
  server.Expect("a.png", {.rawBody = "picture", .headers = {{"ETag", {"v1"}}}});
  Ask();
  Step(2);
  Files::SetDataFolder(first);
  EXPECT_FALSE(server.Received().back().headers.contains("if-none-match"));
  EXPECT_EQ(heard.back(), "true 200 picture");
  EXPECT_EQ(kept(first), 1);
  EXPECT_EQ(kept(second), 1);
}

TEST_F(NetworkFiles, AskingWhetherAPictureIsHereLeavesItsTurnToBeEvicted) {
  auto& cache = FileMemoryCacheManager::Instance();
  auto& files = NetworkFileIOManager::Instance();
  const auto largest =
      std::make_shared<const std::string>(FileMemoryCacheManager::kMaxSingleFileMemoryCacheSize - 1, 'x');
  const auto url = [](int i) { return fmt::format("https://pictures.test/{}.png", i); };

  // Entries are put in under the key that the manager derives from the URL, so it finds them
  // without a download.
  for (int i = 0; i < 10; ++i) cache.AddDataToMemoryCache(NetworkFileIOManager::Url2Key(url(i)), largest);
  EXPECT_TRUE(files.IsImageDownloaded(url(0)));
  EXPECT_FALSE(files.IsImageDownloaded(""));
  // The eleventh entry pushes out number 0, which shows that asking did not renew its turn as a
  // read would.
  cache.AddDataToMemoryCache(NetworkFileIOManager::Url2Key(url(10)), largest);

  EXPECT_FALSE(files.IsImageDownloaded(url(0)));
  EXPECT_TRUE(files.IsImageDownloaded(url(1)));
  EXPECT_TRUE(files.IsImageDownloaded(url(10)));
}

}  // namespace
}  // namespace velmora
