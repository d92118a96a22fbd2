// The lobby's buttons, and the guides that lead from one to the next.

#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "engine/core/log.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/decoration/main_decoration_controller.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ports.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/rooms/room_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/haptics.h"
#include "ui/dialogs/transitions.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace LobbyPaths;

GuideSubSystem& Guides() { return GuideSubSystem::Instance(); }

// Counts levels passed, not begun: a player who has only failed the first one is still a newcomer.
bool HasPlayed() { return LevelGroupSystem::Instance().GetPassedLevelCount() > 0; }

// A guide that was triggered but never finished is offered again the next time.
void TriggerIfUnseen(GuideTrigger guide) {
  if (!Guides().isFinished(guide)) Guides().Trigger(guide);
}

void GuideNewcomer(GuideTrigger guide) {
  if (!HasPlayed()) TriggerIfUnseen(guide);
}

// Asks to finish all three tab targets whichever game was chosen, since the guide may be pointing
// at a tab other than the one tapped.
void FinishGameChoice() {
  using enum GuideTargetType;
  for (const GuideTargetType tab : {ThreeHomeBtn_Tile, ThreeHomeBtn_SM, ThreeHomeBtn_TM}) Guides().FinishCurrent(tab);
}

// Runs when EnterRoom reports back. The curtain is closed before the result is looked at, or a
// failed entry would leave it over the screen. The event goes out even if the lobby window has
// gone in the meantime; only the refresh of its own parts is skipped then.
void OnCollectRoomEntered(bool entered) {
  UITransitionController::TryToClose(nullptr);
  if (!entered) return Log::Error("房间进入失败");
  EventDispatcher::Instance().DispatchEvent(EventEnum::RoomSwtich);
  if (!UIHomeMainController::mainController) return;
  Main_DecorationController::mainController->UpdateBubble();
  UIHomeMainController::mainController->RefrshTipsIcon();
}

}  // namespace

void UIHomeMainController::BindButtons() {
  using Self = UIHomeMainController;
  OnClick(kSettings, [] { Lobby::OpenSettings(); }, false);
  OnClick(kPlay, Bind(this, &Self::OnPlayClick), false);
  OnClick(kTileTab, Bind(this, &Self::OnTileTabClick), false);
  // The tile tab in its selected state leads nowhere new: a tap only settles the guides.
  OnClick(kTileTabSelected, [] {
    FinishGameChoice();
    GuideNewcomer(GuideTrigger::TileLevelBtn);
  });
  OnClick(kScrewTab, Bind(this, &Self::OnScrewTabClick), false);
  OnClick(kTripleMatchTab, Bind(this, &Self::OnTripleMatchTabClick), false);
  OnClick(kDecoration, Bind(this, &Self::OnDecorationClick), false);
  OnClick(kCollection, [this] { GoTo(UIType::Theme); }, false);
  OnClick(kBackHome, Bind(this, &Self::OnBackHomeClick), false);
  OnClick(kRooms, [] {
    UIManager::Instance().OpenWindow(UINameConst::UIChooseRoom);
    Guides().FinishCurrent();
  });
  OnClick(kAsmr, Bind(this, &Self::OnAsmrClick));
  OnClick(kTripleMatchShortcut, Bind(this, &Self::OnTripleMatchShortcutClick));
  ModeOf(GameMode::Asmr).AddLobbyFigure(*Child(kAsmr)->Child("Girl"));
}

// Both Asmr targets are the same button. The tile target is the tab in its selected state, whose
// handler finishes the guide without switching views.
void UIHomeMainController::RegisterGuideTargets() {
  using enum GuideTargetType;
  const std::pair<GuideTargetType, const char*> targets[] = {
      {AsmrEnter, kAsmr},
      {AsmrEnter2, kAsmr},
      {RoomBackTileHome, "Root/Views/MainGroup/TopGroup/BcakTileHomeBtn"},
      {ThreeHomeBtn_Tile, kTileTabSelected},
      {ThreeHomeBtn_SM, kScrewTab},
      {ThreeHomeBtn_TM, kTripleMatchTab},
      {TileLevelBtn, kPlay},
      {SMLevelBtn, "Root/Views/SMMainGroup/BottomGroup/PlayButton"},
      {DecoBtn, kDecoration},
      {CollectOpenRoomList, kRooms},
  };
  for (const auto& [type, path] : targets) Guides().RegisterTarget(type, Child(path));
}

void UIHomeMainController::StartFirstGuides() {
  // The room has no tabs to point at: the way back from it starts that guide.
  if (IsRoomUIShow()) return;
  const auto last = static_cast<UIType>(StorageManager::GetStorage<StorageHome>()->Lastuitype());
  // The choice of a game comes before any hint about a level. Once that guide is finished, a last
  // view of Home with no level passed gives the tile hint, and with five passed gives none. The
  // screw hint does not depend on tile levels, only on whether it was finished.
  if (!HasPlayed() && !Guides().isFinished(GuideTrigger::ThreeHomeBtn)) {
    Guides().Trigger(GuideTrigger::ThreeHomeBtn);
  } else if (last == UIType::Home) {
    GuideNewcomer(GuideTrigger::TileLevelBtn);
  } else if (last == UIType::SMHome) {
    TriggerIfUnseen(GuideTrigger::SMLevelBtn);
  }
}

// Switches without any check of its own; the tabs go through TryTab for that.
void UIHomeMainController::GoTo(UIType type) {
  PlayButtonSound();
  SwitchUI(type, true);
  ShakeManager::Instance().SwitchHomeUI();
}

// Going to TMHome sets the flag before the switch starts, so further tab taps are refused until it
// is cleared. The callers change guides only when this returns true.
bool UIHomeMainController::TryTab(UIType type) {
  if (IsBackHomeing() || _isNotCanChangeTab) return false;
  _isNotCanChangeTab = type == UIType::TMHome;
  GoTo(type);
  return true;
}

// True means that the tap is held and the handler must return at once; it is called again when the
// room is back. False lets the handler go on, also when tabs are locked, because TryTab then
// refuses the tap itself.
bool UIHomeMainController::WaitsForTheRoom(void (UIHomeMainController::*click)()) {
  const bool roomCovered = curUIType == UIType::TMHome || curUIType == UIType::SMHome;
  if (!roomCovered || !homeRoom->IsPutAway() || IsBackHomeing() || _isNotCanChangeTab) return false;
  // A second tap during the wait is swallowed, so there is one BringBack and one touch block to
  // take off again.
  if (std::exchange(_bringingRoomBack, true)) return true;
  UIRoot::Instance().AddTouchBlock();
  // Beneath the screw home the pages are decoded on the reading threads, so that its frames stay quick while the tap
  // waits; the island's frames, beside the 3D lobby's larger memory, have them decoded as each is handed over.
  const UIType covering = curUIType;
  homeRoom->BringBack(
      /*now=*/false,
      Guard(this,
            [this, click, covering] {
              // The flag and the block are released before the tap is replayed, and also when it
              // is dropped, so input comes back either way.
              _bringingRoomBack = false;
              UIRoot::Instance().RemoveTouchBlock();
              // The covering view was copied because curUIType may change during the wait. If it
              // has, the tap belongs to a view that is gone and is dropped.
              if (curUIType == covering) (this->*click)();
            }),
      /*decodedAhead=*/covering == UIType::SMHome);
  return true;
}

// The guide ends and the sound plays even if IsPlayCheck then refuses the level.
void UIHomeMainController::OnPlayClick() {
  Guides().FinishCurrent(GuideTargetType::TileLevelBtn);
  PlayButtonSound();
  if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
}

void UIHomeMainController::OnTileTabClick() {
  // The order matters: TryTab must not switch views while the room is away. From the screw home
  // with its room put away, the first pass stops at the wait and the replay reaches TryTab.
  if (WaitsForTheRoom(&UIHomeMainController::OnTileTabClick) || !TryTab(UIType::Home)) return;
  GuideNewcomer(GuideTrigger::TileLevelBtn);
  BackHomeControl::CheckDecorationGuide();
}

void UIHomeMainController::OnScrewTabClick() {
  if (WaitsForTheRoom(&UIHomeMainController::OnScrewTabClick) || !TryTab(UIType::SMHome)) return;
  FinishGameChoice();
  TriggerIfUnseen(GuideTrigger::SMLevelBtn);
}

void UIHomeMainController::OnTripleMatchTabClick() {
  // The room shows beneath the island as it comes.
  if (WaitsForTheRoom(&UIHomeMainController::OnTripleMatchTabClick)) return;
  // A refused tap leaves the guide over the tabs as it is.
  if (TryTab(UIType::TMHome)) FinishGameChoice();
}

void UIHomeMainController::OnDecorationClick() {
  Guides().FinishCurrent();
  UpdateDecorationRedPoint(false);
  GoTo(UIType::Room);
}

void UIHomeMainController::OnBackHomeClick() {
  GoTo(UIType::Home);
  Guides().FinishCurrent(GuideTargetType::RoomBackTileHome);
  // StartFirstGuides starts nothing in the room view; this is where that guide begins for a player
  // coming back from it.
  GuideNewcomer(GuideTrigger::ThreeHomeBtn);
}

// True means the key is used up, false leaves it to others. One press does one thing: it closes an
// open panel, and only the next press leaves the view. If the way back is hidden, the key is still
// used up.
bool UIHomeMainController::OnBack() {
  if (curUIType != UIType::Room && curUIType != UIType::Theme) return false;
  // Moved away behind a level begun from the room view, the home leaves the key to the level.
  if (const Vec3 at = OwnNode().LocalPosition(); at.x == hidePosition.x && at.y == hidePosition.y) return false;
  // A guide leads the way out by its own taps, and a purchase that has switched input off is not broken off.
  const UIRoot& root = UIRoot::Instance();
  if (Guides().IsShowingGuide() || !root.EnableEventSystem() || root.IsInputDisable()) return true;
  if (Main_DecorationController::mainController && Main_DecorationController::mainController->ClosePanel()) return true;
  const Ref<Node> backHome = Child(kBackHome);
  if (backHome->ActiveInHierarchy()) {
    PlayButtonSound();
    OnBackHomeClick();
  }
  return true;
}

void UIHomeMainController::OnAsmrClick() {
  if (UIManager::Instance().HavePopUpWindow()) return;
  // The second target is finished only for a player who has passed a level and is done with the
  // first guide.
  if (HasPlayed() && Guides().isFinished(GuideTrigger::AsmrEnter)) Guides().FinishCurrent(GuideTargetType::AsmrEnter2);
  UIManager::Instance().OpenWindow(UINameConst::UIASMRUICreature);
}

// Enters the mode directly, without going through TryTab or SwitchUI.
void UIHomeMainController::OnTripleMatchShortcutClick() {
  ModeOf(GameMode::TripleMatch).Enter();
  Guides().FinishCurrent();
  Child(kTripleMatchShortcut)->Child("RedPoint")->SetActive(false);
}

// Works both ways: in a collect room it goes back to the main room at once, with no curtain from
// here. Otherwise it enters the collect room, unless there is none or it is already the current
// one.
void UIHomeMainController::OnSwitchClick() {
  constexpr float kCurtainSeconds = 1.05f;
  PlayButtonSound();
  RoomManager& rooms = RoomManager::Instance();
  if (rooms.IsCollectRoomCur()) return rooms.BackMainRoom();
  const std::optional<int> roomId = collectRoomLobby->CurRoomId();
  if (!roomId || *roomId == rooms.CurRoomId()) return;
  UITransitionController::Show(nullptr);
  // The room is changed only after 1.05 seconds, to give the curtain time to cover it. The id is
  // captured by value because this function has returned by then; OnCollectRoomEntered takes the
  // curtain away.
  CallAfter(kCurtainSeconds, [roomId] { RoomManager::Instance().EnterRoom(*roomId, true, OnCollectRoomEntered); });
}

}  // namespace velmora
