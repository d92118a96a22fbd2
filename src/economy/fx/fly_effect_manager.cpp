/*
 * Moves nodes along curves frame by frame and rolls number labels between two counts. The manager
 * copies the model, scales the copy and hands it to a component that steers it and then runs its
 * landing action; that action removes the copy and may show a hit effect before the caller's
 * callback. Flying copies and hit effects share one list, so that one call can clear them.
 */
#include "economy/fx/fly_effect_manager.h"

#include "economy/fx/curves.h"
#include "economy/items/item_model.h"
#include "economy/utils/value_helpers.h"
#include "engine/canvas/text.h"
#include "engine/core/numbers.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr float kLandingGap = 0.15f;
constexpr float kHitSeconds = 0.5f;

template <class Label>
float Roll(Label* label, int64_t from, int64_t to, Action<> callBack) {
  constexpr float kSeconds = FlyEffectManager::PLAY_NUMBER_INCREASE_DURATION;
  if (!label) return kSeconds;
  const auto show = Guard(label, [label](int64_t value) { label->SetText(FormatValue(value, "N0")); });
  Tweens::Int64(from, to, kSeconds, show).OnComplete(std::move(callBack));
  return kSeconds;
}

}  // namespace

// Sets everything that a flight needs, so a component that has finished can fly again: the clock
// goes back to zero, and Update, which switches itself off at the end, is switched on.
void FlyTransformEffect::InitData(Node* srcTransform, Vec2 controlPos, Node* destPos, float time, float delay,
                                  Action<> action) {
  _srcPos = srcTransform->Position();
  _controlPos = controlPos;
  _destTransform = destPos;
  _destPos = destPos->Position();
  _timeTotal = time;
  _timeDelay = delay;
  _onFinish = std::move(action);
  _tick = 0;
  MoveKeepingDepth(OwnNode(), _srcPos);
  SetEnabled(true);
}

void FlyTransformEffect::Update() {
  if (_timeDelay > 0) {
    _timeDelay -= Time::DeltaTime();
  } else if (_tick >= _timeTotal) {
    // A flight of zero time ends here before it reaches the division by the total below.
    SetEnabled(false);
    Tweens::Kill(GetNode(), /*complete=*/true);
    // The action leaves the field before it runs, because it may destroy this node or start a new
    // flight, whose own action must stay.
    std::exchange(_onFinish, {})();
  } else {
    _tick += Time::DeltaTime();
    if (_destTransform) _destPos = _destTransform->Position();
    MoveKeepingDepth(OwnNode(), CurvePoint(_tick / _timeTotal, _srcPos, _controlPos, _destPos));
  }
}

void FlyTransformEffect::DoBezier(Node* transform, Vec3 srcPos, Vec3 destPos, float time, Action<> action) {
  constexpr float kPointsPerSecond = 20;
  // A time of 0.5 gives 10 steps and so up to 11 points. At least one step is kept, so that a time
  // of 0 does not divide by zero.
  const int steps = std::max(Numbers::CeilToInt(kPointsPerSecond * time), 1);
  const Vec3 turn = ToVec3(RandomControlPoint(srcPos, destPos, kNarrowSway), srcPos.z);
  std::vector<Vec3> points;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vec3 point = glm::mix(glm::mix(srcPos, turn, t), glm::mix(turn, destPos, t), t);
    if (points.empty() || point != points.back()) points.push_back(point);
  }
  Tweens::Path(transform, std::move(points), time, PathType::CatmullRom).OnComplete(std::move(action));
}

// Takes the present count as the start, so it must be made before the change is booked: with 100
// held and a delta of 20 the text rolls from 100 to 120, but made afterwards from 120 to 140.
FlyItemData::FlyItemData(ResourceId rid, int64_t delta)
    : FlyItemData(rid, delta, CommonUtils3::GetRewardById(ToInt(rid))) {}

FlyItemData::FlyItemData(ResourceId rid, int64_t delta, int64_t current)
    : rewardId(rid),
      currentCount(current),
      deltaCount(delta),
      rewardsConfig(ItemModel::Instance().GetConfigById(ToInt(rid))) {}

float FlyEffectManager::Fly(Node* srcTransform, Node* destTransform, Node* flyPrefab, Node* hitPrefab, Node* parent,
                            Action<> cb, const FlyOptions& options) {
  const Vec2 control = RandomControlPoint(srcTransform->Position(), destTransform->Position(), kWideSway);
  for (int i = 0; i < options.objCount; ++i) {
    // Without copies each pass sets up the same node again, so its one flight takes the time and
    // action of the last pass.
    const Ref<Node> flyer = options.needInstantiate ? Copy(*flyPrefab, parent) : Ref(flyPrefab);
    flyer->SetPosition(srcTransform->Position());
    flyer->SetActive(true);
    flyer->SetLocalScale(options.scaleFrom);
    Tweens::Scale(flyer, options.scaleTo, options.duration);

    // The callback goes with the last flyer alone. Its flight is the longest, so the others have
    // landed by then.
    const auto land = [this, flyer, isCopy = options.needInstantiate, hit = Ref(hitPrefab), holder = Ref(parent),
                       onEnd = i == options.objCount - 1 ? cb : Action<>()] {
      if (isCopy) Destroy(flyer);
      hit ? ShowHit(*hit, holder, flyer->Position(), onEnd) : onEnd();
    };
    // With the default options the three flights take 0.5, 0.65 and 0.8 seconds, and 0.95 is
    // returned.
    const float seconds = options.duration + kLandingGap * static_cast<float>(i);
    flyer->GetOrAdd<FlyTransformEffect>()->InitData(srcTransform, control, destTransform, seconds, 0,
                                                    Guard(this, land));
  }
  return options.duration + kLandingGap * static_cast<float>(options.objCount);
}

Ref<Node> FlyEffectManager::Copy(const Node& model, Node* parent) {
  // Entries whose node is gone read as null and are swept out, so the list does not grow with each
  // flight.
  std::erase(_copies, nullptr);
  return _copies.emplace_back(model.Clone(parent));
}

void FlyEffectManager::ShowHit(const Node& model, Node* parent, Vec3 position, Action<> onEnd) {
  const Ref<Node> hit = Copy(model, parent);
  hit->SetPosition(position);
  Tweens::Scale(hit, 1.f, kHitSeconds).OnComplete([hit, onEnd] {
    Destroy(hit);
    onEnd();
  });
}

float FlyEffectManager::PlayNumIncreaseAnim(Text* text, const FlyItemData& data, Action<> callBack) {
  return Roll(text, data.currentCount, data.currentCount + data.deltaCount, std::move(callBack));
}

float FlyEffectManager::PlayNumIncreaseAnim(LocalizeTextMeshProUGUI* text, const FlyItemData& data, Action<> callBack) {
  return Roll(text, data.currentCount, data.currentCount + data.deltaCount, std::move(callBack));
}

float FlyEffectManager::PlayNumReduceAnim(Text* text, const FlyItemData& data, Action<> callBack) {
  return Roll(text, data.currentCount, data.currentCount - data.deltaCount, std::move(callBack));
}

// A node that flew without being copied is not in the list and stays.
void FlyEffectManager::DestroyFlyAnimation() {
  for (const auto& copy : std::exchange(_copies, {})) Destroy(copy);
}

Routine FlyEffectManager::DestroyClonedObject(Ref<Node> obj) {
  co_await Seconds(kHitSeconds);
  Destroy(obj);
}

}  // namespace velmora
