#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "economy/core/resource_id.h"
#include "framework/core/sub_system.h"
#include "home/rooms/room.h"

namespace velmora {

struct ItemChangeReasonArgs;

// The way into the rooms: the player's chapter, which rooms are open and how far each is decorated, and the one that
// the scene shows. Collect rooms are rooms of a second chapter, bought with keys of their own.
class RoomManager : public GlobalSystem<RoomManager> {
 public:
  // Told whether the room could be entered.
  using EnterCall = Action<bool>;

  static constexpr int roomChapter = 1004;
  // For group B of the rooms' A/B test, in which some rooms have other node rows.
  static constexpr int roomChapterB = 1003;
  static constexpr int kCollectRoomChapter = 9001;
  static constexpr int kNoRoom = -1;

  // Chapters

  // Gives a new player a chapter and its first room. The room tables must be loaded.
  void UpdateRoomChapterStorage();
  void DebugUpdateRoomChapterStorage();
  void ReplaceRoomNode(bool isForce);
  int RoomChapter() const { return _curCharpterId; }
  const RowPtr<TableRoomChapter>& CurRoomChapter() const { return _curRoomChapter; }

  // Room ids

  // The shown room's, or else the saved one.
  int CurRoomId();
  int GetCurRoomId() { return CurRoomId(); }
  int GetStorageRoomId();
  void SetCurRoomId(int roomId);
  // The shown room's.
  int GetRoomId() const { return _currentInRoom ? _currentInRoom->Id() : kNoRoom; }
  int GetFirstRoomId() const;
  int GetLastUnLockRoomId() const;
  // The room to show on coming home.
  int GetLastRoomId();
  int GetCanEnterLastRoom();
  int GetCurrRoomIndex();
  // The next room of the chapter that can be played.
  int GetNextRoomChapter(int roomId) const;

  // The scene

  Ref<Room> GetRoom(int roomId);
  // Empty while no room is shown.
  Ref<Room> CurrentInRoom() const { return _currentInRoom; }
  std::shared_ptr<StorageRoom> GetStorageRoom() const;
  // Shows the room, with its saved styles if `isInit`. For the room already shown there is no call back. When the room
  // cannot be built, the one before it is shown again, if there was one.
  void EnterRoom(int roomId, bool isInit, EnterCall enterCall = nullptr);
  bool IsRoomReady() const { return _isRoomReady; }
  void SetIsRoomReady(bool ready) { _isRoomReady = ready; }
  void ExitRoom();
  void Release();
  // The shown room's pictures and nodes go while another scene covers the screen; it stays the current room.
  // BringBack builds it again and calls back once it shows: with `now` within this frame, else once its pages have been
  // read on other threads and handed to the renderer. Without a room put away, it calls back at once. `decodedAhead`:
  // those pages are also decoded on the other threads, given a frame more for each 3 MB of their pixels, so that the
  // frames that hand them over only copy them, some 36 ms of the game's thread less for each page of a room, at the
  // price of the decoded pages held beside the renderer's copies until then.
  void PutAway();
  void BringBack(bool now, Action<> onBack, bool decodedAhead = false);
  bool IsPutAway() const { return _putAway; }

  // These act on the shown room. Without one nothing happens, and nothing is called back.
  void Show();
  void Hide();
  void PlayCleanRoomAnim(const TableRoomNode& row, Action<> animEnd);
  void PlayEffect();
  void StopEffect();
  // Shows the node's saved style.
  void GetRoomNode(int64_t nodeId, bool change, bool playEffect);
  void SetRoomNodeActive(int64_t nodeId, bool active);
  void PlayAnim(int64_t nodeId);
  void ClearAllGraphic();
  void ShowAllOldItem();

  // Opening rooms

  bool IsUnLock(int roomId) const;
  void SaveUnLockStorageRoom(int roomId);
  // Opens the room and enters it, or leads the player to its download.
  void UnLockRoom(int roomId);
  // The next room, once the last open one is finished.
  int CanUnLockNewRoom(bool openUI);
  // From a collect room to the last room of the chapter that can be entered.
  void BackMainRoom();
  bool IsRoomUnlockByNodeId(int nodeId) const { return IsUnLock(nodeId / ROOM_RATIO); }
  // Tells in which room a granted node waits; empty once that room is open.
  std::string GetLockRoomStr(int nodeId) const;

  // Progress

  // The share of the nodes that are obtained, video nodes apart. `decNum` counts those, and `rvNum` the video nodes.
  float GetRoomDecorationRate(int roomId, int& decNum, int& rvNum, bool ignoreUnlock = false) const;
  float GetRoomDecorationRate(int roomId, bool ignoreUnlock = false) const;
  float GetRoomProgress(int roomId) const { return GetRoomDecorationRate(roomId, true); }
  bool IsRoomFinish(int roomId) const;

  // Nodes

  // Obtained, or granted by another feature.
  bool IsRoomNodeUnlock(int nodeId) const;
  bool IsRoomNodeUnlockOther(int nodeId) const;
  // Grants a node or a group of nodes, which the player has yet to take in the room.
  void UnlockRoomNode(int nodeId);
  // False for a video node that the sign-in calendar has yet to give; `lockTips` then says so.
  bool CheckIsCanBuyNode(const TableRoomNode* nodeCfg, std::string* lockTips = nullptr) const;
  std::string GetRoomNodeString(int nodeId) const;
  // The first node on offer in the shown room, or 0.
  int GetCurRoomNodeId() const;

  // Keys

  int GetCurRoomKey() const;
  // Room 0 is the current one.
  SpritePtr GetRoomKeyIcon(int roomId, ResourceSubType subType = ResourceSubType::Small);
  SpritePtr GetCurRoomKeyIcon(ResourceSubType subType = ResourceSubType::Small);

  // Collect rooms

  void UpdateCollectRoomChapterStorage();
  const RowPtr<TableCollectRoomChapter>& CurCollectRoomChapter() const { return _curCollectRoomChapter; }
  bool IsCollectRoom(int roomId) const { return _collectRooms.contains(roomId); }
  bool IsCollectRoomCur() { return IsCollectRoom(CurRoomId()); }
  bool IsCollectRoomOpen() const;
  bool IsActiveRoom(int roomId) const;
  bool IsCollectRoomUnLock(int roomId) const;
  int GetFirstCollectRoomId() const;
  int GetNextCollectRoomChapter(int roomId) const;
  // The keys held for the shown room; 0 unless it is a collect room.
  int GetCurCollectRoomRes();
  void SetCurCollectRoomRes(ResourceId resourceId, int count, const ItemChangeReasonArgs& reason);

  // Enters the room's two atlases in the atlas map, unless they are there.
  static void UpdateAtlasPathNodeList(int roomId);

 private:
  static Routine LoadRoom(std::shared_ptr<RoomManager> self, int roomId, bool isInit, EnterCall enterCall);
  void SwitchTo(Room* room, bool isInit);
  static std::vector<std::string> AtlasNames(const Room& room);
  static void ReleaseAtlases(const Room& room);
  static Routine BringBackInTurn(std::shared_ptr<RoomManager> self, Ref<Room> room, bool decodedAhead);
  static Routine AnswerOnceShown(std::shared_ptr<RoomManager> self, Ref<Room> room);
  void Rebuild();
  void OnUnlockedRoomEntered(int roomId);
  // The last room of the chapter that is open and downloaded, or 0.
  int LastEnterableRoomId() const;
  int CurCollectKey();

  int _curCharpterId = roomChapter;
  RowPtr<TableRoomChapter> _curRoomChapter;
  RowPtr<TableCollectRoomChapter> _curCollectRoomChapter;
  std::unordered_set<int> _collectRooms;
  std::unordered_map<int, std::unique_ptr<Room>> _roomsDic;
  Ref<Room> _currentInRoom;
  bool _isRoomReady = false;
  bool _putAway = false;
  RoutineHandle _bringingBack;
  std::vector<Action<>> _waitingForRoom;
  // Of each atlas of the room put away, the places of the pages that the renderer held then.
  std::map<std::string, std::vector<size_t>> _pagesOnRenderer;
  // The bytes of those pages' pixels.
  uint64_t _bytesOnRenderer = 0;
};

}  // namespace velmora
