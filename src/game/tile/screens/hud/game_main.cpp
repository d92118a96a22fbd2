#include "game/tile/screens/hud/game_main.h"

#include <algorithm>
#include <utility>

#include "economy/core/resource_id.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/utils/common_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/base/target_counter.h"
#include "game/tile/screens/hud/props_button.h"
#include "game/tile/screens/hud/star_chest.h"
#include "game/tile/screens/victory/victory_window.h"
#include "ui/localization/duration_texts.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace LevelScreens;

namespace {

constexpr int64_t kTickMilliseconds = 1000;

bool IsTimedLevel() {
  constexpr int kTimed = 1;
  const auto row = Level().CurrLevel();
  return row && row->type == kTimed;
}

bool HasTwoLayouts() {
  const auto row = Level().CurrLevel();
  return row && row->layout2 > 0;
}

// A point of the interface's world in the board's, where the board's camera shows it.
Vec3 OnBoard(Vec3 point) {
  const Vec3 viewport = UIRoot::Instance().mUICamera->WorldToViewportPoint(point);
  return M3GameManager::Instance().sceneCameras->ViewportToWorldPoint(viewport);
}

}  // namespace

void UIGameMainController::PrivateAwake() {
  isPlayDefaultAudio = false;
  _topGroup = Child("Root/TopGroup");
  _propRow = Child("Root/BottomGroup/ButtonsGroup/Buttons");
  collectBannerTr = Child("Root/BottomGroup/CollectionBanner");
  OnClick("Root/TopGroup/StopButton", Bind(this, &UIGameMainController::OnBtnPause), false);
  SetUpPropButtons();

  const auto starChest = _topGroup->Child("GiftGroup")->GetOrAdd<UIGameMainStarChest>();
  starChest->Init();
  starChest->SetActive(false);

  _goldGroup = _topGroup->Child("GroupMoney/GroupGold");
  _targetController = _topGroup->Child("GroupCollect/GroupCollect")->GetOrAdd<UIGameTargetController>();
  _targetKeyController = _topGroup->Child("GroupCollect/GroupKey")->GetOrAdd<UIGameTargetController>();
  _targetCoinController = _topGroup->Child("GroupCollect/GroupCoin")->GetOrAdd<UIGameTargetController>();
  _dungeonPoint = _topGroup->Child("e_FlowerDungeon_Point");
  _clock = _topGroup->Child("DailyChallenges");
  _timeText = _clock->Child<Text>("e_DailyChallengesGame/e_Time");
  _topSlider = _topGroup->Child<Slider>("TopSlider");
  _topSlider->SetActive(HasTwoLayouts());

  InitFlyEffect();
  CommonUtils::NotchAdapte(_topGroup.Get());
  LowerBottomGroup();
}

void UIGameMainController::SetUpPropButtons() {
  const std::pair<std::string_view, ResourceId> buttons[] = {{"PropsRereshButton", ResourceId::Shuffle},
                                                             {"PropsBackButton", ResourceId::SuperBack},
                                                             {"PropsMatchButton", ResourceId::Back},
                                                             {"PropsAddSeatButton", ResourceId::AddSeat}};
  for (const auto& [name, prop] : buttons) _propRow->Child(name)->GetOrAdd<UIGamePropsButton>()->SetData(prop);
}

// The shorter the screen, the more of it the board needs. Laid out again whenever the screen takes another size.
void UIGameMainController::LowerBottomGroup() {
  constexpr float kTabletRatio = 1.5f;
  constexpr float kTallPhoneRatio = 1.79f;
  constexpr float kTabletDrop = 80;
  constexpr float kPhoneDrop = 30;

  _bottomDroppedFor = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const float ratio = _bottomDroppedFor.y / _bottomDroppedFor.x;
  const float drop = ratio >= kTallPhoneRatio ? 0 : ratio < kTabletRatio ? kTabletDrop : kPhoneDrop;
  const auto group = collectBannerTr->Parent();
  group->SetLocalPosition(group->LocalPosition() - Vec3(0, drop - std::exchange(_bottomDrop, drop), 0));
}

void UIGameMainController::OnOpenWindow(const Args&) {
  _propRow->Require<CanvasGroup>()->SetAlpha(0);
  // The bars wait out of sight, where their way in begins, until the level is laid and they come in with it: the
  // frames before show the board alone.
  for (const Ref<Node>& bars : {_topGroup, _propRow}) bars->Require<Animator>()->Play(UIAnimationConst::DisAppear, 1);
  _canPause = true;
  _targetController->Init(TargetEnum::CollectRoom);
  _targetKeyController->Init(TargetEnum::Key);
  _targetCoinController->Init(TargetEnum::Coin);
  SetListening(true);
}

void UIGameMainController::OnCloseWindow(bool destroy) {
  SetListening(false);
  if (!destroy) _dungeonPoint->SetActive(false);
  StopRoutine(_dungeonGuide);
  for (DungeonHud& targets : _dungeonTargets) targets.EndFlights();
}

void UIGameMainController::SetListening(bool listening) {
  using namespace Game::M3GameEvent;
  using namespace Game::M3GameFilter;
  using Hud = UIGameMainController;
  using Counter = Ref<UIGameTargetController>;

  const std::pair<std::string_view, Game::EventAction> listeners[] = {
      {M3_LEVEL_ENTER, Bind(this, &Hud::OnEventLevelStart)},
      {M3_LEVEL_BOTTOM_SHOW, Bind(this, &Hud::OnEventLevelBottomShow)},
      {M3_LEVEL_BOTTOM_HIDE, Bind(this, &Hud::OnEventLevelBottomHide)},
      {M3_GAME_LASTM3ITEM, Bind(this, &Hud::OnEventGAMELASTM3ITEM)},
      {M3_AddTIME_REVIVE_STEP, Bind(this, &Hud::OnEventAddTime)},
      {M3_ITEM_CRASH_FD, Bind(this, &Hud::OnEventM3ITEMCRASHFLOWERDUNGEON)},
      {M3_ITEM_COLLECT_GOLD, Bind(this, &Hud::OnEventCollectGold)},
      {M3_ITEM_ACTIVITY_COLLECT, Bind(this, &Hud::OnEventActivityCollect)},
      {M3_ITEM_NORMAL_COLLECT, Bind(this, &Hud::OnEventNoramlCollect)},
      {M3_ITEM_ACTIVITY_TILE_COLLECT, Bind(this, &Hud::OnEventActivityTileCollect)},
  };
  // Removed first in any case: a window that is open can be opened again.
  for (const auto& [event, listener] : listeners) {
    LevelEvents().RemoveEvent(event, listener);
    if (listening) LevelEvents().AddEvent(event, listener);
  }

  const std::pair<std::string_view, Callback<Counter()>> answers[] = {
      {GET_M3_COLLECT_ROOM_OBJECT, Bind(this, &Hud::GetColectTargetController)},
      {GET_M3_COLLECT_KEY_OBJECT, Bind(this, &Hud::GetColectKeyTargetController)},
      {GET_M3_COLLECT_COIN_OBJECT, Bind(this, &Hud::GetColectCoinTargetController)},
  };
  for (const auto& [query, answer] : answers) {
    Queries().RemoveFilter<Counter>(query, answer);
    if (listening) Queries().AddFilter<Counter>(query, answer);
  }
}

std::array<float, 4> UIGameMainController::GetAreaPos() const {
  const auto onBoard = [this](std::string_view anchor) { return OnBoard(Child(anchor)->Position()); };
  return {onBoard("GridLeft").x, onBoard("GridRight").x, onBoard("Root/TopGroup/GridTop").y, onBoard("GridBottom").y};
}

float UIGameMainController::DungeonPanelFoot() const { return OnBoard(_dungeonPoint->GetRect()->WorldCorners()[0]).y; }

Rect UIGameMainController::BoardBand() const {
  const auto [left, right, top, bottom] = GetAreaPos();
  const float ceiling = DungeonOfLevel() ? std::min(top, DungeonPanelFoot()) : top;
  return Rect::FromMinMax({left, OnBoard(collectBannerTr->Position()).y}, {right, ceiling});
}

void UIGameMainController::OnEventLevelStart(const Data& data) {
  constexpr float kAdvanceSeconds = 1.3f;
  constexpr float kRewindSeconds = 1;
  const bool isReplay = data.Boolean;

  // The last tile of a first layout switches it off, and no win follows to switch it on again.
  _canPause = true;
  UIManager::Instance().PreloadWindow(UIGameVictoryController::kPath);
  SetText("Root/TopGroup/LevelInfoText", Level().IsDungeonLevel() ? "" : LevelDataHelper::GetLevelIdString());
  _topSlider->SetActive(HasTwoLayouts());
  InitCounters();
  InitTime();

  Tweens::Kill(_topSlider);
  if (Level().IsLevelSecond) {
    Tweens::Property(_topSlider, &Slider::Value, &Slider::SetValue, 1, kAdvanceSeconds);
  } else if (isReplay) {
    Tweens::Property(_topSlider, &Slider::Value, &Slider::SetValue, M3Const::kM3GameTopSliderDefault, kRewindSeconds);
  } else {
    _topSlider->SetValue(M3Const::kM3GameTopSliderDefault);
    if (DungeonHud* targets = DungeonInPlay()) targets->ShowPanel(*_dungeonPoint);
  }
}

// Gives the time that the tray takes to follow.
float UIGameMainController::PlayBars(std::string_view state) {
  const auto bottom = _propRow->Require<Animator>();
  _propRow->Require<CanvasGroup>()->SetAlpha(1);
  _topGroup->Require<Animator>()->Play(state);
  bottom->Play(state);
  return BarsSeconds();
}

float UIGameMainController::BarsSeconds() const {
  return CommonUtils::GetAnimTime(_propRow->Require<Animator>(), UIAnimationConst::Appear);
}

void UIGameMainController::OnEventLevelBottomShow() {
  const float seconds = PlayBars(UIAnimationConst::Appear);
  M3GameManager& board = M3GameManager::Instance();
  board.ShowCollection(seconds);
  if (DungeonHud* targets = DungeonInPlay()) {
    board.ShowDungeonLockItem(targets->Kind(), seconds);
    _dungeonGuide = CallAfter(seconds, Bind(targets, &DungeonHud::CheckLevelGuide));
  }
}

void UIGameMainController::OnEventLevelBottomHide() {
  // A level left for the home stands still through the passage, as it was left: its bars and its tray stay with the
  // tiles that the tray holds until the home takes their place. Leaving then, they would be caught in the passage's
  // frames, the tray's frame gone from under its tiles and the bars drawn back for their way out.
  if (LeavingForHome()) return;
  // Bars on their way out, or gone, stay so: the way home after a win tells of the level's end once more, which would
  // bring them back to leave again through the passage.
  const bool leaving = _topGroup->Require<Animator>()->IsInState(UIAnimationConst::DisAppear);
  const float seconds = leaving ? BarsSeconds() : PlayBars(UIAnimationConst::DisAppear);
  M3GameManager& board = M3GameManager::Instance();
  board.HideCollection(seconds);
  if (const auto dungeon = DungeonOfLevel()) board.HideDungeonLockItem(*dungeon, seconds);
}

void UIGameMainController::OnEventM3ITEMCRASHFLOWERDUNGEON(const Data& data) {
  if (DungeonHud* targets = DungeonInPlay()) targets->OnTriple(data.As<M3ItemList>().value_or(M3ItemList()));
}

DungeonHud* UIGameMainController::DungeonInPlay() {
  const auto dungeon = DungeonOfLevel();
  if (!dungeon) return nullptr;
  return &_dungeonTargets[static_cast<size_t>(*dungeon)];
}

// Nor once the last target's triple is on its way: the level is won as it clears.
void UIGameMainController::OnBtnPause() {
  if (!_canPause || (M3GameManager::HasInstance() && M3GameManager::Instance().TargetsMetOnceTrayClears())) return;
  PlayClickSound();
  UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupPause);
  Level().GamePause(true);
}

void UIGameMainController::InitTime() {
  constexpr float kUnderSlider = -44;

  _clock->SetActive(IsTimedLevel());
  if (!IsTimedLevel()) return;
  _clock->Child("e_DailyChallengesGame")->GetRect()->SetAnchoredY(HasTwoLayouts() ? kUnderSlider : 0);
  StartClock(Level().CurrLevel()->time * kTickMilliseconds);
}

void UIGameMainController::OnEventAddTime() {
  constexpr int64_t kReviveMilliseconds = 30'000;
  if (IsTimedLevel()) StartClock(kReviveMilliseconds);
}

void UIGameMainController::StartClock(int64_t milliseconds) {
  _remainingTime = milliseconds;
  ShowTime();
  Level().isHaveTime = true;
}

void UIGameMainController::ShowTime() { _timeText->SetText(CommonUtils::FormatLongToTimeStrMin(_remainingTime)); }

void UIGameMainController::Update() {
  if (Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) != _bottomDroppedFor)
    LowerBottomGroup();
  MakeRoomForCoinBar();
  TickClock();
}

// The windows that sell for coins show the balance in the corner of the pause button and the star chest, which give
// way.
void UIGameMainController::MakeRoomForCoinBar() {
  constexpr float kFadeSeconds = 0.2f;
  const bool barIsUp = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UICurrentCoins) != nullptr;
  if (std::exchange(_coinBarIsUp, barIsUp) == barIsUp) return;
  for (const char* corner : {"StopButton", "GiftGroup"})
    Tweens::Fade(_topGroup->Child(corner)->GetOrAdd<CanvasGroup>(), barIsUp ? 0 : 1, kFadeSeconds);
}

void UIGameMainController::TickClock() {
  LevelDataModel& level = Level();
  if (!level.isHaveTime || level.IsGameOver || level.IsGamePause || level.isAdvanceGameOver || !IsTimedLevel()) return;

  _secondsToTick -= Time::DeltaTime();
  if (_secondsToTick > 0) return;
  _secondsToTick = 1;
  _remainingTime -= kTickMilliseconds;
  if (_remainingTime >= 0) return ShowTime();
  level.GameRevive(true);
  level.isHaveTime = false;
}

}  // namespace velmora
