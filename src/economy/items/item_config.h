#pragma once

#include <string>
#include <vector>

#include "configs/core/table.h"

namespace velmora {

// An AddDuration item is never held: each unit adds seconds to its target's countdown. Each held unit of an AddMaxLimit
// item raises its target's cap.
enum class ItemType {
  None = 0,
  Currency = 1,
  Energy = 2,
  Booster = 3,
  Portrait = 4,
  EventToken = 5,
  Avatar = 6,
  PortraitFrame = 7,
  Pet = 8,
  AddDuration = 100,
  AddMaxLimit = 101,
  TMCash = 201,
  TMTicket = 202,
  TMStar = 203,
  Magnet = 204,
  Broom = 205,
  Windmill = 206,
  Frozen = 207,
  Lighting = 208,
  Clock = 209,
  InfinityActivityCollect = 213,
  WeeklyChallengeCollect = 214,
  WeeklyChallengeBuff = 215,
};

// Which of an item's pictures is meant.
enum class ResourceIconTypeTMTM { Normal, Big, Special };

// An item of the triple-match layer or of the player's profile.
struct ItemConfig {
  int Id = 0;
  int Type = 0;  // An ItemType.
  std::vector<int> Param;
  int SubId = 0;
  std::string Name;
  std::string Desc;
  int MatchItemId = 0;  // What stands for it in a level's pile.
  std::string Pic_res;
  std::string Pic_res_big;
  std::string Pic_res_special;
  int Max = 0;  // 0 for no cap.
  int InitialNum = 0;
  int AutoClaim = 0;  // How many come back every AutoClaimInterval seconds.
  int AutoClaimInterval = 0;
  int Exchange = 0;  // The item that it is bought with, at Price for each.
  int Price = 0;
  std::string SourceDesc;
  std::string EventSource;
  int Fashionexp = 0;
  int EffectValue1 = 0;
  int InfinityIcon = 0;
  int LimitTime = 0;  // Hours that it lasts; 0 for ever.
  int FashionVoucher = 0;

  FIELDS(ItemConfig, Id, Type, Param, SubId, Name, Desc, MatchItemId, Pic_res, Pic_res_big, Pic_res_special, Max,
         InitialNum, AutoClaim, AutoClaimInterval, Exchange, Price, SourceDesc, EventSource, Fashionexp, EffectValue1,
         InfinityIcon, LimitTime, FashionVoucher);

  ItemType Kind() const { return static_cast<ItemType>(Type); }
  // For AddDuration and AddMaxLimit items: what they act on, and by how much for each unit.
  int Target() const { return Param.empty() ? 0 : Param[0]; }
  int AmountPerUnit() const { return Param.size() < 2 ? 0 : Param[1]; }

  const std::string& Picture(ResourceIconTypeTMTM type) const {
    return type == ResourceIconTypeTMTM::Special ? Pic_res_special
           : type == ResourceIconTypeTMTM::Big   ? Pic_res_big
                                                 : Pic_res;
  }
};

}  // namespace velmora
