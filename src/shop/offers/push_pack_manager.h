#pragma once

#include "configs/core/table.h"
#include "framework/core/singleton.h"
#include "sdk/ad_config/ad_rows.h"
#include "storage/records/shop_records.h"

namespace velmora {

enum class PushPackType { EnergyPack, RevivePack, NewerPack, FirstPayPack };

// Decides which pack is put before the player, and when: one beside a refill of lives, one beside a revive, a chain of
// start packs for those who have paid, and a first pack for those who have not.
class PushPackManager : public Singleton<PushPackManager> {
 public:
  // For the newer and the first-pay pack, a yes counts as a showing.
  bool CanShow(PushPackType type);
  bool CanNewerPackShow();
  bool CanFirstPayPackShow();
  // A shop id, or -1. The energy and revive packs are drawn anew at each call.
  int GetCurrentShowPackBundleID(PushPackType type);
  void BuyBundleSuccess(PushPackType type);

  // Moves the energy or the revive pack on to its next list once its time is up.
  void CheckPushPackTimeStuff(PushPackType type);
  // The pack level of the chain's current offer.
  int DealBundleIdToNewerPackIndex();
  // Seconds.
  float TodayOnlineTimeLength();
  // Showings a day.
  static int GetTimesById(int shopID);

  StoragePushPackData& PushPackData() const;
  RowPtr<Ad::PackPush> PushPacks() const;

 private:
  bool IsChainResting(const Ad::PackPush& config);
  void CountNewerPackShow(const Ad::PackPush& config);
  void AdvanceChain();
};

}  // namespace velmora
