/*
 * Registers pictures of the sand treasure's main window at several stages, its popups and its
 * entrance. Each closure gets the activity from OpenSandTreasure, writes the progress it wants
 * into the stored record, and only then opens a window, so that the window meets the finished
 * state. The waits at the end give it time to settle before the picture.
 */
#include <string>

#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "drive/streaks.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "storage/records/activities/streak_records.h"

namespace velmora {
namespace {

// Puts the activity past that many layers: 4 gives the fifth layer, 5 the finished treasure. The
// model is set up again after the record changes, since it would otherwise still stand at the
// earlier progress.
void PassLayers(SandTreasureActivity& treasure, int layers) {
  StorageSandyTreasureActivity& record = treasure.StorageSandyTreasure();
  record.SetCurProgerss(layers);
  treasure.Rules().InitModel();
}

}  // namespace

void AddSandTreasureExhibits(Gallery& gallery) {
  gallery.Add("sandytreasure-SandyTreasureMain", [](Driver& game) {
    SandTreasureActivity& treasure = OpenSandTreasure(game);
    // Shovels are granted before the digging starts.
    treasure.StorageSandyTreasure().SetShovelNum(12);
    DigSome(treasure, 12);
    treasure.OpenMain(false);
    game.Wait(1.5);
  });
  gallery.Add("sandytreasure-SandyTreasureMain-layer5", [](Driver& game) {
    SandTreasureActivity& treasure = OpenSandTreasure(game);
    PassLayers(treasure, 4);
    // Progress and chests are recorded separately, so the chests of the passed layers are added by
    // hand, by index from 0.
    treasure.StorageSandyTreasure().GetChestsIndex().Add(0);
    treasure.StorageSandyTreasure().GetChestsIndex().Add(1);
    treasure.StorageSandyTreasure().SetShovelNum(30);
    DigSome(treasure, 40);
    treasure.OpenMain(false);
    game.Wait(1.5);
  });
  gallery.Add("sandytreasure-SandyTreasureMain-done", [](Driver& game) {
    SandTreasureActivity& treasure = OpenSandTreasure(game);
    PassLayers(treasure, 5);
    for (const int chest : {0, 1, 2}) treasure.StorageSandyTreasure().GetChestsIndex().Add(chest);
    treasure.OpenMain(false);
    game.Wait(1.5);
  });
  // The reward bubbles of the end chests lean inwards and stay on the screen; the middle one stands centred.
  for (const int chest : {1, 3, 5}) {
    // `chest` is captured by value because the closure runs after the loop has moved on. The tap
    // waits until the window has settled, and the shorter wait then lets the bubble open.
    gallery.Add("sandytreasure-SandyTreasureMain-chest" + std::to_string(chest), [chest](Driver& game) {
      OpenSandTreasure(game).OpenMain(false);
      game.Wait(1.5);
      game.Tap("SandyTreasureMain/p_SandyTreasureChestItem" + std::to_string(chest) + "/e_Btn");
      game.Wait(0.6);
    });
  }
  gallery.Add("sandytreasure-SandyTreasureMain-guide", [](Driver& game) {
    SandTreasureActivity& treasure = OpenSandTreasure(game);
    // Must come before OpenMain, so that the window opens with the guide still to be done.
    treasure.StorageSandyTreasure().SetGuideIsComplete(false);
    treasure.OpenMain(false);
    game.Wait(1.5);
  });
  gallery.Add("sandytreasure-SandyTreasurePop", [](Driver& game) {
    OpenSandTreasure(game).OpenPop(false, 1);
    game.Wait(1);
  });
  gallery.Add("sandytreasure-SandyTreasurePop-preview", [](Driver& game) {
    OpenSandTreasure(game).OpenPop(false, 0);
    game.Wait(1);
  });
  gallery.Add("sandytreasure-SandyTreasurePopInfo", [](Driver& game) {
    OpenSandTreasure(game).OpenInfo();
    game.Wait(1);
  });
  gallery.Add("sandytreasure-entrance", [](Driver& game) {
    OpenSandTreasure(game);
    game.Wait(1.5);
  });
}

}  // namespace velmora
