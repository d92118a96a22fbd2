/*
 * Decides whether a prop can be used, takes it from the player and tells the board to carry it
 * out. UseGameProp goes through PayFor, which relies on CanUseNow, and then sends events; the
 * effect on the tiles is left to their listeners. The checks read the live tray and answer without
 * one when no board exists.
 */
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/progress/ports.h"
#include "game/tile/tiles/m3_item_view.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {
namespace {

const M3GameCollectionBanner* Tray() {
  return M3GameManager::HasInstance() ? M3GameManager::Instance().CollectionBanner() : nullptr;
}

int LandedCount() { return Tray() ? static_cast<int>(Tray()->InBannerM3Items().size()) : 0; }

bool IsOnScreen(const M3ItemPtr& tile) { return tile->itemView && tile->itemView->OwnNode().ActiveSelf(); }

// Only a pair with both tiles set and one of them off screen gives false. It reaches for the board
// directly, so the caller must know that there is one; CanUseNow tests the tray first.
bool IsLastPairWhole() {
  const M3GameManager& board = M3GameManager::Instance();
  return !board.TwinsLeft || !board.TwinsRight || (IsOnScreen(board.TwinsLeft) && IsOnScreen(board.TwinsRight));
}

bool CanUseNow(ResourceId prop) {
  // While a tile is flying or a triple is still to be cleared, the tray's content is about to
  // change, so each prop waits.
  if (!Tray() || Tray()->IsExistFlyingItem() || Tray()->HasPendingTriple()) return false;
  if (LevelDataModel::Instance().IsInItemCD()) return false;
  switch (prop) {
    case ResourceId::Back: return M3GameHelper::CanBackM3Item() && IsLastPairWhole();
    case ResourceId::SuperBack: return M3GameHelper::CanSuperBackM3Item();
    case ResourceId::AddSeat: return M3GameHelper::CanAddSeatM3Item();
    case ResourceId::Shuffle: return true;
    default: return false;
  }
}

// A full tray with no triple to come has lost the level, though its last tile may still be landing.
bool IsTrayLost() { return Tray() && Tray()->M3ItemCount() >= Tray()->Capacity() && !Tray()->HasPendingTriple(); }

// False when the prop is not used.
bool PayFor(ResourceId prop, bool isFree) {
  // Owning the prop comes before being able to use it, so a player without one gets the offer even
  // at a moment when it could not be used.
  if (!isFree && !UserData::Instance().CanAford(prop, 1)) {
    // The loss's own offer is on its way: a sale now would be left open under it.
    if (!IsTrayLost()) propOffers->Offer(ToInt(prop));
    return false;
  }
  if (!CanUseNow(prop)) return false;
  // Taken only after the check above, so a refused prop costs nothing. The count passed on below
  // is 0 for a free use.
  if (!isFree) UserData::Instance().CosumeRes(prop, 1, ItemChangeReason::LevelBoostUse);
  LevelDataModel::Instance().UseItemSuccess(ToInt(prop), isFree ? 0 : 1);
  return true;
}

}  // namespace

int M3GameHelper::M3_BANNER_CACHE_ITEM_COUNT() {
  return Tray() ? Tray()->Capacity() : M3Const::M3_BANNER_CACHE_ITEM_COUNT;
}

bool M3GameHelper::CanBackM3Item() {
  // Needs a recorded move to take back, and is refused once the landed tiles fill the tray.
  return Tray() && !Tray()->OperationList().empty() && LandedCount() < Tray()->Capacity();
}

// The order matters: without a tray the count is 0, so the right side does not dereference null.
bool M3GameHelper::CanSuperBackM3Item() { return LandedCount() > 0 && LandedCount() < Tray()->Capacity(); }

bool M3GameHelper::CanAddSeatM3Item() { return Tray() && M3GameManager::Instance().ExtSeat != 1; }

bool M3GameHelper::CanAutoMatch() {
  return Tray() && !M3GameManager::Instance().LeftSelectableItemList().empty() && LandedCount() != Tray()->Capacity();
}

bool M3GameHelper::ShowAddSeat() {
  return !LevelDataModel::Instance().IsDungeonLevel() && GlobalABTest::Instance().PropAbtestGroup == 1;
}

void M3GameHelper::UseGameProp(int propId, Action<> successCallback, bool isFree, bool reviveGive) {
  // A revive skips the payment, the checks and the use count in PayFor, whatever isFree says.
  if (!reviveGive && !PayFor(ResourceId{propId}, isFree)) return;
  Game::EventManager::Instance().GlobalDispatcher().DispatchEvent(Game::GlobalEvent::GLOBAL_BAG_CHANGED,
                                                                  {.Integers = {propId}});
  // The table must have an entry for each prop that gets here, since at() throws for a missing id,
  // and by then the prop is already paid for.
  SendBoardEvent(M3Const::kPropsEventDict.at(propId));
  successCallback();
  // Sent after the callback, so a shuffle gives two board events with the caller's own step
  // between them.
  if (ResourceId{propId} == ResourceId::Shuffle) SendBoardEvent(Game::M3GameEvent::M3_SHUFFLE_DEAL_BLOCK_START);
}

void M3GameHelper::BuyGameProps(const TableBoost& boostCfg, Action<> onSuccess, Action<> onFailed,
                                const ItemChangeReasonArgs& args) {
  const int price = TableBoostExpansion::Price(boostCfg);
  UserData& wallet = UserData::Instance();
  // One of the two callbacks runs, before this returns. A failure leaves the wallet as it was; a
  // success takes the price once and adds buyCount props.
  if (!wallet.CanAford(ResourceId::Coin, price)) return onFailed();
  wallet.CosumeRes(ResourceId::Coin, price, args);
  wallet.AddRes(ResourceId{boostCfg.id}, boostCfg.buyCount, args);
  onSuccess();
}

}  // namespace velmora
