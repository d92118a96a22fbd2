#pragma once

#include <string>
#include <vector>

#include "engine/data/fields.h"

// The sheets of the ad module. Durations are seconds, and levels are counts of passed levels.
namespace velmora::Ad {

// Which group of each other sheet applies to a user group.
struct Mapping {
  int Id = 0;
  int UserGroup = 0;
  int AdReward = 0;
  int AdInterstitial = 0;
  int RemoveAd = 0;
  int PackPushId = 0;
  int Sm_packPushId = 0;
  int CommonControl = 0;
  int DailyActivityId = 0;
  int WeeklyChallengePush = 0;

  FIELDS(Mapping, Id, UserGroup, AdReward, AdInterstitial, RemoveAd, PackPushId, Sm_packPushId, CommonControl,
         DailyActivityId, WeeklyChallengePush);
};

// A rewarded-video placement.
struct RVAd {
  int Id = 0;
  int GroupId = 0;
  std::string PlaceId;
  int ShowInterval = 0;
  int LimitPerDay = 0;    // 0 switches the placement off.
  int LimitSumGroup = 0;  // 0 for none.
  int Bonus = 0;          // 0 or less for none.
  std::vector<int> LimitPerDayCoeffect;
  int WatchTimes = 0;
  std::vector<int> WheelGroupId;

  FIELDS(RVAd, Id, GroupId, PlaceId, ShowInterval, LimitPerDay, LimitSumGroup, Bonus, LimitPerDayCoeffect, WatchTimes,
         WheelGroupId);
};

// A daily limit that several placements share.
struct RVGroup {
  int LimitSumGroup = 0;
  int LimitSumGroupTime = 0;

  FIELDS(RVGroup, LimitSumGroup, LimitSumGroupTime);
};

struct Global {
  int Levelwin_RVreward_level = 0;
  int Levelwin_RVreward_GiveUp = 0;
  int Levelwin_RVreward_RV = 0;
  int PiggyBank_Unlock_Level = 0;
  int PiggyBank_BackHome_CD = 0;
  int PiggyBank_InGame_CD = 0;
  int Daily_Bonus_Level = 0;
  int AdRewardLevel = 0;  // Levels to pass before any rewarded video.
  int Daily_FreeCoins_CD = 0;
  int PiggyBank_Limit_Lv = 0;
  int Screw_LevelWin_RV_Unlock = 0;

  FIELDS(Global, Levelwin_RVreward_level, Levelwin_RVreward_GiveUp, Levelwin_RVreward_RV, PiggyBank_Unlock_Level,
         PiggyBank_BackHome_CD, PiggyBank_InGame_CD, Daily_Bonus_Level, AdRewardLevel, Daily_FreeCoins_CD,
         PiggyBank_Limit_Lv, Screw_LevelWin_RV_Unlock);
};

struct InterstitialAd {
  int Id = 0;
  int GroupId = 0;
  std::string PlaceId;
  int IfOpen = 0;
  int AdSettingLevel = 0;
  int AdOpenTime = 0;      // After the day's first start.
  int AdsMinInterval = 0;  // Since the last interstitial of any placement.

  FIELDS(InterstitialAd, Id, GroupId, PlaceId, IfOpen, AdSettingLevel, AdOpenTime, AdsMinInterval);
};

// A wheel of the screw mode.
struct RVWheelGroup {
  int WheelGroupId = 0;
  std::vector<int> WheelRewardList;

  FIELDS(RVWheelGroup, WheelGroupId, WheelRewardList);
};

struct RVWheelReward {
  int Id = 0;
  int RewardType = 0;
  int RewardNum = 0;
  int RewardWeight = 0;

  FIELDS(RVWheelReward, Id, RewardType, RewardNum, RewardWeight);
};

// What a rewarded video grants.
struct Bonus {
  int Id = 0;
  int RewardType = 0;  // 1 takes the entries in turn through the day; anything else always the first.
  std::vector<int> Rewardid;
  std::vector<int> Num;

  FIELDS(Bonus, Id, RewardType, Rewardid, Num);
};

// The packs that the tile game offers by itself. The lists hold shop ids.
struct PackPush {
  int Id = 0;
  int GroupId = 0;
  int ReviveFirstShow = 0;  // The tier, 1 to 3, at which it starts.
  int ReviveCd = 0;         // Until it moves on to the next tier.
  std::vector<int> ReviveGift1;
  std::vector<int> ReviveGift2;
  std::vector<int> ReviveGift3;
  int EnergyFirstShow = 0;
  int EnergyCd = 0;
  std::vector<int> EnergyGift1;
  std::vector<int> EnergyGift2;
  std::vector<int> EnergyGift3;
  std::vector<int> PackChain;  // The newcomer's packs, one after the other.
  int PopCd = 0;
  int PackDuration = 0;
  int PackCd = 0;

  FIELDS(PackPush, Id, GroupId, ReviveFirstShow, ReviveCd, ReviveGift1, ReviveGift2, ReviveGift3, EnergyFirstShow,
         EnergyCd, EnergyGift1, EnergyGift2, EnergyGift3, PackChain, PopCd, PackDuration, PackCd);
};

// The same for the screw mode.
struct SMPackPush {
  int Id = 0;
  int GroupId = 0;
  int ReviveFirstShow = 0;
  int ReviveCd = 0;
  std::vector<int> ReviveGift1;
  std::vector<int> ReviveGift2;
  std::vector<int> ReviveGift3;
  std::vector<int> PackChain;
  int PopCd = 0;
  int PackDuration = 0;
  int PackCd = 0;

  FIELDS(SMPackPush, Id, GroupId, ReviveFirstShow, ReviveCd, ReviveGift1, ReviveGift2, ReviveGift3, PackChain, PopCd,
         PackDuration, PackCd);
};

struct RemoveAd {
  int Id = 0;
  int GroupId = 0;
  int RemoveAdId = 0;
  int UnlockLevel = 0;
  int LimitPerDay = 0;

  FIELDS(RemoveAd, Id, GroupId, RemoveAdId, UnlockLevel, LimitPerDay);
};

// Switches for the video shop, the piggy bank, the flow of levels and prices.
struct Common {
  int Id = 0;
  int GroupId = 0;
  int RvshopOpenType = 0;  // 1 opens it once RvshopParameter levels are passed.
  int RvshopParameter = 0;
  int RvshopCD = 0;
  int RvshopList = 0;
  std::vector<int> PiggyBankList;  // Empty for no piggy bank.
  int PiggyBankExistTime = 0;      // -1 for good.
  int PiggyBankRefreshCD = 0;
  std::string LevelwinRewardList;
  int IntTotalPerDay = 0;
  int BalloonMaxCount = 0;
  int BalloonInterval = 0;
  std::vector<int> BallonOpen;
  int LevelContinueMax = 0;  // No next-level button after every n-th level; -1 always, 0 never.
  int LevelCcontinueUnlock = 0;
  int DifficultyControl = 0;      // Added to the difficulty step.
  int LevelContinueInterMax = 0;  // An interstitial after every n-th level; -1 always, 0 the default.
  std::string SlotControlConfig;
  int ShuffleControl = 0;      // The chance, in 101, that a shuffle lays matching tiles on top.
  float EnergyRefillCoef = 0;  // A factor on the price; 0 counts as 1.

  FIELDS(Common, Id, GroupId, RvshopOpenType, RvshopParameter, RvshopCD, RvshopList, PiggyBankList, PiggyBankExistTime,
         PiggyBankRefreshCD, LevelwinRewardList, IntTotalPerDay, BalloonMaxCount, BalloonInterval, BallonOpen,
         LevelContinueMax, LevelCcontinueUnlock, DifficultyControl, LevelContinueInterMax, SlotControlConfig,
         ShuffleControl, EnergyRefillCoef);
};

struct PiggyBank {
  int Id = 0;
  int Type = 0;
  int IapID = 0;
  int WatchTimes = 0;
  int Gem1st = 0;    // Coins from which it may be opened.
  int Gem2nd = 0;    // Coins that fill it.
  int LevelGem = 0;  // Coins for each win.

  FIELDS(PiggyBank, Id, Type, IapID, WatchTimes, Gem1st, Gem2nd, LevelGem);
};

// One offer of the video shop.
struct RVshopResource {
  int Id = 0;
  int RewardType = 0;  // 1 is stepped through in turn; 3 shows no amount.
  std::vector<int> RewardID;
  std::vector<int> Amount;
  int ConsumeType = 0;
  int ConsumeAmount = 0;
  std::vector<std::string> Icon;

  FIELDS(RVshopResource, Id, RewardType, RewardID, Amount, ConsumeType, ConsumeAmount, Icon);
};

struct RVshopList {
  int Id = 0;
  std::vector<int> List;
  std::vector<int> Colorlist;  // 1 highlights the offer.
  std::vector<int> Cdtime;     // From the shop's last start until the offer may be taken.

  FIELDS(RVshopList, Id, List, Colorlist, Cdtime);
};

}  // namespace velmora::Ad
