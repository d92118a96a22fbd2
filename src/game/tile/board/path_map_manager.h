#pragma once

#include <vector>

#include "framework/core/manager.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora {

class PathMap;

// The shuffle's animation: the tiles on the board circle a path, get their new faces, and fly back.
class PathMapManager : public Manager<PathMapManager> {
 public:
  // Starts afresh. Without the path's layout, the board is shuffled where it lies.
  void CreatePath();
  // Ends the animation without a word to the board, whose level is over.
  void Cancel();
  bool IsRunning() const { return _animation.IsRunning(); }

 private:
  Routine Animate();
  Routine Circle();
  void FlyUpdate();
  Routine FlyBack();
  void PathAnimEnd();
  void RandomIndex();
  int GetRandomIndex(int index) const;

  RoutineHandle _animation;
  Ref<PathMap> _pathMap;
  // For each flying tile, the point that it chases.
  std::vector<int> _randomIndex;
};

}  // namespace velmora
