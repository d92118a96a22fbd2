/*
 * Turns one layer of a level's layout into numbered tiles and moves the node that holds them.
 * InitData has to come before InitView, which hands the view the heights that InitData worked out.
 * Appear slides the node from its birth position to the origin, and ReAppear puts it back at the
 * start first, so that the slide can play again.
 */
#include "game/tile/board/m3_layer.h"

#include <fmt/format.h>

#include <utility>

#include "engine/tweens/tween.h"
#include "game/tile/board/board_model.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

constexpr int kIdsPerLayer = 1000;

}  // namespace

void M3LayerView::Init(const M3LayerInfo& info) {
  _info = info;
  MoveToBirthPosition();
}

void M3LayerView::MoveToBirthPosition() { OwnNode().SetLocalPosition(ToVec3(M3Const::kLayerBirthPos, Depth())); }

void M3LayerView::MoveToOriginPosition() { OwnNode().SetLocalPosition({0, 0, Depth()}); }

void M3LayerView::OnAppear(Action<> onFinished) {
  Tweens::LocalMove(this, {0, 0, Depth()}, M3Const::kLayerAppearDuration)
      .SetDelay(M3Const::kLayerAppearDelay * static_cast<float>(_info.spaceZ))
      .OnComplete(std::move(onFinished));
}

void M3Layer::InitData(const M3LevelLayer& data, int z) {
  // z counts from 1, so the bottom layer gets spaceZ 0 and slides in without the delay that each
  // higher layer adds.
  _layerInfo = {.zOrder = z, .spaceZ = z - 1};
  for (const std::vector<int>& entry : data.t) {
    if (entry.size() < 2) throw LayoutError(fmt::format("a tile of layer {} has no position", z));
    const int x = entry[0];
    const int y = entry[1];
    const int children = M3LevelLayer::GetGiftCounts(entry);
    // A box with 1000 children would by itself run past its layer's ids into those of the next
    // layer.
    if (children >= kIdsPerLayer) throw LayoutError(fmt::format("a gift box of layer {} holds {}", z, children));
    const M3ItemPtr tile =
        AddTile({x, y, M3LevelLayer::GetCardEnum(entry), children, M3LevelLayer::GetTileTypeGroupID(entry),
                 M3LevelLayer::GetAreaEnum(entry), M3LevelLayer::GetAreaEnumNew(entry), z});
    for (int i = 0; i < children; ++i) {
      tile->SetGiftBoxChildTiles(AddTile({x, y, CardEnum::Normal, 0, 0, AreaEnum::Normal, AreaEnumNew::Normal, z}));
    }
  }
}

M3ItemPtr M3Layer::AddTile(const M3ItemInfo& info) {
  // The size is read before the tile is added: the third tile of layer 2 gets 2 * 1000 + 2 + 1 =
  // 2003.
  const int id = _layerInfo.zOrder * kIdsPerLayer + static_cast<int>(itemList.size()) + 1;
  return itemList.emplace_back(std::make_shared<M3Item>(id, info));
}

void M3Layer::InitView(Node* layerObject) {
  layerView = layerObject->Require<M3LayerView>();
  layerView->Init(_layerInfo);
}

void M3Layer::Appear(Action<> onFinished) { layerView->OnAppear(std::move(onFinished)); }

void M3Layer::ReAppear(Action<> onFinished) {
  layerView->MoveToBirthPosition();
  Appear(std::move(onFinished));
}

void M3Layer::RefreshTheme() {
  for (const M3ItemPtr& tile : itemList) {
    if (tile->itemView) tile->itemView->RefreshIcon();
  }
}

}  // namespace velmora
