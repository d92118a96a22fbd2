#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/guide_parts.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_sub_system.h"
#include "support/interface_test.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchGuides : public InterfaceTest {
 protected:
  TMatchGuides() {
    LaunchSubSystem<StorageSubSystem>();
    // The level's routines, in which a guide shows, as a level starts them: not those that an earlier level or lobby
    // of the process left behind, released.
    _routines = std::make_shared<RcCoroutineManager>();
    _routines->ToGlobal();
    _routines->Init();
    _guides = std::make_shared<MatchGuideSubSystemTM>();
    _guides->ToGlobal();
    _onPause = [this](const BaseEvent& event) { _pauses.push_back(event.As<MatchGameTimePauseEvent>().pause); };
    EventDispatcher::Instance().AddEventListener(TMatchEvents::kTimePause, _onPause);
  }
  ~TMatchGuides() override {
    EventDispatcher::Instance().RemoveEventListener(TMatchEvents::kTimePause, _onPause);
    _routines->Release();
  }

  // A button-sized target on the interface.
  Ref<Node> Target(Vec2 at = {0, 0}) {
    const Ref<Node> node = Node::Create("Target", UIRoot::Instance().mRootCanvas->GetNode().Get());
    node->GetRect()->SetSizeDelta({200, 100});
    node->GetRect()->SetAnchoredPosition(at);
    return node;
  }
  static auto& Saved() { return RcModel::StorageTMatch().Guide().GuideFinished(); }

  std::shared_ptr<RcCoroutineManager> _routines;
  std::shared_ptr<MatchGuideSubSystemTM> _guides;
  EventDispatcher::Listener _onPause;
  std::vector<bool> _pauses;
};

TEST_F(TMatchGuides, LevelOnesGuidesChainByTheirTakenItemsAndAreSavedTogether) {
  for (const GuideTargetTypeTM step : {GuideTargetTypeTM::MatchItemTripleOfOne, GuideTargetTypeTM::MatchItemTripleOfTwo,
                                       GuideTargetTypeTM::MatchItemTripleOfThree}) {
    _guides->RegisterTarget(step, Target(), "71");
  }
  ASSERT_TRUE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "1"));
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_101");
  // It opens once its target has been seen, two frames on.
  EXPECT_FALSE(GuideView::Get());
  Step(3);
  ASSERT_TRUE(GuideView::Get());
  EXPECT_TRUE(_guides->IsShowingGuide());
  Step();
  EXPECT_EQ(_pauses, std::vector<bool>{true});

  // Another source leaves it as it is.
  _guides->FinishCurrent(GuideTargetTypeTM::MatchBoost);
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_101");
  _guides->FinishCurrent(GuideTargetTypeTM::MatchItemTripleOfOne);
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_102");
  Step(4);
  EXPECT_EQ(GuideView::Get()->Row()->GuideId, "GUIDE_102");
  _guides->FinishCurrent(GuideTargetTypeTM::MatchItemTripleOfTwo);
  // The goals and the clock are shown while the third apple still waits, so the apples' goal is there to point at.
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_104");
  EXPECT_EQ(RcModel::StorageTMatch().Guide().GuidingId(), 104);
  _guides->FinishCurrent(GuideTargetTypeTM::MatchItemTripleOfThree);
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_104");
  _guides->FinishCurrent();
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_105");
  _guides->FinishCurrent();
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_103");
  EXPECT_TRUE(Saved().empty());
  _guides->FinishCurrent(GuideTargetTypeTM::MatchItemTripleOfThree);
  EXPECT_EQ(Saved().Keys(),
            (std::vector<std::string>{"GUIDE_103", "GUIDE_101", "GUIDE_102", "GUIDE_104", "GUIDE_105"}));
  // These are no boost guides: nothing goes to the flag.
  EXPECT_FALSE(RcModel::StorageTMatch().SpecialFlag().ContainsKey(MatchGuideSubSystemTM::kSpecialFlagKey));
  EXPECT_EQ(_guides->GetCurGuideId(), "");
  EXPECT_EQ(RcModel::StorageTMatch().Guide().GuidingId(), -1);

  // A finished guide does not start again; a new system forgets its cache but not the profile.
  Step(2);
  EXPECT_FALSE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "1"));
  _guides->ClearCacheFinishedGuide();
  EXPECT_FALSE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "1"));
  _guides->RemoveGuide("GUIDE_101");
  EXPECT_TRUE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "1"));
}

TEST_F(TMatchGuides, ABoostGuideIsFinishedByItsBoostAndNotedInTheFlag) {
  RcModel::StorageTMatch().SpecialFlag().Set(MatchGuideSubSystemTM::kSpecialFlagKey, "121");
  const Ref<Node> magnet = Target();
  _guides->RegisterTarget(GuideTargetTypeTM::MatchBoost, Target({300, 300}), "50010");
  // The later registration under the same key wins.
  _guides->RegisterTarget(GuideTargetTypeTM::MatchBoost, magnet, "50010");
  EXPECT_EQ(_guides->GetTarget(GuideTargetTypeTM::MatchBoost, "50010"), magnet);
  EXPECT_FALSE(_guides->GetTarget(GuideTargetTypeTM::MatchBoost, "50011"));
  ASSERT_TRUE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "4"));
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_111");
  Step(3);
  ASSERT_TRUE(GuideView::Get());

  // The booster's own button takes the touch through the mask; beside it, the mask takes it.
  auto* mask = GuideView::Get()->OwnNode().Get<RcGuide::TutorialMask>().Get();
  ASSERT_TRUE(mask);
  const Vec2 centre = ScreenRectOf(*magnet).Center();
  EXPECT_FALSE(mask->CatchesTouch(centre, nullptr));
  EXPECT_TRUE(mask->CatchesTouch(centre + Vec2(0, 200), nullptr));

  _guides->FinishCurrent(GuideTargetTypeTM::MatchBoost);
  Step(2);
  EXPECT_FALSE(GuideView::Get());
  EXPECT_EQ(_pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Saved().ContainsKey("GUIDE_111"));
  EXPECT_EQ(RcModel::StorageTMatch().SpecialFlag()[MatchGuideSubSystemTM::kSpecialFlagKey], "121,111");
}

// The booster's arrow stands as far above it on a tall phone as on a tablet, two steps or at the rim of the booster's
// highlight if that is further, swinging only towards it:
// any lift on the tablet put it over the words box instead of between the words and the booster. On a short screen the
// words stand higher rather than in the arrow's swing.
TEST_F(TMatchGuides, ABoosterArrowStandsAsFarFromItsTargetOnEveryScreen) {
  std::optional<float> onTheFirst;
  for (const Vec2 size : {Vec2(768, 1664), Vec2(768, 1366), Vec2(1024, 1366)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    Screen::SetSize(int(size.x), int(size.y));
    const Ref<Node> magnet = Target({0, -500});
    magnet->GetRect()->SetSizeDelta({120, 130});
    _guides->RegisterTarget(GuideTargetTypeTM::MatchBoost, magnet, "50010");
    ASSERT_TRUE(_guides->DebugTrigger(111));
    Step(3);
    ASSERT_TRUE(GuideView::Get());
    const Ref<Node> root = GuideView::Get()->OwnNode().Find("TARGET_ARROW_ROOT");
    ASSERT_TRUE(root);
    const Ref<Node> arrow = root->Find("Arrow");
    ASSERT_TRUE(arrow);
    const Ref<Node> words = GuideView::Get()->OwnNode().Find("NPCText/BgImage");
    ASSERT_TRUE(words);
    const float at = root->InverseTransformPoint(magnet->Position()).y;
    float highest = -1e9f, lowest = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
      const float above = arrow->LocalPosition().y - at;
      highest = std::max(highest, above);
      lowest = std::min(lowest, above);
      const Rect shown = ScreenRectOf(*arrow);
      EXPECT_LT(shown.YMax(), ScreenRectOf(*words).y) << "the arrow reaches into the words at frame " << frame;
      EXPECT_GT(shown.y, ScreenRectOf(*magnet).YMax()) << "the arrow reaches into the booster at frame " << frame;
      Step();
    }
    // Two steps, or as far as the rim of the booster's highlight.
    EXPECT_GE(highest, 2 * RcGuide::GuideArrowView::kStep - 1);
    if (!onTheFirst) onTheFirst = highest;
    EXPECT_NEAR(highest, *onTheFirst, 1) << "not as far as on the first screen";
    EXPECT_GE(lowest, 2 * RcGuide::GuideArrowView::kStep - RcGuide::GuideArrowView::kSwing - 1);
    EXPECT_LT(lowest, highest - 10);
    _guides->FinishCurrent(GuideTargetTypeTM::MatchBoost);
    Step(2);
    EXPECT_FALSE(GuideView::Get());
    Destroy(magnet.Get());
  }
  Screen::Reset();
}

// The lobby's lesson on its level button points at the button, not at the level's number above it: at the near end of
// its swing the arrow's point meets the top of the button's highlight, and it never reaches into it.
TEST_F(TMatchGuides, TheLevelButtonsArrowPointsAtTheButtonsHighlight) {
  const Ref<Node> button = Target({0, -500});
  button->GetRect()->SetSizeDelta({420, 120});
  _guides->RegisterTarget(GuideTargetTypeTM::LobbyLevelButton, button, "");
  ASSERT_TRUE(_guides->DebugTrigger(120));
  Step(3);
  ASSERT_TRUE(GuideView::Get());
  Node& window = GuideView::Get()->OwnNode();
  const Ref<Node> highlight = window.Child("RectangleImage");
  ASSERT_TRUE(highlight->ActiveSelf());
  const Ref<Node> arrow = window.Find("TARGET_ARROW_ROOT/Arrow");
  ASSERT_TRUE(arrow);
  float nearest = 1e9f;
  for (int frame = 0; frame < 60; ++frame, Step()) {
    const float gap = ScreenRectOf(*arrow).y - ScreenRectOf(*highlight).YMax();
    EXPECT_GT(gap, -2) << "the arrow reaches into the highlight at frame " << frame;
    nearest = std::min(nearest, gap);
  }
  EXPECT_LT(nearest, 8) << "the arrow stops short of the button";
  _guides->FinishCurrent();
  Step(2);
}

// The mask over a 200 x 100 target as each level-1 row draws it: a circle takes the longer side both ways, a rectangle
// and an oval keep the target's own sides; the hole is shown 1.2 times as large; an uncoloured mask hides its frames
// and still takes every touch; only a row that finishes on any press finishes on one.
TEST_F(TMatchGuides, TheMaskCutsItsHoleAndTakesPressesAsItsRowSays) {
  struct Case {
    int id;
    GuideTargetTypeTM target;
    std::string param;
    Vec2 frame;
    bool circle, rectangle, tinted, pressFinishes;
  };
  const Case cases[] = {
      {101, GuideTargetTypeTM::MatchItemTripleOfOne, "71", {200, 200}, true, false, true, false},
      {104, GuideTargetTypeTM::MatchTaskList, "", {200, 100}, false, true, true, true},
      {105, GuideTargetTypeTM::MatchCenter, "", {200, 100}, false, false, false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.id);
    // The guides that the last case finished and chained start afresh.
    _guides->ClearCacheFinishedGuide();
    const Ref<Node> target = Target();
    _guides->RegisterTarget(row.target, target, row.param);
    ASSERT_TRUE(_guides->DebugTrigger(row.id));
    Step(3);
    ASSERT_TRUE(GuideView::Get());
    Node& window = GuideView::Get()->OwnNode();
    auto* mask = window.Get<RcGuide::TutorialMask>().Get();
    ASSERT_TRUE(mask);
    const Ref<Node> circle = window.Child("CircleImage"), rectangle = window.Child("RectangleImage");
    EXPECT_EQ(circle->ActiveSelf(), row.circle);
    EXPECT_EQ(rectangle->ActiveSelf(), row.rectangle);
    for (const Ref<Node>& frame : {circle, rectangle}) {
      EXPECT_EQ(frame->GetRect()->SizeDelta(), row.frame);
      EXPECT_FLOAT_EQ(frame->LocalScale().x, RcGuide::TutorialMask::kZoom);
    }
    const auto material = window.Get<Image>()->GetMaterial();
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->GetFloat("_width"), row.frame.x / 2 * RcGuide::TutorialMask::kZoom);
    EXPECT_FLOAT_EQ(material->GetFloat("_height"), row.frame.y / 2 * RcGuide::TutorialMask::kZoom);
    EXPECT_EQ(material->MainColor().ToHex(), (row.tinted ? Color::White() : Color::Clear()).ToHex());
    if (row.id != 101) EXPECT_TRUE(mask->CatchesTouch(ScreenRectOf(*target).Center(), nullptr));
    const std::string guideId = _guides->GetCurGuideId();
    mask->OnPointerDown(PointerEvent{});
    EXPECT_EQ(_guides->IsFinished(guideId), row.pressFinishes);
    _guides->FinishCurrent();
    Step(2);
    Destroy(target.Get());
  }
}

TEST_F(TMatchGuides, AGuideWaitsForItsTargetAndATriggerReplacesIt) {
  ASSERT_TRUE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "9"));
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_113");
  Step(10);
  EXPECT_FALSE(GuideView::Get());
  // Finishing a guide that never showed closes nothing and still ends it.
  ASSERT_TRUE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "11"));
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_114");
  const Ref<Node> frozen = Target();
  frozen->SetActive(false);
  _guides->RegisterTarget(GuideTargetTypeTM::MatchBoost, frozen, "50013");
  Step(6);
  EXPECT_FALSE(GuideView::Get());
  frozen->SetActive(true);
  Step(3);
  ASSERT_TRUE(GuideView::Get());
  EXPECT_EQ(GuideView::Get()->Row()->GuideId, "GUIDE_114");
  // A parameter that no row answers starts nothing.
  EXPECT_FALSE(_guides->Trigger(GuideTriggerTM::MatchGameStart, "3"));
}

TEST_F(TMatchGuides, AGuideThatReplacesOneOnScreenTakesItsWindow) {
  _guides->RegisterTarget(GuideTargetTypeTM::LevelPrepareBoost, Target(), "50015");
  ASSERT_TRUE(_guides->Trigger(GuideTriggerTM::LevelPrepareOpen, "10"));
  Step(3);
  ASSERT_TRUE(GuideView::Get());
  EXPECT_EQ(GuideView::Get()->Row()->GuideId, "GUIDE_116");
  // The golden pass comes while the clock's guide shows over the prepare window, its entrance not there to point at.
  ASSERT_TRUE(_guides->Trigger(GuideTriggerTM::GoldenPass, "1"));
  EXPECT_EQ(_guides->GetCurGuideId(), "GUIDE_130");
  Step(4);
  EXPECT_FALSE(GuideView::Get()) << "the clock's mask and words stay with nothing left that finishes them";
  _guides->RegisterTarget(GuideTargetTypeTM::GoldenPassGateView, Target({0, 300}), "1");
  Step(3);
  ASSERT_TRUE(GuideView::Get());
  EXPECT_EQ(GuideView::Get()->Row()->GuideId, "GUIDE_130");
}

// The guide's words keep their place on the screen when the window is resized while they show: where a guide opened at
// the new shape sets them, at each of their heights.
TEST_F(TMatchGuides, TheWordsStandWhereTheNewShapePutsThemWhenTheWindowIsResized) {
  for (const int pos : {1, 5}) {
    SCOPED_TRACE(pos);
    auto row = std::make_shared<Rc::Guide>();
    row->TextGuide = "tmguide_102";
    row->NPCTextEnable = true;
    row->NPCTextPos = pos;
    const auto words = [] { return ScreenRectOf(*GuideView::Get()->OwnNode().Child("NPCText")); };
    Screen::SetSize(768, 1366);
    GuideView::Open(row);
    Step(3);
    ASSERT_TRUE(GuideView::Get());
    Screen::SetSize(1280, 720);
    Step(3);
    const Rect resized = words();
    GuideView::Close();
    Step(3);
    GuideView::Open(row);
    Step(3);
    EXPECT_NEAR(resized.y, words().y, 1);
    GuideView::Close();
    Step(3);
  }
  Screen::Reset();
}

}  // namespace
}  // namespace velmora
