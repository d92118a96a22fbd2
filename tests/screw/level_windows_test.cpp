#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "app/modes.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/screw_play.h"
#include "economy/energy/lives.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/core/frame_notes.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/input/collider_2d.h"
#include "engine/input/polygon.h"
#include "engine/input/touch_hold.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "framework/crypto/encoding.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/shots.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/level/booster_popups.h"
#include "modes/screw/screens/level/level_notices.h"
#include "modes/screw/screens/level/ui_game_controller.h"
#include "modes/screw/screens/level/ui_game_fail.h"
#include "modes/screw/screens/level/ui_game_victory.h"
#include "network/analytics/bi_manager.h"
#include "proto/bi.pb.h"
#include "proto/velmora_bi.pb.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/drawing_notes.h"
#include "ui/audio/setting_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kHud = "UIGame/Root";

ScrewData Screw(int id, int color, float x) {
  return {.id = id, .layerIndex = 0, .colorType = color, .worldPos = {x, 0}};
}

// One panel of three screws of a colour, over one box of three holes of it: three taps win, and a screw of another
// colour fills the only spare hole.
LevelDataNew ThreeScrews(int spareHoles = 5, bool withStranger = false) {
  LevelDataNew level{.emptyHoleInitCount = spareHoles};
  ScrewBoxData box{.colorType = 0};
  box.screwBoxHoleDatas.resize(3);
  level.screwBoxDatas.push_back(box);
  if (withStranger) {
    ScrewBoxData other{.colorType = 1};
    other.screwBoxHoleDatas.resize(2);
    level.screwBoxDatas.push_back(other);
  }
  PanelData panel{.id = 1, .layerIndex = 0, .worldPos = {0, 0}};
  panel.colliderPoints[0] = {{-4, -1}, {4, -1}, {4, 1}, {-4, 1}};
  panel.screwDatas = {Screw(1, 0, -3), Screw(2, 0, -1), Screw(3, 0, 1)};
  if (withStranger) panel.screwDatas.push_back(Screw(4, 1, 3));
  level.layerDatas.push_back({.layerIndex = 0, .panelDatas = {panel}});
  return level;
}

// What is queued for the analytics, oldest first.
std::vector<proto::BiEventVelmora> Queued() {
  BIManager::Instance().LocalBackupImmediately();
  proto::CSendEvents backup;
  const auto text = Base64::Decode(Preferences::GetString("local_bi"));
  if (!text || !backup.ParseFromString(*text)) return {};
  std::vector<proto::BiEventVelmora> payloads;
  for (const proto::BiEvent& event : backup.bi_events()) {
    if (event.payload_type() != proto::BiEventVelmora::descriptor()->name()) continue;
    payloads.emplace_back().ParseFromString(event.payload());
  }
  return payloads;
}

// The level-info records queued for the analytics, as "result rv score".
std::vector<std::string> LevelResults() {
  std::vector<std::string> results;
  for (const proto::BiEventVelmora& payload : Queued()) {
    if (!payload.has_level_info()) continue;
    const auto& info = payload.level_info();
    results.push_back(fmt::format("{} {} {}", info.level_result(), info.smrv(), info.smlevel_score()));
  }
  return results;
}

class ScrewLevelWindows : public testing::Test {
 protected:
  explicit ScrewLevelWindows(bool server = false) : ScrewLevelWindows(DriveOptions{.server = server}) {}
  explicit ScrewLevelWindows(DriveOptions options) : game(options) { game.StartInterface(); }
  ~ScrewLevelWindows() override {
    ScrewMatchGameManager::levelSource = nullptr;
    if (Manager() && Manager()->InGameData()) Manager()->ExitGame(EGameBackToHomeType::None, false);
  }

  static ScrewMatchGameManager* Manager() { return ScrewMatchGameManager::Instance(); }
  static ScrewMatchData& Level() { return *Manager()->InGameData(); }
  static StorageScrewMatch& Profile() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
  static int Held(ResourceId id) { return UserData::Instance().GetRes(id); }

  void Play(const LevelDataNew& level, int passed = 0) {
    Profile().SetCurLevel(passed);
    ScrewMatchGameManager::levelSource = [level](int) { return level; };
    ModeOf(GameMode::Screw).Enter();
    ASSERT_NE(Manager()->InGameData(), nullptr);
    game.Wait(0.5);
  }

  void TapScrew(int id, double settle = 0.8) {
    const Vec3 world = Level().screws.at(id)->HoldScrewItem()->OwnNode().Position();
    const Vec3 screen = Level().GameCamera()->WorldToScreenPoint(world);
    game.TapAt(Vec2(screen.x, Screen::Size().y - screen.y));
    game.Wait(settle);
  }

  bool IsOpen(std::string_view path) const { return UIManager::Instance().GetOpenedWindowByPath(path) != nullptr; }

  Driver game;
};

TEST_F(ScrewLevelWindows, AWonLevelPaysAtOnceAndItsContinueGoesHome) {
  Play(ThreeScrews());
  EXPECT_TRUE(game.Sees(kHud));
  EXPECT_EQ(game.TextOf("UIGame/Root/TopGroup/LevelText"), "Level 1");
  const int coins = Held(ResourceId::SMCoin);
  for (const int screw : {1, 2, 3}) TapScrew(screw);
  game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
  EXPECT_EQ(Held(ResourceId::SMCoin), coins + 20) << "paid as the window opens";
  EXPECT_EQ(game.TextOf("UIGameVictory/Root/Rewards/Coin/Text"), "20");
  game.Tap("UIGameVictory/Root/Buttons/UIBtn_Continue");
  game.WaitForGone("UIGameVictory");
  game.Wait(0.3);
  EXPECT_EQ(Manager()->InGameData(), nullptr) << "the level is left";
  EXPECT_FALSE(IsOpen(SMUINameConst::UIWin_Game));
  EXPECT_EQ(Held(ResourceId::SMCoin), coins + 20) << "paid once";
  EXPECT_EQ(LevelResults().back(), "smpass 1 0");
}

TEST_F(ScrewLevelWindows, ThePlayWaitsForEachStartNoticeInTurn) {
  // Level 4 unlocks the hole booster; this one is timed and difficult too.
  Play(ThreeScrews(), 3);
  ASSERT_TRUE(IsOpen(SMUINameConst::UIPop_UnlockItem));
  EXPECT_EQ(Level().CurGameState(), EGameState::Perpare);
  // Again, on a level that is timed and difficult too.
  UIManager::Instance().CloseWindow(SMUINameConst::UIPop_UnlockItem);
  Level().curGameMode = EGameMode::TimeLimit;
  Level().curGameDifficulty = EGameDifficulty::Difficult;
  Level().remainTime = 90;
  GameGlobal::PopupMgr()->SetCanCheckPopup(EPopupBelongType::ScrewMatch, true);
  ASSERT_TRUE(QueueStartNotices()) << "the unlock, the timed notice, and not the difficult one";
  ASSERT_TRUE(IsOpen(SMUINameConst::UIPop_UnlockItem));
  const int holes = Held(ResourceId::AddEmptyHole);

  game.Tap("UIPopItemUnlock/Root/BGGroup/UIBtn_Get");
  game.WaitForGone("UIPopItemUnlock");
  game.Wait(0.3);
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), holes + 2) << "the gift";
  EXPECT_TRUE(Profile().IsItemUnlockGet().ValueOr(601));
  EXPECT_FALSE(UIPopItemUnlockController::BoosterToIntroduce(4)) << "given once";
  EXPECT_EQ(Level().CurGameState(), EGameState::Perpare);

  game.WaitFor("UITimedlevels/Root/ButtonsGroup/UIBtn_Play");
  EXPECT_EQ(game.TextOf("UITimedlevels/Root/UITxt_Tile2"), "01:30");
  EXPECT_FALSE(IsOpen(SMUINameConst::UIWin_DifficultHint));
  game.Tap("UITimedlevels/Root/ButtonsGroup/UIBtn_Play");
  game.WaitForGone("UITimedlevels");
  game.Wait(0.3);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  EXPECT_EQ(GameGlobal::PopupMgr()->WaitingCount(EPopupBelongType::ScrewMatch), 0u);
}

// The window that gives a new booster dims the level below it as the other start notices do: the banner, which no
// shade may lie over, steps aside until the last of them goes. Level 7 brings the hammer and the ice, on a level that
// has a banner.
TEST_F(ScrewLevelWindows, EachStartNoticeShadesTheLevelAndTheBannerStepsAside) {
  Play(ThreeScrews(), 6);
  AdSubSystem::Instance().PlayBannerForSM("1");
  for (const std::string_view button :
       {"UIPopItemUnlock/Root/BGGroup/UIBtn_Get", "UIUnlocked/Root/ButtonsGroup/UIBtn_Continue"}) {
    SCOPED_TRACE(button);
    game.WaitFor(button);
    game.Wait(0.5);
    EXPECT_TRUE(ModalShade::AnyShows());
    EXPECT_FALSE(game.Sees("SimulatedBanner/View")) << "the banner over the window's shade";
    game.Tap(button);
    game.WaitForGone(button);
  }
  game.Wait(0.5);
  EXPECT_FALSE(ModalShade::AnyShows());
  EXPECT_TRUE(game.Sees("SimulatedBanner/View")) << "the banner back below the level";
}

bool HasNote(const std::vector<std::string>& notes, std::string_view part) {
  return std::ranges::any_of(notes, [&](const std::string& note) { return Strings::Contains(note, part); });
}

// The window that introduces a level's new booster, or its new obstacle, is readied while the way into the level
// waits, once its pictures are in hand: the frame that readies it reads none of them, and the window opened as the
// level's first frame opens it draws none of its letters.
TEST_F(ScrewLevelWindows, ALevelsIntroductionIsReadiedOnTheWayInWithItsPicturesInHand) {
  struct Case {
    int passed;
    std::string_view window;
  };
  // Level 4 brings the hole booster, level 5 the first obstacle.
  for (const Case& each :
       {Case{3, SMUINameConst::UIPop_UnlockItem}, Case{4, SMUINameConst::UIWin_UnlockAdditionPlay}}) {
    SCOPED_TRACE(each.window);
    Profile().SetCurLevel(each.passed);
    const auto row = GameGlobal::ConfigMgr()->GetConfig<TableLevelConfig>(Manager()->GetRealCurLevelId());
    ASSERT_TRUE(row);
    ASSERT_EQ(IntroductionWindow(), each.window);
    FrameNotes::Listen(true);
    FrameNotes::Take();
    ModeOf(GameMode::Screw).Preload();
    std::vector<std::string> readying;
    bool ready = false;
    for (int frame = 0; frame < 60 && !(ready = ModeOf(GameMode::Screw).Ready()); ++frame) {
      game.Step();
      std::vector<std::string> notes = FrameNotes::Take();
      if (HasNote(notes, fmt::format("window {} prepared", each.window))) readying = std::move(notes);
    }
    EXPECT_TRUE(ready);
    ASSERT_FALSE(readying.empty()) << "never readied";
    EXPECT_FALSE(HasNote(readying, "spriteatlas")) << fmt::format("{}", fmt::join(readying, "; "));

    const Args args = each.window == SMUINameConst::UIPop_UnlockItem
                          ? Args{UIPopItemUnlockController::ViewData{601}}
                          : Args{UIUnlockedController::ViewData{row->AdditionalPlayId}};
    ASSERT_TRUE(UIManager::Instance().OpenWindow(each.window, args));
    game.Step();
    const std::vector<std::string> opened = DrawingNotes();
    if (each.window == SMUINameConst::UIWin_UnlockAdditionPlay)
      EXPECT_EQ(game.TextOf("UIUnlocked/Root/UITxt_Des"), Localized("UI_sm_obstacle_1_des")) << "the rope's words";
    FrameNotes::Listen(false);
    EXPECT_FALSE(HasNote(opened, "glyphs drawn")) << fmt::format("{}", fmt::join(opened, "; "));
    UIManager::Instance().CloseWindow(each.window);
  }
}

TEST_F(ScrewLevelWindows, ADifficultNoticeClosesByItselfAndAPlainLevelPlaysAtOnce) {
  Play(ThreeScrews());
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame) << "no notices";
  Level().curGameDifficulty = EGameDifficulty::Difficult;
  Level().SetGameState(EGameState::Perpare);
  ASSERT_TRUE(QueueStartNotices());
  EXPECT_TRUE(IsOpen(SMUINameConst::UIWin_DifficultHint));
  game.Wait(2.5);
  EXPECT_FALSE(IsOpen(SMUINameConst::UIWin_DifficultHint));
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
}

// A window resized and brought back to its first size shows the bars and the board as they stood at the level's start:
// each fit follows the interface's scale for the new size, not the one it had before.
TEST_F(ScrewLevelWindows, ResizedAndBroughtBackTheBarsAndTheBoardStandAsAtTheStart) {
  Play(ThreeScrews());
  game.Wait(0.5);
  const auto bars = [&] {
    return std::array{ScreenRectOf(*game.Find("UIGame/Root/UIContainer_Item/ItemBar")),
                      ScreenRectOf(*game.Find("UIGame/Root/TopGroup/UIBtn_Setting"))};
  };
  const auto before = bars();
  const Camera& camera = *Level().GameCamera();
  const auto board = [&] { return Vec2(camera.OrthographicSize(), camera.OwnNode().Position().y); };
  const Vec2 boardBefore = board();
  const Vec2 first = Screen::Size();
  for (const auto& [width, height] : {std::pair{1024, 1366}, std::pair{1366, 900}}) {
    SCOPED_TRACE(fmt::format("by way of {}x{}", width, height));
    Screen::SetSize(width, height);
    game.Wait(0.5);
    Screen::SetSize(static_cast<int>(first.x), static_cast<int>(first.y));
    game.Wait(0.5);
    const auto after = bars();
    for (size_t bar = 0; bar < before.size(); ++bar) {
      EXPECT_NEAR(after[bar].x, before[bar].x, 1) << "bar " << bar;
      EXPECT_NEAR(after[bar].y, before[bar].y, 1) << "bar " << bar;
      EXPECT_NEAR(after[bar].width, before[bar].width, 1) << "bar " << bar;
      EXPECT_NEAR(after[bar].height, before[bar].height, 1) << "bar " << bar;
    }
    EXPECT_NEAR(board().x, boardBefore.x, 1e-3f) << "the board's size";
    EXPECT_NEAR(board().y, boardBefore.y, 1e-3f) << "the board's height on the screen";
  }
}

// A level played on in a window resized to another shape shows its bars and its board as a level begun at that shape
// does, the room kept for the banner along the foot included.
TEST_F(ScrewLevelWindows, ResizedMidLevelTheBarsAndTheBoardStandAsInALevelBegunAtTheNewShape) {
  const auto bars = [&] {
    return std::array{ScreenRectOf(*game.Find("UIGame/Root/UIContainer_Item/ItemBar")),
                      ScreenRectOf(*game.Find("UIGame/Root/TopGroup/UIBtn_Setting"))};
  };
  const auto board = [] {
    const Camera& camera = *Level().GameCamera();
    return Vec2(camera.OrthographicSize(), camera.OwnNode().Position().y);
  };
  // The banner shows from the sixth level on.
  constexpr int kPassed = 5;
  Play(ThreeScrews(), kPassed);
  ASSERT_TRUE(AdSubSystem::Instance().CanPlayBannderForSM("")) << "a level with a banner below it";
  Screen::SetSize(1280, 720);
  game.Wait(0.5);
  const auto resized = bars();
  const Vec2 resizedBoard = board();
  Manager()->ExitGame(EGameBackToHomeType::None, false);
  game.Wait(0.5);
  Play(ThreeScrews(), kPassed);
  const auto begun = bars();
  for (size_t bar = 0; bar < begun.size(); ++bar) {
    EXPECT_NEAR(resized[bar].y, begun[bar].y, 1) << "bar " << bar;
    EXPECT_NEAR(resized[bar].height, begun[bar].height, 1) << "bar " << bar;
  }
  EXPECT_NEAR(resizedBoard.x, board().x, 1e-3f) << "the board's size";
  EXPECT_NEAR(resizedBoard.y, board().y, 1e-3f) << "the board's height on the screen";
}

// On screens of the tablet's shape the bars are drawn smaller than the interface's scale, and the board, the boxes and
// the buffer fit between them.
class ScrewLevelWindowsOnATablet : public ScrewLevelWindows, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ScrewLevelWindowsOnATablet()
      : ScrewLevelWindows(DriveOptions{.width = GetParam().first, .height = GetParam().second, .server = false}) {}
};

TEST_P(ScrewLevelWindowsOnATablet, DrawsTheBarsSmallerAndTheBoardBetweenThem) {
  constexpr float kBarHeight = 170;
  // The board's own foot: its panel's lower edge. A board that reaches as low as levels go is shown whole between the
  // bars on these shapes too (ScrewBoardShape).
  constexpr float kLowestScrew = -1, kHead = 0, kBoxHalfHeight = 0.85f;
  Play(ThreeScrews());
  const Rect bar = ScreenRectOf(*game.Find("UIGame/Root/UIContainer_Item/ItemBar"));
  const Rect title = ScreenRectOf(*game.Find("UIGame/Root/TopGroup/LevelText"));
  EXPECT_LT(bar.height, kBarHeight * UIRoot::Instance().GetScreenCanvasScale().y * 0.8f);
  const Camera& camera = *Level().GameCamera();
  EXPECT_GT(camera.WorldToScreenPoint(Vec3(0, kLowestScrew - kHead, 0)).y, bar.YMax());
  const float boxTop = camera.WorldToScreenPoint(Level().ScrewBoxRoot()->Position() + Vec3(0, kBoxHalfHeight, 0)).y;
  EXPECT_LT(boxTop, title.y);
  // The settings stay in their corner.
  EXPECT_LT(ScreenRectOf(*game.Find("UIGame/Root/TopGroup/UIBtn_Setting")).x, 0.1f * Screen::Size().x);
  // Still a finger's width: a booster is at least 80 design units across.
  EXPECT_GT(ScreenRectOf(*game.Find("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_Broken")).width,
            80 * Screen::Size().y / Screen::kDesignHeight);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrewLevelWindowsOnATablet,
                         testing::Values(std::pair{1024, 1366}, std::pair{768, 1024}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

class ScrewLevelWindowsOnEveryShape : public ScrewLevelWindows,
                                      public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ScrewLevelWindowsOnEveryShape()
      : ScrewLevelWindows(DriveOptions{.width = GetParam().first, .height = GetParam().second, .server = false}) {}
};

// Level 21 teaches the swap rope: its notice lies between the title and the box row, clear of both.
TEST_P(ScrewLevelWindowsOnEveryShape, ATeachingLevelsNoticeLiesBetweenTheTitleAndTheBoxRow) {
  constexpr float kBoxHalfHeight = 0.85f;
  Play(ThreeScrews(), 20);
  ASSERT_TRUE(game.Sees("UIGame/Root/TopGroup/InfoText"));
  EXPECT_EQ(game.TextOf("UIGame/Root/TopGroup/InfoText"), "Two screws on a swap rope trade colours at every move.");
  const Rect notice = ScreenRectOf(*game.Find("UIGame/Root/TopGroup/InfoText"));
  const Rect title = ScreenRectOf(*game.Find("UIGame/Root/TopGroup/LevelText"));
  EXPECT_LE(notice.YMax(), title.y + 1) << "under the title";
  const Camera& camera = *Level().GameCamera();
  const float boxTop = camera.WorldToScreenPoint(Level().ScrewBoxRoot()->Position() + Vec3(0, kBoxHalfHeight, 0)).y;
  EXPECT_LT(boxTop, notice.y) << "the box row is under the notice";
}

// Every shipped level as it opens, the banner's room below the bar and all: each panel, rim and shadow, lies between
// the box row and the top of the booster bar's buttons and badges, within the screen's sides, and a teaching notice
// lies under the title, the hard-level badge and the timer and over the box row.
TEST_P(ScrewLevelWindowsOnEveryShape, EveryShippedLevelsBoardLiesBetweenTheBoxRowAndTheBoosterBar) {
  constexpr float kBoxHalfHeight = 0.85f, kRimAndShadow = 0.2f;
  constexpr const char* kButtons[] = {"UIBtn_AddEmptyHole", "UIBtn_Broken", "UIBtn_AddCanPlaceScrewBox"};
  const auto rows = GameGlobal::ConfigMgr()->GetTables<TableLevelConfig>();
  ASSERT_TRUE(rows);
  ASSERT_GE(rows->size(), 100u);
  const Vec2 screen = Screen::Size();
  int noticesSeen = 0;
  for (const auto& row : *rows) {
    const int id = row->id;
    Profile().SetCurLevel(id - 1);
    ModeOf(GameMode::Screw).Enter();
    ASSERT_NE(Manager()->InGameData(), nullptr) << "level " << id;
    game.Wait(0.1);
    float barTop = 0;
    for (const char* button : kButtons) {
      const std::string path = fmt::format("{}/UIContainer_Item/ItemBar/{}", kHud, button);
      for (const char* part : {"", "/Add", "/Count"})
        if (const Ref<Node> node = game.Find(path + part)) barTop = std::max(barTop, ScreenRectOf(*node).YMax());
    }
    ASSERT_GT(barTop, 0) << "level " << id;
    const Camera& camera = *Level().GameCamera();
    const float boxBottom =
        camera.WorldToScreenPoint(Level().ScrewBoxRoot()->Position() - Vec3(0, kBoxHalfHeight, 0)).y;
    const float rim = camera.WorldToScreenPoint(Vec3(kRimAndShadow, 0, 0)).x - camera.WorldToScreenPoint(Vec3(0)).x;
    for (const PanelItemData* panel : Level().panels) {
      Node& node = panel->HoldPanelItem()->OwnNode();
      float left = screen.x, right = 0, low = screen.y, high = 0;
      for (const Contour& outline : node.Get<PolygonCollider2D>()->WorldContours()) {
        for (const Vec2 point : outline) {
          const Vec3 at = camera.WorldToScreenPoint(Vec3(point, 0));
          left = std::min(left, at.x), right = std::max(right, at.x);
          low = std::min(low, at.y), high = std::max(high, at.y);
        }
      }
      EXPECT_GT(low - rim, barTop) << "level " << id << ": " << node.Name() << " reaches behind the booster bar";
      EXPECT_LT(high + rim, boxBottom) << "level " << id << ": " << node.Name() << " reaches the box row";
      EXPECT_GT(left - rim, 0) << "level " << id << ": " << node.Name();
      EXPECT_LT(right + rim, screen.x) << "level " << id << ": " << node.Name();
    }
    if (const Ref<Node> notice = game.Find(fmt::format("{}/TopGroup/InfoText", kHud))) {
      ++noticesSeen;
      const Rect text = ScreenRectOf(*notice);
      for (const char* above : {"LevelText", "Difficult", "TimeGroup"}) {
        if (const Ref<Node> node = game.Find(fmt::format("{}/TopGroup/{}", kHud, above)))
          EXPECT_LE(text.YMax(), ScreenRectOf(*node).y + 1) << "level " << id << ": the notice crosses " << above;
      }
      const float boxTop = camera.WorldToScreenPoint(Level().ScrewBoxRoot()->Position() + Vec3(0, kBoxHalfHeight, 0)).y;
      EXPECT_LT(boxTop, text.y) << "level " << id << ": the box row reaches the notice";
    }
    Manager()->ExitGame(EGameBackToHomeType::None, false);
    game.Wait(0.1);
  }
  EXPECT_EQ(noticesSeen, 7);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrewLevelWindowsOnEveryShape,
                         testing::Values(std::pair{768, 1366}, std::pair{1024, 1366}, std::pair{768, 1664}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

TEST_F(ScrewLevelWindows, TheBoostersFollowTheirUnlockCountAndModes) {
  UserData::Instance().SetRes(ResourceId::Hammer, 1, {});
  UserData::Instance().SetRes(ResourceId::AddEmptyHole, 0, {});
  Play(ThreeScrews(), 7);
  const std::string bar = "UIGame/Root/UIContainer_Item/ItemBar/";
  EXPECT_TRUE(game.Sees(bar + "UIBtn_AddCanPlaceScrewBox/Lock")) << "unlocks at 10";
  EXPECT_EQ(game.TextOf(bar + "UIBtn_AddCanPlaceScrewBox/Lock/Text"), "Level 10");
  EXPECT_TRUE(game.Sees(bar + "UIBtn_AddEmptyHole/Add")) << "none held";
  EXPECT_EQ(game.TextOf(bar + "UIBtn_Broken/Count/Text"), "1");

  game.Tap(bar + "UIBtn_AddCanPlaceScrewBox");
  EXPECT_FALSE(Level().HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox)) << "locked: ignored";
  game.Tap(bar + "UIBtn_Broken");
  EXPECT_TRUE(Level().HasItemPlayType(EItemPlayType::Broken));
  EXPECT_EQ(Held(ResourceId::Hammer), 1) << "spent when a panel breaks, not at the tap";
  EXPECT_TRUE(game.Sees("UIGame/Root/UIContainer_Item/Broken"));
  EXPECT_FALSE(game.Sees(bar + "UIBtn_Broken"));
  game.Tap("UIGame/Root/UIContainer_Item/Broken/UIBtn_Cancel");
  EXPECT_FALSE(Level().HasItemPlayType(EItemPlayType::Broken));
  EXPECT_EQ(Held(ResourceId::Hammer), 1);

  game.Tap(bar + "UIBtn_AddEmptyHole");
  EXPECT_TRUE(IsOpen(SMUINameConst::UIPop_BuyItem)) << "a shortfall sells a pack";
  EXPECT_EQ(Level().CurGameState(), EGameState::Pause);
}

TEST_F(ScrewLevelWindows, ABoosterPackBoughtForCoinsIsThePlayersBeforeThePopupHasClosed) {
  UserData::Instance().SetRes(ResourceId::SMCoin, 130, {});
  UserData::Instance().SetRes(ResourceId::AddEmptyHole, 0, {});
  Play(ThreeScrews(), 5);
  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole");
  game.WaitFor("UIPopItempurchases/Root/BGGroup/UIBtn_Buy");
  EXPECT_EQ(game.TextOf("UIPopItempurchases/Root/BGGroup/UIBtn_Buy/Price"), "120");
  game.Tap("UIPopItempurchases/Root/BGGroup/UIBtn_Buy");
  // The closing has only begun: a kill now, or a window that closes the popup, must not lose the pack.
  EXPECT_EQ(Held(ResourceId::SMCoin), 10);
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 3);
  EXPECT_EQ(Level().buyItemCount, 1);
  EXPECT_EQ(Level().buyItem1Count, 3);
  EXPECT_EQ(Level().buyItemCostCoinCount, 120);
  game.WaitForGone("UIPopItempurchases");
  game.Wait(0.3);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 3) << "and only once";

  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole");
  game.Wait(0.5);
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 2);
  EXPECT_FALSE(IsOpen(SMUINameConst::UIPop_BuyItem));
  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole");
  game.Wait(0.5);
  EXPECT_TRUE(game.Sees("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole/Mask")) << "two uses a level";
  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole");
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 1) << "a third tap is ignored";
}

TEST_F(ScrewLevelWindows, ALossRevivesForCoinsAtItsReasonsPriceOrGivesUpToTheSettlement) {
  UserData::Instance().SetRes(ResourceId::SMCoin, 200, {});
  Play(ThreeScrews(1, true));
  TapScrew(4);
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_KeepPlay");
  EXPECT_TRUE(game.Sees("UIGameFail/Root/Reasons/Hole"));
  EXPECT_EQ(game.TextOf("UIGameFail/Root/Buttons/UIBtn_KeepPlay/Price"), "130") << "90 and 40 for the full holes";
  game.Tap("UIGameFail/Root/Buttons/UIBtn_KeepPlay");
  // The window has begun to close: a kill now must not have taken the coins without the revive.
  game.Step();
  EXPECT_EQ(Held(ResourceId::SMCoin), 200);
  EXPECT_EQ(Level().reviveCount, 0);
  game.WaitForGone("UIGameFail");
  game.Wait(0.3);
  EXPECT_EQ(Held(ResourceId::SMCoin), 70);
  EXPECT_EQ(Level().reviveCount, 1);
  EXPECT_EQ(Level().reviveCostCoinCount, 130);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);

  // Lost again and given up: no weekly screws to keep, so straight to the settlement, which only leaves.
  Manager()->GameFail(EGameFailReason::TimeOut);
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  EXPECT_EQ(game.TextOf("UIGameFail/Root/Buttons/UIBtn_KeepPlay/Price"), "90");
  game.Tap("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  game.WaitFor("UISettlementInterrupt/Root/UIBtn_Close");
  EXPECT_FALSE(game.Sees("UISettlementInterrupt/Root/Buttons/UIBtn_Quit"));
  EXPECT_EQ(game.TextOf("UISettlementInterrupt/Root/Desc"), "You lost a life.");
  EXPECT_EQ(LevelResults().back(), "smfail 1 0");
  game.Tap("UISettlementInterrupt/Root/UIBtn_Close");
  game.WaitForGone("UISettlementInterrupt");
  game.Wait(0.3);
  EXPECT_EQ(Manager()->InGameData(), nullptr) << "closing after a give-up leaves the level";
  EXPECT_EQ(LevelResults().back(), "smquit 1 0");
}

// The lives on the fail window's strip are the lives held, also when one comes back by the clock while the window is
// open, or is spent or given without the wallet.
TEST_F(ScrewLevelWindows, TheFailWindowsLivesCountFollowsALifeThatComesBackWhileItIsOpen) {
  EnergyModel& lives = EnergyModel::Instance();
  lives.SetEnergy(lives.MaxEnergy());
  lives.SetEnergy(2);  // from full, so the wait for the next life begins now
  Play(ThreeScrews(1, true));
  TapScrew(4);
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  const auto shownLives = [&] {
    const Ref<Node> strip = game.Find("UIGameFail/Root/UIItem_ResourceGroup/UILayout_Resource");
    for (const Ref<Node>& entry : strip ? strip->Children() : std::vector<Ref<Node>>{}) {
      const Ref<UIItem_Resource> item = entry->Get<UIItem_Resource>();
      if (item && item->Data().resourceType == ResourceId::SMEnergy)
        return entry->Child<Text>("UITxt_Count")->GetText();
    }
    return std::string("no lives on the strip");
  };
  const int held = lives.EnergyNumber();
  EXPECT_EQ(shownLives(), std::to_string(held));

  game.Skip(lives.LeftAutoAddEnergyTime() / 1000.0 + 1);
  game.Wait(0.5);
  ASSERT_EQ(lives.EnergyNumber(), held + 1) << "a life came back by the clock";
  EXPECT_EQ(shownLives(), std::to_string(held + 1));

  lives.SetEnergy(lives.MaxEnergy() + 3);
  game.Wait(0.5);
  EXPECT_EQ(shownLives(), std::to_string(lives.MaxEnergy() + 3)) << "the strip counts what lies over the cap too";
}

// The fail window gives its offer strip room only when the strip has a page: before the revive gift's level the
// window closes up round the reason and the buttons, and from there the gift lies between them. Either way the
// buttons and the give-up lie on the window's face, clear of each other.
TEST_F(ScrewLevelWindows, TheFailWindowMakesRoomForItsOffersOnlyWhenItHasSomeAndKeepsGiveUpOnItsFace) {
  constexpr auto kFail = "UIGameFail/Root/";
  const auto rect = [&](const char* path) { return ScreenRectOf(*game.Find(std::string(kFail) + path)); };
  const float unit = UIRoot::Instance().GetScreenCanvasScale().y;
  for (const int passed : {0, 15}) {
    Play(ThreeScrews(1, true), passed);
    TapScrew(4);
    game.WaitFor(std::string(kFail) + "Buttons/UIBtn_GiveUp");
    game.Wait(0.5);
    const bool gift = passed > 0;
    ASSERT_EQ(game.Sees(std::string(kFail) + "GiftPar/Viewport/Content/ReviveGift"), gift) << passed;
    const Rect face = rect("Frame"), reason = rect("Reasons/Hole/Text");
    const Rect keep = rect("Buttons/UIBtn_KeepPlay"), giveUp = rect("Buttons/UIBtn_GiveUp");
    for (const Rect& part : {keep, giveUp}) {
      EXPECT_GE(part.y, face.y) << passed;
      EXPECT_LE(part.YMax(), face.YMax()) << passed;
    }
    EXPECT_LE(giveUp.YMax(), keep.y) << passed << ": the give-up lies under the revive";
    if (gift) {
      const Rect strip = rect("GiftPar");
      EXPECT_LE(strip.YMax(), reason.y + 1) << "the gift lies under the reason";
      EXPECT_GE(strip.y, keep.YMax() - 1) << "and over the buttons";
    } else {
      EXPECT_LT(reason.y - keep.YMax(), 80 * unit) << "no empty room where the gift would be";
    }
    UIManager::Instance().CloseWindow(SMUINameConst::UIWin_GameFail);
    game.WaitForGone("UIGameFail");
    Manager()->ExitGame(EGameBackToHomeType::None, false);
  }
}

// With the gold pass beside the revive gift, the fail window slides its offers in turn within its frame: they show
// nowhere beyond the frame's sides, and each stands in its middle when it comes to rest.
TEST_F(ScrewLevelWindows, TheFailWindowsOffersSlideWithinItsFrame) {
  struct GoldPassOffered final : ScrewPassOffersPort {
    bool IsShowBattlePassReviveItem() const override { return true; }
    void CreatBattlePassReviveObj(Node& parent) override {
      constexpr auto kOffer = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIReviveGoldPass";
      ResourcesManager::Instance().LoadResource<Layout>(kOffer)->Instantiate(&parent)->ResetLocalPose();
    }
  };
  constexpr auto kStrip = "UIGameFail/Root/GiftPar/Viewport";
  const std::shared_ptr<ScrewPassOffersPort> pass = screwPassOffers.Provider();
  screwPassOffers.Set(std::make_shared<GoldPassOffered>());
  Play(ThreeScrews(1, true), 15);
  TapScrew(4);
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  game.Wait(0.5);
  const Rect frame = ScreenRectOf(*game.Find("UIGameFail/Root/Frame"));
  const Ref<Node> strip = game.Find(kStrip);
  ASSERT_TRUE(strip && strip->Get<RectMask>());
  const Rect shown = ScreenRectOf(*strip);
  EXPECT_GE(shown.x, frame.x) << "the offers show " << frame.x - shown.x << " px left of the frame";
  EXPECT_LE(shown.XMax(), frame.XMax()) << "and " << shown.XMax() - frame.XMax() << " px right of it";

  int looks = 0;
  const auto centred = [&](const char* page) {
    ++looks;
    const Ref<Node> card = game.Find(std::string(kStrip) + "/Content/" + page);
    ASSERT_TRUE(card && NodeSearch::IsVisible(*card)) << page;
    EXPECT_NEAR(ScreenRectOf(*card).Center().x, frame.Center().x, 1) << page << ", look " << looks;
  };
  centred("ReviveGift/Root");
  JourneyShot(game, "gift");
  game.Wait(3.85);
  JourneyShot(game, "sliding");
  game.Wait(1.1);
  centred("BattlePass/UIReviveGoldPass/Root");
  JourneyShot(game, "pass");
  game.Wait(4.7);
  centred("ReviveGift/Root");
  // A quick swipe to the left shows the next offer.
  const Vec2 from(shown.Center().x + 90, Screen::Size().y - shown.Center().y);
  game.Drag(from, from - Vec2(300, 0), 0.3);
  game.Wait(1);
  centred("BattlePass/UIReviveGoldPass/Root");
  UIManager::Instance().CloseWindow(SMUINameConst::UIWin_GameFail);
  game.WaitForGone("UIGameFail");
  screwPassOffers.Set(pass);
}

// The revive gift's discount badge is written in the player's language, as the shops' badges are, and lies whole within
// the strip that scrolls the offers, which cuts off whatever stands out of it.
class ScrewLevelWindowsInALanguage : public ScrewLevelWindows,
                                     public testing::WithParamInterface<std::pair<std::string, std::string>> {
 protected:
  ScrewLevelWindowsInALanguage() : ScrewLevelWindows(DriveOptions{.server = false, .locale = GetParam().first}) {}
};

TEST_P(ScrewLevelWindowsInALanguage, TheReviveGiftsDiscountIsWrittenInThePlayersLanguage) {
  constexpr auto kBadge = "UIGameFail/Root/GiftPar/Viewport/Content/ReviveGift/Root/Discount/Text";
  Play(ThreeScrews(1, true), 15);
  TapScrew(4);
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  game.Wait(0.5);
  ASSERT_TRUE(game.Sees(kBadge));
  EXPECT_EQ(game.TextOf(kBadge), GetParam().second);
  const Rect badge = ScreenRectOf(*game.Find("UIGameFail/Root/GiftPar/Viewport/Content/ReviveGift/Root/Discount"));
  const Rect strip = ScreenRectOf(*game.Find("UIGameFail/Root/GiftPar/Viewport"));
  EXPECT_GE(badge.x, strip.x);
  EXPECT_GE(badge.y, strip.y);
  EXPECT_LE(badge.XMax(), strip.XMax());
  EXPECT_LE(badge.YMax(), strip.YMax());
  UIManager::Instance().CloseWindow(SMUINameConst::UIWin_GameFail);
  game.WaitForGone("UIGameFail");
}

// Each revive gift lays its items in the room between its coins and its price. The later gifts hold three items besides
// their coins, and their row shrinks to that room rather than run under the price and the coins.
TEST_F(ScrewLevelWindows, EachReviveGiftsItemsLieBetweenItsCoinsAndItsPrice) {
  const std::string page = "UIGameFail/Root/GiftPar/Viewport/Content/ReviveGift", gift = page + "/Root/";
  Play(ThreeScrews(1, true), 15);
  TapScrew(4);
  game.WaitFor("UIGameFail/Root/Buttons/UIBtn_GiveUp");
  game.Wait(0.5);
  const auto cell = game.Find(page)->Get<Item_ReviveGift>();
  ASSERT_TRUE(cell);
  for (const auto& [pack, items] : {std::pair{1201, 2}, std::pair{1202, 3}, std::pair{1203, 3}}) {
    cell->Set(pack, false);
    game.Wait(0.2);
    const Rect coins = ScreenRectOf(*game.Find(gift + "Coin")), price = ScreenRectOf(*game.Find(gift + "UIBtn_Buy"));
    const std::vector<Ref<Node>> row = game.Find(gift + "Items")->Children();
    ASSERT_EQ(static_cast<int>(row.size()), items) << pack;
    for (const Ref<Node>& item : row) {
      const Rect shown = ScreenRectOf(*item);
      EXPECT_GE(shown.x, coins.XMax()) << pack << ": clear of the coins";
      EXPECT_LE(shown.XMax(), price.x) << pack << ": clear of the price";
      EXPECT_GT(shown.width, 0.6f * coins.width) << pack << ": and still big enough to read";
    }
  }
  UIManager::Instance().CloseWindow(SMUINameConst::UIWin_GameFail);
  game.WaitForGone("UIGameFail");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScrewLevelWindowsInALanguage,
                         testing::Values(std::pair{"en", "-60%"}, std::pair{"de", "-60\u00a0%"},
                                         std::pair{"ja", "60%オフ"}),
                         [](const auto& info) { return info.param.first; });

// The victory window closes up the row of the next obstacle once no obstacle is left to come: its buttons lie on its
// face, under the rewards, with no empty room between. Early on, with an obstacle to come, and past the last one.
class ScrewVictoryWindow : public ScrewLevelWindows, public testing::WithParamInterface<int> {};

TEST_P(ScrewVictoryWindow, ClosesUpWhatItDoesNotShowAndKeepsItsButtonsOnItsFace) {
  constexpr auto kWon = "UIGameVictory/Root/";
  const auto rect = [&](const std::string& path) { return ScreenRectOf(*game.Find(kWon + path)); };
  const float unit = UIRoot::Instance().GetScreenCanvasScale().y;
  const int passed = GetParam();
  Play(ThreeScrews(), passed);
  PastScrewNotices(game);
  for (const int id : {1, 2, 3}) TapScrew(id);
  game.WaitFor(std::string(kWon) + "Buttons/UIBtn_Continue");
  game.Wait(0.5);
  const bool next = passed == 0;
  ASSERT_EQ(game.Sees(std::string(kWon) + "NextObstacle"), next);
  const Rect face = rect("Frame"), rewards = rect("Rewards"), last = rect("Buttons/UIBtn_Continue");
  const bool video = game.Sees(std::string(kWon) + "Buttons/UIBtn_RvCoin");
  const Rect first = video ? rect("Buttons/UIBtn_RvCoin") : last;
  EXPECT_GE(last.y, face.y);
  if (video) EXPECT_LE(last.YMax(), first.y + 1);
  const float above = next ? rect("NextObstacle").y : rewards.y;
  EXPECT_GE(above, first.YMax() - 1);
  EXPECT_LT(above - first.YMax(), 60 * unit) << "no empty room over the buttons";
}

INSTANTIATE_TEST_SUITE_P(Passed, ScrewVictoryWindow, testing::Values(0, 30));

// Entering a level reports it, with the level's own step of the newcomer's funnel where there is one; a win reports
// the level's own win step and milestone where there are.
TEST_F(ScrewLevelWindows, EnteringAndWinningALevelReportItsOwnStepsWhereThereAreSome) {
  const struct {
    int level;
    std::vector<std::string> entered, won;
  } cases[] = {
      {12, {"SMGAME_EVENT_FTE_LEVEL12_ENTER", "smenter"}, {"SMGAME_EVENT_FTE_LEVEL12_WIN"}},
      {20, {"SMGAME_EVENT_FTE_LEVEL20_ENTER", "smenter"}, {"SMGAME_EVENT_FTE_LEVEL20_WIN", "SMGAME_EVENT_PASS_LV20"}},
      {21, {"smenter"}, {}},
      {30, {"smenter"}, {"SMGAME_EVENT_PASS_LV30"}},
  };
  // The game's events by name and the levels' results, queued since the last look.
  size_t seen = 0;
  const auto sent = [&seen] {
    std::vector<std::string> names;
    const std::vector<proto::BiEventVelmora> queued = Queued();
    for (size_t i = seen; i < queued.size(); ++i) {
      if (queued[i].has_game_event())
        names.push_back(proto::BiEventVelmora::GameEventType_Name(queued[i].game_event().game_event_type()));
      if (queued[i].has_level_info()) names.push_back(queued[i].level_info().level_result());
    }
    seen = queued.size();
    return names;
  };
  const auto steps = [](std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) {
      return name.find("_FTE_LEVEL") == std::string::npos && name.find("_PASS_LV") == std::string::npos;
    });
    return names;
  };
  bool heard = false;
  EventSubscriptions listening;
  listening.Add(EventEnum::OnLevelEnter, [&](const BaseEvent&) { heard = true; });
  for (const auto& [level, entered, won] : cases) {
    sent();
    heard = false;
    Play(ThreeScrews(), level - 1);
    EXPECT_EQ(sent(), entered) << level;
    EXPECT_TRUE(heard) << level;
    SendScrewEvent(ScrewMatchEventConst::GameWin);
    game.Step();
    EXPECT_EQ(steps(sent()), won) << level;
    Manager()->ExitGame(EGameBackToHomeType::None, false);
    game.Wait(0.5);
  }
}

// The screw pause has no Continue of its own: its close and the back key take the player back into the level, which
// takes taps again at once.
TEST_F(ScrewLevelWindows, ThePauseResumesByItsCloseAndByTheBackKey) {
  Play(ThreeScrews());
  int screw = 1;
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "the back key" : "the close");
    game.Tap("UIGame/Root/TopGroup/UIBtn_Setting");
    game.WaitFor("UIQuitGame/Root/UIBtn_Close");
    EXPECT_EQ(Level().CurGameState(), EGameState::Pause);
    if (byBackKey)
      game.Back();
    else
      game.Tap("UIQuitGame/Root/UIBtn_Close");
    game.WaitForGone("UIQuitGame");
    game.WaitUntil("the level resumed", [] { return Level().CurGameState() == EGameState::InGame; }, 1);
    TapScrew(screw);
    EXPECT_NE(Level().screws.at(screw)->ScrewPlaceType(), EScrewPlaceType::Panel) << "screw " << screw;
    ++screw;
  }
}

TEST_F(ScrewLevelWindows, ThePauseResumesOrQuitsAndTheSettlementReplaysForOneLife) {
  Play(ThreeScrews());
  EnergyModel& lives = EnergyModel::Instance();
  lives.SetEnergy(3);
  game.Tap("UIGame/Root/TopGroup/UIBtn_Setting");
  game.WaitFor("UIQuitGame/Root/UIBtn_Close");
  EXPECT_EQ(Level().CurGameState(), EGameState::Pause);
  EXPECT_EQ(game.TextOf("UIQuitGame/Root/Title"), "Level 1");
  const bool soundOff = SettingManager::Instance().SoundClose();
  game.Tap("UIQuitGame/Root/Switches/SoundButton");
  EXPECT_NE(SettingManager::Instance().SoundClose(), soundOff);
  game.Tap("UIQuitGame/Root/UIBtn_Close");
  game.WaitForGone("UIQuitGame");
  game.Wait(0.3);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  EXPECT_NE(SettingManager::Instance().SoundClose(), soundOff) << "the switch stays";

  game.Tap("UIGame/Root/TopGroup/UIBtn_Setting");
  game.Tap("UIQuitGame/Root/UIBtn_Quit");
  game.WaitFor("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay");
  EXPECT_TRUE(game.Sees("UISettlementInterrupt/Root/Buttons/UIBtn_Quit"));
  EXPECT_EQ(game.TextOf("UISettlementInterrupt/Root/Title"), "Leave the level?");
  EXPECT_TRUE(game.Sees("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay/Cost")) << "a life";
  EXPECT_LT(ScreenRectOf(*game.Find("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay/Text")).Center().x,
            ScreenRectOf(*game.Find("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay")).Center().x - 10)
      << "its word beside the price";
  // The game counts each level's entries: a replay is one more. The attempt's address may be the last one's again.
  const int entries = Manager()->GetLevelEnterTime(Manager()->GetCurLevel());
  game.Tap("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay");
  game.WaitForGone("UISettlementInterrupt");
  game.Wait(0.3);
  game.Wait(0.5);
  EXPECT_EQ(lives.EnergyNumber(), 2);
  ASSERT_NE(Manager()->InGameData(), nullptr);
  EXPECT_EQ(Manager()->GetLevelEnterTime(Manager()->GetCurLevel()), entries + 1) << "a new attempt";
  const std::vector<std::string> results = LevelResults();
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(std::vector(results.end() - 2, results.end()), (std::vector<std::string>{"smquit 1 0", "smenter 1 0"}))
      << "the quit attempt, then the replay entered";

  // While unlimited lives run, a replay costs none, and its button says so by showing no price.
  lives.AddEnergyUnlimitedTime(30 * 60'000, {});
  game.Tap("UIGame/Root/TopGroup/UIBtn_Setting");
  game.Tap("UIQuitGame/Root/UIBtn_Quit");
  game.WaitFor("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay");
  EXPECT_FALSE(game.Sees("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay/Cost"));
  EXPECT_FALSE(game.Sees("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay/Heart"));
  EXPECT_NEAR(ScreenRectOf(*game.Find("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay/Text")).Center().x,
              ScreenRectOf(*game.Find("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay")).Center().x, 1)
      << "its word alone, in the middle";
  game.Tap("UISettlementInterrupt/Root/Buttons/UIBtn_RePlay");
  game.WaitForGone("UISettlementInterrupt");
  game.Wait(0.5);
  EXPECT_EQ(lives.EnergyNumber(), 2) << "nothing spent";
}

class ScrewLevelVideos : public ScrewLevelWindows {
 protected:
  ScrewLevelVideos() : ScrewLevelWindows(true) {}

  // Wins a level of three screws and taps the victory's video once it can play; the coins held before.
  int TapTheVictoryVideo() {
    Play(ThreeScrews(), 30);
    for (const int screw : {1, 2, 3}) TapScrew(screw);
    game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_RvCoin");
    const int coins = Held(ResourceId::SMCoin);
    DriveAds::WaitForVideo(game);
    game.Tap("UIGameVictory/Root/Buttons/UIBtn_RvCoin");
    return coins;
  }

  // Watches the video the window's button offers to its end and claims what it pays.
  void WatchAndClaim(const std::string& button) {
    DriveAds::WaitForVideo(game);
    game.Tap(game.WaitFor(button));
    DriveAds::WatchToTheEnd(game);
    game.Tap(game.WaitFor("CommonGetReward/Button"));
    game.WaitForGone("CommonGetReward");
    game.Wait(0.5);
  }

  // The screw items a video paid, as "item amount passed-levels resource placement", oldest first.
  static std::vector<std::string> PaidByVideos() {
    std::vector<std::string> paid;
    for (const proto::BiEventVelmora& payload : Queued()) {
      if (!payload.has_item_change()) continue;
      const auto& change = payload.item_change();
      if (change.reason() != proto::BiEventVelmora::SMITEM_CHANGE_REASON_ADS) continue;
      paid.push_back(fmt::format("{} {:+} {} {} {}", proto::BiEventVelmora::Item_Name(change.item()), change.amount(),
                                 change.data1(), change.data2(), change.data3()));
    }
    return paid;
  }
};

// The booster popup offers the day's coin video first: it pays coins and the popup stays, now offering the booster's
// own video, which pays one booster and closes the popup.
TEST_F(ScrewLevelVideos, TheBoosterPopupsCoinVideoPaysAndStaysThenItsBoosterVideoPaysAndCloses) {
  constexpr auto kPopup = "UIPopItempurchases/Root/BGGroup/";
  UserData::Instance().SetRes(ResourceId::SMCoin, 0, {});
  UserData::Instance().SetRes(ResourceId::AddEmptyHole, 0, {});
  Play(ThreeScrews(), 5);
  DriveAds::WaitForVideo(game);
  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole");
  game.WaitFor(std::string(kPopup) + "UIBtn_Watch");
  EXPECT_EQ(game.TextOf(std::string(kPopup) + "UIBtn_Watch/Text"), "x50");

  WatchAndClaim(std::string(kPopup) + "UIBtn_Watch");
  EXPECT_EQ(Held(ResourceId::SMCoin), 50);
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 0);
  ASSERT_TRUE(IsOpen(SMUINameConst::UIPop_BuyItem)) << "the popup stays";
  EXPECT_EQ(Level().CurGameState(), EGameState::Pause);
  EXPECT_EQ(PaidByVideos(),
            (std::vector<std::string>{"ITEM_SCREW_COIN +50 5 2001 "
                                      "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_EMPTY_HOLE_COINS_SCREW"}));

  game.WaitUntil("the booster's video", [&] { return game.TextOf(std::string(kPopup) + "UIBtn_Watch/Text") == "x1"; });
  WatchAndClaim(std::string(kPopup) + "UIBtn_Watch");
  game.WaitForGone("UIPopItempurchases");
  game.Wait(0.3);
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 1);
  EXPECT_EQ(Held(ResourceId::SMCoin), 50) << "the coins only once";
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  const std::vector<std::string> paid = PaidByVideos();
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid.back(),
            "ITEM_SCREW_BOOST_ADD +1 5 601 MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_EMPTY_HOLE_SCREW");
}

// The fail window's coin video pays coins and the window stays, its video button now a revive that pays nothing.
TEST_F(ScrewLevelVideos, TheFailWindowsCoinVideoPaysAndStaysThenItsVideoRevives) {
  constexpr auto kButtons = "UIGameFail/Root/Buttons/";
  UserData::Instance().SetRes(ResourceId::SMCoin, 0, {});
  // The fail window offers videos from a few tile levels on.
  LevelGroupSystem::Instance().DebugJumpLevel(12);
  Play(ThreeScrews(1, true), 5);
  DriveAds::WaitForVideo(game);
  TapScrew(4);
  game.WaitFor(std::string(kButtons) + "UIBtn_Watch");
  EXPECT_EQ(game.TextOf(std::string(kButtons) + "UIBtn_Watch/Bonus/Text"), "x50");

  WatchAndClaim(std::string(kButtons) + "UIBtn_Watch");
  EXPECT_EQ(Held(ResourceId::SMCoin), 50);
  ASSERT_TRUE(IsOpen(SMUINameConst::UIWin_GameFail)) << "the window stays";
  EXPECT_EQ(Level().CurGameState(), EGameState::Fail);
  EXPECT_EQ(Level().reviveCount, 0);
  EXPECT_EQ(
      PaidByVideos(),
      (std::vector<std::string>{"ITEM_SCREW_COIN +50 5 2001 MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_COINS_SCREW"}));

  game.WaitUntil("the revive's video", [&] { return !game.Sees(std::string(kButtons) + "UIBtn_Watch/Bonus"); });
  DriveAds::WaitForVideo(game);
  game.Tap(std::string(kButtons) + "UIBtn_Watch");
  DriveAds::WatchToTheEnd(game);
  game.WaitForGone("UIGameFail");
  game.Wait(0.5);
  EXPECT_EQ(Level().reviveCount, 1);
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  EXPECT_EQ(Held(ResourceId::SMCoin), 50);
  EXPECT_EQ(PaidByVideos().size(), 1u) << "a revive pays nothing";
}

TEST_F(ScrewLevelVideos, AVictoryVideoClosedEarlyPaysNothingAndIsNoRewardedView) {
  const int coins = TapTheVictoryVideo();
  DriveAds::CloseEarly(game);
  game.WaitForGone("UIGameVictory");
  game.Wait(0.3);
  EXPECT_EQ(Held(ResourceId::SMCoin), coins);
  EXPECT_EQ(LevelResults().back(), "smpass 1 0");
}

TEST_F(ScrewLevelVideos, AWatchedVictoryVideoPaysTheCoinsAgainAndSaysSo) {
  const int coins = TapTheVictoryVideo();
  DriveAds::WatchToTheEnd(game);
  game.Wait(1.4);
  EXPECT_EQ(game.TextOf("UIGameVictory/Root/Rewards/Coin/Text"), "40") << "the ten coins have landed";
  game.WaitForGone("UIGameVictory");
  game.Wait(0.3);
  EXPECT_EQ(Held(ResourceId::SMCoin), coins + 20);
  EXPECT_EQ(LevelResults().back(), "smpass 2 20");
}

// The last screw settles the level as it leaves the finger: the boxes still fly out before the victory shows, and a
// booster, the pause or the back key pressed meanwhile has nothing left to do. Each control, with hole boosters held or
// none to sell (an empty button is the back key).
struct SettledTap {
  std::string_view name;
  std::string_view button;
  int holes;
};

void PrintTo(const SettledTap& tap, std::ostream* out) { *out << tap.name; }

class ScrewLevelSettled : public ScrewLevelWindows, public testing::WithParamInterface<SettledTap> {};

TEST_P(ScrewLevelSettled, ABoosterOrThePauseTappedAfterTheLastScrewIsNeitherSpentNorSold) {
  const auto [name, button, holes] = GetParam();
  UserData::Instance().SetRes(ResourceId::AddEmptyHole, holes, {});
  UserData::Instance().SetRes(ResourceId::Hammer, 1, {});
  Play(ThreeScrews(), 12);
  TapScrew(1);
  TapScrew(2);
  TapScrew(3, 0);
  if (button.empty()) {
    game.Back();
    game.Step();
  } else {
    game.Tap(fmt::format("{}/{}", kHud, button));
  }
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), holes);
  EXPECT_EQ(Level().emptyHoles.size(), 5u) << "no hole drilled";
  EXPECT_FALSE(IsOpen(SMUINameConst::UIPop_BuyItem)) << "nothing offered for sale";
  EXPECT_FALSE(Level().HasItemPlayType(EItemPlayType::Broken)) << "the hammer stays down";
  EXPECT_FALSE(IsOpen(SMUINameConst::UIPop_GameQuit)) << "no pause";
  EXPECT_EQ(Level().CurGameState(), EGameState::InGame);
  game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
  EXPECT_EQ(Held(ResourceId::Hammer), 1);
  EXPECT_EQ(Level().GetUseItemCount(ScrewBooster::kAddEmptyHole), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, ScrewLevelSettled,
                         testing::Values(SettledTap{"HeldHole", "UIContainer_Item/ItemBar/UIBtn_AddEmptyHole", 2},
                                         SettledTap{"HoleToBuy", "UIContainer_Item/ItemBar/UIBtn_AddEmptyHole", 0},
                                         SettledTap{"Hammer", "UIContainer_Item/ItemBar/UIBtn_Broken", 2},
                                         SettledTap{"Pause", "TopGroup/UIBtn_Setting", 2},
                                         SettledTap{"BackKey", "", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::ScrewScripts
