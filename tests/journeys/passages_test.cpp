#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "assets/core/path_manager.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/screw_play.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/frame_notes.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/tiles/m3_item_view.h"
#include "home/lobby/lobby_paths.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/audio/audio_engine.h"

// The way into a level and out of it: the world that is left stays whole on the screen until the next one is shown in
// its place, in the same frame. No frame between shows half of either, or nothing.
namespace velmora {
namespace {

// Of that colour, as a camera leaves the screen where nothing is drawn: black where there is none.
double ShareOf(const Bitmap& picture, Color32 colour = {}) {
  const auto same = std::ranges::count_if(picture.pixels, [colour](const Color32& pixel) {
    return pixel.r == colour.r && pixel.g == colour.g && pixel.b == colour.b;
  });
  return picture.pixels.empty() ? 1 : static_cast<double>(same) / static_cast<double>(picture.pixels.size());
}

// Looks at every frame drawn as the window would show it, from its making to its end.
class Frames {
 public:
  using Look = std::function<void(int frame, const Bitmap& picture)>;

  explicit Frames(Driver& game, Look look = {}) : _game(game), _look(std::move(look)) {
    _game.AfterEachFrame([this] {
      ++_count;
      const StatusType scene = SceneFsm::Instance().GetCurStatusTypeNewFunc();
      _passage += scene == StatusType::Transition;
      const Bitmap picture = Rendering::Screenshot();
      // Half or more of the screen with nothing drawn on it.
      if (ShareOf(picture) >= 0.5) _dark.push_back(fmt::format("{} ({})", _count, EnumName(scene)));
      if (_look) _look(_count, picture);
    });
  }
  ~Frames() { _game.AfterEachFrame(nullptr); }
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;

  int PassageFrames() const { return _passage; }
  const std::vector<std::string>& Dark() const { return _dark; }

 private:
  Driver& _game;
  Look _look;
  int _count = 0;
  int _passage = 0;
  std::vector<std::string> _dark;
};

bool AtHome() { return SceneFsm::Instance().IsInHome(); }

// The graphics driver, for the pictures of the frames.
DriveOptions Drawn(bool server = false) { return {.server = server, .blursRoom = true}; }

// Quit from the settings and the question after them, or won; both go back to the screw home from level 1.
struct ScrewWayHome {
  const char* name;
  void (*leave)(Driver& game);
};

void QuitFromTheSettings(Driver& game) {
  game.Tap(game.WaitFor("UIGame/Root/TopGroup/UIBtn_Setting"));
  game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
  game.WaitFor("UISettlementInterrupt/Root/Buttons/UIBtn_Quit");
  game.Wait(1);
}

void Win(Driver& game) {
  ASSERT_TRUE(WinScrewLevel(game, 1).won);
  game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
  game.Wait(1);
}

class ScrewPassageHome : public EngineTest, public testing::WithParamInterface<ScrewWayHome> {};

TEST_P(ScrewPassageHome, TheLevelStaysOnTheScreenUntilTheHomeTakesItsPlace) {
  Driver game(Drawn());
  game.EnterLobby();
  game.Wait(1.5);
  game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("level 1", [] { return PlayingScrewLevel() == 1; });
  PastScrewNotices(game);
  GetParam().leave(game);
  const std::string button = game.Sees("UIGameVictory") ? "UIGameVictory/Root/Buttons/UIBtn_Continue"
                                                        : "UISettlementInterrupt/Root/Buttons/UIBtn_Quit";
  {
    Frames frames(game);
    game.Tap(button);
    game.WaitUntil("the screw home", AtHome);
    game.Wait(0.3);
    EXPECT_GT(frames.PassageFrames(), 0);
    EXPECT_EQ(frames.Dark(), std::vector<std::string>{}) << "frames with half the screen black";
  }
  const ScrewScripts::ScrewMatchGameManager* manager = ScrewScripts::ScrewMatchGameManager::Instance();
  EXPECT_FALSE(manager && manager->GameScreen()) << "the level's board is left beneath the home";
  EXPECT_FALSE(game.Sees("UIGame/Root/TopGroup/UIBtn_Setting")) << "the level's display is left over the home";
}

INSTANTIATE_TEST_SUITE_P(, ScrewPassageHome,
                         testing::Values(ScrewWayHome{"Quit", QuitFromTheSettings}, ScrewWayHome{"Won", Win}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the homes' tune is read from.
std::string HomesTune() { return PathManager::AudioPath("BGM", GlobalConfigManager::Instance().GetSoundName(900)); }

// Whether the clip is playing as the music.
bool PlaysAsMusic(const AudioClipPtr& clip) {
  const Audio::AudioPtr audio = Audio::AudioManager::Instance().GetMusicAudio(clip);
  return audio && audio->Playing();
}

// The home's tune is playing at the screw home, goes while a screw level plays, which plays none, and plays again on
// the way home, read on another thread rather than in the frame that shows the home.
TEST(ScrewPassages, TheHomesTuneGoesWhileAScrewLevelPlaysAndComesBackWithTheHome) {
  Driver game(Drawn());
  game.EnterLobby();
  game.Wait(1.5);
  game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  const std::string tune = HomesTune();
  std::weak_ptr<AudioClip> atHome = ResourcesManager::Instance().LoadResource<AudioClip>(tune);
  ASSERT_TRUE(PlaysAsMusic(atHome.lock()));
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("level 1", [] { return PlayingScrewLevel() == 1; });
  PastScrewNotices(game);
  game.Wait(1.5);
  EXPECT_TRUE(atHome.expired()) << "the home's tune held through the screw level";

  QuitFromTheSettings(game);
  game.Tap("UISettlementInterrupt/Root/Buttons/UIBtn_Quit");
  game.WaitUntil("the screw home", AtHome);
  EXPECT_TRUE(ResourcesManager::Instance().IsBeingRead<AudioClip>(tune)) << "read in the frame that shows the home";
  game.Wait(0.5);
  EXPECT_TRUE(PlaysAsMusic(ResourcesManager::Instance().LoadResource<AudioClip>(tune)));
}

// A level won straight into the next, as levels 3 to 8 are: the next is built in the frame that the victory window
// closes in, and the screen holds the victory's last picture while the ground of the new board is drawn ahead, a band
// in each frame held; the level's first frame shows the board from there, rather than drawing it all itself.
TEST(ScrewPassages, ALevelWonIntoTheNextHoldsTheVictoryWhileTheNextBoardIsDrawnAhead) {
  constexpr int kWon = 4;
  // Each frame drawn as the window's would be.
  Driver game({.server = false, .blursRoom = true, .draws = true});
  game.EnterLobby();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(kWon - 1);
  game.Wait(1.5);
  game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  ASSERT_TRUE(WinScrewLevel(game, kWon).won);
  game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
  game.Wait(1);
  struct Seen {
    int level = 0;
    std::vector<std::string> notes;
    Bitmap picture;
  };
  std::vector<Seen> frames;
  FrameNotes::Listen(true);
  FrameNotes::Take();
  game.AfterEachFrame([&] {
    Seen& seen = frames.emplace_back(Seen{PlayingScrewLevel(), FrameNotes::Take()});
    seen.picture = Rendering::Screenshot();
    FrameNotes::Take();
  });
  game.Tap("UIGameVictory/Root/Buttons/UIBtn_Continue");
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == kWon + 1; });
  game.Wait(0.2);
  game.AfterEachFrame(nullptr);
  FrameNotes::Listen(false);
  const auto built = std::ranges::find(frames, kWon + 1, &Seen::level);
  ASSERT_TRUE(built != frames.begin() && frames.end() - built > Rendering::kGroundBands);
  const auto notes = [](const Seen& seen) { return fmt::format("{}", fmt::join(seen.notes, "; ")); };
  const auto noted = [](const Seen& seen, std::string_view part) {
    return std::ranges::any_of(seen.notes,
                               [&](const std::string& note) { return note.find(part) != std::string::npos; });
  };
  for (auto held = built; held != built + Rendering::kGroundBands; ++held) {
    SCOPED_TRACE(held - built);
    EXPECT_TRUE(held->picture.pixels == std::prev(built)->picture.pixels) << "the victory's last picture held";
    EXPECT_TRUE(noted(*held, "drawn ahead")) << notes(*held);
  }
  const Seen& first = built[Rendering::kGroundBands];
  EXPECT_FALSE(first.picture.pixels == std::prev(built)->picture.pixels) << "the level shows";
  EXPECT_TRUE(noted(first, "ground shown")) << notes(first);
  EXPECT_FALSE(noted(first, "ground kept anew")) << notes(first);
}

// The tiles of the board that are in sight.
int TilesInSight() {
  int tiles = 0;
  for (const Ref<Node>& node : NodeSearch::AllVisible()) tiles += static_cast<bool>(node->Get<M3ItemView>());
  return tiles;
}

using TilePassages = EngineTest;

// The bars above and below the board: the pause button and the level's name, and the props.
constexpr std::string_view kBars[] = {"UIGameMain/Root/TopGroup/StopButton", "UIGameMain/Root/TopGroup/LevelInfoText",
                                      "UIGameMain/Root/BottomGroup/ButtonsGroup/Buttons"};

// Whether some of what the path names shows on the screen.
bool InSight(std::string_view path) {
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  return std::ranges::any_of(NodeSearch::Matching(path),
                             [&](const Ref<Node>& node) { return NodeSearch::ScreenArea(*node).Overlaps(screen); });
}

// A level left for the home before its end, given up once its tray is full or quit from the pause, up to the question
// whose Exit leads home.
struct TileWayHome {
  const char* name;
  void (*leave)(Driver& game);
};

void PrintTo(const TileWayHome& way, std::ostream* out) { *out << way.name; }

void GiveUpAFullTray(Driver& game) {
  LoseLevel(game);
  game.Tap("UIRevive/GroupButton/ButtonClose");
}

void QuitFromThePause(Driver& game) {
  game.Back();
  game.Tap("UIPopupPause/ButtonHome");
}

// The tray's wooden frame: faded out, it leaves the tiles that it holds in the air.
float TrayFrameAlpha(Driver& game) {
  const Ref<Node> frame = game.Find("Tray/CollectionBanner0");
  const auto sprite = frame ? frame->Get<SpriteRenderer>() : nullptr;
  return sprite ? sprite->Alpha() : 0;
}

// Where each of the bars stands on the screen, empty for one out of sight.
std::vector<std::vector<Rect>> BarAreas() {
  std::vector<std::vector<Rect>> areas;
  for (const std::string_view bar : kBars) {
    std::vector<Rect>& shown = areas.emplace_back();
    for (const Ref<Node>& node : NodeSearch::Matching(bar)) shown.push_back(NodeSearch::ScreenArea(*node));
  }
  return areas;
}

class TilePassageHome : public EngineTest, public testing::WithParamInterface<TileWayHome> {};

// The level stands still through the passage, as it was left: its tiles, the tray that holds them and its bars, where
// they were, until the home takes the place of all of them in one frame.
TEST_P(TilePassageHome, TheLevelStaysStillAndWholeUntilTheHomeTakesItsPlace) {
  Driver game(Drawn());
  game.EnterLobby();
  EnterLevel(game, 12);
  WaitForBoard(game);
  GetParam().leave(game);
  game.WaitFor("UIGameFailed/ExitButton");
  game.Wait(1);
  const int tiles = TilesInSight();
  const std::vector<std::vector<Rect>> bars = BarAreas();
  ASSERT_GT(tiles, 0);
  ASSERT_TRUE(std::ranges::all_of(kBars, InSight)) << "the bars are in sight under the question";
  ASSERT_EQ(TrayFrameAlpha(game), 1);
  std::vector<std::string> changed;
  {
    Frames frames(game, [&](int frame, const Bitmap&) {
      if (SceneFsm::Instance().GetCurStatusTypeNewFunc() != StatusType::Transition) return;
      if (const int shown = TilesInSight(); shown != tiles)
        changed.push_back(fmt::format("{}: {} of the {} tiles", frame, shown, tiles));
      if (const float alpha = TrayFrameAlpha(game); alpha != 1)
        changed.push_back(fmt::format("{}: the tray's frame at {:.2f}", frame, alpha));
      const std::vector<std::vector<Rect>> now = BarAreas();
      for (size_t bar = 0; bar < now.size(); ++bar) {
        if (now[bar] == bars[bar]) continue;
        const float rise = now[bar].empty() || bars[bar].empty() ? NAN : now[bar][0].y - bars[bar][0].y;
        changed.push_back(fmt::format("{}: {} moved {:+.0f} px", frame, kBars[bar], rise));
      }
    });
    game.Tap("UIGameFailed/ExitButton");
    game.WaitUntil("the home", AtHome);
    game.Wait(0.3);
    EXPECT_GT(frames.PassageFrames(), 0);
    EXPECT_EQ(frames.Dark(), std::vector<std::string>{}) << "frames with half the screen black";
  }
  EXPECT_EQ(changed, std::vector<std::string>{}) << "frames of the passage that show the level otherwise than left";
  EXPECT_FALSE(M3GameManager::HasInstance()) << "the level's board is left beneath the home";
}

INSTANTIATE_TEST_SUITE_P(, TilePassageHome,
                         testing::Values(TileWayHome{"Lost", GiveUpAFullTray}, TileWayHome{"Quit", QuitFromThePause}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TilePassages, TheHomeStaysWholeOnTheScreenUntilTheLevelTakesItsPlace) {
  Driver game(Drawn());
  game.EnterLobby();
  game.Wait(1.5);
  Frames frames(game);
  game.Tap(LobbyPaths::kPlay);
  game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
  game.Wait(0.3);
  EXPECT_GT(frames.PassageFrames(), 0);
  EXPECT_EQ(frames.Dark(), std::vector<std::string>{}) << "frames with half the screen black";
}

// The level's tunes are read on another thread through the passage, and taken as the level comes and plays one: no
// frame of the passage waits for that thread.
TEST_F(TilePassages, TheLevelsMusicIsReadThroughThePassageAndTakenAsTheLevelComes) {
  Driver game(Drawn());
  game.EnterLobby();
  game.Wait(1.5);
  std::vector<std::string> tunes;
  for (const int music : LevelDataModel::Instance().MusicIds())
    tunes.push_back(PathManager::AudioPath("BGM", GlobalConfigManager::Instance().GetSoundName(music)));
  ASSERT_FALSE(tunes.empty());
  const auto beingRead = [&] {
    return std::ranges::count_if(
        tunes, [](const std::string& tune) { return ResourcesManager::Instance().IsBeingRead<AudioClip>(tune); });
  };
  std::vector<std::string> passage;
  Frames frames(game, [&](int frame, const Bitmap&) {
    if (SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::Transition)
      passage.push_back(fmt::format("{}: {} of {} being read", frame, beingRead(), tunes.size()));
  });
  game.Tap(LobbyPaths::kPlay);
  game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
  ASSERT_GE(passage.size(), 5u);
  const std::string all = fmt::format("{} of {} being read", tunes.size(), tunes.size());
  for (const std::string& frame : passage) EXPECT_TRUE(frame.ends_with(all)) << frame;
  EXPECT_EQ(beingRead(), 0) << "taken as the level came";
}

// The level's first frame shows its board, dressed, and its bars come in from out of sight as the level is laid: none
// of them shows first where it will rest and then leaves for its way in.
TEST_F(TilePassages, ALevelsFirstFramesShowItsBoardAndItsBarsComeInFromOutOfSight) {
  Driver game(Drawn());
  game.EnterLobby();
  game.Wait(1.5);
  std::vector<int> bare;
  std::vector<std::string> shownEarly;
  std::set<std::string_view> shown;
  int levelFrames = 0;
  Frames frames(game, [&](int frame, const Bitmap& picture) {
    if (SceneFsm::Instance().GetCurrSceneType() != StatusType::Game) return;
    ++levelFrames;
    // The colour of the board's camera, over which its backdrop is drawn.
    const Color colour = M3GameManager::Instance().sceneCameras->BackgroundColor();
    const auto byte = [](float channel) { return static_cast<uint8_t>(std::lround(channel * 255)); };
    if (ShareOf(picture, {byte(colour.r), byte(colour.g), byte(colour.b)}) >= 0.5) bare.push_back(frame);
    for (const std::string_view bar : kBars) {
      if (InSight(bar)) {
        shown.insert(bar);
      } else if (shown.contains(bar)) {
        shownEarly.push_back(fmt::format("{} ({})", frame, bar));
      }
    }
  });
  game.Tap(LobbyPaths::kPlay);
  game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
  game.Wait(1);
  ASSERT_GT(levelFrames, 0);
  EXPECT_EQ(bare, std::vector<int>{}) << "frames of the level with half the screen the bare colour of its camera";
  EXPECT_TRUE(shown.contains(kBars[0]) && shown.contains(kBars[1])) << "the pause button and the level's name came in";
  EXPECT_EQ(shownEarly, std::vector<std::string>{}) << "bars that left the screen after they had shown";
}

// A level won leaves its bars away through the passage home, as its end took them: the way home tells of the end once
// more, which must not bring them back.
TEST_F(TilePassages, ALevelWonKeepsItsBarsAwayUntilTheHomeTakesItsPlace) {
  Driver game(Drawn());
  game.EnterLobby();
  EnterLevel(game, 12);
  WaitForBoard(game);
  ASSERT_TRUE(std::ranges::all_of(kBars, InSight)) << "the bars, the props among them, are in sight in play";
  SolveLevel(game);
  game.WaitFor("UIGameVictory/ContinueButton");
  game.Wait(2);
  ASSERT_FALSE(std::ranges::any_of(kBars, InSight)) << "the bars are away under the win";
  std::vector<std::string> back;
  Frames frames(game, [&](int frame, const Bitmap&) {
    for (const std::string_view bar : kBars) {
      if (InSight(bar)) back.push_back(fmt::format("{} ({})", frame, bar));
    }
  });
  game.Tap("UIGameVictory/ContinueButton");
  game.WaitUntil("the home", AtHome);
  game.Wait(0.3);
  EXPECT_GT(frames.PassageFrames(), 0);
  EXPECT_EQ(frames.Dark(), std::vector<std::string>{}) << "frames with half the screen black";
  EXPECT_EQ(back, std::vector<std::string>{}) << "frames that show the level's bars again";
}

// The care level's content comes from the server.
using CarePassages = EngineTest;

TEST_F(CarePassages, TheHomeAndTheLevelEachStayOnTheScreenUntilTheOtherTakesItsPlace) {
  Driver game(Drawn(/*server=*/true));
  game.EnterLobby();
  ASSERT_TRUE(FetchAsmrLevel(game, 1));
  SetAsmrProgress(1, 0);
  {
    Frames frames(game);
    ASMR::Model::Instance().EnterAsmrGame(1);
    game.WaitUntil("the care level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Asmr; });
    game.Wait(0.3);
    EXPECT_GT(frames.PassageFrames(), 0);
    EXPECT_EQ(frames.Dark(), std::vector<std::string>{}) << "frames on the way in with half the screen black";
  }
  ASSERT_TRUE(PlayRunningAsmrLevel(game).finished);
  game.WaitFor("UIGameSuccess/BtQuit", Driver::kPatience);
  game.Wait(1);
  Frames frames(game);
  game.Tap("UIGameSuccess/BtQuit");
  game.WaitUntil("the home", AtHome);
  game.Wait(0.3);
  EXPECT_GT(frames.PassageFrames(), 0);
  EXPECT_EQ(frames.Dark(), std::vector<std::string>{}) << "frames on the way home with half the screen black";
  EXPECT_EQ(ASMR::Model::Instance().RunningLevel(), nullptr) << "the care level is left beneath the home";
}

// The home's tune, some megabytes decoded, goes while a care visit plays tunes of its own, and plays again on the way
// home, read on another thread through the home's first frames rather than in the frame that shows the home.
TEST_F(CarePassages, TheHomesTuneGoesWhileTheCareLevelPlaysAndComesBackWithTheHome) {
  Driver game(Drawn(/*server=*/true));
  game.EnterLobby();
  ASSERT_TRUE(FetchAsmrLevel(game, 1));
  SetAsmrProgress(1, 0);
  const std::string tune = HomesTune();
  std::weak_ptr<AudioClip> atHome = ResourcesManager::Instance().LoadResource<AudioClip>(tune);
  ASSERT_TRUE(PlaysAsMusic(atHome.lock()));
  ASMR::Model::Instance().EnterAsmrGame(1);
  game.WaitUntil("the care level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Asmr; });
  game.Wait(1.5);
  EXPECT_TRUE(atHome.expired()) << "the home's tune held through the care level";

  ASSERT_TRUE(PlayRunningAsmrLevel(game).finished);
  game.Tap("UIGameSuccess/BtQuit", Driver::kPatience);
  game.WaitUntil("the home", AtHome);
  EXPECT_TRUE(ResourcesManager::Instance().IsBeingRead<AudioClip>(tune)) << "read in the frame that shows the home";
  game.Wait(0.5);
  EXPECT_TRUE(PlaysAsMusic(ResourcesManager::Instance().LoadResource<AudioClip>(tune)));
}

// The 3D lobby whole: its island, its level button, its bar and the home's tabs, on the home's page, which is moved
// aside, out of sight, while a 3D level shows.
bool ThreeDLobbyWhole() {
  return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby) && InSight("LobbyCamera") &&
         InSight("UIMain/Root/LevelButton") && InSight("UIItemTop/Root/Top/LayoutLeft/Left1") &&
         InSight(LobbyPaths::kTripleMatchTabSelected);
}

// A 3D level whole: its box and its display, and nothing of the home.
bool ThreeDLevelWhole() {
  return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatch) && RcSystem::LevelCtl && InSight("UITMatchMain") &&
         !InSight(LobbyPaths::kTripleMatchTabSelected) && !InSight("UIMain/Root/LevelButton");
}

// The frames that show neither world whole: a world that stands still on the screen shows the frame before again.
class TornFrames {
 public:
  explicit TornFrames(Driver& game) : _game(game) {
    _last = Rendering::Screenshot();
    _game.AfterEachFrame([this] {
      ++_count;
      Bitmap shot = Rendering::Screenshot();
      const bool still = shot.width == _last.width && shot.height == _last.height && shot.pixels == _last.pixels;
      if (!still && !ThreeDLobbyWhole() && !ThreeDLevelWhole())
        _torn.push_back(fmt::format("{} ({})", _count, EnumName(SceneFsm::Instance().GetCurStatusTypeNewFunc())));
      _last = std::move(shot);
    });
  }
  ~TornFrames() { _game.AfterEachFrame(nullptr); }
  TornFrames(const TornFrames&) = delete;
  TornFrames& operator=(const TornFrames&) = delete;

  const std::vector<std::string>& Torn() const { return _torn; }

 private:
  Driver& _game;
  Bitmap _last;
  int _count = 0;
  std::vector<std::string> _torn;
};

// A 3D level ended three ways, each with the window whose button leads to the lobby; the button is given.
struct ThreeDEnd {
  const char* name;
  std::string (*end)(Driver& game);
};

std::string WinThreeD(Driver& game) {
  TMatchPlayer::SolveLevel(game);
  return "UISettlementSuccess/Root/PlayButton";
}

std::string GiveUpFromThePause(Driver& game) {
  game.Back();
  game.Tap("UISuspend/Root/RT/BtQuit", 5);
  game.Tap("UISettlementInterrupt/Root/QuitButton", 5);
  return "UISettlementFail/Root/BGGroup/CloseButton";
}

std::string RunOutOfTime(Driver& game) {
  RcSystem::LevelCtl->LevelData().LastTimes = 0.5f;
  game.Tap("UISettlementTimeout/Root/Root2/layout2/BGL_ReplaceDiff/Top/CloseButton", 5);
  game.Tap("UISettlementInterrupt/Root/QuitButton", 5);
  return "UISettlementFail/Root/BGGroup/CloseButton";
}

class ThreeDPassageHome : public EngineTest, public testing::WithParamInterface<ThreeDEnd> {};

TEST_P(ThreeDPassageHome, TheLevelStaysOnTheScreenUntilTheLobbyTakesItsPlaceWhole) {
  Driver game(Drawn());
  game.EnterLobby();
  TMatchLobby::Enter(game, 3);
  TMatchLobby::StartALevel(game);
  const std::string button = GetParam().end(game);
  game.WaitFor(button, 10);
  game.Wait(1);
  TornFrames frames(game);
  game.Tap(button);
  game.WaitUntil("the lobby",
                 [] { return SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::BackHomeFromTM; });
  game.Wait(0.3);
  EXPECT_EQ(frames.Torn(), std::vector<std::string>{}) << "frames of neither the level nor the lobby whole";
  EXPECT_TRUE(ThreeDLobbyWhole());
}

INSTANTIATE_TEST_SUITE_P(, ThreeDPassageHome,
                         testing::Values(ThreeDEnd{"Won", WinThreeD}, ThreeDEnd{"GivenUp", GiveUpFromThePause},
                                         ThreeDEnd{"TimedOut", RunOutOfTime}),
                         [](const auto& info) { return std::string(info.param.name); });

using ThreeDPassages = EngineTest;

// A second after what stands is shown, `tap` starts a level: every frame until its play shows what stood or the level,
// whole, and the level stands whole once in play.
void ExpectTheLevelToTakeThePlaceWhole(Driver& game, const char* tap, const char* torn) {
  game.Wait(1);
  TornFrames frames(game);
  game.Tap(tap);
  game.WaitUntil("the level's play", TMatchLobby::InLevelPlay, 15);
  game.Wait(0.3);
  EXPECT_EQ(frames.Torn(), std::vector<std::string>{}) << torn;
  EXPECT_TRUE(ThreeDLevelWhole());
}

TEST_F(ThreeDPassages, TheLobbyStaysOnTheScreenUntilTheLevelTakesItsPlaceWhole) {
  constexpr auto kPlay = "UILevelPreparation/Root/Root1/PlayButton";
  Driver game(Drawn());
  game.EnterLobby();
  TMatchLobby::Enter(game, 3);
  game.Tap("UIMain/Root/LevelButton");
  game.WaitFor(kPlay);
  ExpectTheLevelToTakeThePlaceWhole(game, kPlay, "frames of neither the lobby nor the level whole");
}

TEST_F(ThreeDPassages, ALevelPlayedAgainStaysOnTheScreenUntilItsNewStartTakesItsPlace) {
  constexpr auto kRetry = "UISettlementFail/Root/PlayButton";
  Driver game(Drawn());
  game.EnterLobby();
  TMatchLobby::Enter(game, 3);
  TMatchLobby::StartALevel(game);
  game.WaitFor(GiveUpFromThePause(game), 10);
  ExpectTheLevelToTakeThePlaceWhole(game, kRetry, "frames of neither the level left nor the new one whole");
}

// The home's tune plays in the 3D lobby, goes while a 3D level plays its own, and plays again in the lobby that the
// level leads back to, read on another thread rather than in the frame that shows the lobby.
TEST_F(ThreeDPassages, TheHomesTuneGoesWhileALevelPlaysAndComesBackWithTheLobby) {
  Driver game(Drawn());
  game.EnterLobby();
  TMatchLobby::Enter(game, 3);
  const std::string tune = HomesTune();
  std::weak_ptr<AudioClip> inLobby = ResourcesManager::Instance().LoadResource<AudioClip>(tune);
  ASSERT_TRUE(PlaysAsMusic(inLobby.lock()));
  TMatchLobby::StartALevel(game);
  game.Wait(1.5);
  EXPECT_TRUE(inLobby.expired()) << "the home's tune held through the 3D level";

  const std::string button = WinThreeD(game);
  game.WaitFor(button, 10);
  game.Wait(1);
  game.Tap(button);
  game.WaitUntil("the lobby",
                 [] { return SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::BackHomeFromTM; });
  EXPECT_TRUE(ResourcesManager::Instance().IsBeingRead<AudioClip>(tune)) << "read in the frame that shows the lobby";
  game.Wait(0.5);
  EXPECT_TRUE(PlaysAsMusic(ResourcesManager::Instance().LoadResource<AudioClip>(tune)));
}

}  // namespace
}  // namespace velmora
