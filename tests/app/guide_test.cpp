/*
 * Tests the guides that lay a mask over the interface and let only their target be tapped. A test
 * registers a node as the target of a type, calls Trigger for a place in the game, and then taps
 * through the driver as a player would. A guide ends through FinishCurrent, often called by the
 * target's own click, and is then noted in the saved home record. Losing its target only hides a
 * guide, and it stays the current one.
 */
#include <gtest/gtest.h>

#include "app/guide/guide_sub_system.h"
#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/build_switches.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class Guides : public EngineTest {
 protected:
  Guides() {
    // Must come before the interface starts: finished guides are saved, and one left from an
    // earlier run would refuse its trigger.
    UseOwnDataFolder();
    game.StartInterface();
  }

  static GuideSubSystem& System() { return GuideSubSystem::Instance(); }

  static Ref<Node> AddButton(std::string name, Vec2 at, Action<> onClick) {
    const Ref<Node> node = Node::Create(std::move(name), UIRoot::Instance().mRoot);
    node->GetRect()->SetSize({100, 100});
    node->SetLocalPosition(at);
    node->Add<Image>();
    node->Add<Button>()->onClick += onClick;
    return node;
  }

  // Gives write access to a row of the shared table, so a test can change the rules the guides
  // follow. The id must exist, since the result of the search is used at once.
  static TableGuide& Row(int id) {
    const auto& rows = GlobalConfigManager::Instance().GetTableGuides();
    return const_cast<TableGuide&>(**std::ranges::find(rows, id, [](const auto& row) { return row->id; }));
  }

  // A small window, so that pixels and layout units differ.
  Driver game{{.width = 384, .height = 683, .offline = true}};
};

TEST_F(Guides, OnlyTheTargetCanBeTappedAndTheGuideDoesNotRepeat) {
  int strayTaps = 0;
  const auto target = AddButton("Target", {0, -400}, [] { System().FinishCurrent(GuideTargetType::DecoBtn); });
  const auto other = AddButton("Other", {140, -400}, [&] { ++strayTaps; });
  System().RegisterTarget(GuideTargetType::DecoBtn, target);

  ASSERT_TRUE(System().Trigger(GuideTrigger::DecoBtn));
  game.WaitFor("UIGuideNPC");
  // Taps the pixel rather than the node, so the tap lands on whatever lies on top there.
  game.TapAt(game.PixelOf(other));
  game.Back();
  // Finishing another type of target must leave this guide alone, just as the stray tap and the
  // back key do.
  System().FinishCurrent(GuideTargetType::Shuffle);
  EXPECT_EQ(strayTaps, 0);
  EXPECT_TRUE(game.Sees("UIGuideNPC"));
  EXPECT_LT(game.PixelOf(game.Find("UIGuideNPC")).y, game.PixelOf(target).y);

  game.Tap("Target");
  EXPECT_FALSE(game.Sees("UIGuideNPC"));
  EXPECT_TRUE(StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().ContainsKey("GUIDE_7"));
  EXPECT_FALSE(System().Trigger(GuideTrigger::DecoBtn));
  // The same button now gets its tap, which shows that the mask had held back the first one and
  // not a dead button.
  game.Tap("Other");
  EXPECT_EQ(strayTaps, 1);
}

TEST_F(Guides, WaitsForItsTargetWithoutBlockingAndMayBeCancelled) {
  const auto target = AddButton("Target", {0, 300}, nullptr);
  AddButton("Other", {0, 0}, nullptr);
  // The target is registered but hidden, so the guide becomes current without laying its mask.
  target->SetActive(false);
  System().RegisterTarget(GuideTargetType::ClickBack, target);

  System().Trigger(GuideTrigger::ClickBack);
  game.Wait(1);
  EXPECT_TRUE(System().IsShowingGuideSkills());
  EXPECT_TRUE(game.CanTap("Other"));

  target->SetActive(true);
  game.Step(5);
  EXPECT_FALSE(game.CanTap("Other"));
  // A new tile's lesson ends, which this is not.
  System().FinishCurrentTeachNewBlocks();
  game.Wait(1);
  EXPECT_TRUE(game.CanTap("Other"));
  // Cancelled is not finished: the mask is gone, but the guide is not counted as seen.
  EXPECT_FALSE(System().isFinished(GuideTrigger::ClickBack));
  // The special build's switch counts every guide as seen.
  DebugCmdExecute::isFBVersion = true;
  EXPECT_TRUE(System().isFinished(GuideTrigger::ClickBack));
  // The switch is static and would outlast this test.
  DebugCmdExecute::isFBVersion = false;
}

// A target that goes, or that a window comes over, while its guide shows would leave nothing to tap under the mask: the
// guide steps aside, without ending, until its target is back.
TEST_F(Guides, StepsAsideWhileItsTargetIsGoneOrCoveredAndComesBackWithIt) {
  const auto target = AddButton("Target", {0, -200}, [] { System().FinishCurrent(GuideTargetType::DecoBtn); });
  AddButton("Other", {0, 200}, nullptr);
  Ref<Node> cover;
  // Each way has two actions: the first takes the target from the player, the second gives it
  // back.
  const std::vector<std::pair<std::string, std::pair<Action<>, Action<>>>> ways = {
      {"hidden", {[&] { target->SetActive(false); }, [&] { target->SetActive(true); }}},
      {"unregistered",
       {[] { System().UnRegisterTarget(GuideTargetType::DecoBtn); },
        [&] { System().RegisterTarget(GuideTargetType::DecoBtn, target); }}},
      {"off the screen",
       {[&] { target->SetLocalPosition({2000, -200}); }, [&] { target->SetLocalPosition({0, -200}); }}},
      {"covered",
       {[&] {
          // Created after the target under the same root, and 300 wide against the button's 100,
          // so it covers the whole button.
          cover = Node::Create("Cover", UIRoot::Instance().mRoot);
          cover->GetRect()->SetSize({300, 300});
          cover->SetLocalPosition({0, -200});
          cover->Add<Image>();
        },
        [&] { Destroy(cover.Get()); }}},
  };
  System().RegisterTarget(GuideTargetType::DecoBtn, target);
  ASSERT_TRUE(System().Trigger(GuideTrigger::DecoBtn));
  for (const auto& [way, change] : ways) {
    SCOPED_TRACE(way);
    game.WaitFor("UIGuideNPC");
    EXPECT_FALSE(game.CanTap("Other"));
    change.first();
    game.WaitForGone("UIGuideNPC");
    EXPECT_TRUE(game.CanTap("Other"));
    // The window is gone but the guide is still current, which is what lets it return without a
    // new trigger.
    EXPECT_TRUE(System().IsShowingGuide());
    change.second();
  }
  game.WaitFor("UIGuideNPC");
  game.Tap("Target");
  EXPECT_FALSE(System().IsShowingGuide());
  EXPECT_TRUE(System().isFinished(GuideTrigger::DecoBtn));
}

TEST_F(Guides, ATapAnywhereEndsOneThatOnlyExplains) {
  System().RegisterTarget(GuideTargetType::TeachBox, AddButton("Target", {0, 0}, nullptr));
  System().Trigger(GuideTrigger::TeachBox);
  game.WaitFor("UIGuideNPC");
  // A corner far from the target in the middle. The target has no click action either, so only the
  // tap itself can have ended the guide.
  game.TapAt({20, 20});
  EXPECT_TRUE(System().isFinished(GuideTrigger::TeachBox));
}

TEST_F(Guides, OneMayWaitForTheRowBeforeItOrFollowAnother) {
  // Row 12 now waits for the row before it. Row 13 starts when GUIDE_12 ends, and without target
  // types it has no target to wait for.
  Row(12).preFinish = true;
  Row(13).triggerPosition = static_cast<int>(GuideTrigger::GuideEnd);
  Row(13).triggerParam = "GUIDE_12";
  Row(13).targetTypes.clear();
  EXPECT_FALSE(System().Trigger(GuideTrigger::TeachCurtain));

  System().Trigger(GuideTrigger::TeachTwins);
  // Ends the row before row 12. That starts nothing by itself, but it clears the way for the
  // trigger that was refused above.
  System().FinishCurrent();
  EXPECT_FALSE(System().IsShowingGuide());

  ASSERT_TRUE(System().Trigger(GuideTrigger::TeachCurtain));
  // Ending row 12 must bring up row 13 with no call to Trigger.
  System().FinishCurrent();
  game.WaitFor("UIGuideNPC");
  EXPECT_TRUE(System().CurPropSkillsGuideIsSameWithMe(13));
}

}  // namespace
}  // namespace velmora
