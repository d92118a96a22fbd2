/*
 * Runs the room chooser window, which holds two lists, the chapter's rooms and the collect rooms,
 * and shows one of them at a time by tab. Each opening builds both lists or reuses their entries,
 * refreshes and scrolls them, and then selects the tab that fits the current room. Changes of the
 * user data refresh both lists again while the window lives. The ids stay in chapter order while
 * the entries stand in reverse, which ScrollPosition allows for.
 */
#include "home/chooser/ui_choose_room_controller.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/ports.h"
#include "home/rooms/room_manager.h"
#include "liveops/core/activities/activity_helper.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/audio/audio_manager.h"

namespace velmora {
namespace {

constexpr auto kTabBar = "Root/TopGroup/TopToggleGroup";
constexpr auto kNormalTab = "Root/TopGroup/TopToggleGroup/CollectionToggle";
constexpr auto kCollectTab = "Root/TopGroup/TopToggleGroup/DailyChallengeToggle";

RoomManager& Rooms() { return RoomManager::Instance(); }

template <class Chapter>
std::vector<int> RoomsOf(const RowPtr<Chapter>& chapter) {
  // A missing chapter counts as one without rooms, which for the collect rooms also hides the
  // tabs.
  return chapter ? chapter->roomIds : std::vector<int>();
}

}  // namespace

// Centres an entry in the view. The index is in chapter order, so 0 is at the bottom. With 5
// rooms, index 1 and a view of 1200, the middle is 3 * 600 + 5 + 300 = 2105, and the result is
// 1505.
float UIChooseRoomController::ScrollPosition(int index, int roomCount, float viewHeight) {
  constexpr int kEntryHeight = 600;
  constexpr int kPadding = 5;
  const auto middle = static_cast<float>((roomCount - 1 - index) * kEntryHeight + kPadding + kEntryHeight / 2);
  const auto length = static_cast<float>(roomCount * kEntryHeight + kPadding);
  // Keeps the list from scrolling past its ends: index 0 in the same example would want 2105 but
  // gets 1805. The inner max keeps the upper bound from going below 0, which clamp requires, so a
  // list shorter than the view stays at 0.
  return std::clamp(middle - viewHeight / 2, 0.f, std::max(length - viewHeight, 0.f));
}

void UIChooseRoomController::PrivateAwake() {
  CommonUtils::NotchAdapte(Child("Root"));
  _normal.view = Child("Root/Scroll View");
  _collect.view = Child("Root/ScrollCollection");
  OnClick("Root/TopGroup/CurrencyBarGroup/ButtonAdd", [] { Lobby::OpenShop(true, "boost"); });
  OnClick("Root/TopGroup/ButtonSet", [this] { CloseWithAnimator(); });
  BindValueChange(kNormalTab, Guard(this, [this] {
                    PlayButtonSound();
                    SelectTab(false);
                    GuideSubSystem::Instance().FinishCurrent();
                  }));
  BindValueChange(kCollectTab, Guard(this, [this] {
                    PlayButtonSound();
                    SelectTab(true);
                  }));

  EventDispatcher& events = EventDispatcher::Instance();
  events.AddEventListener(EventEnum::UserDataUpdate, Bind(this, &UIChooseRoomController::Refresh));
  events.AddEventListener(EventEnum::UpdateBlurSprite, Bind(this, &UIChooseRoomController::UpdateBackground));
  // The guide points at the normal tab, and pressing that tab finishes the guide in the handler
  // above.
  GuideSubSystem::Instance().RegisterTarget(GuideTargetType::CollectOpenRoomMainList, Child(kNormalTab));
}

void UIChooseRoomController::OnOpenWindow(const Args& args) {
  constexpr float kGuideDelay = 0.2f;
  Rooms().CanUnLockNewRoom(true);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventChooseroomOpen, "lobby");
  // Has to be set before Build and Refresh, which both read it.
  _downLoadRoomId = args.GetOr<int>(0, ChoseRoomItem::kNoDownload);

  Build(_normal, RoomsOf(Rooms().CurRoomChapter()));
  Build(_collect, RoomsOf(Rooms().CurCollectRoomChapter()));
  // Comes after the lists are built, since it looks at the collect rooms' ids.
  ShowTabBar();
  Refresh();
  UpdateBackground();

  const bool isInCollectRoom = Rooms().IsCollectRoomCur();
  SelectTab(isInCollectRoom);
  if (isInCollectRoom) CallAfter(kGuideDelay, [] { collectRoomLobby->CheckOrExecuteOpenRoomMainListGuide(); });
}

void UIChooseRoomController::OnDestroy() {
  // The guide system may be gone before this window is destroyed.
  if (GuideSubSystem::HasInstance())
    GuideSubSystem::Instance().UnRegisterTarget(GuideTargetType::CollectOpenRoomMainList);
}

void UIChooseRoomController::ShowTabBar() {
  constexpr float kTopWithTabs = -185.414f;
  constexpr float kTopWithoutTabs = -100;
  // The tabs need both a collect room and enough passed levels. Without them the list's upper edge
  // moves from -185.414 to -100 and takes the freed space.
  const bool hasTabs = !_collect.roomIds.empty() && LevelGroupSystem::Instance().GetPassedLevelCount() >=
                                                        ActivityHelper::GetUnlockCollectRoomLevel();
  Child(kTabBar)->SetActive(hasTabs);
  const Ref<RectTransform> list = _normal.view->GetRect();
  list->SetOffsetMax({list->OffsetMax().x, hasTabs ? kTopWithTabs : kTopWithoutTabs});
}

void UIChooseRoomController::SelectTab(bool collect) {
  const auto show = [this](std::string_view tab, const RoomList& list, bool isSelected) {
    const auto toggle = Child<Toggle>(tab);
    // Set without notice, or the toggle's handler would play the sound and call this method again.
    toggle->SetIsOnWithoutNotify(isSelected);
    // The chosen tab cannot be pressed again, so it cannot be switched off and leave no tab
    // chosen.
    toggle->SetInteractable(!isSelected);
    list.view->SetActive(isSelected);
  };
  show(kNormalTab, _normal, !collect);
  show(kCollectTab, _collect, collect);
}

void UIChooseRoomController::Build(RoomList& list, std::vector<int> roomIds) {
  // Entries are made once. Later openings keep their rooms, ignore the ids passed in, and only
  // hand on the newly wanted download. A list that came out empty is tried again.
  if (!list.entries.empty()) {
    for (const auto& entry : list.entries) entry->InitData(entry->RoomId(), _downLoadRoomId);
    return;
  }
  list.roomIds = std::move(roomIds);
  list.entries =
      ChoseRoomItem::MakeList(*list.view->Child("Viewport/Content/RoomItem1"), list.roomIds, _downLoadRoomId);
}

void UIChooseRoomController::UpdateList(const RoomList& list) {
  for (const auto& entry : list.entries) entry->UpdateUI();

  const int count = static_cast<int>(list.roomIds.size());
  int target = 0;
  // The chapter's last room is left out of the search. A wanted room decides alone; otherwise the
  // last open one wins, so with the first two of four rooms open the target is 1. No match leaves
  // 0, the lowest entry.
  for (int index = 0; index < count - 1; ++index) {
    const int roomId = list.roomIds[index];
    if (_downLoadRoomId >= 1 ? roomId == _downLoadRoomId : Rooms().IsUnLock(roomId)) target = index;
  }
  const Ref<Node> content = list.view->Child("Viewport/Content");
  // The entries may just have been made or changed, so the content is laid out before its position
  // is set.
  LayoutController::RebuildNow(*content);
  content->GetRect()->SetAnchoredY(ScrollPosition(target, count, content->Parent()->GetRect()->Height()));
}

// Runs for the hidden list too, so that it is up to date and in place when its tab is chosen.
void UIChooseRoomController::Refresh() {
  UpdateList(_normal);
  UpdateList(_collect);
  SetText("Root/TopGroup/CurrencyBarGroup/Text",
          CommonUtils::FormatNumber(UserData::Instance().GetRes(ResourceId::Coin)));
}

void UIChooseRoomController::UpdateBackground() { Lobby::ShowBlurredRoom(*Child<Image>("UIBg")); }

}  // namespace velmora
