#pragma once

#include <cstdint>

#include "configs/rows/global_rows.h"
#include "framework/core/manager.h"
#include "storage/records/shop_records.h"

namespace velmora {

// The newcomer's discounted bundle. It is on offer for a while, rests, and is offered again until it has been bought.
class StartPackModel : public Manager<StartPackModel> {
 public:
  static constexpr auto coolTimeKey = "StartPackCoolKey";

  // The row of the player's pack level; null when the table is too short.
  RowPtr<TablePack> StartPackCfg();
  // The row that the shop row sells, which for a late delivery need not be the current one.
  RowPtr<TablePack> PackSoldAs(int shopId);
  StorageStartPackData& StartPackData() const;
  bool IsOpen() const { return !StartPackData().IsFinish(); }

  // Seconds left of the offer. Asking is what moves it between offer and rest.
  int64_t GetStartPackCoolTime();
  void SetInCdTime() { StartPackData().SetIsCdTime(true); }
  void RecordOpenState();
  // Starts the pushing afresh for a player who has bought above the pack's level.
  void CheckIfShouldClear();
  void ClearPackPushMoBuyTIme();
  void ClearStartPack();
  void UpdateNewBundleLevel() {}
  void CheckOldAndNewPlayer() {}
};

}  // namespace velmora
