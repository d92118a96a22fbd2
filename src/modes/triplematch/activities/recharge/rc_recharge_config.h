#pragma once

#include <string>
#include <vector>

#include "configs/core/table.h"
#include "engine/data/json.h"
#include "framework/core/manager.h"

namespace velmora::Activity::RcRechargeGiftPack::Config {

// One pack of the ladder. Its shop row is 2800 + Id; the first item is the pack's main amount.
struct Base {
  int Id = 0;
  int ShopId = 0;
  // No tag from 100 on.
  int Discount = 0;
  std::vector<int> ItemIds;
  std::vector<int> ItemNums;

  FIELDS(Base, Id, ShopId, Discount, ItemIds, ItemNums);
};

inline constexpr char kBuiltInConfig[] = "Configs/RcJson/RcJson/Events/TMRechargeGiftPack/eventtmrechargegiftpack";

// Throws TableError for a pack that the window could not show or find: a shop row other than 2800 + Id, no main
// amount, or lists of unequal lengths.
void CheckTables(const Json& table);

class RcRechargeGiftPackConfigManager : public Manager<RcRechargeGiftPackConfigManager> {
 public:
  // From the server's text when it is an object with "base", else from the built-in file. When that cannot be read
  // either, the list stays as it was.
  void InitConfig(const std::string& configJson);
  static bool CheckTable(const Json& table) { return table.IsObject() && table.Contains("base"); }

  bool ConfigFromRemote = false;
  Rows<Base> BaseList;
};

}  // namespace velmora::Activity::RcRechargeGiftPack::Config
