#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/fields.h"
#include "modes/screw/core/utils/client_utils.h"

namespace velmora::ScrewScripts {

NAMED_ENUM(EScrewShape, Normal = 0, Star = 1, Heart = 2, Triangle = 3);
NAMED_ENUM(EAdditionalPlayType, None = 0, Rope = 1, Ice = 2, Switch = 3, Bomb = 4, ChainLock = 5, Lock = 6, LockKey = 7,
           ChainLink = 8, SwapRope = 9);
NAMED_ENUM(EGameMode, Normal = 0, TimeLimit = 1);
// A level file without a difficulty holds 0, which is neither.
NAMED_ENUM(EGameDifficulty, Normal = 1, Difficult = 2);

// One hole of a box: the only head it takes.
struct ScrewBoxHoleData {
  EScrewShape screwShape = EScrewShape::Normal;

  FIELDS(ScrewBoxHoleData, screwShape);
};

struct ScrewBoxData {
  int index = 0;
  int colorType = 0;
  std::vector<ScrewBoxHoleData> screwBoxHoleDatas;

  FIELDS(ScrewBoxData, index, colorType, screwBoxHoleDatas);
};

struct ScrewData {
  int id = 0;
  int layerIndex = 0;
  EScrewShape screwShape = EScrewShape::Normal;
  int colorType = 0;
  SimpleVector2 worldPos;
  std::vector<EAdditionalPlayType> holdAdditionalPlayTypes;
  int connectScrewId_Rope = -1;
  int connectScrewId_SwapRope = -1;
  std::vector<int> connectScrewIdList_Chain;
  int connectScrewId_Key2Lock = -1;
  int connectScrewId_Lock2Key = -1;
  int bombStep = -1;
  bool switchInitState = false;

  FIELDS(ScrewData, id, layerIndex, screwShape, colorType, worldPos, holdAdditionalPlayTypes, connectScrewId_Rope,
         connectScrewId_SwapRope, connectScrewIdList_Chain, connectScrewId_Key2Lock, connectScrewId_Lock2Key, bombStep,
         switchInitState);

  // The screw's colour from the palette, opaque; a colour index outside it is logged and gives transparent black.
  Color GetScrewColor() const;
  bool Holds(EAdditionalPlayType kind) const;
};

struct PanelData {
  int id = 0;
  int layerIndex = 0;
  int colorType = 0;
  std::vector<ScrewData> screwDatas;
  SimpleVector2 worldPos;
  float worldRotZ = 0;
  std::string panelShapeSpriteName;
  // Path index -> points in the panel's own units.
  std::map<int, std::vector<SimpleVector2>> colliderPoints;

  FIELDS(PanelData, id, layerIndex, colorType, screwDatas, worldPos, worldRotZ, panelShapeSpriteName, colliderPoints);
};

struct LayerData {
  int layerIndex = 0;
  std::vector<PanelData> panelDatas;
  std::vector<ScrewData> emptyScrewDatas;

  FIELDS(LayerData, layerIndex, panelDatas, emptyScrewDatas);
};

struct LevelDataNew {
  int levelId = 0;
  int emptyHoleInitCount = 0;
  EGameDifficulty difficulty{};
  EGameMode gameMode = EGameMode::Normal;
  int limitTime = 0;
  std::vector<ScrewBoxData> screwBoxDatas;
  std::vector<LayerData> layerDatas;

  FIELDS(LevelDataNew, levelId, emptyHoleInitCount, difficulty, gameMode, limitTime, screwBoxDatas, layerDatas);
};

// The ten screw colours, by colour index: the colour a swap rope takes from each of its screws. The pictures of screws
// and boxes are chosen by the index and painted in colours of their own, set further apart.
inline constexpr const char* kScrewColors[] = {"#47EE6F", "#2DDAFF", "#FFE900", "#5997FF", "#D06BFF",
                                               "#FF1C1C", "#FF51E9", "#A85AFF", "#FF6F30", "#7E7E7E"};

// Nothing when the text is not JSON or not an object.
std::optional<LevelDataNew> ReadLevelData(std::string_view text);
// How far from the board's middle its panels' outlines reach across, in world units.
float BoardHalfWidth(const LevelDataNew& level);
// The lowest that the board's panels' outlines and screws' heads reach, in world units; infinity for a board with no
// panels.
float BoardFoot(const LevelDataNew& level);
// The level file of that id from the content, or nothing.
std::optional<LevelDataNew> LoadLevelData(int fileId);
std::string LevelDataPath(int fileId);

// Two decimals, rounding down: 12.345 -> 12.34, -0.005 -> -0.01.
float FloorRotation(float degrees);

}  // namespace velmora::ScrewScripts
