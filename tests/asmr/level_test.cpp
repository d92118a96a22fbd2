#include <fmt/format.h>
#include <gtest/gtest.h>

#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/configs/level_script.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_level_controller.h"
#include "platform/device.h"
#include "proto/profile.pb.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/interface_test.h"
#include "support/servers_copy.h"

namespace velmora {
namespace {

using namespace ASMR;

// Ticks the running level once a frame, as the mode's scene state does.
class LevelTicker : public Component {
 protected:
  void Update() override {
    if (ASMRLevel* level = Model::Instance().RunningLevel()) level->Update();
  }
};

// Levels written as scripts on the bath's scene, which has a "Puppy", its "Targets", "Tools/Sponge" and "Foam".
class AsmrLevelRun : public InterfaceTest {
 protected:
  AsmrLevelRun() {
    LaunchSubSystem<StorageSubSystem>();
    // A finished level's result pays its reward into the wallet as it shows.
    LaunchSubSystem<UserData>();
    Spawn<LevelTicker>("Ticker");
  }
  ~AsmrLevelRun() override {
    Model::Instance().DestoryASMRLevel();
    ASMRConfigManager::Instance().Unload();
  }

  // The level 1 of the script, on the bath's scene, running.
  ASMRLevel* Run(std::string_view steps) {
    LevelScript::Sheets sheets;
    LevelScript::Read("level 1 res=1 object=Level1 tiers=1 rewards=101:5,201:1\n" + std::string(steps), sheets);
    ASMRConfigManager::Instance().Use(std::move(sheets));
    return Model::Instance().CreateASMRLevel(Model::Instance().GetLevelConfig(1), 1);
  }
  static ASMRLevel& Level() { return *Model::Instance().RunningLevel(); }
  static int StepIndex() { return Level().LevelContext().StepIndex(); }
  static LevelInfoPtr Record() { return Model::Instance().FindLevelStorage(1); }
  static std::string Percent() {
    return UILevelController::GetWindow()->OwnNode().Find<Text>("Root/ScheduleBG/Title")->GetText();
  }
};

TEST_F(AsmrLevelRun, StepsEndOnTheirCountsAndThePercentAndRecordFollow) {
  ASSERT_TRUE(Run(R"(
step one
timeline one counts
  0 show
  500 show
step two count=2
timeline two counts
  0 show
  0 twice
step three count=2 closing=close
timeline three counts
  0 twice
timeline again counts
  0 show
timeline close counts
  300 wait wait_a_bit
step four
timeline four counts
  0 wait wait_a_bit
action show show p=1 s1=Foam
action twice delay p=0 s1=@again
action wait_a_bit sound p=0 s2=200 done
)"));
  // The first step's actions are delayed or waited for by nobody, so it ends as it starts; the second counts twice
  // in its one run; the third waits for its closing timeline.
  EXPECT_EQ(StepIndex(), 2);
  EXPECT_EQ(Record()->MaxComplete(), 50);
  EXPECT_EQ(Percent(), "50%");
  EXPECT_EQ(Level().LevelContext().GetCurrentCompltete(), 75);
  StepSeconds(0.4);
  EXPECT_EQ(StepIndex(), 2);
  StepSeconds(0.2);
  EXPECT_EQ(StepIndex(), 3);
  EXPECT_EQ(Record()->MaxComplete(), 75);
  StepSeconds(0.4);
  EXPECT_TRUE(Level().LevelContext().IsFinishedAllStep());
  EXPECT_TRUE(Record()->IsFinished());
  EXPECT_EQ(Record()->MaxComplete(), 100);
  EXPECT_EQ(Percent(), "100%");
  EXPECT_TRUE(Windows().GetOpenedWindowByPath("Asmr/Prefabs/UIGameSuccess"));

  // A replay keeps what the player reached.
  Model::Instance().DestoryASMRLevel();
  ASSERT_TRUE(Model::Instance().CreateASMRLevel(Model::Instance().GetLevelConfig(1), 1));
  EXPECT_EQ(Record()->MaxComplete(), 100);
  EXPECT_TRUE(Record()->IsFinished());
}

// The server's copy of the profile, another device's, is taken as the level's last step is about to end: the level
// began on the copy that was replaced, and finishes nothing in the one taken.
TEST_F(AsmrLevelRun, ALevelFinishedAfterTheServersProfileWasTakenLeavesTheProfileTakenAsItWas) {
  StorageManager::GetStorage<StorageCommon>()->SetPlayerId(7);
  constexpr auto kSuccess = "Asmr/Prefabs/UIGameSuccess";
  for (const bool taken : {false, true}) {
    ASSERT_TRUE(Run(R"(
step one
timeline one counts
  0 wait wait_a_bit
action wait_a_bit sound p=0 s2=300 done
)"));
    Record()->SetIsFinished(false);
    Record()->SetMaxComplete(0);
    StorageManager& profile = StorageManager::Instance();
    const auto copy = ServersCopyOfTheProfile();
    if (taken) profile.ResolveProfileConfict(copy, true);
    StepSeconds(0.5);
    ASSERT_TRUE(Record());
    EXPECT_EQ(Record()->IsFinished(), !taken) << taken;
    EXPECT_EQ(Windows().GetOpenedWindowByPath(kSuccess) != nullptr, !taken) << taken;
    Windows().CloseWindow(kSuccess);
    Model::Instance().DestoryASMRLevel();
  }
}

// The first step's move or animation ends in the second step: its run, released with the first step, still completes.
// Its finishing action runs and it counts for the step that is current then, here one of the two that the second needs.
TEST_F(AsmrLevelRun, AnActionThatEndsAfterItsStepStillCompletesItsRunForTheStepThen) {
  for (const char* slow : {"move p=1000 s1=Tools/Sponge s2=0,0,0 done", "spine p=0 s1=Puppy s2=happy done"}) {
    SCOPED_TRACE(slow);
    ASSERT_TRUE(Run(std::string(R"(
step first
timeline first counts
  0 wait quick
  0 slow
  after show_foam
step second count=2
timeline second
  0 wait sit
action quick sound p=0 s2=100 done
action show_foam show p=1 s1=Foam
action sit sound p=0 s2=5000 done
action slow )") + slow +
                    "\n"));
    const Ref<Node> foam = Level().ASMRLevelRoot()->Find("Foam");
    StepSeconds(0.3);
    ASSERT_EQ(StepIndex(), 1);
    ASSERT_TRUE(foam->ActiveSelf());
    foam->SetActive(false);
    EXPECT_EQ(Level().CurStepFacade()->FinishedCount(), 0);
    StepSeconds(1.5);
    EXPECT_TRUE(foam->ActiveSelf());
    EXPECT_EQ(Level().CurStepFacade()->FinishedCount(), 1);
    EXPECT_EQ(StepIndex(), 1);
    Model::Instance().DestoryASMRLevel();
  }
}

// An animation that the first step waited for, played again in the second, ends there as a new play of it: the first
// step's run, long complete, does not count it, and the second step still waits for its own.
TEST_F(AsmrLevelRun, AnAnimationPlayedAgainInALaterStepIsNoLateEndOfTheFirstPlay) {
  ASSERT_TRUE(Run(R"(
step first
timeline first counts
  0 wait happy
  after show_foam
step second
timeline second counts
  0 cheer
  0 wait sit
action happy spine p=0 s1=Puppy s2=happy done
action cheer spine p=0 s1=Puppy s2=happy
action show_foam show p=1 s1=Foam
action sit sound p=0 s2=5000 done
)"));
  const Ref<Node> foam = Level().ASMRLevelRoot()->Find("Foam");
  StepSeconds(1.5);
  ASSERT_EQ(StepIndex(), 1);
  ASSERT_TRUE(foam->ActiveSelf());
  foam->SetActive(false);
  StepSeconds(1.5);
  EXPECT_EQ(Level().CurStepFacade()->FinishedCount(), 0);
  EXPECT_EQ(StepIndex(), 1);
  EXPECT_FALSE(foam->ActiveSelf()) << "the first step's finishing action ran again";
}

// A run that ends its step while it is still starting its actions is released with that step, and starts no more of
// them: the tap after the one that ended it never shows in the next step.
TEST_F(AsmrLevelRun, ARunThatEndsItsStepAsItStartsLeavesNothingOfItInTheNext) {
  ASSERT_TRUE(Run(R"(
step first
timeline first counts
  0 foam_up
  0 nose
step second
timeline second counts
  0 wait sit
action foam_up show p=1 s1=Foam done
action nose tap s1=Targets/Nose s2=0 done
action sit sound p=0 s2=5000 done
)"));
  StepSeconds(0.3);
  ASSERT_EQ(StepIndex(), 1);
  EXPECT_TRUE(Level().ASMRLevelRoot()->Find("Foam")->ActiveSelf());
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Targets/Nose")->ActiveSelf());
}

TEST(CareScript, PaysAsManyVisitsAsItsTiersAndRefusesACountOutOfReason) {
  const struct {
    std::string_view tiers;
    int paid;  // Below 0: refused.
  } cases[] = {{"0", 0}, {"2", 2}, {"100", 100}, {"101", -1}, {"-1", -1}, {"666666660", -1}};
  for (const auto& [tiers, paid] : cases) {
    LevelScript::Sheets sheets;
    const std::string script = fmt::format("level 1 res=1 object=Level1 tiers={} rewards=101:5,201:1\n", tiers);
    if (paid < 0) {
      EXPECT_THROW(LevelScript::Read(script, sheets), LevelScript::ScriptError) << tiers;
      continue;
    }
    LevelScript::Read(script, sheets);
    ASSERT_EQ(sheets.levels.size(), 1u);
    EXPECT_EQ(Model::TierCount(sheets.levels[0]), paid) << tiers;
  }
}

TEST_F(AsmrLevelRun, AFinishingActionThatWouldCheckAgainAndARowWithoutItsListsAreRefusedAtLoad) {
  LevelScript::Sheets sheets;
  LevelScript::Read(R"(
level 1 res=1 object=Level1
step loops
timeline loops counts
  0 wait done_at_once
  after done_at_once
timeline broken
  0 done_at_once
action done_at_once show p=1 s1=Foam done
action no_kind_entry show s1=Foam
)",
                    sheets);
  sheets.timeLines[1].ExcuteActionId.reset();
  ASMRConfigManager::Instance().Use(std::move(sheets));
  EXPECT_FALSE(Model::Instance().GetCustomerTimeLineByID(1001));
  EXPECT_FALSE(Model::Instance().GetCustomerTimeLineByID(1002));
  EXPECT_FALSE(Model::Instance().GetActonConfigById(1002));
  EXPECT_TRUE(Model::Instance().GetActonConfigById(1001));
}

TEST_F(AsmrLevelRun, ATimelineRunsTheEntriesThatAllThreeListsHave) {
  LevelScript::Sheets sheets;
  LevelScript::Read(R"(
level 1 res=1 object=Level1
step a
timeline a counts
  0 hide_puppy
  0 hide_backdrop
  0 hide_tub
action hide_puppy show p=0 s1=Puppy
action hide_backdrop show p=0 s1=Backdrop
action hide_tub show p=0 s1=Tub
)",
                    sheets);
  // Three start times and three actions, but two wait flags.
  sheets.timeLines[0].NeedWatingActionFinished->pop_back();
  ASMRConfigManager::Instance().Use(std::move(sheets));
  ASSERT_TRUE(Model::Instance().CreateASMRLevel(Model::Instance().GetLevelConfig(1), 1));
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Puppy")->ActiveSelf());
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Backdrop")->ActiveSelf());
  EXPECT_TRUE(Level().ASMRLevelRoot()->Find("Tub")->ActiveSelf());
  EXPECT_TRUE(Level().LevelContext().IsFinishedAllStep());
}

TEST_F(AsmrLevelRun, ATapWithoutAReplyLeavesTheOtherTapsOfItsTimelineOpen) {
  ASSERT_TRUE(Run(R"(
step taps
timeline taps counts
  0 wait nose
  0 wait button
action nose tap s1=Targets/Nose s2=0 done
action button tap s1=Mirror/Button s2=0 done
)"));
  const auto tap = [](std::string_view path) {
    const Vec3 world = Level().ASMRLevelRoot()->Find(path)->Position();
    TapAt(Vec2(Level().LevelCamera()->WorldToScreenPoint(world)));
  };
  Step(2);
  tap("Targets/Nose");
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Targets/Nose")->ActiveSelf());
  EXPECT_FALSE(Level().LevelContext().IsFinishedAllStep());
  tap("Mirror/Button");
  EXPECT_TRUE(Level().LevelContext().IsFinishedAllStep());
}

// A reply that is over as it starts (nothing in it is waited for) hands the tool back at once: the targets left must
// still be there to take it.
TEST_F(AsmrLevelRun, ADropTargetWhoseReplyEndsAtOnceLeavesTheOtherTargetsOpen) {
  ASSERT_TRUE(Run(R"(
step brush
timeline brush counts
  0 wait brush
action brush drag s1=Targets/Nose,Targets/Back s2=Tools/Sponge s3=@foam,@foam done
timeline foam
  0 show_foam
action show_foam show p=1 s1=Foam
)"));
  const auto press = [](std::string_view path) {
    const Vec3 world = Level().ASMRLevelRoot()->Find(path)->Position();
    TapAt(Vec2(Level().LevelCamera()->WorldToScreenPoint(world)));
  };
  Step(2);
  press("Targets/Nose");
  EXPECT_TRUE(Level().ASMRLevelRoot()->Find("Foam")->ActiveSelf());
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Targets/Nose")->ActiveSelf());
  EXPECT_TRUE(Level().ASMRLevelRoot()->Find("Targets/Back")->ActiveSelf());
  EXPECT_FALSE(Level().LevelContext().IsFinishedAllStep());
  press("Targets/Back");
  EXPECT_TRUE(Level().LevelContext().IsFinishedAllStep());
}

// A finger put down for one step and kept down, rubbing on, takes nothing of the next: the drag waits for a press of
// its own, so that its tool is seen.
TEST_F(AsmrLevelRun, AFingerHeldFromTheStepBeforeTakesNoDropTarget) {
  ASSERT_TRUE(Run(R"(
step wake
timeline wake counts
  0 wait nose
action nose tap s1=Targets/Nose s2=0 done
step brush
timeline brush counts
  0 wait brush
action brush drag s1=Targets/Back s2=Tools/Sponge s3=@foam done
timeline foam
  0 show_foam
action show_foam show p=1 s1=Foam
)"));
  const auto pixel = [](std::string_view path) {
    return Vec2(Level().LevelCamera()->WorldToScreenPoint(Level().ASMRLevelRoot()->Find(path)->Position()));
  };
  Step(2);
  const Vec2 nose = pixel("Targets/Nose"), back = pixel("Targets/Back");
  Input::InjectPointerDown(nose);
  Step(2);
  for (int i = 1; i <= 60; ++i) {
    Input::InjectPointerMove(nose + (back - nose) * (static_cast<float>(i % 20) / 20) + Vec2(0, (i % 2) * 4));
    Step(1);
  }
  Input::InjectPointerMove(back);
  StepSeconds(1);
  ASSERT_EQ(StepIndex(), 1) << "the tap was not taken";
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Foam")->ActiveSelf());
  Input::InjectPointerUp(back);
  Step(2);
  TapAt(back);
  Step(2);
  EXPECT_TRUE(Level().ASMRLevelRoot()->Find("Foam")->ActiveSelf());
}

// A drop target that the script has hidden takes neither a finger put down on it nor the tool dropped on it.
TEST_F(AsmrLevelRun, AHiddenDropTargetTakesNoPressNorDrop) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "drop" : "press");
    ASSERT_TRUE(Run(R"(
step brush
timeline brush counts
  0 wait brush
  100 hide_back
action brush drag s1=Mirror/Button,Targets/Back s2=Tools/Sponge s3=@foam,@foam done
action hide_back show p=0 s1=Targets/Back
timeline foam
  0 show_foam
action show_foam show p=1 s1=Foam
)"));
    StepSeconds(0.3);
    const Ref<Node> back = Level().ASMRLevelRoot()->Find("Targets/Back");
    ASSERT_FALSE(back->ActiveSelf());
    const auto pixel = [](Vec3 world) { return Vec2(Level().LevelCamera()->WorldToScreenPoint(world)); };
    if (drop) {
      const Ref<Node> sponge = Level().ASMRLevelRoot()->Find("Tools/Sponge");
      const Vec2 from = pixel(sponge->Find("Anchor")->Position()), to = pixel(back->Position());
      Input::InjectPointerDown(from);
      Step(1);
      for (int i = 1; i <= 10; ++i) {
        Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / 10));
        Step(1);
      }
      Input::InjectPointerUp(to);
    } else {
      TapAt(pixel(back->Position()));
    }
    Step(2);
    EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Foam")->ActiveSelf());
    EXPECT_TRUE(Level().ASMRLevelRoot()->Find("Mirror/Button")->ActiveSelf());
    Model::Instance().DestoryASMRLevel();
  }
}

// A drop whose reply the script lacks ends the drag at once and leaves the rest of its timeline to the player: the tap
// beside it still counts.
TEST_F(AsmrLevelRun, ADropWithoutItsReplyHoldsNoOtherGestureOfItsTimeline) {
  ASSERT_TRUE(Run(R"(
step brush
timeline brush counts
  0 wait brush
  0 wait press
action brush drag s1=Targets/Back s2=Tools/Sponge s3=9999 done
action press tap s1=Mirror/Button s2=0 done
step rest
timeline rest counts
  0 wait press_again
action press_again tap s1=Mirror/Button s2=0 done
)"));
  StepSeconds(0.3);
  const auto pixel = [](std::string_view path) {
    return Vec2(Level().LevelCamera()->WorldToScreenPoint(Level().ASMRLevelRoot()->Find(path)->Position()));
  };
  TapAt(pixel("Targets/Back"));
  Step(2);
  EXPECT_FALSE(Level().ASMRLevelRoot()->Find("Targets/Back")->ActiveSelf());
  TapAt(pixel("Mirror/Button"));
  Step(2);
  EXPECT_EQ(StepIndex(), 1);
}

TEST_F(AsmrLevelRun, ALevelWithoutStepsOrWithoutItsSceneIsRefusedWithANotice) {
  const char* const levels[] = {
      "level 1 res=1 object=Level1\n",
      "level 1 res=1 object=Nowhere\nstep a\ntimeline a counts\n  0 show\naction show show p=1 s1=Foam\n",
  };
  for (const char* level : levels) {
    LevelScript::Sheets sheets;
    LevelScript::Read(level, sheets);
    ASMRConfigManager::Instance().Use(std::move(sheets));
    EXPECT_FALSE(Model::Instance().CreateASMRLevel(Model::Instance().GetLevelConfig(1), 1)) << level;
    EXPECT_FALSE(Model::Instance().RunningLevel());
    EXPECT_TRUE(Windows().GetOpenedWindowByPath("Common/UIPopupNotice")) << level;
    EXPECT_FALSE(Scene::Find("AsmrStudio") && Scene::Find("AsmrStudio")->ChildCount() > 0) << level;
    Windows().CloseWindow("Common/UIPopupNotice");
    Step(2);
  }
}

TEST_F(AsmrLevelRun, AWaitedMoveOfNoLengthHoldsItsStepAndOneWithNothingToMoveEndsIt) {
  const struct {
    const char* action;
    int stepAfter;
  } cases[] = {
      {"move p=0 s1=Tools/Sponge s2=1,2,0 done", 0},
      {"move p=400 s1=Nowhere s2=1,2,0 done", 1},
      {"move p=300 s1=Tools/Sponge s2=1,2,0 done", 1},
  };
  for (const auto& [action, stepAfter] : cases) {
    ASSERT_TRUE(Run(std::string("step a\ntimeline a counts\n  0 wait it\nstep b\ntimeline b counts\n  0 wait hold\n"
                                "action it ") +
                    action + "\naction hold sound p=0 s2=90000 done\n"));
    StepSeconds(0.5);
    EXPECT_EQ(StepIndex(), stepAfter) << action;
    if (stepAfter == 0 || std::string_view(action).find("p=300") != std::string_view::npos)
      EXPECT_EQ(Level().ASMRLevelRoot()->Find("Tools/Sponge")->Position(), Vec3(1, 2, 0)) << action;
    Model::Instance().DestoryASMRLevel();
  }
}

TEST_F(AsmrLevelRun, VibrationFollowsThePlayersSwitchAndIsKeptInTheProfile) {
  ScriptedDevice& phone = ScriptedDevice::Use();
  phone.canVibrate = true;
  ASSERT_TRUE(Run("step a\ntimeline a counts\n  0 wait pause\naction pause sound p=0 s2=9000 done\n"));
  Level().VibrationShort();
  Level().LevelContext().SetNotVibratte(true);
  Level().VibrationShort();
  EXPECT_EQ(phone.vibrations.size(), 1u);
  EXPECT_TRUE(StorageManager::GetStorage<StorageM3Game>()->Asmr().NotVibrate());
}

}  // namespace
}  // namespace velmora
