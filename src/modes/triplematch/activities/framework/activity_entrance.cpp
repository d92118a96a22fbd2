#include "modes/triplematch/activities/framework/activity_entrance.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "network/analytics/bi_manager.h"

namespace velmora::Activity {

std::shared_ptr<Layout> LoadEntranceLayout(std::string_view asset) {
  return ResourcesManager::Instance().LoadResource<Layout>(asset);
}

Ref<Node> InstantiateEntrance(const Layout& layout, Node& parent, bool firstInRow) {
  const Ref<Node> entrance = layout.Instantiate(&parent);
  if (firstInRow) entrance->SetAsFirstSibling();
  return entrance;
}

void ReportEntranceShown(const ActivityModel& activity) {
  BIManager::Instance().SendCommonOpsEvent(activity.ActivityType(), activity.ActivityId(),
                                           CommonOpsEventAction::ShowEntry);
}

}  // namespace velmora::Activity
