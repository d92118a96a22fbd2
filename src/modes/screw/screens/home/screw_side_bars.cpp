/*
 * Fills the two entry columns at the sides of the screw home. Each column's Awake sets it up and
 * has the screwHomeEntries port register creators in _btnCreateFuncDict; Start then runs
 * InitEntries, so whatever is registered belongs in Awake. Both columns share one set of traits.
 */
#include "modes/screw/screens/home/screw_side_bars.h"

#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "home/lobby/lobby_paths.h"
#include "home/sidebars/aux_item_base.h"
#include "modes/screw/screens/base/activity_ports.h"

namespace velmora::ScrewScripts {

// No arrows here: the entries shrink until both columns fit.
const SideColumnTraits MainAux_LeftController::kColumns{
    .home = LobbyPaths::kScrewHome,
    .scrolls = false,
    .fitMargin = 10,
    .smallestScale = 0,
    .refitsOnResize = false,
};

void MainAux_LeftController::Awake() {
  SetUp("Left", kColumns);
  screwHomeEntries->RegisterLeftHomeUICreateFunc(_btnCreateFuncDict);
}

// An entry carries a separate key for each side, and each column reads its own.
int MainAux_LeftController::KeyOf(const Aux_ItemBase& entry) const {
  return static_cast<int>(entry.smLeftAuxItemBaseSortType);
}

void MainAux_RightController::Awake() {
  SetUp("Right", MainAux_LeftController::kColumns);
  EventDispatcher& events = EventDispatcher::Instance();
  // Both wheel events lead to the same RefreshUI, so a reset and a refresh redraw this column
  // alike.
  events.AddEventListener(EventEnum::ON_ADWHEELREWARD_RESET, Bind(this, &MainAux_RightController::RefreshUI));
  events.AddEventListener(EventEnum::ON_ADWHEELREWARD_REFRESH, Bind(this, &MainAux_RightController::RefreshUI));
  screwHomeEntries->RegisterWheelEntry(_btnCreateFuncDict);
  screwHomeEntries->RegisterRightHomeUICreateFunc(_btnCreateFuncDict);
}

int MainAux_RightController::KeyOf(const Aux_ItemBase& entry) const {
  return static_cast<int>(entry.smRightAuxItemBaseSortType);
}

}  // namespace velmora::ScrewScripts
