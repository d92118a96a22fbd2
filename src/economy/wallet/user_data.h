#pragma once

#include <string>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "framework/core/sub_system.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {

// What a level has won, by resource number.
using WinTable = OrderedMap<int, ResData>;

// The player's wallet. It routes each resource id to the place where that resource is kept. Amounts never go below 0,
// and every write is reported to analytics unless its reason is the empty one.
class UserData : public GlobalSystem<UserData> {
 public:
  using Reason = ItemChangeReasonArgs;

  // Unlimited lives read as the milliseconds left. Triple-match items read as 0: ask ItemModel.
  int GetRes(ResourceId id, int extra = 0) const;
  bool CanAford(ResourceId id, int count, int extra = 0) const { return GetRes(id, extra) >= count; }
  bool CanAford(const ResData& cost) const { return CanAford(cost.id, cost.count, cost.extra); }
  bool CanAford(const ResList& costs) const;
  static bool IsTMRes(ResourceId id);

  // For the tile game's lives, both kinds of unlimited lives and triple-match items this adds rather than sets.
  void SetRes(ResourceId id, int count, int extra, const Reason& reason);
  void SetRes(ResourceId id, int count, const Reason& reason) { SetRes(id, count, 0, reason); }

  void AddRes(ResourceId id, int count, int extra, const Reason& reason);
  void AddRes(ResourceId id, int count, const Reason& reason) { AddRes(id, count, 0, reason); }
  void AddRes(int rewardId, int count, const Reason& reason) { AddRes(ResData(rewardId, count), reason); }
  void AddRes(const ResData& amount, const Reason& reason) { AddRes(amount.id, amount.count, amount.extra, reason); }
  void AddRes(const ResList& amounts, const Reason& reason);

  // Does not test the amount first. It refuses what SetRes can only add to: spend those through their own models.
  void CosumeRes(ResourceId id, int count, int extra, const Reason& reason);
  void CosumeRes(ResourceId id, int count, const Reason& reason) { CosumeRes(id, count, 0, reason); }
  void CosumeRes(const ResData& cost, const Reason& reason) { CosumeRes(cost.id, cost.count, cost.extra, reason); }
  void CosumeRes(const ResList& costs, const Reason& reason);

  // CollectKey for a reward id that stands for a kind of collect key.
  static ResourceId GetResourceId(int rewardId);
  static std::string GetResourceName(ResourceId id);
  static std::string GetResourceDesc(ResourceId id);
  static std::string ParseRewardNumText(ResourceId /*id*/, int num) { return std::to_string(num); }
  // Null when the rewards table has no row for it.
  static SpritePtr GetResourceIcon(ResourceId id, int extra, ResourceSubType subType);
  static SpritePtr GetResourceIcon(ResourceId id, ResourceSubType subType = ResourceSubType::Small);
  static SpritePtr GetResourceIcon(int rewardId, ResourceSubType subType = ResourceSubType::Small);

  // The last tile level's winnings, which are saved until they have flown home.
  WinTable GetWinResData() const;
  void ClearWinResData();
  // The last screw level's, which are not saved. Adding replaces them.
  void AddWinResData(const OrderedMap<ResourceId, int>& won);
  const WinTable& GetWinResDataForSM() const { return _winData; }
  void ClearWinResDataForSM() { _winData.clear(); }

 private:
  WinTable _winData;
};

}  // namespace velmora
