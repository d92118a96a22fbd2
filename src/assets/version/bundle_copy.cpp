#include "assets/version/bundle_copy.h"

#include <filesystem>

#include "assets/asset_utils.h"
#include "assets/file_path_tools.h"
#include "engine/core/log.h"

namespace velmora {

Routine CopyBundles(std::string sourceFolder, std::string targetFolder, std::vector<std::string> names,
                    Action<const std::exception&> onError, bool clearTarget) {
  Log::Info(targetFolder);
  if (clearTarget && std::filesystem::exists(targetFolder)) AssetUtils::Empty(targetFolder);
  for (const std::string& name : names) {
    const std::string source = fmt::format("{}/{}.ab", sourceFolder, name);
    try {
      if (!FilePathTools::IsSafeRelativePath(name)) throw std::invalid_argument("the name leaves its folder");
      FilePathTools::CopyFile(source, fmt::format("{}/{}.ab", targetFolder, name));
    } catch (const std::exception& error) {
      Log::Error("{} copy error:{}", source, error.what());
      onError(error);
    }
  }
  if (!names.empty()) co_await NextFrame();
}

}  // namespace velmora
