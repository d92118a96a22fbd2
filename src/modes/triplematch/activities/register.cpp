#include "modes/triplematch/activities/register.h"

#include <memory>

#include "configs/table.h"
#include "configs/table_checks.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"

namespace velmora {
namespace {

// Each list brings a schedule of its own; the registry keeps the first of the run.
struct Activities : TripleMatchActivitiesPort {
  void Init(const proto::SGetResActivities& list) override {
    Activity::Model::Instance().Init(std::make_unique<Activity::ProxyCustom>(), &list);
  }
};

template <class Row>
void CheckRows(const Json& table) {
  for (const Json& row : table.Items()) FromJson<Row>(row, {.ignoreCase = false, .strict = true});
}

}  // namespace

void RegisterTripleMatchActivities() {
  using namespace Activity::Custom;
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_base", &CheckRows<Base>);
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_define", &CheckRows<Define>);
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_group", &CheckRows<Group>);
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_entity", &CheckRows<Entity>);
  tripleMatchActivities.Emplace<Activities>();
}

}  // namespace velmora
