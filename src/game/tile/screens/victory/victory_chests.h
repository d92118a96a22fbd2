#pragma once

#include "economy/rewards/chest_windows.h"
#include "economy/wallet/res_data.h"
#include "engine/scene/component.h"

namespace velmora {

// The two bars of the victory window's main page, on which it sits, and the chests at their ends. The first chests of
// each kind are rows of a table; after those they come in a loop.
class VictoryChests : public Component {
 public:
  // So many levels of the way to a chest are done.
  struct Progress {
    int done = 0;
    int total = 0;
  };

  // With the last win counted.
  static Progress LevelChestProgress();
  static Progress StageChestProgress();

  // Shows the bars as they stood before the win, or hides them on a level that counts towards no chest. Pays the chests
  // that the win reached and keeps them with it on the disk, before the window shows anything: a game ended before
  // they open has them at its next start, where they would never be due again.
  void InitChest();
  // Pays the chests that the win reached as InitChest would, for a win whose window opens only after a duel's windows;
  // InitChest then shows them and pays nothing.
  static void PayAhead();
  Routine UpdateSlider();
  // Opens the chests that the win reached one after the other, with the page moved aside meanwhile.
  Routine HandOutChests();
  int ChestsOpened() const { return _chestsOpened; }

 private:
  struct Bar {
    Ref<Node> group;
    Progress progress;
  };

  static void Show(const Bar& bar, int done);
  static void ShowOpened(const Bar& bar);

  struct Due {
    ChestType type = ChestType::Level;
    // Empty when none is due.
    ResList rewards;
  };

  Bar _levelBar;
  Bar _stageBar;
  // The level's chest and the stage's, paid.
  Due _levelChest;
  Due _stageChest;
  bool _counts = false;
  int _chestsOpened = 0;
};

}  // namespace velmora
