/*
 * Fills two lobby views that lie over a blurred picture of the room, one plain and one with the
 * chapter's rooms. The second builds on the first and calls its Awake and Show before adding its
 * own work. The entries are made once in Awake, then refreshed at each Show and whenever the user
 * data changes, which also scrolls the list anew.
 */
#include "home/chooser/room_views.h"

#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/utils.h"
#include "home/chooser/chose_room_item.h"
#include "home/lobby/lobby_helpers.h"
#include "home/rooms/room_manager.h"

namespace velmora {
namespace {

constexpr auto kContent = "Root/Scroll View/Viewport/Content";

}  // namespace

void Main_LockController::Awake() {
  CommonUtils::NotchAdapte(Child("Root"));
  EventDispatcher::Instance().AddEventListener(EventEnum::UpdateBlurSprite,
                                               Bind(this, &Main_LockController::UpdateBackground));
}

void Main_LockController::Show() {
  SetActive(true);
  UpdateBackground();
}

void Main_LockController::UpdateBackground() { Lobby::ShowBlurredRoom(*Child<Image>("UIBg")); }

void Main_RoomController::Awake() {
  Main_LockController::Awake();
  Lobby::OnClick(OwnNode(), "Root/TopGroup/CurrencyBarGroup/ButtonAdd", [] { Lobby::OpenShop(true, "lobby"); });
  // Without a chapter the list stays empty, and UpdateUI then stops before it scrolls.
  if (const auto& chapter = RoomManager::Instance().CurRoomChapter())
    _roomItems =
        ChoseRoomItem::MakeList(*Child(kContent)->Child("RoomItem1"), chapter->roomIds, ChoseRoomItem::kNoDownload);
  EventDispatcher::Instance().AddEventListener(EventEnum::UserDataUpdate, Bind(this, &Main_RoomController::UpdateUI));
}

void Main_RoomController::Show() {
  Main_LockController::Show();
  UpdateUI();
}

void Main_RoomController::UpdateUI() {
  constexpr int kRowHeight = 525;
  Lobby::SetText(OwnNode(), "Root/TopGroup/CurrencyBarGroup/Text",
                 CommonUtils::FormatNumber(UserData::Instance().GetRes(ResourceId::Coin)));
  for (const auto& entry : _roomItems) entry->UpdateUI();
  if (_roomItems.empty()) return;

  // The topmost open room, but never the chapter's last.
  int row = static_cast<int>(_roomItems.size()) - 1;
  // Index 0 is the chapter's last room, so the loop ends at 1. Later matches overwrite earlier
  // ones: with rooms 1 to 3 of five open, they stand at 4, 3 and 2, and row ends as 2.
  for (int above = row; above >= 1; --above) {
    if (RoomManager::Instance().IsUnLock(_roomItems[above]->RoomId())) row = above;
  }
  // Other layouts scroll one row less: row 2 gives 1050 on a tablet and 525 elsewhere.
  if (!CommonUtils::TakesTabletLayouts()) --row;
  Child(kContent)->GetRect()->SetAnchoredY(static_cast<float>(row * kRowHeight));
}

}  // namespace velmora
