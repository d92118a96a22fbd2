#pragma once

#include <string>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/data/fields.h"
#include "engine/scene/scene_fields.h"
#include "home/rooms/view/anim_item_effect.h"

// What a room's scene is made of. It comes as four files, each of which lists nodes and their items by id.
namespace velmora {

// A member's name is also that of its file.
NAMED_ENUM(HomeViewConfigType, Base = 1, Offset = 2, OldFur = 4, Anim = 8);

struct BaseItemCfg {
  // Also the name of its layout in the room's folder.
  std::string id;
  std::vector<int> renderQueue;

  FIELDS(BaseItemCfg, id, renderQueue);
};

struct BaseNodeCfg {
  int64_t id = 0;
  std::vector<BaseItemCfg> items;
  int renderQueue = 0;
  bool renderQueueDisable = false;

  FIELDS(BaseNodeCfg, id, items, renderQueue, renderQueueDisable);
};

// An anchor, which applies always or while the item named by `key` is shown.
struct OffsetInfoCfg {
  std::string key;
  Vec2 value{0};

  FIELDS(OffsetInfoCfg, key, value);
};

struct OffsetItemCfg {
  std::string id;
  // The last that applies wins.
  std::vector<OffsetInfoCfg> pos;

  FIELDS(OffsetItemCfg, id, pos);
};

struct OldFurItemCfg {
  std::string id;
  bool isOld = false;

  FIELDS(OldFurItemCfg, id, isOld);
};

struct AnimItemCfg {
  std::string id;
  // A clip set in RoomRes/Animations.
  std::string controller;
  std::vector<AnimItemEffect> effects;

  FIELDS(AnimItemCfg, id, controller, effects);
};

template <class Item>
struct ViewNodeCfg {
  int64_t id = 0;
  std::vector<Item> items;

  FIELDS(ViewNodeCfg, id, items);
};
using OffsetNodeCfg = ViewNodeCfg<OffsetItemCfg>;
using OldFurNodeCfg = ViewNodeCfg<OldFurItemCfg>;
using AnimNodeCfg = ViewNodeCfg<AnimItemCfg>;

template <class NodeCfg>
struct ViewFileCfg {
  std::vector<NodeCfg> nodes;

  FIELDS(ViewFileCfg, nodes);
};
using BaseCfg = ViewFileCfg<BaseNodeCfg>;
using OffsetCfg = ViewFileCfg<OffsetNodeCfg>;
using OldFurCfg = ViewFileCfg<OldFurNodeCfg>;
using AnimCfg = ViewFileCfg<AnimNodeCfg>;

struct CutOffsetItemCfg {
  std::string key;
  Vec2 pos{0};

  FIELDS(CutOffsetItemCfg, key, pos);
};

struct CutOffsetCfg {
  std::vector<CutOffsetItemCfg> items;

  FIELDS(CutOffsetCfg, items);
};

// All that the files say of one item. What a file leaves out is empty.
struct RoomItemCfg {
  std::string id;
  BaseItemCfg baseItemCfg = {};
  OffsetItemCfg offsetItemCfg = {};
  OldFurItemCfg oldFurItemCfg = {};
  AnimItemCfg animItemCfg = {};
};

// The same of one node.
struct RoomNodeCfg {
  int64_t id = 0;
  BaseNodeCfg baseNodeCfg = {};
  OffsetNodeCfg offsetNodeCfg = {};
  OldFurNodeCfg oldFurNodeCfg = {};
  AnimNodeCfg animNodeCfg = {};
  std::vector<RoomItemCfg> ItemCfgs = {};
};

// The files of one room, merged. The base file alone decides which nodes and items there are, and their order.
class HomeViewConfig {
 public:
  // Reads the kinds in the mask from the folder. "Base_PROJECT" takes the place of "Base", and so on. Throws JsonError.
  HomeViewConfig(int viewType, const std::string& path, const std::string& projectName);

  int viewType;
  std::vector<RoomNodeCfg> roomNodes;
  BaseCfg baseCfg;
  OffsetCfg offsetCfg;
  OldFurCfg oldFurCfg;
  AnimCfg animCfg;
};

}  // namespace velmora
