/*
 * Finds the newcomer pack's row by the saved level and keeps the clock of its offer. No timer
 * drives that clock: asking for the time left is what turns an offer into a rest and back. The
 * offer's times and flags are in the home record, while the level and the push counters are in the
 * shop record.
 */
#include "shop/offers/start_pack_model.h"

#include "configs/global_config_manager.h"
#include "engine/timing/clock.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/time_utils.h"
#include "network/server_time.h"
#include "services/cooling_time_manager.h"
#include "shop/core/shop_rows.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// The table's prices are floats, so that 3.99 lies just above its bound and the other two just below theirs.
int SpendingTier() {
  // No purchase gives 0. A dearest purchase of 2.99 gives 1, 3.99 and 5.99 both give 2, 9.99 gives
  // 3 and 19.99 gives 4.
  constexpr std::array kBounds = {3.99, 5.99, 9.99};
  const std::optional<double> dearest = ShopRows::DearestPurchase();
  if (!dearest) return 0;
  return 1 + static_cast<int>(std::ranges::count_if(kBounds, [&](double bound) { return *dearest >= bound; }));
}

}  // namespace

RowPtr<TablePack> StartPackModel::StartPackCfg() {
  StorageShop& shop = ShopRows::Record();
  if (shop.PackLevel() == 0) shop.SetPackLevel(1);
  const Rows<TablePack>& packs = GlobalConfigManager::Instance().GetTablePack();
  // Levels count from 1, so level 1 reads row 0. A negative level turns into a huge index and ends
  // in null as well.
  const size_t index = shop.PackLevel() - 1;
  return index < packs.size() ? packs[index] : nullptr;
}

// The current row wins if it sells this id, even when an earlier row does too. An id that no row
// sells falls back to the current row, which may be null.
RowPtr<TablePack> StartPackModel::PackSoldAs(int shopId) {
  const RowPtr<TablePack> current = StartPackCfg();
  if (current && current->shopItemId == shopId) return current;
  const Rows<TablePack>& packs = GlobalConfigManager::Instance().GetTablePack();
  const auto sold = std::ranges::find(packs, shopId, &TablePack::shopItemId);
  return sold == packs.end() ? current : *sold;
}

StorageStartPackData& StartPackModel::StartPackData() const {
  return StorageManager::GetStorage<StorageHome>()->StartPackData();
}

int64_t StartPackModel::GetStartPackCoolTime() {
  const RowPtr<TablePack> pack = StartPackCfg();
  if (!pack) return 0;
  StorageStartPackData& data = StartPackData();
  const int64_t now = TimeUtils::ServerSeconds();
  const bool resting = data.IsCdTime();
  if (!resting && data.StartTime() == 0) data.SetStartTime(now);

  // In seconds. With a start of 1000 and a duration of 3600, 1600 leaves 3000 and 4600 leaves 0;
  // only at 4601 does the rest begin. The call that ends a rest still returns 0, and the next one
  // sees the new offer.
  const int64_t left = data.StartTime() + (resting ? pack->cdDuration : pack->duration) - now;
  if (left < 0) {
    data.SetIsCdTime(!resting);
    data.SetStartTime(now);
  }
  return resting ? 0 : std::max<int64_t>(left, 0);
}

void StartPackModel::RecordOpenState() {
  StorageStartPackData& data = StartPackData();
  // The first showing after a clear restarts the offer's time, so the player gets its full length.
  // Later showings only renew the pop-up time, which is in milliseconds, unlike the start time.
  if (data.LastPopUpTime() < 1) {
    data.SetStartTime(TimeUtils::ServerSeconds());
    Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(Game::M3GameEvent::M3_RV_SHOP_DATA_CHANGE);
  }
  data.SetLastPopUpTime(Clock::UnixMilliseconds());
}

void StartPackModel::CheckIfShouldClear() {
  constexpr int kHighestSteppedLevel = 3;
  const StorageShop& shop = ShopRows::Record();
  // After a step down the player may have bought one tier above the level: at level 2, tier 3
  // clears nothing and tier 4 does. From level 3 up there is no such allowance.
  const bool steppedDown = shop.PackDownStep() && shop.PackLevel() < kHighestSteppedLevel;
  if (SpendingTier() > shop.PackLevel() + (steppedDown ? 1 : 0)) ClearPackPushMoBuyTIme();
}

void StartPackModel::ClearPackPushMoBuyTIme() {
  ShopRows::Record().SetPackPushTime(0);
  ShopRows::Record().SetPackDownStep(false);
}

void StartPackModel::ClearStartPack() {
  StorageStartPackData& data = StartPackData();
  data.SetStartTime(0);
  data.SetLastPopUpTime(0);
  data.SetIsFinish(false);
  CoolingTimeManager::Instance().RemoveCooling(CDType::OtherDay, coolTimeKey);
}

}  // namespace velmora
