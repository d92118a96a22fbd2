/*
 * Drives the entry of a room: it works out the room's state, shows the matching one of four
 * groups, and leads into the room once its files are there. CurrentState picks the group, and
 * ShowFiles then decides whether the download button, the progress bar or the group's normal parts
 * are seen. A download is started with this entry as its listener, so progress, success and
 * failure come back through the OnDownload methods. Entering another room is handed to
 * RoomManager, and OnRoomEntered leaves the chooser only on success.
 */
#include "home/chooser/chose_room_item.h"

#include <ranges>

#include "app/ports.h"
#include "app/systems/room_res_system.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "framework/events/event_dispatcher.h"
#include "home/chooser/ui_choose_collection_preview_controller.h"
#include "home/decoration/main_decoration_controller.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/ports.h"
#include "home/rooms/room_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "platform/device.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Must stay in the order of RoomGroupType, because Awake turns the index into the type: index 2 is
// Lock and finds "LockGroup".
constexpr std::array kGroupNames = {"NormalGroup", "FinishGroup", "LockGroup", "ComingSoonGroup"};
constexpr auto kHelpButton = "LockGroup/HelpButton";

RoomManager& Rooms() { return RoomManager::Instance(); }

RowPtr<TableRoom> RowOf(int roomId) { return TableConfigManage::Instance().GetTableRoom(roomId); }

bool IsOffline() { return !thisDevice->IsOnline() || VersionManager::Instance().OfflineMode(); }

void ShowRate(const Node& slider, float rate) {
  slider.Require<Slider>()->SetValue(rate);
  Lobby::SetText(slider, "Label", Lobby::Percent(rate));
}

void LeaveChooserFor(UIType view, bool playAnim) {
  UIManager::Instance().CloseWindow(UINameConst::UIChooseRoom);
  lobby->SwitchUI(view, playAnim);
}

void ShowBubbles(bool isShow) {
  if (const auto view = Main_DecorationController::mainController) view->ShowHideBubbles(isShow);
}

void OnRoomEntered(bool entered) {
  if (!entered) {
    // The bubbles were hidden before the attempt. They return only if the lobby still shows the
    // room, and the chooser stays open.
    ShowBubbles(lobby->View() == UIType::Room);
    return Log::Error("房间进入失败");
  }
  LeaveChooserFor(UIType::Room, false);
  EventDispatcher::Instance().DispatchEvent(EventEnum::RoomSwtich);
  lobby->UpdateDecorationBubble();
  ActivityManager::Instance().TryPullActivityRes();
}

}  // namespace

void RoomItemData::InitData(Node* groupObj, RoomGroupType type, const Action<>& onEnterClick) {
  _groupObj = groupObj;
  _groupType = type;
  // Only rooms that can be entered get a handler; the locked and coming soon groups have none.
  if (type == RoomGroupType::Normal || type == RoomGroupType::Finsh)
    Lobby::OnClick(*groupObj, "ButtonEnter", onEnterClick);
}

void RoomItemData::InitRoomId(int roomId) {
  _roomId = roomId;
  const auto row = RowOf(roomId);
  // An id without a table row keeps the layout's picture, and UpdateUI then leaves the title alone
  // too.
  if (!row) return;
  const std::string& picture = _groupType == RoomGroupType::Lock ? row->mapImgUndone : row->mapImgComplete;
  _groupObj->Child<Image>("Icon")->SetSprite(ResourcesManager::Instance().GetSpriteVariant("RoomAtlas", picture));
}

// Hidden groups get their title as well, so that a later change of state only has to switch which
// one is active.
void RoomItemData::UpdateUI(RoomGroupType shownType) {
  _groupObj->SetActive(_groupType == shownType);
  if (const auto row = RowOf(_roomId)) Lobby::SetText(*_groupObj, "NameGroup/TextTitle", Localized(row->roomName));
  if (_groupType == RoomGroupType::Normal)
    ShowRate(*_groupObj->Child("Slider"), Rooms().GetRoomDecorationRate(_roomId));
}

void RoomItemData::ShowNormalParts(bool isShow) {
  // One list serves all groups. A group that lacks one of these parts skips it.
  for (const auto part : {"ButtonEnter", "Slider", "CompletedGroup", "NameGroup/LockGroup"}) {
    if (const Ref<Node> node = _groupObj->Find(part)) node->SetActive(isShow);
  }
}

std::vector<Ref<ChoseRoomItem>> ChoseRoomItem::MakeList(const Node& entryTemplate, const std::vector<int>& roomIds,
                                                        int downLoadRoomId) {
  std::vector<Ref<ChoseRoomItem>> entries;
  // Ids 1, 2, 3 give entries for 3, 2, 1. Code that goes from a chapter index to a place in the
  // list has to turn it round.
  for (const int roomId : roomIds | std::views::reverse) {
    const Ref<Node> node = entryTemplate.Clone(entryTemplate.Parent());
    node->SetName("Room" + std::to_string(roomId));
    node->SetActive(true);
    entries.push_back(node->Add<ChoseRoomItem>());
    entries.back()->InitData(roomId, downLoadRoomId);
  }
  return entries;
}

void ChoseRoomItem::Awake() {
  Lobby::OnClick(OwnNode(), "DwonButton", Bind(this, &ChoseRoomItem::OnClickDownLoad));
  Lobby::OnClick(OwnNode(), kHelpButton, Bind(this, &ChoseRoomItem::OnHelpClick));
  for (size_t i = 0; i < _itemGroup.size(); ++i)
    _itemGroup[i].InitData(Child(kGroupNames[i]), static_cast<RoomGroupType>(i),
                           Bind(this, &ChoseRoomItem::OnEnterClick));
}

// Awake must have run before this, as it gives the groups the nodes used here. It may be called
// again with the same room to start another wanted download.
void ChoseRoomItem::InitData(int roomId, int downLoadRoomId) {
  _roomId = roomId;
  for (RoomItemData& group : _itemGroup) group.InitRoomId(roomId);
  // Sets _groupType, which the test below and ShowFiles both rely on.
  UpdateUI();
  const bool isWanted = roomId == downLoadRoomId;
  // A locked or coming soon room gets no download controls unless it is the one asked for.
  if (!isWanted && _groupType != RoomGroupType::Normal && _groupType != RoomGroupType::Finsh) return;
  ShowFiles(IsDownloaded() ? Files::Ready : Files::Missing);
  if (isWanted) IsDownloaded() ? OnDownloadFinished() : OnClickDownLoad();
}

// Coming soon wins over everything else, even over an unlocked room. A decoration rate of 0.99 is
// still Normal; from 1 on the room is finished.
RoomGroupType ChoseRoomItem::CurrentState() const {
  if (const auto row = RowOf(_roomId); row && row->isComingSoon) return RoomGroupType::ComingSoon;
  if (!Rooms().IsUnLock(_roomId)) return RoomGroupType::Lock;
  return Rooms().GetRoomDecorationRate(_roomId) >= 1 ? RoomGroupType::Finsh : RoomGroupType::Normal;
}

void ChoseRoomItem::UpdateUI() {
  _groupType = CurrentState();
  for (RoomItemData& group : _itemGroup) group.UpdateUI(_groupType);
  collectRoomLobby->RefreshTimeGroup(*Child("NormalGroup/TimeGroup"), _roomId);
}

bool ChoseRoomItem::IsDownloaded() const { return RoomResSystem::Instance().IsRoomResReady(_roomId, false); }

// Shows just one of the button, the bar and the normal parts. It must not run while _groupType is
// None, whose value -1 is no index into _itemGroup.
void ChoseRoomItem::ShowFiles(Files files) {
  Child("DwonButton")->SetActive(files == Files::Missing);
  Child("DownLoadSlider")->SetActive(files == Files::Downloading);
  _itemGroup[static_cast<size_t>(_groupType)].ShowNormalParts(files == Files::Ready);
}

void ChoseRoomItem::OnClickDownLoad() {
  PlayButtonSound();
  // The files may have arrived since the button was shown, and then there is nothing to fetch.
  if (IsDownloaded()) return OnDownloadFinished();
  if (IsOffline()) {
    UIManager::Instance().OpenWindow(UINameConst::UIPopupDownLoadFail);
    return;
  }
  ShowFiles(Files::Downloading);
  // Clears what an earlier, failed attempt left on the bar.
  OnDownloading(0);
  DownloadUtils::DownloadRes(this, {_roomId});
}

void ChoseRoomItem::OnDownloading(float rate) { ShowRate(*Child("DownLoadSlider"), rate); }

void ChoseRoomItem::OnDownloadFinished() {
  ShowFiles(Files::Ready);
  ShowRoomView();
}

void ChoseRoomItem::OnDownloadResFailed() {
  CommonUtils::OpenCommonConfirmWindow(
      {.DescString = Localized(IsOffline() ? "&key.UI_no_internet_tips" : "UI_download_resources_error"),
       .HasCloseButton = false});
  // Brings the button back, so the player can try again.
  ShowFiles(Files::Missing);
}

// Reached after a download and not from the enter button: the current room leads to the home view,
// while any other room is unlocked first.
void ChoseRoomItem::ShowRoomView() {
  if (_roomId == Rooms().CurRoomId()) return LeaveChooserFor(UIType::Home, true);
  ShowBubbles(false);
  Rooms().UnLockRoom(_roomId);
}

void ChoseRoomItem::OnEnterClick() {
  PlayButtonSound();
  // The current room is already loaded, so only the view changes. Other rooms go through
  // EnterRoom, which reports to OnRoomEntered.
  if (_roomId == Rooms().CurRoomId()) return LeaveChooserFor(UIType::Room, false);
  ShowBubbles(false);
  Rooms().EnterRoom(_roomId, true, OnRoomEntered);
}

void ChoseRoomItem::OnHelpClick() {
  PlayButtonSound();
  UIChooseCollectionPreviewController::ShowTip({.node = Child(kHelpButton), .OffsetY = 10});
}

}  // namespace velmora
