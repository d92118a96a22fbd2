/*
 * Describes the rows behind the shop, rewards, chests, tutorial, sounds and daily sign-in, as
 * plain data without logic. Rows point at other tables by number, as TableBundle does with
 * shopItemId, and nothing here resolves such a number. The packer's check covers the names and
 * types of columns and repeats of id and key, but not whether the row pointed at exists or whether
 * two lists of a row are equally long. Those rules have to be kept in the content.
 */
#pragma once

#include "configs/core/table.h"

// The tables of "configs/global" and "configs/dailysign".
namespace velmora {

// A named setting.
struct TableGlobalConfigNumber : TableBase {
  std::string key;
  // Text for every setting, so whoever reads a number or a list from it has to parse it. The check
  // refuses a second row with the same key, not only one with the same id.
  std::string value;
  std::string desc;

  FIELDS(TableGlobalConfigNumber, id, key, value, desc);
};
// Has the same columns, but is a type of its own because the type decides the file name and the
// registered folder. An alias would share both with TableGlobalConfigNumber.
struct TableGlobalDailySign : TableGlobalConfigNumber {};

struct TableItem : TableBase {
  std::string name;
  int type = 0;
  std::string pic_res_small;
  std::string pic_res_big;
  std::string fly_res;

  FIELDS(TableItem, id, name, type, pic_res_small, pic_res_big, fly_res);
};

struct TableMisteryGift : TableBase {
  std::vector<int> rvRewardID;
  std::vector<int> rvRewardNum;
  std::vector<int> weight;

  FIELDS(TableMisteryGift, id, rvRewardID, rvRewardNum, weight);
};

// Something that is sold for money.
struct TableShop : TableBase {
  std::string name;  // A text key.
  std::string description;
  int amount = 0;
  // A sheet that omits this column leaves 0 here, not the value of amount; the row itself has no
  // fallback between the two.
  int amount_B = 0;  // For test group 1.
  // A float holds a price such as 4.99 only nearly, as about 4.9899998. Times 100 and cut to an
  // int, that gives 498 cents, so round instead of cutting.
  float price = 0;
  float discount = 0;
  std::string product_id;
  std::string product_id_ios;
  int best_deal = 0;
  std::string icon;
  int productType = 0;
  int purchaseType = 0;
  std::string image;
  bool onSale = false;
  int limitedPerDay = 0;
  int shortList = 0;

  FIELDS(TableShop, id, name, description, amount, amount_B, price, discount, product_id, product_id_ios, best_deal,
         icon, productType, purchaseType, image, onSale, limitedPerDay, shortList);
};

struct TableChest : TableBase {
  int rewardQuantity = 0;
  int chestType = 0;
  std::vector<int> chestItems;

  FIELDS(TableChest, id, rewardQuantity, chestType, chestItems);
};

struct TableChestItem : TableBase {
  int itemId = 0;
  std::vector<int> itemNum;
  int itemWeight = 0;
  // The capital letter is part of the column's name, since the check compares names with their
  // case; "mustAppear" would be refused as unknown.
  int MustAppear = 0;

  FIELDS(TableChestItem, id, itemId, itemNum, itemWeight, MustAppear);
};

struct TableStarChest : TableBase {
  int chestId = 0;
  int starNum = 0;

  FIELDS(TableStarChest, id, chestId, starNum);
};

// One step of a tutorial.
struct TableGuide : TableBase {
  // Apart from the numeric id, which must differ from row to row. Repeats are looked for in id and
  // key only, so the steps of one tutorial may share a guideId.
  std::string guideId;
  bool saveFlag = false;
  int triggerPosition = 0;
  bool preFinish = false;
  std::string triggerParam;
  std::string actionParam;
  std::vector<int> targetTypes;
  std::vector<std::string> targetParams;
  bool blockAll = false;
  bool clearMask = false;
  bool rayCast = false;
  bool isWorldPos = false;
  int maskType = 0;
  int radius = 0;
  int width = 0;
  int height = 0;
  std::vector<int> maskCenterOffset;
  std::vector<int> handsGuide;
  std::vector<int> arrowOffset;
  int arrowPos = 0;
  std::string textGuide;
  int levelLimited = 0;
  std::string bi;

  FIELDS(TableGuide, id, guideId, saveFlag, triggerPosition, preFinish, triggerParam, actionParam, targetTypes,
         targetParams, blockAll, clearMask, rayCast, isWorldPos, maskType, radius, width, height, maskCenterOffset,
         handsGuide, arrowOffset, arrowPos, textGuide, levelLimited, bi);
};

struct TablePushNotification : TableBase {
  std::string type;
  std::string text;  // A text key.
  int timeInDay = 0;
  int timeInSecond = 0;  // The delay before it is shown.

  FIELDS(TablePushNotification, id, type, text, timeInDay, timeInSecond);
};

struct TableSound : TableBase {
  std::string sound_name;
  // The word "none" is ordinary text to the loader and the check, so code that joins this to a
  // file name has to test for it first.
  std::string sound_path;  // The folder, or "none".
  std::string DESC;

  FIELDS(TableSound, id, sound_name, sound_path, DESC);
};

struct TableWingRV : TableBase {
  // A value to match a row by, not an amount: a player who gains the wand moves from the rows with
  // 1 to those with 2.
  int magic = 0;  // 2 while the player owns the magic wand, else 1.
  std::vector<int> opportunity;
  int volume = 0;

  FIELDS(TableWingRV, id, magic, opportunity, volume);
};

struct TableSettlementMultiple : TableBase {
  std::vector<int> time;
  std::vector<int> multiple;
  int notSeeLevel = 0;
  int add = 0;
  int maxMultple = 0;

  FIELDS(TableSettlementMultiple, id, time, multiple, notSeeLevel, add, maxMultple);
};

struct TableRvReward : TableBase {
  std::vector<int> rewardId;
  std::vector<int> rewardNum;
  int rewardType = 0;

  FIELDS(TableRvReward, id, rewardId, rewardNum, rewardType);
};

// The id is the day.
struct TableDailyBonus : TableBase {
  // Since the id is the day and the check refuses a repeated id, a day has at most one row, and so
  // one kind of item.
  int itemId = 0;
  int itemNum = 0;
  int type = 0;

  FIELDS(TableDailyBonus, id, itemId, itemNum, type);
};

// What a shop entry contains.
struct TableBundle : TableBase {
  int bundleId = 0;
  std::string name;
  std::string description;
  int shopItemId = 0;
  std::string icon;
  std::string bundleImage;
  std::string bgImage;
  std::string bgMiniImage;
  std::vector<int> bundleItemList;
  std::vector<int> bundleItemCountList;

  FIELDS(TableBundle, id, bundleId, name, description, shopItemId, icon, bundleImage, bgImage, bgMiniImage,
         bundleItemList, bundleItemCountList);
};

// How a kind of reward looks, and which resource it is.
struct TableRewards : TableBase {
  std::string name;
  int mainResourceId = 0;
  int boostId = 0;
  std::string image;
  std::string imageBig;
  std::string imageShop;
  int type = 0;
  std::string atlasPath;
  std::string goldImage;
  int liveTime = 0;

  FIELDS(TableRewards, id, name, mainResourceId, boostId, image, imageBig, imageShop, type, atlasPath, goldImage,
         liveTime);
};

// A prop.
struct TableBoost : TableBase {
  std::string name;
  int duration = 0;
  int unlockLevel = 0;
  int initAmount = 0;
  int price = 0;
  // As with the shop's amount_B, an omitted column reads as 0 and not as price.
  int price_B = 0;  // For test group 1.
  int buyCount = 0;
  std::string image;
  std::string desc;

  FIELDS(TableBoost, id, name, duration, unlockLevel, initAmount, price, price_B, buyCount, image, desc);
};

// A bracket of payers, in US cents and days: above each minimum and up to each maximum.
struct TableIAPLevel : TableBase {
  // The lower end is open and the upper end closed, so brackets that share a border neither
  // overlap nor leave a gap. With 0 to 500 and 500 to 2000, a payer of exactly 500 cents is in the
  // first and one of 501 in the second. A value of 0 is in neither; it needs a row whose minimum
  // is below 0.
  int paymentAmountMin = 0;
  int paymentAmountMax = 0;
  // Counted in days, unlike the amounts around it, but with the same open lower and closed upper
  // end.
  int lastPaymentTimeMin = 0;
  int lastPaymentTimeMax = 0;
  int avgPaymentMin = 0;
  int avgPaymentMax = 0;
  int shopId = 0;

  FIELDS(TableIAPLevel, id, paymentAmountMin, paymentAmountMax, lastPaymentTimeMin, lastPaymentTimeMax, avgPaymentMin,
         avgPaymentMax, shopId);
};

struct TablePack : TableBase {
  std::string name;
  std::string description;
  std::vector<int> openType;
  std::vector<int> openTypeParam;
  int shopItemId = 0;
  int showDayLimit = 0;
  int showTurnPoint = 0;
  int minOnlineTime = 0;
  int duration = 0;
  int cdDuration = 0;
  int discount = 0;
  std::vector<int> bundleItemList;
  std::vector<int> bundleItemCountList;

  FIELDS(TablePack, id, name, description, openType, openTypeParam, shopItemId, showDayLimit, showTurnPoint,
         minOnlineTime, duration, cdDuration, discount, bundleItemList, bundleItemCountList);
};

struct TableDailySign : TableBase {
  int day = 0;
  bool isPopular = false;
  std::vector<int> rewardIds;
  // An entry's meaning therefore depends on the reward at the same place in rewardIds. Adding
  // entries up or multiplying them is right only after room nodes have been sorted out.
  std::vector<int> rewardCount;  // For a room node, the node's id.

  FIELDS(TableDailySign, id, day, isPopular, rewardIds, rewardCount);
};

// The room nodes that are granted together with the one of this id.
struct TableRoomNodeCfg : TableBase {
  // The row's own id is a room node's id as well, so a node has at most one such list.
  std::vector<int> rewards;

  FIELDS(TableRoomNodeCfg, id, rewards);
};

// No table of these two is loaded.

struct TableCollection : TableBase {
  FIELDS(TableCollection, id);
};

struct TableConfigSettingAds : TableBase {
  std::string placeId;
  std::string desc;
  int showInterval = 0;
  int showAfterNewBee = 0;

  FIELDS(TableConfigSettingAds, id, placeId, desc, showInterval, showAfterNewBee);
};

}  // namespace velmora
