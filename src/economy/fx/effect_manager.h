#pragma once

#include <string_view>
#include <vector>

#include "economy/core/resource_id.h"
#include "economy/fx/effect_fly.h"
#include "framework/core/manager.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

// Sends swarms of pictures across the interface, and plays pooled effects. Positions are in the world. An action runs
// after its time even if the flights have been removed.
class EffectManager : public Manager<EffectManager> {
 public:
  static Vec2 Bezier(float t, Vec2 a, Vec2 b, Vec2 c);

  // Both give the time of one flight plus the delays of all. An adjusted number is 2 below ten, and 4 for each full ten
  // up to 10.
  float FlySprite(SpritePtr sprite, Vec2 srcPos, Vec2 destPos, float time, int objNum, Action<> action = {},
                  float scale = 1, bool adjustEffectNum = true);
  float FlyDiamonds(Vec2 srcPos, Vec2 destPos, float time, int diamondNum, Action<> action = {});
  // Only the item Unkown flies, to the origin.
  void FlyReward(ResourceId rewardId, int rewardNum, Node* srcPos, float time, Action<> action = {});
  void FlyCoin(Vec2 srcPos, Vec2 destPos, float time, Action<> action = {});
  std::vector<Ref<EffectFly>> FlyObjects(Node* target, Vec2 srcPos, Vec2 destPos, float time, int effectNum,
                                         float delay, Action<> action = {}, float scale = 1, Node* endTrans = nullptr,
                                         float delayDestroy = 2);

  void PlayEffect(std::string_view path, float duration);
  // Always for two seconds.
  void PlayUnlockNewRestaurantEffect(float duration);
  // With a duration, the action runs after it and the effect goes back to its pool unless `isDestory` is off.
  Ref<Node> PlayEffectCache(std::string_view effectName, Node* effectParent, float duration, bool isDestory = true,
                            Action<> action = {});
};

// A window for flights, at a fixed place in the drawing order.
class FlyMainController : public UIWindowForRcOnly {
 private:
  void PrivateAwake() override;
};

}  // namespace velmora
