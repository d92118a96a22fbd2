#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "engine/scene/node.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/sandytreasure/sand_windows.h"
#include "storage/records/activities/streak_records.h"
#include "ui/windows/ui_manager.h"

// Steps in a sand treasure's window that more than one journey takes, in either mode's treasure.
namespace velmora {

// The board on show in the treasure's open window: the next layer's slides in beside the last one's.
inline std::string SandBoard(SandTreasureActivity& treasure) {
  const std::string main(treasure.Traits().layouts.main.substr(treasure.Traits().layouts.main.rfind('/') + 1));
  const auto window = UIManager::Instance().GetOpenedWindowByPath(treasure.Traits().layouts.main);
  const bool second = window && window->Find("Root/e_Play/e_SandyPar/p_SandyTreasure2")->LocalPosition().x == 0 &&
                      window->Find("Root/e_Play/e_SandyPar/p_SandyTreasure1")->LocalPosition().x != 0;
  return main + (second ? "/p_SandyTreasure2" : "/p_SandyTreasure1");
}

// The shovels that digging out every item of the layer takes: one for each of their cells.
inline int ShovelsForTheLayer(SandTreasureActivity& treasure, int layer) {
  int cells = 0;
  for (const SandItem& item : *treasure.Rules().GetItemDatasByProgress(layer))
    cells += static_cast<int>(item.sandIds.size());
  return cells;
}

// Digs every cell of the current layer's items by taps in the open window, each item's flight awaited, until the
// layer is passed and the next board has come in.
inline void DigTheSandLayer(Driver& game, SandTreasureActivity& treasure) {
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  const int layer = record.CurProgerss();
  for (const SandItem& item : *treasure.Rules().GetItemDatasByProgress(layer)) {
    for (const int cell : std::vector(item.sandIds)) {
      game.Tap(SandBoard(treasure) + "/Cell" + std::to_string(cell) + "/e_Btn", Driver::kPatience);
      game.Wait(0.1);
    }
    game.Wait(SandTreasureMain::unlockItemFlyTime + 0.8);
  }
  game.WaitUntil("layer " + std::to_string(layer + 1) + " passed", [&] { return record.CurProgerss() == layer + 1; });
  game.Wait(SandTreasureMain::unlockProgressAniTime + 1.2);
}

// Each layer that the shovels in hand can dig out, dug in the open window, and its chest opened: `paid` is told the
// layer whose chest has paid. How many layers were dug.
inline int DigTheSandLayersInHand(Driver& game, SandTreasureActivity& treasure, int layers,
                                  const std::function<void(int layer)>& paid) {
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  int dug = 0;
  for (int layer = record.CurProgerss(); layer < layers && record.ShovelNum() >= ShovelsForTheLayer(treasure, layer);
       layer = record.CurProgerss()) {
    DigTheSandLayer(game, treasure);
    const std::string_view main = treasure.Traits().layouts.main;
    game.Tap(std::string(main.substr(main.rfind('/') + 1)) + "/p_SandyTreasureChestItem" + std::to_string(layer + 1) +
                 "/e_Btn",
             Driver::kPatience);
    game.WaitUntil("the chest", [&] { return record.GetChestsIndex().Contains(layer); });
    paid(layer);
    ++dug;
    game.Wait(1);
  }
  return dug;
}

}  // namespace velmora
