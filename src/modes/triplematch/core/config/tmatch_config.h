#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/items/config_sheet.h"
#include "framework/core/manager.h"

// The level design, item catalogue, tuning and revive offers of the triple-match mode.
namespace velmora::Rc {

using IntList = std::vector<int>;

struct Global {
  int NameLength = 0;
  IntList MatchLevelWinStartRate;
  IntList MatchLevelWinStartCnt;
  int MatchLevelWarningTime = 0;
  int MatchLevelBoosterLightningUnlock = 0;
  int MatchLevelBoosterClockUnlock = 0;
  int MatchLevelGoldenHatterUnlock = 0;
  int MatchLevelBoosterUnlock1 = 0;
  int MatchLevelBoosterUnlock2 = 0;
  int MatchLevelBoosterUnlock3 = 0;
  int MatchLevelBoosterUnlock4 = 0;
  int MatchLeveReduceGradeThreshold = 0;
  int BoosterBuyLimit = 0;
  int TicketNumToStart = 0;
  int TicketDropMax = 0;
  int TicketDropBegin = 0;
  int DailyTicktRecover = 0;
  int StarChestUnlcok = 0;
  int LevelChestUnlcok = 0;
  int WeeklyChallengeUnlcok = 0;
  int WinStreakPopCd = 0;
  int LowerRevivePackNotBuyTime = 0;

  FIELDS(Global, NameLength, MatchLevelWinStartRate, MatchLevelWinStartCnt, MatchLevelWarningTime,
         MatchLevelBoosterLightningUnlock, MatchLevelBoosterClockUnlock, MatchLevelGoldenHatterUnlock,
         MatchLevelBoosterUnlock1, MatchLevelBoosterUnlock2, MatchLevelBoosterUnlock3, MatchLevelBoosterUnlock4,
         MatchLeveReduceGradeThreshold, BoosterBuyLimit, TicketNumToStart, TicketDropMax, TicketDropBegin,
         DailyTicktRecover, StarChestUnlcok, LevelChestUnlcok, WeeklyChallengeUnlcok, WinStreakPopCd,
         LowerRevivePackNotBuyTime);
};

// One kind of 3D item.
struct ItemRc {
  int Id = 0;
  bool Forbid = false;
  int Layer = 0;
  std::string PrefabName;
  std::string LayRot;
  int BoosterId = 0;
  std::string ScalingRatio;
  std::string EffectName;
  int ThemeId = 0;
  int IsRed = 0, IsPurple = 0, IsWhite = 0, IsOrange = 0, IsYellow = 0, IsGreen = 0, IsBrown = 0, IsBlue = 0,
      IsBlack = 0, IsPink = 0;

  // 1 red, 2 purple, 3 white, 4 orange, 5 yellow, 6 green, 7 brown, 8 blue, 9 black, 10 pink: the first flag set, or 0.
  int ColorClass() const;

  FIELDS(ItemRc, Id, Forbid, Layer, PrefabName, LayRot, BoosterId, ScalingRatio, EffectName, ThemeId, IsRed, IsPurple,
         IsWhite, IsOrange, IsYellow, IsGreen, IsBrown, IsBlue, IsBlack, IsPink);
};

// A band of main levels whose layouts are generated.
struct LayoutDesign {
  int LevelMin = 0;
  int LevelMax = 0;
  int SpecialRatio = 0;
  IntList DifficultyValue;
  int TargetCntMin = 0;
  int TargetCntMax = 0;
  IntList TargetTypeNormal, TargetTypeHard, TargetTypeDemon;
  IntList UntargetTypeNormal, UntargetTypeHard, UntargetTypeDemon;
  IntList UntargetCntNormal, UntargetCntHard, UntargetCntDemon;
  float UntargetNormalLower = 0, UntargetHardLower = 0, UntargetDemonLower = 0;
  float TimeNormal = 0, TimeHard = 0, TimeDemon = 0;
  int ReduceGradeThreshold = 0;

  FIELDS(LayoutDesign, LevelMin, LevelMax, SpecialRatio, DifficultyValue, TargetCntMin, TargetCntMax, TargetTypeNormal,
         TargetTypeHard, TargetTypeDemon, UntargetTypeNormal, UntargetTypeHard, UntargetTypeDemon, UntargetCntNormal,
         UntargetCntHard, UntargetCntDemon, UntargetNormalLower, UntargetHardLower, UntargetDemonLower, TimeNormal,
         TimeHard, TimeDemon, ReduceGradeThreshold);
};

struct LayoutGroupDesign {
  int LevelUserGroup = 0;
  float UntargetCntValue = 0;
  float GarbleNormalValue = 0, GarbleHardValue = 0, GarbleDemonValue = 0;

  FIELDS(LayoutGroupDesign, LevelUserGroup, UntargetCntValue, GarbleNormalValue, GarbleHardValue, GarbleDemonValue);
};

// A designed layout. Ids 2147483646 and 2147483645 stand for a level's generated normal and easier layouts.
struct LayoutRc {
  static constexpr int kDynamicNormalId = 2147483646;
  static constexpr int kDynamicEasierId = 2147483645;

  int Id = 0;
  // 2: the Random columns apply.
  int LevelType = 0;
  int LevelTimes = 0;
  int DesignDifficulty = 0;
  // 1 normal, 2 hard, 3 demon.
  int DifficultyMark = 0;
  int SpecialType = 0;
  IntList SpecialUserGroup;
  int SpecialEasierLayoutId = 0;
  IntList TargetItemId;
  IntList TargetItemCnt;
  // Absent, not empty, for a layout without filler.
  std::optional<IntList> NormalItemId;
  std::optional<IntList> NormalItemCnt;
  IntList RandomItemId;
  IntList RandomItemCnt;
  IntList RandomItemCntRange;
  IntList RandomItemMustHold;
  int RandomItemIdCntMin = 0;
  int RandomItemIdCntMax = 0;

  FIELDS(LayoutRc, Id, LevelType, LevelTimes, DesignDifficulty, DifficultyMark, SpecialType, SpecialUserGroup,
         SpecialEasierLayoutId, TargetItemId, TargetItemCnt, NormalItemId, NormalItemCnt, RandomItemId, RandomItemCnt,
         RandomItemCntRange, RandomItemMustHold, RandomItemIdCntMin, RandomItemIdCntMax);
};

// A designed main level of one level user group.
struct Level {
  int Id = 0;
  int LevelId = 0;
  int LevelUserGroup = 0;
  int LayoutId = 0;
  int ReduceGradeThreshold = 0;
  int EasierLayoutId = 0;

  FIELDS(Level, Id, LevelId, LevelUserGroup, LayoutId, ReduceGradeThreshold, EasierLayoutId);
};

// 1 after the time ran out, 2 after the bar filled up.
struct Revive {
  int Id = 0;
  int Type = 0;
  int Times = 0;
  int ReviveCost = 0;
  IntList RewardID;
  IntList RewardCnt;
  IntList AdRewardID;
  IntList AdRewardCnt;

  FIELDS(Revive, Id, Type, Times, ReviveCost, RewardID, RewardCnt, AdRewardID, AdRewardCnt);
};

struct ReviveGiftPackRc {
  int Id = 0;
  int Level = 0;
  int ShopId = 0;
  int Discount = 0;
  IntList ItemIds;
  IntList ItemNums;

  FIELDS(ReviveGiftPackRc, Id, Level, ShopId, Discount, ItemIds, ItemNums);
};

struct RevivePriority {
  int Id = 0;
  IntList Priority;

  FIELDS(RevivePriority, Id, Priority);
};

struct TargetDesign {
  int Difficulty = 0;
  IntList FirstTargetLayer;

  FIELDS(TargetDesign, Difficulty, FirstTargetLayer);
};

}  // namespace velmora::Rc

namespace velmora {

inline constexpr std::string_view kTMatchSheetFolder = "Configs/RcJson/TMatchConfig/tmatch_";

// The mode's sheets, each read at its first request and then kept. A missing sheet has no rows and is tried again,
// without a word.
class TMatchConfigManager : public Manager<TMatchConfigManager> {
 public:
  const Rows<Rc::LayoutRc>& LayoutRcList() { return _layouts.All(); }
  const Rows<Rc::Level>& LevelList() { return _levels.All(); }
  const Rows<Rc::LayoutDesign>& LayoutDesignList() { return _layoutDesigns.All(); }
  const Rows<Rc::ItemRc>& ItemRcList() { return _items.All(); }
  const Rows<Rc::LayoutGroupDesign>& LayoutGroupDesignList() { return _groupDesigns.All(); }
  const Rows<Rc::TargetDesign>& TargetDesignList() { return _targetDesigns.All(); }
  const Rows<Rc::Revive>& ReviveList() { return _revives.All(); }
  const Rows<Rc::ReviveGiftPackRc>& ReviveGiftPackRcList() { return _revivePacks.All(); }
  const Rows<Rc::RevivePriority>& RevivePriorityList() { return _revivePriorities.All(); }

  // The first row of "global", or an empty row, with one error in the log, while the sheet has none.
  const Rc::Global& GlobalConfig();
  // The first row of "revivepriority", the same way.
  const Rc::RevivePriority& FirstRevivePriority();

  // By id, first match; null for none.
  RowPtr<Rc::LayoutRc> FindLayout(int id);
  RowPtr<Rc::ItemRc> FindItem(int id);

 private:
  template <class Row>
  using Sheet = ConfigSheet<Row>;

  Sheet<Rc::LayoutRc> _layouts{"layoutrc", kTMatchSheetFolder, true};
  Sheet<Rc::Global> _global{"global", kTMatchSheetFolder, true};
  Sheet<Rc::Level> _levels{"level", kTMatchSheetFolder, true};
  Sheet<Rc::LayoutDesign> _layoutDesigns{"layoutdesign", kTMatchSheetFolder, true};
  Sheet<Rc::ItemRc> _items{"itemrc", kTMatchSheetFolder, true};
  Sheet<Rc::LayoutGroupDesign> _groupDesigns{"layoutgroupdesign", kTMatchSheetFolder, true};
  Sheet<Rc::TargetDesign> _targetDesigns{"targetdesign", kTMatchSheetFolder, true};
  Sheet<Rc::Revive> _revives{"revive", kTMatchSheetFolder, true};
  Sheet<Rc::ReviveGiftPackRc> _revivePacks{"revivegiftpackrc", kTMatchSheetFolder, true};
  Sheet<Rc::RevivePriority> _revivePriorities{"revivepriority", kTMatchSheetFolder, true};

  bool _reportedNoGlobal = false;
  bool _reportedNoPriority = false;
};

}  // namespace velmora
