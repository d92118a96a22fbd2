#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageGameTask;
extern template class StorageRecord<StorageGameTask>;
// A task from early versions; only its presence still matters.
class StorageGameTask : public StorageRecord<StorageGameTask> {
  STORED_MAP(int, int, TaskIds, "taskIds", kSaveNow);
  STORED(bool, IsGetBox, "isGetBox", kSaveNow);
};

class StorageRedPoint;
extern template class StorageRecord<StorageRedPoint>;
// Which red points are lit.
class StorageRedPoint : public StorageRecord<StorageRedPoint> {
  STORED_MAP(int, bool, RedPointData, "redPointData");
  STORED_MAP(std::string, bool, RedPointChildData, "redPointChildData");
};

class StorageCard;
extern template class StorageRecord<StorageCard>;
class StorageCard : public StorageRecord<StorageCard> {
  STORED_MAP(std::string, bool, CardData, "cardData");
};

class StorageTheme;
extern template class StorageRecord<StorageTheme>;
// No longer used, but still saved.
class StorageTheme : public StorageRecord<StorageTheme> {
  STORED(int, CurGameBgId, "curGameBgId");
  STORED_MAP(int, int, GameBgData, "gameBgData");
  STORED_MAP(int, int, CurPathAnim, "curPathAnim");
  STORED_MAP(int, int, PathAnimData, "pathAnimData");
  STORED(int, CurCardBgId, "curCardBgId");
  STORED_MAP(int, int, CardBgData, "cardBgData");
  STORED_MAP(int, int, CurCardFrontId, "curCardFrontId");
  STORED_MAP(int, StorageCard, CardFrontData, "cardFrontData");
};

class StorageCoolTime;
extern template class StorageRecord<StorageCoolTime>;
// Cool-downs by key.
class StorageCoolTime : public StorageRecord<StorageCoolTime> {
  STORED_MAP(std::string, int64_t, OtherDay, "otherDay");
  STORED_MAP(std::string, int64_t, LossTime, "lossTime");
  STORED_MAP(std::string, int64_t, IntervalTime, "intervalTime");
};

class StorageGuide;
extern template class StorageRecord<StorageGuide>;
// Finished guides, each with its key as its value too.
class StorageGuide : public StorageRecord<StorageGuide> {
  STORED_MAP(std::string, std::string, GuideFinished, "guideFinished", kSaveNow);
};

class StorageDailySign;
extern template class StorageRecord<StorageDailySign>;
// The seven-day sign-in.
class StorageDailySign : public StorageRecord<StorageDailySign> {
  STORED(int, Id, "id");
  STORED_MAP(int, bool, ClaimData, "claimData");
  STORED_MAP(int, int, CurRewardDict, "curRewardDict");
  STORED(int, CurActiveIdx, "curActiveIdx");
  STORED(int, LastLoginDay, "lastLoginDay");
  // Server-local seconds of the day's popup. The key's older name says milliseconds, which it never held.
  STORED(uint64_t, PopupServerLocalSeconds, "popupTimeStampMs");
};

class StorageRateUsData;
extern template class StorageRecord<StorageRateUsData>;
// When the player was last asked for a rating.
class StorageRateUsData : public StorageRecord<StorageRateUsData> {
  STORED(int64_t, LastPopiOSTime, "lastPopiOSTime");
  STORED(int, PopTimesiOS, "popTimesiOS");
  STORED(int64_t, LastPopUpTime, "lastPopUpTime");
};
using StorageSMRateUsData = StorageRateUsData;

class StorageEmailBind;
extern template class StorageRecord<StorageEmailBind>;
// The prompt to bind an e-mail address.
class StorageEmailBind : public StorageRecord<StorageEmailBind> {
  STORED(std::string, Address, "address");
  STORED(std::string, VerifyCode, "verifyCode");
  STORED(int, Stage, "stage");
  STORED_LIST(int, UiPoppedCount, "uiPoppedCount");
  // Server seconds.
  STORED(uint64_t, LastPopTime, "lastPopTime");
  STORED(int, GameType, "gameType");
};

}  // namespace velmora
