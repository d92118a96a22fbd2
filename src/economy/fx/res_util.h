#pragma once

#include <string>

#include "economy/items/item_config.h"
#include "economy/wallet/res_change_event.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"

namespace velmora {

// A window with currency bars of its own, which icons fly to and from.
class IResBarHost {
 public:
  virtual ~IResBarHost() = default;

  virtual Ref<Node> GetResTransform(ResourceId resId) = 0;
  virtual Ref<Node> flyParentTransform() = 0;
  virtual void FlyFromBegin() = 0;
  virtual void FlyToBegin() = 0;
  virtual void FlyEnd() = 0;
};

namespace ResUtil {

// Null, and logged, for an id that is no item.
SpritePtr GetIcon(int resouceId, ResourceIconTypeTMTM iconType = ResourceIconTypeTMTM::Normal);
// From the pool, showing the sprite if one is given and else the item's big icon.
Ref<Node> getResFlyPrefab(ResourceId resourceId, SpritePtr iconSprite = nullptr);

// No window hosts flights, so this is always empty, and the three flights below end at once without calling back.
Ref<IResBarHost> GetResBarHost(ResHostUI flyUI);
void FlyToResBar(ResHostUI hostUI, ResourceId resId, int count, Node* sourceTransform, Action<> onFinish,
                 bool ignoreNumber = false, SpritePtr iconSprite = nullptr);
void FlyResToTarget(ResHostUI hostUI, ResourceId resId, int count, Node* targetTransform, Action<> onFinish,
                    bool ignoreNumber = false);
void FlyResToTarget(ResHostUI hostUI, ResourceId resId, int count, Node* sourceTransform, Node* targetTransform,
                    Action<> onFinish, bool ignoreNumber = false);

// No item has a count text of its own, and none is such a boost.
inline std::string ParseRewardNumText(int /*rewardId*/, int /*num*/) { return {}; }
constexpr bool IsCKBoost(ResourceId /*resourceId*/) { return false; }

}  // namespace ResUtil
}  // namespace velmora
