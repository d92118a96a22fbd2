/*
 * Describes the saved progress of two activities that are played level by level: a collection room
 * with its rooms, keys and claims, and a map whose points are completed. Both pair a current
 * position with a record of what is already done. Their fields are declared to the StorageRecord
 * base as the object is built, and level_track_records.cpp holds the single instantiation.
 */
#pragma once

#include "storage/core/storage_record.h"

namespace velmora {

class StorageCollectRoomActivity;
extern template class StorageRecord<StorageCollectRoomActivity>;
// The collection room.
class StorageCollectRoomActivity : public StorageRecord<StorageCollectRoomActivity> {
  STORED(bool, IsFirstPopuped, "isFirstPopuped");
  STORED(bool, IsPopupHelp, "isPopupHelp");
  STORED(uint64_t, PopupTimeStampMs, "popupTimeStampMs");
  STORED(int, ActiveId, "activeId");
  STORED(int, CurRoomIdx, "curRoomIdx");
  STORED_MAP(int, int, KeyResData, "keyResData");
  // What is claimed is kept apart from curRoomIdx, so moving on to another room does not lose
  // which rewards were taken.
  STORED_MAP(int, bool, ClaimedData, "claimedData");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(uint64_t, StartTimeMs, "startTimeMs");
  STORED(uint64_t, EndTimeMs, "endTimeMs");
  // A second end beside endTimeMs, for the rewards. Code that asks whether the record is still
  // needed has to look at this one too.
  STORED(uint64_t, RewardEndTimeMs, "rewardEndTimeMs");
  STORED_MAP(int, int, LevelGroupIndex, "levelGroupIndex");
  STORED(int, PlayedLevelCount, "playedLevelCount");
  STORED(int, LastPlayedLevel, "lastPlayedLevel");
  STORED(int, LastLevelRet, "lastLevelRet");
};

class StorageFlowerDungeonActivity;
extern template class StorageRecord<StorageFlowerDungeonActivity>;
// A dungeon map. Its points count from 1.
class StorageFlowerDungeonActivity : public StorageRecord<StorageFlowerDungeonActivity> {
  STORED(int, ActiveId, "activeId");
  STORED(bool, IsActivityCanPreview, "isActivityCanPreview");
  STORED(bool, IsActivityUnlock, "isActivityUnlock");
  STORED(bool, IsOpenActivityJoinUI, "isOpenActivityJoinUI");
  STORED(uint64_t, UiPopTime, "uiPopTime");
  STORED(bool, IsPlayPreviewAni, "isPlayPreviewAni");
  // The previous point next to the current one in curNum. As points count from 1, a 0 in either
  // names no point on the map.
  STORED(int, LastNum, "lastNum");
  STORED(int, CurNum, "curNum");
  // Holds the numbers of points, not positions in a list, so a table that starts at 0 is read at
  // the number less one: point 3 is entry 2.
  STORED_LIST(int, CompleteNum, "completeNum", kSaveNow);
  STORED(bool, LevelGuideIsComplete, "levelGuideIsComplete");
};
using StorageParisDungeonActivity = StorageFlowerDungeonActivity;

}  // namespace velmora
