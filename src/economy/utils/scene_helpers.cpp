/*
 * Scene helpers for pop effects, counting numbers and sliders, curved flights, tinting and screen
 * checks. Some build tweens, and others are routines that wait between steps. Both counters run on
 * Jump, which spreads a change over fixed steps, while FlyObj samples a Bezier curve into points
 * for a path tween. References held across a wait are checked again before use, since the node may
 * be gone by then.
 */
#include "economy/utils/scene_helpers.h"

#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "framework/utils/utils.h"
#include "ui/localization/localize_text.h"

namespace velmora::CommonUtils3 {
namespace {

constexpr float kPopPeak = 1.1f;
constexpr float kPopSeconds = 0.08f;

// A node shrunk to nothing has no useful scale to return to, so it counts as 1. The test is on the
// squared length, which puts the limit at a length of 0.00001.
Vec3 RestScale(const Node& node) {
  const Vec3 scale = node.LocalScale();
  return glm::dot(scale, scale) < 1e-10f ? Vec3(1) : scale;
}

// Shows each step's value, and says whether it is the last.
Routine Jump(float from, float to, float time, Action<float, bool> show) {
  constexpr float kStepsPerSecond = 30;
  // Half a second gives 15 steps and 16 calls of show. The minimum of 1 keeps the divisions valid
  // for a time of 0, which shows the start and then the end.
  const int steps = std::max(Numbers::ToInt(time * kStepsPerSecond), 1);
  const float stride = (to - from) / static_cast<float>(steps);
  for (int i = 0; i <= steps; ++i) {
    // The last call passes the target itself, so rounding in the stride can't leave the count
    // slightly off.
    show(i == steps ? to : from + stride * static_cast<float>(i), i == steps);
    co_await Seconds(time / static_cast<float>(steps));
  }
}

}  // namespace

void TweenOpen(Node* node, Action<> callback) {
  // Read before the scale is set to 0, or the node's own size would be lost.
  const Vec3 rest = RestScale(*node);
  node->SetLocalScale(0.f);
  // A node at scale 1 grows to 1.1 in 0.16 seconds and settles in another 0.08. The callback runs
  // at the peak, before the settling.
  Tweens::Sequence()
      .Append(Tweens::Scale(node, rest * kPopPeak, 2 * kPopSeconds))
      .AppendCallback(std::move(callback))
      .Append(Tweens::Scale(node, rest, kPopSeconds));
}

void TweenClose(Node* node, Action<> callback) {
  const Vec3 rest = RestScale(*node);
  // The node ends at its usual scale and is still active. Hiding it is left to the callback, which
  // runs after both tweens.
  Tweens::Sequence()
      .Append(Tweens::Scale(node, rest * kPopPeak, kPopSeconds))
      .Append(Tweens::Scale(node, rest, kPopSeconds))
      .OnComplete(std::move(callback));
}

Tween ScoreTo(float from, float to, float seconds, Action<float> onUpdate, Action<> onFinish) {
  return Tweens::Float(from, to, seconds, std::move(onUpdate)).SetEase(Ease::Linear).OnComplete(std::move(onFinish));
}

Tween ScoreTo(int from, int to, float seconds, Action<int> onUpdate, Action<> onFinish) {
  // Rounds down, so a rising count shows a number once it has been reached: 2.9 still shows 2.
  const auto floored = [onUpdate](float value) { onUpdate(Numbers::FloorToInt(value)); };
  return ScoreTo(static_cast<float>(from), static_cast<float>(to), seconds, floored, std::move(onFinish));
}

Routine DelayCall(float delay, Action<> callback) {
  // With a delay of 0 or less the callback runs without any wait.
  if (delay > 0) co_await Seconds(delay);
  callback();
}

Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> action) {
  if (animator) {
    animator->Play(playAnimName);
    // With nothing to do afterwards the routine ends at once, while the animation goes on playing.
    // Awaiting it is then no way to wait for the clip.
    if (endAnimName.empty() && !action) co_return;
    co_await Seconds(GetAnimTime(animator, playAnimName));
    if (animator && !endAnimName.empty()) animator->Play(endAnimName);
  }
  // Without an animator this runs immediately, so a caller that counts on the action isn't left
  // hanging.
  action();
}

float GetAnimEventTime(Animator* animator, std::string_view clipName, std::string_view eventName) {
  const ClipPtr clip = animator ? animator->FindClip(clipName) : nullptr;
  // Compares just the first event of the clip. A name further down gives 0, as does a missing
  // animator or clip, so 0 can't be told from an event at the very start.
  return clip && !clip->events.empty() && clip->events.front().name == eventName ? clip->events.front().time : 0;
}

Routine DoProgressJump(Ref<Slider> slider, float from, float to, float time, Action<> callBack) {
  return Jump(from, to, time, [slider, callBack](float value, bool isLast) {
    if (slider) slider->SetValue(value);
    // Runs even if the slider has gone in the meantime, so the caller still learns of the end.
    if (isLast) callBack();
  });
}

Routine DoNumberJump(Ref<LocalizeTextMeshProUGUI> text, int from, int to, float time, std::string suffix,
                     Action<> action) {
  co_await Jump(static_cast<float>(from), static_cast<float>(to), time, [text, to, suffix](float value, bool isLast) {
    // The last step prints the whole number itself, because a float can't hold every large int:
    // 16,777,217 would come out as 16,777,216.
    if (text) text->SetText(CommonUtils::FormatNumber(isLast ? to : Numbers::ToInt(value)) + suffix);
  });
  // Jump also waits after its last step, so this comes one step later than the final number.
  action();
}

Routine SetActivityLayoutVertical() { co_await EndOfFrame(); }

Vec3 Bezier(Vec3 startPos, Vec3 controlPos, Vec3 endPos, float t) {
  // A quadratic curve: t = 0 gives the start and t = 1 the end, and at 0.5 the weights are 0.25,
  // 0.5 and 0.25.
  return (1 - t) * (1 - t) * startPos + 2 * t * (1 - t) * controlPos + t * t * endPos;
}

std::vector<Vec3> Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos, int count) {
  std::vector<Vec3> path;
  // Leaves out the start, where the flying node already stands. A count of 10 samples t from 0.1
  // to 1, so the last point is the destination.
  for (int k = 1; k <= count; ++k)
    path.push_back(Bezier(startPos, controlPos, endPos, static_cast<float>(k) / static_cast<float>(count)));
  return path;
}

Tween FlyObj(Node* flyObj, Vec3 destPos, float timer, std::optional<Vec2> controlPos, bool isBezier,
             Action<> onFinish) {
  constexpr int kPathPoints = 10;
  constexpr float kBend = 0.1f;

  const Vec3 start = flyObj->Position();
  // Without a given control point, a flight from (0, 0) to (10, 20) gets one with x between -1 and
  // 1 and y at 2. The random part makes flights between the same two places differ a little.
  const Vec2 control =
      controlPos ? *controlPos : Vec2(start) + Vec2(destPos - start) * Vec2(Random::Range(-kBend, kBend), kBend);
  const auto path = Bezier2Path(start, ToVec3(control, start.z), destPos, kPathPoints);
  return Tweens::Path(flyObj, path, timer, isBezier ? PathType::CatmullRom : PathType::Linear)
      .SetEase(Ease::Linear)
      .OnComplete(std::move(onFinish));
}

void AddChildTo(Node* parent, Node* obj) { AddChild(parent, obj, /*resetState=*/true); }

void SetGuildBoxStatus(Node* box, int index) {
  // Index 0 shows the child Icon1. Children with any other name are switched off.
  const std::string shown = fmt::format("Icon{}", index + 1);
  for (const auto& child : box->Children()) child->SetActive(child->Name() == shown);
}

void markColor(Node* node, Color color) {
  for (const auto& sprite : node->GetAllInChildren<SpriteRenderer>(true)) sprite->SetColor(color);
  for (const auto& figure : node->GetAllInChildren<Figure>()) {
    for (const auto& part : figure->GetAllInChildren<Image>(true)) part->SetColor(color);
  }
}

bool IsTouchUGUI() { return EventSystem::IsPointerOverObject(); }

bool IsAtMost16By9() {
  constexpr float kRatio = 1.7777778f;
  const Vec2 size = Screen::Size();
  // Divides the longer side by the shorter, so orientation doesn't matter: 1080 by 1920 passes,
  // while 1080 by 2400, at about 2.22, does not.
  return std::max(size.x, size.y) / std::min(size.x, size.y) <= kRatio;
}

void SetScreenOrientation(bool horizontal) {
  // Swaps the sides when the present orientation differs from the one asked for, so asking twice
  // changes nothing more. A square screen counts as not horizontal.
  if (horizontal != (Screen::Width() > Screen::Height())) Screen::SetSize(Screen::Height(), Screen::Width());
}

}  // namespace velmora::CommonUtils3
