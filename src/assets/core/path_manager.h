/*
 * Gathers the resource groups, the fixed folders and the path patterns in one place, so that
 * loaders agree on where things lie. Plain constants are used as they stand, patterns have a
 * numbered placeholder to be formatted with an id, and the functions join constants with a name or
 * number. Changing a constant that a function uses, such as the prefab folder, moves the paths it
 * builds too.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"

namespace velmora {

// The values run from 0 without gaps and serve as indexes into the table in GroupNames, so a new
// group needs its name at the same position there.
enum class GroupEnum {
  CommonRes,
  UI,
  Data,
  // Its name in the version file is "Scene", not "Room".
  Room,
  LocalSpriteAtlas,
  RemoteSpriteAtlas,
  RemoteConfig,
  RoomSounds,
  Decoration,
  Wardell,
  Common,
  Asmr,
  Avatar,
  Robot,
  TMatch,
};

namespace AssetBundleEnum {

// The group's name in the version file. That of a content group is followed by the content's id.
std::string GroupNames(GroupEnum group);

}  // namespace AssetBundleEnum

// The value type of DicPathFile, found there by the resource's name.
struct ResProp {
  std::string BatchName;
  std::string path;  // Below the folder of the dynamic resources.
  FIELDS(ResProp, BatchName, path);
};

// Where the dynamic decoration resources lie, by their names in lower case.
struct PathFile {
  OrderedMap<std::string, ResProp> DicPathFile;
  OrderedMap<std::string, std::string> DicPathFileOther;
};

// The folders, file names and path patterns of the game's resources.
namespace PathManager {

// The last folder of both the streaming path and the bundle output path, so it has to match the
// folder's name on disk.
inline constexpr char targetName[] = "android";
// A second name for the same array, not a copy.
inline constexpr auto& TargetName = targetName;
inline constexpr char AdDataConfigPath[] = "Configs/ConfigAdReward/configadreward";
inline constexpr char dynSubPath[] = "DynRes";
// dynPathFilePath joins it to the folders above, which ends in
// "AssetBundleOutNew/android/DynRes/pathfile.json".
inline constexpr char dynPathFile[] = "pathfile.json";
inline constexpr char staticPathFile[] = "pathfileother.json";
// Has no slash at its end: MapPath and HomePrefabs add one themselves.
inline constexpr char uiPrefabPathUnderExport[] = "Prefabs";
inline constexpr char uiAsmr[] = "Asmr/Prefabs";
inline constexpr char DummyMaterialBundleName[] = "dummyMaterial";
// Ends in a slash, so a name can be appended directly, unlike with uiPrefabPathUnderExport.
inline constexpr char SaffrelPrefabPrefix[] = "Prefabs/";
inline constexpr char FriendHeadPath[] = "Prefabs/Common/FriendHead";
inline constexpr char SystemMailItemPath[] = "Prefabs/Common/FBMailBoxItem2";
inline constexpr char FriendMailItemPath[] = "Prefabs/Common/FBMailBoxItem";
inline constexpr char ActivityRoomItemPath[] = "Prefabs/ActivityRoom";
inline constexpr char EffectPath[] = "Prefabs/Effect";
inline constexpr char AnimationPrefix[] = "Animations/Character";
inline constexpr char ParticalSystemsCommon[] = "ParticalSystems/Common";
inline constexpr char MaterialsCommon[] = "Materials/UIMaterials";
inline constexpr char MaterialUIEffect[] = "Materials/UIEffect";
inline constexpr char MaterialSaffrel[] = "Materials/Saffrel";
inline constexpr char Configs[] = "Configs";
inline constexpr char CommonPrefabPrefix[] = "Prefabs/Common";
inline constexpr char CommonBuildingAnimator[] = "Video/BuildingAnimator";
// Each entry ends in a slash, ready for a prefab's name.
inline constexpr std::array UIPrefabPath = {"ZoderurAzedozo/", "ZoderurAzedozo/RcSystem/", "ZoderurAzedozo/RcBusiness/",
                                            "ZoderurAzedozo/RcMain/"};

inline constexpr char jsonConfigPath[] = "configs/home";
// The room patterns take the room's resource id.
inline constexpr char ROOM_NODE_JSON[] = "RoomRes/Configs/Room/Room{0}";
// Id 12 gives "RoomRes/Prefabs/Room/Room12".
inline constexpr char ROOM_PREFAB_PATH[] = "RoomRes/Prefabs/Room/Room{0}";
inline constexpr char ROOM_CONFIG_PATH[] = "RoomRes/Configs/Room/Room{0}";
inline constexpr char ROOM_SOUNDS_PATH[] = "Audios/Sound{0}";
// This folder and the two after it have no placeholder, so they are the same for every room.
inline constexpr char ROOM_ANIM_PATH[] = "RoomRes/Animations";
inline constexpr char ROOM_EFFECT_PATH[] = "RoomRes/Prefabs/effect";
inline constexpr char ROOM_MATERIAL_COMMON_PATH[] = "RoomRes/materials/common";
inline constexpr char ROOM_MATERIAL_PATH[] = "RoomRes/Materials/Room{0}";
// The Hd and Sd patterns differ only in the last folder. For id 7 this gives
// "RoomRes/SpriteAtlas/Remote/7/Hd", and the icon pattern below gives
// "RoomRes/SpriteAtlas/Remote/Icon7/Hd".
inline constexpr char ROOM_ATLAS_HD[] = "RoomRes/SpriteAtlas/Remote/{0}/Hd";
inline constexpr char ROOM_ATLAS_SD[] = "RoomRes/SpriteAtlas/Remote/{0}/Sd";
inline constexpr char ROOM_ICONATLAS_HD[] = "RoomRes/SpriteAtlas/Remote/Icon{0}/Hd";
inline constexpr char ROOM_ICONATLAS_SD[] = "RoomRes/SpriteAtlas/Remote/Icon{0}/Sd";
// Takes a map's number and not a room's id: 3 gives "Configs/Saffrel/Map3Config".
inline constexpr char MAP_CONFIG_PATH[] = "Configs/Saffrel/Map{0}Config";
inline constexpr char ROOM_COMMON_MATERIAL_PATH[] = "RoomRes/Materials/Common";
inline constexpr char COLOR_ORIGIN_PATH[] = "Color/ColorOrigin/{0}";
inline constexpr char COLOR_RES_PATH[] = "Color/ColorRes/{0}";
inline constexpr char COLOR_THUMBNAILS_PATH[] = "Color/ColorThumbnails/{0}";

// Below the folder of the content that came with the program.
std::string assetBundleOutPath();
// Each of these two builds on the function before it, so a change to the output folder carries
// through to both.
std::string dynAssetBundlePath();
std::string dynPathFilePath();
std::string streamingPath_Platform();
std::string streamingAssetsPath_Platform();
std::string streamingAssetsPath_Platform_ForWWWLoad();

// A name with a slash brings its own prefix.
std::string AudioPath(std::string_view prefix, std::string_view audioName);
// Follows the same rule as AudioPath, below "ScrewExport/Audios" instead of "Audios".
std::string ScrewAudioPath(std::string_view prefix, std::string_view audioName);
// Map 3 gives "Prefabs/Map3".
std::string MapPath(int mapId);
std::string MapAudioPath(int mapId);
std::string CommonPrefab(std::string_view name);
std::string HomePrefabs(std::string_view name);

}  // namespace PathManager
}  // namespace velmora
