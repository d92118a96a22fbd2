#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

#include "app/modes.h"
#include "app/ports.h"
#include "configs/global_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/res_data.h"
#include "economy/wallet/user_data.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/server_time.h"

// What a player's wallet ought to hold: what they started with and every reward, purchase and price along the way,
// each booked as the game shows it or as its tables give it, and checked against the wallet between steps.
namespace velmora {

enum class Money { Coins, Keys, ScrewCoins, Cash3D };
inline constexpr std::array kMonies{Money::Coins, Money::Keys, Money::ScrewCoins, Money::Cash3D};

inline const char* NameOf(Money money) {
  constexpr std::array kNames{"coins", "keys", "screw coins", "3D cash"};
  return kNames[static_cast<size_t>(money)];
}

inline int Held(Money money) {
  switch (money) {
    case Money::Coins: return UserData::Instance().GetRes(ResourceId::Coin);
    case Money::Keys: return UserData::Instance().GetRes(ResourceId::Key);
    case Money::ScrewCoins: return UserData::Instance().GetRes(ResourceId::SMCoin);
    case Money::Cash3D: return ItemModel::Instance().GetNum(RcModel::kTMCash);
  }
  return 0;
}

// The money that a reward of the tables stands for, if it is one of those kept.
inline std::optional<Money> MoneyOf(int rewardId) {
  if (rewardId == RcModel::kTMCash) return Money::Cash3D;
  switch (ResData(rewardId, 1).id) {
    case ResourceId::Coin: return Money::Coins;
    case ResourceId::Key: return Money::Keys;
    case ResourceId::SMCoin: return Money::ScrewCoins;
    default: return std::nullopt;
  }
}

class Ledger {
 public:
  struct Entry {
    Money money;
    int amount;
    std::string why;
  };

  explicit Ledger(std::filesystem::path file) : _file(std::move(file)) {}

  void Book(Money money, int amount, std::string why) {
    if (amount != 0) _entries.push_back({money, amount, std::move(why)});
  }
  // A reward as a table or a window lists it: reward ids, or the wallet's own kinds.
  void Book(const ResList& rewards, const std::string& why) {
    for (const ResData& reward : rewards) {
      if (reward.id == ResourceId::Coin) Book(Money::Coins, reward.count, why);
      if (reward.id == ResourceId::Key) Book(Money::Keys, reward.count, why);
      if (reward.id == ResourceId::SMCoin) Book(Money::ScrewCoins, reward.count, why);
      if (static_cast<int>(reward.id) == RcModel::kTMCash) Book(Money::Cash3D, reward.count, why);
    }
  }
  void BookRewardIds(const std::vector<int>& ids, const std::vector<int>& counts, const std::string& why) {
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
      if (const auto money = MoneyOf(ids[i])) Book(*money, counts[i], why);
    }
  }

  bool Has(std::string_view why) const {
    return std::ranges::any_of(_entries, [&](const Entry& entry) { return entry.why == why; });
  }
  // A reward that the game's records say was paid, booked the first time that they say so.
  void BookOnce(const ResList& rewards, const std::string& why) {
    if (!Has(why)) Book(rewards, why);
  }

  // What has been booked of that money for that reason.
  int Booked(Money money, std::string_view why) const {
    int sum = 0;
    for (const Entry& entry : _entries) sum += entry.money == money && entry.why == why ? entry.amount : 0;
    return sum;
  }

  int Expected(Money money) const {
    int sum = 0;
    for (const Entry& entry : _entries) sum += entry.money == money ? entry.amount : 0;
    return sum;
  }

  // Every balance against the wallet; a difference lists what was booked of that money.
  testing::AssertionResult Balances() const {
    testing::AssertionResult result = testing::AssertionSuccess();
    bool differs = false;
    for (const Money money : kMonies) {
      if (Held(money) == Expected(money)) continue;
      if (!differs) result = testing::AssertionFailure();
      differs = true;
      result << NameOf(money) << ": the wallet holds " << Held(money) << ", the rewards and prices add up to "
             << Expected(money) << ":\n";
      for (const Entry& entry : _entries) {
        if (entry.money == money)
          result << "  " << std::showpos << entry.amount << std::noshowpos << ' ' << entry.why << '\n';
      }
    }
    return result;
  }

  void Save() const {
    std::ofstream out(_file);
    for (const Entry& entry : _entries)
      out << static_cast<int>(entry.money) << ' ' << entry.amount << ' ' << std::quoted(entry.why) << '\n';
  }
  void Load() {
    _entries.clear();
    std::ifstream in(_file);
    Entry entry;
    for (int money = 0; in >> money >> entry.amount >> std::quoted(entry.why);) {
      entry.money = static_cast<Money>(money);
      _entries.push_back(entry);
    }
  }

 private:
  std::filesystem::path _file;
  std::vector<Entry> _entries;
};

// Lives come back with the clock, so they are not added up like the monies: they are met after a step whose cost is
// known, with what the mode's own refill rule has given back meanwhile.
enum class LivesOf { Tiles, Screws, ThreeD };

struct LivesSeen {
  LivesOf mode;
  int count = 0;
  int cap = 0;
  bool unlimited = false;
  // Until the next life comes back; -1 while none is awaited.
  int64_t nextMs = -1;
  // The rule: `amount` lives every `stepMs`.
  int64_t stepMs = 0;
  int amount = 0;
  // On the clock that the mode's lives go by.
  int64_t atMs = 0;
};

inline const char* NameOf(LivesOf mode) {
  constexpr std::array kNames{"tile lives", "screw lives", "3D lives"};
  return kNames[static_cast<size_t>(mode)];
}

inline LivesSeen SeeLives(LivesOf mode) {
  LivesSeen seen{.mode = mode};
  if (mode == LivesOf::ThreeD) {
    const ItemModel& items = ItemModel::Instance();
    constexpr int kLife = static_cast<int>(ResourceId::TMTicket);
    seen.count = items.GetNum(kLife);
    seen.cap = items.GetItemMax(kLife);
    seen.unlimited = items.IsUnlimitedItem(kLife);
    seen.nextMs = ItemAutoClaimModel::Instance().GetNextClaimCD(kLife);
    if (const auto config = items.GetConfigById(kLife)) {
      seen.stepMs = int64_t{config->AutoClaimInterval} * 1000;
      seen.amount = config->AutoClaim;
    }
    seen.atMs = static_cast<int64_t>(TimeUtils::ServerMilliseconds());
    return seen;
  }
  const bool tiles = mode == LivesOf::Tiles;
  const Lives& lives = tiles ? static_cast<const Lives&>(EnergyModel::Instance())
                             : static_cast<const Lives&>(ScrewScripts::EnergyModel::Instance());
  const auto setting = [&](std::string_view key) {
    return tiles ? GlobalConfigManager::Instance().GetNumValue(key) : ModeOf(GameMode::Screw).Setting(key);
  };
  seen.count = lives.EnergyNumber();
  seen.cap = lives.MaxEnergy();
  seen.unlimited = lives.IsEnergyUnlimited();
  seen.nextMs = lives.IsEnergyFull() ? -1 : lives.LeftAutoAddEnergyTime();
  seen.stepMs = int64_t{setting("EnergyRefillTime")} * 1000;
  seen.amount = setting("EnergyRefillAmount");
  seen.atMs = TimeUtils::DeviceMilliseconds();
  return seen;
}

// The lives after a step that should change them by `change`, taken at its start and given back at a win (none of
// either while they were unlimited), and `given` by its rewards, with those that the refill rule brought back in
// between to lives short of their cap.
inline testing::AssertionResult LivesAfter(const LivesSeen& before, int change, int given = 0) {
  const LivesSeen now = SeeLives(before.mode);
  const int64_t elapsed = now.atMs - before.atMs;
  const int changed = before.unlimited ? 0 : change;
  int expected = before.count + changed + given;
  int refilled = 0;
  if (std::min(expected, before.count) < before.cap && before.stepMs > 0) {
    // Full lives start to wait as the step takes one, which is no sooner than it began.
    if (before.nextMs < 0 && elapsed >= before.stepMs)
      return testing::AssertionFailure() << NameOf(before.mode) << ": a step of " << elapsed
                                         << " ms from full lives outlasts a refill, which cannot be placed";
    const int64_t first = before.nextMs < 0 ? before.stepMs : before.nextMs;
    if (elapsed >= first) {
      const int64_t steps = 1 + (elapsed - first) / before.stepMs;
      refilled = static_cast<int>(std::min<int64_t>(steps * before.amount, std::max(before.cap - expected, 0)));
    }
  }
  expected += refilled;
  if (now.count == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << NameOf(before.mode) << ": " << now.count << " where " << before.count
                                     << (before.unlimited ? " unlimited" : "") << ", " << std::showpos << changed
                                     << " by the step, " << given << " given and " << refilled << std::noshowpos
                                     << " back over " << elapsed << " ms make " << expected;
}

}  // namespace velmora
