#pragma once

#include <string>
#include <vector>

#include "economy/items/config_sheet.h"
#include "framework/core/manager.h"
#include "liveops/core/activities/activity_group.h"
#include "liveops/core/activities/open_condition.h"

// The tables of the game's own activity schedule, "Configs/RcJson/Module/activity_NAME".
namespace velmora::Activity::Custom {

// General settings; only the first row counts.
struct Base {
  int FetchCd = 0;
  // A player whose level is above it starts as no novice.
  int LevelNovice = 0;
  int AdvanceDays = 0;
  // Hours that a custom activity waits after the end of a server activity of its type that was its type's main one.
  int OpenCd = 0;

  FIELDS(Base, FetchCd, LevelNovice, AdvanceDays, OpenCd);
};

// One per activity type.
struct Define : OpenCondition {
  std::string Id;
  std::string Desc;
  int VcAndroid = 0;
  int VcIOS = 0;
  std::string Url;
  std::vector<std::string> ResFilters;
  // "Default", "Novice" or "NonNovice": for whom the server's activities of the type count.
  std::string ValidType;
  std::vector<int> OpenTypeCustom;
  std::vector<int> OpenTypeParamCustom;

  FIELDS(Define, Id, Desc, VcAndroid, VcIOS, Url, ResFilters, ValidType, OpenType, OpenTypeParam, OpenTypeCustom,
         OpenTypeParamCustom);
};

// The groups' rows are the live-ops framework's.
using Group = Activity::Group;

// One activity that the schedule may start; its id, as text, is the activity's user data.
struct Entity {
  int Id = 0;
  int GroupId = 0;
  std::string ActivityType;
  // Seconds.
  int Duration = 0;
  int DurationReward = 0;
  // "Immediately" or "NextDay".
  std::string TriggerMode;
  // Days for "NextDay"; below 2 counts as 1.
  int TriggerParam = 0;
  bool Available = false;
  // The state in which it lets the next one of its group be scheduled.
  std::string StartNextActivityState;

  FIELDS(Entity, Id, GroupId, ActivityType, Duration, DurationReward, TriggerMode, TriggerParam, Available,
         StartNextActivityState);
};

NAMED_ENUM(ValidType, Default = 0, Novice = 1, NonNovice = 2);
NAMED_ENUM(TriggerMode, Immediately = 0, NextDay = 1);
NAMED_ENUM(Status, None = 0, Novice = 1, NonNovice = 2);

}  // namespace velmora::Activity::Custom

namespace velmora::Activity {

// Loads each of the four tables at its first use and keeps it for the run; one that cannot be read is tried again.
class ActivityConfigManager : public Manager<ActivityConfigManager> {
 public:
  const Rows<Custom::Base>& BaseList() { return _base.All(); }
  const Rows<Custom::Define>& DefineList() { return _define.All(); }
  const Rows<Custom::Group>& GroupList() { return _group.All(); }
  const Rows<Custom::Entity>& EntityList() { return _entity.All(); }

 private:
  ConfigSheet<Custom::Base> _base{"activity_base"};
  ConfigSheet<Custom::Define> _define{"activity_define"};
  ConfigSheet<Custom::Group> _group{"activity_group"};
  ConfigSheet<Custom::Entity> _entity{"activity_entity"};
};

}  // namespace velmora::Activity
