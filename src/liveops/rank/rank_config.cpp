/*
 * Gives the rank contest its settings and robots from the hub's rows. Remote rows are used as they
 * come, while the fallback's are first narrowed to the player's user group.
 */
#include "liveops/rank/rank_config.h"

#include <algorithm>

#include "sdk/ad_config/user_group_manager.h"

namespace velmora {
namespace {

// The first match found is kept, so a later change of user group goes unnoticed; an empty result
// is searched for again.
template <class Row>
Rows<Row> OfPlayersGroup(Rows<Row>& kept) {
  if (!kept.empty()) return kept;
  const int group = UserGroupManager::Instance().UserGroup();
  for (const auto& row : RankConfigManager::Instance().GetConfig<Row>()) {
    if (std::ranges::find(row->UserGroup, group) != row->UserGroup.end()) kept.push_back(row);
  }
  return kept;
}

}  // namespace

Rows<Rank::RankCommon> RankConfigHandle::GetRankCommons() {
  RankConfigManager& module = RankConfigManager::Instance();
  return module.IsRemote() ? module.GetConfig<Rank::RankCommon>() : OfPlayersGroup(_rankCommons);
}

Rows<Rank::RankNpc> RankConfigHandle::GetRankNpcDatas() {
  RankConfigManager& module = RankConfigManager::Instance();
  return module.IsRemote() ? module.GetConfig<Rank::RankNpc>() : OfPlayersGroup(_rankNpcDatas);
}

RowPtr<Rank::RankCommon> RankConfigHandle::GetCommon() {
  return GetCommon(UserGroupManager::Instance().SubUserGroup());
}

RowPtr<Rank::RankCommon> RankConfigHandle::GetCommon(int subUserGroup) {
  return FindRow(GetRankCommons(), &Rank::RankCommon::SubUserGroup, subUserGroup);
}

Rows<Rank::RankNpc> RankConfigHandle::TryGetRankNpcs(const std::vector<int>& npcIds) {
  Rows<Rank::RankNpc> taken;
  for (const auto& row : GetRankNpcDatas()) {
    // Stops rather than skips: with ids 1 and 2 and rows 1, 3, 2, it takes just robot 1.
    if (std::ranges::find(npcIds, row->NpcId) == npcIds.end()) break;
    taken.push_back(row);
  }
  return taken;
}

}  // namespace velmora
