/*
 * Holds one tile's state and passes it on to its view and the board's listeners. The SetAs methods
 * store a state, and RefreshView turns it into colour, masks and tappability. A drop or a flight
 * back sets Dropping and gives the view an arrival lambda, which finishes the move before it runs
 * the caller's callback. Flights and TweenHide use the view unchecked, so InitView has to come
 * first, on a tile held by a shared_ptr.
 */
#include "game/tile/tiles/m3_item.h"

#include <fmt/format.h>

#include <utility>

#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_gold.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;

// A layout x of 250 lies at 2.5 tiles.
constexpr float kTilesPerLayoutUnit = 0.01f;
constexpr float kDepthPerTile = 0.01f;

}  // namespace

M3ItemInfo::M3ItemInfo(int x, int y, CardEnum cardEnum, int giftCount, int tileTypeGroupID, AreaEnum areaEnum,
                       AreaEnumNew areaEnumNew, int layerId)
    : posX(x),
      posY(y),
      LayerId(layerId),
      GiftCount(giftCount),
      CardType(cardEnum),
      TileTypeGroupID(tileTypeGroupID),
      AreaType(areaEnum),
      AreaTypeNew(areaEnumNew) {
  const Vec2 place = Vec2(x, y) * kTilesPerLayoutUnit;
  // Depth grows with the distance from the anchor: 3 tiles away gives 0.03. UpdateBornPos reads
  // _originZ, so it has to be set first.
  _originZ = Distance(place, M3Const::kM3LayerAnchorPoint) * kDepthPerTile;
  UpdateBornPos(place.x, place.y);
}

// Only the face and the card kind change hands. Cell, area and layer stay.
void M3ItemInfo::SwapContent(M3ItemInfo& other) {
  std::swap(CardType, other.CardType);
  std::swap(type, other.type);
}

// CurCardEnum is a copy that outlasts itemInfo.CardType, which falls back to Normal when gold is
// won or worn off.
M3Item::M3Item(int id, const M3ItemInfo& info)
    : ID(id),
      itemInfo(info),
      CurCardEnum(info.CardType),
      TileTypeGroupID(info.TileTypeGroupID),
      GiftCounts(info.GiftCount),
      giftBoxCurCount(info.GiftCount),
      CurGiftCounts(info.GiftCount) {}

void M3Item::SetType(int type, bool refreshIcon) {
  itemInfo.type = type;
  if (refreshIcon && itemView) itemView->RefreshIcon();
}

void M3Item::SwapContent(M3Item& other) {
  if (&other == this) return;
  // The data goes first, because the views redraw from it.
  itemInfo.SwapContent(other.itemInfo);
  if (itemView && other.itemView) itemView->SwapContent(*other.itemView);
}

void M3Item::AddGoldCard(int goldType) {
  // Set before the call below, since RefreshGoldView hides the gold of a tile whose CardType is
  // not Gold.
  itemInfo.CardType = CardEnum::Gold;
  CurCardEnum = CardEnum::Gold;
  if (itemView) itemView->Gold().RefreshGoldView(itemView, goldType, 0);
}

void M3Item::AddCollectCard(const SpritePtr& sprite) {
  IsCollectCard = true;
  if (itemView) itemView->AddCollectView(sprite);
}

std::string M3Item::Match3Space() const {
  return fmt::format("[{},{},{}]", itemInfo.spaceY, itemInfo.spaceX, itemInfo.spaceZ);
}

void M3Item::SetGiftBoxChildTiles(const M3ItemPtr& child) {
  GiftChildItems.push_back(child);
  child->IsGiftChild = true;
  // The box owns its children through the list, so the link back is weak. A strong one would keep
  // both alive for good.
  child->_box = weak_from_this();
  child->GiftChildIndex = static_cast<int>(GiftChildItems.size());
}

// Counts down without shortening the list. With 3 children the calls return indexes 2, 1 and 0,
// then null; the call that returns index 0 also marks the box done. GiftChildItems must hold as
// many children as GiftCount said.
M3ItemPtr M3Item::PopOneChildItem() {
  if (CurGiftCounts <= 1) SelectedDone();
  return CurGiftCounts > 0 ? GiftChildItems[--CurGiftCounts] : nullptr;
}

void M3Item::GenSimpleSetCurtain() {
  if (IsCurtain()) CurtainAndClose = !CurtainAndClose;
}

void M3Item::InitView(Node* viewObject, bool isLevelSecond, bool isTop) {
  itemView = viewObject->Require<M3ItemView>();
  // Init gives the view its owner and resets the node, so it has to precede RefreshView.
  itemView->Init(shared_from_this(), isLevelSecond, isTop);
  RefreshView();
}

void M3Item::RefreshView(bool useAction) {
  using enum M3ItemState;
  // A Failed tile keeps the look it had last.
  if (!itemView || state == Failed) return;
  itemView->SetColor(state == Hided ? M3Const::kM3ItemHideColor : Color::White());
  itemView->ShowDarkMask(IsCanUpToTop() && itemInfo.AreaTypeNew == AreaEnumNew::Stack);
  itemView->SetTappable(IsLight());
  itemView->ShowMask(state == Overlap || state == InCollectionOverlap, useAction && state == Normal);
}

void M3Item::SetAsTop(bool refreshView) {
  // Read before the state changes. Only a tile that was Overlap or Black fades its mask; one
  // already on top is refreshed without the uncovering effects.
  const bool wasCovered = IsCanUpToTop();
  state = M3ItemState::Normal;
  if (refreshView) RefreshView(wasCovered);
}

void M3Item::SetAsBottom(bool refreshView) {
  state = M3ItemState::Overlap;
  if (refreshView) RefreshView();
}

void M3Item::SetAsBlack(bool refreshView) {
  state = M3ItemState::Black;
  if (refreshView) RefreshView();
}

// Changes the look alone. The state stays, so the next RefreshView replaces the grey.
void M3Item::ForceGray() {
  if (!itemView) return;
  itemView->ShowMaskOver();
  itemView->TintDarkMask(Color::Grey());
}

void M3Item::ForceBright() {
  if (!itemView) return;
  itemView->ShowMask(false, false);
  itemView->TintDarkMask(Color::White());
}

void M3Item::StartSlotAction() {
  if (itemView && itemInfo.AreaType == AreaEnum::Stack) itemView->ShowIcon(true);
  isLocked = false;
}

void M3Item::TweenHide() {
  state = M3ItemState::TweeningHide;
  itemView->TweenHide();
}

void M3Item::GiftBoxZero() { SendDropStarted(); }

// Both the state and the view must be ready before the flight starts, as the state picks its
// speed. M3_ITEM_UPDATE_GOLD goes out when being of kind Twins and having a twin are both true or
// both false, so a plain tile sends it.
void M3Item::Drop(Vec3 seat, float trayScale, Arrival callback) {
  const M3ItemPtr self = shared_from_this();
  state = M3ItemState::Dropping;
  RefreshView();
  itemView->SetTargetScale(trayScale);
  // The first step is taken inside DropTo. A tile already near its seat is InBanner, and its
  // callback has run, before the lines below.
  itemView->DropTo(seat, [self, callback] {
    self->state = M3ItemState::InBanner;
    callback(self);
  });

  if (itemInfo.CardType == CardEnum::Gold) {
    boardHost->OnGoldCollected();
    // From here on UpdateGoldView passes this tile over, so its own take cannot wear its gold.
    itemInfo.CardType = CardEnum::Normal;
    itemView->Gold().GoldDrop();
  }
  // A glued pair counts as one take.
  if ((CurCardEnum == CardEnum::Twins) == (TwinsM3Item() != nullptr)) SendBoardEvent(M3_ITEM_UPDATE_GOLD);
  SendDropStarted();
  SendBoardEvent(M3_ITEM_UPDATE, {.Integer = Type()});
}

// Flies at the tray's depth and takes its real depth only on landing. The board hears of the
// return before the callback runs, and nothing here replaces the Dropping state.
void M3Item::BackToBirthPosition(Arrival callback) {
  state = M3ItemState::Dropping;
  itemView->SetTargetScale(1);
  itemView->BackTo(itemInfo.OriginPosXY(), [self = shared_from_this(), callback] {
    self->itemView->BackToBirthPoint(self->itemInfo.OriginPos);
    self->SendBackFinished();
    callback(self);
  });
}

void M3Item::BackToBackCollection(Vec3 position, Arrival callback) {
  state = M3ItemState::Dropping;
  itemView->BackToCollection(position, [self = shared_from_this(), callback] {
    const Vec3Int cell = self->PosInSpace();
    SendBoardEvent(M3_ITEM_SUPER_BACK_FINISHED, {.Integer = cell.z, .Integers = {cell.x, cell.y}});
    callback(self);
  });
}

// Leaves the state alone, so the tile moves at the align speed unless it is Dropping.
void M3Item::MoveTo(Vec3 position, Action<> finishCallback) { itemView->MoveTo(position, std::move(finishCallback)); }

void M3Item::AdjustPos(Vec3 position) { itemView->AdJustPos(position); }

std::vector<int> M3Item::ShownCell() const {
  const M3ItemPtr box = ParentGiftItem();
  if (!box) return {itemInfo.spaceX, itemInfo.spaceY};
  return {box->itemInfo.spaceX, box->itemInfo.spaceY - M3Const::kCheckLength};
}

void M3Item::SendDropStarted() const {
  SendBoardEvent(M3_ITEM_DROP_STARTED, {.Integer = itemInfo.spaceZ, .Integers = ShownCell()});
}

void M3Item::SendBackFinished() const {
  Game::EventData data{.Integer = itemInfo.spaceZ, .Boolean = IsGiftChild, .Integers = ShownCell()};
  // A child reports its box's column and the row below the box, and then its own row as a third
  // number.
  if (IsGiftChild) data.Integers.push_back(itemInfo.spaceY);
  SendBoardEvent(M3_ITEM_BACK_FINISHED, data);
}

}  // namespace velmora
