/*
 * Plays a guide of two steps through a running game: the first ends at a tap in the mask's hole,
 * the second at a game event. SampleGuide keeps finished guides in memory and SampleStep decides
 * when a step is over, while Holds stands in for the lobby's tasks and counts who holds them. The
 * test follows the guide from its start until the mask, arrow, speech and tip are gone, then
 * checks that the same guide does not run twice.
 */
#include <gtest/gtest.h>

#include "app/guide/outside/guide_base.h"
#include "drive/driver.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"
#include "ui/triplematch/ui_window_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora::OutsideGuide {
namespace {

// Ends at a tap on a hole, or at the event that its row names. Its targets are children of the interface's root.
struct SampleStep : GuideStepExcutor {
  bool IsFinished() override { return IsStepFinished; }
  void OnTouchMaskEvent(const MaskTouch& touch) override {
    // Or-ed in, so that a later tap beside the hole cannot take back a finish already reached.
    IsStepFinished |= touch.kind == PointerEventKind::Click && touch.result == GuideTouchMaskEnum::Within;
  }
  void OnGameEvent(const std::string&, int id) override {
    IsStepFinished |= GetEventState(StepInfo->FinishType, StepInfo->FinishParm, id);
  }
  std::vector<GuideStepData> FindTarget(const std::vector<int>&, const std::vector<std::string>& names) override {
    return {{.target = UIRoot::Instance().mRoot->Child(names.front())}};
  }
  void ExecutorAction() override {}
  void SendBiEventOnBegin() override {}
  void SendBiEventOnEnd() override {}
};

struct SampleGuide : GuideBase<SampleGuide> {
  void InitExecutor() override {
    GuideStepExecutor = std::make_shared<SampleStep>();
    // The step's row has to be in place before the step is used: OnGameEvent reads its finish type
    // and parameter through StepInfo.
    GuideStepExecutor->StepInfo = CurrentGuideSteps[CurrentStepId];
    GuideStepExecutor->OnStepBegan();
    GuideNpcSayComponent->NpcSay("UI_guide_play", {0, -250}, 0, DialogType::Left, NpcPos::Left);
    InitMask(GuideStepExecutor->Display());
    InitArrow(GuideStepExecutor->Display());
  }
  // True while the guide has not been saved. Once SaveGuide has stored 7, this answers false for
  // 7, which is what the second StartNewGuide at the end of the test meets.
  bool AddGuideCount(int id) override { return std::ranges::count(saved, id) == 0; }
  void SaveGuide(int) override { saved.push_back(CurrentGuideId); }
  bool GetGuideState(int) override { return true; }
  bool CheckEventConditionState(const std::vector<int>&, const std::vector<std::string>&) override { return true; }
  void ClearGameGuide(int) override {}

  std::vector<int> saved;
};

struct Holds : LobbyTasksPort {
  // A balance of holds: 1 while the guide keeps the lobby's tasks back, and 0 again once it has
  // released them as often as it took them.
  void ChangeChokeTaskEvent(bool choke) override { count += choke ? 1 : -1; }
  int count = 0;
};

using OutsideGuides = EngineTest;

TEST_F(OutsideGuides, RunsItsStepsInTurnAndGivesTheScreenBack) {
  Driver game({.offline = true});
  game.StartInterface();
  const KeptPort keptTasks(lobbyTasks);
  const Holds& holds = lobbyTasks.Emplace<Holds>();
  const Ref<Node> target = Node::Create("Target", UIRoot::Instance().mRoot);
  target->GetRect()->SetSize({200, 120});
  target->SetLocalPosition(Vec2(0, 200));

  // The first row names no finishing event, so a tap must end it; the second is ended here by an
  // event whose id matches its "12".
  const auto steps = FromJsonText<Rows<GuideStep>>(R"([
      {"HasMask": true, "TargetParam": ["Target"], "HoleType": [0], "Radius": [1.5], "ArrowType": [3]},
      {"HasMask": true, "TargetParam": ["Target"], "HoleType": [2], "ArrowType": [1], "FinishType": 5, "FinishParm": "12"}])");
  SampleGuide& guide = SampleGuide::Instance();
  guide.Init();
  guide.StartNewGuide(7, steps, /*isShowTip=*/true);
  const Vec2 centre = game.PixelOf(target);
  game.TapAt(centre);
  game.Wait(0.5);
  // Taps at 95 and, below, at 85 from the centre bracket the hole's edge: the first must miss and
  // the second must count.
  game.TapAt(centre + Vec2(95, 0));
  EXPECT_EQ(guide.CurrentStepId, 0) << "one tap came too soon, and one was beside the hole";
  EXPECT_EQ(holds.count, 1);

  game.TapAt(centre + Vec2(85, 0));
  game.Step();
  ASSERT_EQ(guide.CurrentStepId, 1);
  // The guide lifts its target with a canvas on its own sorting layer; that canvas must be gone
  // again when the guide ends.
  EXPECT_EQ(target->Require<Canvas>()->SortingLayerName(), "Guide");
  // IsRunning is checked before each event, so the second pass proves that id 11 left the step
  // open; id 12 then finishes it.
  for (const int id : {11, 12}) {
    EXPECT_TRUE(guide.IsRunning);
    EventDispatcher::Instance().DispatchEvent(GuideEvent("Bought", id));
    game.Step(3);
  }

  game.Wait(1.1);
  EXPECT_EQ(guide.saved, std::vector{7});
  EXPECT_EQ(holds.count, 0);
  EXPECT_FALSE(target->Get<Canvas>());
  for (const auto* widget : {"GuideMask", "GuideArrow", "GuideNpcSay", "GuideTip"}) EXPECT_FALSE(game.Sees(widget));
  guide.StartNewGuide(7, steps, false);
  EXPECT_FALSE(guide.IsRunning);
}

}  // namespace
}  // namespace velmora::OutsideGuide
