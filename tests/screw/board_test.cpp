#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/modes.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "drive/driver.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/input/collider_2d.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/text/world_text.h"
#include "engine/timing/time.h"
#include "framework/events/game_events.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "network/analytics/ports.h"
#include "platform/device.h"
#include "proto/profile.pb.h"
#include "screw/board_fixture.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/servers_copy.h"
#include "ui/windows/ui_root.h"

namespace velmora::ScrewScripts {
namespace {

TEST(ScrewLevelFile, ReadsEveryRecordAndLeavesWhatIsMissingAtItsDefault) {
  const auto level = ReadLevelData(R"({"emptyHoleInitCount": 4, "screwBoxDatas": [{"colorType": 3,
      "screwBoxHoleDatas": [{}, {"screwShape": 2}]}], "layerDatas": [{"layerIndex": 1, "panelDatas": [{"id": 3,
      "worldPos": {"x": 1, "y": 2}, "worldRotZ": 12.345, "colliderPoints": {"0": [{"x": 0, "y": 0}], "1": []},
      "screwDatas": [{"id": 7, "holdAdditionalPlayTypes": [1, 4], "connectScrewId_Rope": 8, "bombStep": 3}]}],
      "emptyScrewDatas": [{"id": 9, "switchInitState": true}]}], "unknown": 1})");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->emptyHoleInitCount, 4);
  ASSERT_EQ(level->screwBoxDatas.size(), 1u);
  EXPECT_EQ(level->screwBoxDatas[0].colorType, 3);
  EXPECT_EQ(level->screwBoxDatas[0].screwBoxHoleDatas[0].screwShape, EScrewShape::Normal);
  EXPECT_EQ(level->screwBoxDatas[0].screwBoxHoleDatas[1].screwShape, EScrewShape::Heart);
  const PanelData& panel = level->layerDatas[0].panelDatas[0];
  EXPECT_EQ(panel.colliderPoints.size(), 2u);
  const ScrewData& screw = panel.screwDatas[0];
  EXPECT_EQ(screw.holdAdditionalPlayTypes, (std::vector{EAdditionalPlayType::Rope, EAdditionalPlayType::Bomb}));
  EXPECT_EQ(screw.connectScrewId_Rope, 8);
  EXPECT_EQ(screw.connectScrewId_SwapRope, -1);
  EXPECT_EQ(screw.connectScrewId_Lock2Key, -1);
  EXPECT_EQ(screw.bombStep, 3);
  EXPECT_TRUE(level->layerDatas[0].emptyScrewDatas[0].switchInitState);

  const auto empty = ReadLevelData("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->screwBoxDatas.empty());
  EXPECT_TRUE(empty->layerDatas.empty());
  for (const char* text : {"", "[1, 2]", "{\"layerDatas\": ", "7"}) EXPECT_FALSE(ReadLevelData(text)) << text;

  const std::pair<float, float> rotations[] = {{12.345f, 12.34f}, {-0.005f, -0.01f}, {12.3456f, 12.34f}, {90, 90}};
  for (const auto [given, kept] : rotations) EXPECT_FLOAT_EQ(FloorRotation(given), kept) << given;
  EXPECT_EQ(ScrewData{.colorType = 5}.GetScrewColor(), Color(1, 0x1C / 255.0f, 0x1C / 255.0f, 1));
  EXPECT_EQ(ScrewData{.colorType = 9}.GetScrewColor(), Color(126 / 255.0f, 126 / 255.0f, 126 / 255.0f, 1));
  EXPECT_EQ(static_cast<int>(empty->difficulty), 0) << "neither normal nor difficult";
}

TEST(ScrewLevelFile, AColourOutsideThePaletteIsLoggedAndDrawnTransparentBlack) {
  for (const int colorType : {-1, 10, 250}) {
    std::vector<std::string> errors;
    const velmora::Log::Listener listener([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_EQ((ScrewData{.id = 4, .colorType = colorType}.GetScrewColor()), Color::Clear()) << colorType;
    ASSERT_EQ(errors.size(), 1u) << colorType;
    EXPECT_NE(errors[0].find(std::to_string(colorType)), std::string::npos) << errors[0];
  }
}

// As the game leaves a level its data outlives the scene for a moment: the scene's camera then reads as gone, not as
// the memory it held.
TEST_F(ScrewBoard, TheLevelsCameraReadsAsGoneWithItsScene) {
  Play();
  ASSERT_TRUE(Level().GameCamera());
  Destroy(&Level().GameCamera()->OwnNode());
  game.Step();
  EXPECT_EQ(Level().GameCamera(), nullptr);
}

// So do its screws, boxes and panels whose nodes went before it (a tap on a control can take them), and the data lets
// go of those that are left only.
TEST_F(ScrewBoard, TheLevelsPiecesReadAsGoneWithTheirNodesAndTheLevelLetsGoOfTheRest) {
  Play();
  ScrewItemData& screw = *Level().screws.begin()->second;
  ASSERT_TRUE(screw.HoldScrewItem() && Level().screwBoxes[0]->HoldScrewBoxItem() && Level().panels[0]->HoldPanelItem());
  Destroy(&screw.HoldScrewItem()->OwnNode());
  Destroy(&Level().screwBoxes[0]->HoldScrewBoxItem()->OwnNode());
  Destroy(&Level().panels[0]->HoldPanelItem()->OwnNode());
  game.Step();
  EXPECT_EQ(screw.HoldScrewItem(), nullptr);
  EXPECT_EQ(Level().screwBoxes[0]->HoldScrewBoxItem(), nullptr);
  EXPECT_EQ(Level().panels[0]->HoldPanelItem(), nullptr);
  Level().Dispose();
  EXPECT_TRUE(Level().screws.empty());
}

TEST_F(ScrewBoard, LevelOneIsWonByTapsThroughTheBufferAndBothBoxes) {
  Play();
  ASSERT_EQ(Level().emptyHoles.size(), 5u);
  ASSERT_EQ(Level().screwBoxes.size(), 2u);
  ASSERT_EQ(Level().panels.size(), 2u);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  EXPECT_EQ(ScrewNode(7 - 6)->Name(), "Screw_0001");
  const int levelBefore = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel();

  Tap(2);  // Yellow, while the green box is in front: the buffer.
  EXPECT_EQ(Place(2), EScrewPlaceType::EmptyHole);
  EXPECT_EQ(Level().FindEmptyHoleScrewCount(), 1);
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole);
  // The top panel hangs on its last screw, and swings.
  const Ref<Node> top = Ref<Node>(&Level().panels[0]->HoldPanelItem()->OwnNode());
  Tap(3);
  game.Wait(0.5);
  EXPECT_GT(std::abs(top->LocalEulerAngles().z), 5.0f) << "swings about the screw left";
  Tap(5);
  // The green box is full: it leaves, the yellow one comes and takes the buffered screw.
  game.Wait(1.5);
  EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{1});
  EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole);
  EXPECT_EQ(Level().FindEmptyHoleScrewCount(), 0);
  EXPECT_EQ(Level().emptyHoleScrewCountWhenfinishScrewBox, std::vector{1});

  const std::optional<ScrewLevelReport> report = biScrewLevel->RunningLevel();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->levelNumber, levelBefore + 1);
  EXPECT_EQ(report->total.screws, 6);
  EXPECT_EQ(report->screwsInBoxes, 4);
  EXPECT_EQ(report->firstOpenBox, 1);
  EXPECT_EQ(report->screwsInHolesAtEachBox, std::vector{1});

  Tap(4);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  Tap(6);
  game.Wait(1.5);
  EXPECT_EQ(Level().CurGameState(), EGameState::Win);
  EXPECT_EQ(windows.games, 1);
  EXPECT_EQ(windows.victories, 1);
  EXPECT_EQ(StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(), levelBefore + 1);
  game.Wait(3);
  EXPECT_TRUE(Level().panels.empty()) << "both panels fell off the board";
}

// The level's last screw is in flight as the server's copy of the profile, another device's, is taken: the level began
// on the copy that was replaced, and is not won into the one taken.
TEST_F(ScrewBoard, ALevelWonAfterTheServersProfileWasTakenLeavesTheProfileTakenAsItWas) {
  StorageManager::GetStorage<StorageCommon>()->SetPlayerId(7);
  for (const bool taken : {false, true}) {
    LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 2)}};
    level.layerDatas.push_back(
        {.layerIndex = 0, .panelDatas = {Panel(1, 0, 0, 0, 3, 1, {Screw(1, 0, 0, -2, 0), Screw(2, 0, 0, 2, 0)})}});
    Play(level);
    const int victories = windows.victories;
    Tap(1);
    StorageManager& profile = StorageManager::Instance();
    StorageScrewMatch& played = *StorageManager::GetStorage<StorageScrewMatch>();
    const int passed = played.CurLevel();
    const auto copy = ServersCopyOfTheProfile([&](int level) { played.SetCurLevel(level); }, passed + 30, passed);
    const int lives = EnergyModel::Instance().EnergyNumber();
    Tap(2, 0.05);
    if (taken) profile.ResolveProfileConfict(copy, true);
    game.Wait(3);
    EXPECT_EQ(StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(), taken ? passed + 30 : passed + 1) << taken;
    EXPECT_EQ(EnergyModel::Instance().EnergyNumber(), lives + (taken ? 0 : 1)) << taken;
    EXPECT_EQ(windows.victories, victories + (taken ? 0 : 1)) << taken;
  }
}

TEST_F(ScrewBoard, AScrewTurnsOutOfItsHoleFliesAndTurnsIntoTheNewOneInFrontOfTheBoard) {
  Play();
  const struct {
    int screw;
    std::vector<std::string_view> opening;
    std::string_view closing;
    int orderAdded;
  } flights[] = {{2, {"Screw_Open1", "Screw_open2"}, "Screw_hide", 0},
                 {1, {"Screw_open3"}, "Screw_Hide3_3", ScrewItem::kInBoxOrder}};
  for (const auto& flight : flights) {
    ScrewItem& view = *Level().screws.at(flight.screw)->HoldScrewItem();
    const Ref<Animator> ani = view.OwnNode().Get<Animator>();
    const Ref<SpriteRenderer> hat = view.OwnNode().Find("ScrewBody/Hat")->Get<SpriteRenderer>();
    const int order = hat->SortingOrder();
    Tap(flight.screw, 0.05);
    EXPECT_TRUE(std::ranges::any_of(flight.opening, [&](std::string_view state) { return ani->IsInState(state); }))
        << ani->CurrentState();
    EXPECT_EQ(hat->SortingLayerName(), "Top");
    EXPECT_EQ(hat->SortingOrder(), order + flight.orderAdded);
    ASSERT_TRUE(game.StepUntil([&] { return ani->IsInState(flight.closing); }, 1)) << flight.screw;
    EXPECT_TRUE(view.IsMoving()) << "not landed till the turn in ends";
    EXPECT_NE(Level().screws.at(flight.screw)->movingToScrewHoleType, EScrewHoleBelongType::None);
    game.Wait(0.3);
    EXPECT_FALSE(view.IsMoving());
    EXPECT_EQ(Level().screws.at(flight.screw)->movingToScrewHoleType, EScrewHoleBelongType::None);
  }
}

TEST_F(ScrewBoard, AScrewShowsItsHeadAndABoxHoleTheHeadItTakesUntilAScrewLandsInIt) {
  const EScrewShape heads[] = {EScrewShape::Normal, EScrewShape::Star, EScrewShape::Heart, EScrewShape::Triangle};
  std::vector<ScrewData> row;
  for (int i = 0; i < 4; ++i) {
    row.push_back(Screw(i + 1, 0, 4, -4.5f + 3 * static_cast<float>(i), 0));
    row.back().screwShape = heads[i];
  }
  row.push_back(Screw(5, 0, 0, -1, 0.8f));
  row.push_back(Screw(6, 0, 0, 1, 0.8f));
  LevelDataNew level = Row(std::move(row));
  level.screwBoxDatas = {Box(4, 4), Box(0, 4)};
  for (int i = 0; i < 4; ++i) level.screwBoxDatas[0].screwBoxHoleDatas[i].screwShape = heads[i];
  Play(level);
  const std::string_view shapes[] = {"Screw_Shape_Cross_4", "Screw_Shape_Star_4", "Screw_Shape_Heart_4",
                                     "Screw_Shape_Triangle_4"};
  const std::string_view backings[] = {"", "Background_Star_4", "Background_Heart_4", "Background_Triangle_4"};
  const ScrewBoxItemData& box = *Level().screwBoxes[0];
  for (int i = 0; i < 4; ++i) {
    const Node& screw = *ScrewNode(i + 1);
    EXPECT_EQ(screw.Find("ScrewBody/Shape")->Get<SpriteRenderer>()->GetSprite()->name, shapes[i]);
    EXPECT_EQ(screw.Find("ScrewBody/Hat")->Get<SpriteRenderer>()->GetSprite()->name, "Screw_Hat_4");
    EXPECT_EQ(screw.Find("Pole")->Get<SpriteRenderer>()->GetSprite()->name, "Screw_Pole_4");
    const Ref<Node> backing = box.ScrewHoles()[i]->HoldScrewHoldItem()->OwnNode().Find("StarHole");
    EXPECT_EQ(backing->ActiveSelf(), !backings[i].empty()) << i;
    if (!backings[i].empty()) EXPECT_EQ(backing->Get<SpriteRenderer>()->GetSprite()->name, backings[i]);
  }
  const Ref<Node> heart = box.ScrewHoles()[2]->HoldScrewHoldItem()->OwnNode().Find("StarHole");
  Tap(3, 0.1);
  EXPECT_TRUE(heart->ActiveSelf()) << "till the screw has landed";
  game.Wait(0.8);
  EXPECT_EQ(box.ScrewHoles()[2]->CurPlaceScrew(), Level().screws.at(3).get()) << "the heart into the heart hole";
  EXPECT_FALSE(heart->ActiveSelf());
}

TEST_F(ScrewBoard, ABoxIsDressedForItsHolesAndClosesItsLidBeforeItLeavesFull) {
  LevelDataNew level = Row({Screw(1, 0, 0, -5, 0), Screw(2, 0, 0, -3, 0), Screw(3, 0, 3, -1, 0), Screw(4, 0, 3, 1, 0),
                            Screw(5, 0, 3, 3, 0), Screw(6, 0, 3, 5, 0)});
  level.screwBoxDatas = {Box(0, 2), Box(3, 4), Box(0, 3)};
  Play(level);
  struct Dress {
    int holes;
    float width;
    std::vector<float> locks;
  };
  const Dress dresses[] = {{2, 3.5f, {0}}, {4, 6.5f, {-2, 2}}, {3, 5, {-1, 1}}};
  for (size_t b = 0; b < 3; ++b) {
    const Node& box = Level().screwBoxes[b]->HoldScrewBoxItem()->OwnNode();
    const Dress& dress = dresses[b];
    const Ref<SpriteRenderer> tray = box.Find("Root/kong2/Box")->Get<SpriteRenderer>();
    EXPECT_FLOAT_EQ(tray->Size().x, dress.width) << dress.holes;
    EXPECT_FLOAT_EQ(box.Find("Root/kong/Cap")->Get<SpriteRenderer>()->Size().x, dress.width) << dress.holes;
    EXPECT_EQ(tray->GetSprite()->name, fmt::format("StorageBox_{}", Level().screwBoxes[b]->ColorType()));
    EXPECT_FALSE(box.Find("Root/kong/Cap")->ActiveSelf()) << "open while it fills";
    for (const int effect : {2, 3, 4})
      EXPECT_EQ(box.Find(fmt::format("Root/TEX/UI_shouji{}", effect))->ActiveSelf(), effect == dress.holes);
    const Ref<Node> locks = box.Find("Root/kong/Cap/CapLockRoot");
    ASSERT_EQ(static_cast<size_t>(locks->ChildCount()), dress.locks.size()) << dress.holes;
    for (size_t i = 0; i < dress.locks.size(); ++i)
      EXPECT_FLOAT_EQ(locks->ChildAt(static_cast<int>(i))->LocalPosition().x, dress.locks[i])
          << dress.holes << " lock " << i;
  }
  Node& front = Level().screwBoxes[0]->HoldScrewBoxItem()->OwnNode();
  Tap(1, 0.05);
  Tap(2, 0.05);
  const Ref<Node> lid = front.Find("Root/kong/Cap");
  for (int frame = 0; frame < 120 && !lid->ActiveSelf(); ++frame) game.Step();
  ASSERT_TRUE(lid->ActiveSelf()) << "full: the lid drops on";
  const Vec3 at = front.Position();
  game.Wait(0.2);
  EXPECT_FLOAT_EQ(front.Position().x, at.x) << "and the box stays till it has closed";
  game.Wait(1);
  EXPECT_NE(front.Position().x, at.x) << "then it slides out";
  EXPECT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{1});
}

TEST_F(ScrewBoard, ABoxSentOnAgainBeforeItArrivesReportsEveryMoveOnceWhereItSettles) {
  Play();
  ScrewBoxItem& box = *Level().screwBoxes[1]->HoldScrewBoxItem();
  const Vec3 start = box.OwnNode().Position();
  std::vector<int> arrivals;
  const auto send = [&](float dx, int which) {
    box.StartMove(start + Vec3(dx, 0, 0), false, false, [&arrivals, which] { arrivals.push_back(which); });
  };
  send(2, 1);
  game.Wait(0.1);
  send(4, 2);  // while the first still waits for the open clip
  game.Wait(0.45);
  send(6, 3);  // while the first slides
  EXPECT_TRUE(arrivals.empty());
  EXPECT_FALSE(box.Data()->MoveAniComplete);
  game.Wait(2);
  EXPECT_EQ(arrivals, (std::vector{1, 2, 3}));
  EXPECT_TRUE(box.Data()->MoveAniComplete);
  EXPECT_NEAR(box.OwnNode().Position().x, start.x + 6, 1e-3) << "it settles where it was last sent";
}

// A level left in the last frame of a box's slide: the box goes with its level and neither arrives nor touches the
// level's records, which are gone.
TEST_F(ScrewBoard, ABoxStillSlidingWhenItsLevelIsLeftTellsNoOne) {
  Play();
  ScrewBoxItem& box = *Level().screwBoxes[1]->HoldScrewBoxItem();
  int arrivals = 0;
  const auto send = [&] { box.StartMove(box.OwnNode().Position() + Vec3(2, 0, 0), false, false, [&] { ++arrivals; }); };
  send();
  int frames = 0;
  for (; arrivals == 0 && frames < 600; ++frames) game.Step();
  ASSERT_EQ(arrivals, 1);
  send();
  game.Step(frames - 1);
  ASSERT_EQ(arrivals, 1) << "a frame short of its arrival";
  Manager()->ExitGame(EGameBackToHomeType::None, false);
  game.Step(2);
  EXPECT_EQ(arrivals, 1);
}

// The first screw left on the board is placed on a 768 x 1366 screen with its origin in the middle; the panels can be
// held still after a while, and let go again.
TEST_F(ScrewBoard, TheFirstScrewLeftIsPlacedOnAReferenceScreenAndThePanelsCanBeHeldStill) {
  Play(Row({Screw(1, 0, 0, -4, 0), Screw(2, 0, 0, 4, 0)}));
  const auto expected = [&](int id) {
    const Vec3 at = Level().GameCamera()->WorldToScreenPoint(ScrewNode(id)->Position());
    return Vec2(at.x - 384, at.y - 683);
  };
  const Vec2 first = Manager()->OnGetScrewPos();
  EXPECT_LT(first.x, 0) << "left of the middle";
  EXPECT_NEAR(first.x, expected(1).x, 0.01f);
  EXPECT_NEAR(first.y, expected(1).y, 0.01f);
  Tap(1);
  EXPECT_NEAR(Manager()->OnGetScrewPos().x, expected(2).x, 0.01f) << "the next one left";

  const auto simulated = [&] {
    std::vector<bool> on;
    for (const PanelItemData* panel : Level().panels)
      on.push_back(panel->HoldPanelItem()->OwnNode().Get<Rigidbody2D>()->Simulated());
    return on;
  };
  ASSERT_EQ(simulated(), std::vector<bool>(2, true));
  Manager()->StartRoutine(Manager()->OnOpenPanelSimulated(false, 0.5f));
  game.Wait(0.3);
  EXPECT_EQ(simulated(), std::vector<bool>(2, true)) << "not before its time";
  game.Wait(0.4);
  EXPECT_EQ(simulated(), std::vector<bool>(2, false));
  Manager()->StartRoutine(Manager()->OnOpenPanelSimulated(true, 0));
  game.Step(2);
  EXPECT_EQ(simulated(), std::vector<bool>(2, true));
}

// A timed level's clock waits for the first move, stands still while a window pauses the level, and fails the level
// once it reaches 0; the failed level's clock stands still too.
TEST_F(ScrewBoard, ATimedLevelsClockRunsOnlyInPlayFromTheFirstMove) {
  Play(Row({Screw(1, 0, 0, -4, 0), Screw(2, 0, 0, 4, 0)}));
  Level().curGameMode = EGameMode::TimeLimit;
  Level().remainTime = 10;
  game.Wait(1);
  EXPECT_FLOAT_EQ(Level().remainTime, 10) << "before the first move";
  Tap(1, 0.5);
  EXPECT_NEAR(Level().remainTime, 9.5f, 0.05f);
  Level().SetGameState(EGameState::Pause);
  const float paused = Level().remainTime;
  game.Wait(1);
  EXPECT_FLOAT_EQ(Level().remainTime, paused) << "while paused";
  Level().SetGameState(EGameState::InGame);
  Level().remainTime = 0.05f;
  game.Wait(0.2);
  EXPECT_EQ(Level().CurGameState(), EGameState::Fail);
  EXPECT_EQ(windows.fails, std::vector{static_cast<int>(EGameFailReason::TimeOut)});
  const float failed = Level().remainTime;
  EXPECT_LE(failed, 0);
  game.Wait(1);
  EXPECT_FLOAT_EQ(Level().remainTime, failed) << "once failed";
  EXPECT_EQ(windows.fails.size(), 1u);
}

TEST_F(ScrewBoard, APanelShowsThePictureOfItsOutlineAndAnOutlineWithoutOneThePlainShapeStretchedOverIt) {
  LevelDataNew level = Row({Screw(1, 0, 0, -3, 0), Screw(2, 0, 0, 0, 0), Screw(3, 0, 0, 3, 0)});
  level.layerDatas[0].panelDatas[0] = Panel(1, 0, 0, 0, 2.5f, 0.8f, level.layerDatas[0].panelDatas[0].screwDatas);
  level.layerDatas[0].panelDatas[0].panelShapeSpriteName = "bar5";
  level.layerDatas[0].panelDatas[1].panelShapeSpriteName = "bar12";
  Play(level);
  // Both leave the same room around the face for the drop it casts.
  const struct {
    const char* picture;
    SpriteDrawMode mode;
    Vec2 size;
  } cases[] = {{"bar5", SpriteDrawMode::Simple, {5.48f, 2.08f}}, {"plain", SpriteDrawMode::Sliced, {12.48f, 2.48f}}};
  for (size_t p = 0; p < 2; ++p) {
    const Ref<SpriteRenderer> face =
        Level().panels[p]->HoldPanelItem()->OwnNode().Find("Body/Picture")->Get<SpriteRenderer>();
    EXPECT_EQ(face->GetSprite(), ClientUtils::LoadAtlasSprite(PanelItem::kShapeAtlas, cases[p].picture)) << p;
    EXPECT_EQ(face->DrawMode(), cases[p].mode) << p;
    EXPECT_NEAR(face->Size().x, cases[p].size.x, 0.02f) << p;
    EXPECT_NEAR(face->Size().y, cases[p].size.y, 0.02f) << p;
    EXPECT_NEAR(face->OwnNode().LocalPosition().x, 0, 1e-5) << p;
  }
}

TEST_F(ScrewBoard, APanelWearsItsKindsColoursAndLeavesOnceTwiceAsLowAsTheViewsBottom) {
  LevelDataNew level = Row({Screw(1, 0, 0, -5, 0), Screw(2, 0, 0, -3, 0), Screw(3, 0, 0, -1, 0), Screw(4, 0, 0, 1, 0),
                            Screw(5, 0, 0, 3, 0), Screw(6, 0, 0, 5, 0)});
  level.layerDatas[0].panelDatas[0].colorType = 3;
  level.layerDatas[0].panelDatas[1].colorType = 8;
  Play(level);
  struct Kind {
    Color panel, shadow, edge;
  };
  const Kind kinds[] = {
      {ColorUtils::Hex2Color("#1F6FE5EB"), ColorUtils::Hex2Color("#09214580"), ColorUtils::Hex2Color("#13458E")},
      {ColorUtils::Hex2Color("#F97238EB"), ColorUtils::Hex2Color("#4A221080"), ColorUtils::Hex2Color("#9A4622")}};
  const auto same = [](Color a, Color b) {
    return glm::all(glm::epsilonEqual(Vec4(a.r, a.g, a.b, a.a), Vec4(b.r, b.g, b.b, b.a), 0.002f));
  };
  for (size_t p = 0; p < 2; ++p) {
    const Kind& kind = kinds[p];
    Node& panel = Level().panels[p]->HoldPanelItem()->OwnNode();
    const Ref<SpriteRenderer> face = panel.Find("Body/Picture")->Get<SpriteRenderer>();
    const Material& material = *face->OwnMaterial();
    EXPECT_TRUE(same(material.GetColor("_MainColor"), kind.panel)) << p;
    EXPECT_TRUE(same(material.GetColor("_EdgeColor"), kind.edge)) << p;
    EXPECT_TRUE(same(material.GetColor("_ShadowColor"), kind.shadow)) << p;
    EXPECT_EQ(material.GetShader().name, "ThreeTone") << p;
    EXPECT_FALSE(panel.Find("Shadow")->ActiveSelf()) << p;
    int holes = 0;
    for (const auto& child : panel.Children()) {
      if (child->Name() != "Hole") continue;
      ++holes;
      EXPECT_TRUE(same(child->ChildAt(0)->Get<SpriteRenderer>()->GetColor(), kind.edge.WithAlpha(1))) << p;
    }
    EXPECT_EQ(holes, p == 0 ? 6 : 2);
    const Ref<Rigidbody2D> body = panel.Get<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->GravityScale(), 2);
    EXPECT_FLOAT_EQ(body->AngularDrag(), ScrewMatchGameManagerFactory::Instance().GetPanelItemAngularDrag());
  }

  // The lower panel, let go, falls; it is gone from the level only once twice as low as the view's bottom edge.
  PanelItem& lower = *Level().panels[1]->HoldPanelItem();
  const float bottom = Level().GameCamera()->ViewportToWorldPoint(Vec3(0, 0, 0)).y;
  EXPECT_FLOAT_EQ(lower.FallenBelow(), 2 * bottom);
  const float fallenBelow = lower.FallenBelow();
  const Ref<Node> node(&lower.OwnNode());
  Tap(7, 0.6);
  Tap(8, 0.1);
  float lastSeen = node->Position().y;
  for (int frame = 0; frame < 600 && node && !node->IsDoomed(); ++frame) {
    lastSeen = node->Position().y;
    EXPECT_EQ(Level().panels.size(), 2u) << "still falling at " << lastSeen;
    game.Step();
  }
  EXPECT_GT(lastSeen, fallenBelow);
  EXPECT_LT(lastSeen, fallenBelow + 1) << "it left just past the line, not before";
  EXPECT_EQ(Level().panels.size(), 1u);
}

TEST_F(ScrewBoard, LevelOnesHandPointsAtTheFirstScrewLeftAndComesBackFiveSecondsAfterEachTap) {
  Play();
  const auto pointsAt = [&](int id) {
    const Ref<Node> hand = Manager()->GuideHand();
    return hand && hand->ActiveSelf() && hand->ParentPointer() == ScrewNode(id).Get() &&
           hand->LocalPosition() == Vec3(0.5f, -0.5f, -10);
  };
  EXPECT_TRUE(pointsAt(1));
  Tap(2, 0.1);
  ASSERT_TRUE(Manager()->GuideHand());
  EXPECT_FALSE(Manager()->GuideHand()->ActiveSelf()) << "away as the player taps";
  game.Wait(4.5);
  EXPECT_FALSE(Manager()->GuideHand()->ActiveSelf());
  game.Wait(0.6);
  EXPECT_TRUE(pointsAt(1)) << "back after five seconds without a tap";
  Tap(1, 3);
  game.Wait(2.2);
  EXPECT_TRUE(pointsAt(3)) << "at the first screw still on the board";

  // No other level has one.
  Manager()->ExitGame(EGameBackToHomeType::None, false);
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(1);
  Play();
  game.Wait(6);
  EXPECT_FALSE(Manager()->GuideHand() && Manager()->GuideHand()->ActiveInHierarchy());
}

TEST_F(ScrewBoard, APanelOfAHigherLayerCoversAScrewAndOneOfItsOwnLayerDoesNot) {
  LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 2), Box(1, 2)}};
  level.layerDatas.push_back({.layerIndex = 0,
                              .panelDatas = {Panel(1, 0, 0, 0, 3, 1, {Screw(1, 0, 0, -2, 0), Screw(2, 0, 1, 2, 0)}),
                                             Panel(2, 0, -1.5f, 0, 1, 1, {Screw(3, 0, 0, -1.5f, 0.6f)})}});
  // Over screw 2 only.
  level.layerDatas.push_back(
      {.layerIndex = 1, .panelDatas = {Panel(3, 1, 2, 0, 0.8f, 0.8f, {Screw(4, 1, 1, 2, -0.5f)})}});
  Play(level);
  EXPECT_TRUE(Level().screws.at(1)->IsUncovered()) << "its own layer's panel does not cover it";
  EXPECT_TRUE(Level().screws.at(3)->IsUncovered());
  EXPECT_FALSE(Level().screws.at(2)->IsUncovered());
  game.Phone().patterns.clear();
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::Panel) << "covered: the tap does nothing";
  EXPECT_EQ(game.Phone().patterns, (std::vector<std::vector<VibrationStep>>{{{80, 255}}})) << "but a hard knock";
  Tap(4);
  game.Wait(3);
  EXPECT_TRUE(Level().screws.at(2)->IsUncovered()) << "the panel above has fallen";
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::EmptyHole);
}

TEST_F(ScrewBoard, AFullBufferOfScrewsThatFitNoBoxFailsOnceTheyHaveLandedAndTheFailIsNotWonLater) {
  LevelDataNew level{.emptyHoleInitCount = 1, .screwBoxDatas = {Box(0, 2), Box(1, 2)}};
  level.layerDatas.push_back({.layerIndex = 0,
                              .panelDatas = {Panel(1, 0, 0, 0, 4, 1,
                                                   {Screw(1, 0, 1, -3, 0), Screw(2, 0, 0, -1, 0), Screw(3, 0, 0, 1, 0),
                                                    Screw(4, 0, 1, 3, 0)})}});
  Play(level);
  const std::vector<int>& fails = windows.fails;
  Tap(1);
  EXPECT_EQ(Level().CurGameState(), EGameState::Fail);
  EXPECT_EQ(fails, std::vector{static_cast<int>(EGameFailReason::EmptyHoleIsFull)});
  EXPECT_EQ(Level().failCount, 1);
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::Panel) << "no taps while failed";
  // Even a finished box flow neither wins nor fails a failed level again.
  Level().curCanPlaceScrewBoxIndexList = {2};
  Manager()->HandleScrewBox();
  EXPECT_EQ(Level().CurGameState(), EGameState::Fail);
  EXPECT_EQ(fails.size(), 1u);
  EXPECT_EQ(windows.victories, 0);
}

TEST_F(ScrewBoard, IceCracksThriceASwitchFlipsEachMoveAndTheyHoldTheirScrewsTillThen) {
  ScrewData switched = With(Screw(2, 0, 0, -2, 0), {EAdditionalPlayType::Switch});
  Play(Row({With(Screw(1, 0, 0, -4, 0), {EAdditionalPlayType::Ice}), switched, Screw(3, 0, 0, 0, 0),
            Screw(4, 0, 0, 2, 0), Screw(5, 0, 0, 4, 0), Screw(6, 0, 0, 5, 0)}));
  Tap(1);
  Tap(2);
  EXPECT_EQ(Place(1), EScrewPlaceType::Panel);
  EXPECT_EQ(Place(2), EScrewPlaceType::Panel) << "starts closed";
  Tap(3);
  const auto* ice = Level().screws.at(1)->GetAdditionPlay<AdditionalPlayFreeze>(EAdditionalPlayType::Ice);
  EXPECT_EQ(ice->CurStep(), 1);
  EXPECT_TRUE(ice->GetAdditionalPlayGo()->Get<Animator>()->IsInState("IceCrack1")) << "a crack shows";
  const Ref<Node> lever = Level().screws.at(2)->GetAdditionPlay(EAdditionalPlayType::Switch)->GetAdditionalPlayGo();
  EXPECT_TRUE(lever->Get<Animator>()->IsInState("Switch_Open")) << "slid off the head";
  Tap(2);
  EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole) << "open after one move";
  // That move cracked the ice a second time.
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::Panel);
  Tap(4);
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole) << "free after the third crack";
}

// A move that leaves only screws held by ice, or by a switch that has just closed, on top fails the level with that
// reason once everything has landed.
TEST_F(ScrewBoard, AMoveThatLeavesOnlyIcedOrSwitchedScrewsOnTopFailsWithThatReason) {
  struct Case {
    EAdditionalPlayType kind;
    std::vector<int> taps;
    EGameFailReason reason;
  };
  // The ice has cracked twice of three times.
  for (const Case& c : {Case{EAdditionalPlayType::Ice, {1, 2}, EGameFailReason::AllFreeze},
                        // The switch opens after the first move and closes again after the second.
                        Case{EAdditionalPlayType::Switch, {1, 2}, EGameFailReason::AllLockSwitch}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    windows.fails.clear();
    LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 3)}};
    level.layerDatas.push_back(
        {.layerIndex = 0,
         .panelDatas = {Panel(1, 0, 0, 0, 5, 1,
                              {Screw(1, 0, 0, -3, 0), Screw(2, 0, 0, 0, 0), With(Screw(3, 0, 0, 3, 0), {c.kind})})}});
    Play(level);
    for (size_t i = 0; i < c.taps.size(); ++i) {
      EXPECT_EQ(Level().CurGameState(), EGameState::InGame) << "before tap " << i;
      Tap(c.taps[i]);
    }
    EXPECT_EQ(Level().CurGameState(), EGameState::Fail);
    EXPECT_EQ(windows.fails, std::vector{static_cast<int>(c.reason)});
    EXPECT_EQ(Place(3), EScrewPlaceType::Panel);
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

TEST_F(ScrewBoard, AKeyOpensItsLockAsItLandsAndChainsOpenWhenAllTheirLinksHaveLeft) {
  ScrewData locked = With(Screw(1, 0, 0, -4, 0), {EAdditionalPlayType::Lock});
  locked.connectScrewId_Lock2Key = 2;
  ScrewData key = With(Screw(2, 0, 0, -2, 0), {EAdditionalPlayType::LockKey});
  key.connectScrewId_Key2Lock = 1;
  ScrewData chained = With(Screw(3, 0, 0, 0, 0), {EAdditionalPlayType::ChainLock});
  chained.connectScrewIdList_Chain = {4, 5};
  ScrewData link1 = With(Screw(4, 0, 0, 2, 0), {EAdditionalPlayType::ChainLink});
  link1.connectScrewIdList_Chain = {3};
  ScrewData link2 = With(Screw(5, 0, 0, 4, 0), {EAdditionalPlayType::ChainLink});
  link2.connectScrewIdList_Chain = {3};
  Play(Row({locked, key, chained, link1, link2, Screw(6, 0, 0, 5, 0)}));
  const auto* rings = Level().screws.at(3)->GetAdditionPlay<AdditionalPlayChainLock>(EAdditionalPlayType::ChainLock);
  ASSERT_NE(rings, nullptr);
  EXPECT_EQ(rings->LockChainGos().size(), 2u);
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::Panel);
  Tap(2);
  EXPECT_FALSE(Level().screws.at(1)->IsAllAdditionalPlayUnlock()) << "the key is still in flight";
  game.Wait(1);
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole);

  Tap(3);
  Tap(4);
  EXPECT_EQ(rings->LockChainGos().size(), 1u);
  Tap(3);
  EXPECT_EQ(Place(3), EScrewPlaceType::Panel) << "one ring left";
  Tap(5);
  Tap(3);
  EXPECT_EQ(Place(3), EScrewPlaceType::ScrewBoxHole);
}

TEST_F(ScrewBoard, ABurstBombFailsItsOwnAttemptAndNeverTheReplayThatFollows) {
  ScrewData bomb = With(Screw(1, 0, 0, -4, 0), {EAdditionalPlayType::Bomb});
  bomb.bombStep = 2;
  const LevelDataNew level = Row({bomb, Screw(2, 0, 0, -2, 0), Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 2, 0),
                                  Screw(5, 0, 0, 4, 0), Screw(6, 0, 0, 5, 0)});
  Play(level);
  Tap(2);
  const auto* countdown = Level().screws.at(1)->GetAdditionPlay<AdditionalPlayBoom>(EAdditionalPlayType::Bomb);
  EXPECT_EQ(countdown->Step(), 1);
  EXPECT_EQ(countdown->GetAdditionalPlayGo()->Find("Root/txt_remainStep")->Get<WorldText>()->GetText(), "1");
  EXPECT_TRUE(ScrewNode(1)->Get<Animator>()->IsInState("Screw_Boom_Idle1")) << "the last move before it bursts";
  EXPECT_TRUE(countdown->GetAdditionalPlayGo()->Find("Root/TEX")->ActiveSelf()) << "its fuse burns in the open";
  Tap(3);
  game.Wait(1);
  EXPECT_EQ(Level().CurGameState(), EGameState::Fail);
  EXPECT_EQ(windows.fails, std::vector{static_cast<int>(EGameFailReason::Boom)});

  // Burst again, and replay before it goes off.
  Play(level);
  Tap(2);
  Tap(3, 0.1);
  Manager()->RePlay();
  game.Wait(2);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  EXPECT_EQ(windows.fails.size(), 1u);

  // A bomb screw taken in time is defused.
  Tap(1);
  Tap(2);
  Tap(3);
  game.Wait(2);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
}

TEST_F(ScrewBoard, ARopedScrewWaitsForItsCoveredPartnerAndThenBothGoTogether) {
  ScrewData left = With(Screw(1, 0, 0, -3, 0), {EAdditionalPlayType::Rope});
  left.connectScrewId_Rope = 2;
  ScrewData right = With(Screw(2, 0, 0, 3, 0), {EAdditionalPlayType::Rope});
  right.connectScrewId_Rope = 1;
  LevelDataNew level =
      Row({left, right, Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 1, 0), Screw(5, 0, 0, 4.5f, 0), Screw(6, 0, 0, 5.5f, 0)});
  level.layerDatas.push_back({.layerIndex = 1, .panelDatas = {Panel(3, 1, 3, 1.5f, 0.8f, 2, {Screw(9, 1, 0, 3, 3)})}});
  level.screwBoxDatas.push_back(Box(0, 1));
  Play(level);
  game.Phone().patterns.clear();
  Tap(1, 0.1);
  EXPECT_EQ(Place(1), EScrewPlaceType::Panel) << "the other end is covered";
  ScrewItem& hopping = *Level().screws.at(1)->HoldScrewItem();
  EXPECT_TRUE(hopping.IsJumping());
  EXPECT_TRUE(hopping.OwnNode().Get<Animator>()->IsInState("Screw_Jump"));
  EXPECT_EQ(game.Phone().patterns, (std::vector<std::vector<VibrationStep>>{{{40, 120}}})) << "a soft knock";
  Tap(1, 0.1);
  EXPECT_EQ(game.Phone().patterns.size(), 1u) << "deaf to taps while it hops";
  game.Wait(0.4);
  EXPECT_FALSE(hopping.IsJumping());
  Tap(1, 0.1);
  EXPECT_EQ(game.Phone().patterns.size(), 2u) << "heard again once landed";
  Tap(9);
  game.Wait(3);
  Tap(1);
  EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole);
  EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole) << "pulled along";
  EXPECT_EQ(Level().CollectScrewNum, 3);
}

TEST_F(ScrewBoard, ALevelsRopesAreItsOwnAndNotThoseOfTheLevelBefore) {
  const auto roped = [](std::pair<int, int> ends) {
    std::vector<ScrewData> row;
    for (int id = 1; id <= 6; ++id) row.push_back(Screw(id, 0, 0, -5.0f + 2 * static_cast<float>(id - 1), 0));
    for (const auto [one, other] : {ends, std::pair{ends.second, ends.first}}) {
      row[one - 1] = With(row[one - 1], {EAdditionalPlayType::Rope});
      row[one - 1].connectScrewId_Rope = other;
    }
    return Row(row);
  };
  Play(roped({3, 4}));
  Manager()->ExitGame(EGameBackToHomeType::None, false);
  game.Step();
  Play(roped({1, 3}));
  Tap(1);
  EXPECT_EQ(Place(3), EScrewPlaceType::ScrewBoxHole) << "pulled along by its own rope";
}

TEST_F(ScrewBoard, ASwapRopeAcrossLayersSpansTheGapOnTheBoardNotTheLayersDepth) {
  ScrewData low = With(Screw(1, 0, 0, -4, 0), {EAdditionalPlayType::SwapRope});
  low.connectScrewId_SwapRope = 9;
  ScrewData high = With(Screw(9, 1, 0, -1, 3), {EAdditionalPlayType::SwapRope});
  high.connectScrewId_SwapRope = 1;
  LevelDataNew level = Row({low, Screw(2, 0, 0, -2, 0), Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 1, 0),
                            Screw(5, 0, 0, 2, 0), Screw(6, 0, 0, 3, 0)});
  level.layerDatas.push_back({.layerIndex = 1, .panelDatas = {Panel(3, 1, -1, 3, 1.2f, 1.2f, {high})}});
  Play(level);
  const AdditionalPlayBase* swap = Level().screws.at(1)->GetAdditionPlay(EAdditionalPlayType::SwapRope);
  ASSERT_TRUE(swap && swap->HasGo());
  const Ref<SwapRopeItem> rope = swap->GetAdditionalPlayGo()->Get<SwapRopeItem>();
  ASSERT_TRUE(rope);
  EXPECT_EQ(rope->SegmentCount(), 6) << "4.24 apart on the board, in links of 0.816";
}

TEST_F(ScrewBoard, ASwapRopesLinksWearItsScrewsColoursAndRunThemAcrossAtEachExchange) {
  ScrewData one = With(Screw(1, 0, 1, -4, 0), {EAdditionalPlayType::SwapRope});
  one.connectScrewId_SwapRope = 2;
  ScrewData two = With(Screw(2, 0, 3, -2, 0), {EAdditionalPlayType::SwapRope});
  two.connectScrewId_SwapRope = 1;
  Play(Row({one, two, Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 1, 0), Screw(5, 0, 0, 2, 0), Screw(6, 0, 0, 3, 0)}));
  const Ref<SwapRopeItem> rope =
      Level().screws.at(1)->GetAdditionPlay(EAdditionalPlayType::SwapRope)->GetAdditionalPlayGo()->Get<SwapRopeItem>();
  ASSERT_TRUE(rope);
  std::vector<Ref<SpriteRenderer>> links;
  for (const Ref<SpriteRenderer>& link : rope->OwnNode().GetAllInChildren<SpriteRenderer>())
    if (link->OwnNode().Name() == "Sprite") links.push_back(link);
  ASSERT_EQ(static_cast<int>(links.size()), rope->SegmentCount());
  const auto value = [&](size_t link, const char* name) { return links[link]->SharedMaterial()->GetFloat(name); };
  for (size_t i = 0; i < links.size(); ++i) {
    const Material& material = *links[i]->SharedMaterial();
    EXPECT_EQ(material.GetShader().name, "TwoToneSweep");
    EXPECT_EQ(material.GetColor("_MainColorTop"), Level().screws.at(1)->GetScrewData().GetScrewColor()) << i;
    EXPECT_EQ(material.GetColor("_MainColorDown"), Level().screws.at(2)->GetScrewData().GetScrewColor()) << i;
    EXPECT_EQ(value(i, "_IsChange"), 0) << i;
  }

  // Twice in a row: there and back, and only the second exchange's front is closed, 1.5 s after it.
  rope->ChangeColor();
  EXPECT_EQ(value(0, "_IsReturn"), 1);
  game.Wait(0.5);
  rope->ChangeColor();
  const float second = Time::Now();
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(value(i, "_IsChange"), 1) << i;
    EXPECT_EQ(value(i, "_IsReturn"), 0) << i;
    EXPECT_EQ(value(i, "_DelayTime"), second) << i;
    EXPECT_EQ(value(i, "_Speed"), 2) << i;
  }
  game.Wait(1.2);
  EXPECT_EQ(value(0, "_TimeClose"), 1) << "the first exchange's close was called off";
  game.Wait(0.5);
  EXPECT_EQ(value(0, "_TimeClose"), 0);
  EXPECT_EQ(value(links.size() - 1, "_TimeClose"), 0);
}

TEST_F(ScrewBoard, ASwapRopePairTradesColoursAndObstaclesOnEachOtherMoveButNotOnItsOwn) {
  ScrewData first = With(Screw(1, 0, 1, -4, 0), {EAdditionalPlayType::Ice, EAdditionalPlayType::SwapRope});
  first.screwShape = EScrewShape::Star;
  first.connectScrewId_SwapRope = 2;
  ScrewData second = With(Screw(2, 0, 0, -2, 0), {EAdditionalPlayType::SwapRope});
  second.connectScrewId_SwapRope = 1;
  LevelDataNew level =
      Row({first, second, Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 1, 0), Screw(5, 0, 0, 2, 0), Screw(6, 0, 0, 3, 0)});
  Play(level);
  ScrewItemData& one = *Level().screws.at(1);
  ScrewItemData& two = *Level().screws.at(2);
  AdditionalPlayBase* ownRope = one.GetAdditionPlay(EAdditionalPlayType::SwapRope);
  const Ref<Node> ice = one.GetAdditionPlay(EAdditionalPlayType::Ice)->GetAdditionalPlayGo();

  Tap(3, 0.3);
  // The new look swells in, head and shape together, and settles.
  const Node& swelling = two.HoldScrewItem()->OwnNode();
  EXPECT_GT(swelling.Find("ScrewBody/Shape")->LocalScale().x, 1.05f);
  EXPECT_GT(swelling.Find("ScrewBody/Hat")->LocalScale().x, 1.05f);
  game.Wait(0.5);
  EXPECT_FALSE(two.HoldScrewItem()->IsSwelling());
  EXPECT_FLOAT_EQ(swelling.Find("ScrewBody/Shape")->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(swelling.Find("ScrewBody/Hat")->LocalScale().x, 1);
  EXPECT_EQ(one.GetScrewData().colorType, 0);
  EXPECT_EQ(one.GetScrewData().screwShape, EScrewShape::Normal);
  EXPECT_EQ(two.GetScrewData().colorType, 1);
  EXPECT_EQ(two.GetScrewData().screwShape, EScrewShape::Star);
  const Node& traded = two.HoldScrewItem()->OwnNode();
  EXPECT_EQ(traded.Find("ScrewBody/Hat")->Get<SpriteRenderer>()->GetSprite()->name, "Screw_Hat_1")
      << "shown in its new colour";
  EXPECT_EQ(traded.Find("ScrewBody/Shape")->Get<SpriteRenderer>()->GetSprite()->name, "Screw_Shape_Star_1");
  EXPECT_EQ(one.GetAdditionPlay(EAdditionalPlayType::Ice), nullptr) << "the ice went over";
  auto* moved = two.GetAdditionPlay<AdditionalPlayFreeze>(EAdditionalPlayType::Ice);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetScrewItem(), two.HoldScrewItem());
  EXPECT_EQ(ice->ParentPointer(), two.HoldScrewItem()->OwnNode().Find("ScrewBody").Get()) << "worn by its new screw";
  EXPECT_EQ(one.GetAdditionPlay(EAdditionalPlayType::SwapRope), ownRope) << "each keeps its own swap rope";

  Tap(4);
  EXPECT_EQ(one.GetScrewData().colorType, 1) << "and back again";
  ASSERT_NE(one.GetAdditionPlay(EAdditionalPlayType::Ice), nullptr);
  EXPECT_EQ(one.GetAdditionPlay<AdditionalPlayFreeze>(EAdditionalPlayType::Ice)->CurStep(), 2) << "cracked twice";

  // A move of a member itself trades nothing, and nor does the next move while its rope is still breaking.
  Tap(2, 0.1);
  Tap(5, 0.1);
  game.Wait(0.5);
  EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole);
  EXPECT_EQ(one.GetScrewData().colorType, 1);
  EXPECT_NE(one.GetAdditionPlay(EAdditionalPlayType::Ice), nullptr);
  EXPECT_TRUE(two.AdditionalPlayList().empty()) << "a screw in a box wears nothing";
  EXPECT_EQ(ScrewMatchGameManagerFactory::Instance().GetAddPlayById(1), nullptr);
  EXPECT_EQ(ScrewMatchGameManagerFactory::Instance().GetAddPlayById(2), nullptr);
}

// The way back to the login takes the level's screen away and leaves its state for the next level: a bomb that began
// to burst just before fails nothing over the login.
TEST_F(ScrewBoard, ABombBurstingAsTheGameGoesBackToItsLoginFailsNothing) {
  ScrewData bomb = With(Screw(1, 0, 0, -4, 0), {EAdditionalPlayType::Bomb});
  bomb.bombStep = 2;
  Play(Row({bomb, Screw(2, 0, 0, -2, 0), Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 2, 0), Screw(5, 0, 0, 4, 0),
            Screw(6, 0, 0, 5, 0)}));
  Tap(2);
  Tap(3, 0.1);
  ModeOf(GameMode::Screw).Leave();
  game.Wait(2);
  EXPECT_TRUE(windows.fails.empty()) << windows.fails.size();
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
}

TEST_F(ScrewBoard, ABombTradedOverASwapRopeTicksOnItsNewScrewAndTheOldOneRests) {
  // The move counts the bomb down before the pair trades.
  for (const auto& [step, ticking] : {std::pair{3, "Screw_Boom_Idle"}, std::pair{2, "Screw_Boom_Idle1"}}) {
    ScrewData first = With(Screw(1, 0, 1, -4, 0), {EAdditionalPlayType::Bomb, EAdditionalPlayType::SwapRope});
    first.bombStep = step;
    first.connectScrewId_SwapRope = 2;
    ScrewData second = With(Screw(2, 0, 0, -2, 0), {EAdditionalPlayType::SwapRope});
    second.connectScrewId_SwapRope = 1;
    Play(Row({first, second, Screw(3, 0, 0, 0, 0), Screw(4, 0, 0, 1, 0), Screw(5, 0, 0, 2, 0), Screw(6, 0, 0, 3, 0)}));
    Tap(3, 0.3);
    ASSERT_EQ(Level().screws.at(1)->GetAdditionPlay(EAdditionalPlayType::Bomb), nullptr) << step;
    ASSERT_NE(Level().screws.at(2)->GetAdditionPlay(EAdditionalPlayType::Bomb), nullptr) << step;
    EXPECT_TRUE(ScrewNode(2)->Get<Animator>()->IsInState(ticking))
        << step << ": " << ScrewNode(2)->Get<Animator>()->CurrentState();
    EXPECT_TRUE(ScrewNode(1)->Get<Animator>()->IsInState("Screw_Default"))
        << step << ": " << ScrewNode(1)->Get<Animator>()->CurrentState();
  }
}

// The lowest point of the pieces below a node.
float Lowest(const Node& piece) {
  float lowest = piece.Position().y;
  for (const Ref<Node>& link : piece.Children()) lowest = std::min(lowest, link->Position().y);
  return lowest;
}

TEST_F(ScrewBoard, RopesAndChainsHangOnTheirScrewsAndDropAwayWhenLetGo) {
  // A rope from screw 2 to screw 1, three apart; a chain from screw 3 to screw 4 a layer up, which covers nothing.
  ScrewData left = With(Screw(1, 0, 0, -4.5f, 0), {EAdditionalPlayType::Rope});
  left.connectScrewId_Rope = 2;
  ScrewData right = With(Screw(2, 0, 0, -1.5f, 0), {EAdditionalPlayType::Rope});
  right.connectScrewId_Rope = 1;
  ScrewData chained = With(Screw(3, 0, 0, 1.5f, 0), {EAdditionalPlayType::ChainLock});
  chained.connectScrewIdList_Chain = {9};
  ScrewData link = With(Screw(9, 1, 0, 4, 3), {EAdditionalPlayType::ChainLink});
  link.connectScrewIdList_Chain = {3};
  LevelDataNew level =
      Row({left, right, chained, Screw(4, 0, 0, 3, 0), Screw(5, 0, 0, 4.5f, 0), Screw(6, 0, 0, 5.5f, 0)});
  level.layerDatas.push_back({.layerIndex = 1, .panelDatas = {Panel(3, 1, 4, 3.5f, 1, 1, {link})}});
  level.screwBoxDatas.push_back(Box(0, 1));
  Play(level);
  game.Wait(1.5);

  const auto* rope = Level().screws.at(1)->GetAdditionPlay<AdditionalPlay_Rope>(EAdditionalPlayType::Rope);
  const auto* other = Level().screws.at(2)->GetAdditionPlay<AdditionalPlay_Rope>(EAdditionalPlayType::Rope);
  ASSERT_TRUE(rope && other);
  EXPECT_EQ(rope->GetAdditionalPlayGo(), other->GetAdditionalPlayGo()) << "one rope for the pair";
  const Ref<Node> cord = rope->GetAdditionalPlayGo();
  ASSERT_TRUE(cord && rope->HightJointStart() && rope->HightJointEnd());
  EXPECT_EQ(cord->Name(), "Rope300");
  EXPECT_GT(cord->ChildCount(), 2);
  EXPECT_NEAR(glm::distance(Vec2(cord->Children().back()->Position()), Vec2(-4.5f, 0)), 0, 0.1f) << "hung on screw 1";
  EXPECT_LT(Lowest(*cord), -0.3f) << "a short rope sags";

  const auto* chain = Level().screws.at(9)->GetAdditionPlay<AdditionalPlay_ChainLink>(EAdditionalPlayType::ChainLink);
  ASSERT_NE(chain, nullptr);
  const Ref<Node> rings = chain->GetAdditionalPlayGo();
  ASSERT_TRUE(rings && chain->HightJointStart() && chain->HightJointEnd());
  // Rings step 0.28 apart over the 2.5 x 3 between the screws, whatever the layers' depths.
  EXPECT_EQ(rings->ChildCount(), 14);
  EXPECT_NEAR(glm::distance(Vec2(rings->Children().back()->Position()), Vec2(4, 3)), 0, 0.15f) << "hung on screw 9";
  EXPECT_NEAR(glm::distance(Vec2(rings->Children().front()->Position()), Vec2(1.5f, 0)), 0.14f, 0.1f);

  // The link screw leaves: its chain lets go and falls, with the lock's strap.
  // The obstacles go with their screws: what they held is kept here.
  const Ref<HingeJoint2D> chainJoints[] = {chain->HightJointStart(), chain->HightJointEnd()};
  const Ref<HingeJoint2D> ropeJoints[] = {rope->HightJointStart(), rope->HightJointEnd()};
  const Ref<Node> strap =
      Level().screws.at(3)->GetAdditionPlay<AdditionalPlayChainLock>(EAdditionalPlayType::ChainLock)->LockChainGos()[0];
  Tap(9, 0.1);
  for (const Ref<HingeJoint2D>& joint : chainJoints) EXPECT_FALSE(joint->Enabled());
  game.Wait(1);
  ASSERT_TRUE(rings && strap);
  EXPECT_LT(Lowest(*rings), -2);
  EXPECT_LT(strap->Position().y, -2);

  // A rope end leaves with its partner, and the rope drops when they land.
  Tap(1, 0.7);
  EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole);
  for (const Ref<HingeJoint2D>& joint : ropeJoints) EXPECT_FALSE(joint->Enabled());
  game.Wait(2.5);
  ASSERT_TRUE(cord);
  EXPECT_LT(Lowest(*cord), -2) << "it fell from about -0.8";
  game.Wait(3);
  EXPECT_FALSE(cord) << "gone after a while";
}

// A rope or chain is drawn over the panels of both its screws' layers and under those of the layers above both: a
// middle layer's rope showed over the panels above it, and a chain between two layers ran under the panel of the screw
// that it links to, short of its head.
TEST_F(ScrewBoard, RopesAndChainsAreDrawnOverTheirScrewsLayersAndUnderTheLayersAbove) {
  // On layer 1: a rope from screw 11 to screw 12, and the lock of a chain whose link, screw 22, is on layer 2. A panel
  // of layer 3 lies over them all.
  ScrewData left = With(Screw(11, 1, 0, -2, 0), {EAdditionalPlayType::Rope});
  left.connectScrewId_Rope = 12;
  ScrewData right = With(Screw(12, 1, 0, 1, 0), {EAdditionalPlayType::Rope});
  right.connectScrewId_Rope = 11;
  ScrewData chained = With(Screw(13, 1, 0, 0, -1), {EAdditionalPlayType::ChainLock});
  chained.connectScrewIdList_Chain = {22};
  ScrewData link = With(Screw(22, 2, 0, 2, 1), {EAdditionalPlayType::ChainLink});
  link.connectScrewIdList_Chain = {13};
  LevelDataNew level = Row({Screw(1, 0, 0, -4, 0), Screw(2, 0, 0, 4, 0)});
  level.layerDatas.push_back({.layerIndex = 1, .panelDatas = {Panel(3, 1, 0, 0, 3, 1.5f, {left, right, chained})}});
  level.layerDatas.push_back(
      {.layerIndex = 2, .panelDatas = {Panel(4, 2, 0, 1, 3.5f, 2, {link, Screw(21, 2, 0, -2, 1)})}});
  level.layerDatas.push_back({.layerIndex = 3, .panelDatas = {Panel(5, 3, 0, 0, 5, 3, {Screw(31, 3, 0, -4, 2)})}});
  Play(level);
  game.Wait(0.5);

  const Camera& camera = *Level().GameCamera();
  const auto picture = [&](int layer) {
    const auto panel =
        std::ranges::find(Level().panels, layer, [](const PanelItemData* p) { return p->GetPanelData().layerIndex; });
    return (*panel)->HoldPanelItem()->OwnNode().Find("Body/Picture")->Get<SpriteRenderer>()->KeySeenFrom(camera);
  };
  const auto* rope = Level().screws.at(11)->GetAdditionPlay<AdditionalPlay_Rope>(EAdditionalPlayType::Rope);
  const auto* chain = Level().screws.at(22)->GetAdditionPlay<AdditionalPlay_ChainLink>(EAdditionalPlayType::ChainLink);
  ASSERT_TRUE(rope && chain);
  const struct {
    const char* name;
    Ref<Node> piece;
    // The highest layer that it is drawn over.
    int over;
  } pieces[] = {{"rope", rope->GetAdditionalPlayGo(), 1}, {"chain", chain->GetAdditionalPlayGo(), 2}};
  for (const auto& [name, piece, over] : pieces) {
    const std::vector<Ref<SpriteRenderer>> sprites = piece->GetAllInChildren<SpriteRenderer>(true);
    ASSERT_FALSE(sprites.empty()) << name;
    for (int layer = 1; layer <= 3; ++layer) {
      const SortKey panel = picture(layer);
      int wrong = 0;
      for (const Ref<SpriteRenderer>& sprite : sprites) {
        const int order = Compare(sprite->KeySeenFrom(camera), panel);
        wrong += layer <= over ? order < 0 : order > 0;
      }
      EXPECT_EQ(wrong, 0) << name << ": pieces of " << sprites.size() << " drawn on the wrong side of layer " << layer
                          << "'s panel";
    }
  }
}

// Three layers, each a panel with a bomb that never bursts and a plain screw. Every piece of a layer draws at that
// layer's order, and the layer's shadow over them and under the next layer, until its last panel has gone.
TEST_F(ScrewBoard, EachLayerDrawsAboveTheOneBelowWithItsShadowBetween) {
  LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 3), Box(0, 3)}};
  for (int layer = 0; layer < 3; ++layer) {
    const float y = 3.0f * static_cast<float>(layer) - 3;
    level.layerDatas.push_back(
        {.layerIndex = layer,
         .panelDatas = {Panel(layer + 1, layer, 0, y, 5, 1,
                              {With(Screw(10 * layer + 1, layer, 0, -3, y), {EAdditionalPlayType::Bomb}),
                               Screw(10 * layer + 2, layer, 0, 3, y)})}});
  }
  Play(level);
  game.Wait(0.5);

  const Camera& camera = *Level().GameCamera();
  const auto sprites = [](const Node& node) { return node.GetAllInChildren<SpriteRenderer>(true); };
  const Ref<Node> layers = ScrewNode(1)->Parent()->Parent()->Parent();
  const auto shadow = [&](int layer) { return layers->Find(fmt::format("ShadowLayer_{}", layer)); };
  std::vector<std::vector<Ref<SpriteRenderer>>> pieces(3);
  for (const PanelItemData* panel : Level().panels) {
    const int layer = panel->GetPanelData().layerIndex;
    for (const Ref<SpriteRenderer>& sprite : sprites(panel->HoldPanelItem()->OwnNode()))
      if (sprite->Enabled() && sprite->OwnNode().ActiveInHierarchy()) pieces[layer].push_back(sprite);
    for (const ScrewData& screw : panel->GetPanelData().screwDatas)
      for (const Ref<SpriteRenderer>& sprite : sprites(*ScrewNode(screw.id))) pieces[layer].push_back(sprite);
  }
  for (int layer = 0; layer < 3; ++layer) {
    const Ref<Node> veil = shadow(layer);
    ASSERT_TRUE(veil) << layer;
    const std::vector<Ref<SpriteRenderer>> veils = sprites(*veil);
    ASSERT_FALSE(veils.empty()) << "layer " << layer << " casts no shadow";
    for (const Ref<SpriteRenderer>& piece : pieces[layer]) {
      EXPECT_EQ(piece->SortingOrder(), 50 * layer) << piece->OwnNode().Path();
      EXPECT_LT(Compare(piece->KeySeenFrom(camera), veils.front()->KeySeenFrom(camera)), 0)
          << piece->OwnNode().Path() << " is drawn over its layer's shadow";
    }
    if (layer < 2) {
      for (const Ref<SpriteRenderer>& above : pieces[layer + 1])
        EXPECT_GT(Compare(above->KeySeenFrom(camera), veils.front()->KeySeenFrom(camera)), 0)
            << above->OwnNode().Path() << " is drawn under the shadow of the layer below";
    }
  }

  // The top layer's screws go, its panel falls away, and its shadow with it.
  for (const int id : {21, 22}) Tap(id);
  game.Wait(4);
  EXPECT_FALSE(shadow(2)->ActiveSelf());
  EXPECT_TRUE(shadow(1)->ActiveSelf());
}

// A swap pair trades its lock at each move but its own, the move that sends the key included: the key, in flight or
// not yet taken, and a chain's link open the lock on whichever screw of the pair holds it then.
TEST_F(ScrewBoard, AKeyOrALinkOpensItsLockOnTheScrewOfASwapPairThatHoldsItNow) {
  for (const TradedLock& c : TradedLocks()) {
    Play(LockedSwapPair(c));
    if (c.tradedBefore) {
      Tap(4);
      ASSERT_NE(Level().screws.at(2)->GetAdditionPlay(c.lock), nullptr) << c.what;
    }
    Tap(3, 1.5);
    Tap(1);
    Tap(2);
    EXPECT_EQ(Place(1), EScrewPlaceType::ScrewBoxHole) << c.what;
    EXPECT_EQ(Place(2), EScrewPlaceType::ScrewBoxHole) << c.what;
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

// A key of layer 0 flies to its lock past a panel of layer 2 that covers neither: it is drawn over that panel all the
// way, turned as it flies, and opens the lock as it lands.
TEST_F(ScrewBoard, AFlyingKeyIsDrawnInFrontOfEveryLayer) {
  ScrewData locked = With(Screw(1, 0, 0, -5, -3), {EAdditionalPlayType::Lock});
  locked.connectScrewId_Lock2Key = 2;
  ScrewData key = With(Screw(2, 0, 0, 5, -3), {EAdditionalPlayType::LockKey});
  key.connectScrewId_Key2Lock = 1;
  LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 3), Box(0, 3)}};
  level.layerDatas.push_back(
      {.layerIndex = 0, .panelDatas = {Panel(1, 0, 0, -3, 6, 1, {locked, key, Screw(3, 0, 0, 0, -3)})}});
  level.layerDatas.push_back(
      {.layerIndex = 2,
       .panelDatas = {Panel(2, 2, 0, -5.5f, 3, 1, {Screw(4, 2, 0, -2, -5.5f), Screw(5, 2, 0, 2, -5.5f)})}});
  Play(level);
  game.Wait(0.5);
  const Camera& camera = *Level().GameCamera();
  const auto high = std::ranges::find(Level().panels, 2, [](const PanelItemData* p) { return p->GetPanelData().id; });
  const SortKey panel =
      (*high)->HoldPanelItem()->OwnNode().Find("Body/Picture")->Get<SpriteRenderer>()->KeySeenFrom(camera);

  Tap(2, 0);
  // Beside the layers, on the board's root.
  const Ref<Node> board = ScrewNode(1)->Parent()->Parent()->Parent()->Parent();
  Ref<Node> flying;
  game.StepUntil([&] { return static_cast<bool>(flying = board->Find("FlyKey")); }, 0.2);
  ASSERT_TRUE(flying) << "no key flies";
  EXPECT_FLOAT_EQ(flying->Position().z, camera.OwnNode().Position().z + 1);
  EXPECT_NEAR(flying->EulerAngles().z, 150, 0.01);
  int under = 0, frames = 0;
  while (flying && !flying->IsDoomed()) {
    for (const Ref<SpriteRenderer>& sprite : flying->GetAllInChildren<SpriteRenderer>(true))
      under += Compare(sprite->KeySeenFrom(camera), panel) < 0;
    ++frames;
    game.Step();
  }
  EXPECT_GT(frames, 20);
  EXPECT_EQ(under, 0) << "frames in which the layer above drew over the key";
  EXPECT_TRUE(Level().screws.at(1)->IsAllAdditionalPlayUnlock()) << "the lock opened as the key landed";
}

// A unit of the level's bars, in pixels.
float HudUnit() { return UIRoot::Instance().GetScreenCanvasScale().y * ScrewMatchConst::HudScale(); }

// How high above the screen's foot the booster bar reaches, in pixels.
float BoosterBarTop() {
  return ScrewMatchConst::HudBottomUnits * HudUnit() +
         ScrewMatchConst::HudFootUnits() * UIRoot::Instance().GetScreenCanvasScale().y;
}

// The board as far as levels may reach, and the box row, on screens of four shapes.
class ScrewBoardShape : public ScrewBoard, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ScrewBoardShape() : ScrewBoard({.width = GetParam().first, .height = GetParam().second, .server = false}) {}

  // Screws 1-4 at the corners that levels reach.
  static LevelDataNew ToTheLimits() {
    LevelDataNew level{.emptyHoleInitCount = 5, .screwBoxDatas = {Box(0, 4)}};
    level.layerDatas.push_back({.layerIndex = 0,
                                .panelDatas = {Panel(1, 0, 0, -0.65f, 7.4f, 5.85f,
                                                     {Screw(1, 0, 0, -7.4f, -6.5f), Screw(2, 0, 0, 7.4f, -6.5f),
                                                      Screw(3, 0, 0, -7.4f, 5.2f), Screw(4, 0, 0, 7.4f, 5.2f)})}});
    return level;
  }
};

TEST_P(ScrewBoardShape, ShowsTheWholeBoardBetweenTheTitleRowAndTheBoosterBar) {
  Play(ToTheLimits());
  const Vec2 screen = Screen::Size();
  const float unit = HudUnit();
  const Camera& camera = *Level().GameCamera();
  for (int id = 1; id <= 4; ++id) {
    const Vec3 at = camera.WorldToScreenPoint(ScrewNode(id)->Position());
    EXPECT_GT(at.x, 0) << "screw " << id;
    EXPECT_LT(at.x, screen.x) << "screw " << id;
    EXPECT_GT(at.y, BoosterBarTop()) << "screw " << id << " is above the booster bar";
    EXPECT_LT(at.y, screen.y - ScrewMatchConst::HudTopUnits * unit) << "screw " << id << " is below the title row";
  }
  const Vec3 row = Level().ScrewBoxRoot()->Position();
  const Vec3 boxes = camera.WorldToScreenPoint(Vec3(0, row.y, row.z));
  EXPECT_GT(boxes.y, ScrewMatchConst::HudBottomUnits * unit);
  EXPECT_LT(boxes.y, screen.y);
  // The design shape shows the board as it was laid out, to within half a pixel: the HUD's foot is counted in the
  // interface's own units.
  if (screen == Vec2(768, 1366)) {
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), ScrewMatchConst::GameCameraSize);
    EXPECT_NEAR(camera.OwnNode().Position().y, 0, 0.01f);
  }
}

// The first level on screens of every shape: its screws, spare holes and box row whole on the screen and its screws
// between the bars; on a screen wider than the design's the board reaches down to the booster bar, drawn as large as
// the band's height allows, where it stood small over a strip of sky.
class ScrewFirstLevel : public ScrewBoard, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ScrewFirstLevel() : ScrewBoard({.width = GetParam().first, .height = GetParam().second, .server = false}) {}
};

TEST_P(ScrewFirstLevel, FillsTheBandBetweenTheBarsWithNothingCut) {
  const std::optional<LevelDataNew> level = LoadLevelData(1);
  ASSERT_TRUE(level);
  Play(level);
  game.Wait(1.5);
  const Vec2 screen = Screen::Size();
  const Camera& camera = *Level().GameCamera();
  const float unit = HudUnit();
  const float bar = BoosterBarTop();
  float lowest = screen.y, headSize = 0;
  for (const auto& [id, screw] : Level().screws) {
    const Bounds head = ScrewNode(id)->Find("ScrewBody/Hat")->Get<SpriteRenderer>()->WorldBounds();
    const Vec3 low = camera.WorldToScreenPoint(head.Min()), high = camera.WorldToScreenPoint(head.Max());
    EXPECT_GT(low.x, 0) << "screw " << id;
    EXPECT_LT(high.x, screen.x) << "screw " << id;
    EXPECT_GT(low.y, bar) << "screw " << id << " reaches into the booster bar";
    EXPECT_LT(high.y, screen.y - ScrewMatchConst::HudTopUnits * unit) << "screw " << id << " under the title row";
    lowest = std::min(lowest, low.y);
    headSize = high.y - low.y;
  }
  for (const char* root : {"Root/ScrewBoxRoot", "Root/EmptyHoleRoot"}) {
    for (const Ref<SpriteRenderer>& picture : Manager()->GameScreen()->Find(root)->GetAllInChildren<SpriteRenderer>()) {
      const Bounds bounds = picture->WorldBounds();
      const Vec3 low = camera.WorldToScreenPoint(bounds.Min()), high = camera.WorldToScreenPoint(bounds.Max());
      if (high.x <= 0 || low.x >= screen.x) continue;  // a box waiting beyond the edge
      EXPECT_GE(low.x, 0) << root;
      EXPECT_LE(high.x, screen.x) << root;
      EXPECT_GT(low.y, bar) << root;
      EXPECT_LE(high.y, screen.y) << root;
    }
  }
  const bool wide = screen.x / screen.y > 768.f / 1366.f + 1e-3f;
  // The first level's lowest screws stand a head over their panel's foot, which ends the band: 4.4 heads of sky at
  // 1280 x 720 before, one after.
  if (wide) EXPECT_LT(lowest - bar, 1.5f * headSize) << "sky beneath the board";
}

// A touch target is 80 units across, which a screw's head is not on most screens: a finger that lands a little wide of
// a head, off every other, takes that screw. Level one is won by taps 36 units below each screw's middle, which missed
// every head at 1280 x 720, 900 x 900 and 768 x 1366.
TEST_P(ScrewFirstLevel, IsWonByTapsAFingersBreadthWideOfEachScrew) {
  const std::optional<LevelDataNew> level = LoadLevelData(1);
  ASSERT_TRUE(level);
  Play(level);
  game.Wait(1.5);
  const float wide = 36 * UIRoot::Instance().GetScreenCanvasScale().y;
  std::vector<int> ids;
  for (const auto& [id, screw] : Level().screws) ids.push_back(id);
  for (const int id : ids) {
    const Vec3 screen = Level().GameCamera()->WorldToScreenPoint(ScrewNode(id)->Position());
    const float head =
        Level().screws.at(id)->ClickTrigger()->Radius() *
        (Level().GameCamera()->WorldToScreenPoint(ScrewNode(id)->Position() + Vec3(1, 0, 0)).x - screen.x);
    ASSERT_GT(wide, head) << "the tap lands beside the screw's own circle";
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y + wide));
    game.Wait(0.8);
    EXPECT_NE(Place(id), EScrewPlaceType::Panel) << "screw " << id;
  }
  game.Wait(2);
  EXPECT_EQ(windows.victories, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrewFirstLevel,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366},
                                         std::pair{720, 1560}, std::pair{1024, 1366}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

// Two screws closer than two touch targets: a tap between them, outside both heads, takes the nearer, whichever the
// board lists first; one beyond the reach of both takes neither.
class ScrewTouch : public ScrewFirstLevel {
 protected:
  // A finger at that point of the world, where the level's camera shows it.
  void TapWorld(Vec2 at) {
    const Vec3 screen = Level().GameCamera()->WorldToScreenPoint(Vec3(at, ScrewNode(1)->Position().z));
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
    game.Wait(0.8);
  }
};

TEST_P(ScrewTouch, ATapBetweenTwoScrewsTakesTheNearer) {
  Play(Row({Screw(1, 0, 0, 1.2f, 0), Screw(2, 0, 0, 0, 0), Screw(3, 0, 0, -4, 0)}));
  game.Wait(1.5);
  const Camera& camera = *Level().GameCamera();
  const float pixelsPerWorld = camera.WorldToScreenPoint(Vec3(1, 0, 0)).x - camera.WorldToScreenPoint(Vec3(0)).x;
  const float reach = 40 * UIRoot::Instance().GetScreenCanvasScale().y / pixelsPerWorld;
  ASSERT_GT(reach, 0.6f) << "both screws within reach of the point between them";

  TapWorld({-4, reach + 0.1f});  // above the lone screw, beyond reach
  EXPECT_EQ(Place(3), EScrewPlaceType::Panel);
  TapWorld({0.55f, 0});  // 0.55 from screw 2, 0.65 from screw 1, beside both heads
  EXPECT_EQ(Place(1), EScrewPlaceType::Panel);
  EXPECT_NE(Place(2), EScrewPlaceType::Panel);
  TapWorld({0.65f, 0});  // now only screw 1 is there
  EXPECT_NE(Place(1), EScrewPlaceType::Panel);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrewTouch,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

// A tablet's bars are drawn smaller, so that the board is as wide a share of the screen as on a tall phone's.
TEST_P(ScrewBoardShape, TheBoardSpansMostOfTheScreensWidthOnEveryShape) {
  Play(ToTheLimits());
  const Camera& camera = *Level().GameCamera();
  const float across =
      camera.WorldToScreenPoint(ScrewNode(2)->Position()).x - camera.WorldToScreenPoint(ScrewNode(1)->Position()).x;
  EXPECT_GT(across / Screen::Size().x, 0.7f);
  const bool tablet = Screen::Size().y / Screen::Size().x < 1.6f;
  EXPECT_EQ(ScrewMatchConst::HudScale() < 1, tablet);
}

// Each level shows the backdrop of its row's Bg, from edge to edge of the view whatever the screen's shape.
TEST_P(ScrewBoardShape, TheBackdropOfALevelsBgCoversTheWholeViewBehindTheBoard) {
  Play(Row({Screw(1, 0, 0, -4, 0), Screw(2, 0, 0, 4, 0)}));
  Camera& camera = *Level().GameCamera();
  const Ref<SpriteRenderer> backdrop = camera.OwnNode().Find(ScrewMatchConst::Name_GameBg)->Get<SpriteRenderer>();
  const auto picture = [](int bg) {
    return ResourcesManager::Instance().LoadResource<Sprite>(fmt::format("{}Bg_{}", kBackdropFolder, bg));
  };
  EXPECT_EQ(backdrop->GetSprite(), picture(Level().LevelConfig().Bg)) << "the first level's";
  const Vec3 low = CTUtils::Viewport2World(Vec3(0, 0, 0), &camera);
  const Vec3 high = CTUtils::Viewport2World(Vec3(1, 1, 0), &camera);
  // A number with no picture of its own takes the first.
  for (const auto& [bg, shown] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {9, 1}}) {
    ShowBackdrop(camera, bg);
    ASSERT_TRUE(picture(shown)) << bg;
    EXPECT_EQ(backdrop->GetSprite(), picture(shown)) << bg;
    const Bounds bounds = backdrop->WorldBounds();
    EXPECT_LE(bounds.Min().x, low.x + 1e-3f) << bg;
    EXPECT_LE(bounds.Min().y, low.y + 1e-3f) << bg;
    EXPECT_GE(bounds.Max().x, high.x - 1e-3f) << bg;
    EXPECT_GE(bounds.Max().y, high.y - 1e-3f) << bg;
  }
  // Behind the bottom layer, which lies at depth 0, and within the camera's reach.
  EXPECT_GT(backdrop->OwnNode().Position().z, 1);
  EXPECT_LT(backdrop->OwnNode().Position().z - camera.OwnNode().Position().z, camera.FarClip());
}

// The first levels' evening sky keeps its moon clear of the spare holes, of the two that the hole booster drills at the
// row's ends too: no hole is drawn over the moon's bright face.
TEST_P(ScrewBoardShape, TheSpareHolesStayClearOfTheMoon) {
  Play(Row({Screw(1, 0, 0, -4, 0), Screw(2, 0, 0, 4, 0)}));
  Manager()->AddEmptyHole(2, false);
  ASSERT_EQ(Level().emptyHoles.size(), 7u);
  Camera& camera = *Level().GameCamera();
  ShowBackdrop(camera, 1);
  const Ref<SpriteRenderer> backdrop = camera.OwnNode().Find(ScrewMatchConst::Name_GameBg)->Get<SpriteRenderer>();
  const Bounds drawn = backdrop->WorldBounds();
  const Bitmap sky = backdrop->GetSprite()->texture->ReadPixels();
  ASSERT_FALSE(sky.Empty());
  // The moon's face; the stars and the glow are dimmer.
  const auto bright = [&](int x, int y) {
    const Color32 c = sky.At(x, y);
    return c.r > 185 && c.g > 170;
  };
  int face = 0;
  for (int y = 0; y < sky.height; ++y)
    for (int x = 0; x < sky.width; ++x) face += bright(x, y);
  ASSERT_GT(face, 100) << "the sky has its moon";
  const float perX = static_cast<float>(sky.width) / (drawn.Max().x - drawn.Min().x);
  const float perY = static_cast<float>(sky.height) / (drawn.Max().y - drawn.Min().y);
  constexpr float kReach = 0.75f;  // a hole's radius and a little
  for (size_t i = 0; i < Level().emptyHoles.size(); ++i) {
    const Vec3 at = Level().emptyHoles[i]->HoldScrewHoldItem()->OwnNode().Position();
    const float cx = (at.x - drawn.Min().x) * perX, cy = (drawn.Max().y - at.y) * perY;
    int under = 0;
    for (int y = static_cast<int>(cy - kReach * perY); y <= static_cast<int>(cy + kReach * perY); ++y) {
      for (int x = static_cast<int>(cx - kReach * perX); x <= static_cast<int>(cx + kReach * perX); ++x) {
        if (x < 0 || y < 0 || x >= sky.width || y >= sky.height) continue;
        const float dx = (static_cast<float>(x) - cx) / perX, dy = (static_cast<float>(y) - cy) / perY;
        if (dx * dx + dy * dy <= kReach * kReach) under += bright(x, y);
      }
    }
    EXPECT_EQ(under, 0) << "hole " << i << " at x " << at.x;
  }
}

// A box's tray, its left and right edges on the screen in pixels, where the level's camera shows it.
std::pair<float, float> TrayEdges(size_t box) {
  ScrewMatchData& level = *ScrewMatchGameManager::Instance()->InGameData();
  const Camera& camera = *level.GameCamera();
  const Bounds tray =
      level.screwBoxes[box]->HoldScrewBoxItem()->OwnNode().Find("Root/kong2/Box")->Get<SpriteRenderer>()->WorldBounds();
  return std::pair{camera.WorldToScreenPoint(tray.Min()).x, camera.WorldToScreenPoint(tray.Max()).x};
}

// No box stands cut by a side of the screen: the front one shows whole, the queued ones wait wholly out of view to the
// left, and a full box leaves wholly out of view to the right while the next one slides in whole.
TEST_P(ScrewBoardShape, EveryBoxIsWhollyOnTheScreenOrWhollyOffIt) {
  LevelDataNew level = Row({Screw(1, 0, 0, -5, 0), Screw(2, 0, 0, -3, 0), Screw(3, 0, 3, -1, 0), Screw(4, 0, 3, 1, 0),
                            Screw(5, 0, 3, 3, 0), Screw(6, 0, 3, 5, 0)});
  level.screwBoxDatas = {Box(0, 2), Box(3, 4), Box(0, 4)};
  Play(level);
  game.Wait(1);
  const float width = Screen::Size().x;
  const auto [frontLeft, frontRight] = TrayEdges(0);
  EXPECT_GE(frontLeft, 0);
  EXPECT_LE(frontRight, width);
  for (const size_t b : {1, 2}) EXPECT_LE(TrayEdges(b).second, 0) << "queued box " << b << " shows at the left edge";
  Tap(1, 0.05);
  Tap(2, 0.05);
  game.Wait(2);
  ASSERT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{1});
  EXPECT_GE(TrayEdges(0).first, width) << "the full box shows at the right edge";
  const auto [nextLeft, nextRight] = TrayEdges(1);
  EXPECT_GE(nextLeft, 0);
  EXPECT_LE(nextRight, width);
  EXPECT_LE(TrayEdges(2).second, 0);
}

// A window resized mid-level lays the level out again for its new shape: the lowest screws stay above the booster bar,
// the front box shows whole, the queued ones wait out of view, and the next one slides in whole.
class ScrewBoardResized : public ScrewBoard, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScrewBoardResized, LaysTheLevelOutAgain) {
  LevelDataNew level = Row({Screw(1, 0, 0, -5, 0), Screw(2, 0, 0, -3, 0), Screw(3, 0, 3, -1, 0), Screw(4, 0, 3, 1, 0),
                            Screw(5, 0, 3, 3, 0), Screw(6, 0, 3, 5, 0)});
  level.screwBoxDatas = {Box(0, 2), Box(3, 4), Box(0, 4)};
  Play(level);
  game.Wait(1);
  Screen::SetSize(GetParam().first, GetParam().second);
  game.Wait(0.5);
  const Vec2 screen = Screen::Size();
  const Camera& camera = *Level().GameCamera();
  const float bar = BoosterBarTop();
  for (const int id : {7, 8}) {
    const Vec3 at = camera.WorldToScreenPoint(ScrewNode(id)->Position());
    EXPECT_GT(at.y, bar) << "screw " << id << " is under the booster bar";
    EXPECT_GT(at.x, 0) << "screw " << id;
    EXPECT_LT(at.x, screen.x) << "screw " << id;
  }
  EXPECT_GE(TrayEdges(0).first, 0);
  EXPECT_LE(TrayEdges(0).second, screen.x);
  for (const size_t b : {1, 2}) EXPECT_LE(TrayEdges(b).second, 0) << "queued box " << b << " shows at the left edge";
  Tap(1, 0.05);
  Tap(2, 0.05);
  game.Wait(2);
  ASSERT_EQ(Level().curCanPlaceScrewBoxIndexList, std::vector{1});
  EXPECT_GE(TrayEdges(0).first, screen.x) << "the full box shows at the right edge";
  EXPECT_GE(TrayEdges(1).first, 0) << "the next box stands outside the column";
  EXPECT_LE(TrayEdges(1).second, screen.x) << "the next box stands outside the column";
  EXPECT_LE(TrayEdges(2).second, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrewBoardResized,
                         testing::Values(std::pair{1024, 1366}, std::pair{768, 1664}, std::pair{1366, 900}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

INSTANTIATE_TEST_SUITE_P(Screens, ScrewBoardShape,
                         testing::Values(std::pair{768, 1366}, std::pair{1024, 1366}, std::pair{768, 1664},
                                         std::pair{768, 1024}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace velmora::ScrewScripts
