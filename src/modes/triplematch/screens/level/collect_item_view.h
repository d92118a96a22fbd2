#pragma once

#include <map>

#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

// The HUD's tally of the special items that an activity put into the level: a counter per kind, which a trail from
// the bar feeds as each one lands.
class IFRcMainCollectItemView : public Component {
 public:
  static constexpr auto kTrail = "ZoderurAzedozo/RcMain/VFX/RcEfx_VFX_TRAIL_COLLECTSPECIAL";
  static constexpr float kTrailSeconds = 0.2f;

  // Item id to count, in the order the kinds were registered; the tallies of the latest level.
  static inline OrderedMap<int, int> collectItems;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnNeedCollect(const BaseEvent& event);
  void OnTripleBoost(const BaseEvent& event);
  void OnLevelEnd(const BaseEvent& event);
  Routine Count(int id, int posIndex);

  std::map<int, Ref<Node>> collectObjs;
  Ref<Node> propItem;
  bool destory = false;
  EventSubscriptions _listening;
};

}  // namespace velmora
