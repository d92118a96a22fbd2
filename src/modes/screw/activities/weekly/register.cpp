/*
 * Connects the screw screens to the weekly challenge through a port, so that they can reach the
 * model and its lobby widget without naming either. Calls about the round go straight to the
 * model, while calls about the widget first look up the view on the node they are given. A node
 * without the view is tolerated: refreshing or animating it does nothing.
 */
#include "modes/screw/activities/weekly/register.h"

#include "assets/resources_manager.h"
#include "engine/layout/layout.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/activities/weekly/weekly_views.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

WeeklyChallengeModel& Model() { return WeeklyChallengeModel::Instance(); }

// Null when the node has no view yet, which AddWidget reads as leave to build one.
Ref<UIWeeklyChallengeCollect> WidgetOf(const Node& widget) { return widget.Get<UIWeeklyChallengeCollect>(); }

struct ScrewWeekly final : ScrewWeeklyChallengePort {
  void Init() override {
    UIManager& windows = UIManager::Instance();
    windows.AddWindowMeta(SMUINameConst::UIWeeklyChallengePop, UIWindowLayer::Normal, UIWindowType::Normal);
    windows.AddWindowMeta(SMUINameConst::UIWeeklyChallengeHelp, UIWindowLayer::Normal, UIWindowType::Normal);
    Model().Init();
  }
  void UpdateData() override { Model().UpdateData(); }
  bool IsOpened() const override { return Model().IsOpened(); }
  bool TryAddCollectItem(int count) override { return Model().TryAddCollectItem(count); }
  int CollectItemId() const override { return WeeklyChallengeModel::kCollectItemId; }
  bool NeedsCollectItem() const override { return Model().NeedCollectItem(); }

  // The lobby's node of the challenge takes the widget's parts under its "RewardSlider", where the home's flights
  // aim.
  void AddWidget(Node& widget) override {
    // Makes a repeated call harmless: one node gets one view.
    if (WidgetOf(widget)) return;
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(UIWeeklyChallengeCollect::kPath);
    // Loading comes before the home's strip is removed, so a missing layout leaves that strip in
    // place.
    if (!layout) return;
    // It takes the place of the home's own strip, under the same name, where the home's flights aim.
    if (const Ref<Node> placeholder = widget.Find("RewardSlider")) {
      // Renamed before it is destroyed, so a search by name cannot meet the old strip once the new
      // one carries the name.
      placeholder->SetName("RewardSliderReplaced");
      placeholder->Destroy();
    }
    const Ref<Node> made = layout->Instantiate(&widget);
    made->ResetLocalPose();
    made->SetName("RewardSlider");
    // The view goes on the outer node, not on the instantiated layout, because WidgetOf looks
    // there.
    widget.Add<UIWeeklyChallengeCollect>();
  }
  void RefreshWidget(Node& widget) override {
    if (const auto view = WidgetOf(widget)) view->RefreshUI();
  }
  void PlayItemAnim(Node& widget) override {
    if (const auto view = WidgetOf(widget)) view->PlayWeeklyChallengeResAnim();
  }
  Routine MoveProgress(Ref<Node> widget) override {
    // A null node and a node without the view both end in an empty Routine, so the caller gets a
    // value either way.
    const auto view = widget ? WidgetOf(*widget) : nullptr;
    return view ? view->DoCollectProgressMove() : Routine();
  }
};

}  // namespace

void RegisterScrewWeekly() {
  RegisterScrewWindows<UIWeekChallengeController, UIWeekChallengeHelpController>();
  RegisterComponent<UIWeeklyChallengeCollect>("UIWeeklyChallengeCollect");
  screwWeeklyChallenge.Emplace<ScrewWeekly>();
  // CanPopUI records the pop time when it says yes, so asking it is not free of effect.
  HomePopupSlots().Fill(SMUINameConst::UIWeeklyChallengeHelp, {[] { return Model().CanPopUI(); }});
}

}  // namespace velmora::ScrewScripts
