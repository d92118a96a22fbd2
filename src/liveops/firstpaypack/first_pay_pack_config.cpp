/*
 * Turns the pack tables into the player's current group, the push rule of that group and the packs
 * of its chain, and reports pack events with the group attached. A reward lookup goes from place
 * in the chain to pack id to pack row, then adds up the row's two item lists. The tile and screw
 * modes share the templates here and differ in row types, caches and storage records. Push rows
 * are filtered on first use and held in the handle, while packs are searched for in the tables on
 * each call. Development builds also get entries that reset or move the stored place.
 */
#include "liveops/firstpaypack/first_pay_pack_config.h"

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace FirstPayPack;

constexpr int kDefaultGroup = 100;

// Fills the cache passed in and returns a reference to it, so the caller's member holds the rows
// and Reset empties them.
template <class Push>
const Rows<Push>& PushesOf(Rows<Push>& cache, int group, const char* name) {
  // Once the cache holds a row, the group argument no longer matters. An empty result is not
  // remembered: the next call scans the table again.
  if (!cache.empty()) {
    Log::Debug("{}-------------{}-------------{}", name, cache.size(), cache.front()->GroupId);
    return cache;
  }
  for (const auto& row : FirstPayPackConfigManager::Instance().GetConfig<Push>()) {
    if (row->GroupId == group) cache.push_back(row);
  }
  return cache;
}

// Serves both modes: SMPack inherits PackId from Pack, so the same member expression works for
// either row type.
template <class Row>
RowPtr<Row> PackOf(int packId) {
  return FindRow(FirstPayPackConfigManager::Instance().GetConfig<Row>(), &Row::PackId, packId);
}

void Send(GameEventType type, int group) { GameBIManager::Instance().SendGameEvent(type, std::to_string(group)); }

}  // namespace

// The group in the module's meta data is only logged, as 0 when there is no meta data. The result
// comes from the mapping table.
int FirstPayPackConfigHandle::GetCurrentGroup() const {
  FirstPayPackConfigManager& module = FirstPayPackConfigManager::Instance();
  Log::Debug("FirstPayPackConfigUserGroup-----------------------------------------------------------{}",
             module.MetaData() ? module.MetaData()->GroupId : 0);
  const RowPtr<Mapping> first = FirstRow(module.GetConfig<Mapping>());
  if (!first) return kDefaultGroup;
  Log::Debug("GroupId-----------------------------------------------------------{}", first->GroupId);
  return first->GroupId;
}

const Rows<PackPush>& FirstPayPackConfigHandle::GetPackPushs() {
  return PushesOf(_packPushes, GetCurrentGroup(), "packPushes");
}

const Rows<SMPackPush>& FirstPayPackConfigHandle::GetSMPackPushs() {
  return PushesOf(_smPackPushes, GetCurrentGroup(), "smpackPushes");
}

RowPtr<Pack> FirstPayPackConfigHandle::GetPack(int packId) const { return PackOf<Pack>(packId); }

RowPtr<SMPack> FirstPayPackConfigHandle::GetSMPack(int packId) const { return PackOf<SMPack>(packId); }

// Adding to the running total, not overwriting it, lets an id that occurs in both item lists end
// up with the sum.
void FirstPayPackConfigHandle::SafeAddDic(OrderedMap<int, int>& totals, int id, int amount) {
  totals.insert_or_assign(id, totals.ValueOr(id) + amount);
}

// Ids and amounts are paired as far as the shorter list goes.
ResList FirstPayPackConfigHandle::MergedItems(const Pack& pack) {
  OrderedMap<int, int> totals;
  const auto add = [&totals](const std::vector<int>& ids, const std::vector<int>& counts) {
    for (size_t i = 0; i < std::min(ids.size(), counts.size()); ++i) SafeAddDic(totals, ids[i], counts[i]);
  };
  // Items 1 and 2 with counts 10 and 5, plus extra item 1 with count 3, give 13 of item 1 and 5 of
  // item 2.
  add(pack.BundleItemList, pack.BundleItemCountList);
  add(pack.ExtraBundleItemList, pack.ExtraBundleItemCountList);
  ResList rewards;
  for (const auto& [id, total] : totals) rewards.emplace_back(id, total);
  return rewards;
}

// With a chain of three packs, places 0 to 2 are accepted. Any other place, a missing push rule or
// an id without a pack row gives an empty list.
ResList FirstPayPackConfigHandle::GetPackReward(int index) {
  const RowPtr<PackPush> push = GetPackPush();
  if (!push || index < 0 || index >= static_cast<int>(push->FirstPayPackChain.size())) return {};
  const RowPtr<Pack> pack = GetPack(push->FirstPayPackChain[index]);
  return pack ? MergedItems(*pack) : ResList();
}

// SMPack derives from Pack, so the same merge serves the screw rows.
ResList FirstPayPackConfigHandle::GetSMPackReward(int index) {
  const RowPtr<SMPackPush> push = GetSMPackPush();
  if (!push || index < 0 || index >= static_cast<int>(push->FirstPayPackChain.size())) return {};
  const RowPtr<SMPack> pack = GetSMPack(push->FirstPayPackChain[index]);
  return pack ? MergedItems(*pack) : ResList();
}

void FirstPayPackConfigHandle::BITileIcebreakPackOpen() const {
  Send(GameEventType::GameEventTileIcebreakPackOpen, GetCurrentGroup());
}
void FirstPayPackConfigHandle::BITileIcebreakPackClick() const {
  Send(GameEventType::GameEventTileIcebreakPackClick, GetCurrentGroup());
}
void FirstPayPackConfigHandle::BITileIcebreakPackGet() const {
  Send(GameEventType::GameEventTileIcebreakPackGet, GetCurrentGroup());
}
void FirstPayPackConfigHandle::BIScrewIcebreakPackOpen() const {
  Send(GameEventType::GameEventScrewIcebreakPackOpen, GetCurrentGroup());
}
void FirstPayPackConfigHandle::BIScrewIcebreakPackClick() const {
  Send(GameEventType::GameEventScrewIcebreakPackClick, GetCurrentGroup());
}
void FirstPayPackConfigHandle::BIScrewIcebreakPackGet() const {
  Send(GameEventType::GameEventScrewIcebreakPackGet, GetCurrentGroup());
}

#ifdef VELMORA_DEV
namespace {

// Works on a reference into the stored record, so the setters change the player's storage
// directly.
void ResetRecord(StorageFirstPayPackData& record) {
  record.SetCurPackShowNum(0);
  record.SetCurShowPackIndex(0);
  record.SetDayShowPackNum(0);
  record.SetLastShowPackTime(0);
  record.SetIsBuy(false);
}

// Keeps the function, not the record, so storage is looked up when the entry is pressed. The
// window path is kept as a view, so its characters must outlive the entry.
std::function<void(const std::string&, const std::string&)> ShowPackAt(StorageFirstPayPackData& (*record)(),
                                                                       std::string_view window) {
  return [record, window](const std::string& index, const std::string&) {
    const std::optional<int> place = Numbers::TryParseInt(index);
    // Text that is not a number leaves the record alone and opens nothing. A number outside the
    // chain is stored, but the window then finds no pack and closes as it opens.
    if (!place) return;
    record().SetCurShowPackIndex(*place);
    UIManager::Instance().OpenWindow(window);
  };
}

StorageFirstPayPackData& TileRecord() { return StorageManager::GetStorage<StorageHome>()->FirstPayPackData(); }
StorageFirstPayPackData& ScrewRecord() { return StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData(); }

}  // namespace

// The reset entries ignore both typed texts; the show entries read the place from the first.
std::vector<FirstPayPackConfigHandle::DebugCfg> FirstPayPackConfigHandle::GetDebugCfg() {
  return {
      {"First purchase pack: reset the tile record",
       [](const std::string&, const std::string&) { ResetRecord(TileRecord()); }},
      {"First purchase pack: reset the screw record",
       [](const std::string&, const std::string&) { ResetRecord(ScrewRecord()); }},
      {"First purchase pack: show the tile pack at place", ShowPackAt(&TileRecord, FirstPayPackController::kPath)},
      {"First purchase pack: show the screw pack at place",
       ShowPackAt(&ScrewRecord, ScrewScripts::SMFirstPayPackController::kPath)},
  };
}
#endif

}  // namespace velmora
