#pragma once

#include <string>

#include "engine/data/fields.h"

namespace velmora::Activity {

// A row of the triple-match mode's table of activity groups.
struct Group {
  int Id = 0;
  // Days of logging in before the group's activities may start.
  int UnlockDays = 0;
  // "Default", "Novice" or "NonNovice".
  std::string ValidType;
  // Not 0 if the group counts when asking whether all of its type are complete.
  int NoviceDepend = 0;

  FIELDS(Group, Id, UnlockDays, ValidType, NoviceDepend);
};

}  // namespace velmora::Activity
