/*
 * Holds the rules for single rows of the level, timeline and action tables, and knows which action
 * columns carry timeline ids or object paths. The three rule functions collect every fault they
 * find as a sentence and return an empty list when there is none. What a column means hangs on the
 * action's type, so OfAction, TimeLinesNamedBy and PathsNamedBy each switch on it and have to
 * agree when a kind is added or its columns change. Nothing is kept between calls; a lookup across
 * rows comes in through findAction.
 */
#include "modes/asmr/configs/table_rules.h"

#include <fmt/format.h>

#include "engine/core/numbers.h"

namespace velmora::ASMR::TableRules {
namespace {

// Counts a missing list as empty, so one comparison guards access to an entry in both cases.
size_t SizeOf(const auto& list) { return list ? list->size() : 0; }

// A list that must be there with at least `entries` entries.
void Require(Faults& faults, const auto& list, std::string_view column, size_t entries = 1) {
  // A missing list is reported once, without a second fault about its length. With entries at 0
  // only its presence is asked for, as no size is below 0.
  if (!list) return faults.push_back(fmt::format("{} is missing", column));
  if (list->size() < entries) faults.push_back(fmt::format("{} needs {} entries", column, entries));
}

// A list that may be left out, but holds `entries` when it is there.
void WhenPresent(Faults& faults, const auto& list, std::string_view column, size_t entries) {
  // A list that is present but empty counts as too short here; only leaving it out avoids the
  // fault.
  if (list && list->size() < entries) faults.push_back(fmt::format("{} needs {} entries", column, entries));
}

// Only the first entry has to parse. The size test keeps a missing or empty list to the one fault
// from Require and guards the access to entry 0.
void RequireInt(Faults& faults, const TextList& list, std::string_view column) {
  Require(faults, list, column);
  if (SizeOf(list) > 0 && !Numbers::TryParseInt((*list)[0])) faults.push_back(fmt::format("{} is no number", column));
}

// The pose columns that attaching, detaching and resetting share.
void PoseColumns(Faults& faults, const ASMRAction& row, bool scaleInParameters) {
  // Attach and detach use Parameters2 for a path, so their three scale values stand in Parameters;
  // reset has Parameters2 free for them.
  if (scaleInParameters) {
    WhenPresent(faults, row.Parameters, "Parameters", 3);
  } else {
    WhenPresent(faults, row.Parameters2, "Parameters2", 3);
  }
  WhenPresent(faults, row.Parameters3, "Parameters3", 3);
  WhenPresent(faults, row.Parameters4, "Parameters4", 3);
  WhenPresent(faults, row.Parameters5, "Parameters5", 1);
}

void AddFirst(std::vector<std::string>& paths, const TextList& list) {
  if (SizeOf(list) > 0) paths.push_back((*list)[0]);
}

void AddAll(std::vector<std::string>& paths, const TextList& list) {
  if (list) paths.insert(paths.end(), list->begin(), list->end());
}

// Adds the id at the given index if there is one. A missing entry, a text that is no number, and 0
// or less are all passed over in silence: "1003" adds 1003, "0" adds nothing.
void AddTimeLine(std::vector<int>& ids, const TextList& list, size_t index = 0) {
  if (SizeOf(list) <= index) return;
  if (const auto id = Numbers::TryParseInt((*list)[index]); id && *id > 0) ids.push_back(*id);
}

}  // namespace

Faults OfLevel(const Level& row) {
  Faults faults;
  if (row.ResName.empty()) faults.push_back("ResName is empty");
  // Rewards matter only for a level that has tiers, and an empty tiers list counts as having them.
  // Two entries are asked for, so "rewards=1:30,2:1" passes, while "rewards=1:30" gives two
  // faults, one for the ids and one for the amounts.
  if (row.LevelRewardsPercentage) {
    Require(faults, row.LevelRewards1, "LevelRewards1", 2);
    Require(faults, row.LevelRewardsAmount1, "LevelRewardsAmount1", 2);
    WhenPresent(faults, row.LevelRewardsAmount2, "LevelRewardsAmount2", 2);
    WhenPresent(faults, row.LevelRewardsAmount3, "LevelRewardsAmount3", 2);
  }
  if (row.PreLoadVideo) {
    for (const std::string& name : *row.PreLoadVideo) {
      if (!IsPlainName(name)) faults.push_back(fmt::format("PreLoadVideo \"{}\" is no plain name", name));
    }
  }
  return faults;
}

// findAction must return null for an id without a row, which is reported as a fault when a
// finishing action names it.
Faults OfTimeLine(const CustomerTimeLine& row, const std::function<const ASMRAction*(int id)>& findAction) {
  Faults faults;
  // The 0 asks only for the lists to be there, so a timeline without entries passes.
  Require(faults, row.ExcuteStartTime, "ExcuteStartTime", 0);
  Require(faults, row.ExcuteActionId, "ExcuteActionId", 0);
  Require(faults, row.NeedWatingActionFinished, "NeedWatingActionFinished", 0);
  // Lists of unequal length are no fault: a run takes the entries that all three have.
  if (row.ExcuteStartTime) {
    for (int delay : *row.ExcuteStartTime) {
      if (delay < 0) faults.push_back(fmt::format("ExcuteStartTime {} is below 0", delay));
    }
  }
  if (row.FinishedExcuteActionId) {
    for (int id : *row.FinishedExcuteActionId) {
      const ASMRAction* action = findAction(id);
      if (!action) {
        faults.push_back(fmt::format("finishing action {} does not exist", id));
      } else if (action->FinishedTrigger == 1) {
        faults.push_back(fmt::format("finishing action {} would check its timeline again", id));
      }
    }
  }
  return faults;
}

// Tests the columns that the row's type needs. Types without a case, such as sounds, stop and
// delay, pass with no faults.
Faults OfAction(const ASMRAction& row) {
  Faults faults;
  switch (row.Type) {
    case kShowHide: Require(faults, row.Parameters, "Parameters"); break;
    case kEasySpineAnimation:
      Require(faults, row.Parameters, "Parameters");
      Require(faults, row.Parameters1, "Parameters1");
      Require(faults, row.Parameters2, "Parameters2");
      break;
    case kMove: WhenPresent(faults, row.Parameters2, "Parameters2", 3); break;
    case kCameraSizeChange:
      Require(faults, row.Parameters, "Parameters");
      WhenPresent(faults, row.Parameters1, "Parameters1", 1);
      WhenPresent(faults, row.Parameters2, "Parameters2", 3);
      break;
    case kCameraSize: WhenPresent(faults, row.Parameters2, "Parameters2", 3); break;
    case kAttach:
    case kDeAttach:
      Require(faults, row.Parameters1, "Parameters1");
      Require(faults, row.Parameters2, "Parameters2");
      // The flag is true because Parameters2 was just required as a path and can't hold the scale
      // as well.
      PoseColumns(faults, row, true);
      break;
    case kReset: PoseColumns(faults, row, false); break;
    case kEasyAnimation:
      Require(faults, row.Parameters1, "Parameters1");
      Require(faults, row.Parameters2, "Parameters2");
      break;
    case kCameraBackgroundColorChange: WhenPresent(faults, row.Parameters1, "Parameters1", 4); break;
    case kDragOrClick:
      Require(faults, row.Parameters1, "Parameters1");
      Require(faults, row.Parameters3, "Parameters3");
      Require(faults, row.Parameters2, "Parameters2");
      break;
    case kClick:
      Require(faults, row.Parameters1, "Parameters1");
      // In a script this is usually "@rinse", already turned into a number by the time the rules
      // run. The bare name "rinse" stays text and is reported here.
      RequireInt(faults, row.Parameters2, "Parameters2");
      break;
    case kSwipeSingle:
    case kSwipeDouble:
      Require(faults, row.Parameters, "Parameters");
      // p=500 passes, p=0 is a fault. An empty list is left to the Require above, and entries
      // after the first aren't tested.
      if (SizeOf(row.Parameters) > 0 && (*row.Parameters)[0] <= 0) faults.push_back("Parameters[0] must be above 0");
      Require(faults, row.Parameters4, "Parameters4");
      WhenPresent(faults, row.Parameters3, "Parameters3", 3);
      break;
    case kEndingShow:
      WhenPresent(faults, row.Parameters2, "Parameters2", 3);
      WhenPresent(faults, row.Parameters4, "Parameters4", 3);
      break;
    case kEasyVideoPlayerClick:
    case kEasyVideoPlayerClickB: Require(faults, row.Parameters1, "Parameters1", 2); break;
    case kLoadVideoClip:
      // Both lists must be present but may be empty; the names in the second are then tested one
      // by one.
      Require(faults, row.Parameters1, "Parameters1", 0);
      Require(faults, row.Parameters2, "Parameters2", 0);
      if (row.Parameters2) {
        for (const std::string& name : *row.Parameters2) {
          if (!IsPlainName(name)) faults.push_back(fmt::format("video \"{}\" is no plain name", name));
        }
      }
      break;
    default: break;
  }
  return faults;
}

// Lists the timelines an action refers to, so that LevelScript::Check can look for each of them.
// Ids named twice appear twice, and columns without a usable id add nothing.
std::vector<int> TimeLinesNamedBy(const ASMRAction& row) {
  std::vector<int> ids;
  switch (row.Type) {
    case kDragOrClick:
      // A drag can name a timeline in every entry of Parameters3; the other kinds are read only at
      // the first entry of their columns.
      for (size_t i = 0; i < SizeOf(row.Parameters3); ++i) AddTimeLine(ids, row.Parameters3, i);
      break;
    case kClick: AddTimeLine(ids, row.Parameters2); break;
    case kSwipeSingle:
    case kSwipeDouble: AddTimeLine(ids, row.Parameters5); break;
    case kAutoRunTimeLine: AddTimeLine(ids, row.Parameters1); break;
    case kEasyVideoPlayerClick:
    case kEasyVideoPlayerClickB:
      AddTimeLine(ids, row.Parameters4);
      AddTimeLine(ids, row.Parameters5);
      break;
    case kLoadVideoClip: AddTimeLine(ids, row.Parameters4); break;
    default: break;
  }
  return ids;
}

// Gathers the object paths an action refers to, in column order and with duplicates kept. Some
// kinds use a whole list, others just its first entry. Kinds without a case give an empty list.
std::vector<std::string> PathsNamedBy(const ASMRAction& row) {
  std::vector<std::string> paths;
  switch (row.Type) {
    case kShowHide:
    case kEasySpineSetSkin:
    case kLoadVideoClip: AddAll(paths, row.Parameters1); break;
    case kEasySpineAnimation:
    case kMove:
    case kEasySpineAnimationPause:
    case kEasySpineAnimationResume:
    case kSpineAnimation:
    case kClick:
    case kEasyAnimation:
    case kReset: AddFirst(paths, row.Parameters1); break;
    case kDragOrClick:
      AddAll(paths, row.Parameters1);
      AddFirst(paths, row.Parameters2);
      break;
    case kAttach:
      AddFirst(paths, row.Parameters1);
      AddFirst(paths, row.Parameters2);
      break;
    case kDeAttach:
      // Detaching names a parent and a child below it, so the two columns form one path: "Puppy"
      // and "clean" give "Puppy/clean". With either column empty there is no path to add. Attach,
      // by contrast, yields two separate paths.
      if (SizeOf(row.Parameters1) > 0 && SizeOf(row.Parameters2) > 0)
        paths.push_back((*row.Parameters1)[0] + "/" + (*row.Parameters2)[0]);
      break;
    case kSwipeSingle:
    case kSwipeDouble:
      AddAll(paths, row.Parameters1);
      AddFirst(paths, row.Parameters4);
      break;
    case kEasyVideoPlayerClick:
    case kEasyVideoPlayerClickB:
      AddAll(paths, row.Parameters1);
      AddFirst(paths, row.Parameters3);
      break;
    default: break;
  }
  return paths;
}

// Allows ASCII letters, digits, underscore and hyphen, and at least one of them. "intro_01"
// passes; "a/b" and "rinse.mp4" don't, so a plain name carries neither a folder nor an extension.
// The explicit ranges keep the answer independent of the locale.
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

}  // namespace velmora::ASMR::TableRules
