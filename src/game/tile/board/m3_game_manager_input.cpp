/*
 * Taps and the automatic solve both end with tiles going into the tray. A released tap passes
 * AcceptsTaps, is matched to the tile under the pointer and goes through SelectItem, which may
 * refuse it. AutoPass plays a stored order without those checks. Both paths pull a glued pair
 * apart in WaitForGlueEnd, and _autoPassing keeps a tapped pair from being taken while the solve
 * runs.
 */
#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "framework/core/debug_util.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace Game::M3GameEvent;

void M3GameManager::GameUpdate() {
  if (!Input::MouseWentUp() || !AcceptsTaps()) return;
  const M3ItemPtr tile = CheckTouchItem();
  if (tile && !tile->itemView->TwinsCollecting) SelectItem(tile);
}

// The tray test comes first because SelectItem, by way of WillOverflowCollectionBanner, uses _tray
// without testing it again.
bool M3GameManager::AcceptsTaps() const {
  if (!_tray || AnyDungeonUnlock()) return false;
  if (UIManager::Instance().HavePopUpWindow() || UIRoot::Instance().IsInputDisable()) return false;
  if (boardHost->IsShowingPropGuide()) return false;
  // One busy gift box holds up taps on the whole board, not just on itself.
  return std::ranges::none_of(_model.AllItems(), [](const M3ItemPtr& tile) { return tile->itemView->IsGiftBoxBusy(); });
}

// A full tray still accepts a tile while a triple is pending, as that triple will free seats. With
// a capacity of 7 and 7 tiles, the answer is true without a pending triple and false with one.
bool M3GameManager::WillOverflowCollectionBanner() const {
  return _tray->M3ItemCount() >= _tray->Capacity() && !_tray->HasPendingTriple();
}

M3ItemPtr M3GameManager::CheckTouchItem() const {
  const Ref<Collider2D> hit = Colliders2D::OverlapPoint(Vec2(sceneCameras->ScreenToWorldPoint(Input::MousePosition())));
  const Ref<M3ItemView> view = hit ? hit->Get<M3ItemView>() : nullptr;
  return view ? view->Owner() : nullptr;
}

void M3GameManager::SelectItem(const M3ItemPtr& tile) {
  if (!tile->CanSelect()) {
    return Log::Info("m3Item.CanSelect == false  ID->{} state->{} isLock->{}", tile->ID, EnumName(tile->state),
                     tile->isLocked);
  }
  if (WillOverflowCollectionBanner()) {
    return Log::Info("WillOverflowCollectionBanner  ID->{} state {}", tile->ID, EnumName(tile->state));
  }

  M3ItemView& view = *tile->itemView;
  if (tile->IsGiftBox()) view.SetGiftClickAnim();
  // A closed curtain answers the tap but returns before the take, so no seat is used and the host
  // hears of no tap.
  if (view.CurtainClose()) {
    view.SetSpineAnim("touch");
    return PlayBoardSound(BoardSound::CurtainBlocked);
  }
  if (const Ref<M3ItemView> partner = view.TwinsM3ItemView()) {
    if (partner->TwinsCollecting || _autoPassing) return;
    // Both halves leave together, so one that is held back holds back the other.
    if (!view.CanDrop() || !partner->CanDrop()) return view.CantClickShake();
    StartRoutine(WaitForGlueEnd(tile, partner->Owner()));
  } else {
    TwinsLeft = TwinsRight = nullptr;
    _tray->Add(tile);
  }
  TryToFinishTeachSpBlock();
  PlayBoardSound(BoardSound::Take);
  boardHost->OnTileTapped();
}

// The pointers are taken by value so that the coroutine's frame keeps both tiles alive across the
// waits. Touches are blocked for 0.37 + 0.13 = 0.5 seconds, and then both tiles enter the tray,
// the leader first.
Routine M3GameManager::WaitForGlueEnd(M3ItemPtr tile, M3ItemPtr partner) {
  constexpr float kStretchSeconds = 0.37f;
  constexpr float kSnapSeconds = 0.13f;
  constexpr float kStraightenSeconds = 0.2f;

  // Either half may have been tapped; the one whose card is Twins leads and plays the break.
  const auto [leader, follower] =
      tile->CurCardEnum == CardEnum::Twins ? std::pair(tile, partner) : std::pair(partner, tile);
  // Set before the first wait, so that another tap on either half is dropped.
  leader->itemView->TwinsCollecting = follower->itemView->TwinsCollecting = true;
  UIRoot::Instance().AddTouchBlock();
  leader->itemView->SetTwinsBreakAnim();
  PlayBoardSound(BoardSound::GlueBreak);
  co_await Seconds(kStretchSeconds);
  leader->itemView->BornGlueEfx();
  co_await Seconds(kSnapSeconds);
  leader->itemView->BornGlueBreakEfx();
  UIRoot::Instance().RemoveTouchBlock();

  _tray->Add(leader, _autoPassing, false);
  _tray->Add(follower, _autoPassing, true);
  // These follow the tile that was passed in and its partner, whichever of them leads.
  TwinsLeft = tile;
  TwinsRight = partner;
  for (const M3ItemPtr& twin : {leader, follower}) {
    Tweens::LocalRotate(twin->itemView, kNoRotation, kStraightenSeconds);
    twin->itemView->ResetToNormalCardEnum();
  }
}

void M3GameManager::GenSimpleOver(M3ItemList order) {
  FinalPushCardsList = std::move(order);
  _initDone = true;
  _handPassing = false;
}

void M3GameManager::OnEventPlayerPassing() {
  _handPassing = true;
  SendBoardEvent(M3_UI_IN_PROGRESS, {.Boolean = false});
}

void M3GameManager::OnAutoPassLevel() {
  if (!isSimpleGen) return DebugUtil::LogError("无法自动解答，所用算法非：Simple");
  if (!_initDone || _autoPassing || FinalPushCardsList.empty()) {
    return DebugUtil::LogError("无法自动解答，异常 ==》{0},{1},已填充数：{2}", _initDone, _autoPassing,
                               static_cast<int>(FinalPushCardsList.size()));
  }
  StartRoutine(AutoPass());
}

// PassSpeed is a pause in seconds before each entry of the order, so a larger value plays more
// slowly: 30 entries at 1 take at least 30 seconds.
Routine M3GameManager::AutoPass() {
  SendBoardEvent(M3_UI_IN_PROGRESS, {.Boolean = true});
  _autoPassing = true;
  // A copy, because GenSimpleOver may replace the member while this routine waits.
  const M3ItemList order = FinalPushCardsList;
  for (const M3ItemPtr& tile : order) {
    co_await Seconds(PassSpeed);
    // The second of a glued pair went with the first.
    if (!tile->IsLight()) continue;
    PlayBoardSound(BoardSound::Take);
    if (const M3ItemPtr partner = tile->TwinsM3Item()) {
      co_await WaitForGlueEnd(tile, partner);
    } else {
      if (tile == TwinsLeft || tile == TwinsRight) TwinsLeft = TwinsRight = nullptr;
      _tray->Add(tile, true);
    }
  }
  // An order is played once; another run needs a new one from GenSimpleOver.
  _initDone = _autoPassing = false;
  SendBoardEvent(M3_UI_OUT_PROGRESS);
}

}  // namespace velmora
