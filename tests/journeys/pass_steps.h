#pragma once

#include <string>
#include <string_view>

#include "drive/driver.h"
#include "engine/scene/node.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

// Steps in a pass's window that more than one journey takes.
namespace velmora {

// The cell at that index of a pass window's list, with the list scrolled to it.
inline Ref<Node> ScrolledCell(Driver& game, const Ref<TableView_TM>& table, int index) {
  table->ScrollToTargetIndex(index, Ease::Linear, 0.2f);
  game.Wait(0.6);
  return table->GetCell(index)->GetNode();
}

// The cell of the level in the open pass window, with its list scrolled to it.
inline Ref<Node> PassCell(Driver& game, std::string_view window, int level) {
  return ScrolledCell(game, game.Find(window)->Get<PassMainWindow>()->Table(), level);
}

// The rewards window that a claim opens, or that the pass window opens as it closes on what was claimed, answered.
inline void ClaimShownRewards(Driver& game) {
  const auto rewards = [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward); };
  game.WaitUntil("the rewards", [&] { return rewards() != nullptr; });
  game.Tap(rewards()->Child("Button"));
  game.WaitUntil("the claim", [&] { return !rewards(); });
}

}  // namespace velmora
