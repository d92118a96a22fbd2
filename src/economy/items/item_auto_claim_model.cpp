#include "economy/items/item_auto_claim_model.h"

#include <algorithm>

#include "economy/items/device_start.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_model.h"
#include "engine/timing/time.h"
#include "framework/services/account_ports.h"
#include "framework/utils/time_utils.h"
#include "network/api_manager.h"
#include "network/server_time.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr auto kGrantedFlag = "TMatchInitItem";
// A profile from before the triple-match mode has had its other items, and gets only these.
constexpr int kFirstLateItem = 50000;
constexpr int kLastLateItem = 50500;
constexpr float kPassSeconds = 1;

StorageActivity& Stored() { return StorageManager::GetStorage<StorageM3Game>()->ActivityData(); }

uint64_t IntervalOf(const ItemConfig& config) { return int64_t{config.AutoClaimInterval} * kMillisecondsPerSecond; }

}  // namespace

void ItemAutoClaimModel::Refill(const ItemConfig& config, uint64_t now, bool nowKnown) {
  ItemModel& items = ItemModel::Instance();
  auto& waits = Stored().AutoClaimItems();
  if (items.IsNumMax(config.Id)) {
    if (waits.ContainsKey(config.Id)) waits.Remove(config.Id);
    return;
  }
  if (!waits.ContainsKey(config.Id)) {
    const auto started = waits.GetOrAdd(config.Id);
    started->SetId(config.Id);
    started->SetIsCD(true);
    started->SetTimestamp(now);
    const bool onTheDevicesClock = APIManager::Instance().GetLastSyncLocalTime() == 0;
    started->SetBegunOnTheDevicesClock(onTheDevicesClock);
    if (onTheDevicesClock) {
      const DeviceStart start = DeviceStartBy(now);
      started->SetBoot(start.boot);
      started->SetBootedAt(start.at);
    }
  }

  ItemModel::Reason reason;
  const ResourceId resource{config.Id};
  if (resource == ResourceId::TMTicket || resource == ResourceId::Energy)
    reason = ItemChangeReasonArgs{ItemChangeReason::TimeEnergy};
  const auto wait = waits[config.Id];
  // A clock that has gone back makes no one wait longer than one interval. The server's time may lie behind the true
  // time for a while, the device's before the first reply: how far the wait went back is then taken back once the time
  // is known, so that it gives nothing early, though the game was closed and opened again in between.
  if (nowKnown) {
    // A wait begun on the device's clock before any answer: moved on by as far as that clock stood behind the
    // server's. A clock put right since would else give the wait the time it was set back by.
    if (wait->BegunOnTheDevicesClock()) {
      const int64_t behind = BehindTheServer({wait->Boot(), wait->BootedAt()}, now);
      if (behind > 0) wait->SetTimestamp(wait->Timestamp() + static_cast<uint64_t>(behind));
      wait->SetBegunOnTheDevicesClock(false);
      wait->SetBoot("");
      wait->SetBootedAt(0);
    }
    if (wait->MovedBack() != 0) {
      wait->SetTimestamp(wait->Timestamp() + wait->MovedBack());
      wait->SetMovedBack(0);
    }
    if (wait->Timestamp() > now) wait->SetTimestamp(now);
  } else if (wait->Timestamp() > now) {
    wait->SetMovedBack(wait->MovedBack() + (wait->Timestamp() - now));
    wait->SetTimestamp(now);
  }
  const uint64_t interval = IntervalOf(config);
  for (uint64_t due = wait->Timestamp() + interval; due <= now; due += interval) {
    wait->SetTimestamp(due);
    if (!items.PayAndGet(config.Id, config.AutoClaim, reason, /*dispatchEvent=*/true) || interval == 0) break;
  }
}

void ItemAutoClaimModel::InitCfg() {
  _refilled.clear();
  for (const auto& config : GameConfigManager::Instance().ItemConfigList()) {
    if (config->AutoClaim != 0) _refilled.push_back(config);
  }
}

void ItemAutoClaimModel::ClaimInitItem() {
  StorageActivity& stored = Stored();
  const bool isNew = !stored.IsInit();
  if (!isNew && stored.SpecialFlag().ContainsKey(kGrantedFlag)) return;

  for (const auto& config : GameConfigManager::Instance().ItemConfigList()) {
    if (!isNew && (config->Id < kFirstLateItem || config->Id > kLastLateItem)) continue;
    ItemModel::Instance().PayAndGet(config->Id, config->InitialNum,
                                    ItemChangeReasonArgs{ItemChangeReason::CreateProfile});
  }
  if (isNew) {
    stored.SetIsInit(true);
    stored.SetResetedStorage(true);
  }
  stored.SpecialFlag().Set(kGrantedFlag, "1");
}

int64_t ItemAutoClaimModel::GetNextClaimCD(int id) const {
  const auto wait = Stored().AutoClaimItems().ValueOr(id);
  const auto config = ItemModel::Instance().GetConfigById(id);
  if (!wait || !config) return -1;
  const auto interval = static_cast<int64_t>(IntervalOf(*config));
  return std::min(static_cast<int64_t>(wait->Timestamp() + interval - TimeUtils::ServerMilliseconds()), interval);
}

bool ItemAutoClaimModel::IsWaiting(int id) const {
  return Stored().AutoClaimItems().ContainsKey(id) && ItemModel::Instance().GetConfigById(id);
}

void ItemAutoClaimModel::Update() {
  if (Time::UnscaledTime() - _lastPassTime > kPassSeconds) ClaimWhatIsDue();
}

void ItemAutoClaimModel::ClaimWhatIsDue() {
  _lastPassTime = Time::UnscaledTime();
  // A profile that the server knows goes on refilling while no login holds, as offline once its token has aged; only
  // one that has never logged in waits for the server's copy.
  const bool knownPlayer = StorageManager::GetStorage<StorageCommon>()->PlayerId() != 0;
  if (networkAccount->Status() != LoginStatus::LOGIN && !knownPlayer) return;
  const uint64_t now = TimeUtils::ServerMilliseconds();
  const bool known = APIManager::Instance().IsServerTimeKnown();
  for (const auto& config : _refilled) Refill(*config, now, known);
}

}  // namespace velmora
