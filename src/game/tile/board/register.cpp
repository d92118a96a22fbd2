/*
 * Connects the board to the guides and the gift boxes through two ports, and registers the
 * components that belong to it. The ports look up the M3GameManager instance at each call and keep
 * no pointer to a board, so they can be filled before one exists and stay valid when it is
 * replaced.
 */
#include "game/tile/board/register.h"

#include "app/guide/ports.h"
#include "engine/render/camera.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/gift_box_board.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/pools/auto_destroy.h"
#include "game/tile/props/path_map.h"
#include "game/tile/tiles/m3_item_gold.h"
#include "game/tile/tiles/m3_item_slot.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

struct BoardForGuides : GuideBoardPort {
  bool ShowsTwoGames() const override { return GlobalABTest::Instance().GamesTypeABTestGroup == 1; }
  bool IsPellixTestLevel() const override { return TableLevelCountExpansion::IsPellixTestLevel(); }
  std::optional<Vec3> BoardToScreen(Vec3 world) const override {
    // Without a board there is no camera to project the point with, so the caller gets nothing
    // instead of a false position.
    if (!M3GameManager::HasInstance()) return std::nullopt;
    return M3GameManager::Instance().sceneCameras->WorldToScreenPoint(world);
  }
};

struct BoardOfGiftBoxes : GiftBoxBoardPort {
  bool IsExistDown(const M3Item& box) const override { return M3GameManager::Instance().IsExistDown(box); }
  void ChangeM3ItemWhiteGray(M3Item& tile, bool white, bool refreshView) override {
    M3GameManager::Instance().Model().ChangeM3ItemWhiteGray(tile, white, refreshView);
  }
  void RefreshAllGiftBox() override { M3GameManager::Instance().RefreshAllGiftBox(); }
};

}  // namespace

void RegisterBoard() {
  guideBoard.Emplace<BoardForGuides>();
  // Until this is filled, the port's own IsExistDown answers true, as if the place for the next
  // child were taken.
  giftBoxBoard.Emplace<BoardOfGiftBoxes>();
  RegisterComponents<M3GameManager, M3LayerView, M3ItemView, M3ItemSlot, PathMap, AutoDestroy>();
  // The board's layout names the golden face by its first spelling.
  RegisterComponent<M3ItemGold>("M3ItemGlod");
}

}  // namespace velmora
