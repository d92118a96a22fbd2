/*
 * Runs the lobby between levels by keeping one current view type and deriving from it what is
 * visible. PrivateAwake builds the views and side bars and publishes this object through
 * mainController, which the static functions use to reach it and OnDestroy clears. Each change of
 * view goes through SwitchUI, which stores the type and then lets the refresh helpers read it.
 * Update keeps the window order and the column sizes current while the lobby stands.
 */
#include "home/lobby/window/ui_home_main_controller.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/screens/shield_button.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/common_tweens.h"
#include "game/tile/core/global_ab_test.h"
#include "home/decoration/main_decoration_controller.h"
#include "home/lobby/anim_control_manager.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ports.h"
#include "home/lobby/window/home_views.h"
#include "home/sidebars/side_bars.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/haptics.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace LobbyPaths;

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }

bool IsGameHome(UIType type) { return type == UIType::Home || type == UIType::SMHome || type == UIType::TMHome; }

// The screw mode shows once its home and its level are both in the game: a home alone would lead to no level.
bool HasScrewMode() { return IsRegistered(GameMode::Screw); }

// A profile may remember the home of a mode that this game lacks, whose tab is hidden: the lobby then opens on tiles.
bool IsInTheGame(UIType home) {
  if (home == UIType::SMHome) return HasScrewMode();
  if (home == UIType::TMHome) return IsRegistered(GameMode::TripleMatch);
  return true;
}

// Slides the three groups together, but hands the callback to the bottom one alone, so that it is
// not run once per group.
void SlideGroups(bool isShow, bool isImmediately, Action<> endCall) {
  AnimControlManager& groups = AnimControlManager::Instance();
  groups.AnimShow(AnimKey::Main_Top, isShow, isImmediately);
  groups.AnimShow(AnimKey::Main_Group, isShow, isImmediately);
  groups.AnimShow(AnimKey::Main_Bottom, isShow, isImmediately, std::move(endCall));
}

}  // namespace

void UIHomeMainController::ShowUI(bool isAnim, bool isImmediately, Action<> endCall) {
  if (!mainController) {
    // Opening the window is what sets mainController, through PrivateAwake. It is tested again
    // because everything below dereferences it.
    UIManager::Instance().OpenWindow(UINameConst::UIMainHome);
    if (!mainController) return;
    mainController->GetMainController(UIType::Home)->Show();
  }
  UIRoot::Instance().SetEnableEventSystem(true);
  // The window goes back to its place even when the groups are animated: a plain HideUI moves the
  // whole window away, and sliding its groups would not bring it back.
  mainController->OwnNode().SetLocalPosition(showPosition);
  mainController->UpdateLevelText();
  if (isAnim) SlideGroups(true, isImmediately, std::move(endCall));
}

void UIHomeMainController::HideUI(bool isAnim, bool isImmediately, Action<> endCall) {
  if (!mainController) return;
  HideBubbles();
  // An animated hide leaves the window itself in place and slides only its groups out.
  if (isAnim) return SlideGroups(false, isImmediately, std::move(endCall));
  mainController->OwnNode().SetLocalPosition(hidePosition);
}

// Called at 200.0 s with isBacking, this sets the end to 201.5 s, and IsBackHomeing holds until
// then. Zero ends an arrival at once, since the clock is never below it.
void UIHomeMainController::OnSetIsEnterHome(bool isBacking) {
  constexpr double kArrivalSeconds = 1.5;
  arrivalEnds = isBacking ? Time::UnscaledTimeExact() + kArrivalSeconds : 0;
}

bool UIHomeMainController::IsBackHomeing() { return Time::UnscaledTimeExact() < arrivalEnds; }

void UIHomeMainController::PrivateAwake() {
  CommonUtils::NotchAdapte(Child("Root"));
  // Set before the views and bars are built, so that the static functions already find this lobby
  // while those initialise.
  mainController = this;
  isPlayDefaultAudio = false;
  BindButtons();
  AddViews();
  AddSideBars();
  UpdateLevelText();
  RegisterGuideTargets();
  AddListeners();
  ShowDailyDecorationHint();
}

void UIHomeMainController::AddViews() {
  // A view is initialised before it enters the map, so a lookup by type does not meet one that has
  // not had its Init.
  const auto add = [this](UIType type, Ref<SuperMainController> view) {
    view->Init(this);
    _mainControllers[type] = view;
  };
  add(UIType::Home, Child(kTileHome)->Add<Main_HomeController>());
  add(UIType::SMHome, Child(kScrewHome)->Add<Main_SMHomeController>());
  add(UIType::TMHome, Child("Root/Views/TMMainGroup")->Add<Main_TMHomeController>());
  // The album is optional. Without a maker under "Theme" no Theme view is recorded, and the
  // kCollection node is hidden, so nothing there leads to a view that does not exist.
  const auto* addAlbum = lobbyViews.Find("Theme");
  if (addAlbum) add(UIType::Theme, (*addAlbum)(*Child("Root/Views/MainGroup/UICollection")));
  Child(kCollection)->SetActive(addAlbum != nullptr);
  add(UIType::Room, Child("Root/Views/UIDecorationMain")->Add<Main_DecorationController>());
}

void UIHomeMainController::AddSideBars() {
  const auto add = [this](AuxUIType type, Ref<SuperMainController> bar) {
    // A mode may give no bar for a side. It then gets no entry, and the pair made from it below
    // holds an empty reference, which FitColumns passes over.
    if (!bar) return;
    bar->Init(this);
    _auxiliaryControllers[type] = bar;
  };
  add(AuxUIType::Right, OwnNode().Add<MainAux_RightController>());
  add(AuxUIType::Left, OwnNode().Add<MainAux_LeftController>());
  add(AuxUIType::Top, OwnNode().Add<MainAux_TopController>());
  for (const AuxUIType side : {AuxUIType::SMLeft, AuxUIType::SMRight})
    add(side, ModeOf(GameMode::Screw).AddSideBar(OwnNode(), side));
  const auto pair = [this](AuxUIType left, AuxUIType right) {
    return ColumnPair{_auxiliaryControllers.ValueOr(left), _auxiliaryControllers.ValueOr(right)};
  };
  // The pairs are looked up once and kept, so this has to come after all the bars are added.
  _fittedColumns = {pair(AuxUIType::Left, AuxUIType::Right), pair(AuxUIType::SMLeft, AuxUIType::SMRight)};
}

void UIHomeMainController::AddListeners() {
  using Self = UIHomeMainController;
  EventDispatcher& events = EventDispatcher::Instance();
  events.AddEventListener(EventEnum::UpdateRedPoint, Bind(this, &Self::OnUpdateRedPoint));
  events.AddEventListener(EventEnum::UpdateSetBtnRedPoint, Bind(this, &Self::UpdateMoreGamesRedPoint));
  events.AddEventListener(EventEnum::RoomSwtich, Bind(this, &Self::RefreshKeyState));
  events.AddEventListener(EventEnum::RefreshSetBtnRedPoint, Guard(this, [this](const BaseEvent& event) {
                            // An event that carries no value counts as false and hides the hint.
                            ShowSettingsRedPoint(event.datas.GetOr<bool>(0, false));
                          }));
  // A new key may make the next piece affordable, so the dot is asked for whatever the day.
  // UpdateDecorationRedPoint still checks the price before it shows.
  Game::EventManager::Instance().GlobalDispatcher().AddEvent(Game::GlobalEvent::GLOBAL_KEY_ADDEVENT,
                                                             Guard(this, [this] { UpdateDecorationRedPoint(true); }));
}

void UIHomeMainController::OnOpenWindow(const Args& /*args*/) {
  for (const auto tab : {kTileTab, kScrewTab, kTripleMatchTab}) {
    if (const auto shield = Find<ShieldButtonOnClick>(tab)) shield->ShieldButTime = 0;
  }
  UpdateMoreGamesRedPoint();
}

void UIHomeMainController::Start() {
  FollowWindowOrder();
  // The groups must be registered before ShowStartView, because its SwitchUI already animates two
  // of them.
  InitAnimGroups();
  ShowStartView();
  StartFirstGuides();
}

void UIHomeMainController::InitAnimGroups() {
  AnimControlManager& groups = AnimControlManager::Instance();
  // The top group lies inside the tile home, which is a group of its own, so Main_Top and
  // Main_Group move nested nodes.
  groups.InitAnimControl(AnimKey::Main_Top, Child(kTileHome)->Child("TopGroup"));
  groups.InitAnimControl(AnimKey::Main_Group, Child(kTileHome), AnimControlManager::kMoveSeconds, true);
  groups.InitAnimControl(AnimKey::SMMain_Group, Child(kScrewHome), AnimControlManager::kMoveSeconds, true);
  groups.InitAnimControl(AnimKey::Main_Bottom, Child(kBottom));
  groups.InitAnimControl(AnimKey::BackTileHomeBtn, Child(kBackHome));
  groups.InitAnimControl(AnimKey::HomeButtonPar, Child(kRoomsGroup));
}

// Chooses by guide progress: the tile home until AsmrEnter is finished, then the room until Deco1
// is finished, and after that the home that was used last.
void UIHomeMainController::ShowStartView() {
  const GuideSubSystem& guides = GuideSubSystem::Instance();
  if (!guides.isFinished(GuideTrigger::AsmrEnter)) {
    SwitchUI(UIType::Home, true);
    Home().SetIsFirstLogin(true);
  } else if (!guides.isFinished(GuideTrigger::Deco1)) {
    SwitchUI(UIType::Room, true);
  } else {
    // The stored number is cast unchecked, so the test below has to filter it. A remembered SMHome
    // in a game without the screw mode, or a value that is no game home, opens the tile home.
    const auto last = static_cast<UIType>(Home().Lastuitype());
    SwitchUI(IsGameHome(last) && IsInTheGame(last) ? last : UIType::Home, true);
  }
}

void UIHomeMainController::Update() {
  FollowWindowOrder();
  for (const ColumnPair& columns : _fittedColumns) FitColumns(columns);
}

void UIHomeMainController::FitColumns(const ColumnPair& columns) {
  constexpr int kMostFitted = 7;
  const auto& [left, right] = columns;
  if (!left || !right) return;
  // The longer column decides for both, up to the limit: 3 and 5 entries fit both for 5, while 3
  // and 9 fit both for 7.
  const int count = std::min(std::max(left->GetChildCount(), right->GetChildCount()), kMostFitted);
  left->AdjustShowArea(count);
  right->AdjustShowArea(count);
}

void UIHomeMainController::OnDestroy() {
  // A successor may stand already.
  if (mainController && mainController.Get() != this) return;
  mainController = nullptr;
  // HasInstance is asked first, so that tearing the lobby down does not call on a manager that is
  // not there.
  if (AnimControlManager::HasInstance()) AnimControlManager::Instance().Destory();
}

// Switches the view in a fixed order: slide the groups, set up the screw home's parts, store the
// type, then refresh all that depends on it. It needs the screw view, so AddViews must have run.
void UIHomeMainController::SwitchUI(UIType type, bool playAnim) {
  if (playAnim) {
    // Both groups are told on each animated switch. For a type that is neither home, such as Room,
    // both slide out.
    AnimControlManager::Instance().AnimShow(AnimKey::Main_Group, type == UIType::Home);
    AnimControlManager::Instance().AnimShow(AnimKey::SMMain_Group, type == UIType::SMHome);
  }
  ScrewHome()->Child("LeftContentPar")->SetActive(true);
  ScrewHome()->Child("RightContentPar")->SetActive(true);
  ScrewHome()->WeeklyChallengeWidget()->SetActive(type == UIType::SMHome &&
                                                  ModeOf(GameMode::Screw).NeedsWeeklyCollectItem());
  EventDispatcher::Instance().DispatchEvent(EventEnum::ShowOrHideEntrance, {type == UIType::SMHome});

  // Stored before the tab event and the helpers below, which read the view from here. Moved
  // further down, they would still refresh for the old one.
  curUIType = type;
  // Only game homes are remembered. Leaving the game from the room or the album therefore brings
  // the player back to the last home, not to that inner view.
  if (IsGameHome(type)) {
    Home().SetLastuitype(static_cast<int>(type));
    EventDispatcher::Instance().DispatchEventImmediately(EventEnum::UI_HomeMainSelectTab);
  }
  ShowOnlyCurrentView();
  RefreshAsmrEntry();
  RefreshKeyState();
  RefrshTipsIcon();
  RefreshTabs();
}

void UIHomeMainController::OnForceBackToMainHome() {
  SwitchUI(UIType::Home, true);
  ShakeManager::Instance().SwitchHomeUI();
}

void UIHomeMainController::ShowOnlyCurrentView() {
  // Hide reaches the other views on every switch, even those already hidden, so a view's Hide must
  // bear being repeated.
  for (const auto& [type, view] : _mainControllers) type == curUIType ? view->Show() : view->Hide();
}

void UIHomeMainController::RefreshAsmrEntry() {
  const Ref<Node> button = Child(kAsmr);
  // For this country the button itself is switched off and the figure and reminder are left
  // untouched. Otherwise it is the button's parent that is switched.
  if (StorageManager::GetStorage<StorageCommon>()->Country() == "CN") return button->SetActive(false);
  button->Parent()->SetActive(curUIType == UIType::Home && IsRegistered(GameMode::Asmr));
  ModeOf(GameMode::Asmr).RefreshLobbyFigure(*button->Child("Girl"));
  // The reminder waits for the AsmrEnter guide, so it does not compete with the guide that
  // introduces the entry.
  RefrshAsmrReminder(ModeOf(GameMode::Asmr).NeedsLobbyReminder() &&
                     GuideSubSystem::Instance().isFinished(GuideTrigger::AsmrEnter));
}

void UIHomeMainController::RefreshTabs() {
  constexpr int kTwoGamesGroup = 1;
  // The room and the album count as inner views of the tile home: its tab stays selected, and the
  // back button takes the place of the bottom group and the settings.
  const bool isInsideTileHome = curUIType == UIType::Theme || curUIType == UIType::Room;
  // The mode being in the game is not enough: players in test group 1 get neither form of the
  // triple-match tab.
  const bool hasTripleMatch =
      IsRegistered(GameMode::TripleMatch) && GlobalABTest::Instance().GamesTypeABTestGroup != kTwoGamesGroup;
  Child(kScrewTab)->SetActive(HasScrewMode() && curUIType != UIType::SMHome);
  Child(kScrewTabSelected)->SetActive(curUIType == UIType::SMHome);
  Child(kTileTab)->SetActive(curUIType != UIType::Home);
  Child(kTileTabSelected)->SetActive(curUIType == UIType::Home || isInsideTileHome);
  Child(kTripleMatchTab)->SetActive(hasTripleMatch && curUIType != UIType::TMHome);
  Child(kTripleMatchTabSelected)->SetActive(hasTripleMatch && curUIType == UIType::TMHome);
  Lobby::SetText(*Child(kTripleMatchShortcut), "DecorationText", std::to_string(ModeOf(GameMode::TripleMatch).Level()));

  Child(kBackHome)->SetActive(isInsideTileHome);
  Child(kBottom)->SetActive(!isInsideTileHome);
  Child(kSettings)->SetActive(!isInsideTileHome);
  Child(kRoomsGroup)->SetActive(curUIType == UIType::Room);
}

// The result is used without a null check by SwitchUI and the weekly functions, so the SMHome view
// must stay registered even where the screw mode is not in the game.
Ref<Main_SMHomeController> UIHomeMainController::ScrewHome() const {
  return GetMainController(UIType::SMHome).As<Main_SMHomeController>();
}

Ref<SuperMainController> UIHomeMainController::GetAuxController(AuxUIType type) {
  return mainController ? mainController->_auxiliaryControllers.ValueOr(type) : nullptr;
}

// The type only decides whether there is an answer. The node returned is the lobby's own, the same
// for each view that exists.
Ref<Node> UIHomeMainController::GetMainToggleTransform(UIType type) {
  return mainController && mainController->GetMainController(type) ? mainController->GetNode() : nullptr;
}

void UIHomeMainController::UpdateAuixControllers() {
  if (!mainController) return;
  for (const auto& [type, bar] : mainController->_auxiliaryControllers) bar->Show();
}

void UIHomeMainController::UpdateWeeklyChallenge() {
  if (mainController) mainController->ScrewHome()->UpdateWeeklyChallenge();
}

void UIHomeMainController::PlaySMWeeklyChallengeResAnim() {
  if (mainController) mainController->ScrewHome()->PlayWeeklyChallengeResAnim();
}

Routine UIHomeMainController::HandleWeeklyChallenge() {
  return ModeOf(GameMode::Screw).MoveWeeklyProgress(ScrewHome()->WeeklyChallengeWidget());
}

// Falls back to the lobby's own node when the window has no animation layer, so flights still have
// a parent.
Ref<Node> UIHomeMainController::GetAnimationParent() const {
  const Ref<Node> layer = Find(kAnimation);
  return layer ? layer : GetNode();
}

Ref<Node> UIHomeMainController::GetRootTransform() { return mainController ? mainController->Child("Root") : nullptr; }

void UIHomeMainController::PlayUnLockRoomEffect(float delay) {
  constexpr float kLifeSeconds = 5;
  if (!mainController) return;
  // The prefab is loaded and Root looked up when the delay ends, not at the call. With a delay of
  // 2 seconds the effect appears at 2 and is destroyed at about 7.
  mainController->CallAfter(delay, [] {
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Effects/vfx_Unlock_001");
    if (!layout) return;
    const Ref<Node> effect = layout->Instantiate(GetRootTransform());
    effect->SetAsFirstSibling();
    effect->DestroyAfter(kLifeSeconds);
  });
}

void UIHomeMainController::SceneBlurEnabel(bool enabled) {
  Camera* camera = Camera::Main();
  // Switching off clears whatever effect the main camera carries, not just the blur.
  if (mainController && camera) camera->SetEffect(enabled ? Material::Shared("Blur") : nullptr);
}

}  // namespace velmora
