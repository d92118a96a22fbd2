/*
 * Draws one tile and answers the pointer. Init binds a tile to the node and resets it, after which
 * the tile pushes its state in through the mask, colour and icon methods. Flights set a depth and
 * leave the movement to the base class's MoveTo. Pressing changes only the target scale and the
 * sorting order, and both must be back to rest before a drop.
 */
#include "game/tile/tiles/m3_item_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "engine/input/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/core/board_host.h"
#include "game/tile/tiles/m3_item_gold.h"
#include "game/tile/tiles/m3_item_slot.h"
#include "ui/audio/haptics.h"

namespace velmora {
namespace {

constexpr float kFaceSide = 0.76f;
constexpr float kCollectIconSide = 0.38f;
constexpr float kDefaultMaskFadeSeconds = 0.5f;

// Scales by the longer side: a sprite of 1.52 by 1 at side 0.76 gets 0.5. A null sprite clears the
// picture and keeps the scale.
void ShowAtSize(SpriteRenderer& renderer, const SpritePtr& sprite, float side) {
  renderer.SetSprite(sprite);
  if (!sprite) return;
  const Rect bounds = sprite->Bounds();
  const float scale = side / std::max(bounds.width, bounds.height);
  renderer.OwnNode().SetLocalScale(Vec3(scale, scale, 1));
}

}  // namespace

SpritePtr TileSprite(std::string_view name, bool mayBeMissing) {
  return ResourcesManager::Instance().GetSpriteVariant(boardHost->TileAtlas(), name, false, mayBeMissing);
}

SpritePtr FaceSprite(int type) { return TileSprite(std::to_string(type + M3Const::kM3ItemTypeOffset)); }

void M3ItemView::DescribeFields(FieldBuilder<M3ItemView> fields) {
  fields.Add("body", &M3ItemView::_body).Add("icon", &M3ItemView::_icon).Add("putDot", &M3ItemView::_putDot);
  fields.Add("mask", &M3ItemView::_mask).Add("darkMask", &M3ItemView::_darkMask);
  fields.Add("slot", &M3ItemView::_slot).Add("gold", &M3ItemView::_gold);
  fields.Add("collect", &M3ItemView::_collect).Add("collectIcon", &M3ItemView::_collectIcon);
}

void M3ItemView::Awake() {
  _collider = Get<Collider2D>();
  _sortingGroup = Get<SortingGroup>();
  // Kept because fades run the mask's alpha down to 0; ShowMask and ShowMaskOver restore this
  // colour.
  _maskColor = _mask->GetColor();
}

void M3ItemView::Init(const M3ItemPtr& item, bool isLevelSecond, bool isTop) {
  _owner = item;
  _layer = OwnNode().Parent();
  _waitTurns = isTop ? 0 : 1;
  _swallowing = 0;
  _maskOn = _pressed = _shaking = _glueBroken = _poppingOut = TwinsCollecting = false;
  // A hide tween still running from earlier use would go on scaling the node after the reset.
  Tweens::Kill(GetNode());
  SetTargetScale(1);
  _sortingGroup->SetSortingOrder(0);
  OwnNode().ResetLocalPose();
  // Has to follow ResetLocalPose, which would wipe the position.
  OwnNode().SetLocalPosition(item->itemInfo.OriginPos);
  OwnNode().SetName(fmt::format("{}{}{}", item->ID, item->Match3Space(), item->IsGiftChild ? "_childrenTile" : ""));

  _body->SetActive(!item->IsGiftBox());
  // In the Stack area the face stays hidden until the tile's StartSlotAction, except when
  // isLevelSecond is set.
  ShowIcon(isLevelSecond || item->itemInfo.AreaType != AreaEnum::Stack);
  RefreshIcon();
  _slot->SetActive(false);
  _gold->SetActive(false);
  _collect->SetActive(false);

  RemoveSpFromMe();
  _putDot->DestroyChildren();
  _putDot->SetActive(true);
  AddSpBlockToMe();
}

void M3ItemView::RefreshIcon() {
  if (_owner->IsGiftBox()) return;
  // A tile that has not been dealt a face shows none.
  ShowAtSize(*_icon, _owner->IsEmpty() ? nullptr : FaceSprite(_owner->Type()), kFaceSide);
  _mask->SetSprite(TileSprite("iconbg"));
}

SpritePtr M3ItemView::Face() const { return _icon->GetSprite(); }

void M3ItemView::ShowIcon(bool show) { _icon->SetActive(show && !_owner->IsGiftBox()); }

void M3ItemView::SetColor(Color color) { _icon->SetColor(color); }

void M3ItemView::SetTappable(bool tappable) { _collider->SetEnabled(tappable); }

// Any running fade is stopped and its colour undone first, or a half-faded mask would stay pale.
// With useAction the mask is switched on even when mask is false, so that there is something to
// fade out.
void M3ItemView::ShowMask(bool mask, bool useAction) {
  _maskOn = mask;
  _maskFade.Kill();
  _mask->SetColor(_maskColor);
  _mask->SetActive(mask || useAction);

  const M3ItemPtr box = _owner->ParentGiftItem();
  // Applies to the child that stands below its box and is covered again.
  if (mask && box && box->CurBelowGiftChildItem == _owner) box->itemView->GiftEatBackItem();
  CheckTwinsState();
  if (!useAction) return;

  const float seconds = M3ConfigManager::Instance().GetFloatValue("item_ramp_time", kDefaultMaskFadeSeconds);
  _maskFade = Tweens::Fade(_mask, 0, seconds).OnComplete(Guard(this, [this] { _mask->SetActive(false); }));
  // The take that uncovers a curtain does not flip it.
  if (_owner->IsCurtain()) _waitTurns = 1;
  if (_owner->CurCardEnum == CardEnum::Wrap) ReleaseBag();
}

// Leaves _maskOn as it was, so MaskOn still tells whether the tile is really covered.
void M3ItemView::ShowMaskOver() {
  _maskFade.Kill();
  _mask->SetColor(_maskColor);
  _mask->SetActive(true);
}

void M3ItemView::ShowDarkMask(bool mask) {
  _darkMask->SetActive(mask);
  TintDarkMask(mask ? Color::Grey() : Color::White());
}

void M3ItemView::TintDarkMask(Color color) { _darkMask->SetColor(color); }

M3ItemGold& M3ItemView::Gold() const { return *_gold; }

void M3ItemView::AddCollectView(const SpritePtr& sprite) {
  ShowAtSize(*_collectIcon, sprite, kCollectIconSide);
  _collect->SetActive(sprite != nullptr);
}

void M3ItemView::SwapContent(M3ItemView& other) {
  RefreshIcon();
  other.RefreshIcon();
  // Saved before the next call overwrites them. The tiles have already swapped their CardType, so
  // each RefreshGoldView shows or hides by the new owner of the gold.
  const int otherType = other._gold->GoldType();
  const int otherStep = other._gold->GoldIconIdx();
  other._gold->RefreshGoldView(&other, _gold->GoldType(), _gold->GoldIconIdx());
  _gold->RefreshGoldView(this, otherType, otherStep);
}

void M3ItemView::StartSlotAction() {
  _slot->RefreshIcon(this);
  _slot->PlayAction(M3ItemSlot::Select);
}

void M3ItemView::TweenHide() {
  // Both steps are relative to the present size, so a tile of any scale shrinks in proportion.
  // Aiming the sequence at the node lets Init and DropTo kill it.
  const float size = OwnNode().LocalScale().x;
  Tweens::Sequence()
      .Append(Tweens::Scale(this, size * M3Const::kHideScaleTo, M3Const::kHideScaleDuration))
      .Append(Tweens::Scale(this, size * M3Const::kHideScaleTo2, M3Const::kHideScaleToZeroTime))
      .SetTarget(GetNode())
      .OnComplete(Guard(this, [this] { SetActive(false); }));
}

void M3ItemView::DropTo(Vec3 seat, Action<> finished) {
  // Otherwise a pointer released after the drop would set the resting scale over the tray's.
  _pressed = false;
  _sortingGroup->SetSortingOrder(0);
  Tweens::Kill(GetNode());
  // The depth jumps at once, so the tile flies at the tray's level.
  SetDepth(M3Const::kM3CollectionBannerZOffset);
  RemoveSpFromMe();
  MoveTo(seat, std::move(finished));
}

void M3ItemView::BackToCollection(Vec3 position, Action<> finished) {
  SetDepth(M3Const::kM3BackCollectionZOffset);
  MoveTo(position, std::move(finished));
}

void M3ItemView::BackTo(Vec3 point, Action<> finished) {
  // The point goes from layer to world space, and then its depth is replaced by the tray's.
  MoveTo(WithZ(_layer->TransformPoint(point), M3Const::kM3CollectionBannerZOffset), std::move(finished));
}

void M3ItemView::BackToBirthPoint(Vec3 point) {
  OwnNode().SetPosition(_layer->TransformPoint(point));
  if (const M3ItemPtr box = _owner->ParentGiftItem()) {
    // Runs while CurBelowGiftChildItem still names the tile that stood there before this one.
    box->itemView->GiftEatBackItem();
    box->CurBelowGiftChildItem = _owner;
  }
}

Vec3 M3ItemView::BirthPoint(Vec3 point) const {
  // After the holding area OriginPos is already in the world, and transforming it again would
  // shift it.
  return _owner->itemInfo.joinCollection ? _owner->itemInfo.OriginPos : _layer->TransformPoint(point);
}

void M3ItemView::OnPointerEnter(const PointerEvent&) {
  if (!TwinsCollecting && _owner->IsLight()) ShakeManager::Instance().ShakeWarning();
}

void M3ItemView::OnPointerDown(const PointerEvent&) {
  // A glued tile does not grow when pressed.
  if (TwinsCollecting || !_owner->IsLight() || _owner->TwinsM3Item()) return;
  _pressed = true;
  SetTargetScale(M3Const::kItemScaleTo * RestingScale());
  // Grown, it would slip under its neighbours.
  _sortingGroup->SetSortingOrder(1);
}

void M3ItemView::ReleasePress() {
  _sortingGroup->SetSortingOrder(0);
  // Up and exit can both follow one press; only the first resets the scale.
  if (std::exchange(_pressed, false)) SetTargetScale(RestingScale());
}

// In a layer scaled to 0.8 the local scale becomes 1.25, which makes 1 in the world.
float M3ItemView::RestingScale() const { return _owner->itemInfo.joinCollection ? 1 / _layer->WorldScale().x : 1; }

}  // namespace velmora
