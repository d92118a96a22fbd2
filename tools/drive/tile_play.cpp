/*
 * Plays tile levels by tapping the screen, mostly along a way found by the solver. Predicates on
 * the board, the tray and the tile tell when a tap would be taken; each move waits for them, taps
 * the tile's pixel and waits for the tray to settle. SolveLevel trusts one solution for each
 * layout, while PlayFor and PlayLevel solve again as guides or chosen tiles change the board, and
 * LoseLevel takes the least useful tile instead. The other functions enter levels and close the
 * reward windows after them.
 */
#include "drive/tile_play.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "drive/guides.h"
#include "economy/rewards/chest_windows.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/progress/collection_model.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/tiles/m3_item_view.h"
#include "levels/solver.h"

namespace velmora {
namespace {

M3GameManager& Board() { return M3GameManager::Instance(); }

const LevelDataModel& Level() { return LevelDataModel::Instance(); }

// Before the tray exists it counts as not at rest, so waits go on instead of reading it.
bool IsTrayAtRest() {
  const M3GameCollectionBanner* tray = Board().CollectionBanner();
  return tray && !tray->IsExistFlyingItem() && !tray->HasPendingTriple();
}

// The instance check must come first, since everything after it goes through the board.
bool IsBoardAtRest() {
  if (!M3GameManager::HasInstance() || !IsTrayAtRest() || !Board().AcceptsTaps() || boardHost->IsGamePause())
    return false;
  return std::ranges::none_of(Board().LeftItemList(),
                              [](const M3ItemPtr& tile) { return tile->isLocked || tile->itemView->IsFlying(); });
}

// The tile's own CanSelect is not enough: its view must also exist, be active and have no closed
// curtain.
bool CanTake(const M3ItemPtr& tile) {
  const Ref<M3ItemView>& view = tile->itemView;
  return tile->CanSelect() && view && view->OwnNode().ActiveSelf() && view->CanDrop() && !view->CurtainClose();
}

bool HasTilesToTake() { return IsBoardAtRest() && Board().TilesLeftToMatch() > 0; }

void WaitForTiles(Driver& game) { game.WaitUntil("a level to be ready", HasTilesToTake); }

void SolveLayout(Driver& game) {
  // The tray's capacity goes to the solver as a limit, so the order it returns has to be kept.
  const auto taps = levels::Solve(Board().Model().AllItems(), Board().CollectionBanner()->Capacity());
  if (!taps) throw DriveError(fmt::format("the solver finds no way through level {}", boardHost->LevelNumber()));
  for (const M3ItemPtr& tile : *taps) {
    // A level with targets ends, and takes its tiles away, as soon as they are met.
    if (!tile->itemView || Level().IsGameOver) return;
    TakeTile(game, tile);
  }
}

// A tile is worth as much as the tray holds of its face.
M3ItemList MovesByWorth() {
  M3ItemList moves = Board().SelectableItemList();
  std::erase_if(moves, std::not_fn(CanTake));
  // With a, a and b in the tray, a free a is worth 2, a b 1 and a c 0. Ties keep the board's
  // order.
  std::ranges::stable_sort(moves, std::greater(), [](const M3ItemPtr& tile) {
    return std::ranges::count(Board().CollectionBanner()->Items(), tile->Type(), &M3Item::Type);
  });
  return moves;
}

// The last move matches the fewest tiles in the tray, so taking it again and again fills the tray.
M3ItemPtr WorstMove() {
  const M3ItemList moves = MovesByWorth();
  return moves.empty() ? nullptr : moves.back();
}

Vec2 PixelOf(const M3Item& tile) {
  const Vec3 point = Board().sceneCameras->WorldToScreenPoint(tile.itemView->OwnNode().Position());
  // The camera measures y from the bottom and taps from the top: on a screen 1000 high, 300
  // becomes 700.
  return {point.x, Screen::Size().y - point.y};
}

// By the level's end, or a guide.
bool IsInterrupted(const Driver& game) { return Level().IsGameOver || SeesGuide(game); }

// False if it was interrupted first.
bool TakeTileUnlessInterrupted(Driver& game, const M3ItemPtr& tile) {
  // The interruption is tested before the tile, because a finished level may have taken the tile's
  // view away. Without that test a guide that holds the board would leave this waiting for a tile
  // that cannot come free.
  game.WaitUntil("a tile to be free", [&] { return IsInterrupted(game) || (IsBoardAtRest() && CanTake(tile)); });
  if (IsInterrupted(game)) return false;
  TapTile(game, *tile);
  game.WaitUntil("a tile to land", [&] { return IsInterrupted(game) || (!tile->IsLight() && IsTrayAtRest()); });
  // True means the tile was tapped, even if a guide or the level's end cut its landing short; the
  // caller meets that on its next step.
  return true;
}

}  // namespace

void EnterLevel(Driver& game, int number) {
  LevelGroupSystem::Instance().SetProgressTo(number);
  CollectionModel::Instance().UpdateUnlockTiles();
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  // A prop's guide counts as begun too, since it holds the board and the tiles would not be free
  // to take.
  game.WaitUntil("the level to begin", [] { return HasTilesToTake() || boardHost->IsShowingPropGuide(); });
}

void EnterTheNextLevel(Driver& game) {
  CollectionModel::Instance().UpdateUnlockTiles();
  SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
  game.WaitUntil("the level to begin", [] { return HasTilesToTake() || boardHost->IsShowingPropGuide(); });
}

void EnterLevelOfKind(Driver& game, LevelEnum kind) {
  SceneFsm::Instance().TransitionGame(kind);
  game.WaitUntil("the level to begin", [] { return HasTilesToTake(); });
}

void WaitForBoard(Driver& game) { game.WaitUntil("the board to be at rest", IsBoardAtRest); }

void TapTile(Driver& game, const M3Item& tile) { game.TapAt(PixelOf(tile)); }

std::vector<Vec2> FreeTilePixels() {
  std::vector<Vec2> pixels;
  // This looks at the present moment and waits for nothing, so tiles may still be moving elsewhere
  // on the board.
  if (!M3GameManager::HasInstance() || !Board().CollectionBanner() || !Board().AcceptsTaps()) return pixels;
  for (const M3ItemPtr& tile : MovesByWorth()) pixels.push_back(PixelOf(*tile));
  return pixels;
}

void TakeTile(Driver& game, const M3ItemPtr& tile) {
  const std::string name = fmt::format("tile {}", tile->ID);
  game.WaitUntil(name + " to be free", [&] { return IsBoardAtRest() && CanTake(tile); });
  TapTile(game, *tile);
  game.WaitUntil(name + " to land", [&] { return !tile->IsLight() && IsTrayAtRest(); });
}

void SolveLevel(Driver& game) {
  WaitForTiles(game);
  // Asked while the first layout is still up, because clearing it moves the level on.
  const bool hasAnother = !boardHost->IsLastLayout();
  SolveLayout(game);
  if (hasAnother) {
    WaitForTiles(game);
    SolveLayout(game);
  }
  game.WaitUntil("the victory", [] { return Level().IsGameOver; });
}

bool PlayFor(Driver& game, const std::function<bool(const M3Item&)>& wanted, const std::function<bool()>& enough) {
  // `enough` is tested before each move, so if it holds at the start nothing is tapped and the
  // result is true.
  while (!enough()) {
    game.WaitUntil("a move", [] { return Level().IsGameOver || HasTilesToTake(); });
    if (Level().IsGameOver) return false;
    M3ItemList moves = MovesByWorth();
    const auto first = std::ranges::find_if(moves, [&](const M3ItemPtr& tile) { return wanted(*tile); });
    if (first != moves.end()) {
      TakeTile(game, *first);
      continue;
    }
    // Only the first tap of each solution is used. Wanted tiles are taken outside the solver's
    // order, so a way found earlier may no longer fit what is left.
    const auto taps = levels::Solve(Board().Model().AllItems(), Board().CollectionBanner()->Capacity());
    // Having no way through gives false here, where SolveLevel and PlayLevel throw.
    if (!taps || taps->empty()) return false;
    TakeTile(game, taps->front());
  }
  return true;
}

void PlayLevel(Driver& game) {
  const auto lost = [] { return Board().GameOverByNoPos || Board().FailByCurtainBlock; };
  for (;;) {
    game.WaitUntil("a move", [&] { return IsInterrupted(game) || HasTilesToTake(); });
    if (Level().IsGameOver) return;
    if (FollowGuide(game)) continue;
    // A guide may have taken tiles, so the way through is found again after each.
    const auto taps = levels::Solve(Board().Model().AllItems(), Board().CollectionBanner()->Capacity());
    if (!taps) throw DriveError(fmt::format("the solver finds no way through level {}", boardHost->LevelNumber()));
    for (const M3ItemPtr& tile : *taps) {
      // Breaking off returns to the top of the outer loop, which ends at victory or follows the
      // guide and then solves afresh. A way played to its end goes there too, and so reaches a
      // second layout.
      if (!TakeTileUnlessInterrupted(game, tile)) break;
      if (lost()) throw DriveError(fmt::format("the tray filled in level {}", boardHost->LevelNumber()));
    }
  }
}

void LoseLevel(Driver& game) {
  // A prop's lesson holds the board from the start.
  game.WaitUntil("a level to be ready", [&] { return SeesGuide(game) || HasTilesToTake(); });
  for (;;) {
    game.WaitUntil("a move",
                   [&] { return Level().IsGamePause || SeesGuide(game) || (IsBoardAtRest() && WorstMove()); });
    // Poor moves can still complete a level with few tiles, so victory is told apart from the wait
    // for a revive.
    if (Level().IsGameOver) throw DriveError("the level was won even by the worst moves");
    if (FollowGuide(game)) continue;
    // A pause alone is not a loss; one of the two failure flags must be set with it.
    if (Level().IsGamePause && (Board().GameOverByNoPos || Board().FailByCurtainBlock)) return;
    // Otherwise the pause is the one between two layouts.
    game.WaitUntil("a level to be ready", [&] { return SeesGuide(game) || HasTilesToTake(); });
    // The move is chosen anew after the wait, as the tiles may have changed. If a guide has come
    // up, nothing is tapped and the loop deals with it first.
    if (const M3ItemPtr worst = WorstMove(); worst && !SeesGuide(game)) TakeTileUnlessInterrupted(game, worst);
  }
}

namespace {

constexpr auto kBoxButton = "CommonGetRewardBox/Root/ButtonGroup/GetButton";

}  // namespace

void ClaimChest(Driver& game) {
  constexpr auto kGet = "UIGameGetReward/GetButton";
  const auto chest = game.WaitFor("UIGameGetReward")->Require<UIGameGetRewardController>();
  // Keeps the button from being tapped again while the chest is closing.
  bool tapped = false;
  game.WaitUntil("the chest to close", [&] {
    // The handle turns empty once the window is gone, so it is tested before the chest is asked
    // about its animation.
    if (!chest) return true;
    // A box that the win has reached on a track may open over the chest, before or after its tap.
    if (game.Sees(kBoxButton)) {
      ClaimRewardBox(game);
      // The box may have covered the chest before its tap took effect, so the chest may be tapped
      // once more.
      tapped = false;
    } else if (!tapped && !chest->IsPlayingAni() && game.CanTap(kGet)) {
      try {
        game.Tap(kGet);
        tapped = true;
      } catch (const DriveError&) {
        // A box can open between the check and the tap and make the tap fail. That failure is
        // dropped and the next round takes the box; any other goes on to the caller.
        if (!game.Sees(kBoxButton)) throw;
      }
    }
    return !chest;
  });
}

void ClaimRewardBox(Driver& game) {
  const auto box = game.WaitFor("CommonGetRewardBox")->Require<CommonGetRewardBoxController>();
  // The button is left alone until the opening animation ends, and the box's handle turning empty
  // then shows that it has closed.
  game.WaitUntil("the box to open", [box] { return !box->IsPlayingAni(); });
  game.Tap(kBoxButton);
  game.WaitUntil("the box to close", [box] { return !box; });
}

}  // namespace velmora
