#pragma once

#include <optional>

#include "configs/core/table.h"

// The tables of "configs/room".
namespace velmora {

struct TableRoom : TableBase {
  int roomResId = 0;
  int keyType = 0;
  bool isComingSoon = false;
  std::string roomName;
  int chestId = 0;
  int soundId = 0;
  std::string mapImgComplete;
  std::string mapImgUndone;

  FIELDS(TableRoom, id, roomResId, keyType, isComingSoon, roomName, chestId, soundId, mapImgComplete, mapImgUndone);
};

// One piece of a room that can be bought.
struct TableRoomNode : TableBase {
  std::vector<int> nextNode;
  // Absent for a node that no other opens; empty for one that opens as soon as its room is built.
  std::optional<std::vector<int>> preNode;
  std::vector<int> choiceHideNodes;
  int roomId = 0;
  bool isOpen = false;
  bool isClear = false;
  bool oneTimeClean = false;
  int unLockResType = 0;
  int unLockPrice = 0;
  int sound = 0;
  int oneTimeSound = 0;
  std::string nameKey;
  std::string iconResName;
  std::string decoraResName;
  bool isRvGet = false;
  std::vector<std::string> showNodes;
  std::vector<std::string> hideNodes;
  int orderLayer = 0;
  float focusX = 0;
  float focusY = 0;
  float focusScale = 0;
  int starSfx = 0;

  FIELDS(TableRoomNode, id, nextNode, preNode, choiceHideNodes, roomId, isOpen, isClear, oneTimeClean, unLockResType,
         unLockPrice, sound, oneTimeSound, nameKey, iconResName, decoraResName, isRvGet, showNodes, hideNodes,
         orderLayer, focusX, focusY, focusScale, starSfx);
};
struct TableReplaceRoomNode : TableRoomNode {};
struct TableRoomNodeFix : TableRoomNode {};

// When each node appears in a finished room's animation.
struct TableRoomAnimTimeLine : TableBase {
  int roomId = 0;
  int starSfx = 0;
  int showTime = 0;
  std::vector<float> showTimeLine;
  std::vector<int> showRoomNode;
  int sound = 0;

  FIELDS(TableRoomAnimTimeLine, id, roomId, starSfx, showTime, showTimeLine, showRoomNode, sound);
};

struct TableRoomChapter : TableBase {
  std::vector<int> roomIds;

  FIELDS(TableRoomChapter, id, roomIds);
};
struct TableCollectRoomChapter : TableRoomChapter {};

struct TableRoomNodeLevel : TableBase {
  std::vector<int> levels;

  FIELDS(TableRoomNodeLevel, id, levels);
};

}  // namespace velmora
