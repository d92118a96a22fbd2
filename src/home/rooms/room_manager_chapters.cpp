/*
 * Settles which chapter of rooms the player is in, and answers from it which room is current,
 * first, last or next. UpdateRoomChapterStorage fills the gaps in the saved StorageHome and caches
 * the chapter rows that the lookups then read. A getter can set it off: GetStorageRoomId runs it
 * while the saved room id is below 1, so even CurRoomId may write to storage. Collect rooms have a
 * chapter of their own, which is loaded first.
 */
#include <algorithm>
#include <ranges>

#include "configs/table_config_manage.h"
#include "economy/wallet/user_data.h"
#include "home/rooms/ports.h"
#include "home/rooms/room_manager.h"
#include "liveops/core/ab_test_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

int ChapterOfTestGroup() {
  return ABTestManager::Instance().IsRoomTestB() ? RoomManager::roomChapterB : RoomManager::roomChapter;
}

// The last row with the id, or else the last of all.
template <class Chapter>
RowPtr<Chapter> FindChapter(const Rows<Chapter>& chapters, int id) {
  for (const auto& chapter : chapters | std::views::reverse) {
    if (chapter->id == id) return chapter;
  }
  // An id that is not in the table still gets a chapter: with rows 1, 2 and 3, id 9 gives row 3.
  // An empty table gives null, which RoomsOf turns into no rooms.
  return chapters.empty() ? nullptr : chapters.back();
}

std::span<const int> RoomsOf(const RowPtr<TableRoomChapter>& chapter) {
  return chapter ? std::span(chapter->roomIds) : std::span<const int>();
}

int FirstOf(std::span<const int> rooms) { return rooms.empty() ? RoomManager::kNoRoom : rooms.front(); }

// With rooms 101, 102 and 103, and 102 coming soon, 101 gives 103. The last room and an id outside
// the list give kNoRoom. A room without a table row is passed over like one that is coming soon.
int NextPlayable(std::span<const int> rooms, int roomId) {
  auto room = std::ranges::find(rooms, roomId);
  if (room == rooms.end()) return RoomManager::kNoRoom;
  while (++room != rooms.end()) {
    const auto row = TableConfigManage::Instance().GetTableRoom(*room);
    if (row && !row->isComingSoon) return *room;
  }
  return RoomManager::kNoRoom;
}

}  // namespace

void RoomManager::UpdateRoomChapterStorage() {
  UpdateCollectRoomChapterStorage();
  const auto home = StorageManager::FindStorage<StorageHome>();
  if (!home) return;
  // The test group decides here only while no chapter is saved, so a player who changes group
  // later keeps the chapter.
  if (home->RoomChapterId() < 1) home->SetRoomChapterId(ChapterOfTestGroup());
  _curCharpterId = home->RoomChapterId();
  // Tests _curCharpterId, so it has to come after the line that sets it.
  ReplaceRoomNode(false);
  _curRoomChapter = FindChapter(TableConfigManage::Instance().GetRoomChapters(), _curCharpterId);
  if (RoomsOf(_curRoomChapter).empty()) return;
  if (home->CurRoomId() < 1) SetCurRoomId(GetFirstRoomId());
  SaveUnLockStorageRoom(GetFirstRoomId());
}

void RoomManager::DebugUpdateRoomChapterStorage() {
  if (const auto home = StorageManager::FindStorage<StorageHome>()) home->SetRoomChapterId(ChapterOfTestGroup());
  UpdateRoomChapterStorage();
}

void RoomManager::ReplaceRoomNode(bool isForce) {
  if (_curCharpterId == roomChapterB) TableConfigManage::Instance().ReplaceRoomNode(isForce);
}

int RoomManager::CurRoomId() { return _currentInRoom ? _currentInRoom->Id() : GetStorageRoomId(); }

int RoomManager::GetStorageRoomId() {
  const auto home = StorageManager::FindStorage<StorageHome>();
  if (!home) return kNoRoom;
  // A chapter without rooms leaves the id below 1 even after this, so callers have to expect that.
  if (home->CurRoomId() < 1) UpdateRoomChapterStorage();
  return home->CurRoomId();
}

void RoomManager::SetCurRoomId(int roomId) {
  if (const auto home = StorageManager::FindStorage<StorageHome>()) home->SetCurRoomId(roomId);
}

int RoomManager::GetFirstRoomId() const { return FirstOf(RoomsOf(_curRoomChapter)); }

int RoomManager::GetLastUnLockRoomId() const {
  // Goes from the back, so a gap does not matter: with 101 and 103 unlocked and 102 locked, the
  // result is 103.
  for (const int roomId : RoomsOf(_curRoomChapter) | std::views::reverse) {
    if (IsUnLock(roomId)) return roomId;
  }
  return GetRoomId();
}

int RoomManager::GetLastRoomId() {
  const int current = CurRoomId();
  if (IsCollectRoom(current) && IsCollectRoomOpen() && IsActiveRoom(current)) return current;
  const int lastOpen = GetLastUnLockRoomId();
  return lastOpen > 0 ? lastOpen : current;
}

int RoomManager::GetCanEnterLastRoom() {
  const int current = CurRoomId();
  return current >= 1 ? current : LastEnterableRoomId();
}

int RoomManager::GetCurrRoomIndex() {
  // Asked before the null test, as it may load the chapter.
  const int current = CurRoomId();
  if (!_curRoomChapter) return -1;
  const auto rooms = RoomsOf(_curRoomChapter);
  const auto found = std::ranges::find(rooms, current);
  // 0 stands for the first room and also for a room outside the chapter, such as a collect room.
  return found == rooms.end() ? 0 : static_cast<int>(found - rooms.begin());
}

int RoomManager::GetNextRoomChapter(int roomId) const { return NextPlayable(RoomsOf(_curRoomChapter), roomId); }

void RoomManager::UpdateCollectRoomChapterStorage() {
  const auto home = StorageManager::FindStorage<StorageHome>();
  if (!home) return;
  if (home->CollectRoomChapterId() < 1) home->SetCollectRoomChapterId(kCollectRoomChapter);
  ReplaceRoomNode(false);
  const auto& chapters = TableConfigManage::Instance().GetCollectRoomChapters();
  _curCollectRoomChapter = FindChapter(chapters, home->CollectRoomChapterId());
  for (const int roomId : RoomsOf(_curCollectRoomChapter)) _collectRooms.insert(roomId);
}

bool RoomManager::IsCollectRoomOpen() const { return collectRoomState->IsCollectRoomOpen(); }

bool RoomManager::IsActiveRoom(int roomId) const { return collectRoomState->IsActiveRoom(roomId); }

bool RoomManager::IsCollectRoomUnLock(int roomId) const {
  const float percent = GetRoomProgress(roomId) * 100;
  // One percent of progress is enough: 0.02 becomes 2 and passes. A room once begun thus stays
  // open when its keys are spent and it is no longer active.
  if (std::isfinite(percent) && percent >= 1) return true;
  return UserData::Instance().GetRes(ResourceId::CollectKey, roomId) > 0 || IsActiveRoom(roomId);
}

int RoomManager::GetFirstCollectRoomId() const { return FirstOf(RoomsOf(_curCollectRoomChapter)); }

int RoomManager::GetNextCollectRoomChapter(int roomId) const {
  return NextPlayable(RoomsOf(_curCollectRoomChapter), roomId);
}

// 0 stands for no collect key, and the two methods below then leave UserData alone.
int RoomManager::CurCollectKey() { return IsCollectRoomCur() ? GetCurRoomKey() : 0; }

int RoomManager::GetCurCollectRoomRes() {
  const int key = CurCollectKey();
  return key > 0 ? UserData::Instance().GetRes(ResourceId::CollectKey, key) : 0;
}

void RoomManager::SetCurCollectRoomRes(ResourceId /*resourceId*/, int count, const ItemChangeReasonArgs& reason) {
  if (const int key = CurCollectKey(); key > 0) UserData::Instance().SetRes(ResourceId::CollectKey, count, key, reason);
}

}  // namespace velmora
