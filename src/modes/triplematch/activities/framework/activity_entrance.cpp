/*
 * Keeps the parts of the entrance template that do not depend on its type: loading and placing the
 * layout, reporting, and registering with the control centre. A model keeps the handle that
 * registration returns and gives it back to log out.
 */
#include "modes/triplematch/activities/framework/activity_entrance.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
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

std::shared_ptr<EntranceEntity> RegisterEntrance(std::string type, std::function<bool()> canCreate,
                                                 std::function<Ref<RectTransform>(Node& parent)> create) {
  auto entrance = std::make_shared<EntranceEntity>();
  entrance->t = std::move(type);
  entrance->CanCreate = std::move(canCreate);
  entrance->Create = std::move(create);
  // Comes after the callbacks are set, so the centre is never handed an entrance without them.
  CtlCenterModel::Instance().RegisterEntrance(entrance);
  return entrance;
}

void LogoutEntrance(std::shared_ptr<EntranceEntity>& entrance) {
  // Asks for an existing instance first, so that a late logout does not call for the centre once
  // it is gone. Clearing the handle makes a second logout do nothing.
  if (entrance && CtlCenterModel::HasInstance()) CtlCenterModel::Instance().LogoutEntrance(entrance);
  entrance = nullptr;
}

}  // namespace velmora::Activity
