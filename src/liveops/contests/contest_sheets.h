#pragma once

#include <string>

#include "liveops/core/activities/activity_sub_modules.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/core/config_hub/module_rows.h"

// Rows that several contests' settings modules share.
namespace velmora::ContestSheets {

// The first row chooses the contest's settings.
using Mapping = ActivityMapping;

// A robot's name.
struct PlayerName {
  int Id = 0;
  std::string NameRobot;

  FIELDS(PlayerName, Id, NameRobot);
};

// A contest's settings module that begins with the mapping, its own config rows and the robots' names; the module
// adds the sheets that follow.
template <class Self, class Config>
struct ContestModule : MappedModule<Self, Config> {
  explicit ContestModule(ModuleDescription description) : MappedModule<Self, Config>(std::move(description)) {
    this->template AddSheet<PlayerName>("PlayerName");
  }
};

// What a contest's own entry in the activity list carries: a sheet that nothing reads.
using PublicConfigSheets = velmora::PublicConfigSheets;

}  // namespace velmora::ContestSheets
