/*
 * Runs the calendar window: a grid of day cells, a picture made of pieces, the buttons for the
 * selected day, and the box shown after a victory. The selection is kept in DailyChallengeManager:
 * a pressed cell sets it there, and the cells and the window redraw on the kSelectRefresh event.
 * Opening chooses a group, and RefreshGroup refills the same cells and loads that group's picture.
 * When the window is opened with a won row, that row's piece is held back, announced as a reward,
 * flown from its cell to the picture and only then revealed.
 */
#include "liveops/daily/challenge/challenge_views.h"

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/challenge_configs_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/core/numbers.h"
#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_screen.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/skin_data_model.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "shop/window/ui_shop_main_controller.h"
#include "storage/records/storage_m3_game.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kDayGroup = "Root/WindowsGroup/MiddleGroup/DayGroup";
constexpr auto kJigsawPoint = "Root/WindowsGroup/TopGroup/JigsawPoint";
constexpr auto kButtons = "Root/WindowsGroup/ButtonsGroup";
constexpr auto kPieceEffect = "Prefabs/Effects/vfx_Calendar_xingxing";
constexpr auto kTrailEffect = "Prefabs/Effects/vfx_Trail_2";
constexpr auto kClick = "sfx_button_m";

DailyChallengeManager& Calendar() { return DailyChallengeManager::Instance(); }
ChallengeConfigsManager& Configs() { return ChallengeConfigsManager::Instance(); }
Game::EventDispatcher& UiEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }
void Click() { AudioManager::Instance().PlaySound(kClick); }

int PassedLevels() { return LevelGroupSystem::Instance().GetPassedLevelCount(); }

// Gives null when the layout can't be loaded, so callers that use the copy test it first.
Ref<Node> LoadCopy(std::string_view path, Node* parent) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  return layout ? layout->Instantiate(parent) : nullptr;
}

// Rows are matched by id, not by pointer. A null list means that nothing is pending.
bool IsPending(const ChallengeRows* pending, const TableDailyChallengeConfig& row) {
  return pending && std::ranges::any_of(*pending, [&](const auto& other) { return other && other->id == row.id; });
}

Ref<UIDailyChallengeMainController> OpenCalendar(const Args& args) {
  return UIManager::Instance()
      .OpenWindow(UINameConst::UIDailyChallenge, /*isPop=*/true, args)
      .As<UIDailyChallengeMainController>();
}

}  // namespace

// ---- The picture ----

void UIDailyChallengePicsNodeController::Awake() {
  // Children with "pfx" in their names mark the places where Show puts an effect.
  for (const auto& child : OwnNode().Children()) {
    if (child->Name().find("pfx") != std::string::npos) _pfxTransList.push_back(child);
  }
}

void UIDailyChallengePicsNodeController::Refresh(const RowPtr<TableDailyChallengeConfig>& row,
                                                 const ChallengeRows* pending) {
  // The list is emptied before its effects are destroyed, so a refresh clears what an earlier Show
  // left behind and doesn't touch it twice.
  for (const auto& effect : std::exchange(_pfxList, {})) {
    if (effect) effect->Destroy();
  }
  _config = row;
  // A row that names no piece leaves the node's visibility as it was.
  if (!row || row->unlockNode.empty()) return;
  // A pending piece stays hidden although its day is already won, because PlayShow is to reveal it
  // at the end of the flight.
  SetActive(Calendar().IsPassChallengeLevel(row.get()) && !IsPending(pending, *row));
}

void UIDailyChallengePicsNodeController::PlayShow(Action<> complete) {
  // The piece was hidden by Awake or Refresh, so it is switched on before its appearance is
  // played.
  SetActive(true);
  StartRoutine(Show(std::move(complete)));
}

Routine UIDailyChallengePicsNodeController::Show(Action<> complete) {
  // A piece with no marked places gets a single effect on its own node.
  if (_pfxTransList.empty()) {
    if (const auto effect = LoadCopy(kPieceEffect, GetNode().Get())) _pfxList.push_back(effect);
  }
  for (const auto& anchor : _pfxTransList) {
    if (const auto effect = LoadCopy(kPieceEffect, anchor.Get())) _pfxList.push_back(effect);
  }
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "appear", {}, {}, /*isPlaySound=*/true);
  // The callback comes after the animation, so a caller that counts pieces counts them when they
  // are fully shown.
  if (complete) complete();
}

void UIDailyChallengePicsController::Awake() {
  const Ref<Node> root = Child("NodeRoot");
  for (const auto& piece : root->Children()) {
    // The node's name is the key that a row's unlockNode is looked up by. Pieces start hidden, and
    // one that no row names stays hidden.
    _nodeDict[piece->Name()] = piece->GetOrAdd<UIDailyChallengePicsNodeController>();
    piece->SetActive(false);
  }
}

void UIDailyChallengePicsController::Refresh(const RowPtr<DailyChallengeGroupData>& group,
                                             const ChallengeRows* pending) {
  _groupData = group;
  if (!group) return;
  for (const auto& row : group->ChallengeConfigs()) {
    if (row->unlockNode.empty()) continue;
    if (const auto node = GetNodeControllerById(row->unlockNode)) {
      node->Refresh(row, pending);
    } else {
      // A row whose piece is missing from the picture is only logged; the remaining rows are still
      // refreshed.
      DebugUtil::LogError("{0} -> {1} : {2} is not found!", group->GroupConfig()->id, row->id, row->unlockNode);
    }
  }
}

Ref<UIDailyChallengePicsNodeController> UIDailyChallengePicsController::GetNodeControllerById(
    const std::string& name) const {
  const auto found = _nodeDict.find(name);
  return found == _nodeDict.end() ? nullptr : found->second;
}

// ---- A day ----

void UIDailyChallengeDayController::Awake() {
  UiEvents().AddEvent(DailyChallengeManager::kSelectRefresh,
                      Bind(this, &UIDailyChallengeDayController::OnSelectRefresh));
  Lobby::OnClick(OwnNode(), "Root", Guard(this, [this] {
                   Click();
                   // An empty cell has no row, so a press on it leaves the selection alone.
                   if (_challengeConfig) Calendar().SetSelect(_challengeConfig->id);
                 }));
}

void UIDailyChallengeDayController::Start() {
  const auto tip = Child<Canvas>("Root/Tip");
  const auto window = UIDailyChallengeMainController::MainController;
  // The tip has a canvas of its own, sorted one above the window's: a window at 100 puts it at
  // 101. Without a window or a canvas the tip keeps its layout order.
  if (tip && window && window->canvas) tip->SetSortingOrder(window->canvas->SortingOrder() + 1);
}

void UIDailyChallengeDayController::OnDestroy() {
  // The handler is removed with the same key and binding that Awake added, so the dispatcher
  // doesn't keep calling a destroyed cell.
  UiEvents().RemoveEvent(DailyChallengeManager::kSelectRefresh,
                         Bind(this, &UIDailyChallengeDayController::OnSelectRefresh));
}

void UIDailyChallengeDayController::Init() {
  // Cells are reused for every month. Clearing the row makes RefreshState stop early if a
  // selection event reaches a cell that is now blank.
  _challengeConfig = nullptr;
  Child("Root")->SetActive(false);
}

void UIDailyChallengeDayController::Refresh(RowPtr<TableDailyChallengeConfig> row) {
  _challengeConfig = std::move(row);
  Child("Root")->SetActive(_challengeConfig != nullptr);
  if (!_challengeConfig) return;
  const std::string day = std::to_string(ChallengeDays::DayOf(_challengeConfig->id));
  // The day number is written into every state's text here, so RefreshState only decides which of
  // them are visible.
  for (const auto state : {"Miss", "Today", "Chose", "Jigsaw", "Lock", "Complete"})
    Child<LocalizeTextMeshProUGUI>(fmt::format("Root/{}/Text", state))->SetText(day);
  RefreshState();
}

void UIDailyChallengeDayController::ShowNumber(std::string_view state, bool show) {
  Child(fmt::format("Root/{}/Text", state))->SetActive(show);
}

void UIDailyChallengeDayController::RefreshState() {
  // Everything is switched off first, so nothing from the previous row or selection remains, and
  // the method can be called again at will.
  for (const auto state : {"Miss", "Lock", "Today", "Chose", "Jigsaw", "Reward", "Complete", "Tip"})
    Child(fmt::format("Root/{}", state))->SetActive(false);
  if (!_challengeConfig) return;
  DailyChallengeManager& calendar = Calendar();
  const TableDailyChallengeConfig& row = *_challengeConfig;
  // A day that holds a piece shows the Jigsaw layer in place of the Miss and Lock layers.
  const bool piece = !row.unlockNode.empty();
  const bool missed = calendar.IsLevelMiss(row.id);
  const bool locked = calendar.IsLevelLock(row.id);
  const bool today = calendar.IsLevelTaday(row.id);
  const bool selected = calendar.IsSelected(row);
  const bool won = calendar.IsPassChallengeLevel(&row);
  const bool finished = calendar.IsChallengeBoxRewarded(&row);

  Child("Root/Miss")->SetActive(missed && !piece);
  Child("Root/Lock")->SetActive(locked && !piece);
  Child("Root/Today")->SetActive(today);
  Child("Root/Chose")->SetActive(selected);
  Child("Root/Jigsaw")->SetActive(piece);
  Child("Root/Reward")->SetActive(won && !locked);
  Child("Root/Complete")->SetActive(won && !locked);
  Child("Root/Complete/Lock")->SetActive(false);
  Child("Root/Complete/UnLock")->SetActive(won);
  // The tip with the key count belongs to today's cell and goes once the day is won.
  const bool tip = today && !won;
  Child("Root/Tip")->SetActive(tip);
  if (tip) {
    Child<LocalizeTextMeshProUGUI>("Root/Tip/Text")->SetText(std::to_string(calendar.GetCurDayKeys()));
    Child<Image>("Root/Tip/Icon")->SetSprite(UserData::GetResourceIcon(ResourceId::Key, ResourceSubType::Big));
  }

  // Several layers can be on at once, so these rules choose which of them print the number. Take a
  // plain, past day that is won and has its box rewarded: unselected, the Complete layer prints
  // it; once selected, Complete hides its number and Chose prints it instead.
  ShowNumber("Chose", !piece);
  ShowNumber("Miss", !finished);
  ShowNumber("Lock", locked || !finished);
  ShowNumber("Today", today && !piece);
  ShowNumber("Complete", !piece && finished && !today && !selected);
  if (!row.jigsawIcon.empty()) {
    // When the manager has no icon for the day, the sprite already on the node stays.
    if (const SpritePtr icon = calendar.GetNodeIcon(row.id)) Child<Image>("Root/Jigsaw/Icon")->SetSprite(icon);
  }
}

// ---- A flying piece ----

Ref<UIDailyChallengeEffectController> UIDailyChallengeEffectController::CreateAndMove(
    int challengeId, Node& layer, UIDailyChallengeDayController& cell, UIDailyChallengePicsNodeController& node,
    Action<> complete) {
  // The cell's own piece stays in place and a copy flies. The copy is put under the given layer
  // and then set to the original's position, so it starts exactly over the cell.
  const Ref<Node> copy = cell.GetJigsawNode()->Clone(&layer);
  copy->SetPosition(cell.GetJigsawNode()->Position());
  const Ref<UIDailyChallengeEffectController> flight = copy->Add<UIDailyChallengeEffectController>();
  flight->_challengeId = challengeId;
  const Vec3 target = node.OwnNode().Position();
  // The routine goes on after this call returns, so it is given counted references taken from the
  // nodes and a target position by value, not the plain references passed in.
  flight->StartRoutine(flight->Fly(node.GetNode()->Get<UIDailyChallengePicsNodeController>(),
                                   cell.GetNode()->Get<UIDailyChallengeDayController>(), target, std::move(complete)));
  return flight;
}

Routine UIDailyChallengeEffectController::Fly(Ref<UIDailyChallengePicsNodeController> node,
                                              Ref<UIDailyChallengeDayController> cell, Vec3 target, Action<> complete) {
  constexpr float kFlightSeconds = 0.8f;
  // The trail is a child of the copy, so it moves with it and goes when the copy is destroyed.
  LoadCopy(kTrailEffect, GetNode().Get());
  if (cell) cell->RefreshState();
  co_await Tweens::Move(GetNode(), target, kFlightSeconds);
  // The picture may have been replaced during the flight. The callback still has to run then, or
  // whoever waits for this piece would wait forever.
  if (node) {
    node->PlayShow(std::move(complete));
  } else if (complete) {
    complete();
  }
  // The copy stays one frame longer so that the revealed piece can take its place without a gap.
  // Destroying it comes last because this routine runs on that very node.
  co_await NextFrame();
  OwnNode().Destroy();
}

// ---- The box of a victory ----

void UIDailyChallengeBoxController::Awake() {
  _animated = Find("Root/GiftGroup");
  // The box is found with or without a "Root" node above it, so both layouts work with the same
  // component.
  if (!_animated) _animated = Find("GiftGroup");
  Ref<Node> rewards = Find("Root/GiftGroup/RewardGroup");
  if (!rewards) rewards = Find("GiftGroup/RewardGroup");
  if (rewards) _images = rewards->GetAllInChildren<Image>(/*includeInactive=*/true);
}

// Does nothing until RefreshInGameVictory has supplied a group; after that, whichever comes first,
// this or the timer, fills the box.
void UIDailyChallengeBoxController::OnEnable() { ShowStep(); }

void UIDailyChallengeBoxController::Refresh(int groupId) {
  const Ref<Animator> animator = _animated ? _animated->Get<Animator>() : nullptr;
  if (animator) animator->TryPlay("normal");
  if (_images.empty()) return;
  // The icons are rebuilt only when the group changes, while the animation restarts on every call.
  if (groupId != _curGroupId) {
    _curGroupId = groupId;
    // Coins go on every image first and tile faces then cover as many as there are. With five
    // images and three tiles, the first three show faces and the last two keep the coin.
    for (const auto& image : _images) image->SetSprite(UserData::GetResourceIcon(ResourceId::Coin));
    if (const auto page = Configs().GetCollectionDataByGroupId(groupId)) {
      for (size_t i = 0; i < std::min(page->tileList.size(), _images.size()); ++i)
        _images[i]->SetSprite(SkinDataModel::Instance().GetTileSprite(page->tileList[i]));
    }
  }
  // The opening is played only while the box is active in the scene.
  if (OwnNode().ActiveInHierarchy()) StartRoutine(Opening());
}

Routine UIDailyChallengeBoxController::Opening() {
  constexpr float kOpeningDelay = 0.3f;
  co_await Seconds(kOpeningDelay);
  if (_animated) {
    if (const auto animator = _animated->Get<Animator>()) animator->TryPlay("opening");
  }
}

void UIDailyChallengeBoxController::RefreshInGameVictory(int groupId) {
  constexpr float kShowDelay = 0.1f;
  // The group is stored before the timer starts, so ShowStep can also use it if the box is enabled
  // within the delay.
  _curTmpGroupId = groupId;
  _isInGame = true;
  CallAfter(kShowDelay, Guard(this, [this] { ShowStep(); }));
}

void UIDailyChallengeBoxController::ShowStep() {
  // Group ids of zero or below count as not set. Once the box has been filled by this path, later
  // calls return here.
  if (!_isInGame || _isRefresh || _curTmpGroupId <= 0) return;
  _isRefresh = true;
  Refresh(_curTmpGroupId);
}

// ---- The window ----

bool UIDailyChallengeMainController::CanShowUIFirist() {
  // This both asks and acts: true means that the calendar has been opened. The count of passed
  // levels must equal the unlock level, not just reach it: with an unlock level of 20, a player
  // who has passed 21 gets false here.
  DailyChallengeManager& calendar = Calendar();
  if (!calendar.IsDailyChallengeEnable() || PassedLevels() != calendar.UnlockLevel() || !calendar.IsCanPopUI())
    return false;
  calendar.RecordCurDayPopState();
  OpenCalendar({});
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventCalendarGuideAppear, std::to_string(PassedLevels()));
  return true;
}

bool UIDailyChallengeMainController::CanShowUIVictory() {
  DailyChallengeManager& calendar = Calendar();
  const auto& level = LevelDataModel::Instance();
  // The result is tested for null before its victory flag is read, so a challenge without a result
  // doesn't open the calendar.
  if (!calendar.IsDailyChallengeEnable() || !level.IsLevelEnum(LevelEnum::Challenge) || !level.LevelResult ||
      !level.LevelResult->victory)
    return false;
  const auto row = Configs().GetChallengeConfig(calendar.CurChallengeId);
  if (row && !row->unlockNode.empty()) {
    // Passing the row as the second argument is what makes OnOpenWindow announce and fly the
    // piece.
    OpenCalendar({calendar.CurGroupId, row});
    return true;
  }
  // A day without a piece opens the calendar only while its box is still unrewarded, and passes
  // the group alone.
  if (calendar.IsChallengeBoxRewarded(calendar.CurChallengeId)) return false;
  OpenCalendar({calendar.CurGroupId});
  return true;
}

// Works like CanShowUIFirist but puts no condition on the number of passed levels.
bool UIDailyChallengeMainController::CanShowUI() {
  DailyChallengeManager& calendar = Calendar();
  if (!calendar.IsDailyChallengeEnable() || !calendar.IsCanPopUI()) return false;
  calendar.RecordCurDayPopState();
  OpenCalendar({});
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventCalendarGuideAppear, std::to_string(PassedLevels()));
  return true;
}

void UIDailyChallengeMainController::PrivateAwake() {
  using Self = UIDailyChallengeMainController;
  // The reference is set before the cells are made, because each cell reads it in Start to sort
  // its tip.
  MainController = GetNode()->Get<Self>();
  UiEvents().AddEvent(DailyChallengeManager::kSelectRefresh, Bind(this, &Self::OnSelectRefresh));
  OnClick("Root/WindowsGroup/TopGroup/LastButton", [this](Ref<Node>) { OnPrevClick(); }, false);
  OnClick("Root/WindowsGroup/TopGroup/NextButton", [this](Ref<Node>) { OnNextClick(); }, false);
  OnClick(fmt::format("{}/ButtonPlay", kButtons), [this](Ref<Node>) { OnPlayClick(); }, false);
  OnClick(fmt::format("{}/CoinOpen/ButtonCoinOpen", kButtons), [this](Ref<Node>) { OnClickBuy(); }, false);
  OnClick("Root/TopGroup/ButtonClose", [this](Ref<Node>) { OnCloseClick(); }, false);
  // The close bar sits below a notched screen's unsafe top.
  CommonUtils::NotchAdapte(Child("Root/TopGroup").Get());
  Child(fmt::format("{}/ButtonPlay", kButtons))->SetActive(false);
  for (const auto group : {"AdPlay", "AdOpen"}) Child(fmt::format("{}/{}", kButtons, group))->SetActive(false);
  Child<LocalizeTextMeshProUGUI>(fmt::format("{}/CoinOpen/ButtonCoinOpen/Text", kButtons))
      ->SetText(Configs().GetChallengeGlobalConfigValue("UnlockDataCoins"));

  const Ref<Node> grid = Child(kDayGroup);
  const Ref<Node> day = grid->Find("Day");
  if (!day) {
    DebugUtil::LogError("day template is null !");
    // Without the template there are no cells, and RefreshGroup's loop over them then has nothing
    // to fill.
    return;
  }
  day->SetActive(false);
  // 42 slots are six weeks of seven, enough for any month: 31 days that begin in the last column,
  // slot 6, end in slot 36.
  for (int i = 0; i < DayMax; ++i) {
    const Ref<Node> cell = day->Clone(grid.Get());
    cell->SetName(fmt::format("Day{}", i));
    // The template was switched off just before, so each copy is switched on explicitly.
    cell->SetActive(true);
    _dayList.push_back(cell->GetOrAdd<UIDailyChallengeDayController>());
  }
}

void UIDailyChallengeMainController::OnDestroy() {
  UiEvents().RemoveEvent(DailyChallengeManager::kSelectRefresh,
                         Bind(this, &UIDailyChallengeMainController::OnSelectRefresh));
  // The shared reference is cleared only if it still points here, so a newer window that has
  // replaced it isn't lost.
  if (MainController.Get() == this) MainController = nullptr;
  UIWindowController::OnDestroy();
}

// The arguments choose the mode: none is a plain opening, a group id opens that group, and a group
// id with a row also announces that row's piece.
void UIDailyChallengeMainController::OnOpenWindow(const Args& args) {
  MainController = GetNode()->Get<UIDailyChallengeMainController>();
  // The window can be closed without being destroyed, so what the last visit left is reset here.
  // Without clearing _closing, the play and close buttons would stay dead on the next opening.
  _unlockChallengeDatas.clear();
  _closing = false;
  const bool plain = args.Size() == 0;
  // The manager's date is updated before its current group is read.
  Calendar().UpdateCurDateTime(plain);
  int groupId = Calendar().CurGroupId;
  if (!plain) {
    groupId = args.GetOr<int>(0, groupId);
    Calendar().SetCurDayChallenge(groupId);
    if (args.Size() > 1) {
      if (auto row = args.GetOr<RowPtr<TableDailyChallengeConfig>>(1, nullptr)) _unlockChallengeDatas.push_back(row);
    }
  }
  _curSelectGroupIdx = Configs().GetGroupIndex(groupId);
  // The pending rows must already be in place, since this call draws the picture and has to know
  // which pieces to hold back.
  RefrsshNavigation(plain);
  StartRoutine(AnnouncePieces());
  RefreshButtons();
}

void UIDailyChallengeMainController::RefrsshNavigation(bool needUpdate) {
  const int groups = static_cast<int>(Configs().GroupDatas().size());
  Child("Root/WindowsGroup/TopGroup/LastButton")->SetActive(_curSelectGroupIdx > 0);
  Child("Root/WindowsGroup/TopGroup/NextButton")
      ->SetActive(_curSelectGroupIdx < groups - 1 && Calendar().IsDateTimeLess(_curSelectGroupIdx));
  RefreshGroup(needUpdate);
}

void UIDailyChallengeMainController::RefreshGroup(bool needUpdate) {
  // The cells are about to stand for other days, so the old ids must not lead to them any more.
  _dayItemDict.clear();
  const auto& groups = Configs().GroupDatas();
  if (groups.empty()) return;
  // The index is forced into range: with 12 groups, -1 gives the first and 15 gives the last.
  _groupData = groups[std::clamp<int>(_curSelectGroupIdx, 0, std::ssize(groups) - 1)];
  const auto& group = *_groupData->GroupConfig();
  // The manager's group is set before the cells are drawn, because each cell asks it whether its
  // day is selected.
  Calendar().SetSelectGroup(group.id, needUpdate);

  const auto& days = _groupData->ChallengeConfigs();
  size_t next = 0;
  for (int i = 0; i < std::ssize(_dayList); ++i) {
    const auto& cell = _dayList[i];
    cell->Init();
    // Walks slots and rows together: a row waits until the slot's column equals its week value. If
    // the first row has 3, slots 0 to 2 stay blank and slot 3 takes it; a row with 0 then lands in
    // slot 7. This relies on the rows being in date order with values from 0 to 6.
    if (next < days.size() && days[next]->week == i % 7) {
      cell->Refresh(days[next]);
      _dayItemDict[days[next]->id] = cell;
      ++next;
    }
  }
  RefreshButtons();
  if (!group.titleKey.empty()) {
    Child<LocalizeTextMeshProUGUI>("Root/WindowsGroup/TopGroup/TextTitle")->SetTerm(group.titleKey);
  }

  const Ref<Node> point = Child(kJigsawPoint);
  point->DestroyChildren();
  // The old picture's controller is dropped before loading, so a picture that fails to load leaves
  // null here, which PlayUnlockAction checks for.
  _picController = nullptr;
  const Ref<Node> picture = LoadCopy(fmt::format("{}/{}", group.assetDeepPath, group.picPrefab), point.Get());
  if (!picture) return;
  _picController = picture->GetOrAdd<UIDailyChallengePicsController>();
  _picController->Refresh(_groupData, &_unlockChallengeDatas);
}

void UIDailyChallengeMainController::RefreshButtons() {
  DailyChallengeManager& calendar = Calendar();
  const int id = calendar.CurChallengeId;
  // OnClickBuy buys this remembered id, the one the visible buttons were drawn for.
  curSelectData = id;
  const bool selected = id >= 1;
  const bool bought = calendar.IsBought(id);
  const bool locked = calendar.IsLevelLock(id);
  const bool won = calendar.IsPassChallengeLevel(id);
  const bool boxOpened = calendar.IsChallengeBoxRewarded(id);
  // A day can be played if it is today or has been bought, and is neither locked nor won. For an
  // unlocked past day that isn't won, this is false and the coin button below appears, provided
  // its box is unrewarded; once bought, the play button replaces it.
  const bool play = selected && !locked && !won && (calendar.IsLevelTaday(id) || bought);
  const auto button = [this](std::string_view name) { return Child(fmt::format("{}/{}", kButtons, name)); };
  button("ButtonPlay")->SetActive(play);
  button("CoinOpen/ButtonCoinOpen")->SetActive(selected && !bought && !won && !locked && !boxOpened && !play);
  button("CoinOpen/ButtonCoinOpenLoading")->SetActive(false);
  button("ButtonLocked")->SetActive(selected && locked);
  button("ButtonComplete")->SetActive(selected && won && !locked);
  for (const auto group : {"AdPlay", "AdOpen"}) button(group)->SetActive(false);
  if (play) {
    Child<LocalizeTextMeshProUGUI>(fmt::format("{}/ButtonPlay/Text", kButtons))
        ->SetText(LocalizationManager::Instance().GetLocalizedStringWithFormat("UI_button_play_daily",
                                                                               calendar.GetLevelInfoStr(id)));
  }
}

void UIDailyChallengeMainController::OpenEnergyWindow() {
  UIManager::Instance().OpenHomeWindow(UINameConst::UIBuyEnergy, {false});
}

void UIDailyChallengeMainController::OnPlayClick() {
  Click();
  // Energy is checked here and in OnClickBuy, not in GoChallenge, so any new caller of GoChallenge
  // has to check it first.
  if (EnergyModel::Instance().IsEnergyEmpty()) return OpenEnergyWindow();
  GoChallenge();
}

void UIDailyChallengeMainController::GoChallenge() {
  // The first call sets the flag and goes on; a second press during the closing animation finds it
  // set and stops, so the scene change starts once.
  if (std::exchange(_closing, true)) return;
  const int challengeId = Calendar().CurChallengeId;
  // The id is copied into the callback, which doesn't capture the window because it runs at the
  // end of closing.
  CloseWithAnimator([challengeId] {
    SceneFsm::Instance().TransitionGame(LevelEnum::Challenge);
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventCalendarGuideTap, std::to_string(PassedLevels()),
                                            std::to_string(challengeId),
                                            Calendar().IsLevelTaday(challengeId) ? "1" : "0");
  });
}

void UIDailyChallengeMainController::OnClickBuy() {
  Click();
  // A price that is missing or no number buys nothing: the day stays as it is, and no coins are taken.
  const auto price = Calendar().MissedDayPrice();
  if (!price) {
    DebugUtil::LogError("a missed day has no price: UnlockDataCoins is '{0}'",
                        Configs().GetChallengeGlobalConfigValue("UnlockDataCoins"));
    return;
  }
  // Too few coins leads to the shop, with the calendar closed but not destroyed. The day isn't
  // marked and nothing is spent.
  if (UserData::Instance().GetRes(ResourceId::Coin) < *price) {
    UIShopMainController::OpenShopUI(true, "Coin");
    UIManager::Instance().CloseWindow(UINameConst::UIDailyChallenge, /*destroy=*/false);
    return;
  }
  Calendar().SetPassDayCoinBuy(curSelectData);
  UserData::Instance().CosumeRes(ResourceId::Coin, *price, ItemChangeReason::BuyEnergy);
  LevelGroupSystem& levels = LevelGroupSystem::Instance();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventCalendarGuideAppear, std::to_string(PassedLevels()),
                                          std::to_string(levels.GetCurLevelID()),
                                          std::to_string(levels.CurrentLevelGroup()));
  // Listeners are told only after both the day and the coins have changed, so what they read is up
  // to date.
  EventDispatcher::Instance().DispatchEvent(EventEnum::RoomSwtich);
  EventDispatcher::Instance().DispatchEvent(EventEnum::UserDataUpdate);
  // With energy left, the bought day starts at once. Otherwise the energy window replaces the
  // calendar, and the day is already marked as bought.
  if (!EnergyModel::Instance().IsEnergyEmpty()) return GoChallenge();
  OpenEnergyWindow();
  UIManager::Instance().CloseWindow(UINameConst::UIDailyChallenge, /*destroy=*/false);
}

void UIDailyChallengeMainController::Navigate(int step) {
  Click();
  const int groups = static_cast<int>(Configs().GroupDatas().size());
  // The upper bound is kept at zero or more, since std::clamp needs it not to be below the lower
  // one even when there are no groups. At index 11 of 12 groups, a step of 1 stays at 11.
  _curSelectGroupIdx = std::clamp(_curSelectGroupIdx + step, 0, std::max(groups - 1, 0));
  RefrsshNavigation(true);
}

void UIDailyChallengeMainController::OnPrevClick() { Navigate(-1); }

void UIDailyChallengeMainController::OnNextClick() { Navigate(1); }

void UIDailyChallengeMainController::OnCloseClick() {
  Click();
  // Shares its flag with GoChallenge, so a close and a start can't both run.
  if (std::exchange(_closing, true)) return;
  CloseWithAnimator();
}

// Finds only days of the group now in the grid; any other id gives null.
UIDailyChallengeDayController* UIDailyChallengeMainController::DayOf(int challengeId) const {
  const auto found = _dayItemDict.find(challengeId);
  return found == _dayItemDict.end() ? nullptr : found->second.Get();
}

Routine UIDailyChallengeMainController::AnnouncePieces() {
  constexpr float kBeforeAnnouncing = 0.6f;
  // A plain opening has no pending rows and never blocks touches.
  if (_unlockChallengeDatas.empty()) co_return;
  ResList pieces;
  for (const auto& row : _unlockChallengeDatas) pieces.emplace_back(ResourceId::Jigsaw, row->id);
  // Touches are blocked only for the short wait, so the player can't change the month before the
  // reward appears. The block is given back first because the reward window needs touches.
  UIRoot::Instance().AddTouchBlock();
  co_await Seconds(kBeforeAnnouncing);
  UIRoot::Instance().RemoveTouchBlock();
  CommonGetRewardController::Show(pieces, /*isOnlyUI=*/true, Guard(this, [this] { PlayUnlockAction(); }));
}

void UIDailyChallengeMainController::PlayUnlockAction() {
  // This block lasts for the whole flight, so each way out of the method has to lead to exactly
  // one removal.
  UIRoot::Instance().AddTouchBlock();
  struct Flight {
    int challengeId;
    Ref<UIDailyChallengePicsNodeController> node;
    Ref<UIDailyChallengeDayController> cell;
  };
  std::vector<Flight> flights;
  // Taking the list empties it, so a later month change no longer treats these pieces as pending
  // and shows them normally.
  for (const auto& row : std::exchange(_unlockChallengeDatas, {})) {
    const auto node = _picController ? _picController->GetNodeControllerById(row->unlockNode) : nullptr;
    UIDailyChallengeDayController* cell = DayOf(row->id);
    // A flight needs both ends: the piece in the loaded picture and the day's cell in the grid.
    if (node && cell) flights.push_back({row->id, node, cell->GetNode()->Get<UIDailyChallengeDayController>()});
  }
  // With nothing to fly, no callback would ever come, so the block is lifted here.
  if (flights.empty()) return UIRoot::Instance().RemoveTouchBlock();
  // The block is lifted when the last piece has landed, whether or not the window is still there.
  const auto left = std::make_shared<int>(static_cast<int>(flights.size()));
  const Ref<Node> layer = Child("Root/WindowsGroup");
  for (const Flight& flight : flights) {
    UIDailyChallengeEffectController::CreateAndMove(flight.challengeId, *layer, *flight.cell, *flight.node, [left] {
      // The counter is shared by all callbacks and outlives this method. With two flights it goes
      // from 2 to 1 at the first and to 0 at the second, which lifts the block.
      if (--*left == 0) UIRoot::Instance().RemoveTouchBlock();
    });
  }
}

}  // namespace velmora
