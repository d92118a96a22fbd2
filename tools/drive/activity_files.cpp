#include "drive/activity_files.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "framework/settings/file_path_tools.h"

namespace velmora::DriveActivityFiles {
namespace {

namespace fs = std::filesystem;

fs::path Published() { return Assets::ContentFolder() / "server" / FilePathTools::kTargetName / "activities"; }

}  // namespace

std::vector<std::string> Names(std::string_view group) {
  std::vector<std::string> names;
  const std::string list = Files::Read(Published() / (std::string(group) + ".files"));
  for (const std::string& line : Strings::Split(list, '\n')) {
    std::string name(Strings::Trim(line));
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> Lay(std::string_view group) {
  const std::vector<std::string> names = Names(group);
  for (const std::string& name : names) {
    const std::string bundle = FilePathTools::GetBundleLoadPath(FilePathTools::ActivityFileBundle(name));
    fs::create_directories(fs::path(bundle).parent_path());
    // A link stands in for the copy that a download makes. The game's own download of the same file may put it in
    // place between the look and the link; either holds the same bytes.
    if (!fs::exists(bundle)) {
      std::error_code error;
      fs::create_symlink(Published() / name, bundle, error);
      if (error && !fs::exists(bundle)) throw fs::filesystem_error("cannot lay an activity's file", bundle, error);
    }
    // Both the tile game's marker and the 3D mode's.
    for (const std::string_view marker : {".ab", ".dy"}) {
      Files::Write(FilePathTools::GetBundleLoadPath(FilePathTools::ActivityFileMarker(name, marker)), "");
    }
  }
  return names;
}

void LayAll() {
  if (!fs::exists(Published())) return;
  for (const auto& entry : fs::directory_iterator(Published())) {
    if (entry.path().extension() == ".files") Lay(entry.path().stem().string());
  }
}

}  // namespace velmora::DriveActivityFiles
