#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/device.h"

namespace velmora {
namespace {

// The search path for programs, set for one test and put back after it.
class ProgramPath {
 public:
  explicit ProgramPath(const std::filesystem::path& folder) {
    if (const char* kept = std::getenv("PATH")) _kept = kept;
    setenv("PATH", folder.c_str(), 1);
  }
  ~ProgramPath() { _kept ? setenv("PATH", _kept->c_str(), 1) : unsetenv("PATH"); }
  ProgramPath(const ProgramPath&) = delete;
  ProgramPath& operator=(const ProgramPath&) = delete;

 private:
  std::optional<std::string> _kept;
};

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A desktop with nothing to open a page says so, and the game then shows the page's address; one that has the
// program hands the address to it.
TEST(DesktopDevice, OpensAnAddressOnlyWhereAProgramCanOpenIt) {
  constexpr std::string_view kPage = "https://example.com/legal/terms.html";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-opener-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::shared_ptr<Device> device = MakeDesktopDevice(/*offline=*/true, /*keepsIds=*/false);
  const ProgramPath path(folder);

  EXPECT_FALSE(device->OpenUrl(kPage)) << "no program to open it";

  const std::filesystem::path opened = folder / "opened";
  {
    std::ofstream opener(folder / "xdg-open");
    opener << "#!/bin/sh\necho \"$1\" > '" << opened.string() << ".part' && /bin/mv '" << opened.string() << ".part' '"
           << opened.string() << "'\n";
  }
  chmod((folder / "xdg-open").c_str(), 0755);
  EXPECT_TRUE(device->OpenUrl(kPage));
  for (int tries = 0; tries < 500 && !std::filesystem::exists(opened); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Read(opened), std::string(kPage) + "\n");

  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora
