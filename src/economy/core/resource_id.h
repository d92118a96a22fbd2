#pragma once

#include "engine/data/enum_names.h"

namespace velmora {

// Saves, reward strings, tables and analytics hold these numbers. Any other number is a valid id too, and names an
// entry of the bag or, from 50000 to 60000, a triple-match item.
NAMED_ENUM(ResourceId, Unkown = 0, Back = 1, SuperBack = 2, Shuffle = 3, Back_3 = 4, SuperBack_3 = 5, Shuffle_3 = 6,
           AddSeat = 7, AddSeat_3 = 10, Coin = 101, Key = 201, CollectKey = 202, Energy = 301, Infinity_Energy = 302,
           NoAds = 401, AddEmptyHole = 601, Hammer = 602, AddCanPlaceScrewBox = 603, SMWeekChallengeItem = 701,
           SMNoAds = 801, Tile = 1001, BackGround = 1002, GoldTile = 1003, Jigsaw = 1004, RoomNode = 1005, SMKey = 1101,
           SMEnergy = 1201, SMInfinity_Energy = 1202, SMCoin = 2001, TMCash = 50001, TMTicket = 50002, TMStar = 50003,
           Magnet = 50010, Broom = 50011, Windmill = 50012, Frozen = 50013, Lighting = 50014, Clock = 50015,
           TMTicket_Infinity = 50029, WeeklyChallengeBuff = 50304, TMTicket_Extra = 50901);

// Which of a reward's pictures is meant.
enum class ResourceSubType { Small, Big, Gold, Shop };

namespace ResourceIdUtils {

constexpr int ResourceIdToInt(ResourceId id) { return static_cast<int>(id); }
constexpr ResourceId IntToResourceIdTo(int number) { return static_cast<ResourceId>(number); }

}  // namespace ResourceIdUtils

constexpr int ToInt(ResourceId id) { return static_cast<int>(id); }

}  // namespace velmora
