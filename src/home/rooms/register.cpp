/*
 * Offers the rooms to the rest of the program through ports, so that the home, the configs, the
 * analytics and the rewards can use them without knowing RoomManager. The adapters hold no state:
 * each call is passed on to the managers as it comes. RegisterRooms also adds the rooms' own work
 * to the shared lists of start-up steps.
 */
#include "home/rooms/register.h"

#include "app/hubs.h"
#include "app/ports.h"
#include "configs/core/ports.h"
#include "economy/wallet/ports.h"
#include "home/rooms/room_manager.h"
#include "home/rooms/room_time_line_manager.h"
#include "home/rooms/view/home_view_config.h"
#include "network/analytics/ports.h"

namespace velmora {
namespace {

// Room 0 stands for "no manager yet", so this can be asked at any time. The home and the analytics
// share it and give the same answer.
int CurrentRoomId() { return RoomManager::HasInstance() ? RoomManager::Instance().CurRoomId() : 0; }

RoomManager& Rooms() { return RoomManager::Instance(); }

// The current id, the collect-room test and the debug update check that the manager exists and do
// without it if not. The other questions about rooms go straight to the instance, so they belong
// after RoomManager has been set up.
struct RoomOfTheHome : HomeRoomPort {
  int CurRoomId() const override { return CurrentRoomId(); }
  int GetFirstRoomId() const override { return Rooms().GetFirstRoomId(); }
  int GetLastRoomId() const override { return Rooms().GetLastRoomId(); }
  int GetCanEnterLastRoom() const override { return Rooms().GetCanEnterLastRoom(); }
  int GetCurrRoomIndex() const override { return Rooms().GetCurrRoomIndex(); }
  int GetNextRoomChapter(int roomId) const override { return Rooms().GetNextRoomChapter(roomId); }
  bool IsCollectRoomCur() const override { return RoomManager::HasInstance() && Rooms().IsCollectRoomCur(); }
  int CurRoomKey() const override { return Rooms().GetCurRoomKey(); }
  void DebugUpdateRoomChapterStorage() override {
    if (RoomManager::HasInstance()) Rooms().DebugUpdateRoomChapterStorage();
  }
  bool IsRoomReady() const override { return Rooms().IsRoomReady(); }
  void EnterRoom(int roomId, Action<bool> enterCall) override { Rooms().EnterRoom(roomId, true, std::move(enterCall)); }
  void Show() override { Rooms().Show(); }
  void Hide() override { Rooms().Hide(); }
  void Release() override { Rooms().Release(); }
  void PutAway() override { Rooms().PutAway(); }
  void BringBack(bool now, Action<> onBack, bool decodedAhead) override {
    Rooms().BringBack(now, std::move(onBack), decodedAhead);
  }
  bool IsPutAway() const override { return Rooms().IsPutAway(); }

  std::optional<Decoration> CurrentDecoration() const override {
    // No room entered gives nullopt, which is not the same as a room with nothing decorated.
    if (!Rooms().CurrentInRoom()) return std::nullopt;
    int decNum = 0;
    int rvNum = 0;
    // The counts come back through the reference arguments. The second one is needed only for the
    // call and is dropped.
    const float rate = Rooms().GetRoomDecorationRate(Rooms().CurRoomId(), decNum, rvNum);
    return Decoration{rate, decNum};
  }
  void FocusOff() override {
    if (const auto room = Rooms().CurrentInRoom()) room->FocusOff();
  }
  void PlayRoomAnim(int roomId, Action<> onEnd) override {
    RoomTimeLineManager::Instance().PlayRoomAnim(roomId, std::move(onEnd));
  }
  // Called for what it does; its result is not used.
  void OfferNextRoom() override { Rooms().CanUnLockNewRoom(true); }
};

// Lets the configs build a view by its path and types without depending on HomeViewConfig.
struct RoomViews : ConfigRoomViewPort {
  std::shared_ptr<HomeViewConfig> Build(int viewTypes, const std::string& path,
                                        const std::string& projectName) override {
    return std::make_shared<HomeViewConfig>(viewTypes, path, projectName);
  }
};

struct RoomsForAnalytics : BiRoomsPort {
  int DecoratedNodeCount(int roomId) const override {
    // Starts at 0 because that is the answer when there is no manager to fill it in. The rate that
    // the call returns is not needed here.
    int decNum = 0;
    int rvNum = 0;
    if (RoomManager::HasInstance()) RoomManager::Instance().GetRoomDecorationRate(roomId, decNum, rvNum);
    return decNum;
  }
  int CurRoomId() const override { return CurrentRoomId(); }
  int CurRoomNodeId() const override {
    return RoomManager::HasInstance() ? RoomManager::Instance().GetCurRoomNodeId() : 0;
  }
};

// Lets rewards name a room's node, explain a locked room and unlock the node, all by the node's
// id.
struct RoomRewards : RoomRewardsPort {
  std::string NodeText(int nodeId) const override { return Rooms().GetRoomNodeString(nodeId); }
  std::string LockedRoomText(int nodeId) const override { return Rooms().GetLockRoomStr(nodeId); }
  void UnlockNode(int nodeId) override { Rooms().UnlockRoomNode(nodeId); }
};

}  // namespace

void RegisterRooms() {
  gameplaySystems.Fill("RoomManager", &AddSystem<RoomManager>);
  // The steps look the manager up when they run, not while they are being registered, so
  // registering needs no RoomManager. The chapter storage is updated in two of the lists, here and
  // among the manager steps below.
  earlyTableSteps.Fill("RoomChapter", [] { Rooms().UpdateRoomChapterStorage(); });
  loadConfigSteps.Fill("ReplaceRoomNode", [] { Rooms().ReplaceRoomNode(true); });
  initManagerSteps.Fill("RoomManager", [] { Rooms().UpdateRoomChapterStorage(); });

  // Callers reach the rooms through these ports, so they get these answers only after this point.
  homeRoom.Emplace<RoomOfTheHome>();
  roomRewards.Emplace<RoomRewards>();
  configRoomView.Emplace<RoomViews>();
  biRooms.Emplace<RoomsForAnalytics>();
}

}  // namespace velmora
