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

void M3LayerView::MoveToBirthPosition() { OwnNode().SetLocalPosition(ToVec3(M3Const::LayerBirthPos, Depth())); }

void M3LayerView::MoveToOriginPosition() { OwnNode().SetLocalPosition({0, 0, Depth()}); }

void M3LayerView::OnAppear(Action<> onFinished) {
  Tweens::LocalMove(this, {0, 0, Depth()}, M3Const::LayerAppearDuration)
      .SetDelay(M3Const::LayerAppearDelay * static_cast<float>(_info.m_SpaceZ))
      .OnComplete(std::move(onFinished));
}

void M3Layer::InitData(const M3LevelLayer& data, int z) {
  m_LayerInfo = {.m_ZOrder = z, .m_SpaceZ = z - 1};
  for (const std::vector<int>& entry : data.t) {
    if (entry.size() < 2) throw LayoutError(fmt::format("a tile of layer {} has no position", z));
    const int x = entry[0];
    const int y = entry[1];
    const int children = M3LevelLayer::GetGiftCounts(entry);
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
  const int id = m_LayerInfo.m_ZOrder * kIdsPerLayer + static_cast<int>(m_ItemList.size()) + 1;
  return m_ItemList.emplace_back(std::make_shared<M3Item>(id, info));
}

void M3Layer::InitView(Node* layerObject) {
  m_LayerView = layerObject->Require<M3LayerView>();
  m_LayerView->Init(m_LayerInfo);
}

void M3Layer::Appear(Action<> onFinished) { m_LayerView->OnAppear(std::move(onFinished)); }

void M3Layer::ReAppear(Action<> onFinished) {
  m_LayerView->MoveToBirthPosition();
  Appear(std::move(onFinished));
}

void M3Layer::RefreshTheme() {
  for (const M3ItemPtr& tile : m_ItemList) {
    if (tile->m_ItemView) tile->m_ItemView->RefreshIcon();
  }
}

}  // namespace velmora
