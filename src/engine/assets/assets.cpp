/*
 * Passes asset references to a replaceable source function, and reads built-in resources from
 * bundles that are opened on first use and kept. Find is TryFind with a report for a miss.
 * Changing the content folder empties the bundle cache, since its entries are keyed by name
 * without the folder.
 */
#include "engine/assets/assets.h"

#include <fmt/format.h>

#include <map>
#include <utility>

#include "engine/assets/bundle.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace velmora::Assets {
namespace {

Source currentSource;
std::map<std::string, std::shared_ptr<Bundle>> builtinBundles;

std::filesystem::path& Folder() {
  static auto folder = Files::ContentFolder();
  return folder;
}

}  // namespace

Source SetSource(Source source) { return std::exchange(currentSource, std::move(source)); }

std::shared_ptr<void> TryFind(std::type_index type, std::string_view reference) {
  return currentSource ? currentSource(type, reference) : nullptr;
}

std::shared_ptr<void> Find(std::type_index type, std::string_view reference) {
  auto asset = TryFind(type, reference);
  if (!asset) EngineErrors::Report("There is no {} '{}'", AssetKinds::Of(type).extension, reference);
  return asset;
}

const std::filesystem::path& ContentFolder() { return Folder(); }

void SetContentFolder(std::filesystem::path folder) {
  Folder() = std::move(folder);
  builtinBundles.clear();
}

// The last slash parts the bundle from the asset: "UI/Icons/Close" reads "close" from
// "builtin/ui/icons.ab". A path without a slash names no bundle and gives null.
std::shared_ptr<void> LoadBuiltin(std::type_index type, std::string_view path) {
  const std::string key = Key(path);
  const size_t slash = key.rfind('/');
  if (slash == std::string::npos) return nullptr;
  const std::string name = key.substr(0, slash) + ".ab";
  std::shared_ptr<Bundle>& bundle = builtinBundles[name];
  // A bundle that failed to open leaves a null entry, so the next call tries the file again.
  if (!bundle) bundle = Bundle::Open(Folder() / "builtin" / name, name);
  return bundle ? bundle->Load(type, key.substr(slash + 1)) : nullptr;
}

std::string Key(std::string_view path) {
  std::string key(path);
  for (char& character : key) {
    if (character == '\\') character = '/';
    // Other bytes stay as they are, and the length never changes, which Bundle::Read relies on.
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  }
  return key;
}

}  // namespace velmora::Assets
