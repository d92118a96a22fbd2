/*
 * Looks up item icons and flies copies of them between a window's currency bars and other nodes.
 * Each flight first asks for the window's host, and as that lookup gives null for every window,
 * the flights return before anything moves. The steps behind that check mark the beginning and end
 * on the host and send an event about the changed item.
 */
#include "economy/fx/res_util.h"

#include <map>

#include "economy/fx/fly_effect_manager.h"
#include "economy/items/item_sprites.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "services/scene/game_object_pool.h"

namespace velmora::ResUtil {
namespace {

Ref<IResBarHost> HostOf(ResHostUI hostUI) {
  if (hostUI == ResHostUI::None) DebugUtil::LogError("ResHostUI.None");
  return GetResBarHost(hostUI);
}

// The count must be at least 1, because the end action travels with the last icon. A count of 2
// sends 2 icons, and 10 sends 3.
void FlyOver(IResBarHost& host, ResourceId resId, SpritePtr iconSprite, int count, Node& from, Node& to,
             Action<> onEnd) {
  constexpr int kMostIcons = 3;
  constexpr float kSeconds = 0.7f;

  const Ref<Node> model = getResFlyPrefab(resId, std::move(iconSprite));
  // Widths become scales against the icon's own: with an icon 100 wide, a source of 120 and a
  // target of 50, it starts at 1.2 and ends at 0.5.
  const float width = model->Child("KeyImage")->GetRect()->Width();
  FlyEffectManager::Instance().Fly(&from, &to, model, nullptr, host.flyParentTransform(), std::move(onEnd),
                                   {.objCount = std::min(count, kMostIcons),
                                    .duration = kSeconds,
                                    .scaleFrom = from.GetRect()->Width() / width,
                                    .scaleTo = to.GetRect()->Width() / width});
  // The flight has made its copies during the call, so the model can return to the pool while they
  // are still flying.
  GameObjectPoolManager::Instance().RecycleGameObject(model);
}

}  // namespace

SpritePtr GetIcon(int resouceId, ResourceIconTypeTMTM iconType) {
  static std::map<std::pair<int, ResourceIconTypeTMTM>, SpritePtr> cache;
  SpritePtr& icon = cache[{resouceId, iconType}];
  // A failed lookup leaves null in the cache, so it is tried and logged again at each call. The
  // two icon types are kept apart.
  if (!icon) icon = CommonUtils3::GetItemSprite(resouceId, iconType);
  if (!icon) DebugUtil::LogError("GetIcon Error resouceId:{0}", resouceId);
  return icon;
}

Ref<Node> getResFlyPrefab(ResourceId resourceId, SpritePtr iconSprite) {
  const Ref<Node> item = GameObjectPoolManager::Instance().SpawnGameObject("Prefabs/UI/UICommon/FlyItem");
  if (!iconSprite && resourceId != ResourceId::Unkown)
    iconSprite = GetIcon(ToInt(resourceId), ResourceIconTypeTMTM::Big);
  if (iconSprite) item->Child<Image>("KeyImage")->SetSprite(std::move(iconSprite));
  return item;
}

Ref<IResBarHost> GetResBarHost(ResHostUI flyUI) {
  if (flyUI < ResHostUI::Shop || flyUI > ResHostUI::DailyLoginMission)
    DebugUtil::LogError("GetResBarHost 类型未处理:{0}", EnumName(flyUI));
  return nullptr;
}

void FlyToResBar(ResHostUI hostUI, ResourceId resId, int count, Node* sourceTransform, Action<> onFinish,
                 bool ignoreNumber, SpritePtr iconSprite) {
  const auto host = HostOf(hostUI);
  const Ref<Node> bar = host && sourceTransform ? host->GetResTransform(resId) : nullptr;
  if (!bar) return;
  host->FlyFromBegin();
  FlyOver(*host, resId, std::move(iconSprite), count, *sourceTransform, *bar, [=] {
    onFinish();
    // The window may close during the flight, so the host is checked again.
    if (host) host->FlyEnd();
    EventDispatcher::Instance().DispatchEvent(ResChangeEvent(resId, hostUI, ignoreNumber));
  });
}

void FlyResToTarget(ResHostUI hostUI, ResourceId resId, int count, Node* targetTransform, Action<> onFinish,
                    bool ignoreNumber) {
  if (const auto host = HostOf(hostUI)) {
    FlyResToTarget(hostUI, resId, count, host->GetResTransform(resId), targetTransform, std::move(onFinish),
                   ignoreNumber);
  }
}

void FlyResToTarget(ResHostUI hostUI, ResourceId resId, int count, Node* sourceTransform, Node* targetTransform,
                    Action<> onFinish, bool ignoreNumber) {
  const auto host = HostOf(hostUI);
  if (!host || !sourceTransform || !targetTransform) return;
  // Sent at the start, since the items leave the bar now; a flight to a bar sends it after the
  // landing.
  EventDispatcher::Instance().DispatchEvent(ResChangeEvent(resId, hostUI, ignoreNumber));
  host->FlyToBegin();
  FlyOver(*host, resId, nullptr, count, *sourceTransform, *targetTransform, [=] {
    if (host) host->FlyEnd();
    onFinish();
  });
}

}  // namespace velmora::ResUtil
