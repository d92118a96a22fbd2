#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configs/core/table.h"
#include "economy/items/config_sheet.h"
#include "framework/core/manager.h"
#include "liveops/core/activities/open_types.h"

// The rows that set up the mode's lobby: the caps of its popup queue, its unlock controls, its elements, where each
// activity's entrance goes, and its popup tasks.
namespace velmora::RcCtlCenter {

struct MainBase {
  int Id = 0;
  std::vector<int> GroupIds;
  // The cap of the group at the same place.
  std::vector<int> MaxTriggerCounts;
  FIELDS(MainBase, Id, GroupIds, MaxTriggerCounts);
};

struct MainControl {
  std::string Id;
  std::vector<int> UnlockType;
  std::vector<int> UnlockParam;
  std::vector<std::string> MapMode;
  FIELDS(MainControl, Id, UnlockType, UnlockParam, MapMode);
};

struct MainUI {
  std::string Id;
  int Show = 0;
  std::vector<std::string> MapMode;
  FIELDS(MainUI, Id, Show, MapMode);
};

struct MainUIEntrance {
  std::string Id;
  std::vector<std::string> Area;
  int Order1 = 0;
  int Order2 = 0;
  std::vector<std::string> MapMode;
  int IsVisible = 0;
  FIELDS(MainUIEntrance, Id, Area, Order1, Order2, MapMode, IsVisible);
};

struct MainTaskNode {
  int Id = 0;
  std::string TaskName;
  int Priority = 0;
  int Group = 0;
  FIELDS(MainTaskNode, Id, TaskName, Priority, Group);
};

inline constexpr std::string_view kMapModeMain = "Main";

}  // namespace velmora::RcCtlCenter

namespace velmora {

// The control centre's tables, each read at its first request and kept.
class RcCtlCenterConfigMgr : public Manager<RcCtlCenterConfigMgr> {
 public:
  static constexpr std::string_view kPrefix = "Configs/RcJson/Module/controlcenter_";

  const Rows<RcCtlCenter::MainBase>& MainBaseList() { return _base.All(); }
  const Rows<RcCtlCenter::MainControl>& MainControlList() { return _control.All(); }
  const Rows<RcCtlCenter::MainUI>& MainUIList() { return _ui.All(); }
  const Rows<RcCtlCenter::MainUIEntrance>& MainUIEntranceList() { return _entrance.All(); }
  const Rows<RcCtlCenter::MainTaskNode>& MainTaskNodeList() { return _taskNode.All(); }
  // Loads one of "mainbase", "maincontrol", "mainui", "mainuientrance" and "maintasknode"; any other name throws
  // std::out_of_range.
  void tryLoad(std::string_view subModule);

 private:
  ConfigSheet<RcCtlCenter::MainBase> _base{"controlcenter_mainbase"};
  ConfigSheet<RcCtlCenter::MainControl> _control{"controlcenter_maincontrol"};
  ConfigSheet<RcCtlCenter::MainUI> _ui{"controlcenter_mainui"};
  ConfigSheet<RcCtlCenter::MainUIEntrance> _entrance{"controlcenter_mainuientrance"};
  ConfigSheet<RcCtlCenter::MainTaskNode> _taskNode{"controlcenter_maintasknode"};
};

// The mode's level and unlock rules, as its lobby and activities judge them.
namespace GameUtils {
int GetLevelIdCur();
inline std::string GetMapModeCur() { return std::string(RcCtlCenter::kMapModeMain); }
inline bool IsMapCompleted(int /*mapId*/) { return true; }
bool IsLevelPass(int levelId);
bool IsLevelArrive(int levelId);
// The lobby controls' open types: 1 any level, 2 at least level p, 3 a payer (p 1) or not (p 2), 4 and 5 the least and
// the most seconds since the installation, 6 below level p. A type without its parameter fails.
bool TryCheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam, std::string& logStr);
const OpenTypeTable& LobbyOpenTypes();
}  // namespace GameUtils

}  // namespace velmora
