/*
 * Copies a list of bundles one after another into a target folder, as a coroutine. Each name is
 * checked, a folder in its way is removed, and the file is copied without a flush. The paths that
 * succeeded are collected and flushed in one batch at the end. The caller learns of failures
 * through onError alone, so it must note there whether the whole set arrived.
 */
#include "assets/version/bundle_copy.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "assets/core/asset_utils.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {

Routine CopyBundles(std::string sourceFolder, std::string targetFolder, std::vector<std::string> names,
                    Action<const std::exception&> onError, bool clearTarget) {
  Log::Info(targetFolder);
  if (clearTarget && std::filesystem::exists(targetFolder)) AssetUtils::Empty(targetFolder);
  // Flushed together once all are copied, before the caller records the export as done.
  std::vector<std::filesystem::path> copies;
  // A set, so that many bundles in one folder cost a single flush of that folder.
  std::set<std::filesystem::path> folders;
  for (const std::string& name : names) {
    const std::string source = fmt::format("{}/{}.ab", sourceFolder, name);
    try {
      // This comes before the target path is touched, because the next step may delete a whole
      // tree there.
      if (!FilePathTools::IsSafeRelativePath(name)) throw std::invalid_argument("the name leaves its folder");
      const std::filesystem::path copy = fmt::format("{}/{}.ab", targetFolder, name);
      // A folder in the bundle's place would refuse it at every start.
      std::error_code kind;
      if (std::filesystem::is_directory(std::filesystem::symlink_status(copy, kind))) std::filesystem::remove_all(copy);
      FilePathTools::CopyOrShareFile(source, copy, /*flush=*/false);
      copies.push_back(copy);
      folders.insert(copy.parent_path());
      Faults::Reach(Faults::Step::Updated, name);
    } catch (const std::exception& error) {
      Log::Error("{} copy error:{}", source, error.what());
      onError(error);
    }
  }
  // A new file's name is kept in its folder, so the folders are flushed as well, after the files.
  copies.insert(copies.end(), folders.begin(), folders.end());
  if (const std::error_code error = Files::Flush(copies)) {
    const std::system_error failure(error, "the copies cannot be flushed to the disk");
    Log::Error(failure.what());
    onError(failure);
  }
  if (!names.empty()) co_await NextFrame();
}

}  // namespace velmora
