#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "drive/driver.h"
#include "economy/rewards/reward_item.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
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

// A home's bars, as a pass's claims reach them: whether the coins' bar shows what the wallet holds, and whether the
// lives' label reads the time left of unlimited lives.
struct PassBars {
  std::string path;
  ResourceId coin;

  bool CoinsCounted(const Driver& game) const {
    return game.TextOf(path + "CurrencyBarGroup0/Text") == FormatValue(UserData::Instance().GetRes(coin), "N0");
  }
  bool LivesUnlimited(const Driver& game) const {
    // The time to the next life reads so too, beside the count.
    return std::regex_match(game.TextOf(path + "CurrencyBarGroup1/Text"), std::regex(R"(\d\d:\d\d)")) &&
           !game.Sees(path + "CurrencyBarGroup1/PowerText");
  }
};

// From the open pass window, with coins to collect, unlimited lives to collect or claimed there, and neither counted:
// Collect's window, its claim and the summary as the window closes leave the lives' label as it was, until the
// summary's claim flies the lives with the coins.
inline void CollectUnlimitedLivesWithTheCoins(Driver& game, const PassBars& bars, std::string_view window) {
  ASSERT_FALSE(bars.LivesUnlimited(game));
  game.Tap(std::string(window) + "/Root/Button/Collect/Bg");
  ShownRewards(game, 2);
  EXPECT_FALSE(bars.CoinsCounted(game));
  EXPECT_FALSE(bars.LivesUnlimited(game)) << "under the Collect window";
  ClaimShownRewards(game);
  game.Wait(1.5);
  EXPECT_FALSE(bars.CoinsCounted(game));
  EXPECT_FALSE(bars.LivesUnlimited(game)) << "after its claim, with the coins still to come";

  game.Tap(std::string(window) + "/CloseButton");
  game.WaitForGone(window);
  ShownRewards(game, 2);
  game.Wait(1.5);
  EXPECT_FALSE(bars.LivesUnlimited(game)) << "under the summary";
  ClaimShownRewards(game);
  game.WaitUntil("the coins counted", [&] { return bars.CoinsCounted(game); });
  game.WaitUntil("the lives' countdown", [&] { return bars.LivesUnlimited(game); });
}

}  // namespace velmora
