#pragma once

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

  // Shows the bars as they stood before the win, or hides them on a level that counts towards no chest.
  void InitChest();
  Routine UpdateSlider();
  // Opens the chests that are due one after the other, with the page moved aside meanwhile.
  Routine HandOutChests();
  int ChestsOpened() const { return _chestsOpened; }

 private:
  struct Bar {
    Ref<Node> group;
    Progress progress;
  };

  static void Show(const Bar& bar, int done);
  static void ShowOpened(const Bar& bar);

  Bar _levelBar;
  Bar _stageBar;
  bool _counts = false;
  int _chestsOpened = 0;
};

}  // namespace velmora
