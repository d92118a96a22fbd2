#pragma once

#include <string>
#include <string_view>

#include "framework/core/singleton.h"

namespace velmora {

struct TableBoost;
struct TableLevelCount;
struct TableShop;

namespace ABTestDefine {

inline constexpr char GlobalABTest[] = "GlobalABTest";
inline constexpr char PropAbtest1[] = "PropAbtest1";
inline constexpr char LevelBarrierAbtest1[] = "LevelBarrierAbtest1";
inline constexpr char GamesTypeABTest[] = "GamesTypeABTest";
inline constexpr char LevelAB2[] = "LevelAB2";
inline constexpr char MoreGamesABtest[] = "MoreGamesABtest";

}  // namespace ABTestDefine

// The player's groups in the tile game's tests, and the prices that depend on them. The groups are set when the
// server's assignment arrives. A missing price reads as 0.
class GlobalABTest : public Singleton<GlobalABTest> {
 public:
  // The key with "_B", "_C" or "_D" for the global groups 1 to 3.
  std::string GetABConfigName(std::string_view key) const;

  int ReviveCoinAmount() const;
  int ReviveCoinAdd() const;
  int ReviveCoinLimited() const;
  int EnergyGemPrice() const;

  int ABtestGroup = 1;
  int LevelBarrierAbtestGroup = 0;
  int PropAbtestGroup = 1;
  int GamesTypeABTestGroup = 0;
};

namespace TableBoostExpansion {
int Price(const TableBoost& tableBoost);
}

namespace TableShopExpansion {
int Amount(const TableShop& config);
}

namespace TableLevelCountExpansion {

// The player's group in the current level test, or -1.
int TryGetGroup();
int LevelGroup(const TableLevelCount& config);
// The group column of that name, which the profile remembers as the one in use.
int GetFileValue(const std::string& name, const TableLevelCount& conf);
// Whether the player is in group 1 of the level test "LevelAB2".
bool IsPellixTestLevel();

}  // namespace TableLevelCountExpansion
}  // namespace velmora
