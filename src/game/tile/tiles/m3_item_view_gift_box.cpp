/*
 * Hands out the children of a gift box one at a time and takes the latest one back in.
 * giftBoxCurCount is the number still inside, and CurBelowGiftChildItem is the child now lying
 * below the box, which blocks the next pop. Children leave from the end of GiftChildItems and a
 * swallow just raises the count again, so the same child comes out next. An emptied box vanishes
 * after a delay, unless it has been refilled by then.
 */
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/text/world_text.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/core/gift_box_board.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

constexpr float kPackedScale = 0.02f;
constexpr float kMouthScale = 0.5f;
constexpr float kSlideSeconds = 0.3f;
// A child is seen in front of its box.
constexpr float kChildDepth = -0.02f;

void Pack(M3ItemView& child) {
  child.OwnNode().SetLocalScale(kPackedScale);
  child.SetActive(false);
}

}  // namespace

void M3ItemView::SetGiftBoxChildTiles() {
  for (const M3ItemPtr& child : _owner->GiftChildItems) Pack(*child->itemView);
}

void M3ItemView::SetGiftClickAnim() {
  if (!_maskOn) TriggerGiftBox("Click");
}

void M3ItemView::TriggerGiftBox(std::string_view trigger) {
  if (_block) _block->Require<Animator>()->SetTrigger(std::string(trigger));
}

void M3ItemView::RefreshGiftShowCounts() {
  if (_block) _block->ChildAt(0)->ChildAt(1)->Require<WorldText>()->SetText(std::to_string(_owner->giftBoxCurCount));
}

// Starts at most one pop for a call, and none while the box is masked, still popping or has a
// child below it. This also guarantees the count of at least 1 that GiftPopOneItem needs.
void M3ItemView::RefreshGiftBox() {
  if (_owner->GiftChildItems.empty()) return;
  if (_owner->giftBoxCurCount < 1) return ShowMask(false, false);
  if (_maskOn || _poppingOut || _owner->CurBelowGiftChildItem) return;
  if (!giftBoxBoard->IsExistDown(*_owner)) _pop = StartRoutine(GiftPopOneItem());
}

Routine M3ItemView::GiftPopOneItem() {
  constexpr float kSettledSeconds = 0.305f;

  _poppingOut = true;
  // The lowered count is also the index: a count of 3 takes child 2 and leaves 2 inside.
  const M3ItemPtr child = _owner->GiftChildItems[--_owner->giftBoxCurCount];
  RefreshGiftShowCounts();
  _owner->CurBelowGiftChildItem = child;
  child->HasBornOut = true;
  const Vec3 place = _owner->itemInfo.OriginPos;
  // The child belongs one unit below the box, but its view starts at the box and slides there: for
  // a box at y 4, from 4 to 3.
  child->itemInfo.UpdateBornPos(place.x, place.y - 1);
  giftBoxBoard->ChangeM3ItemWhiteGray(*child, true, false);
  child->RefreshView();

  const Ref<M3ItemView> view = child->itemView;
  // The child may still be sliding back from a swallow, and that tween would fight the new one.
  Tweens::Kill(view->GetNode());
  view->SetActive(true);
  view->SetTappable(false);
  view->OwnNode().SetLocalPosition(place + Vec3(0, 0, kChildDepth));
  view->OwnNode().SetLocalScale(kMouthScale);
  Tweens::Scale(view, 1.f, kSlideSeconds);
  Tweens::LocalMoveY(view, place.y - 1, kSlideSeconds);
  TriggerGiftBox("Spawn");
  PlayBoardSound(BoardSound::GiftBox);
  if (_owner->giftBoxCurCount < 1) {
    _vanish.Stop();
    _vanish = StartRoutine(VanishGiftBox());
  }

  // Slightly longer than the slide, so the child cannot be tapped before it has arrived.
  co_await Seconds(kSettledSeconds);
  view->SetTappable(child->IsLight());
  _poppingOut = false;
}

Routine M3ItemView::VanishGiftBox() {
  constexpr float kLingerSeconds = 0.42f;
  constexpr float kVanishSeconds = 0.5f;

  co_await Seconds(kLingerSeconds);
  TriggerGiftBox("Destroy");
  co_await Seconds(kVanishSeconds);
  // Asked again after the waits, because GiftEatBackItem does not stop this routine. A child taken
  // back in the meantime keeps the box alive.
  if (_owner->giftBoxCurCount > 0) {
    TriggerGiftBox("Respawn");
    co_return;
  }
  _owner->GiftBoxZero();
  _poppingOut = false;
  _swallowing = 0;
  SetActive(false);
  // It may have lain on another box.
  giftBoxBoard->RefreshAllGiftBox();
}

void M3ItemView::GiftEatBackItem() {
  if (!_owner->CurBelowGiftChildItem) return;
  // Stopped so that its last steps cannot make the child tappable again while it is being
  // swallowed. A stopped routine no longer resets _poppingOut, hence the next line.
  _pop.Stop();
  _poppingOut = false;
  // The box may already have vanished and hidden itself.
  SetActive(true);
  StartRoutine(Swallow(std::exchange(_owner->CurBelowGiftChildItem, nullptr)));
}

Routine M3ItemView::Swallow(M3ItemPtr child) {
  constexpr float kChewSeconds = 0.3f;

  // A count and not a flag, since one swallow can begin before the last has ended.
  ++_swallowing;
  child->HasBornOut = false;
  ++_owner->giftBoxCurCount;
  RefreshGiftShowCounts();
  TriggerGiftBox("Eat");
  PlayBoardSound(BoardSound::GiftBox);

  const Ref<M3ItemView> view = child->itemView;
  view->SetTappable(false);
  Tweens::Kill(view->GetNode());
  Tweens::Scale(view, kMouthScale, kSlideSeconds);
  Tweens::LocalMoveY(view, _owner->itemInfo.OriginPos.y, kSlideSeconds);
  // Empty, the box covered nothing.
  if (_owner->giftBoxCurCount == 1) _owner->SendBackFinished();

  co_await Seconds(kSlideSeconds);
  // If the child was popped out again during the slide, it is on show and must not be hidden.
  if (!child->HasBornOut) Pack(*view);
  co_await Seconds(kChewSeconds);
  --_swallowing;
}

}  // namespace velmora
