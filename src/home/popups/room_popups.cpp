/*
 * Connects the buttons of three room windows to the systems that do the work. The unlock window
 * takes a room id when it opens, shows that room's name and picture, and hands the same id to
 * RoomManager on the click. The second window passes its start button on to M3GameHelper. The
 * third closes itself and then tells its owner through onCloseAction.
 */
#include "home/popups/room_popups.h"

#include "app/ports.h"
#include "assets/resources_manager.h"
#include "configs/table_config_manage.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/rooms/room_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void UIUnlockRoomController::PrivateAwake() {
  OnClick("Root/MiddleGroup/ButtonUnlock", Bind(this, &UIUnlockRoomController::OnUnlockClick));
  lobby->UpdateRoomBubbles();
}

void UIUnlockRoomController::OnOpenWindow(const Args& args) {
  // Opened without an argument, the window keeps the id it had, which is -1 at first.
  _roomId = args.GetOr<int>(0, _roomId);
  const auto row = TableConfigManage::Instance().GetTableRoom(_roomId);
  // For an unknown room the title and picture stay as they are.
  if (!row) return;
  SetText("Root/MiddleGroup/LockGroup/NameGroup/TextTitle", Localized(row->roomName));
  Child<Image>("Root/MiddleGroup/LockGroup/Icon")
      ->SetSprite(ResourcesManager::Instance().GetSpriteVariant("RoomAtlas", row->mapImgComplete));
}

void UIUnlockRoomController::OnUnlockClick() {
  // Cleared before the close, so that closing already finds it false.
  isPlayDefaultAudio = false;
  RoomManager::Instance().UnLockRoom(_roomId);
  CloseWindowWithinUIMgr();
}

void UIPopupUnlockController::ShowUI() { UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupUnlock); }

void UIPopupUnlockController::PrivateAwake() {
  OnClick("Root/WindowsGroup/ButtonStart", [this] { M3GameHelper::CheckLevelOrEnergyPlay(this, Get<Animator>()); });
  OnClick("Root/WindowsGroup/ButtonClose", [this] { CloseWithAnimator(); });
}

void CloseRoomViewController::PrivateAwake() {
  isPlayDefaultAudio = false;
  OnClick("ButtonClose", Bind(this, &CloseRoomViewController::OnCloseClick), false);
}

void CloseRoomViewController::OnCloseClick() {
  // Must come before the click sound, which it would otherwise cut off. The callback runs last,
  // when the close has already been asked for.
  AudioManager::Instance().StopAllSound();
  PlayButtonSound();
  CloseWindowWithinUIMgr();
  onCloseAction();
}

}  // namespace velmora
