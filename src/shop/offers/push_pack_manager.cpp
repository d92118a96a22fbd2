/*
 * Chooses the shop id of the pack to put before the player and keeps the saved counters behind
 * that choice. Energy and revive packs share one rotation over three configured lists: time or a
 * purchase moves it on, and a draw takes a random id from the current list. The newcomer chain
 * instead runs through its offers in order for a set duration and then rests. Its showings are
 * counted as they are granted, and a count may already move the chain on. The chain's state lives
 * in the push pack data, but its level lives in the shop record, so the level is written before
 * the pack row is read.
 */
#include "shop/offers/push_pack_manager.h"

#include "engine/core/random.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "network/api_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "shop/core/ports.h"
#include "shop/core/shop_rows.h"
#include "shop/offers/first_pay_showings.h"
#include "shop/offers/start_pack_model.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using Data = StoragePushPackData;

// Also written to the saved data, when a drawn list is empty or the chain rests, so readers of the
// stored ids can meet -1.
constexpr int kNoPack = -1;

int64_t Now() { return APIManager::Instance().GetServerTime(); }
// Widened before multiplying: 30 days are 2,592,000 seconds, and their milliseconds no longer fit
// a 32-bit int.
int64_t Milliseconds(int seconds) { return int64_t{seconds} * kMillisecondsPerSecond; }
int PassedLevels() { return LevelGroupSystem::Instance().GetPassedLevelCount(); }
bool HasPaid() { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() > 0; }

// The energy pack's or the revive pack's turn through its three lists.
class Rotation {
 public:
  // Keeps a reference to the saved record and no state of its own, so a temporary is enough and
  // its changes outlive it.
  Rotation(PushPackType type, Data& data) : _isEnergy(type == PushPackType::EnergyPack), _data(data) {}

  // The first call only starts the term. Later calls move on by one list once the term has been
  // exceeded, however many terms went by unasked. With a cooldown of 60, 60,000 ms still keep the
  // list and 60,001 ms change it. The new time is set last because Advance clears it.
  void FollowClock(const Ad::PackPush& config) {
    const int64_t since = _isEnergy ? _data.EnergyCurChangeTime() : _data.ReviveCurChangeTime();
    // Unsigned, so that a clock that has gone back counts as a long time.
    const uint64_t passed = Now() - since;
    const uint64_t term = Milliseconds(_isEnergy ? config.EnergyCd : config.ReviveCd);
    if (since > 0 && passed <= term) return;
    if (since > 0) Advance();
    SetChangeTime(Now());
  }

  int Draw(const Ad::PackPush& config) {
    // Index 0 means that no list has been chosen yet, so the configured first one is taken. An id
    // is stored even if the list is empty.
    if (Index() == 0) SetIndex(_isEnergy ? config.EnergyFirstShow : config.ReviveFirstShow);
    const std::vector<int>& list = List(config);
    const int shopId = list.empty() ? kNoPack : list[Random::Range(0, static_cast<int>(list.size()))];
    _isEnergy ? _data.SetEnergyCurShopItemID(shopId) : _data.SetReviveCurShopItemID(shopId);
    return shopId;
  }

  // Steps 1, 2, 3 and back to 1; from 0 it goes to 1. With the change time cleared, the next
  // FollowClock starts a full term instead of moving on a second time.
  void Advance() {
    SetIndex(Index() >= kListCount ? 1 : Index() + 1);
    SetChangeTime(0);
  }

 private:
  static constexpr int kListCount = 3;

  int Index() const { return _isEnergy ? _data.EnergyCurLinkIndex() : _data.ReviveCurLinkIndex(); }
  void SetIndex(int index) { _isEnergy ? _data.SetEnergyCurLinkIndex(index) : _data.SetReviveCurLinkIndex(index); }
  void SetChangeTime(int64_t time) {
    _isEnergy ? _data.SetEnergyCurChangeTime(time) : _data.SetReviveCurChangeTime(time);
  }
  const std::vector<int>& List(const Ad::PackPush& config) const {
    if (Index() == 1) return _isEnergy ? config.EnergyGift1 : config.ReviveGift1;
    if (Index() == 2) return _isEnergy ? config.EnergyGift2 : config.ReviveGift2;
    // Reached for every index other than 1 and 2, not just for 3.
    return _isEnergy ? config.EnergyGift3 : config.ReviveGift3;
  }

  bool _isEnergy;
  Data& _data;
};

bool IsRotated(PushPackType type) { return type == PushPackType::EnergyPack || type == PushPackType::RevivePack; }

// Types and parameters pair up by position, and entries beyond the shorter list are ignored.
// Conditions of other types do not hold the pack back. With type 1 and parameter 20, 19 passed
// levels refuse and 20 allow; with no conditions the pack is unlocked.
bool IsUnlocked(const TablePack& pack) {
  constexpr int kByPassedLevels = 1;
  for (size_t i = 0; i < std::min(pack.openType.size(), pack.openTypeParam.size()); ++i) {
    if (pack.openType[i] == kByPassedLevels && PassedLevels() < pack.openTypeParam[i]) return false;
  }
  return true;
}

struct ChainOffer {
  int shopId, packLevel, showsPerDay;
};

// An id outside the table, -1 included, gets level 1 and no showings, so it adds nothing to the
// daily limit. Id 53 gives level 3 and 6 showings.
ChainOffer OfferOf(int shopId) {
  constexpr ChainOffer kOffers[] = {{27, 6, 8}, {51, 1, 8}, {52, 2, 8}, {53, 3, 6}, {54, 4, 6}};
  const auto offer = std::ranges::find(kOffers, shopId, &ChainOffer::shopId);
  return offer == std::end(kOffers) ? ChainOffer{shopId, 1, 0} : *offer;
}

}  // namespace

Data& PushPackManager::PushPackData() const { return StorageManager::GetStorage<StorageHome>()->PushPackData(); }
RowPtr<Ad::PackPush> PushPackManager::PushPacks() const { return AdConfigHandle::Instance().GetGlobalPushPack(); }

bool PushPackManager::CanShow(PushPackType type) {
  if (type == PushPackType::NewerPack) return CanNewerPackShow();
  if (type == PushPackType::FirstPayPack) return CanFirstPayPackShow();
  // A rotated pack gets a yes without a look at the config or its lists, so the id drawn
  // afterwards can still be -1.
  return IsRotated(type);
}

void PushPackManager::CheckPushPackTimeStuff(PushPackType type) {
  const auto config = PushPacks();
  if (config && IsRotated(type)) Rotation(type, PushPackData()).FollowClock(*config);
}

int PushPackManager::GetCurrentShowPackBundleID(PushPackType type) {
  const auto config = PushPacks();
  if (!config) return kNoPack;
  Data& data = PushPackData();
  if (IsRotated(type)) {
    // Must come before the draw, or an expired term would still be drawn from the old list.
    CheckPushPackTimeStuff(type);
    return Rotation(type, data).Draw(*config);
  }
  if (type != PushPackType::NewerPack || config->PackChain.empty()) return kNoPack;
  // The chain index counts from 1. One left outside the chain, such as 5 after the chain has
  // shrunk to four offers, starts again at 1.
  if (data.NewBeeLinkIndex() < 1 || data.NewBeeLinkIndex() > std::ssize(config->PackChain)) data.SetNewBeeLinkIndex(1);
  data.SetNewBeeCurShopItemID(config->PackChain[data.NewBeeLinkIndex() - 1]);
  return data.NewBeeCurShopItemID();
}

void PushPackManager::BuyBundleSuccess(PushPackType type) {
  switch (type) {
    case PushPackType::EnergyPack:
    case PushPackType::RevivePack: return Rotation(type, PushPackData()).Advance();
    case PushPackType::NewerPack: return AdvanceChain();
    case PushPackType::FirstPayPack:
      StorageManager::GetStorage<StorageHome>()->FirstPayPackData().SetIsBuy(true);
      return firstPayPackShop->BITileIcebreakPackGet();
  }
}

void PushPackManager::AdvanceChain() {
  const auto config = PushPacks();
  Data& data = PushPackData();
  const bool hasNext = config && data.NewBeeLinkIndex() < std::ssize(config->PackChain);
  data.SetCurShopItemIDShowTimes(1);
  data.SetNewBeeLinkIndex(hasNext ? data.NewBeeLinkIndex() + 1 : 1);
}

int PushPackManager::GetTimesById(int shopID) { return OfferOf(shopID).showsPerDay; }

// Asking also corrects the chain index and stores the current offer's id. Without an offer the
// level is 1.
int PushPackManager::DealBundleIdToNewerPackIndex() {
  return OfferOf(GetCurrentShowPackBundleID(PushPackType::NewerPack)).packLevel;
}

// Server time gone by since the first call that found no start time, so time spent away from the
// game counts too.
float PushPackManager::TodayOnlineTimeLength() {
  Data& data = PushPackData();
  if (data.TodayFirstOnlineTime() == 0) data.SetTodayFirstOnlineTime(Now());
  return static_cast<float>(Now() - data.TodayFirstOnlineTime()) / kMillisecondsPerSecond;
}

bool PushPackManager::CanNewerPackShow() {
  StartPackModel& startPack = StartPackModel::Instance();
  const auto config = PushPacks();
  auto pack = startPack.StartPackCfg();
  if (!config || !pack || !IsUnlocked(*pack) || !HasPaid()) return false;

  // StartPackCfg reads the row of the recorded level, so the level has to follow the chain before
  // the row is fetched again.
  ShopRows::Record().SetPackLevel(DealBundleIdToNewerPackIndex());
  pack = startPack.StartPackCfg();
  // IsChainResting stands last because it also rewrites the chain's data; a missing row or too
  // short a time online leaves that data untouched.
  if (!pack || TodayOnlineTimeLength() < pack->minOnlineTime || IsChainResting(*config)) return false;

  const Data& data = PushPackData();
  if (data.NewBeeLastPopTime() != 0 && Now() - data.NewBeeLastPopTime() < Milliseconds(config->PopCd)) return false;
  // One limit for the whole chain, not one per offer: for 51, 52, 53 and 54 it is 8 + 8 + 6 + 6 =
  // 28 showings.
  int showsPerDay = 0;
  for (const int shopId : config->PackChain) showsPerDay += GetTimesById(shopId);
  if (data.TodayTotalShowTimes() >= showsPerDay) return false;

  // The end of a rest has put the chain back to its start.
  ShopRows::Record().SetPackLevel(DealBundleIdToNewerPackIndex());
  // Counted after the level is set, because the turn point is read from that level's row. If the
  // count moves the chain on, the recorded level still belongs to the offer now being shown.
  CountNewerPackShow(*config);
  return true;
}

// The rest runs from the close time for PackCd seconds. With a close time of 1,000,000 ms and a
// PackCd of 60, the chain rests at 1,059,999 and is free at 1,060,000. That first call after the
// rest clears the times and returns to offer 1.
bool PushPackManager::IsChainResting(const Ad::PackPush& config) {
  Data& data = PushPackData();
  const int64_t closeTime = data.NewBeeLinkCloseTime();
  if (closeTime == 0 || Now() < closeTime) return false;

  data.SetTodayTotalShowTimes(0);
  data.SetCurShopItemIDShowTimes(0);
  data.SetNewBeeInCd(Now() < closeTime + Milliseconds(config.PackCd));
  if (data.NewBeeInCd()) {
    data.SetNewBeeCurShopItemID(kNoPack);
    return true;
  }
  data.SetNewBeeLastPopTime(0);
  data.SetNewBeeLinkOpenTime(0);
  data.SetNewBeeLinkCloseTime(0);
  data.SetNewBeeLinkIndex(1);
  return false;
}

void PushPackManager::CountNewerPackShow(const Ad::PackPush& config) {
  Data& data = PushPackData();
  data.SetTodayTotalShowTimes(data.TodayTotalShowTimes() + 1);
  data.SetCurShopItemIDShowTimes(data.CurShopItemIDShowTimes() + 1);
  const auto pack = StartPackModel::Instance().StartPackCfg();
  if (pack && data.CurShopItemIDShowTimes() >= pack->showTurnPoint) AdvanceChain();

  const int64_t now = Now();
  data.SetNewBeeLastPopTime(now);
  // Only the first showing of a run sets its two ends; later ones do not extend it.
  if (data.NewBeeLinkOpenTime() == 0) {
    data.SetNewBeeLinkOpenTime(now);
    data.SetNewBeeLinkCloseTime(now + Milliseconds(config.PackDuration));
  }
  data.SetNewBeeInCd(false);
}

bool PushPackManager::CanFirstPayPackShow() {
  return TakeFirstPayPackShowing(StorageManager::GetStorage<StorageHome>()->FirstPayPackData(),
                                 firstPayPackShop->GetPackPush(), PassedLevels(),
                                 [](int packId) { return firstPayPackShop->UnlockLevel(packId); });
}

}  // namespace velmora
