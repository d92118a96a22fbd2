/*
 * Launches groups of flying pictures, coins or cloned nodes, and plays timed effects. A flight is
 * spawned or cloned, put under the UI root, and given an EffectFly with its own random control
 * point and a slightly later start than the one before. From then on each flyer moves and destroys
 * itself; the caller's action runs on a separate timer, not on a landing. Timed effects go back to
 * the pool instead.
 */
#include "economy/fx/effect_manager.h"

#include "economy/fx/curves.h"
#include "economy/fx/res_util.h"
#include "economy/items/item_model.h"
#include "economy/utils/common_utils3.h"
#include "engine/canvas/canvas.h"
#include "framework/core/debug_util.h"
#include "services/scene/game_object_pool.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kCurrencyFly = "ZoderurAzedozo/RcSystem/Basic/Efx_Currency_Fly";
constexpr int kMostFlyers = 10;
constexpr float kStagger = 0.03f;

float Stagger(int index, float gap = kStagger) { return gap * static_cast<float>(index); }
// Adds up the delays of flyers 0 to count - 1: for 4 flyers 0 + 1 + 2 + 3 = 6 gaps, so 0.18 s.
float SumOfStaggers(int count) { return Stagger(count * (count - 1) / 2); }
// Turns an amount into a number of flyers, in steps of ten: 9 gives 2, 10 to 19 give 4, 25 gives
// 8, and from 30 on the cap of 10 holds.
int Adjusted(int count) { return count < 10 ? 2 : std::min(count / 10 * 4, kMostFlyers); }

Vec2 Scattered(Vec2 position) {
  constexpr float kScatter = 0.5f;
  // Drawn in a statement of its own because C++ leaves the order of evaluating arguments open;
  // this way x always takes the first random number.
  const float x = Random::Range(-kScatter, kScatter);
  return position + Vec2(x, Random::Range(-kScatter, kScatter));
}

// The effect takes the root's layer with all its children, whatever layer its prefab was made on.
Ref<Node> UnderRoot(Ref<Node> effect) {
  CommonUtils3::AddChildTo(UIRoot::Instance().mRoot, effect);
  if (effect) effect->SetLayerRecursively(UIRoot::Instance().mRoot->Layer());
  return effect;
}

Ref<Node> Spawn(std::string_view path) { return GameObjectPoolManager::Instance().SpawnGameObject(std::string(path)); }

void Recycle(const Ref<Node>& effect) {
  if (effect) GameObjectPoolManager::Instance().RecycleGameObject(effect);
}

}  // namespace

Vec2 EffectManager::Bezier(float t, Vec2 a, Vec2 b, Vec2 c) { return CurvePoint(t, a, b, c); }

float EffectManager::FlySprite(SpritePtr sprite, Vec2 srcPos, Vec2 destPos, float time, int objNum, Action<> action,
                               float scale, bool adjustEffectNum) {
  if (adjustEffectNum) objNum = Adjusted(objNum);
  for (int i = 0; i < objNum; ++i) {
    UnderRoot(Spawn(kCurrencyFly))
        ->GetOrAdd<EffectFly>()
        ->InitData({.sprite = sprite,
                    .srcPos = srcPos,
                    .controlPos = RandomControlPoint(srcPos, destPos, kNarrowSway),
                    .destPos = destPos,
                    .time = time,
                    .scale = scale,
                    .delay = Stagger(i)});
  }
  // Due when the first flyer, which has no delay, lands; the later ones are still in the air. With
  // no flyers the action is still called.
  CallAfter(time, std::move(action));
  return time + SumOfStaggers(objNum);
}

float EffectManager::FlyDiamonds(Vec2 srcPos, Vec2 destPos, float time, int diamondNum, Action<> action) {
  const int count = Adjusted(diamondNum);
  const SpritePtr diamond = CommonUtils3::GetRewardImage("icon_small_currency_diamond");
  for (int i = 0; i < count; ++i) {
    const Vec2 control = RandomControlPoint(srcPos, destPos, kWideSway);
    UnderRoot(Spawn(kCurrencyFly))
        ->Add<EffectDiamond>()
        ->InitData(diamond, Scattered(srcPos), control, destPos, time, Stagger(i));
  }
  // One gap after the last flyer is due, since that one starts at Stagger(count - 1): 25 diamonds
  // make 8 flyers, the last delayed by 0.21 s, and the action comes at `time` + 0.24 s.
  CallAfter(time + Stagger(count), std::move(action));
  return time + SumOfStaggers(count);
}

void EffectManager::FlyReward(ResourceId rewardId, int rewardNum, Node* srcPos, float time, Action<> action) {
  if (!ItemModel::Instance().GetConfigById(ToInt(rewardId)))
    return DebugUtil::LogError("FlyReward {0} error ", ToInt(rewardId));
  if (rewardId != ResourceId::Unkown) return;

  const int count = std::clamp(rewardNum, 1, kMostFlyers);
  const SpritePtr icon = ResUtil::GetIcon(ToInt(rewardId));
  for (int i = 0; i < count; ++i)
    FlySprite(icon, srcPos->Position(), Vec2(0), time + Stagger(i), 1, {}, 1, /*adjustEffectNum=*/false);
  CallAfter(time + Stagger(count), std::move(action));
}

void EffectManager::FlyCoin(Vec2 srcPos, Vec2 destPos, float time, Action<> action) {
  constexpr float kBend = 0.1f;
  for (int i = 0; i < kMostFlyers; ++i) {
    // Bends close to the start: for a flight 10 wide and 20 high, the control point lies up to 1
    // to either side and 2 along the height.
    const Vec2 control = srcPos + (destPos - srcPos) * Vec2(Random::Range(-kBend, kBend), kBend);
    // No sprite is given, so the prefab flies with its own look and the scale goes to its node.
    UnderRoot(Spawn("Prefabs/UI/Saffrel/Effect/FlyCoin"))
        ->GetOrAdd<EffectFly>()
        ->InitData({.srcPos = srcPos, .controlPos = control, .destPos = destPos, .time = time, .delay = Stagger(i)});
  }
  CallAfter(time, std::move(action));
}

std::vector<Ref<EffectFly>> EffectManager::FlyObjects(Node* target, Vec2 srcPos, Vec2 destPos, float time,
                                                      int effectNum, float delay, Action<> action, float scale,
                                                      Node* endTrans, float delayDestroy) {
  constexpr float kGap = 0.04f;
  std::vector<Ref<EffectFly>> flights;
  for (int i = 0; i < effectNum; ++i) {
    const Vec2 control = RandomControlPoint(srcPos, destPos, kWideSway);
    flights.push_back(UnderRoot(target->Clone())->Add<EffectFly>());
    // A single clone starts exactly at the source; several are scattered by up to 0.5 on each axis
    // so that they do not overlap.
    flights.back()->InitData({.srcPos = effectNum > 1 ? Scattered(srcPos) : srcPos,
                              .controlPos = control,
                              .destPos = destPos,
                              .time = time,
                              .scale = scale,
                              .delay = delay + Stagger(i, kGap),
                              .delayDestroy = delayDestroy,
                              .endTrans = endTrans});
  }
  CallAfter(time + Stagger(effectNum, kGap), std::move(action));
  // Lets the caller wait for a flight or stop it; a Ref here empties once its flyer has been
  // destroyed.
  return flights;
}

void EffectManager::PlayEffect(std::string_view path, float duration) {
  CommonUtils::DelayedCall(duration, [effect = UnderRoot(Spawn(path))] { Recycle(effect); });
}

void EffectManager::PlayUnlockNewRestaurantEffect(float /*duration*/) {
  constexpr float kSeconds = 2;
  PlayEffect("Prefabs/UI/UIWorld/Map_NewRestaurant_Unlock", kSeconds);
}

// Returns null, without ever calling the action, when the effect cannot be spawned. With a
// duration of zero or less the effect stays, the action is not called either, and removing it is
// up to the caller.
Ref<Node> EffectManager::PlayEffectCache(std::string_view effectName, Node* effectParent, float duration,
                                         bool isDestory, Action<> action) {
  const Ref<Node> effect = Spawn(fmt::format("ZoderurAzedozo/RcSystem/Common/Prefabs/{}", effectName));
  if (!effect) {
    DebugUtil::LogError("找不到特效资源");
    return nullptr;
  }
  CommonUtils::AddChild(effectParent, effect);
  if (duration <= 0) return effect;
  CommonUtils::DelayedCall(duration, [effect, isDestory, action] {
    // Runs before the recycling, so the action still finds the effect in place. Without
    // `isDestory` the effect stays after it.
    action();
    if (isDestory) Recycle(effect);
  });
  return effect;
}

void FlyMainController::PrivateAwake() {
  constexpr int kOrder = 9;
  for (const auto& inner : GetAllInChildren<Canvas>(true)) inner->SetSortingOrder(kOrder);
}

}  // namespace velmora
