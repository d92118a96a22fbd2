#include "home/rooms/room_manager.h"

#include <ranges>

#include "app/ports.h"
#include "app/systems/room_res_system.h"
#include "assets/resources_manager.h"
#include "assets/settings/atlas_config_controller.h"
#include "assets/version/version_manager.h"
#include "configs/table_config_manage.h"
#include "engine/core/log.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_tweens.h"
#include "network/analytics/game_bi_manager.h"
#include "platform/device.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/transitions.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Analytics follow a new player as far as this one.
constexpr int kSecondRoom = 70004;

bool IsDownloaded(int roomId) { return RoomResSystem::Instance().IsRoomResReady(roomId, /*checkhash=*/false); }

void OnBackInMainRoom(bool entered) {
  UITransitionController::TryToClose(nullptr);
  if (!entered) return Log::Error("房间进入失败");
  EventDispatcher::Instance().DispatchEvent(EventEnum::RoomSwtich);
  lobby->UpdateDecorationBubble();
}

}  // namespace

void RoomManager::UpdateAtlasPathNodeList(int roomId) {
  AtlasConfigController& atlases = AtlasConfigController::Instance();
  for (const std::string& name : {std::to_string(roomId), fmt::format("Icon{}", roomId)}) {
    if (atlases.GetAtlasPath(name)) continue;
    atlases.AtlasPathNodeList.push_back({name, fmt::format("RoomRes/SpriteAtlas/Remote/{0}/Hd/{0}", name),
                                         fmt::format("RoomRes/SpriteAtlas/Remote/{0}/Sd/{0}", name)});
  }
}

Ref<Room> RoomManager::GetRoom(int roomId) {
  std::unique_ptr<Room>& room = _roomsDic[roomId];
  if (!room) room = std::make_unique<Room>(roomId, TableConfigManage::Instance().GetRoomResId(roomId));
  return room.get();
}

void RoomManager::EnterRoom(int roomId, bool isInit, EnterCall enterCall) {
  if (_currentInRoom && _currentInRoom->Id() == roomId && !_putAway) {
    _isRoomReady = true;
    return;
  }
  GameBIManager& analytics = GameBIManager::Instance();
  if (roomId == kSecondRoom) analytics.SendGameEvent(GameEventType::GameEventFteRoom2UnlockTap);
  UpdateAtlasPathNodeList(roomId);
  if (const int resId = TableConfigManage::Instance().GetRoomResId(roomId); resId > 0) UpdateAtlasPathNodeList(resId);
  analytics.SendDecoEventEnterRoom(roomId);
  _isRoomReady = false;
  CoroutineManager::Run(LoadRoom(shared_from_this(), roomId, isInit, std::move(enterCall)));
}

Routine RoomManager::LoadRoom(std::shared_ptr<RoomManager> self, int roomId, bool isInit, EnterCall enterCall) {
  const Ref<Room> previous = self->_currentInRoom;
  const Ref<Room> room = self->GetRoom(roomId);
  self->SwitchTo(room, isInit);
  if (room->HasFailed()) {
    self->SwitchTo(previous, true);
    self->_isRoomReady = static_cast<bool>(previous);
    if (previous) self->SetCurRoomId(previous->Id());
    enterCall(false);
    co_return;
  }

  const auto isShown = [&] { return room && self->_currentInRoom == room; };
  while (isShown() && !room->IsCurrentRoomReady()) co_await FixedStep();
  // A later entry, or the way out to the login, has overtaken this one.
  if (!isShown()) {
    enterCall(false);
    co_return;
  }
  self->_isRoomReady = true;
  enterCall(true);
  self->SetCurRoomId(roomId);
}

void RoomManager::SwitchTo(Room* room, bool isInit) {
  // Whoever waited for the room put away is answered by the room that takes its place.
  std::vector<Action<>> waiting = std::exchange(_waitingForRoom, {});
  ExitRoom();
  _currentInRoom = room;
  if (room) room->InitGraphic(isInit);
  for (Action<>& call : waiting) call();
}

void RoomManager::ExitRoom() {
  _putAway = false;
  _bringingBack.Stop();
  _waitingForRoom.clear();
  if (!_currentInRoom) return;
  _currentInRoom->ClearGraphic();
  ReleaseAtlases(*_currentInRoom);
  _currentInRoom = nullptr;
}

std::vector<std::string> RoomManager::AtlasNames(const Room& room) {
  std::vector<std::string> names;
  for (const int id : {room.Id(), room.ResId()}) {
    if (id < 1) continue;
    for (std::string name : {std::to_string(id), fmt::format("Icon{}", id)}) {
      if (AtlasConfigController::Instance().GetAtlasPath(name)) names.push_back(std::move(name));
    }
  }
  return names;
}

// A room's art is pages of many megabytes, held by the resource manager for as long as it is not told otherwise. A room
// that is left goes, or every room entered would stay in memory; whatever shows one of its icons later loads it again.
void RoomManager::ReleaseAtlases(const Room& room) {
  for (const std::string& name : AtlasNames(room)) ResourcesManager::Instance().UnloadSpriteAtlasImmediateVariant(name);
}

void RoomManager::PutAway() {
  if (!_currentInRoom || _putAway) return;
  _bringingBack.Stop();
  _pagesOnRenderer.clear();
  _bytesOnRenderer = 0;
  for (const std::string& name : AtlasNames(*_currentInRoom)) {
    const auto& [_, pages] = *_pagesOnRenderer.emplace(name, ResourcesManager::Instance().PagesOnRenderer(name)).first;
    _bytesOnRenderer += ResourcesManager::Instance().PagePixelBytes(name, pages);
  }
  _currentInRoom->ClearGraphic();
  ReleaseAtlases(*_currentInRoom);
  _putAway = true;
}

void RoomManager::BringBack(bool now, Action<> onBack, bool decodedAhead) {
  if (!_putAway || !_currentInRoom) return onBack();
  _waitingForRoom.push_back(std::move(onBack));
  if (now) {
    _bringingBack.Stop();
    return Rebuild();
  }
  if (!_bringingBack) {
    _bringingBack = CoroutineManager::Run(BringBackInTurn(shared_from_this(), _currentInRoom, decodedAhead));
  }
}

Routine RoomManager::BringBackInTurn(std::shared_ptr<RoomManager> self, Ref<Room> room, bool decodedAhead) {
  // Pages that cannot be read ahead are read as the room is built. The atlases hold every style of the room's nodes,
  // most of them not shown: only the pages that the renderer held as the room went are handed to it ahead, and any
  // other waits for the frame that first shows it, as after an entry.
  constexpr int kMostFrames = 180;
  ResourcesManager& resources = ResourcesManager::Instance();
  const std::vector<std::string> names = AtlasNames(*room);
  // Each atlas's reading is given the frames of all the pages decoded ahead, the threads being shared.
  const int frames = decodedAhead ? ResourcesManager::FramesToRead(self->_bytesOnRenderer) : 0;
  for (const std::string& name : names) {
    const auto held = self->_pagesOnRenderer.find(name);
    resources.PreloadSpriteAtlas(
        name, frames, held == self->_pagesOnRenderer.end() ? std::vector<size_t>{} : held->second, decodedAhead);
  }
  const auto ready = [&] {
    return std::ranges::all_of(names, [&](const auto& name) { return resources.IsAtlasReady(name); });
  };
  for (int frame = 0; frame < kMostFrames && !ready(); ++frame) co_await NextFrame();
  self->_bringingBack = {};
  self->Rebuild();
}

// The room's own nodes are made in this frame from pages that are loaded by now, or loaded here.
void RoomManager::Rebuild() {
  _putAway = false;
  _currentInRoom->InitGraphic(true);
  _bringingBack = CoroutineManager::Run(AnswerOnceShown(shared_from_this(), _currentInRoom));
}

Routine RoomManager::AnswerOnceShown(std::shared_ptr<RoomManager> self, Ref<Room> room) {
  while (!room->IsCurrentRoomReady()) co_await FixedStep();
  self->_bringingBack = {};
  for (Action<>& waiting : std::exchange(self->_waitingForRoom, {})) waiting();
}

void RoomManager::Release() {
  ExitRoom();
  _roomsDic.clear();
  _isRoomReady = false;
}

void RoomManager::UnLockRoom(int roomId) {
  if (roomId < 0) return DebugUtil::LogError("当前地图完成了 找后续地图 没有后续地图");
  if (IsDownloaded(roomId)) {
    if (roomId == kSecondRoom) GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFteRoom2Unlock);
    SetCurRoomId(roomId);
    EnterRoom(roomId, true, Guard(this, [this, roomId](bool entered) {
                if (entered) OnUnlockedRoomEntered(roomId);
              }));
  } else if (!thisDevice->IsOnline() || VersionManager::Instance().OfflineMode()) {
    UIManager::Instance().OpenWindow(UINameConst::UIPopupDownLoadFail);
  } else {
    lobby->SwitchUI(LobbyView::Room, true);
    UIManager::Instance().OpenWindow(UINameConst::UIChooseRoom, {roomId});
  }
}

void RoomManager::OnUnlockedRoomEntered(int roomId) {
  constexpr int kUnlockSound = 35;
  lobby->PlayUnLockRoomEffect(0);
  lobby->UpdateDecorationBubble();
  SaveUnLockStorageRoom(roomId);
  AudioManager::Instance().PlaySound(kUnlockSound);
  lobby->UpdateBubbles();
  UIManager::Instance().CloseWindow(UINameConst::UIChooseRoom);
  lobby->SwitchUI(lobby->View(), lobby->View() != LobbyView::Room);
}

int RoomManager::LastEnterableRoomId() const {
  if (!_curRoomChapter) return 0;
  for (const int roomId : _curRoomChapter->roomIds | std::views::reverse) {
    if (IsUnLock(roomId) && IsDownloaded(roomId)) return roomId;
  }
  return 0;
}

void RoomManager::BackMainRoom() {
  constexpr float kCurtainSeconds = 1.05f;
  const int roomId = LastEnterableRoomId();
  if (roomId < 1 || roomId == CurRoomId()) return;
  UITransitionController::Show(nullptr);
  const Action<> enter = Guard(this, [this, roomId] { EnterRoom(roomId, true, OnBackInMainRoom); });
  CoroutineManager::Run(CommonUtils::DelayWork(kCurtainSeconds, enter));
}

void RoomManager::Show() {
  if (_currentInRoom) _currentInRoom->Show();
}

void RoomManager::Hide() {
  if (_currentInRoom) _currentInRoom->Hide();
}

void RoomManager::PlayCleanRoomAnim(const TableRoomNode& row, Action<> animEnd) {
  if (_currentInRoom) _currentInRoom->PlayCleanRoomAnim(row, std::move(animEnd));
}

void RoomManager::PlayEffect() {
  if (_currentInRoom) _currentInRoom->PlayEffect();
}

void RoomManager::StopEffect() {
  if (_currentInRoom) _currentInRoom->StopEffect();
}

void RoomManager::GetRoomNode(int64_t nodeId, bool change, bool playEffect) {
  if (_currentInRoom) _currentInRoom->GetItem(nodeId, change, playEffect);
}

void RoomManager::SetRoomNodeActive(int64_t nodeId, bool active) {
  if (_currentInRoom) _currentInRoom->SetNodeActive(nodeId, active);
}

void RoomManager::PlayAnim(int64_t nodeId) {
  if (_currentInRoom) _currentInRoom->PlayAnim(nodeId);
}

void RoomManager::ClearAllGraphic() {
  if (_currentInRoom) _currentInRoom->ClearAllGraphic();
}

void RoomManager::ShowAllOldItem() {
  if (_currentInRoom) _currentInRoom->ShowAllOldItem();
}

}  // namespace velmora
