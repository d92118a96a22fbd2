#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modes/asmr/configs/asmr_rows.h"

// What a level's rows must hold for the level to run. The packer refuses content that breaks these rules and the game
// drops such rows when it loads them, so a broken row never runs.
namespace velmora::ASMR::TableRules {

// Each fault is a sentence naming the column.
using Faults = std::vector<std::string>;

// Every list that the player's rewards and the level's start read.
Faults OfLevel(const Level& row);
// The three per-entry lists are present, and no finishing action asks the timeline to check itself again.
Faults OfTimeLine(const CustomerTimeLine& row, const std::function<const ASMRAction*(int id)>& findAction);
// Every entry that the action's kind reads without asking whether it is there.
Faults OfAction(const ASMRAction& row);

// The ids inside an action's texts that name timelines.
std::vector<int> TimeLinesNamedBy(const ASMRAction& row);
// The texts of an action that are paths below the level object.
std::vector<std::string> PathsNamedBy(const ASMRAction& row);

// A video's name as a table gives it: letters, digits, '_' and '-' only, so that it never leaves its folder.
bool IsPlainName(std::string_view name);

}  // namespace velmora::ASMR::TableRules
