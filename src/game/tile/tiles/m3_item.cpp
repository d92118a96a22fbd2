#include "game/tile/tiles/m3_item.h"

#include <fmt/format.h>

#include <utility>

#include "game/tile/board/board_host.h"
#include "game/tile/board/board_signals.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/tiles/m3_item_glod.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;

constexpr float kTilesPerLayoutUnit = 0.01f;
constexpr float kDepthPerTile = 0.01f;

}  // namespace

M3ItemInfo::M3ItemInfo(int x, int y, CardEnum cardEnum, int giftCount, int tileTypeGroupID, AreaEnum areaEnum,
                       AreaEnumNew areaEnumNew, int layerId)
    : m_PosX(x),
      m_PosY(y),
      LayerId(layerId),
      GiftCount(giftCount),
      CardType(cardEnum),
      TileTypeGroupID(tileTypeGroupID),
      AreaType(areaEnum),
      AreaTypeNew(areaEnumNew) {
  const Vec2 place = Vec2(x, y) * kTilesPerLayoutUnit;
  m_OriginZ = Distance(place, M3Const::M3_LAYER_ANCHOR_POINT) * kDepthPerTile;
  UpdateBornPos(place.x, place.y);
}

void M3ItemInfo::SwapContent(M3ItemInfo& other) {
  std::swap(CardType, other.CardType);
  std::swap(m_Type, other.m_Type);
}

M3Item::M3Item(int id, const M3ItemInfo& info)
    : ID(id),
      m_ItemInfo(info),
      CurCardEnum(info.CardType),
      TileTypeGroupID(info.TileTypeGroupID),
      GiftCounts(info.GiftCount),
      giftBoxCurCount(info.GiftCount),
      CurGiftCounts(info.GiftCount) {}

void M3Item::SetType(int type, bool refreshIcon) {
  m_ItemInfo.m_Type = type;
  if (refreshIcon && m_ItemView) m_ItemView->RefreshIcon();
}

void M3Item::SwapContent(M3Item& other) {
  if (&other == this) return;
  m_ItemInfo.SwapContent(other.m_ItemInfo);
  if (m_ItemView && other.m_ItemView) m_ItemView->SwapContent(*other.m_ItemView);
}

void M3Item::AddGlodCard(int goldType) {
  m_ItemInfo.CardType = CardEnum::Gold;
  CurCardEnum = CardEnum::Gold;
  if (m_ItemView) m_ItemView->Gold().RefreshGlodView(m_ItemView, goldType, 0);
}

void M3Item::AddCollectCard(const SpritePtr& sprite) {
  IsCollectCard = true;
  if (m_ItemView) m_ItemView->AddCollectView(sprite);
}

std::string M3Item::Match3Space() const {
  return fmt::format("[{},{},{}]", m_ItemInfo.m_SpaceY, m_ItemInfo.m_SpaceX, m_ItemInfo.m_SpaceZ);
}

void M3Item::SetGiftBoxChildTiles(const M3ItemPtr& child) {
  GiftChildItems.push_back(child);
  child->IsGiftChild = true;
  child->_box = weak_from_this();
  child->GiftChildIndex = static_cast<int>(GiftChildItems.size());
}

M3ItemPtr M3Item::PopOneChildItem() {
  if (CurGiftCounts <= 1) SelectedDone();
  return CurGiftCounts > 0 ? GiftChildItems[--CurGiftCounts] : nullptr;
}

void M3Item::GenSimpleSetCurtain() {
  if (IsCurtain()) CurtainAndClose = !CurtainAndClose;
}

void M3Item::InitView(Node* viewObject, bool isLevelSecond, bool isTop) {
  m_ItemView = viewObject->Require<M3ItemView>();
  m_ItemView->Init(shared_from_this(), isLevelSecond, isTop);
  RefreshView();
}

void M3Item::RefreshView(bool useAction) {
  using enum M3ItemState;
  if (!m_ItemView || m_State == Failed) return;
  m_ItemView->SetColor(m_State == Hided ? M3Const::M3_ITEM_HIDE_COLOR : Color::White());
  m_ItemView->ShowDarkMask(IsCanUpToTop() && m_ItemInfo.AreaTypeNew == AreaEnumNew::Stack);
  m_ItemView->SetTappable(IsLight());
  m_ItemView->ShowMask(m_State == Overlap || m_State == InCollectionOverlap, useAction && m_State == Normal);
}

void M3Item::SetAsTop(bool refreshView) {
  const bool wasCovered = IsCanUpToTop();
  m_State = M3ItemState::Normal;
  if (refreshView) RefreshView(wasCovered);
}

void M3Item::SetAsBottom(bool refreshView) {
  m_State = M3ItemState::Overlap;
  if (refreshView) RefreshView();
}

void M3Item::SetAsBlack(bool refreshView) {
  m_State = M3ItemState::Black;
  if (refreshView) RefreshView();
}

void M3Item::ForceGray() {
  if (!m_ItemView) return;
  m_ItemView->ShowMask_Over();
  m_ItemView->TintDarkMask(Color::Grey());
}

void M3Item::ForceBright() {
  if (!m_ItemView) return;
  m_ItemView->ShowMask(false, false);
  m_ItemView->TintDarkMask(Color::White());
}

void M3Item::StartSlotAction() {
  if (m_ItemView && m_ItemInfo.AreaType == AreaEnum::Stack) m_ItemView->ShowIcon(true);
  m_IsLocked = false;
}

void M3Item::TweenHide() {
  m_State = M3ItemState::TweeningHide;
  m_ItemView->TweenHide();
}

void M3Item::GiftBoxZero() { SendDropStarted(); }

void M3Item::Drop(Vec3 seat, Arrival callback) {
  const M3ItemPtr self = shared_from_this();
  M3GameManager& board = M3GameManager::Instance();
  if (m_State == M3ItemState::InCollection) board.BackCollection()->Remove(self);
  m_State = M3ItemState::Droping;
  RefreshView();
  m_ItemView->SetTargetScale(board.GetCollectionM3ItemScale());
  m_ItemView->DropTo(seat, [self, callback] {
    self->m_State = M3ItemState::InBanner;
    callback(self);
  });

  if (m_ItemInfo.CardType == CardEnum::Gold) {
    boardHost->OnGoldCollected();
    m_ItemInfo.CardType = CardEnum::Normal;
    m_ItemView->Gold().GoldDrop();
  }
  // A glued pair counts as one take.
  if ((CurCardEnum == CardEnum::Twins) == (TwinsM3Item() != nullptr)) SendBoardEvent(M3_ITEM_UPDATE_GLOD);
  SendDropStarted();
  SendBoardEvent(M3_ITEM_UPDATE, {.Integer = Type()});
}

void M3Item::BackToBirthPosition(Arrival callback) {
  m_State = M3ItemState::Droping;
  m_ItemView->SetTargetScale(1);
  m_ItemView->BackTo(m_ItemInfo.OrigtinPosXY(), [self = shared_from_this(), callback] {
    self->m_ItemView->BackToBirthPoint(self->m_ItemInfo.OriginPos);
    self->SendBackFinished();
    callback(self);
  });
}

void M3Item::BackToBackCollection(Vec3 position, Arrival callback) {
  m_State = M3ItemState::Droping;
  m_ItemView->BackToCollection(position, [self = shared_from_this(), callback] {
    const Vec3Int cell = self->PosInSpace();
    SendBoardEvent(M3_ITEM_SUPER_BACK_FINISHED, {.Integer = cell.z, .Integers = {cell.x, cell.y}});
    callback(self);
  });
}

void M3Item::MoveTo(Vec3 position, Action<> finishCallback) { m_ItemView->MoveTo(position, std::move(finishCallback)); }

void M3Item::AdjustPos(Vec3 position) { m_ItemView->AdJustPos(position); }

std::vector<int> M3Item::ShownCell() const {
  const M3ItemPtr box = ParentGiftItem();
  if (!box) return {m_ItemInfo.m_SpaceX, m_ItemInfo.m_SpaceY};
  return {box->m_ItemInfo.m_SpaceX, box->m_ItemInfo.m_SpaceY - M3Const::CheckLength};
}

void M3Item::SendDropStarted() const {
  SendBoardEvent(M3_ITEM_DROP_STARTED, {.Integer = m_ItemInfo.m_SpaceZ, .Integers = ShownCell()});
}

void M3Item::SendBackFinished() const {
  Game::EventData data{.Integer = m_ItemInfo.m_SpaceZ, .Boolean = IsGiftChild, .Integers = ShownCell()};
  if (IsGiftChild) data.Integers.push_back(m_ItemInfo.m_SpaceY);
  SendBoardEvent(M3_ITEM_BACK_FINISHED, data);
}

}  // namespace velmora
