// The lobby's level label, red points and reminders.

#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/events/base_event.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/ports.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ports.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/rooms/room_manager.h"
#include "liveops/core/ab_test_manager.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace LobbyPaths;

// Only the first piece on offer counts, even when a later one is cheaper.
bool CanBuyNextPiece() {
  const RoomManager& rooms = RoomManager::Instance();
  const Ref<Room> room = rooms.CurrentInRoom();
  const auto row = room ? room->Data().GetRoomNode(rooms.GetCurRoomNodeId()) : nullptr;
  // No room, no piece on offer, a piece marked isRvGet and a daily-sign piece all give false
  // before any price is compared with the wallet.
  if (!row || row->isRvGet || GlobalConfigManager::Instance().GetRoomNodeIsDailySign(row->id)) return false;
  return UserData::Instance().CanAford(ResData(row->unLockResType, row->unLockPrice));
}

bool AreMoreGamesUnlocked() {
  const int level = GlobalConfigManager::Instance().GetNumValue("SettingMoreGamesButton");
  // The comparisons differ on purpose of what they count: with a configured 20, 20 passed tile
  // levels are enough, while the other two modes must stand at level 21.
  return LevelGroupSystem::Instance().GetPassedLevelCount() >= level || ModeOf(GameMode::TripleMatch).Level() > level ||
         StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() > level;
}

}  // namespace

void UIHomeMainController::UpdateLevelText() {
  const LevelGroupSystem& levels = LevelGroupSystem::Instance();
  // The collect room has its own level count, so the label follows the room the player is in.
  const std::string number =
      homeRoom->IsCollectRoomCur() ? collectRoomLevels->GetLevelCountText() : levels.GetLevelCountText();
  SetText("Root/Views/MainGroup/Play/LevelInfo/Text", Localized("UI_lobby_level", number));
  SetText("Root/Views/MainGroup/Play/BonusLevel", Localized("UI_bonus_level_enter"));
  // Both texts are written on each call and exactly one of the two nodes is shown, so a bonus
  // level needs no other handling here.
  Child(kPlay)->Child("LevelInfo")->SetActive(!levels.IsBonusLevel());
  Child(kPlay)->Child("BonusLevel")->SetActive(levels.IsBonusLevel());
}

void UIHomeMainController::ShowDailyDecorationHint() {
  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  const bool isNewDay = !CommonUtils::IsSameDayWithToday(home.UndateDecrationKey());
  // The time is stored as soon as the hint is decided, so a lobby built again the same day passes
  // false and hides the dot. A key event can still bring it back.
  if (isNewDay) home.SetUndateDecrationKey(Clock::UnixMilliseconds());
  UpdateDecorationRedPoint(isNewDay);
}

void UIHomeMainController::UpdateDecorationRedPoint(bool show) {
  Child(kDecoration)->Child("RedPoint")->SetActive(show && CanBuyNextPiece());
}

void UIHomeMainController::UpdateMoreGamesRedPoint() {
  constexpr int kGroupB = 1;
  if (ABTestManager::Instance().ABTestMoreGameGroup() != kGroupB) return;
  // This only ever turns the hint on. It goes off through ShowSettingsRedPoint(false), which the
  // RefreshSetBtnRedPoint event can ask for.
  if (Preferences::GetInt("MoreGameFrist", 0) < 1 && AreMoreGamesUnlocked()) ShowSettingsRedPoint(true);
}

void UIHomeMainController::ShowSettingsRedPoint(bool show) { Child(kSettings)->Child("HintGroup")->SetActive(show); }

void UIHomeMainController::RefrshAsmrReminder(bool show) { Child(kAsmr)->Child("TipGroup")->SetActive(show); }

bool UIHomeMainController::CanShowRcBtnGuide() {
  // An active shortcut means there is nothing left to introduce, so the level is not looked at.
  if (!mainController || mainController->Child(kTripleMatchShortcut)->ActiveSelf()) return false;
  DebugUtil::Log(">>>> 检测是否可以开启 《捡垃圾》 入口");
  return LevelGroupSystem::Instance().GetCurLevelCountIdx() >=
         GlobalConfigManager::Instance().GetNumValue("TMUnlockLevel");
}

void UIHomeMainController::CheckCanShowTm() {
  const bool isIntroduced = GuideSubSystem::Instance().isFinished(GuideTrigger::GoToRcGame);
  // Until the guide is finished, an open popup or a failed CanShowRcBtnGuide leaves the dot as it
  // is. Once it is finished, neither matters and only today's flag decides.
  if (!isIntroduced && (UIManager::Instance().HavePopUpWindow() || !CanShowRcBtnGuide())) return;
  const bool isSeenToday = StorageManager::GetStorage<StorageHome>()->TodayFinishRedPointTM();
  Child(kTripleMatchShortcut)->Child("RedPoint")->SetActive(isIntroduced && !isSeenToday);
}

void UIHomeMainController::InitBubbleData(std::string_view path, UIType type) {
  // One bubble is kept per type: a second call with the same type replaces the first.
  _bubbleDatas.insert_or_assign(type, BubbleData(OwnNode(), path, type));
}

void UIHomeMainController::UpdateBubbles() {
  if (!mainController) return;
  for (auto& [type, bubble] : mainController->_bubbleDatas) bubble.UpdateBubble(mainController->curUIType);
}

void UIHomeMainController::UpdateRoomBubbles() {
  if (!mainController) return;
  // Passes Room in place of the current view, so the bubbles update as they would in the room,
  // whichever view is open.
  for (auto& [type, bubble] : mainController->_bubbleDatas) bubble.UpdateBubble(UIType::Room);
}

void UIHomeMainController::HideBubbles() {
  if (!mainController) return;
  for (auto& [type, bubble] : mainController->_bubbleDatas) bubble.HideBubble();
}

void UIHomeMainController::OnUpdateRedPoint(const BaseEvent& event) {
  const auto album = _bubbleDatas.find(UIType::Theme);
  // Only an explicit false in the event refreshes the album's bubble. An event without a value
  // counts as true and changes nothing, and the other bubbles are not touched.
  if (album != _bubbleDatas.end() && !event.datas.GetOr<bool>(0, true)) album->second.UpdateBubble(curUIType);
}

}  // namespace velmora
