#include "modes/triplematch/screens/level/if_rc_main_controller.h"

#include <algorithm>
#include <cctype>

#include "economy/fx/res_fly_func.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_model.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/utils/common_screen.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/core/boosts/match_boost_system.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/rc_base_item.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/bar/if_item_on_bar.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/collect_item_view.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "services/device/back_button.h"
#include "services/scene/camera_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

constexpr auto kTimeText = "Root/TOPGroup/TimeGroup/TimeText";
constexpr auto kCellTemplate = "Root/TaskGroup/Content/TaskItem";
constexpr auto kBoosterContent = "Root/PropGroup/Prop/Viewport/Content/";
constexpr float kTopShift = 30;
constexpr float kBannerScale = 0.9f;
constexpr float kBroomDrop = 235;
// Into play, once the pile shown at the start has come to rest, and between two of the clock's ticks, each of which
// may draw a new digit.
constexpr float kPrepareWinSeconds = 3.5f;

IRcLevelCtl* Level() { return RcSystem::LevelCtl; }

// What the HUD shows of itself before its level starts is set alike on the HUD, as it wakes and opens, and on the
// stand-in that readies its first frame.

void HideOverlays(Node& hud) {
  for (const char* overlay : {"Root/VFX_Frozen", "Root/VFX_Adsorb", "Root/VFX_Broom", "Root/VFX_Fan"})
    hud.Child(overlay)->SetActive(false);
}

// Its count while some are held, else the mark that buys one.
void ShowBoosterCount(Node& button, int held) {
  const Ref<Node> number = button.Child("Normal/NumberText");
  number->SetActive(held != 0);
  if (held != 0) number->GetInChildren<Text>(true)->SetText(std::to_string(held));
  button.Child("Normal/BuyIcon")->SetActive(held == 0);
}

// Locked, with the level that unlocks it, below that level. Whether it is locked.
bool ShowBoosterLock(Node& button, int unlock) {
  const bool locked = RcModel::Instance().GetMainLevel() < unlock;
  button.Child("Normal")->SetActive(!locked);
  button.Child("Lock")->SetActive(locked);
  if (locked) button.Child<Text>("Lock/Text")->SetText(fmt::format("Lv.{0}", unlock));
  return locked;
}

// The root's foot rises by so much more room for the banner.
void RaiseFoot(Node& hud, float room) {
  const Ref<RectTransform> root = hud.Child("Root")->GetRect();
  root->SetAnchoredY(root->AnchoredPosition().y + room * 0.5f);
  root->SetSizeDelta(root->SizeDelta() - Vec2(0, room));
}

// Made room for the banner, when one shows beneath. The room made, 0 for none.
float LayOutForBanner(Node& hud) {
  const float a = RcModel::Instance().GetAdaptiveBannerHeight();
  if (a <= 0) return 0;
  RaiseFoot(hud, a);
  const Ref<RectTransform> top = hud.Child("Root/TOPGroup")->GetRect();
  top->SetAnchoredY(top->AnchoredPosition().y + kTopShift);
  for (const char* child : {"LevelText", "TimeGroup", "Prop"}) {
    const Ref<RectTransform> rect = top->OwnNode().Child(child)->GetRect();
    rect->SetAnchoredY(rect->AnchoredPosition().y - kTopShift);
  }
  const Ref<Node> tasks = hud.Child("Root/TaskGroup");
  tasks->SetLocalScale(tasks->LocalScale() * kBannerScale);
  tasks->GetRect()->SetAnchoredY(tasks->GetRect()->AnchoredPosition().y + kTopShift);
  for (const char* path : {"Root/PropGroup/Prop", "Root/PropGroup/Halt"}) {
    const Ref<RectTransform> rect = hud.Child(path)->GetRect();
    rect->OwnNode().SetLocalScale(kBannerScale);
    rect->SetAnchoredY(rect->AnchoredPosition().y + rect->Height() * 0.1f * kBannerScale * 0.5f);
  }
  return a;
}

float FitToScreen(Node& hud) {
  CommonUtils::NotchAdapte(&hud);
  return LayOutForBanner(hud);
}

// The booster bar, index by index.
std::vector<int> BoosterIds() {
  const RcModel& model = RcModel::Instance();
  return {model.InnerBoostMagnetItemId, model.InnerBoostBroomItemId, model.InnerBoostWindmillItemId,
          model.InnerBoostFrozenItemId};
}

std::vector<int> BoosterUnlocks() {
  const Rc::Global& global = TMatchConfigManager::Instance().GlobalConfig();
  return {global.MatchLevelBoosterUnlock1, global.MatchLevelBoosterUnlock2, global.MatchLevelBoosterUnlock3,
          global.MatchLevelBoosterUnlock4};
}

const std::vector<std::string> kBoosterNames = {"Adsorb", "Broom", "Fan", "Frozen"};

void DressBeforeStart(Node& hud) {
  HideOverlays(hud);
  const std::vector<int> ids = BoosterIds(), unlocks = BoosterUnlocks();
  for (size_t i = 0; i < ids.size(); ++i) {
    const Ref<Node> button = hud.Child(kBoosterContent + kBoosterNames[i]);
    if (!ShowBoosterLock(*button, unlocks[i])) ShowBoosterCount(*button, ItemModel::Instance().GetNum(ids[i]));
  }
  FitToScreen(hud);
}

std::string TimeString(float seconds) {
  return TimeUtils::GetTimeString("%mm:%ss", static_cast<int64_t>(std::max(0.f, seconds)));
}

}  // namespace

Ref<IFRcMainController> IFRcMainController::Open() {
  return UIManagerForRcOnly::Instance().OpenWindow<IFRcMainController>(kPath);
}

void IFRcMainController::Prepare() {
  UIManagerForRcOnly::Instance().PrepareWindow<IFRcMainController>(kPath, DressBeforeStart);
}

namespace {

constexpr auto kHalt = "Root/PropGroup/Halt";

// The back key pauses the level, as its pause button does, while the button is there to be pressed and the clock runs.
void PauseOnBack() {
  const Ref<IFRcMainController> hud = IFRcMainController::Opened();
  const Ref<Node> halt = hud ? hud->FindObj(kHalt) : nullptr;
  const Ref<Button> button = halt ? halt->Get<Button>() : nullptr;
  if (!button || !halt->ActiveInHierarchy() || !button->IsInteractable() || !hud->TimeEnabled() || hud->IsPaused())
    return;
  button->Click();
}

}  // namespace

Ref<IFRcMainController> IFRcMainController::Opened() {
  if (!UIManagerForRcOnly::HasInstance()) return nullptr;
  const Ref<IFRcMainController> hud = UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcMainController>();
  return hud && hud->IsWindowOpened() ? hud : nullptr;
}

int IFRcMainController::PauseCount(const std::string& key) const {
  const auto found = _pause.find(key);
  return found == _pause.end() ? 0 : found->second;
}

void IFRcMainController::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  ids = BoosterIds();
  names = kBoosterNames;
  unlocks = BoosterUnlocks();
  itemFly = Child("Root/ItemFly");
  propRoot = Child("Root/TOPGroup/Prop/Viewport/Content");
  _cellTemplate = Child(kCellTemplate);
  _timeText = Child<Text>(kTimeText);
  _top = Child<CanvasGroup>("Root/TOPGroup");
  _timeAnimator = Child<Animator>(kTimeText);
  HideOverlays(OwnNode());
  SetUpBoosters();
}

void IFRcMainController::OnOpenWindow(const UIWindowDataPtr&) {
  ResFlyFunc& fly = ResFlyFunc::Instance();
  _flyIds.clear();
  for (const auto& item : GameConfigManager::Instance().ItemConfigList()) {
    if (!ItemModel::Instance().IsTMatchItem(item->Id)) continue;
    fly.RegisterFlyTo(item->Id, itemFly.Get());
    _flyIds.push_back(item->Id);
  }
  // A settled level is not paused: the window of its end is on its way.
  SetClickListener(kHalt, [this] {
    if (!IsSettled()) LevelWindows::OpenPause();
  });
  Framework::Device::Instance().RemoveBackButtonCallback(&PauseOnBack);
  Framework::Device::Instance().AddBackButtonCallback(&PauseOnBack);
  if (!propRoot->Get<IFRcMainCollectItemView>()) propRoot->Add<IFRcMainCollectItemView>();
  _listening.Add(TMatchEvents::kStart, Bind(this, &IFRcMainController::OnGameStart));
  _listening.Add(TMatchEvents::kFinish, Bind(this, &IFRcMainController::OnGameFinish));
  _bannerRoom = FitToScreen(OwnNode());
}

void IFRcMainController::RefitBannerRoom() {
  const float a = RcModel::Instance().GetAdaptiveBannerHeight();
  if (_bannerRoom <= 0 || a <= 0 || a == _bannerRoom) return;
  RaiseFoot(OwnNode(), a - _bannerRoom);
  _bannerRoom = a;
}

// Game start.

void IFRcMainController::OnGameStart(const BaseEvent&) {
  if (std::exchange(_started, true)) return;
  SetText("Root/TOPGroup/LevelText", Localized("UI_normal_mode_name", RcModel::Instance().GetMainLevel()));
  BuildTasks();
  _frozen = false;
  _timeEnable = true;
  if (IRcLevelCtl* level = Level()) ShowTime(level->LevelData().LastTimes);
  _listening.Add(TMatchEvents::kTimePause, Bind(this, &IFRcMainController::OnTimePause));
  SetUpTag();
  KeepBoostersOffTheBar();
  _listening.Add(TMatchEvents::kCollectorItemsChange, Bind(this, &IFRcMainController::OnCollectorChange));
  _listening.Add(TMatchEvents::kLowSpaceTip, Bind(this, &IFRcMainController::OnLowSpaceTip));
  if (MatchGuideSubSystemTM::HasInstance())
    MatchGuideSubSystemTM::Instance().RegisterTarget(GuideTargetTypeTM::MatchCenter, Child("Root/GuideTipsCenter"));
  StartRoutine(PrepareWinWindow());
}

// The frame that wins the level has enough to do, and the win window's first opening would read its layout and draw
// its letters there.
Routine IFRcMainController::PrepareWinWindow() {
  co_await Seconds(kPrepareWinSeconds);
  IFRcWinController::Prepare();
}

// Countdown.

bool IFRcMainController::ClockRuns() const {
  const IRcLevelCtl* level = Level();
  return _timeEnable && level && !const_cast<IRcLevelCtl*>(level)->LevelStateData().Stopping && _pause.empty();
}

void IFRcMainController::Update() {
  // The mode's bar of tickets and cash drops in over the title and the countdown while a window asks for it: they give
  // way to it rather than show through it.
  const Ref<IFItemOnBar> bar = IFItemOnBar::Get();
  if (_top) _top->SetAlpha(bar && bar->ShowsACounter() ? 0 : 1);
  // A window resized mid-level: once the interface is laid out for its new shape, the box and its lawn follow it.
  if (const Vec2 laid = GetRect()->Size(); laid != _laidFor) {
    if (_laidFor != Vec2(0)) RefitBannerRoom();
    if (_laidFor != Vec2(0) && MatchEnvSystemTM::HasInstance()) {
      MatchEnvSystemTM::Instance().Refit();
      if (RcCoSystem::HasInstance()) RcCoSystem::Instance().ReseatLanded();
      PlaceTag();
      KeepBoostersOffTheBar();
    }
    _laidFor = laid;
  }

  IRcLevelCtl* level = Level();
  if (!ClockRuns() || _frozen) return;
  float& left = level->LevelData().LastTimes;
  left -= Time::DeltaTime();
  if (left <= 0) left = 0;
  if (!_tween) {
    ShowTime(left);
    RefreshWarning();
  }
  if (left <= 0) {
    _timeEnable = false;
    EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTimeout);
  }
}

void IFRcMainController::ShowTime(float seconds) {
  // The text changes once a second; the frames between write nothing.
  const int whole = static_cast<int>(std::max(0.f, seconds));
  if (!_timeText || whole == _shownSeconds) return;
  _shownSeconds = whole;
  _timeText->SetText(TimeString(static_cast<float>(whole)));
}

void IFRcMainController::RefreshWarning() {
  IRcLevelCtl* level = Level();
  if (!level || !_timeAnimator) return;
  const float warning = static_cast<float>(TMatchConfigManager::Instance().GlobalConfig().MatchLevelWarningTime);
  const bool normal = _timeAnimator->IsInState("normal");
  if (level->LevelData().LastTimes < warning) {
    if (normal) _timeAnimator->Play("time_finish");
  } else if (!normal) {
    _timeAnimator->Play("normal");
  }
}

void IFRcMainController::OnTimePause(const BaseEvent& event) {
  const auto& pause = event.As<MatchGameTimePauseEvent>();
  const int count = PauseCount(pause.name) + (pause.pause ? 1 : -1);
  _pause.erase(pause.name);
  if (count > 0) _pause[pause.name] = count;
}

void IFRcMainController::FrozenTime(float seconds) {
  _frozen = true;
  const Ref<Node> overlay = Child("Root/VFX_Frozen");
  overlay->SetActive(true);
  overlay->Require<Animator>()->Play("frozen");
  StartRoutine(RunFreeze(seconds));
}

Routine IFRcMainController::RunFreeze(float seconds) {
  const Ref<Node> overlay = Child("Root/VFX_Frozen");
  const Ref<Animator> animator = overlay->Require<Animator>();
  float left = seconds;
  while (left > 0) {
    co_await NextFrame();
    if (_destoryTime || !Level()) co_return;
    const bool runs = ClockRuns();
    animator->SetEnabled(runs);
    if (runs) left -= Time::DeltaTime();
  }
  animator->SetEnabled(true);
  animator->Play("normal");
  overlay->SetActive(false);
  _frozen = false;
}

void IFRcMainController::AddTime(float seconds) {
  IRcLevelCtl* level = Level();
  if (!level) return;
  float& left = level->LevelData().LastTimes;
  const float old = left;
  left += seconds;
  if (_timeAnimator) _timeAnimator->Play("addtime");
  if (_tween) _tween.Complete();
  _tween = Tweens::Float(old, left, kAddTimeSeconds, Guard(this, [this](float value) { ShowTime(value); }))
               .SetTarget(this)
               .OnComplete(Guard(this, [this] {
                 _tween = nullptr;
                 if (_timeAnimator) _timeAnimator->Play("normal");
               }));
  _timeEnable = true;
}

// Targets.

float IFRcMainController::CellWidth() const {
  const RectTransform* rect = _cellTemplate ? _cellTemplate->RectOrNull() : nullptr;
  return rect ? rect->Width() : 0;
}

void IFRcMainController::BuildTasks() {
  _cellTemplate->SetActive(false);
  IRcLevelCtl* level = Level();
  if (!level) return;
  if (!level->LevelData().LayoutTMCfg) return;
  const Rc::LayoutRc& layout = *level->LevelData().LayoutTMCfg;
  const float w = CellWidth();
  // A count list shorter than the ids is read no further than it goes.
  const size_t targets = std::min(layout.TargetItemId.size(), layout.TargetItemCnt.size());
  for (size_t i = 0; i < targets; ++i) {
    UITMatchMainTaskItem task;
    task.ItemRcCfg = TMatchConfigManager::Instance().FindItem(layout.TargetItemId[i]);
    task.Cnt = layout.TargetItemCnt[i];
    task.Obj = _cellTemplate->Clone(_cellTemplate->Parent().Get());
    task.Obj->SetActive(true);
    const Ref<Node> icon = task.Obj->Child("Icon");
    icon->SetActive(true);
    if (task.ItemRcCfg) {
      if (const auto sprite = Assets::TryFind<Sprite>(RcBaseItem::IconPath(task.ItemRcCfg->PrefabName)))
        icon->Require<Image>()->SetSprite(sprite);
    }
    task.Obj->Child<Text>("Text")->SetText(std::to_string(task.Cnt));
    Tasks.push_back(task);
    // They slide out from the template's place and then flip open.
    const Ref<Node> cell = task.Obj;
    Tween first = i == 0 ? Tweens::Scale(cell, Vec3(1), kCellSlideSeconds)
                         : Tweens::LocalMoveX(cell, w * i + w * 0.5f, kCellSlideSeconds).SetEase(Ease::Linear);
    Tweens::Sequence()
        .Append(first)
        .Append(Tweens::ScaleX(cell, 0.1f, kCellFlipSeconds))
        .AppendCallback([cell] {
          if (cell) cell->Child("BackBg")->SetActive(false);
        })
        .Append(Tweens::ScaleX(cell, 1, kCellFlipSeconds))
        .SetTarget(cell.Get());
  }
  _listening.Add(TMatchEvents::kTriple, Bind(this, &IFRcMainController::OnTriple));
  if (MatchGuideSubSystemTM::HasInstance()) {
    MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
    guides.RegisterTarget(GuideTargetTypeTM::MatchTaskList, Child("Root/TaskGroup/GuideTips"));
    guides.RegisterTarget(GuideTargetTypeTM::MatchTaskList, Child("Root/TaskGroup/GuideTips2"), "2");
  }
}

void IFRcMainController::OnTriple(const BaseEvent& event) {
  const auto& triple = event.As<MatchTripleEvent>();
  const auto task = std::find_if(Tasks.begin(), Tasks.end(), [&](const UITMatchMainTaskItem& cell) {
    return cell.ItemRcCfg && cell.ItemRcCfg->Id == triple.id;
  });
  if (task == Tasks.end()) return;
  task->Cnt += triple.deltaCnt;
  if (task->Obj) task->Obj->Child<Text>("Text")->SetText(std::to_string(task->Cnt));
  if (task->Cnt > 0) return;
  const Ref<Node> cell = task->Obj;
  Tasks.erase(task);
  // A list that had targets and has none left is met for good; one that never had any is never met.
  _targetsMet = Tasks.empty();
  StartRoutine(Disappear(cell));
}

Routine IFRcMainController::Disappear(Ref<Node> cell) {
  ++_disappearing;
  if (cell) {
    const Ref<Animator> animator = cell->Get<Animator>();
    const float seconds = animator ? CommonUtils::GetAnimTime(animator.Get(), "disappear") : 0;
    if (animator) animator->Play("disappear");
    co_await RealSeconds(static_cast<float>(static_cast<int>(seconds * 1000)) / 1000);
    if (cell) cell->Destroy();
  }
  MoveCellsToSlots();
  // The list is done after the last cell's disappearance.
  if (--_disappearing == 0 && Tasks.empty()) EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
}

void IFRcMainController::MoveCellsToSlots() {
  const float w = CellWidth();
  for (size_t i = 0; i < Tasks.size(); ++i) {
    if (Tasks[i].Obj) Tweens::LocalMoveX(Tasks[i].Obj, w * i + w * 0.5f, kCellSlideSeconds);
  }
}

// Booster bar.

Ref<Node> IFRcMainController::BoosterButton(int index) const { return Child(kBoosterContent + names[index]); }

void IFRcMainController::SetUpBoosters() {
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    const Ref<Node> button = BoosterButton(i);
    if (ShowBoosterLock(*button, unlocks[i])) continue;
    SetClickListener(kBoosterContent + names[i], [this, i] { UseBooster(i); });
    RefreshBooster(ids[i]);
    if (MatchGuideSubSystemTM::HasInstance()) {
      MatchGuideSubSystemTM::Instance().RegisterTarget(GuideTargetTypeTM::MatchBoost, button, std::to_string(ids[i]));
    }
  }
  _listening.Add(TMatchEvents::kItemChange, Bind(this, &IFRcMainController::OnItemChange));
}

void IFRcMainController::RefreshBooster(int id) {
  const auto index = std::find(ids.begin(), ids.end(), id);
  if (index == ids.end()) return;
  ShowBoosterCount(*BoosterButton(static_cast<int>(index - ids.begin())), ItemModel::Instance().GetNum(id));
}

void IFRcMainController::OnItemChange(const BaseEvent& event) { RefreshBooster(event.As<GameItemEvent>().itemId); }

bool IFRcMainController::IsSettled() const {
  IRcLevelCtl* level = Level();
  return _targetsMet || (level && level->LevelData().isSettlement);
}

// A settled level takes no booster: none is spent and none sold.
void IFRcMainController::UseBooster(int index) {
  if (IsSettled()) return;
  const int id = ids[index];
  if (!ItemModel::Instance().IsEnough(id, 1)) {
    LevelWindows::OpenBuyProps(id, Guard(this, [this, id] { RefreshBooster(id); }));
    return;
  }
  if (!MatchBoostSystemTM::HasInstance()) return;
  const MatchBoostSystemTM& boosts = MatchBoostSystemTM::Instance();
  const auto item = ItemModel::Instance().GetConfigById(id);
  if (!item) return;
  switch (index) {
    case 0:
      if (!boosts.CanUseMagnetIgnoreInterval()) {
        EventDispatcher::Instance().DispatchEvent(TMatchEvents::kLowSpaceTip);
        return;
      }
      break;
    case 1:
      if (!boosts.CanUseBroom(*item)) return;
      break;
    case 2:
      if (!boosts.CanUseWindmill(*item)) return;
      break;
    default:
      if (!boosts.CanUseFrozen(*item)) return;
      break;
  }
  EventDispatcher::Instance().DispatchEventImmediately(GameItemUseEvent(id));
  if (MatchGuideSubSystemTM::HasInstance())
    MatchGuideSubSystemTM::Instance().FinishCurrent(GuideTargetTypeTM::MatchBoost);
}

// Overlays.

void IFRcMainController::EffectState(const char* path, const char* state, bool active) {
  const Ref<Node> overlay = Child(path);
  if (active) {
    overlay->SetActive(true);
    overlay->Require<Animator>()->Play(state);
  } else {
    overlay->Require<Animator>()->Play("normal");
    overlay->SetActive(false);
  }
}

void IFRcMainController::SetMagnetEffectState(bool active) { EffectState("Root/VFX_Adsorb", "adsorb", active); }

void IFRcMainController::SetBroomEffectState(bool active) {
  const Ref<Node> overlay = Child("Root/VFX_Broom");
  if (active && MatchEnvSystemTM::HasInstance()) {
    PlaceAtCollector(*overlay, MatchEnvSystemTM::Instance().CollectorPos[3]);
    Vec3 local = overlay->LocalPosition();
    local.y -= kBroomDrop;
    overlay->SetLocalPosition(local);
  }
  EffectState("Root/VFX_Broom", "broom", active);
}

void IFRcMainController::SetWindmillEffectState(bool active) { EffectState("Root/VFX_Fan", "fan", active); }

// Low-space tag.

void IFRcMainController::PlaceAtCollector(Node& node, Vec3 world) const {
  if (!MatchEnvSystemTM::HasInstance()) return;
  const Ref<Camera>& levelCamera = MatchEnvSystemTM::Instance().tMatchCamera;
  const Ref<Camera> uiCamera = CameraManager::UICamera();
  if (!levelCamera || !uiCamera) return;
  const Vec3 screen = levelCamera->WorldToScreenPoint(world);
  Vec3 at = uiCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
  at.z = node.Position().z;
  node.SetPosition(at);
}

void IFRcMainController::SetUpTag() {
  PlaceTag();
  Child("Root/TagGroup/BG")->SetLocalPosition(TagPlace(false));
}

void IFRcMainController::PlaceTag() {
  if (MatchEnvSystemTM::HasInstance())
    PlaceAtCollector(*Child("Root/TagGroup"), MatchEnvSystemTM::Instance().CollectorTopPos);
}

namespace {

constexpr float kBoostersBelowTheBar = 6;

// The lowest pixel row of the screen that a piece of the level's box covers, from the bottom; none without it.
std::optional<float> FootOf(const char* path) {
  if (!MatchEnvSystemTM::HasInstance()) return std::nullopt;
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const Ref<Node> mesh = env.sceneInstant ? env.sceneInstant->Find(path) : nullptr;
  const Ref<SolidRenderer> solid = mesh ? mesh->Get<SolidRenderer>() : nullptr;
  if (!solid || !env.tMatchCamera) return std::nullopt;
  const Bounds bounds = solid->LocalBounds();
  float foot = kInfinity;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    foot = std::min(
        foot, env.tMatchCamera->WorldToScreenPoint(mesh->TransformPoint(bounds.center + bounds.Extents() * side)).y);
  }
  return foot;
}

// How high the boosters may reach, from the bottom: below the bar's front, and on a screen as wide as it is tall or
// wider, where the box stands smaller beside them, below the front rail of its floor too.
std::optional<float> RoofOfRow() {
  const std::optional<float> bar = FootOf("AirWalls/Bottom/Collect/Mesh");
  if (!bar) return std::nullopt;
  float roof = *bar - kBoostersBelowTheBar;
  if (Screen::Size().x >= Screen::Size().y) {
    if (const std::optional<float> rail = FootOf("Floor/Board")) roof = std::min(roof, *rail);
  }
  return roof;
}

// The highest pixel row that the row's buttons and their badges paint, from the bottom.
float TopOfRow(Node& row) {
  float top = -kInfinity;
  for (const Ref<Node>& node : row.Subtree(false)) {
    if (node->Get<Graphic>() && node->GetRect()) top = std::max(top, ScreenRectOf(*node).YMax());
  }
  return top;
}

}  // namespace

// The level's box is framed for the screen's height, its interface for the phone's shape: on a screen shorter than a
// phone's for its width the bar stands lower beside the boosters, and their badges came over its front edge, and the
// buttons over the rail of the box's floor. The row steps down until it clears them, as far as the room above the
// banner allows; where that is not enough, as at 1280 x 720, it stands a little smaller on its foot.
void IFRcMainController::KeepBoostersOffTheBar() {
  // The least that the row shrinks to, which keeps its buttons well over the least touch target.
  constexpr float kSmallest = 0.8f;

  const Ref<Node> row = OwnNode().Find("Root/PropGroup/Prop");
  const Ref<Node> root = OwnNode().Find("Root");
  const Ref<Camera> ui = CameraManager::UICamera();
  if (!row || !row->GetRect() || !root || !ui) return;
  const Ref<RectTransform> rect = row->GetRect();
  if (_boostersLaidAt) {
    rect->SetAnchoredY(_boostersLaidAt->first);
    row->SetLocalScale(_boostersLaidAt->second);
  }
  _boostersLaidAt = {rect->AnchoredPosition().y, row->LocalScale()};
  const std::optional<float> roof = RoofOfRow();
  if (!roof || !row->ActiveInHierarchy()) return;
  const auto stepDown = [&](float pixels) {
    const Vec3 from = ui->ScreenToWorldPoint({0, 0, 0}), to = ui->ScreenToWorldPoint({0, pixels, 0});
    row->SetPosition(row->Position() - Vec3(0, to.y - from.y, 0));
  };
  const float over = TopOfRow(*row) - *roof;
  const float room = ScreenRectOf(*row).y - ScreenRectOf(*root).y;
  const float down = std::min(over, room);
  if (down <= 0) return;
  stepDown(down);
  if (over <= room) return;
  const float foot = ScreenRectOf(*row).y, height = TopOfRow(*row) - foot;
  if (height <= 0) return;
  const float scale = std::clamp((*roof - foot) / height, kSmallest, 1.f);
  row->SetLocalScale(row->LocalScale() * Vec3(scale, scale, 1));
  stepDown(ScreenRectOf(*row).y - foot);
}

Vec3 IFRcMainController::TagPlace(bool shown) const {
  const float half = Child("Root/TagGroup/BG")->GetRect()->Height() / 2;
  return {0, shown ? half : -half, 0};
}

void IFRcMainController::MoveTag(bool shown) {
  Tweens::LocalMove(Child("Root/TagGroup/BG"), TagPlace(shown), kTagSeconds);
}

void IFRcMainController::OnCollectorChange(const BaseEvent& event) {
  lowSpace = event.As<MatchCollectorItemChange>().cnt >= kLowSpaceCount;
  MoveTag(lowSpace);
}

void IFRcMainController::OnLowSpaceTip(const BaseEvent&) {
  MoveTag(true);
  StartRoutine(TagBack());
}

Routine IFRcMainController::TagBack() {
  co_await RealSeconds(kTagBackMs / 1000.f);
  if (destoryLowSpace || lowSpace) co_return;
  MoveTag(false);
}

void IFRcMainController::OnDestroy() {
  for (const UITMatchMainTaskItem& task : Tasks) {
    if (!task.Obj) continue;
    if (const Ref<Animator> animator = task.Obj->Get<Animator>()) animator->TryPlay("disappear");
  }
  Tasks.clear();
  _destoryTime = true;
  destoryLowSpace = true;
  _listening.Clear();
  if (Framework::Device::HasInstance()) Framework::Device::Instance().RemoveBackButtonCallback(&PauseOnBack);
  if (ResFlyFunc::HasInstance()) {
    for (const int id : _flyIds) ResFlyFunc::Instance().UnregisterFlyTo(id, itemFly.Get());
  }
  UIWindowForRcOnlyController::OnDestroy();
}

}  // namespace velmora
