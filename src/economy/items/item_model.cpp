/*
 * Keeps the counts and end times of the player's items in the stored activity data, and changes
 * them by the rules of the item sheet. Gains pass through PayAndGet, which turns an AddDuration
 * item into time for its target and otherwise adds what fits under the cap; spending passes
 * through Cost, and BuyWithExchange joins the two. Both write counts by SetCount, which stores
 * before it tells listeners. InitCfg has to run first, as PayAndGet refuses an id without a
 * config. About once a second Update corrects times begun on the device's clock, keeps the moment
 * seen, drops expired cap raises and watches for unlimited lives.
 */
#include "economy/items/item_model.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "economy/items/device_start.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_sprites.h"
#include "economy/items/ui_currency_exchange.h"
#include "engine/timing/clock.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/utils/time_utils.h"
#include "network/api_manager.h"
#include "network/server_time.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kTicket = ToInt(ResourceId::TMTicket);
// Ordinary records are keyed by item id and unique ones by a serial above this number, all in one
// map, so item ids in the sheet have to stay at or below it.
constexpr int kSerialIdsAbove = 1'000'000;
constexpr float kTickSeconds = 1;

StorageActivity& Stored() { return StorageManager::GetStorage<StorageM3Game>()->ActivityData(); }
uint64_t ServerNow() { return TimeUtils::ServerMilliseconds(); }
bool ServerHasToldItsTime() { return APIManager::Instance().GetLastSyncLocalTime() != 0; }

// The clock of the items' times. Until the server has told its time, the server's clock is the device's, which may have
// been set back while the game was closed: it never reads earlier than the moment last seen, so that no countdown or
// expiry comes back.
uint64_t Now() {
  const uint64_t server = ServerNow();
  return ServerHasToldItsTime() ? server : std::max(server, Stored().ItemsCheckedTime());
}
// A time that starts or moves on is saved with the moment it was set at: the moment of a later check is kept only with
// the next save, which may not come before the game is killed.
uint64_t SeenNow() {
  const uint64_t now = Now();
  // Moves the stored moment forward and never back; KeepTheMomentSeen is where it can be lowered.
  if (Stored().ItemsCheckedTime() < now) Stored().SetItemsCheckedTime(now);
  return now;
}
EventDispatcher& Bus() { return EventDispatcher::Instance(); }

// A time set from `now` before any answer is on the device's clock: the device's start goes with it.
void NoteTheClockItBeganOn(StorageItemData& record, uint64_t now) {
  const bool onTheDevicesClock = !ServerHasToldItsTime();
  // With the server's time known the three fields are still written, so that a record used again
  // does not keep the mark of its last time and get moved on by mistake.
  const DeviceStart start = onTheDevicesClock ? DeviceStartBy(now) : DeviceStart{};
  record.SetBegunOnTheDevicesClock(onTheDevicesClock);
  record.SetBoot(start.boot);
  record.SetBootedAt(start.at);
}

std::shared_ptr<StorageItemData> RecordOf(int id) {
  const auto record = Stored().Items().GetOrAdd(id);
  // GetItemMax and RemoveExpiredRaises find the config by the record's own id, not by its key, so
  // a new record needs it written.
  record->SetId(id);
  return record;
}

}  // namespace

void ItemModel::InitCfg() {
  // Emptied first, so that a second call leaves no rows from the sheet read before. Where two rows
  // share an id or a name, the later one is found.
  _configsById.clear();
  _configsByName.clear();
  for (const auto& config : GameConfigManager::Instance().ItemConfigList()) {
    _configsById[config->Id] = config;
    _configsByName[config->Name] = config;
  }
}

RowPtr<ItemConfig> ItemModel::GetConfigById(int id) const {
  const auto found = _configsById.find(id);
  return found == _configsById.end() ? nullptr : found->second;
}

RowPtr<ItemConfig> ItemModel::GetConfigByName(std::string_view name) const {
  const auto found = _configsByName.find(name);
  return found == _configsByName.end() ? nullptr : found->second;
}

// Looks under the key alone: a unique item is stored under its serial and is not counted under its
// item id.
int ItemModel::GetNum(int id) const {
  const auto record = Stored().Items().ValueOr(id);
  return record ? record->Count() : 0;
}

// The sheet's cap plus the raises in force. A cap of 5 with 2 units held of an item that raises it
// by 1 each gives 7; for the ticket, a raise of 3 set by SetTMTicketMax makes it 10.
int ItemModel::GetItemMax(int id) const {
  const auto config = GetConfigById(id);
  if (!config) return 0;
  // Returned before any raise is added, which would overflow. Callers can compare and subtract
  // without treating an uncapped item apart.
  if (config->Max == 0) return INT_MAX;

  int max = config->Max;
  for (const auto& [key, record] : Stored().Items()) {
    const auto held = record->Count() > 0 ? GetConfigById(record->Id()) : nullptr;
    if (held && held->Kind() == ItemType::AddMaxLimit && held->Target() == id)
      max += held->AmountPerUnit() * record->Count();
  }
  if (id == kTicket) {
    for (const auto& [source, raise] : _ticketCapRaises) max += raise;
  }
  return max;
}

uint64_t ItemModel::GetTimestamp(int id) const {
  const auto record = Stored().Items().ValueOr(id);
  return record ? record->Timestamp() : 0;
}

uint64_t ItemModel::GetCountdown(int id) const {
  const uint64_t end = GetTimestamp(id);
  // Both are unsigned, so the smaller is taken off to stop at zero: an end of 5,000 at 8,000 gives
  // 5,000 - 5,000 = 0, not a huge number.
  return end - std::min(end, Now());
}

// At the very moment of its end an item is still in duration, though its countdown already reads
// 0.
bool ItemModel::IsInDuration(int id) const { return GetTimestamp(id) >= Now(); }

ItemType ItemModel::EffectiveType(int id) const {
  auto config = GetConfigById(id);
  // An item that adds time counts as the kind of what it extends. Only one step is followed, so
  // the target should be an item in its own right.
  if (config && config->Kind() == ItemType::AddDuration) config = GetConfigById(config->Target());
  return config ? config->Kind() : ItemType::None;
}

// The config is asked for as well, because an unknown id has the effective type None and would
// else match a question about None.
bool ItemModel::IsItemType(int id, ItemType type) const { return GetConfigById(id) && EffectiveType(id) == type; }

bool ItemModel::IsTMatchItem(int id) const {
  const ItemType type = EffectiveType(id);
  // These ranges go by the enum's numbers, 204 to 209 and 213 to 215, so a kind added between
  // their ends is counted in.
  return (type >= ItemType::Magnet && type <= ItemType::Clock) ||
         (type >= ItemType::InfinityActivityCollect && type <= ItemType::WeeklyChallengeBuff);
}

bool ItemModel::IsTMatchMoney(int id) const {
  const ItemType type = EffectiveType(id);
  return type >= ItemType::TMCash && type <= ItemType::TMStar;
}

bool ItemModel::IsLimitItem(int id) const {
  const auto config = GetConfigById(id);
  return config && config->LimitTime > 0;
}

int ItemModel::GetItemPrice(int id) const {
  const auto config = GetConfigById(id);
  return config ? config->Price : 0;
}

ResourceId ItemModel::GetBiByItemID(int id) const {
  switch (EffectiveType(id)) {
    case ItemType::TMCash: return ResourceId::TMCash;
    case ItemType::TMTicket: return ResourceId::TMTicket;
    case ItemType::Magnet: return ResourceId::Magnet;
    case ItemType::Broom: return ResourceId::Broom;
    case ItemType::Windmill: return ResourceId::Windmill;
    case ItemType::Frozen: return ResourceId::Frozen;
    case ItemType::Lighting: return ResourceId::Lighting;
    case ItemType::Clock: return ResourceId::Clock;
    default: return ResourceId::Unkown;
  }
}

SpritePtr ItemModel::GetItemSprite(int itemId, bool isSmall) {
  const auto config = GetConfigById(itemId);
  if (!config) return nullptr;
  const auto size = isSmall ? ResourceIconTypeTMTM::Normal : ResourceIconTypeTMTM::Big;
  // Kept by picture name, so items with the same picture share one sprite. A lookup that gave
  // nothing leaves an empty entry and is tried again at the next call.
  SpritePtr& cached = _sprites[config->Picture(size)];
  if (!cached) cached = CommonUtils3::GetItemSprite(itemId, size);
  return cached;
}

// False when nothing was given: a count of zero or less, an unknown item, or a full one. A gain
// cut down by the cap still returns true. debugTime, in seconds, replaces the sheet's LimitTime
// unless it is -1.
bool ItemModel::PayAndGet(int id, int count, const Reason& args, bool dispatchEvent, int debugTime) {
  const auto config = GetConfigById(id);
  if (count <= 0 || !config) return false;

  if (config->Kind() == ItemType::AddDuration) {
    // Read before AddDuration moves the end, so that the report carries the time left without what
    // is being added.
    const uint64_t before = GetCountdown(config->Target());
    // Widened before multiplying, as both factors are ints: 2 units of 1,800 give 3,600 seconds,
    // reported as 3,600,000 milliseconds.
    const int64_t seconds = int64_t{count} * config->AmountPerUnit();
    AddDuration(config->Target(), seconds, dispatchEvent);
    Report(id, seconds * kMillisecondsPerSecond, before, args);
    return true;
  }

  const int held = GetNum(id);
  const int max = GetItemMax(id);
  // More than the cap can be held once a raise has expired; the subtraction below would then go
  // negative.
  if (held >= max) return false;
  // With 3 held under a cap of 5, a gift of 4 adds 2 and the rest is lost.
  const int added = std::min(count, max - held);
  if (config->LimitTime > 0) {
    // A timed item is held once; getting it again starts its time afresh.
    const int64_t seconds = debugTime != -1 ? debugTime : int64_t{config->LimitTime} * kSecondsPerHour;
    const uint64_t now = SeenNow();
    // The end is written before SetCount sends its events, so that a listener finds the new time
    // beside the new count.
    const auto record = RecordOf(id);
    record->SetTimestamp(now + seconds * kMillisecondsPerSecond);
    NoteTheClockItBeganOn(*record, now);
  }
  SetCount(id, config->LimitTime > 0 ? 1 : held + added, added, dispatchEvent);
  AnnounceCapOfTarget(id);
  Report(id, added, held + added, args);
  return true;
}

bool ItemModel::PayAndGet(const std::vector<int>& ids, const std::vector<int>& counts, const Reason& args,
                          bool dispatchEvent) {
  bool all = true;
  // Every id is tried even after one has failed, and what was given stays given. An id without a
  // matching count fails.
  for (size_t i = 0; i < ids.size(); ++i) all &= i < counts.size() && PayAndGet(ids[i], counts[i], args, dispatchEvent);
  return all;
}

// True means paid, or free while the item is unlimited, when nothing is taken, announced or
// reported. When too little is held it returns false at once and opens the exchange window;
// costSuccess belongs to that path alone and is not called for a payment made directly.
bool ItemModel::Cost(int id, int count, const Reason& args, bool dispatchEvent, Action<> costSuccess) {
  if (count < 0) return false;
  if (IsUnlimitedItem(id)) return true;

  const int held = GetNum(id);
  if (held >= count) {
    SetCount(id, held - count, -count, dispatchEvent);
    Report(id, -count, held - count, args);
    return true;
  }

  DebugUtil::Log("Cost item {0} failed! Cause item num is not enough!", id);
  UICurrencyExchangeData shortfall;
  shortfall.itemId = id;
  // Only the gap is asked for: a cost of 10 with 4 held asks for 6.
  shortfall.itemCount = count - held;
  shortfall.title = "UI_lack_currency_title";
  // The whole cost is tried again rather than taken as covered, so if too little is still held the
  // window opens once more.
  shortfall.onFinish = Guard(this, [this, id, count, args, costSuccess] {
    if (Cost(id, count, args, /*dispatchEvent=*/true, costSuccess)) costSuccess();
  });
  UICurrencyExchange::Open(std::move(shortfall));
  return false;
}

bool ItemModel::BuyWithExchange(int id, int count, const Reason& addArgs, const Reason& costArgs, bool costEvent,
                                bool addEvent) {
  const auto config = GetConfigById(id);
  if (!config || config->Price == 0 || count <= 0) return false;
  if (config->Kind() != ItemType::AddDuration && IsNumMax(id)) return false;
  // Tested here so that a purchase that cannot be afforded just fails, without Cost opening the
  // exchange window. The product is widened, as two ints could overflow.
  if (GetNum(config->Exchange) < int64_t{count} * config->Price) return false;
  // Only what fits under the cap is paid for.
  if (config->Kind() != ItemType::AddDuration) count = std::min(count, GetItemMax(id) - GetNum(id));
  // Worked out again from the reduced count. It is no more than the holding tested above, which is
  // an int, so the cast below loses nothing.
  const int64_t price = int64_t{count} * config->Price;

  ItemChangeReasonArgs purchase{ItemChangeReason::BuyEnergy};
  purchase.data1 = std::to_string(id);
  purchase.data2 = std::to_string(count);
  // Paid first, so that a refused payment gives nothing.
  if (!Cost(config->Exchange, static_cast<int>(price), costArgs.value_or(purchase), costEvent)) return false;
  PayAndGet(id, count, addArgs, addEvent);
  return true;
}

void ItemModel::AddDuration(int id, int64_t duration, bool dispatchEvent) {
  const uint64_t now = SeenNow();
  const auto record = RecordOf(id);
  // A time still running goes on from its end, on the clock it was set on.
  const bool fromNow = record->Timestamp() <= now;
  // An end of 10,000 seen at 4,000 and given 5 seconds becomes 15,000; one that ran out at 3,000
  // becomes 9,000.
  const uint64_t end = (fromNow ? now : record->Timestamp()) + duration * kMillisecondsPerSecond;
  record->SetTimestamp(end);
  if (fromNow) NoteTheClockItBeganOn(*record, now);
  Bus().DispatchEventImmediately(ItemChangeEvent(id, -1, static_cast<int>(end)));
  if (dispatchEvent) Bus().DispatchEvent(ItemDurationUpdateEvent(id, end));
  // Tells of unlimited lives at once rather than at the next tick.
  if (id == kTicket) WatchUnlimitedLives();
}

// Takes the count to zero and leaves the record with its end time. With none held, no event is
// sent.
void ItemModel::Clear(int id, bool dispatchEvent) {
  if (const int held = GetNum(id); held > 0) SetCount(id, 0, -held, dispatchEvent);
}

void ItemModel::SetTMTicketMax(const std::string& key, int value) {
  if (value < 0) DebugUtil::LogError("Add energy max {0} by {1}", value, key);
  // Each key holds one raise, and setting it again replaces it: 2 and then 3 under one key raise
  // the cap by 3, not 5. A negative value is kept as 0.
  _ticketCapRaises[key] = std::max(value, 0);
  Bus().DispatchEvent(ItemMaxUpdateEvent(kTicket, GetItemMax(kTicket)));
}

// Makes a record of its own for each call, without a look at the cap, and returns its serial,
// which RemoveUniqueItem takes; -1 when nothing was made.
int ItemModel::AddUniqueItem(int id, int count, uint64_t duration, const Reason& args, bool dispatchEvent) {
  if (count == 0 || !GetConfigById(id)) return -1;
  // The first serial is 1,000,001. The last one used is stored, so a serial is not handed out
  // again after its item is removed.
  const int sid = std::max(Stored().Sid(), kSerialIdsAbove) + 1;
  Stored().SetSid(sid);
  const auto record = Stored().Items().GetOrAdd(sid);
  record->SetId(id);
  record->SetCount(count);
  record->SetTimestamp(duration);

  Bus().DispatchEvent(ItemChangeEvent(sid, count, static_cast<int>(duration)));
  if (dispatchEvent) Bus().DispatchEvent(ItemUpdateEvent(sid, count, count));
  Report(id, count, count, args);
  AnnounceCapOfTarget(id);
  return sid;
}

void ItemModel::RemoveUniqueItem(int sid, bool dispatchEvent) {
  const auto record = Stored().Items().ValueOr(sid);
  if (!record) return;
  Stored().Items().Remove(sid);
  Bus().DispatchEvent(ItemChangeEvent(sid, -record->Count(), 0));
  if (dispatchEvent) Bus().DispatchEvent(ItemUpdateEvent(sid, -record->Count(), 0));
  AnnounceCapOfTarget(record->Id());
}

void ItemModel::Update() {
  if (_configsById.empty() || Time::Now() - _lastTickTime <= kTickSeconds) return;
  // Real time, as the server's clock goes on before it has been told the time; it goes back only when the run's clocks
  // are replaced.
  const double real = Clock::RealSeconds();
  const double passed = _keptAtRealSeconds >= 0 && real >= _keptAtRealSeconds ? real - _keptAtRealSeconds : 0;
  _keptAtRealSeconds = real;
  _lastTickTime = Time::Now();
  // Goes before the expiry check, which would else drop a raise too early: one ending at 1,000 on
  // a clock 500 behind looks expired at 1,200, but its corrected end is 1,500.
  MoveOnWhatBeganOnTheDevicesClock();
  KeepTheMomentSeen(passed);
  RemoveExpiredRaises();
  WatchUnlimitedLives();
}

void ItemModel::MoveOnWhatBeganOnTheDevicesClock() {
  if (!APIManager::Instance().IsServerTimeKnown()) return;
  const uint64_t now = ServerNow();
  std::vector<std::pair<int, uint64_t>> moved;
  for (const auto& [id, record] : Stored().Items()) {
    if (!record->BegunOnTheDevicesClock()) continue;
    const int64_t behind = BehindTheServer({record->Boot(), record->BootedAt()}, now);
    // Cleared before the test below can skip the record, so that each time is corrected once at
    // most.
    record->SetBegunOnTheDevicesClock(false);
    record->SetBoot("");
    record->SetBootedAt(0);
    // A clock level with the server's or ahead of it leaves the end as it stands, and a timestamp
    // of 0 means that there is no end to move. A clock 60,000 behind turns an end of 100,000 into
    // 160,000.
    if (behind <= 0 || record->Timestamp() == 0) continue;
    record->SetTimestamp(record->Timestamp() + static_cast<uint64_t>(behind));
    moved.emplace_back(id, record->Timestamp());
  }
  // Told once the records are all moved, as a listener may change them.
  for (const auto& [id, end] : moved) Bus().DispatchEventImmediately(ItemChangeEvent(id, -1, static_cast<int>(end)));
}

void ItemModel::KeepTheMomentSeen(double passedSeconds) {
  StorageActivity& stored = Stored();
  const uint64_t seen = stored.ItemsCheckedTime();
  const uint64_t server = ServerNow();
  // Held above the server's clock, the moment moves on as time passes in the game.
  const bool held = !ServerHasToldItsTime() && seen > server;
  // With 10,000 seen, a server clock at 7,000 and one second passed, the moment becomes 11,000;
  // the server's clock takes over once it is ahead.
  const uint64_t now =
      held ? std::max(server, seen + static_cast<uint64_t>(passedSeconds * kMillisecondsPerSecond)) : server;
  // Spares the stored data a change at every tick while no item has time left to run.
  const bool running =
      std::ranges::any_of(stored.Items(), [now](const auto& entry) { return entry.second->Timestamp() > now; });
  // A moment ahead of the time that the server has told was seen on a clock set forward: it is given up, or a later
  // start before the server's reply would count the times that it begins from that future.
  if (held || running || seen > now) stored.SetItemsCheckedTime(now);
}

// Needed at each tick because no call marks the end of an unlimited spell; it simply runs out. The
// event goes out only when the state differs from the last one noted.
void ItemModel::WatchUnlimitedLives() {
  const bool unlimited = IsUnlimitedItem(kTicket);
  if (std::exchange(_livesUnlimited, unlimited) == unlimited) return;
  Bus().DispatchEvent(EnergyChangedEvent(unlimited, GetNum(kTicket), 0));
}

void ItemModel::RemoveExpiredRaises() {
  auto& items = Stored().Items();
  const auto expired = [this](const auto& record) {
    // A timestamp of 0 marks a raise without an end, which stays.
    if (record->Timestamp() == 0 || record->Timestamp() >= Now()) return false;
    const auto config = GetConfigById(record->Id());
    return config && config->Kind() == ItemType::AddMaxLimit;
  };
  // Most ticks find nothing: the keys are copied only when something is to go.
  if (std::ranges::none_of(items, [&](const auto& entry) { return expired(entry.second); })) return;
  // Goes through a copy of the keys, since removing entries while iterating over the map itself
  // could break the loop.
  for (const int key : items.Keys()) {
    const auto record = items[key];
    if (!expired(record)) continue;
    items.Remove(key);
    AnnounceCapOfTarget(record->Id());
  }
}

// Stores `count` as given, so the caller has to keep it within zero and the cap; `delta` only
// informs listeners. ItemChangeEvent is sent in any case, ItemUpdateEvent on request, and the
// ticket has its own event whatever dispatchEvent says.
void ItemModel::SetCount(int id, int count, int delta, bool dispatchEvent) {
  RecordOf(id)->SetCount(count);
  Bus().DispatchEventImmediately(ItemChangeEvent(id, delta, count));
  if (dispatchEvent) Bus().DispatchEvent(ItemUpdateEvent(id, delta, count));
  if (id == kTicket) Bus().DispatchEvent(EnergyChangedEvent(IsUnlimitedItem(kTicket), count, delta));
}

// To be called once the stored records have changed, because it sends the sum that GetItemMax
// makes from them. For items of other kinds it does nothing.
void ItemModel::AnnounceCapOfTarget(int id) const {
  const auto config = GetConfigById(id);
  if (!config || config->Kind() != ItemType::AddMaxLimit) return;
  Bus().DispatchEvent(ItemMaxUpdateEvent(config->Target(), GetItemMax(config->Target())));
}

// The amount is a number of units, or milliseconds when PayAndGet reports added time.
void ItemModel::Report(int id, int64_t amount, int64_t current, const Reason& args) const {
  ItemChangeReasonArgs reason = args.value_or(ItemChangeReasonArgs{ItemChangeReason::BuyEnergy});
  // An item that adds time to a booster passes this test through its target, but is named by its
  // own id.
  if (IsAvatar(id) || IsTMatchItem(id)) reason.boostId = id;
  GameBIManager::Instance().SendItemChangeEvent(GetBiByItemID(id), amount, current, reason);
}

}  // namespace velmora
