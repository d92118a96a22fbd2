/*
 * Builds resource paths from the constants of the header and turns group values into their names.
 * The functions only put text together and do not look whether anything exists at the path. Folder
 * paths start from the content folder, while audio, map and prefab paths are relative.
 */
#include "assets/core/path_manager.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"

namespace velmora {

std::string AssetBundleEnum::GroupNames(GroupEnum group) {
  // Indexed by the enum's value, so the order must match GroupEnum: Room is 3 and gives "Scene". A
  // value past the end makes at() throw.
  static constexpr std::array kNames = {
      "CommonRes",    "UI",         "Data",       "Scene",   "LocalSpriteAtlas", "RemoteSpriteAtlas",
      "RemoteConfig", "RoomSounds", "Decoration", "Wardell", "Common",           "Asmr",
      "Avatar",       "Robot",      "TMatch"};
  return kNames.at(static_cast<size_t>(group));
}

namespace PathManager {
namespace {

std::string AudioPathBelow(std::string_view root, std::string_view prefix, std::string_view name) {
  const size_t slash = name.find('/');
  if (slash == name.npos) return fmt::format("{}/{}/{}", root, prefix, name);
  // Keeps at most two parts of the name: "BGM/intro/loop" becomes "BGM/intro", and "BGM/intro"
  // stays whole because the second search finds nothing. A plain "intro" took the branch above and
  // got the prefix.
  return fmt::format("{}/{}", root, name.substr(0, name.find('/', slash + 1)));
}

}  // namespace

std::string assetBundleOutPath() { return Assets::ContentFolder() / "AssetBundleOutNew" / targetName; }
std::string dynAssetBundlePath() { return assetBundleOutPath() + '/' + dynSubPath; }
std::string dynPathFilePath() { return dynAssetBundlePath() + '/' + dynPathFile; }
std::string streamingPath_Platform() { return Assets::ContentFolder() / targetName; }
std::string streamingAssetsPath_Platform() { return streamingPath_Platform(); }
std::string streamingAssetsPath_Platform_ForWWWLoad() { return streamingPath_Platform(); }

std::string AudioPath(std::string_view prefix, std::string_view audioName) {
  return AudioPathBelow("Audios", prefix, audioName);
}

std::string ScrewAudioPath(std::string_view prefix, std::string_view audioName) {
  return AudioPathBelow("ScrewExport/Audios", prefix, audioName);
}

std::string MapPath(int mapId) { return fmt::format("{}/Map{}", uiPrefabPathUnderExport, mapId); }
// Map 3 gives "Audios/BGM/bgm_map3".
std::string MapAudioPath(int mapId) { return AudioPath("BGM", fmt::format("bgm_map{}", mapId)); }
std::string CommonPrefab(std::string_view name) { return fmt::format("{}/{}", CommonPrefabPrefix, name); }
std::string HomePrefabs(std::string_view name) { return fmt::format("{}/Home/{}", uiPrefabPathUnderExport, name); }

}  // namespace PathManager
}  // namespace velmora
