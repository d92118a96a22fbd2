/*
 * Picks one offer for a stored record and answers what it sells. SetUp or Rechoose reads the offer
 * rows, settles the record's active id and loads that offer with the packs; BuildModel and
 * PopupDue work from this state and give nothing or false without it. Finding a paid pack can fall
 * back on the module's rows, so it doesn't depend on set-up.
 */
#include "liveops/threegiftpack/three_gift_offer.h"

namespace velmora {

using ThreeGift::ActivityConfig;
using ThreeGift::Mapping;
using ThreeGift::RewardsThree;

// A record with an id above 0 keeps its offer, so a restart doesn't change it even if the first
// mapping has changed.
bool ThreeGiftPackOffer::SetUp(StorageThreeGiftPackActivity& record) {
  ReadConfigs();
  if (record.ActiveId() <= 0) ChooseOffer(record);
  return TakeUp(record);
}

void ThreeGiftPackOffer::Rechoose(StorageThreeGiftPackActivity& record) {
  ReadConfigs();
  // Set straight to the mapping's offer: a record taken through 0 and back would count as changed at every list.
  const RowPtr<Mapping> mapping = GetCommon();
  record.SetActiveId(mapping ? mapping->ActivityId : 0);
  TakeUp(record);
}

void ThreeGiftPackOffer::ReadConfigs() {
  _configs.clear();
  for (const auto& row : _traits.module().GetConfig<ActivityConfig>()) _configs.insert_or_assign(row->Id, row);
}

void ThreeGiftPackOffer::ChooseOffer(StorageThreeGiftPackActivity& record) {
  if (const RowPtr<Mapping> mapping = GetCommon()) record.SetActiveId(mapping->ActivityId);
}

// The packs are read again only with an offer: without one, those of the last offer stay.
bool ThreeGiftPackOffer::TakeUp(const StorageThreeGiftPackActivity& record) {
  // Assigned before the test, so an id without a row also drops the offer held until now.
  _current = GetActivityConfig(record.ActiveId());
  if (!_current) return false;
  _packs.clear();
  for (const auto& row : _traits.module().GetConfig<RewardsThree>()) _packs.insert_or_assign(row->Id, row);
  return true;
}

RowPtr<ActivityConfig> ThreeGiftPackOffer::GetActivityConfig(int id) const { return _configs.ValueOr(id); }

Rows<Mapping> ThreeGiftPackOffer::GetCommons() { return _commons.Get(_traits.module()); }

std::optional<ThreeGiftPackModel> ThreeGiftPackOffer::BuildModel() const {
  // Guards the three indexes below; further ids are ignored.
  if (!_current || _current->RewardId.size() < 3) return std::nullopt;
  return ThreeGiftPackModel{.reward1 = _packs.ValueOr(_current->RewardId[0]),
                            .reward2 = _packs.ValueOr(_current->RewardId[1]),
                            .reward3 = _packs.ValueOr(_current->RewardId[2]),
                            .superReward = _packs.ValueOr(_current->SuperRewardId),
                            .discount = _current->Discount};
}

ThreeGiftPackOffer::Pack ThreeGiftPackOffer::Match(const ThreeGiftPackModel& model, int shopId) {
  // The earlier pack wins a shared shop row: with low and super both on shop id 7, low is
  // returned.
  for (const Pack& pack : model.Packs()) {
    if (pack && pack->ShopId == shopId) return pack;
  }
  return nullptr;
}

ThreeGiftPackOffer::Pack ThreeGiftPackOffer::FindPackSoldAs(int shopId) const {
  // The current offer goes first, because packs of other offers may share the shop row and hold
  // different items.
  if (const auto model = BuildModel()) {
    if (Pack pack = Match(*model, shopId)) return pack;
  }
  return FindRow(_traits.module().GetConfig<RewardsThree>(), &RewardsThree::ShopId, shopId);
}

ResList ThreeGiftPackOffer::Rewards(const RewardsThree& pack) {
  return ResData::FromColumns(pack.RewardIds, pack.Nums);
}

bool ThreeGiftPackOffer::PopupDue(const StorageThreeGiftPackActivity& record, int64_t now) const {
  if (!_current) return false;
  // PopupTime is in seconds: 3600 gives 3600000 ms, and exactly that much elapsed is due. Widening
  // it first keeps a long interval from overflowing 32 bits.
  return now - record.LastPopTime() >= int64_t{_current->PopupTime} * 1000;
}

std::pair<ResList, ResList> ThreeGiftPackOffer::CollectRows(const ResList& rewards) {
  // The cap keeps the split inside a short list: five rewards give 3 and 2, two give 2 and an
  // empty row.
  const auto split = rewards.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(rewards.size(), 3));
  return {ResList(rewards.begin(), split), ResList(split, rewards.end())};
}

}  // namespace velmora
