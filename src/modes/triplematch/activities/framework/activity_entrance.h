#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/rect_transform.h"
#include "framework/utils/string_utils.h"
#include "modes/triplematch/activities/framework/activity_model_base.h"
#include "modes/triplematch/meta/ctlcenter/ui_entrance_base.h"

namespace velmora {

class EntranceEntity;
class Layout;

namespace Activity {

// The layout of an entrance, or null when it is missing.
std::shared_ptr<Layout> LoadEntranceLayout(std::string_view asset);
// The entrance's node under `parent`, first among its siblings when asked.
Ref<Node> InstantiateEntrance(const Layout& layout, Node& parent, bool firstInRow);
void ReportEntranceShown(const ActivityModel& activity);
// Gives the control centre an entrance for its row `type`, made by `create` while `canCreate` holds.
std::shared_ptr<EntranceEntity> RegisterEntrance(std::string type, std::function<bool()> canCreate,
                                                 std::function<Ref<RectTransform>(Node& parent)> create);
// Takes a registered entrance back out of the control centre, so that a model set up again gives its row one entrance.
void LogoutEntrance(std::shared_ptr<EntranceEntity>& entrance);

// An entrance button that its activity's model answers for. `Self` names its layout (`kAsset`) and its model
// (`static ActivityModel& EntranceModel()`); it may place itself first in its row (`kFirstInRow`), report once a run
// that it was shown (`kReportsShown`), and see its node before it wakes (`static void Prepare(Node&)`).
template <class Self>
class ActivityEntrance : public UIEntranceBase {
 public:
  static constexpr bool kFirstInRow = false;
  static constexpr bool kReportsShown = false;

  // Null without the layout.
  static Ref<RectTransform> Create(Node& parent) {
    const auto layout = LoadEntranceLayout(Self::kAsset);
    if (!layout) return nullptr;
    if (Self::kReportsShown && !std::exchange(_reported, true)) ReportEntranceShown(Self::EntranceModel());
    const Ref<Node> entrance = InstantiateEntrance(*layout, parent, Self::kFirstInRow);
    Self::Prepare(*entrance);
    entrance->GetOrAdd<Self>();
    return entrance->Get<RectTransform>();
  }

  // What a model registers at its start, and logs out, if it does, at its end.
  static std::shared_ptr<EntranceEntity> Register(std::string type, std::function<bool()> canCreate) {
    return RegisterEntrance(std::move(type), std::move(canCreate), &Self::Create);
  }

  // 0 before the server's list names the activity.
  int ActivityId() const override {
    const ActivityModel& activity = Self::EntranceModel();
    return activity.HasEntity() ? StringExtension::ToInt(activity.ActivityId()) : 0;
  }

 protected:
  static void Prepare(Node& /*entrance*/) {}

  bool IsActivityResReady() override { return Self::EntranceModel().IsActivityResAllDownloaded(); }
  bool IsActivityOpened(bool isDependRes) override { return Self::EntranceModel().IsActivityOpened(isDependRes); }
  bool IsActivityInReward(bool isDependRes) override { return Self::EntranceModel().IsActivityInReward(isDependRes); }
  float GetProgress() override { return Self::EntranceModel().GetDownloadProgress(); }

 private:
  static inline bool _reported = false;
};

}  // namespace Activity
}  // namespace velmora
