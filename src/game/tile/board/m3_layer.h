#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora {

struct M3LayerInfo {
  // From 1 for the bottom layer.
  int zOrder = 1;
  // From 0.
  int spaceZ = 0;
};

// The node that holds a layer's tiles.
class M3LayerView : public Component {
 public:
  void Init(const M3LayerInfo& info);
  void MoveToBirthPosition();
  void MoveToOriginPosition();
  void OnAppear(Action<> onFinished);

 private:
  float Depth() const { return static_cast<float>(-_info.zOrder); }

  M3LayerInfo _info;
};

// The tiles at one height of the board.
class M3Layer {
 public:
  // Throws LayoutError for an entry without a position.
  void InitData(const M3LevelLayer& data, int z);
  void InitView(Node* layerObject);
  void Appear(Action<> onFinished);
  void ReAppear(Action<> onFinished);
  void RefreshTheme();

  M3LayerInfo _layerInfo;
  Ref<M3LayerView> layerView;
  // In the layout's order; a gift box is followed by its children.
  M3ItemList itemList;

 private:
  M3ItemPtr AddTile(const M3ItemInfo& info);
};

// From the bottom up.
using M3LayerList = std::vector<std::shared_ptr<M3Layer>>;

}  // namespace velmora
