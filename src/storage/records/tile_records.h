/*
 * Declares the smaller records that StorageM3Game holds, either as single children or, for
 * StoragePassLayout, as the elements of a list. Each derives from a base that takes the record
 * itself as its argument, so the class is named first, its base declared extern, and only then is
 * it defined. No field here asks for kSaveNow, so changes wait for the manager's interval or for
 * another save.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StoragePassLayout;
extern template class StorageRecord<StoragePassLayout>;
// The layouts of one level that was won.
class StoragePassLayout : public StorageRecord<StoragePassLayout> {
  STORED_LIST(int, PassLayouts, "passLayouts");
};

class StorageStarChest;
extern template class StorageRecord<StorageStarChest>;
class StorageStarChest : public StorageRecord<StorageStarChest> {
  // StorageM3Game also has a LastClaimStarChestTime under another key. The two are stored
  // independently, so setting one does not update the other.
  STORED(int64_t, LastClaimTime, "lastClaimTime");
  STORED(int, CoinAmount, "coinAmount");
  STORED(int, BoostId, "boostId");
  STORED_MAP(int, int, BoostUsedTimes, "boostUsedTimes");
  STORED_MAP(int, int, BonusProceed, "bonusProceed");
};

class StorageSkinForYou;
extern template class StorageRecord<StorageSkinForYou>;
// The personal skin offer.
class StorageSkinForYou : public StorageRecord<StorageSkinForYou> {
  STORED(int64_t, GenerateTime, "generateTime");
  STORED_LIST(int, SkinSceneList, "skinSceneList");
  STORED_LIST(int, SkinThemeList, "skinThemeList");
};

// The rest are no longer used, but still saved.

class StorageRateUs;
extern template class StorageRecord<StorageRateUs>;
class StorageRateUs : public StorageRecord<StorageRateUs> {
  STORED(bool, Finished, "finished");
  STORED(int64_t, LastPopUpTime, "lastPopUpTime");
  STORED(int, PopTimesiOS, "popTimesiOS");
  STORED(int64_t, LastPopiOSTime, "lastPopiOSTime");
};

class StorageDynamicDifficulty;
extern template class StorageRecord<StorageDynamicDifficulty>;
class StorageDynamicDifficulty : public StorageRecord<StorageDynamicDifficulty> {
  STORED(int, LevelID, "levelID");
  STORED(int, CurrDifficulty, "currDifficulty");
  STORED(int, CurrFailedTimes, "currFailedTimes");
};

class StorageCollection;
extern template class StorageRecord<StorageCollection>;
class StorageCollection : public StorageRecord<StorageCollection> {
  STORED_MAP(int, int, CollectTile, "collectTile");
  STORED_MAP(int, int, CollectThemeBg, "collectThemeBg");
};

}  // namespace velmora
