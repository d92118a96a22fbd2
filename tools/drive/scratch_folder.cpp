#include "drive/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <system_error>

namespace velmora {
namespace {

std::set<std::filesystem::path>& Live() {
  static std::set<std::filesystem::path> folders;
  return folders;
}

std::terminate_handler& ReportFailure() {
  static std::terminate_handler handler = nullptr;
  return handler;
}

[[noreturn]] void RemoveAllAndFail() {
  for (const std::filesystem::path& folder : Live()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  if (ReportFailure()) ReportFailure()();
  std::abort();
}

}  // namespace

// Named by the process alone, a folder that a killed run left would be taken up by a later run that the process id
// came round to, profile and downloads and all, and removed from under whichever of the two ended first.
ScratchFolder::ScratchFolder(std::string_view name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
  _path = std::move(pattern);
  [[maybe_unused]] static const bool watching = [] {
    ReportFailure() = std::set_terminate(&RemoveAllAndFail);
    return true;
  }();
  Live().insert(_path);
}

ScratchFolder::~ScratchFolder() {
  Live().erase(_path);
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace velmora
