#include "liveops/firstpaypack/first_pay_pack_config.h"

#include "engine/core/log.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {
namespace {

using namespace FirstPayPack;

constexpr int kDefaultGroup = 100;

template <class Push>
const Rows<Push>& PushesOf(Rows<Push>& cache, int group, const char* name) {
  if (!cache.empty()) {
    Log::Debug("{}-------------{}-------------{}", name, cache.size(), cache.front()->GroupId);
    return cache;
  }
  for (const auto& row : FirstPayPackConfigManager::Instance().GetConfig<Push>()) {
    if (row->GroupId == group) cache.push_back(row);
  }
  return cache;
}

template <class Row>
RowPtr<Row> PackOf(int packId) {
  return FindRow(FirstPayPackConfigManager::Instance().GetConfig<Row>(), &Row::PackId, packId);
}

void Send(GameEventType type, int group) { GameBIManager::Instance().SendGameEvent(type, std::to_string(group)); }

}  // namespace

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

void FirstPayPackConfigHandle::SafeAddDic(OrderedMap<int, int>& totals, int id, int amount) {
  totals.insert_or_assign(id, totals.ValueOr(id) + amount);
}

// Ids and amounts are paired as far as the shorter list goes.
ResList FirstPayPackConfigHandle::MergedItems(const Pack& pack) {
  OrderedMap<int, int> totals;
  const auto add = [&totals](const std::vector<int>& ids, const std::vector<int>& counts) {
    for (size_t i = 0; i < std::min(ids.size(), counts.size()); ++i) SafeAddDic(totals, ids[i], counts[i]);
  };
  add(pack.BundleItemList, pack.BundleItemCountList);
  add(pack.ExtraBundleItemList, pack.ExtraBundleItemCountList);
  ResList rewards;
  for (const auto& [id, total] : totals) rewards.emplace_back(id, total);
  return rewards;
}

ResList FirstPayPackConfigHandle::GetPackReward(int index) {
  const RowPtr<PackPush> push = GetPackPush();
  if (!push || index < 0 || index >= static_cast<int>(push->FirstPayPackChain.size())) return {};
  const RowPtr<Pack> pack = GetPack(push->FirstPayPackChain[index]);
  return pack ? MergedItems(*pack) : ResList();
}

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

}  // namespace velmora
