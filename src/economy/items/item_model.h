#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/core/resource_id.h"
#include "economy/items/item_config.h"
#include "engine/render/sprite.h"
#include "framework/core/manager.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {

// The items of the triple-match mode and of the player's profile. Times are milliseconds of the server's clock.
//
// Every change is announced at once as ItemChangeEvent. With `dispatchEvent` an ItemUpdateEvent follows, which makes
// the currency bars roll; leave it off when the items are going to fly there.
class ItemModel : public Manager<ItemModel> {
 public:
  using Reason = std::optional<ItemChangeReasonArgs>;

  void InitCfg();
  // Null when there is none.
  RowPtr<ItemConfig> GetConfigById(int id) const;
  RowPtr<ItemConfig> GetConfigByName(std::string_view name) const;

  int GetNum(int id) const;
  bool IsEnough(int id, int count) const { return GetNum(id) >= count; }
  // With every raise that the player holds. 0 for an unknown item.
  int GetItemMax(int id) const;
  bool IsNumMax(int id) const { return GetNum(id) >= GetItemMax(id); }
  uint64_t GetTimestamp(int id) const;
  uint64_t GetCountdown(int id) const;
  bool IsUnlimitedItem(int id) const { return GetCountdown(id) != 0; }
  bool IsInDuration(int id) const;

  // An AddDuration item counts as its target does.
  bool IsItemType(int id, ItemType type) const;
  // A booster, a currency, or either.
  bool IsTMatchItem(int id) const;
  bool IsTMatchMoney(int id) const;
  bool IsTMatch(int id) const { return IsTMatchItem(id) || IsTMatchMoney(id); }
  bool IsAvatar(int id) const { return IsItemType(id, ItemType::Avatar); }
  bool IsPet(int id) const { return IsItemType(id, ItemType::Pet); }
  bool IsPortrait(int id) const { return IsItemType(id, ItemType::Portrait); }
  bool IsPortraitFrame(int id) const { return IsItemType(id, ItemType::PortraitFrame); }
  bool IsLimitItem(int id) const;
  int GetItemPrice(int id) const;
  // What analytics calls the item.
  ResourceId GetBiByItemID(int id) const;
  SpritePtr GetItemSprite(int itemId, bool isSmall = true);

  // Adds, up to the cap. False when nothing was added. `debugTime` is the seconds that a timed item is to last.
  bool PayAndGet(int id, int count, const Reason& args = {}, bool dispatchEvent = false, int debugTime = -1);
  // Tries every pair, and says whether all were added.
  bool PayAndGet(const std::vector<int>& ids, const std::vector<int>& counts, const Reason& args = {},
                 bool dispatchEvent = false);
  // The same for a list of rewards, each with an `id` and a `cnt`, as the reward windows keep them.
  template <typename Rewards>
  bool PayAndGetAll(const Rewards& rewards, const Reason& args = {}, bool dispatchEvent = false) {
    std::vector<int> ids, counts;
    for (const auto& reward : rewards) {
      ids.push_back(reward.id);
      counts.push_back(reward.cnt);
    }
    return PayAndGet(ids, counts, args, dispatchEvent);
  }
  // Spends, unless the item's countdown runs. When too few are held it opens the "not enough" window and gives false;
  // if that window makes up the difference, the items are spent then and `costSuccess` is called.
  bool Cost(int id, int count, const Reason& args = {}, bool dispatchEvent = true, Action<> costSuccess = {});
  // Buys with the item's own currency. False, with nothing paid, when that is short or the item at its cap.
  bool BuyWithExchange(int id, int count, const Reason& addArgs = {}, const Reason& costArgs = {},
                       bool costEvent = true, bool addEvent = true);
  // Extends the item's countdown by that many seconds.
  void AddDuration(int id, int64_t duration, bool dispatchEvent = false);
  void Clear(int id, bool dispatchEvent = false);
  // Sets what one named source adds to the cap of tickets.
  void SetTMTicketMax(const std::string& key, int value);

  // Keeps the items apart from others of their kind, and gives their serial id, or -1.
  int AddUniqueItem(int id, int count, uint64_t duration, const Reason& args = {}, bool dispatchEvent = false);
  void RemoveUniqueItem(int sid, bool dispatchEvent = false);

 private:
  void Update() override;
  ItemType EffectiveType(int id) const;
  void SetCount(int id, int count, int delta, bool dispatchEvent);
  void AnnounceCapOfTarget(int id) const;
  void Report(int id, int64_t amount, int64_t current, const Reason& args) const;
  void RemoveExpiredRaises();
  // Keeps the moment of the items' clock while a time of theirs runs or the moment is held: a device clock set back
  // while the game was closed is found by it at the next start.
  void KeepTheMomentSeen(double passedSeconds);
  // Once the server's time is known, moves each time set on the device's clock before any answer on by as far as that
  // clock stood behind the server's.
  void MoveOnWhatBeganOnTheDevicesClock();
  // The lives' unlimited time, as last announced.
  void WatchUnlimitedLives();

  std::map<int, RowPtr<ItemConfig>> _configsById;
  std::map<std::string, RowPtr<ItemConfig>, std::less<>> _configsByName;
  std::map<std::string, int> _ticketCapRaises;
  std::map<std::string, SpritePtr> _sprites;
  float _lastTickTime = 0;
  double _keptAtRealSeconds = -1;
  bool _livesUnlimited = false;
};

}  // namespace velmora
