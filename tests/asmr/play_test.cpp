#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "app/scenes/scene_fsm.h"
#include "drive/asmr_play.h"
#include "economy/wallet/user_data.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/timing/clock.h"
#include "journeys/killed_run.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using namespace ASMR;

class AsmrPlay : public EngineTest {
 protected:
  AsmrPlay() { game.EnterLobby(); }

  // The level fetched and entered, running.
  bool EnterCareLevel(int id) {
    if (!FetchAsmrLevel(game, id)) return false;
    Model::Instance().EnterAsmrGame(id);
    game.WaitUntil("the care level", [] { return Model::Instance().RunningLevel() != nullptr; });
    return true;
  }

  Driver game;
};

TEST_F(AsmrPlay, TheFirstLevelIsPlayedByTapsToItsRewardAndTheWayHome) {
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  const AsmrReplay replay = PlayAsmrLevel(game, 1);
  ASSERT_TRUE(replay.finished) << replay.failure;
  std::vector<std::string> kinds = replay.gestures;
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"tap", "drag", "rub", "video"}));
  const LevelInfoPtr record = Model::Instance().FindLevelStorage(1);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->IsFinished());
  EXPECT_EQ(record->MaxComplete(), 100);

  game.Tap("UIGameSuccess/BtQuit");
  game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 50);
  EXPECT_EQ(record->GetRewardId().Count(), 1);
  EXPECT_EQ(record->PassTime(), 1);
  EXPECT_FALSE(Model::Instance().RunningLevel());
}

// A game ended while a care level's result shows its reward, the player looking at it, comes back with the level
// cared for and that reward the player's: the level stood finished with its reward gone, and the lobby went on to the
// next friend, so it was never offered again.
TEST(AsmrWinKilled, AsItsRewardShowsKeepsTheRewardWithTheLevel) {
  constexpr double kLookedAtSeconds = 2;
  const std::filesystem::path file = TestFolder() / "shown-at-the-kill";
  const auto owned = [] {
    const UserData& wallet = UserData::Instance();
    return std::array{wallet.GetRes(ResourceId::Coin), wallet.GetRes(ResourceId::Key)};
  };
  const auto winAndKill = [&] {
    Driver game;
    game.EnterLobby();
    const std::array before = owned();
    double shownAt = -1;
    game.AfterEachFrame([&] {
      if (!UIGameSuccessController::GetWindow()) return;
      if (shownAt < 0) shownAt = Clock::RealSeconds();
      if (Clock::RealSeconds() - shownAt < kLookedAtSeconds) return;
      std::ofstream out(file);
      for (const int count : before) out << count << ' ';
      out.close();
      raise(SIGKILL);
    });
    PlayAsmrLevel(game, 1);
    game.Wait(5);
  };
  ASSERT_EXIT(winAndKill(), testing::KilledBySignal(SIGKILL), "");
  std::array<int, 2> before{};
  std::ifstream in(file);
  for (int& count : before) in >> count;
  ASSERT_TRUE(in) << "the game was not killed at the care level's result";

  Driver game;
  game.EnterLobby();
  Model& care = Model::Instance();
  const LevelInfoPtr record = care.FindLevelStorage(1);
  ASSERT_TRUE(record && record->IsFinished());
  const std::vector<LevelReward> rewards = care.RewardsOfClaim(*care.GetLevelConfig(1), nullptr);
  ASSERT_EQ(rewards.size(), 2u);
  std::array expected = before;
  for (const LevelReward& reward : rewards) {
    if (reward.itemId == ToInt(ResourceId::Coin)) expected[0] += reward.itemCount;
    if (reward.itemId == ToInt(ResourceId::Key)) expected[1] += reward.itemCount;
  }
  ASSERT_NE(expected, before) << "the first level pays coins or keys";
  EXPECT_EQ(owned(), expected) << "the coins and the keys";
  EXPECT_EQ(record->GetRewardId().Count(), 1);
}

class AsmrWinKilledAsItFirstShows : public EngineTest, public testing::WithParamInterface<const char*> {};

// The first care level played to its end and the game killed right after the frame that first shows its ending, or
// then its result: the next start has what that frame held, the level cared for with its coins and keys, or neither.
TEST_P(AsmrWinKilledAsItFirstShows, KeepsTheLevelWithItsReward) {
  const std::filesystem::path file = TestFolder() / "shown-at-the-kill";
  const auto held = [] {
    const LevelInfoPtr record = Model::Instance().FindLevelStorage(1);
    const UserData& wallet = UserData::Instance();
    return std::array{record && record->IsFinished() ? 1 : 0, wallet.GetRes(ResourceId::Coin),
                      wallet.GetRes(ResourceId::Key)};
  };
  PlayAndKill([&](Driver& game) {
    KillAsItShows<3>(game, GetParam(), file, held(), held);
    PlayAsmrLevel(game, 1);
    game.Wait(5);
  });
  std::array<int, 3> before{}, shown{};
  std::ifstream in(file);
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  ASSERT_TRUE(in) << "the game was not killed as " << GetParam() << " showed";
  EXPECT_EQ(before[0], 0);
  if (std::string_view(GetParam()) == "UIGameSuccess") {
    EXPECT_EQ(shown[0], 1) << "the level cared for";
    EXPECT_GT(shown[1] + shown[2], before[1] + before[2]) << "its reward";
  }
  const bool paid = shown[1] != before[1] || shown[2] != before[2];
  EXPECT_EQ(shown[0] == 1, paid) << "the reward goes with the level";

  Driver game;
  game.EnterLobby();
  EXPECT_EQ(held(), shown);
}

INSTANTIATE_TEST_SUITE_P(Windows, AsmrWinKilledAsItFirstShows, testing::Values("UIASMRFinish", "UIGameSuccess"),
                         [](const auto& info) { return std::string(info.param); });

// How many spots of mess show on the friend of a level object.
int MessShown(const Node& levelObject) {
  int shown = 0;
  for (const char* friendName : {"Pet", "Puppy"}) {
    const Ref<Node> mess = levelObject.Find(std::string(friendName) + "/Mess");
    if (!mess || !mess->ActiveInHierarchy()) continue;
    for (int i = 0; i < mess->ChildCount(); ++i) {
      const Ref<Node> spot = mess->ChildAt(i);
      if (spot->ActiveInHierarchy() && spot->WorldScale().x > 0.05f) ++shown;
    }
  }
  return shown;
}

// Every care level, step by step: the friend starts messy, what a step cleans stays clean, and the copy that the
// ending shows is the friend as its visit left it, clean and without the hand of the hints.
TEST_F(AsmrPlay, WhatEachStepCleansStaysCleanToTheEnding) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(1000);
  for (const RowPtr<Level>& row : Model::Instance().GetLevels()) {
    SCOPED_TRACE(row->Id);
    ASSERT_TRUE(EnterCareLevel(row->Id));
    const ASMRLevel& level = *Model::Instance().RunningLevel();
    int shown = MessShown(*level.ASMRLevelRoot());
    EXPECT_GT(shown, 0);
    // Foam that has been rinsed off stays off, and none is left at the end.
    const Ref<Node> foam = level.ASMRLevelRoot()->Find("Foam");
    bool foamed = false, rinsed = false;
    const auto checkFoam = [&](std::string_view when) {
      const bool now = foam && foam->ActiveInHierarchy();
      if (rinsed) EXPECT_FALSE(now) << "the foam is back " << when;
      rinsed = rinsed || (foamed && !now);
      foamed = foamed || now;
    };
    const int steps = static_cast<int>(level.LevelContext().StepList().size());
    for (int step = 2; step <= steps; ++step) {
      ASSERT_TRUE(PlayRunningAsmrLevel(game, 60, step).finished) << step;
      const int now = MessShown(*level.ASMRLevelRoot());
      EXPECT_LE(now, shown) << "at step " << step;
      shown = now;
      checkFoam(fmt::format("at step {}", step));
    }
    ASSERT_TRUE(PlayRunningAsmrLevel(game, 60).finished);
    EXPECT_EQ(MessShown(*level.ASMRLevelRoot()), 0);
    EXPECT_FALSE(foam && foam->ActiveInHierarchy()) << "the friend ends its visit foamed";
    const Ref<Node> studio = level.StudioRoot();
    ASSERT_EQ(studio->ChildCount(), 2);
    const Ref<Node> copy = studio->ChildAt(1);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(MessShown(*copy), 0);
    EXPECT_FALSE(copy->Find("GuideHand")->ActiveInHierarchy());
    game.Tap("UIGameSuccess/BtQuit");
    game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
  }
}

// Every tool dropped on a friend does its work where it lands: a brush or a comb tidies the mess there, a sponge soaps
// it, a shower washes or rinses it.
TEST_F(AsmrPlay, EveryToolDroppedOnTheFriendDoesItsWork) {
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(1000);
  for (const RowPtr<Level>& row : Model::Instance().GetLevels()) {
    SCOPED_TRACE(row->Id);
    ASSERT_TRUE(EnterCareLevel(row->Id));
    const Ref<Node> root = Model::Instance().RunningLevel()->ASMRLevelRoot();
    const Ref<Node> foam = root->Find("Foam");
    int drops = 0;
    for (int frame = 0; !UIGameSuccessController::GetWindow(); ++frame) {
      ASSERT_LT(frame, 3600) << "the level did not end";
      const int mess = MessShown(*root);
      const bool soaped = foam && foam->ActiveInHierarchy();
      const std::string gesture = AnswerCareStep(game);
      if (gesture.empty()) {
        game.Step();
        continue;
      }
      game.Wait(2);
      if (gesture != "drag") continue;
      ++drops;
      const bool soapedNow = foam && foam->ActiveInHierarchy();
      EXPECT_TRUE(MessShown(*root) < mess || soaped != soapedNow)
          << "drop " << drops << " left " << mess << " spots of mess and the foam as they were";
    }
    game.Tap("UIGameSuccess/BtQuit");
    game.WaitUntil("the lobby", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
  }
}

// The bunny's brush tidies the tangle on its head when it is dropped there, and scrubs the rest while the finger
// rubs, going back to its place once the rub is done.
TEST_F(AsmrPlay, TheToolDoesTheWorkWhereItIsDroppedAndWhileTheFingerRubs) {
  SetAsmrProgress(100, 1);
  Model::Instance().EnterAsmrGame(2);
  game.WaitUntil("the care level", [] { return Model::Instance().RunningLevel() != nullptr; });
  const ASMRLevel& level = *Model::Instance().RunningLevel();
  const Ref<Node> root = level.ASMRLevelRoot();
  EXPECT_EQ(MessShown(*root), 3);
  ASSERT_TRUE(PlayRunningAsmrLevel(game, 60, 3).finished);
  EXPECT_FALSE(root->Find("Pet/Mess/Spot3")->WorldScale().x > 0.05f);
  EXPECT_EQ(MessShown(*root), 2);

  const Ref<Node> brush = root->Find("Tools/Main");
  const Vec3 fur = root->Find("Areas/Fur")->Position();
  const Vec3 screen = level.LevelCamera()->WorldToScreenPoint(fur);
  game.Wait(0.5);
  game.Rub({screen.x, static_cast<float>(Screen::Height()) - screen.y}, 80, 1, 0.5);
  EXPECT_TRUE(brush->ActiveInHierarchy());
  EXPECT_LT(glm::distance(Vec2(brush->Position()), Vec2(fur)), 1.5f);
  ASSERT_TRUE(PlayRunningAsmrLevel(game, 60, 4).finished);
  EXPECT_FALSE(brush->ActiveInHierarchy());
  EXPECT_EQ(MessShown(*root), 0);
}

// A visit's first step waits for a tap on the friend: a fingertip presses on the spot to show it, and goes with the
// tap.
TEST_F(AsmrPlay, ATapStepShowsAFingerPressingOnItsSpot) {
  SetAsmrProgress(100, 2);
  for (const int id : {1, 2}) {
    ASSERT_TRUE(EnterCareLevel(id)) << id;
    const ASMRLevel& level = *Model::Instance().RunningLevel();
    game.Wait(1);
    const Ref<Node> root = level.ASMRLevelRoot();
    const Ref<Node> finger = root->Find("GuideHand/vfx_batter/Finger");
    const Ref<Node> spot = root->Find("Targets/Nose");
    ASSERT_TRUE(finger && spot) << id;
    ASSERT_TRUE(finger->ActiveInHierarchy()) << id;
    EXPECT_TRUE(spot->ActiveInHierarchy()) << id;
    EXPECT_FALSE(root->Find("GuideHand/GuideHand")->ActiveInHierarchy()) << id;
    // Its tip comes down on the spot in each press.
    float nearest = 1e9f;
    for (int frame = 0; frame < 90; ++frame) {
      nearest = std::min(nearest, glm::distance(Vec2(finger->Position()), Vec2(spot->Position())));
      game.Wait(1.0 / 60);
    }
    EXPECT_LT(nearest, 0.2f) << id;
    PlayRunningAsmrLevel(game, 60, 2);
    ASSERT_EQ(level.LevelContext().StepIndex(), 1) << id;
    EXPECT_FALSE(finger->ActiveInHierarchy()) << id;
    PlayAsmrLevelHome(game);
  }
}

// A visit's ending closes in on the friend and keeps the pictures on the wall behind it within the screen's height, in
// the bath's own scene and in the rooms of the later friends: the mirror, the bow and the bubbles ran off its top.
TEST_F(AsmrPlay, TheEndingKeepsThePicturesOnTheWallWhole) {
  SetAsmrProgress(100, 6);
  // The bath's mirror, a bow on the wall and the bubbles over a bath.
  for (const int id : {1, 3, 7}) {
    const AsmrReplay replay = PlayAsmrLevel(game, id);
    ASSERT_TRUE(replay.finished) << id << ": " << replay.failure;
    game.Wait(1);
    const Ref<Node> studio = Model::Instance().RunningLevel()->ASMRLevelRoot()->Parent();
    ASSERT_TRUE(studio) << id;
    int pictures = 0;
    for (const Ref<Node>& level : studio->Children()) {
      const Ref<Camera> camera = level->Find<Camera>("Camera");
      if (!level->ActiveInHierarchy() || !camera || !camera->Enabled()) continue;
      for (const char* path : {"Mirror/Frame", "Screen/Frame", "Props/Bow", "Bubbles/Bubble1/Picture",
                               "Bubbles/Bubble2/Picture", "Bubbles/Bubble3/Picture"}) {
        const Ref<Node> picture = level->Find(path);
        if (!picture || !picture->ActiveInHierarchy()) continue;
        ++pictures;
        const Bounds drawn = picture->Get<SpriteRenderer>()->WorldBounds();
        const Vec3 low = camera->WorldToViewportPoint(drawn.Min()), high = camera->WorldToViewportPoint(drawn.Max());
        EXPECT_TRUE(low.y >= 0 && high.y <= 1) << id << " " << level->Name() << "/" << path << ": " << low.y << " to "
                                               << high.y << " of the screen's height";
      }
    }
    EXPECT_GE(pictures, 1) << id;
    PlayAsmrLevelHome(game);
  }
}

// At the kitten's pinch the screen says how a mouse pinches, and the wheel pinches as a Shift-drag does; the words go
// with the step.
TEST_F(AsmrPlay, APinchStepSaysHowAMousePinchesAndTheWheelPinches) {
  constexpr auto kHint = "UILevel/Root/PinchHint";
  SetAsmrProgress(100, 2);
  ASSERT_TRUE(EnterCareLevel(3));
  ASSERT_TRUE(PlayRunningAsmrLevel(game, 60, 3).finished);
  const ASMRLevel& level = *Model::Instance().RunningLevel();
  const int pinchStep = level.LevelContext().StepIndex();
  game.Wait(0.5);
  ASSERT_TRUE(game.Sees(kHint));
  EXPECT_EQ(game.TextOf(kHint), Localized("UI_ASMR_pinch_mouse"));
  for (int notch = 0; notch < 30 && level.LevelContext().StepIndex() == pinchStep; ++notch) {
    Input::InjectWheel({0, notch % 2 == 0 ? 1.0f : -1.0f});
    game.Wait(0.1);
  }
  game.WaitUntil("the next step", [&] { return level.LevelContext().StepIndex() != pinchStep; }, 10);
  EXPECT_FALSE(game.Sees(kHint));
}

// A visit's steps that show a gesture wait for the player however long he leaves them; those of the friend's own doing
// (a bow tied, the camera leaning in) and the ending play by themselves, so that care levels 2, 3 and 4 end on their
// fifth step with no finger down.
TEST_F(AsmrPlay, OnlyTheStepsWithoutAGesturePassWithoutThePlayer) {
  SetAsmrProgress(100, 6);
  struct Case {
    int id;
    std::vector<int> byThemselves;
  };
  for (const Case& c : {Case{2, {4, 5}}, Case{3, {5}}, Case{4, {4, 5}}}) {
    SCOPED_TRACE(fmt::format("care level {}", c.id));
    ASSERT_TRUE(EnterCareLevel(c.id));
    const ASMRLevel& level = *Model::Instance().RunningLevel();
    const int steps = static_cast<int>(level.LevelContext().StepList().size());
    ASSERT_EQ(steps, 5);
    // The step running, or one past the last once all are done.
    const auto current = [&] {
      return level.LevelContext().IsFinishedAllStep() ? steps + 1 : level.LevelContext().StepIndex() + 1;
    };
    std::vector<int> passed;
    for (int at = 1; at <= steps;) {
      // Twelve seconds untouched: longer than any step of the friend's own or the ending takes.
      for (int tick = 0; tick < 120 && current() == at; ++tick) game.Wait(0.1);
      if (current() == at)
        ASSERT_TRUE(PlayRunningAsmrLevel(game, 60, at + 1).finished) << at;
      else
        passed.push_back(at);
      // A step that went by at once after the player's gesture went by without him too.
      const int now = current();
      for (int later = at + 1; later < now; ++later) passed.push_back(later);
      at = now;
    }
    EXPECT_EQ(passed, c.byThemselves);
    ASSERT_TRUE(UIGameSuccessController::GetWindow());
    EXPECT_TRUE(level.LevelContext().IsFinishedAllStep());
    PlayAsmrLevelHome(game);
  }
}

// A rub kept up long after its bar is full ends its step only as the finger lifts, and the next step then waits for a
// gesture of its own, its tool shown: a rub before a pinch (level 5) and before a tool carried twice (level 16).
TEST_F(AsmrPlay, ALongRubEndsItsOwnStepAlone) {
  SetAsmrProgress(1000, 15);
  struct Case {
    int id, rubStep;
    const char* tool;
  };
  for (const Case& c : {Case{5, 3, nullptr}, Case{16, 4, "Tools/Second"}}) {
    SCOPED_TRACE(fmt::format("care level {}", c.id));
    ASSERT_TRUE(EnterCareLevel(c.id));
    const ASMRLevel& level = *Model::Instance().RunningLevel();
    ASSERT_TRUE(PlayRunningAsmrLevel(game, 90, c.rubStep).finished);
    const auto step = [&] { return level.LevelContext().StepIndex() + 1; };
    ASSERT_EQ(step(), c.rubStep);
    game.Wait(0.6);
    const Vec3 fur = level.LevelCamera()->WorldToScreenPoint(level.ASMRLevelRoot()->Find("Areas/Fur")->Position());
    const Vec2 at(fur.x, fur.y);
    Input::InjectPointerDown(at);
    game.Step();
    // Six seconds of strokes 240 pixels wide, some 36 times the rub's length.
    for (int frame = 1; frame <= 360; ++frame) {
      Input::InjectPointerMove(at + Vec2(120 * std::sin(static_cast<float>(frame) * 0.3f), 0));
      game.Step();
    }
    EXPECT_EQ(step(), c.rubStep) << "the rub ended with the finger still down";
    Input::InjectPointerUp(at);
    game.WaitUntil("the rub's end", [&] { return step() != c.rubStep; }, 5);
    EXPECT_EQ(step(), c.rubStep + 1);
    game.Wait(4);
    EXPECT_EQ(step(), c.rubStep + 1) << "the step after the rub passed by itself";
    if (c.tool) EXPECT_TRUE(level.ASMRLevelRoot()->Find(c.tool)->ActiveInHierarchy());
    PlayAsmrLevelHome(game);
  }
}

}  // namespace
}  // namespace velmora
