#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "drive/driver.h"
#include "economy/rewards/reward_item.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "ui/localization/localize_text.h"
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

// What the open rewards window shows, once each of its cells has come: each cell's picture and amount, in order of
// their names.
inline std::vector<std::string> ShownRewards(Driver& game, size_t atLeast = 1) {
  const auto cells = [] {
    const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward);
    return window ? window->OwnNode().GetAllInChildren<RewardItem>(false) : std::vector<Ref<RewardItem>>{};
  };
  game.WaitUntil("the rewards' cells", [&] { return cells().size() >= atLeast; });
  game.Wait(1);
  std::vector<std::string> shown;
  for (const Ref<RewardItem>& cell : cells()) {
    const Sprite* icon = cell->Icon()->HeldSprite();
    const auto amount = cell->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/TextBackground/Text");
    shown.push_back((icon ? icon->name : "?") + " " + (amount ? amount->GetText() : ""));
  }
  std::ranges::sort(shown);
  return shown;
}

// What the wallet holds of each of these.
inline std::vector<int> Holdings(std::initializer_list<ResourceId> ids) {
  std::vector<int> held;
  for (const ResourceId id : ids) held.push_back(UserData::Instance().GetRes(id));
  return held;
}

}  // namespace velmora
