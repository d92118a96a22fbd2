/*
 * Turns asset paths or a whole group into a list of files to update, by asking the VersionManager
 * for each and tagging every answer with its group.
 */
#include "assets/downloads/level_res_visiter.h"

#include <filesystem>

#include "assets/version/version_manager.h"
#include "engine/assets/assets.h"

namespace velmora::LevelResVisiter {
namespace {

void AddFiles(std::vector<FileInfo>& files, const std::string& group, const std::string& bundle) {
  for (const auto& [key, md5] : VersionManager::Instance().GetUpdateFilesDict(group, bundle))
    files.push_back({group, key, md5});
}

}  // namespace

std::vector<FileInfo> CheckNeedUpdateFile(const OrderedMap<std::string, std::string>& groupsByPath) {
  std::vector<FileInfo> files;
  for (const auto& [path, group] : groupsByPath) {
    // Only the extension changes before the path becomes a key: "ui/shop.prefab" is looked up as
    // "ui/shop.ab".
    AddFiles(files, group, Assets::Key(std::filesystem::path(path).replace_extension("ab").string()));
  }
  return files;
}

std::vector<FileInfo> CheckNeedUpdateFile(const std::string& groupName) {
  std::vector<FileInfo> files;
  AddFiles(files, groupName, "");
  return files;
}

}  // namespace velmora::LevelResVisiter
