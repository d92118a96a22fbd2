/*
 * Drives the display of a running screw level and the items that show wallet amounts.
 * UIGameController caches its nodes and subscribes to events in PrivateAwake, fills the view on
 * opening, and then refits its bars, times the idle hint and draws the countdown in Update. A
 * booster tap passes a row of conditions, spends one item through ConsumeResource, and leaves it
 * to the callback to act on the level, refresh the button and count the boost. Wallet and level
 * events lead back to the same refresh methods, so the buttons follow the state rather than the
 * tap. UIItem_Resource follows its wallet amount likewise, with a timer while unlimited lives run.
 */
#include "modes/screw/screens/level/ui_game_controller.h"

#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "game/tile/screens/base/ports.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "modes/screw/screens/level/level_common.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// The order carries meaning: BoosterOfType takes the item type less one as the index, so a
// reordered list would send icons and bursts to the wrong button.
constexpr int kBoosters[] = {ScrewBooster::kAddEmptyHole, ScrewBooster::kHammer, ScrewBooster::kAddCanPlaceScrewBox};
// Seconds without a press before the hammer hint may show.
constexpr float kIdleSeconds = 5;
constexpr float kAlarmFromSeconds = 30;
constexpr float kBannerDelaySeconds = 0.2f;
// After the move that starts the level's clock, past what that move sets going; then each window in a quiet frame of
// its own.
constexpr float kPrepareEndSeconds = 1;
constexpr float kPrepareApartSeconds = 0.5f;
constexpr int kAlarmNormal = 22;
constexpr int kAlarmDifficult = 23;
constexpr auto kAlarmState = "LevelKeep_TimeOutUIgame_Idle";
constexpr auto kGuideIdle = "UIBtn_Guide_Idle";

// The booster's button in the bar, by wallet id.
std::string ButtonPath(int id) {
  // An id that is neither the hole nor the hammer ends at the box's button, so a 0 from
  // BoosterOfType must be turned away before the call, as GetItemImage and PlayUnlockBurst do.
  switch (id) {
    case ScrewBooster::kAddEmptyHole: return "Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole";
    case ScrewBooster::kHammer: return "Root/UIContainer_Item/ItemBar/UIBtn_Broken";
    default: return "Root/UIContainer_Item/ItemBar/UIBtn_AddCanPlaceScrewBox";
  }
}

// Type 2 gives kBoosters[1], the hammer; 0 or 4 lies outside the list and gives 0, which the
// callers take as no booster.
int BoosterOfType(int itemType) { return itemType >= 1 && itemType <= 3 ? kBoosters[itemType - 1] : 0; }

void CountBoostForStreak() {
  // Until the streak screens are wired, a used boost is simply not counted.
  if (winStreakScreens.IsWired()) winStreakScreens->AddUseBoostCount();
}

}  // namespace

void UIGameController::PrivateAwake() {
  isPlayDefaultAudio = false;
  Child("Root/Guide")->SetActive(false);
  // Must be read before FitBars moves the bars: it multiplies these spots by the scale on each
  // fit, and spots already scaled would shrink again and again.
  for (size_t bar = 0; bar < std::size(kBars); ++bar) barsAt[bar] = Child(kBars[bar])->GetRect()->AnchoredPosition();
  FitBars();
  for (const int id : kBoosters) {
    // The six maps are filled together for the same ids, because RefreshViewBtn checks only
    // _lockNodes and then reads the others.
    const std::string button = ButtonPath(id);
    _lockNodes[id] = Child(button + "/Lock");
    _unlockSignTexts[id] = Child<Text>(button + "/Lock/Text");
    _addImages[id] = Child(button + "/Add");
    _countNodes[id] = Child(button + "/Count");
    _countTexts[id] = Child<Text>(button + "/Count/Text");
    _maskImages[id] = Child(button + "/Mask");
  }
  OnClick(ButtonPath(ScrewBooster::kAddEmptyHole), Bind(this, &UIGameController::OnAddEmptyHoleBtn));
  OnClick(ButtonPath(ScrewBooster::kHammer), Bind(this, &UIGameController::OnBrokenBtn));
  OnClick(ButtonPath(ScrewBooster::kAddCanPlaceScrewBox), Bind(this, &UIGameController::OnAddCanPlaceScrewBoxBtn));
  OnClick("Root/TopGroup/UIBtn_Setting", Bind(this, &UIGameController::OnSettingBtn));
  OnClick("Root/UIContainer_Item/Broken/UIBtn_Cancel", Bind(this, &UIGameController::OnCancleBrokenBtn));
  itemBarAnimator = Child<Animator>("Root/UIContainer_Item/ItemBar");
  containerAnimator = Child<Animator>("Root/UIContainer_Item");
  alarmAnimator = Child<Animator>("Root/TopGroup/TimeGroup/Alarm");
  // The bound actions are kept as members so that OnCloseWindow can remove the very ones added
  // here.
  _onBoxesMoved = Bind(this, &UIGameController::OnBoxesMoved);
  _onResource = Bind(this, &UIGameController::OnResourceChanged);
  _onPlayType = Bind(this, &UIGameController::OnItemPlayType);
  _onUnlock = Bind(this, &UIGameController::OnUnlockItemAni);
  _onHole = Bind(this, &UIGameController::OnHoleChange);
  auto& events = Game::EventManager::Instance();
  events.ScrewMatchGameDispatcher().AddEvent("GroupScrewBoxMoveComplete", _onBoxesMoved);
  events.GlobalDispatcher().AddEvent(Game::GlobalEvent::ChangeResource, _onResource);
  events.ScrewMatchGameDispatcher().AddEvent(ScrewMatchEventConst::ChangeItemPlayType, _onPlayType);
  events.ScrewMatchGameDispatcher().AddEvent("UnlockItemAni", _onUnlock);
  events.ScrewMatchGameDispatcher().AddEvent(ScrewMatchEventConst::HoleChange, _onHole);
}

// The return button does nothing: a level is left through the settings.
void UIGameController::CloseBtnAwake() {
  OnClick("Root/TopGroup/UIBtn_Back", [] {});
}

void UIGameController::OnOpenWindow(const Args&) {
  if (ScrewMatchGameManager* manager = LevelWindows::Manager()) manager->PlayScrewBoxEnterAni();
  curScrewMatchData = LevelWindows::Level();
  // The time left at opening counts as the whole: with 120 here and 90 left later, UpdateCountdown
  // fills the ring to 0.75.
  limitTime = curScrewMatchData ? curScrewMatchData->remainTime : 0;
  SetView();
  bannerRoutine = StartRoutine(StartBanner());
  prepareRoutine = StartRoutine(PrepareEndWindows());
}

Routine UIGameController::StartBanner() {
  // A window closed within this delay stops the routine, and no banner is asked for.
  co_await Seconds(kBannerDelaySeconds);
  if (AdSubSystem::HasInstance()) AdSubSystem::Instance().PlayBannerForSM("1");
}

// The frame that ends the level has enough to do; the first opening of the window it opens has more. They are prepared
// once the player is playing, not while the level's notices come and go.
Routine UIGameController::PrepareEndWindows() {
  // The level is looked up at each check, so one that is not there yet only keeps the routine
  // waiting.
  co_await Until([] {
    const ScrewMatchData* level = LevelWindows::Level();
    return level && level->beginTimer;
  });
  // Counted from the start of the clock, the victory window is prepared after 1 second and the
  // fail window after 1.5; a close before that stops whatever is still to come.
  co_await Seconds(kPrepareEndSeconds);
  UIManager::Instance().PrepareWindow(SMUINameConst::UIWin_GameVictory);
  co_await Seconds(kPrepareApartSeconds);
  UIManager::Instance().PrepareWindow(SMUINameConst::UIWin_GameFail);
}

void UIGameController::OnCloseWindow(bool) {
  // Running icon tweens are ended by hand, so that none goes on scaling an icon behind a closed
  // window.
  for (auto& [id, tween] : iconTweens) tween.Kill();
  iconTweens.clear();
  // Mirrors the additions in PrivateAwake, dispatcher by dispatcher; an event added there and left
  // out here could still call a closed window.
  auto& events = Game::EventManager::Instance();
  events.ScrewMatchGameDispatcher().RemoveEvent("GroupScrewBoxMoveComplete", _onBoxesMoved);
  events.GlobalDispatcher().RemoveEvent(Game::GlobalEvent::ChangeResource, _onResource);
  events.ScrewMatchGameDispatcher().RemoveEvent(ScrewMatchEventConst::ChangeItemPlayType, _onPlayType);
  events.ScrewMatchGameDispatcher().RemoveEvent("UnlockItemAni", _onUnlock);
  events.ScrewMatchGameDispatcher().RemoveEvent(ScrewMatchEventConst::HoleChange, _onHole);
  StopRoutine(bannerRoutine);
  StopRoutine(prepareRoutine);
}

void UIGameController::FitFoot() {
  // When AdaptiveBanner answers false, the root's lower edge takes the bannerless distance
  // instead. The x offset is read back so that only the height changes.
  if (!ClientUtils::AdaptiveBanner(&OwnNode())) {
    if (const Ref<RectTransform> rect = Child("Root")->GetRect())
      rect->SetOffsetMin(Vec2(rect->OffsetMin().x, ScrewMatchConst::BannerlessFootUnits));
  }
}

void UIGameController::SetView() {
  FitFoot();
  // Idle seconds from before this opening must not count towards its first hint.
  isNoActionInTime = false;
  curNoActionTime = 0;
  if (itemBarAnimator) ExtendMethods::Play(itemBarAnimator.Get(), kGuideIdle);
  for (const int id : kBoosters) {
    Child(ButtonPath(id) + "/Guide")->SetActive(false);
    // A burst killed by OnCloseWindow can leave an icon anywhere between 1 and 1.1, so the scale
    // is put back.
    Child(ButtonPath(id) + "/Icon")->SetLocalScale(Vec3(1));
  }

  const ScrewMatchData* level = curScrewMatchData;
  const bool timed = level && level->CurGameMode() == EGameMode::TimeLimit;
  const bool difficult = level && level->CurGameDifficulty() == EGameDifficulty::Difficult;
  // The timer takes the place of the level number. A timed level that is difficult shows it
  // through the alarm's background, as the badge is kept for untimed ones.
  Child("Root/TopGroup/LevelText")->SetActive(!timed);
  Child("Root/TopGroup/TimeGroup")->SetActive(timed);
  Child("Root/TopGroup/Difficult")->SetActive(!timed && difficult);
  if (timed) {
    Child<Image>("Root/TopGroup/TimeGroup/Ring")->SetFillAmount(1);
    SetText("Root/TopGroup/TimeGroup/TimeText", ClientUtils::FormatTime(static_cast<int>(limitTime)));
    ClientUtils::SetImg(Child<Image>("Root/TopGroup/TimeGroup/Alarm/BG").Get(),
                        difficult ? kAlarmDifficult : kAlarmNormal);
  } else {
    SetText("Root/TopGroup/LevelText", Localized("UI_Level", LevelWindows::LevelId()));
  }
  const Ref<Node> info = Child("Root/TopGroup/InfoText");
  info->SetActive(false);
  // Under the hard-level badge or the timer when either shows, as the board's fitting leaves it room.
  if (!infoTextAt) infoTextAt = info->GetRect()->AnchoredPosition();
  // Measured from the stored spot, not from the current one, or the notice would sink by
  // HardBadgeUnits at each opening of a hard or timed level.
  info->GetRect()->SetAnchoredPosition(*infoTextAt - Vec2(0, timed || difficult ? ScrewMatchConst::HardBadgeUnits : 0));
  if (level && level->LevelConfig().Level_teach == 1 && level->LevelConfig().AdditionalPlayId > 0) {
    ConfigMgr* configs = GameGlobal::ConfigMgr();
    // Without the configs or the row the notice stays hidden, as set above.
    if (const auto play =
            configs ? configs->GetConfig<TableAdditionPlayConfig>(level->LevelConfig().AdditionalPlayId) : nullptr) {
      info->SetActive(true);
      SetText("Root/TopGroup/InfoText", Localized(play->Des));
    }
  }
  // RefreshViewBtn returns early for a locked hammer and leaves this panel alone, so it is hidden
  // here first; for an unlocked hammer in play the refresh shows it again.
  Child("Root/UIContainer_Item/Broken")->SetActive(false);
  RefreshView();
}

void UIGameController::RefreshView() {
  for (const int id : kBoosters) RefreshViewBtn(id);
}

// Rebuilds one button from the present state: all its overlays go off, and then those that apply
// come on. It can therefore be called at any time and any number of times.
void UIGameController::RefreshViewBtn(int id) {
  // Turns away ids that are no boosters before operator[] could insert empty entries for them.
  if (!_lockNodes.contains(id)) return;
  _lockNodes[id]->SetActive(false);
  _addImages[id]->SetActive(false);
  _countNodes[id]->SetActive(false);
  _maskImages[id]->SetActive(false);
  // A locked booster shows its lock and the level that opens it, and neither amount nor mask;
  // without a config row that level reads 0.
  if (!LevelWindows::IsItemUnlocked(id)) {
    _lockNodes[id]->SetActive(true);
    const auto row = LevelWindows::ItemRow(id);
    _unlockSignTexts[id]->SetText(Localized("UI_Level", row ? row->UnlockLevelId : 0));
    return;
  }
  // The booster's id is also its wallet id, so a cast is enough. With 0 held the add sign shows,
  // with 3 the count "3", and not both.
  const int held = UserData::Instance().GetRes(static_cast<ResourceId>(id));
  if (held < 1) {
    _addImages[id]->SetActive(true);
  } else {
    _countNodes[id]->SetActive(true);
    _countTexts[id]->SetText(std::to_string(held));
  }
  const ScrewMatchData* level = LevelWindows::Level();
  // The mask lies over the amount and does not replace it: a booster at its limit still shows how
  // many are held.
  if (level && level->UseItemCountLimit(id)) _maskImages[id]->SetActive(true);
  if (id == ScrewBooster::kHammer) {
    // While the hammer is in play its own panel, with the cancel button, stands in place of the
    // bar.
    const bool hammer = level && level->HasItemPlayType(EItemPlayType::Broken);
    Child("Root/UIContainer_Item/Broken")->SetActive(hammer);
    Child("Root/UIContainer_Item/ItemBar")->SetActive(!hammer);
  } else if (id == ScrewBooster::kAddCanPlaceScrewBox && level) {
    // Two further reasons for the box's mask; they can add it but do not lift one set by the limit
    // above.
    if (level->HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox) || level->IsLastCanPlaceScrewBox())
      _maskImages[id]->SetActive(true);
  }
}

// Once the level's end is settled a booster has nothing left to do: its tap spends nothing and sells nothing.
void UIGameController::OnAddEmptyHoleBtn() {
  constexpr int id = ScrewBooster::kAddEmptyHole;
  ScrewMatchData* level = LevelWindows::Level();
  // The null test comes first because the others read the level. All of them stand before the
  // spend, as nothing here gives the item back afterwards.
  if (!level || level->IsResultDecided() || !LevelWindows::IsItemUnlocked(id) || level->UseItemCountLimit(id) ||
      !level->ItemEnable(id))
    return;
  ClientUtils::ConsumeResource(ResourceId::AddEmptyHole, 1,
                               Guard(this,
                                     [this](bool) {
                                       // Fetched anew in the callback, since the level of the tap
                                       // may be gone by the time the spend is through.
                                       if (ScrewMatchGameManager* manager = LevelWindows::Manager())
                                         manager->AddEmptyHole(1, true);
                                       // Comes after the booster has acted, so that amount and
                                       // mask show the state it leaves behind.
                                       RefreshViewBtn(ScrewBooster::kAddEmptyHole);
                                       CountBoostForStreak();
                                     }),
                               {}, true, {ItemChangeReason::SmitemChangeReasonLevelBoostUse, std::to_string(id)});
}

void UIGameController::OnBrokenBtn() {
  constexpr int id = ScrewBooster::kHammer;
  ScrewMatchData* level = LevelWindows::Level();
  // With the hammer already in play a second tap stops here, so one hammer is not spent on top of
  // another.
  if (!level || level->IsResultDecided() || !LevelWindows::IsItemUnlocked(id) ||
      level->HasItemPlayType(EItemPlayType::Broken) || !level->ItemEnable(id))
    return;
  // The last argument is false and no change reason is given, unlike in the calls of the two other
  // boosters, so the three calls are not interchangeable.
  ClientUtils::ConsumeResource(ResourceId::Hammer, 1,
                               Guard(this,
                                     [this](bool) {
                                       // The mode must change before the refresh, because
                                       // RefreshViewBtn asks HasItemPlayType whether to swap the
                                       // bar for the hammer's panel.
                                       if (ScrewMatchData* now = LevelWindows::Level())
                                         now->ChangeItemPlayType(EItemPlayType::Broken, true);
                                       RefreshViewBtn(ScrewBooster::kHammer);
                                       CountBoostForStreak();
                                     }),
                               {}, false);
}

// Ends the hammer mode and brings the bar back; this method itself touches neither the wallet nor
// the streak count.
void UIGameController::OnCancleBrokenBtn() {
  if (ScrewMatchData* level = LevelWindows::Level()) level->ChangeItemPlayType(EItemPlayType::Broken, false);
  RefreshViewBtn(ScrewBooster::kHammer);
}

void UIGameController::OnAddCanPlaceScrewBoxBtn() {
  constexpr int id = ScrewBooster::kAddCanPlaceScrewBox;
  ScrewMatchData* level = LevelWindows::Level();
  // The box has the most conditions: none in play, not the last one, and no box or screw on the
  // move. A tap during a move is dropped, not kept for later, and the button shows no mask for it.
  if (!level || level->IsResultDecided() || !LevelWindows::IsItemUnlocked(id) || !level->ItemEnable(id) ||
      level->HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox) || level->IsLastCanPlaceScrewBox() ||
      level->HasMovingScrewBox() || level->HasMovingScrew())
    return;
  ClientUtils::ConsumeResource(ResourceId::AddCanPlaceScrewBox, 1,
                               Guard(this,
                                     [this](bool) {
                                       if (ScrewMatchGameManager* manager = LevelWindows::Manager())
                                         manager->AddCanPlaceScrewBox();
                                       RefreshViewBtn(ScrewBooster::kAddCanPlaceScrewBox);
                                       CountBoostForStreak();
                                     }),
                               {}, true, {ItemChangeReason::SmitemChangeReasonLevelBoostUse, std::to_string(id)});
}

// A level whose end is settled is not paused: the window of its end is on its way, and quitting now would lose a won
// level.
void UIGameController::OnSettingBtn() {
  if (const ScrewMatchData* level = LevelWindows::Level(); level && level->IsResultDecided()) return;
  UIManager::Instance().OpenWindow(SMUINameConst::UIPop_GameQuit);
}

// The bars shrink towards the top and bottom edges, still as wide as the screen; the board fits the room they leave.
void UIGameController::FitBars() {
  // Stored with each fit, so that Update fits again only once the basis differs from this one.
  barsFittedTo = ScrewMatchConst::FitBasis::Now();
  FitFoot();
  const float hud = ScrewMatchConst::HudScale();
  // The screen's width in canvas units: 1200 pixels at a canvas scale of 1.5 make 800.
  const float across = Screen::Size().x / UIRoot::Instance().GetScreenCanvasScale().x;
  for (size_t bar = 0; bar < std::size(kBars); ++bar) {
    const Ref<RectTransform> rect = Child(kBars[bar])->GetRect();
    // At a scale of 0.8 and a width across of 800, the bar is set 1000 wide and appears 800 wide,
    // while a spot laid out at (0, -50) becomes (0, -40).
    rect->OwnNode().SetLocalScale(hud);
    rect->SetAnchoredPosition(barsAt[bar] * hud);
    rect->SetWidth(across / hud);
  }
}

void UIGameController::Update() {
  if (ScrewMatchConst::FitBasis::Now() != barsFittedTo) FitBars();
  UpdateItemGuide();
  UpdateCountdown();
}

void UIGameController::UpdateItemGuide() {
  // A press ends the idle stretch and checks at once, so the hammer hint goes away. The hint for
  // the hole does not depend on idling and may stay.
  if (Input::MouseWentDown()) {
    isNoActionInTime = false;
    curNoActionTime = 0;
    CheckItemGuide();
  }
  curNoActionTime += Time::DeltaTime();
  // The flag lets the check run once per idle stretch; without it the hint's animation would be
  // started again in each frame after the fifth second.
  if (curNoActionTime > kIdleSeconds && !isNoActionInTime) {
    isNoActionInTime = true;
    CheckItemGuide();
  }
}

void UIGameController::UpdateCountdown() {
  const ScrewMatchData* level = LevelWindows::Level();
  if (!level || level->CurGameMode() != EGameMode::TimeLimit) return;
  const float remain = level->remainTime;
  // Asking for the state first keeps the alarm from starting over in each frame of the last 30
  // seconds.
  if (remain <= kAlarmFromSeconds && alarmAnimator && !alarmAnimator->IsInState(kAlarmState))
    ExtendMethods::Play(alarmAnimator.Get(), kAlarmState);
  // A limit of 0, as when no level stood at the opening, gives an empty ring instead of a division
  // by zero.
  Child<Image>("Root/TopGroup/TimeGroup/Ring")->SetFillAmount(limitTime > 0 ? remain / limitTime : 0);
  // The cast drops the fraction, so 59.9 seconds left are passed on as 59.
  SetText("Root/TopGroup/TimeGroup/TimeText", ClientUtils::FormatTime(static_cast<int>(remain)));
}

// Chooses the hint from scratch. The hole is tested after the hammer and overrides it: with one
// empty hole left and an idle player, both conditions hold and the result is 2.
void UIGameController::CheckItemGuide() {
  const ScrewMatchData* level = LevelWindows::Level();
  // These numbers are not the item types of BoosterOfType: here 1 is the hammer, 2 the hole and -1
  // no hint.
  guideType = -1;
  if (!level) return;
  if (LevelWindows::IsItemUnlocked(ScrewBooster::kHammer) && isNoActionInTime &&
      !level->UseItemCountLimit(ScrewBooster::kHammer))
    guideType = 1;
  if (LevelWindows::IsItemUnlocked(ScrewBooster::kAddEmptyHole) && LevelWindows::Manager()->GetEmptyHoleNum() == 1 &&
      !level->UseItemCountLimit(ScrewBooster::kAddEmptyHole))
    guideType = 2;
  // The choice is already stored at this point, so GuideType answers rightly even without an
  // animator.
  if (!itemBarAnimator) return;
  ExtendMethods::Play(itemBarAnimator.Get(), kGuideIdle);
  ExtendMethods::Play(itemBarAnimator.Get(), guideType == 1   ? "UIBtn_Broken"
                                             : guideType == 2 ? "UIBtn_AddEmptyHole"
                                                              : kGuideIdle);
}

Ref<Image> UIGameController::GetItemImage(int itemType) const {
  const int id = BoosterOfType(itemType);
  // Item types outside 1 to 3 have no icon, so a caller must be ready for null.
  if (!id) return nullptr;
  return Child<Image>(ButtonPath(id) + "/Icon");
}

void UIGameController::PlayUnlockBurst(int itemType) {
  const int id = BoosterOfType(itemType);
  if (!id) return;
  const Ref<Node> burst = Child(ButtonPath(id) + "/Burst");
  // Switched off first, so that a burst still lit from the last time is switched on anew.
  burst->SetActive(false);
  burst->SetActive(true);
  const Ref<Node> icon = Child(ButtonPath(id) + "/Icon");
  // The earlier tween of this icon has to end first, or two sequences would set the same scale at
  // once.
  iconTweens[id].Kill();
  // Grows to 1.1 in 0.1 seconds and returns to 1 in 0.05, the scale that SetView also sets.
  iconTweens[id] = Tweens::Sequence()
                       .Append(Tweens::Scale(icon, 1.1f, 0.1f))
                       .Append(Tweens::Scale(icon, 1.f, 0.05f))
                       .SetTarget(icon.Get());
}

// A finished move may change whether the last box place is reached, and the mask of this button
// depends on that.
void UIGameController::OnBoxesMoved(const Game::EventData&) { RefreshViewBtn(ScrewBooster::kAddCanPlaceScrewBox); }

void UIGameController::OnResourceChanged(const Game::EventData& data) {
  if (data.Integers.empty()) return;
  const int id = data.Integers[0];
  // The first integer is the resource's id. The range covers all three boosters as long as the
  // hammer's id lies between the other two.
  if (id >= ScrewBooster::kAddEmptyHole && id <= ScrewBooster::kAddCanPlaceScrewBox) RefreshView();
}

void UIGameController::OnItemPlayType(const Game::EventData& data) {
  // Other play types pass by here. For the hammer, the boolean says whether the mode begins or
  // ends and so picks the animation.
  if (data.Integer != static_cast<int>(EItemPlayType::Broken)) return;
  if (containerAnimator)
    ExtendMethods::Play(containerAnimator.Get(), data.Boolean ? "UIContainer_Item_Broken" : "UIContainer_Item_Open");
  RefreshViewBtn(ScrewBooster::kHammer);
}

void UIGameController::OnUnlockItemAni(const Game::EventData& data) { PlayUnlockBurst(data.Integer); }

// The hint for the hole hangs on exactly one empty hole, so a change of holes is checked at once,
// without waiting for an idle stretch.
void UIGameController::OnHoleChange(const Game::EventData&) { CheckItemGuide(); }

// The currency strip

void UIItem_Resource::Awake() {
  _onResource = Bind(this, &UIItem_Resource::OnResourceChanged);
  Game::EventManager::Instance().GlobalDispatcher().AddEvent(Game::GlobalEvent::ChangeResource, _onResource);
  // Lives also come back by the clock and are spent or given by the lives themselves, past the wallet.
  EventDispatcher::Instance().AddEventListener(EventEnum::EnergyChanged, Bind(this, &UIItem_Resource::OnLivesChanged));
}

void UIItem_Resource::OnDestroy() {
  Game::EventManager::Instance().GlobalDispatcher().RemoveEvent(Game::GlobalEvent::ChangeResource, _onResource);
  EventDispatcher::Instance().RemoveEventListener(EventEnum::EnergyChanged,
                                                  Bind(this, &UIItem_Resource::OnLivesChanged));
  // The timer repeats until it is disposed, so it must not be left ticking for a destroyed
  // component.
  if (_countdownTimer) _countdownTimer->Dispose();
  _countdownTimer = nullptr;
}

void UIItem_Resource::SetView(const ResourceItemData& entry) {
  // Stored before the refresh, because RefreshView and the event handlers read the currency from
  // here.
  data = entry;
  const Ref<Node> add = OwnNode().Child("UIBtn_Get");
  add->SetActive(data.enableAddBtn);
  if (data.enableAddBtn) {
    const Ref<Button> button = add->Get<Button>();
    // Cleared first, since a second SetView on the same item would otherwise add a second handler
    // and open the window twice on one tap.
    button->onClick.Clear();
    button->onClick += Bind(this, &UIItem_Resource::OnGetBtn);
  }
  RefreshView();
}

void UIItem_Resource::ShowCountdown() {
  OwnNode().Child<Text>("UITxt_Count")->SetText(TimeUtils::GetTimeString("%mm:%ss", countdown));
}

// Switches between two displays. Under unlimited lives the text belongs to the timer, and this
// method sets only the icon and the seconds; otherwise it ends the timer and writes the wallet's
// amount.
void UIItem_Resource::RefreshView() {
  const Ref<Text> count = OwnNode().Child<Text>("UITxt_Count");
  const Ref<Image> icon = OwnNode().Child<Image>("UIImg_Icon");
  EnergyModel& energy = EnergyModel::Instance();
  if (data.resourceType == ResourceId::SMEnergy && energy.IsEnergyUnlimited()) {
    // Turns thousandths into whole seconds and drops the rest: 90500 becomes 90.
    countdown = static_cast<int>(static_cast<double>(energy.EnergyUnlimitedLeftTime()) * 0.001);
    icon->SetSprite(UserData::GetResourceIcon(ResourceId::SMInfinity_Energy, ResourceSubType::Big));
    // A timer that already runs is kept and only its seconds are set anew, so a wallet event
    // during the countdown does not start a second one.
    if (!_countdownTimer && GameGlobal::Timer()) {
      // The timer ignores the time scale, so slowing or stopping the game's time does not hold up
      // the countdown.
      _countdownTimer = GameGlobal::Timer()->Register(1, {.ignoreTimeScale = true,
                                                          .loopCount = -1,
                                                          .onSet = Bind(this, &UIItem_Resource::ShowCountdown),
                                                          .onComplete = Bind(this, &UIItem_Resource::CountDown)});
    }
    return;
  }
  // Ends the countdown before the amount is written, as a later tick would put the time back over
  // it.
  if (_countdownTimer) _countdownTimer->Dispose();
  _countdownTimer = nullptr;
  count->SetText(CommonUtils::FormatNumber(UserData::Instance().GetRes(data.resourceType)));
  icon->SetSprite(UserData::GetResourceIcon(data.resourceType, ResourceSubType::Big));
}

void UIItem_Resource::CountDown() {
  --countdown;
  // At zero RefreshView asks the lives again: if unlimited time is left, the countdown gets its
  // new value, and if not, the timer ends and the amount returns.
  if (countdown <= 0) return RefreshView();
  ShowCountdown();
}

void UIItem_Resource::OnGetBtn() {
  UIManager& windows = UIManager::Instance();
  // Only coins, keys and lives have a window to open; for other currencies a tap on the add button
  // does nothing.
  switch (data.resourceType) {
    case ResourceId::SMCoin:
    case ResourceId::SMKey: windows.OpenWindow(SMUINameConst::UIShop); return;
    case ResourceId::SMEnergy: windows.OpenWindow(SMUINameConst::UIBuyEnergy); return;
    default: return;
  }
}

void UIItem_Resource::OnResourceChanged(const Game::EventData& event) {
  if (event.Integers.empty()) return;
  const int id = event.Integers[0];
  // The item of the lives also listens for the id of unlimited lives, because its display switches
  // between the two.
  if (id == ToInt(data.resourceType) ||
      (data.resourceType == ResourceId::SMEnergy && id == ToInt(ResourceId::SMInfinity_Energy)))
    RefreshView();
}

void UIItem_Resource::OnLivesChanged() {
  // This event names no currency, so the items of other currencies ignore it here.
  if (data.resourceType == ResourceId::SMEnergy) RefreshView();
}

void UIItem_ResourceGroup::SetView(const std::vector<ResourceItemData>& entries) {
  const Ref<Node> row = OwnNode().Child("UILayout_Resource");
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(SMUINameConst::UIItem_Resource);
  // Without the layout the row gets no new entries.
  if (!layout) return;
  // Nothing here clears the row, so a second call adds its entries behind those of the first.
  for (const ResourceItemData& entry : entries) {
    const Ref<Node> node = layout->Instantiate(row.Get());
    node->GetOrAdd<UIItem_Resource>()->SetView(entry);
  }
}

void UIItem_Item::Set(ResourceId resourceType, int count, std::optional<bool> underlay) {
  OwnNode().Child<Image>("Root/Image")->SetSprite(UserData::GetResourceIcon(resourceType));
  const Ref<Text> text = OwnNode().Child<Text>("Root/TextBackground/Text");
  text->SetText(Localized("UI_Format2", count));
  // Leaving the argument out counts as false, so only an explicit true gives the text its
  // underlay.
  if (underlay.value_or(false)) ClientUtils::SetTMPUGUIUnderLay(*text, 1, ColorUtils::Hex2Color("#af4b0c"));
}

}  // namespace velmora::ScrewScripts
