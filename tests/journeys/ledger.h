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

#include "economy/items/item_model.h"
#include "economy/wallet/res_data.h"
#include "economy/wallet/user_data.h"
#include "modes/triplematch/core/model/rc_model.h"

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

}  // namespace velmora
