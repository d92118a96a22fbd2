#include "game/tile/board/register.h"

#include "game/tile/board/level_board_host.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/pools/auto_destory.h"
#include "game/tile/props/path_map.h"
#include "game/tile/tiles/m3_item_glod.h"
#include "game/tile/tiles/m3_item_slot.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {

void RegisterBoard() {
  RegisterComponents<M3GameManager, M3LayerView, M3ItemView, M3ItemGlod, M3ItemSlot, PathMap, AutoDestory>();
  HostBoardInLevels();
}

}  // namespace velmora
