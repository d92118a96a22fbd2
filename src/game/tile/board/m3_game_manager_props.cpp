/*
 * Carries out the props: one step back, the super back, the shuffle and the extra seat. The first
 * three block touches and hand the movement to the tray or the path map, and a matching finish
 * handler lifts the block later. A prop that is refused must therefore return before it blocks.
 * The extra seat blocks nothing and relies on ExtSeat to stay single.
 */
#include <utility>

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/board/path_map_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace Game::M3GameEvent;

void M3GameManager::OnEventBackStep() {
  if (!_tray || _tray->OperationList().empty()) return;
  PlayBoardSound(BoardSound::Back);
  UIRoot::Instance().AddTouchBlock();
  _tray->Back();
}

// Mirrors OnM3ItemDropStarted: Integers holds column, then row, and Integer the layer, while the
// model takes the row first. A gift child is looked up at the row in Integers[2] instead.
void M3GameManager::OnM3ItemBackFinished(const Data& data) {
  const int column = data.Integers.at(0);
  const int row = data.Integers.at(1);
  const bool isGiftChild = data.Boolean;
  _model.CoverBelow(row, column, data.Integer);
  M3Item* tile = _model.At(isGiftChild ? data.Integers.at(2) : row, column, data.Integer);
  if (tile && !tile->IsGiftBox()) _model.RetestCover(*tile);
  UIRoot::Instance().RemoveTouchBlock();
}

void M3GameManager::OnEventSuperBackStep(const Data& data) {
  constexpr int kUsualCount = 3;

  if (!_tray) return;
  // Without a count of at least 1, three tiles go back and the video flag is ignored.
  const bool hasCount = data.Integer >= 1;
  _isRv = hasCount && data.Boolean;
  PlayBoardSound(BoardSound::SuperBack);
  UIRoot::Instance().AddTouchBlock();
  // With no tile to fly back, the finish is called here, or the touch block would stay.
  if (_tray->SuperBack(hasCount ? data.Integer : kUsualCount).empty()) OnM3ItemSuperBackFinished();
}

// Also when the level has been left while the tiles flew back: the touches are then still let through.
void M3GameManager::OnM3ItemSuperBackFinished() {
  // Takes made before a super back can no longer be stepped back.
  if (_tray) _tray->ClearOperationList();
  if (!shuffling && !PathMapManager::Instance().IsRunning()) UIRoot::Instance().RemoveTouchBlock();
  // Cleared as it is read, so one video brings one shuffle.
  if (std::exchange(_isRv, false)) SendBoardEvent(M3_REFRESH_CURR_LEVEL, {.Boolean = true});
}

void M3GameManager::OnEventRefreshCurrLevel(const Data& data) {
  if (!_tray) return;
  isRvShuffle = data.Boolean;
  PlayBoardSound(BoardSound::Shuffle);
  UIRoot::Instance().AddTouchBlock();
  PathMapManager::Instance().CreatePath();
}

void M3GameManager::Shuffle() {
  if (!_tray) return;
  boardHost->ShuffleFaces(*this);
  _tray->OnShuffleStart(_tempLayerRootChild);
}

// Also when the level has been left meanwhile: the touches are then let through, and nothing else is done.
void M3GameManager::OnShuffleFinished() {
  UIRoot::Instance().RemoveTouchBlock();
  shuffling = false;
  if (!_tray) return;
  _tray->OnShuffleFinished();
  // The faces have changed, so the lucky stack is built anew.
  InitStack();
  SendBoardEvent(M3_SHUFFLE_DEAL_BLOCK_END);
}

void M3GameManager::OnAddASeat() {
  if (!_tray || ExtSeat == 1) return;
  // Set before the animation, so that a second request during it is ignored.
  ExtSeat = 1;
  SetTrayWidth();
  StartRoutine(WidenTray());
}

Routine M3GameManager::WidenTray() {
  co_await _trayNode->Require<Animator>()->PlayAndWait("CollectionBanner0");
  // The seat may have been reset while the animation played.
  if (ExtSeat == 0) co_return;
  _addSeatIcon->SetActive(true);
  _tray->ResetSeats(TraySeats());
}

void M3GameManager::ResetExtSeat() {
  if (!_tray || ExtSeat == 0) return;
  ExtSeat = 0;
  SetTrayWidth();
  _addSeatIcon->SetActive(false);
  _tray->ResetSeats(TraySeats());
}

void M3GameManager::SetTrayWidth() {
  constexpr Vec2 kUsualSize{7.4f, 1.5f};

  // One extra seat widens the tray from 7.4 to 8.4.
  _traySprite->SetSize(kUsualSize + Vec2(ExtSeat, 0));
}

}  // namespace velmora
