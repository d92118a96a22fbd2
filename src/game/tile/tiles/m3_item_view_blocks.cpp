/*
 * Gives a tile the extra that its card type calls for, such as a bag, a curtain, glue or a box,
 * and plays what happens when that extra changes or goes. The extra is built under _putDot and
 * held in _block. Glue joins two views that reach each other through their owners' twin item, and
 * _glueBroken, set on both, marks that they have come apart. The break runs in two steps:
 * SetTwinsBreakAnim hangs both tiles in the breaking layout, and BornGlueBreakEfx later returns
 * them to the layer at scale 1.
 */
#include <utility>

#include "assets/resources_manager.h"
#include "engine/animation/figure.h"
#include "engine/layout/layout.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/pools/auto_destroy.h"
#include "game/tile/tiles/m3_item_view.h"
#include "ui/audio/haptics.h"

namespace velmora {
namespace {

struct BlockLook {
  const char* path = nullptr;
  float scale = 1;
};

// A card type without an extra gets a null path, which AddSpBlockToMe takes as nothing to build.
// Both curtain states share a layout, and the animation tells them apart.
BlockLook LookOf(CardEnum card) {
  using namespace M3Const;
  switch (card) {
    case CardEnum::Wrap: return {kM3BlockBagPath, kM3ItemPutDotSizeBag};
    case CardEnum::Curtain_Open:
    case CardEnum::Curtain_Close: return {kM3BlockCurtainPath, kM3ItemPutDotSizeCurtain};
    case CardEnum::Twins: return {kM3BlockGluePath, kM3ItemPutDotSizeGlue};
    case CardEnum::Gift: return {kM3BlockBoxPath, kM3ItemPutDotSizeGiftBox};
    default: return {};
  }
}

}  // namespace

Ref<Node> M3ItemView::MakeBlock(std::string_view path) const {
  const LayoutPtr layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  return layout ? layout->Instantiate(_putDot) : nullptr;
}

void M3ItemView::AddSpBlockToMe() {
  constexpr Vec3 kGlueScale{1, 0.92322f, 1};
  constexpr Vec3 kGluePlace{0, 0.07f, -0.05f};

  const BlockLook look = LookOf(_owner->CurCardEnum);
  if (!look.path) return;
  // The scale goes on the parent, so the glue's own scale set further down multiplies with it
  // instead of replacing it.
  _putDot->SetLocalScale(look.scale);
  _block = MakeBlock(look.path);
  if (!_block) return;

  if (_owner->IsCurtain()) SetSpineAnim(CurtainClose() ? "close" : "open");
  if (_owner->IsGiftBox()) RefreshGiftShowCounts();
  if (_owner->CurCardEnum == CardEnum::Twins) {
    _block->SetLocalScale(kGlueScale);
    _block->SetLocalPosition(kGluePlace);
    // The glue reaches over the partner, so it must be sorted by its own depth and not as a part of this tile.
    _sortingGroup->SetEnabled(false);
  }
}

// Turns sorting back on for every card type, though only glue turns it off, so callers need not
// know what was removed.
void M3ItemView::RemoveSpFromMe() {
  Destroy(std::exchange(_block, nullptr));
  _sortingGroup->SetEnabled(true);
}

void M3ItemView::HideOrShowBlockOnMe(bool show) {
  if (_block) _putDot->SetActive(show);
}

void M3ItemView::ResetToNormalCardEnum() {
  RemoveSpFromMe();
  TwinsCollecting = false;
  _owner->SetTwinsM3Item(nullptr);
  // A gold tile loses its extra and its twin link but stays gold.
  if (_owner->CurCardEnum != CardEnum::Gold) _owner->CurCardEnum = CardEnum::Normal;
}

bool M3ItemView::CanDrop() const {
  if (_owner->IsGiftBox() || _owner->CurCardEnum == CardEnum::Wrap) return false;
  const Ref<M3ItemView> partner = TwinsM3ItemView();
  // Broken glue lets the tile drop whatever the masks say. Otherwise a glued pair drops only when
  // both are unmasked: with this tile clear and its partner masked, the result is false. Without a
  // partner only the own mask counts.
  return _glueBroken || (!_maskOn && !(partner && partner->_maskOn));
}

void M3ItemView::ReleaseBag() {
  constexpr Vec3 kInFront{0, 0, -10};

  // The type changes even when there is no bag to show, so the rules of the board do not depend on
  // the layout having loaded.
  _owner->CurCardEnum = CardEnum::Normal;
  PlayBoardSound(BoardSound::Unwrap);
  const Ref<Node> bag = std::exchange(_block, nullptr);
  if (!bag) return;
  bag->Add<AutoDestroy>();
  // Set while the bag still hangs under its old parent, so the offset counts from there and not
  // from _layer.
  bag->SetLocalPosition(kInFront);
  bag->SetParent(_layer);
  bag->ChildAt(0)->SetActive(true);
  bag->ChildAt(1)->SetActive(false);
}

// Gives true only when the curtain has flipped. With _waitTurns at 2, two calls count down and
// give false, and the third flips. A masked curtain does not use up its waiting turns.
bool M3ItemView::DealCurtainOpenClose() {
  if (!_block || _maskOn || !_owner->IsCurtain()) return false;
  if (_waitTurns > 0) {
    --_waitTurns;
    return false;
  }
  _owner->CurCardEnum = CurtainClose() ? CardEnum::Curtain_Open : CardEnum::Curtain_Close;
  SetSpineAnim(CurtainClose() ? "close" : "open");
  return true;
}

void M3ItemView::SetSpineAnim(std::string_view name) {
  const Ref<Figure> figure = _block ? _block->ChildAt(0)->Get<Figure>() : nullptr;
  if (!figure) return;
  if (figure->HasAnimation(name)) {
    figure->Play(name);
  } else {
    // A figure that lacks the animation is cleared, so that it does not go on showing the previous
    // state.
    figure->Clear();
  }
}

Ref<M3ItemView> M3ItemView::TwinsM3ItemView() const {
  const M3ItemPtr partner = _owner->TwinsM3Item();
  return partner ? partner->itemView : nullptr;
}

void M3ItemView::CheckTwinsState() {
  const Ref<M3ItemView> partner = TwinsM3ItemView();
  if (!partner || _glueBroken) return;
  // Only the tile of type Twins carries the glue, so either half may call this and the right one
  // is found.
  const M3ItemView& leader = _owner->CurCardEnum == CardEnum::Twins ? *this : *partner;
  if (!leader._block) return;
  // The glue turns grey only when both halves are masked; one clear half keeps it white.
  leader._block->ChildAt(0)->Require<SpriteRenderer>()->SetColor(_maskOn && partner->_maskOn ? Color::Grey()
                                                                                             : Color::White());
}

void M3ItemView::CantClickShake() {
  const Ref<M3ItemView> partner = TwinsM3ItemView();
  // A shake moves both halves but sets the flag only on the one that started it, so both flags are
  // checked to keep two shakes from running on one pair.
  if (partner && !_shaking && !partner->_shaking) StartRoutine(ShakeWith(partner));
}

Routine M3ItemView::ShakeWith(Ref<M3ItemView> partner) {
  constexpr float kSeconds = 0.3f;
  constexpr Vec3 kStrength{0.1f, 0.1f, 0};
  constexpr int kVibrato = 20;

  _shaking = true;
  ShakeManager::Instance().ShakeWarning();
  const Vec3 rest = OwnNode().LocalPosition();
  // The distance is taken once, before the shake moves anything. With the tiles at x 1.0 and 2.0
  // it is 1.0, so a shake to 1.05 puts the partner at 2.05 and the pair stays rigid.
  const Vec3 apart = partner->OwnNode().LocalPosition() - rest;
  const Tween shake = Tweens::ShakePosition(this, kSeconds, kStrength, kVibrato);
  shake.OnUpdate(Guard(
      partner, [this, partner, apart] { partner->OwnNode().SetLocalPosition(OwnNode().LocalPosition() + apart); }));
  co_await shake;
  _shaking = false;
}

// Needs a partner, and is meant for the half that carries the glue, since RemoveSpFromMe clears
// only this view's block.
void M3ItemView::SetTwinsBreakAnim() {
  constexpr float kHeldScale = 1.33f;
  constexpr float kDepth = -30;

  const Ref<M3ItemView> partner = TwinsM3ItemView();
  // Running tweens are brought to their end first, as they would otherwise go on moving tiles that
  // are about to change parent.
  Tweens::Complete(GetNode());
  Tweens::Complete(partner->GetNode());
  RemoveSpFromMe();
  // Set before the layout is loaded, so the pair counts as apart even when there is nothing to
  // play.
  _glueBroken = partner->_glueBroken = true;
  partner->_putDot->SetLocalScale(M3Const::kM3ItemPutDotSizeGlue);

  const Ref<Node> breaking = MakeBlock(M3Const::kM3BlockGluebreakPath);
  if (!breaking) return;
  breaking->Add<AutoDestroy>();
  breaking->SetParent(_layer);
  breaking->SetPosition(WithZ(breaking->Position(), kDepth));
  int side = 0;
  for (M3ItemView* view : {this, partner.Get()}) {
    // This tile goes into the first half of the layout and its partner into the second. Place and
    // scale are then set afresh, relative to the new parent.
    view->OwnNode().SetParent(breaking->ChildAt(side++)->ChildAt(0), false);
    view->OwnNode().SetLocalPosition(Vec3(0));
    view->OwnNode().SetLocalScale(Vec3(kHeldScale, kHeldScale, 1));
    view->SetTargetScale(kHeldScale);
  }
}

void M3ItemView::BornGlueEfx() {
  const Ref<Node> effect = MakeBlock(M3Const::kM3BlockGluebreakEffectPath);
  if (!effect) return;
  effect->Add<AutoDestroy>();
  effect->ChildAt(0)->SetActive(true);
  const Ref<Node> partnersHalf = effect->ChildAt(1);
  // This half moves over to the partner and leaves the effect's tree, so it needs an AutoDestroy
  // of its own.
  partnersHalf->Add<AutoDestroy>();
  partnersHalf->SetParent(TwinsM3ItemView()->_putDot, false);
  partnersHalf->SetActive(true);
}

void M3ItemView::BornGlueBreakEfx() {
  for (M3ItemView* view : {this, TwinsM3ItemView().Get()}) {
    // Takes the tiles out of the breaking layout, which carries AutoDestroy, and undoes the larger
    // scale they were held at.
    view->ReturnToLayer();
    view->OwnNode().SetLocalScale(1);
    view->SetTargetScale(1);
  }
}

}  // namespace velmora
