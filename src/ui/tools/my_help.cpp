/*
 * Helpers for cloning nodes and for finding and writing files. Bad input to the cloning and
 * searching functions is logged and gives an empty result. The searches for files share
 * FilesBelow, whose order decides which of several files with the same name is found.
 */
#include "ui/tools/my_help.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace velmora::myHelp {
namespace {

namespace fs = std::filesystem;

constexpr auto kBadPath = "目标路径不对";

bool CheckFolder(const fs::path& folder) {
  const bool exists = fs::is_directory(folder);
  if (!exists) Log::Info(kBadPath);
  return exists;
}

// Directory iterators promise no order, so the paths are sorted. Files directly in the folder come
// first: "b.txt" precedes "a/c.txt".
std::vector<std::string> FilesBelow(const fs::path& folder) {
  if (!CheckFolder(folder)) return {};
  std::vector<std::string> own;
  std::vector<std::string> deeper;
  for (fs::recursive_directory_iterator entry(fs::absolute(folder)), end; entry != end; ++entry) {
    if (entry->is_regular_file()) (entry.depth() == 0 ? own : deeper).push_back(entry->path());
  }
  std::ranges::sort(own);
  std::ranges::sort(deeper);
  own.insert(own.end(), deeper.begin(), deeper.end());
  return own;
}

}  // namespace

Ref<Node> CloneAndSetParent(Node* target, Node* parent) {
  if (target && parent) return target->Clone(parent);
  // With both missing, the message names the target.
  Log::Error(target ? "parent为空" : "CloneTarget为空");
  return nullptr;
}

Ref<Node> CloneAndSetParent(Node* target, Node* parent, Vec3 localPosition, Quat rotation, Vec3 localScale) {
  const auto copy = CloneAndSetParent(target, parent);
  if (!copy) return nullptr;
  copy->SetRotation(rotation);
  copy->SetLocalScale(localScale);
  copy->SetLocalPosition(localPosition);
  return copy;
}

void ClearChildsImmediate(Node* node) {
  if (!node) return;
  for (const auto& child : node->Children()) DestroyNow(child);
}

std::vector<std::string> GetAllFile(const fs::path& folder) {
  std::vector<std::string> files = FilesBelow(folder);
  // The whole path is tested, so files below a folder with ".meta" in its name are left out too.
  std::erase_if(
      files, [](const auto& file) { return Strings::Contains(file, ".DS_Store") || Strings::Contains(file, ".meta"); });
  return files;
}

std::vector<std::string> GetAllDirectory(const fs::path& folder) {
  if (!CheckFolder(folder)) return {};
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(fs::absolute(folder))) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::ranges::sort(folders);
  return folders;
}

void CreateFile(const fs::path& folder, std::string_view fileName, std::string_view text) {
  // Only the file name is lowered, not the folder: "Notes.TXT" is written as "notes.txt".
  Files::Write(folder / Strings::ToLower(fileName), std::string(text) + '\n');
}

std::string FindAndGetFilePath(std::string_view fileName, const fs::path& folder) {
  if (fileName.empty()) {
    Log::Info(kBadPath);
    return {};
  }
  for (const std::string& file : FilesBelow(folder)) {
    // The comparison is exact, so a file from CreateFile must be sought by its lower-case name.
    if (fs::path(file).filename() == fileName) return file;
  }
  return {};
}

std::string GetAssetRelativePathFormFullPath(std::string_view fullPath) {
  return Strings::Replace(Strings::Replace(fullPath, "\\", "/"), Files::ContentFolder().string() + "/", "");
}

}  // namespace velmora::myHelp
