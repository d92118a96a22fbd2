// Golden tiles fly into their widget, which pays out once its goal is reached.

#include "app/backhome/back_home_control.h"
#include "app/backhome/flight_parts.h"
#include "app/backhome/ports.h"
#include "app/ports.h"
#include "engine/animation/animator.h"
#include "framework/utils/common_utils.h"
#include "network/kept_claims.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_root.h"

namespace velmora::BackHomeControl {
namespace {

using namespace FlightParts;

// Copies of the golden-tile icon swell, fly one after another into the widget and set its number
// counting. HomeGoldAnimLogic first sets that number back by the amount won, then flies the copies
// and hands its callback on to CheckHomeGoldLogic, which pays out the current step if its goal is
// reached. Both read what is held from the goldenTiles port, so the new tiles must be counted
// there before either runs. The payout waits for a tap, and input is on for that wait.
constexpr float kStagger = 0.1f;
constexpr float kFlightSeconds = 0.5f;

void EnableInput(bool enable) { UIRoot::Instance().SetEnableEventSystem(enable); }

Routine PlayWidget(const char* onPhone, const char* onTablet) {
  const Ref<Node> widget = goldenTiles->Widget();
  return CommonUtils::PlayAnimation(widget ? widget->Get<Animator>() : nullptr,
                                    CommonUtils::IsAtMost16By10() ? onTablet : onPhone);
}

std::vector<Vec3> CurveBetween(Vec3 start, Vec3 end) {
  constexpr float kBend = 1;
  const Vec2 way = end - start;
  const Vec2 middle = MoveTowards(Vec2(start + end) / 2.f, Vec2(way.y, -way.x), kBend);
  return {Vec3(middle, start.z), end};
}

// The first of the copies has drawn the eye, and leaves last.
Routine FlyInTurn(std::vector<Ref<Node>> copies, Ref<Node> icon, int count) {
  constexpr int kLandsSound = 12;
  const int total = static_cast<int>(copies.size());
  // The number starts counting at the first landing. Ten copies give 0.1 * 8 + 0.5 = 1.3 seconds,
  // a single copy gives 0.
  const float countSeconds = total < 2 ? 0 : kStagger * (total - 2) + kFlightSeconds;
  // The copies all wait at the same point, so one curve serves them all.
  const std::vector<Vec3> curve = CurveBetween(copies.front()->Position(), icon->Position());

  Tween last;
  // A copy that has been destroyed in the meantime ends the loop.
  for (int i = total - 1; i >= 0 && copies[i]; --i) {
    const Ref<Node> copy = copies[i];
    if (i > 0) copy->SetLocalScale(1);
    Tweens::Scale(copy, 1, kFlightSeconds);
    last = Tweens::Path(copy, curve, kFlightSeconds, PathType::CatmullRom).OnComplete([=] {
      if (i == total - 1) goldenTiles->MoneyAnim(count, countSeconds);
      TryPlay(icon, "appear");
      AudioManager::Instance().PlaySound(kLandsSound);
      Destroy(copy);
    });
    co_await Seconds(kStagger);
  }
  co_await last;
}

Routine AwaitClaim() {
  co_await PlayWidget("appear1", "appear4");
  EnableInput(true);
  // Shared, because the widget may keep the callback longer than this routine lives.
  const auto tapped = std::make_shared<bool>(false);
  goldenTiles->SetGetRewardAction([tapped] { *tapped = true; });
  while (!*tapped) co_await NextFrame();
  EnableInput(false);
  co_await PlayWidget("disappear1", "disappear2");
}

Routine CountUpNextStep() {
  constexpr float kCountSeconds = 0.5f, kNoTime = 0.01f;
  if (goldenTiles->IsOpen()) co_await PlayWidget("appear2", "appear3");
  const auto step = goldenTiles->CurrentStep();
  // Tiles left over can exceed the next goal, so the number stops there: 7 held against a goal of
  // 5 shows 5.
  const int collected = step ? std::min(goldenTiles->GoldNum(), step->goal) : goldenTiles->GoldNum();
  goldenTiles->InitMoney(0);
  goldenTiles->MoneyAnim(collected, collected > 0 ? kCountSeconds : kNoTime);
  if (collected > 0) co_await Seconds(kCountSeconds);
}

}  // namespace

Routine HomeGoldAnimLogic(int count, bool showLabel, Action<> endCall) {
  constexpr Vec2 kLabelPosition{185, -294};
  constexpr Vec3 kStart{0, -400, 0};
  constexpr float kPeakScale = 2.5f, kShowSeconds = 0.6f;

  const Ref<Node> icon = lobby->BarIcon(ResourceId::GoldTile);
  const Ref<Node> widget = goldenTiles->Widget();
  if (count < 1 || !icon || !widget) co_return endCall();
  // With 12 held and 5 of them just won, the number starts at 7.
  goldenTiles->InitMoney(std::max(goldenTiles->GoldNum() - count, 0));
  const Ref<Node> label = showLabel ? MakeLabel(widget, count, kLabelPosition) : nullptr;

  std::vector<Ref<Node>> copies;
  for (int i = 0; i < std::min(count, kMostCopies); ++i) copies.push_back(MakeCopy(*icon, widget, kStart));
  copies.front()->SetAsLastSibling();
  co_await Pulse(copies.front(), kPeakScale);
  co_await Seconds(kShowSeconds);
  // Either node may have gone during the waits. The payout check, and with it the callback, still
  // follows.
  if (icon && widget) co_await FlyInTurn(copies, icon, count);

  co_await Seconds(kStagger);
  Destroy(label);
  co_await CheckHomeGoldLogic(endCall);
}

Routine CheckHomeGoldLogic(Action<> endCall) {
  constexpr float kAfterRewardSeconds = 0.2f;

  // The step is held by value, so its reward can still be read after NextReward has moved the
  // mission on.
  const auto step = goldenTiles->IsOpen() ? goldenTiles->CurrentStep() : std::nullopt;
  if (!step || goldenTiles->GoldNum() < step->goal || !goldenTiles->Widget()) co_return endCall();

  const bool hadInput = UIRoot::Instance().EnableEventSystem();
  co_await AwaitClaim();
  UserData::Instance().AddRes(step->reward, ItemChangeReason::GoldenMission);
  goldenTiles->NextReward();
  // The reward and the step it moves the mission on to go to the disk in one save, before the reward flies home.
  KeptClaims::SaveWithProfile();
  co_await ResUpdateAnimRoutine({step->reward});
  co_await Seconds(kAfterRewardSeconds);
  co_await CountUpNextStep();
  // The reward's flight ends with input switched on. A caller such as AnimShowLogic had it off and
  // needs it off again.
  EnableInput(hadInput);
  endCall();
}

}  // namespace velmora::BackHomeControl
