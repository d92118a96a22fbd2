/*
 * Runs a prize wheel that is paid for with a rewarded video, and the home button that opens it. A
 * tap on the claim button plays the video, the model then picks the segment, and the wheel turns
 * to it while lamps and pointer follow the face's position step by step. When the wheel rests the
 * lamps blink, the window hides, and only then is the prize shown. The day's reset is checked in
 * the model before its numbers are read. A window opened as a pop also has to report its end to
 * BackHomeControl, after the reward if there is one.
 */
#include "modes/screw/activities/adwheel/ad_wheel_windows.h"

#include <algorithm>

#include "app/backhome/back_home_control.h"
#include "assets/resources_manager.h"
#include "economy/rewards/common_rewards.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/motion/ani_curve_tools.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kHide = "UIADWheelRewardMain_hide";
constexpr float kSegmentDegrees = 45;
constexpr float kIdleLightSeconds = 0.5f;
constexpr float kBlinkSeconds = 0.3f;
constexpr float kLightOnSeconds = 0.15f;
constexpr float kRestAfterSpin = 1;
constexpr int kLights = 6;
// The wheel's pegs, and the one the pointer first waits for.
constexpr int kPegs = 8;
constexpr int kFirstPeg = 6;

SMADWheelRewardModel& Model() { return SMADWheelRewardModel::Instance(); }

void SetLights(Node& lights, const Callback<bool(int)>& on) {
  for (int i = 0; i < lights.ChildCount(); ++i) lights.ChildAt(i)->SetActive(on(i));
}

}  // namespace

// The 2160 degrees are six full turns, and the jitter StartSpin passes, at most 6 either way,
// stays well inside half a segment, 22.5. Segment 3 without jitter gives 135 - 337.5 - 2160 =
// -2362.5. Even segment 7 with jitter 6 stays negative at -2176.5, so the wheel turns the same way
// for all eight.
float UIADWheelRewardMainController::TargetAngle(int segment, int jitter) {
  return static_cast<float>(segment) * kSegmentDegrees - 337.5f - 2160.f + static_cast<float>(jitter);
}

void UIADWheelRewardMainController::PrivateAwake() {
  OnClick("e_Root/e_CloseButton", [this] { OnClose(); });
  OnClick("e_Root/root/e_ClaimButton", [this] { OnSpin(); });
  const Ref<Node> places = Child("e_Root/root/e_ZhuanPan/e_itemPar");
  for (int i = 0; i < places->ChildCount(); ++i) showItems.push_back({places->ChildAt(i), {}});
}

void UIADWheelRewardMainController::OnOpenWindow(const Args& args) {
  isPop = args.Has(0) && args.Get<bool>(0);
  isStartRV = false;
  InitView();
}

void UIADWheelRewardMainController::InitView() {
  getResDatas.clear();
  isSpinning = false;
  Child("e_Root/e_Mask")->SetActive(false);
  Child("e_Root/root/e_Tips")->SetActive(false);
  Child<CanvasGroup>("e_Root/root/e_Tips")->SetAlpha(0);
  // StartSpin turns the face from 0 to an absolute angle, so it has to stand at 0 beforehand.
  Child("e_Root/root/e_ZhuanPan")->SetLocalEulerAngles(Vec3(0));
  Model().CheckReset();
  ShowDay();
  if (const auto found = SMADWheelRewardModel::GetSegments(Model().GetWheelRewardGroupId())) {
    segments = *found;
    for (size_t k = 0; k < showItems.size(); ++k) {
      ShowItem& place = showItems[k];
      // Places and segments are matched by index; with eight places and six segments the last two
      // places are hidden.
      const bool shown = k < segments.size();
      place.node->SetActive(shown);
      if (!shown) continue;
      place.reward = segments[k].reward;
      place.node->Child<Image>("Icon")->SetSprite(
          place.reward.id == ResourceId::Coin
              ? ResourcesManager::Instance().GetSpriteVariant("GameUI", "ui_common_icon_jinbidui")
              : place.reward.GetIconSprite());
      place.node->Child<LocalizeTextMeshProUGUI>("NumberText")->SetText(place.reward.GetResNumShowNew());
    }
  }
  // Stopped first, so that opening the view again does not leave two routines switching the same
  // lamps.
  StopRoutine(_lights);
  _lights = StartRoutine(IdleLights());
}

// Read from the clock at each tick, so that a clock moved, or a while in the background, shows at once.
void UIADWheelRewardMainController::ShowDay() {
  const int64_t left = std::max<int64_t>(Model().SecondsToReset(), 0);
  SetText("e_Root/Time/e_TimeText", CommonUtils::FormatLongToTimeStr(left * 1000));
  SetText("e_Root/root/e_TipsText", Localized("UI_Turntable_info", Model().SpinsLeft(), Model().GetAllPlayCount()));
}

// Even and odd lamps take turns every half second. The loop has no end of its own; StartSpin and
// KillMotion stop it.
Routine UIADWheelRewardMainController::IdleLights() {
  const Ref<Node> lights = Child("e_Root/root/e_BGShowLight");
  for (int phase = 0;; phase ^= 1) {
    SetLights(*lights, [phase](int i) { return i % 2 == phase; });
    co_await Seconds(kIdleLightSeconds);
  }
}

// Works about once a second. After stopUpdate is set the closing window no longer changes its
// texts.
void UIADWheelRewardMainController::Update() {
  updaRate -= Time::DeltaTime();
  if (updaRate > 0) return;
  updaRate = 1;
  if (stopUpdate) return;
  // A day that ends with the window open turns here, so that the window shows the new day's spins at once.
  Model().CheckReset();
  ShowDay();
}

void UIADWheelRewardMainController::OnClose() {
  // The exchange reads and sets the flag in one step: a second tap finds it true and is dropped,
  // so the window hides once.
  if (std::exchange(isPlayingAnim, true)) return;
  AudioManager::Instance().PlaySound("sfx_button_m");
  stopUpdate = true;
  Hide({});
}

// The pop flag is copied because the last callback runs when the window is closing and must not
// read its members. A caller that passes then takes over the duty to finish the pop, as Blink does
// after the reward.
void UIADWheelRewardMainController::Hide(Action<> then) {
  const bool pop = isPop;
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), kHide, "", [this, then = std::move(then), pop] {
    isPlayingAnim = false;
    CloseWindowWithinUIMgr(true, [then, pop] {
      if (then) return then();
      if (pop) BackHomeControl::FinishCurrentPop();
    });
  }));
}

// Without a prize to win there is no video to watch: the tip shows instead.
void UIADWheelRewardMainController::OnSpin() {
  if (isPlayingAnim) return;
  // Counted before the test, so a tap that only brings up the tip is reported too.
  Model().BIWheelPlayclick();
  if (segments.empty() || !Model().IsPrepared()) return FlashTips();
  // The mask stays up through the video and the spin; Blink takes it down, or OnVideo when the
  // video was not watched.
  Child("e_Root/e_Mask")->SetActive(true);
  isStartRV = true;
  AdSubSystem::Instance().PlayRV(SMADWheelRewardModel::RV_WHEELREWARD,
                                 Bind(this, &UIADWheelRewardMainController::OnVideo), false);
}

void UIADWheelRewardMainController::FlashTips() {
  // A tap during the fade starts the tip afresh from alpha 0 instead of running two fades on it.
  tipTW.Kill();
  const Ref<CanvasGroup> tips = Child<CanvasGroup>("e_Root/root/e_Tips");
  tips->SetAlpha(0);
  tips->GetNode()->SetActive(true);
  const auto fade = [tips](float to, float seconds) {
    return Tweens::Float([tips] { return tips->Alpha(); }, [tips](float alpha) { tips->SetAlpha(alpha); }, to, seconds);
  };
  tipTW = Tweens::Sequence()
              .Append(fade(0.85f, 0.5f))
              .Append(fade(0, 0.5f).SetEase(Ease::Linear))
              .AppendCallback([tips] { tips->GetNode()->SetActive(false); })
              .SetTarget(this);
}

void UIADWheelRewardMainController::OnVideo(bool watched) {
  if (watched) {
    if (const std::optional<int> segment = Model().Spin(segments)) {
      // The prize is fixed before the wheel moves; the spin only shows it, and Blink hands it out.
      getResDatas = {segments[*segment].reward};
      StartSpin(*segment);
    }
    return;
  }
  Child("e_Root/e_Mask")->SetActive(false);
  isStartRV = false;
  ShowDay();
}

void UIADWheelRewardMainController::StartSpin(int segment) {
  // The idle routine is stopped before the lamps go dark, or its next tick would light them again.
  StopRoutine(_lights);
  SetLights(*Child("e_Root/root/e_BGShowLight"), [](int) { return false; });
  const float angle = TargetAngle(segment, Random::Range(-6, 6));
  // Entry 0 of the tuning component gives the time and the curve; without the component the spin
  // takes one second with the tween's own easing.
  const Ref<AniCurveTools> tuning = Child("e_Root")->Get<AniCurveTools>();
  const float seconds = tuning ? tuning->GetAniTime(0) : 1;
  const Ref<Node> face = Child("e_Root/root/e_ZhuanPan");
  curShwoLightIndex = 0;
  isSpinning = true;
  zhiZhenIndex = kFirstPeg;
  wheelTW = Tweens::Float(0, angle, seconds, [face](float z) { face->SetLocalEulerAngles({0, 0, z}); })
                .OnUpdate([this] {
                  AdvanceChaseLight();
                  CheckZhiZhen();
                })
                .OnComplete([this] { EndSpin(); })
                .SetTarget(this);
  if (const Curve* curve = tuning ? tuning->GetAnimationCurve(0) : nullptr) wheelTW.SetEase(*curve);
}

// The marker on the wheel lights the next lamp as it passes its point, at most one a step.
void UIADWheelRewardMainController::AdvanceChaseLight() {
  const Ref<Node> marker = Child("e_Root/root/e_ZhuanPan/e_pointstart");
  const Ref<Node> points = Child("e_Root/root/e_BGLightPoint");
  const Ref<Node> lights = Child("e_Root/root/e_BGShowLight");
  const int c = curShwoLightIndex;
  if (c >= points->ChildCount() || c >= lights->ChildCount()) return;
  const float markerY = marker->Position().y, pointY = points->ChildAt(c)->Position().y;
  // Lamps 0 to 2 wait for the marker to sink to their point, lamps 3 to 5 for it to rise to
  // theirs.
  if (c < kLights / 2 ? markerY > pointY : markerY < pointY) return;
  // The index wraps round, so this lamp may still have a switch-off pending from the last round,
  // which would cut the new flash short.
  showLightTW[c].Kill();
  const Ref<Node> light = lights->ChildAt(c);
  light->SetActive(true);
  showLightTW[c] = Tweens::DelayedCall(kLightOnSeconds, [light] {
    if (light) light->SetActive(false);
  });
  curShwoLightIndex = (c + 1) % kLights;
}

// The pegs turn with the face; as the wheel turns the way it does, a peg comes to the pointer from its left. The
// points share one canvas, so their world x is compared.
void UIADWheelRewardMainController::CheckZhiZhen() {
  constexpr float kFlickDegrees = 35, kFlickSeconds = 0.2f, kBackSeconds = 0.1f;
  if (!isSpinning) return;
  const Ref<Node> pegs = Child("e_Root/root/e_ZhuanPan/e_BGZhiZhenPoint");
  if (zhiZhenIndex >= pegs->ChildCount()) return;
  const float pointerX = Child("e_Root/root/e_zhizhenL")->Position().x;
  // Waits until the awaited peg has reached the pointer's x. From peg 6 the wait moves on to 7,
  // then 0, so each peg flicks the pointer once a turn.
  if (pointerX > pegs->ChildAt(zhiZhenIndex)->Position().x) return;
  zhiZhenIndex = (zhiZhenIndex + 1) % kPegs;
  pointerTW.Kill();
  const Ref<Node> pointer = Child("e_Root/root/e_ZhiZhen");
  pointerTW =
      Tweens::LocalRotate(pointer, {0, 0, kFlickDegrees}, kFlickSeconds).OnComplete(Guard(this, [this, pointer] {
        // Kept in pointerTW as well, so that the next peg or KillMotion can stop the way back too.
        pointerTW = Tweens::LocalRotate(pointer, Vec3(0), kBackSeconds);
      }));
}

void UIADWheelRewardMainController::EndSpin() {
  isSpinning = false;
  SetLights(*Child("e_Root/root/e_BGShowLight"), [](int) { return false; });
  // Held in _lights like the idle routine, so KillMotion ends it if the window closes during the
  // blinking.
  _lights = StartRoutine(Blink());
}

Routine UIADWheelRewardMainController::Blink() {
  const Ref<Node> lights = Child("e_Root/root/e_BGShowLight");
  // The lights change every 0.3 s; the rest itself ends after one second, partway through the fourth blink.
  for (int blink = 0; blink * kBlinkSeconds < kRestAfterSpin; ++blink) {
    SetLights(*lights, [on = blink % 2 == 0](int) { return on; });
    // The waits are 0.3, 0.3, 0.3 and 0.1 s, with the lamps on, off, on, off.
    co_await Seconds(std::min(kBlinkSeconds, kRestAfterSpin - blink * kBlinkSeconds));
  }
  stopUpdate = true;
  Child("e_Root/e_Mask")->SetActive(false);
  // Set in the same step that lowers the mask, so no tap on close or claim gets through before the
  // window hides.
  isPlayingAnim = true;
  isStartRV = false;
  // Copied out of the window, because the reward is shown after it has closed.
  const ResList prize = getResDatas;
  const bool pop = isPop;
  Hide([prize, pop] {
    CommonUtils::ShowReward(prize, [pop] {
      if (pop) BackHomeControl::FinishCurrentPop();
    });
  });
}

void UIADWheelRewardMainController::KillMotion() {
  tipTW.Kill();
  wheelTW.Kill();
  pointerTW.Kill();
  for (const Tween& tween : showLightTW) tween.Kill();
  StopRoutine(_lights);
}

// Motion is killed here so that no tween or lamp routine goes on driving a closed window. The
// refresh event goes out after the reset check, so listeners read the current day.
void UIADWheelRewardMainController::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  KillMotion();
  Model().CheckReset();
  EventDispatcher::Instance().DispatchEvent(EventEnum::ON_ADWHEELREWARD_REFRESH);
}

// Gives null when the entrance is not to be shown, there is no parent or the layout cannot be
// loaded.
Ref<Component> ADWheelRewardButtonController::CreateHomeUI(Node* parent) {
  if (!Model().IsShowEntrance() || !parent) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(SMADWheelRewardModel::kHomeButton);
  if (!layout) return nullptr;
  return layout->Instantiate(parent)->Add<ADWheelRewardButtonController>();
}

void ADWheelRewardButtonController::Awake() {
  SMAux_ItemBase::Awake();
  smRightAuxItemBaseSortType = SMRightAuxItemBaseSortType::ADWheelReward;
  // Stays hidden until UpdateUI has asked the model.
  SetActive(false);
}

void ADWheelRewardButtonController::UpdateUI() {
  Model().CheckReset();
  SetActive(Model().IsShowEntrance());
}

void ADWheelRewardButtonController::OnButtonClick() {
  SMAux_ItemBase::OnButtonClick();
  // Asked again at the tap, since the entrance may have closed after the last UpdateUI; such a tap
  // is not counted as a click on the wheel.
  if (!Model().IsShowEntrance()) return;
  Model().BIWheelMainclick();
  UIManager::Instance().OpenWindow(SMADWheelRewardModel::kMainWindow, {});
}

}  // namespace velmora::ScrewScripts
