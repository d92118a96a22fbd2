#pragma once

#include <string>

#include "engine/core/wiring.h"
#include "engine/scene/component.h"
#include "game/tile/board/m3_layer.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"

namespace velmora {

// The debug overlay of a level.
struct TileDebugToolsPort {
  virtual ~TileDebugToolsPort() = default;

  // Every level is dealt by the `Simple` generator.
  virtual bool AlwaysSimple() const { return false; }
  // Enables or disables the button that plays the level.
  virtual void ActiveOrHideBtn(bool show) {}
};
inline Port<TileDebugToolsPort> tileDebugTools{"TileDebugTools"};

// The board's dealer: it finds out how the current level is to be dealt, and tells the game what came of it. Each step
// starts from the level's own random state if it has one, and from the clock otherwise.
class Match3MapStrategy : public Component {
 public:
  void GenMatch3Map(const M3LayerList& layerList, M3ItemList& leftItemList, const M3ItemList& topItemList);
  // These two answer how many tiles they could mark.
  int GenMatch3Golden(const M3ItemList& leftItemList, int goldenCount);
  int GenMatch3Collect(const M3ItemList& leftItemList, const M3ItemList& topItemList, int collectCount,
                       const SpritePtr& collectIcon);
  // Does nothing, and does not call back, while the board has no tray.
  void Shuffle(const M3ItemList& leftItemList, const M3ItemList& topItemList, Action<> onFinish = {});

  // A description of the last deal, for the debug tools.
  std::string GetLevelInfo() { return _levelInfo; }
  // In a debug build, makes the next step draw as the last one did.
  void DebugRepeat() { _debugRepeatState = _lastRandomState; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RestoreRandomState();

  std::string _levelInfo;
  std::string _lastRandomState;
  std::string _debugRepeatState;
};

}  // namespace velmora
