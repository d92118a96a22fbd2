#pragma once

#include <cstdint>
#include <vector>

#include "economy/core/resource_id.h"
#include "economy/items/item_config.h"
#include "framework/core/manager.h"

namespace velmora {

class LocalizeTextMeshProUGUI;
class Text;

// Carries its node along a curve to a target, which may move meanwhile.
class FlyTransformEffect : public Component {
 public:
  void InitData(Node* srcTransform, Vec2 controlPos, Node* destPos, float time = 1, float delay = 0,
                Action<> action = {});
  // Tweens the node along a random curve.
  static void DoBezier(Node* transform, Vec3 srcPos, Vec3 destPos, float time = 1, Action<> action = {});

 private:
  void Update() override;

  Vec2 _srcPos{0};
  Vec2 _controlPos{0};
  // Where the target was last seen.
  Vec2 _destPos{0};
  Ref<Node> _destTransform;
  Action<> _onFinish;
  float _tick = 0;
  float _timeDelay = 0;
  float _timeTotal = 1;
};

// A change of a count, for a text to roll through.
struct FlyItemData {
  FlyItemData(ResourceId rid, int64_t delta);
  FlyItemData(ResourceId rid, int64_t delta, int64_t current);

  ResourceId rewardId;
  int64_t currentCount;
  int64_t deltaCount;
  RowPtr<ItemConfig> rewardsConfig;
};

struct FlyOptions {
  int objCount = 3;
  float duration = 0.5f;
  // Without it the given node itself flies.
  bool needInstantiate = true;
  float scaleFrom = 1;
  float scaleTo = 1;
};

// Flies whole nodes from one place to another, and rolls numbers. Each gives the seconds that it takes.
class FlyEffectManager : public Manager<FlyEffectManager> {
 public:
  static constexpr float PLAY_NUMBER_INCREASE_DURATION = 1;

  // The flyers leave together and land one after another, each on a copy of `hitPrefab` if there is one.
  float Fly(Node* srcTransform, Node* destTransform, Node* flyPrefab, Node* hitPrefab, Node* parent, Action<> cb = {},
            const FlyOptions& options = {});
  float PlayNumIncreaseAnim(Text* text, const FlyItemData& data, Action<> callBack = {});
  float PlayNumIncreaseAnim(LocalizeTextMeshProUGUI* text, const FlyItemData& data, Action<> callBack = {});
  float PlayNumReduceAnim(Text* text, const FlyItemData& data, Action<> callBack = {});
  // Removes the copies that are still under way; their flights do not call back.
  void DestroyFlyAnimation();
  static Routine DestroyClonedObject(Ref<Node> obj);

 private:
  Ref<Node> Copy(const Node& model, Node* parent);
  void ShowHit(const Node& model, Node* parent, Vec3 position, Action<> onEnd);

  std::vector<Ref<Node>> _copies;
};

}  // namespace velmora
