#pragma once

#include <optional>

#include <functional>
#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "liveops/core/config_hub/module_rows.h"

// The first-purchase pack of the tile and the screw mode: a chain of packs, each shown a number of times before the
// next takes its place, until the player buys one.
namespace velmora {
namespace FirstPayPack {

// Which pack group a user group gets.
struct Mapping {
  int Id = 0;
  int UserGroup = 0;
  int GroupId = 0;

  FIELDS(Mapping, Id, UserGroup, GroupId);
};

// The rule of a pack group: the chain, how often each pack shows, how often a day, and how long between two shows.
struct PackPush {
  int Id = 0;
  int GroupId = 0;
  // Seconds.
  int FirstPayPackCd = 0;
  std::vector<int> FirstPayPackChain;
  std::vector<int> FirstPayPackNum;
  int FirstPayPackLimit = 0;

  FIELDS(PackPush, Id, GroupId, FirstPayPackCd, FirstPayPackChain, FirstPayPackNum, FirstPayPackLimit);
};

struct Pack {
  int Id = 0;
  int PackId = 0;
  // Levels passed before it shows.
  int UnlockLevel = 0;
  // Text keys.
  std::string Name;
  std::string Description;
  int ShopItemId = 0;
  // Per cent: the label at the end, and the one shown first when the pack has extra items.
  int DiscountValue = 0;
  int DiscountAniValue = 0;
  std::vector<int> BundleItemList;
  std::vector<int> BundleItemCountList;
  std::vector<int> ExtraBundleItemList;
  std::vector<int> ExtraBundleItemCountList;

  FIELDS(Pack, Id, PackId, UnlockLevel, Name, Description, ShopItemId, DiscountValue, DiscountAniValue, BundleItemList,
         BundleItemCountList, ExtraBundleItemList, ExtraBundleItemCountList);
};

// The screw mode's: the same columns.
struct SMPackPush : PackPush {
  FIELDS(SMPackPush, Id, GroupId, FirstPayPackCd, FirstPayPackChain, FirstPayPackNum, FirstPayPackLimit);
};
struct SMPack : Pack {
  FIELDS(SMPack, Id, PackId, UnlockLevel, Name, Description, ShopItemId, DiscountValue, DiscountAniValue,
         BundleItemList, BundleItemCountList, ExtraBundleItemList, ExtraBundleItemCountList);
};

// A push row as a shop's port describes it, for the shop of either mode. Nothing without a row.
template <class Push>
std::optional<Push> PushOf(const PackPush* row) {
  if (!row) return std::nullopt;
  return Push{.FirstPayPackCd = row->FirstPayPackCd,
              .FirstPayPackChain = row->FirstPayPackChain,
              .FirstPayPackNum = row->FirstPayPackNum,
              .FirstPayPackLimit = row->FirstPayPackLimit};
}

}  // namespace FirstPayPack

struct FirstPayPackConfigManager : ConfigModule<FirstPayPackConfigManager> {
  FirstPayPackConfigManager() : ConfigModule({"config_firstpaypack", "Configs/UserGroup/firstpaypack", 53, 53}) {
    AddSheet<FirstPayPack::Mapping>("Mapping");
    AddSheet<FirstPayPack::PackPush>("PackPush");
    AddSheet<FirstPayPack::Pack>("Pack");
    AddSheet<FirstPayPack::SMPackPush>("SMPackPush", "sm_packpush");
    AddSheet<FirstPayPack::SMPack>("SMPack", "sm_pack");
  }
};

// Picks the player's pack group, its push rule and the packs, for both modes.
class FirstPayPackConfigHandle : public Singleton<FirstPayPackConfigHandle> {
 public:
  // The first mapping row's group, or 100.
  int GetCurrentGroup() const;
  // The push rows of the current group. Once some are found they stay for the rest of the run.
  const Rows<FirstPayPack::PackPush>& GetPackPushs();
  const Rows<FirstPayPack::SMPackPush>& GetSMPackPushs();
  RowPtr<FirstPayPack::PackPush> GetPackPush() { return FirstRow(GetPackPushs()); }
  RowPtr<FirstPayPack::SMPackPush> GetSMPackPush() { return FirstRow(GetSMPackPushs()); }
  // The first row with that pack id.
  RowPtr<FirstPayPack::Pack> GetPack(int packId) const;
  RowPtr<FirstPayPack::SMPack> GetSMPack(int packId) const;
  // The items and extra items of the pack at that place in the chain, an id's amounts added up at its first place.
  ResList GetPackReward(int index);
  ResList GetSMPackReward(int index);
  static void SafeAddDic(OrderedMap<int, int>& totals, int id, int amount);

  void BITileIcebreakPackOpen() const;
  void BITileIcebreakPackClick() const;
  void BITileIcebreakPackGet() const;
  void BIScrewIcebreakPackOpen() const;
  void BIScrewIcebreakPackClick() const;
  void BIScrewIcebreakPackGet() const;

#ifdef VELMORA_DEV
  // An entry of the tester's panel: its title, and what it does with the two texts typed into the panel.
  struct DebugCfg {
    std::string TitleStr;
    std::function<void(const std::string&, const std::string&)> ClickCallBack;
  };
  // Reset the tile and the screw record; set the place in the chain of either and show its pack.
  std::vector<DebugCfg> GetDebugCfg();
#endif

  // Forgets the cached rules, for a test.
  void Reset() {
    _packPushes.clear();
    _smPackPushes.clear();
  }

 private:
  static ResList MergedItems(const FirstPayPack::Pack& pack);

  Rows<FirstPayPack::PackPush> _packPushes;
  Rows<FirstPayPack::SMPackPush> _smPackPushes;
};

}  // namespace velmora
