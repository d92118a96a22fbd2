#include "drive/monkey.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/guide/guide_kinds.h"
#include "app/guide/guide_sub_system.h"
#include "drive/asmr_play.h"
#include "drive/tm_lobby.h"
#include "engine/canvas/selectable.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/shaped_text.h"
#include "engine/text/text_style.h"
#include "home/lobby/lobby_paths.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

class MonkeyWithSeed : public testing::TestWithParam<int> {};

// A failure repeats with: velmora-drive monkey --seed N
TEST_P(MonkeyWithSeed, BreaksNothing) {
  Driver game({.seed = GetParam()});
  EXPECT_EQ(Monkey(game, GetParam()).Play(10000).value_or(""), "");
}

INSTANTIATE_TEST_SUITE_P(Journeys, MonkeyWithSeed, testing::Values(1, 2, 3));

struct KeptMode {
  MonkeyMode mode;
  const char* name;
  // How far the mode's own levels got, and how far they must get.
  int (*progress)();
  int atLeast;
  // Where the player already is when it starts, if not at the beginning.
  void (*before)() = nullptr;

  friend void PrintTo(const KeptMode& kept, std::ostream* out) { *out << kept.name; }
};

class MonkeyInAMode : public testing::TestWithParam<KeptMode> {};

// From the lobby, it finds its way into the mode's levels and gets on in them.
TEST_P(MonkeyInAMode, FindsItsWayIntoTheModesLevelsAndBreaksNothing) {
  constexpr int kSeed = 5;
  Driver game({.seed = kSeed});
  game.EnterLobby();
  if (GetParam().before) GetParam().before();
  Monkey monkey(game, kSeed, GetParam().mode);
  EXPECT_EQ(monkey.PlayOn(12000).value_or(""), "");
  EXPECT_GE(GetParam().progress(), GetParam().atLeast) << monkey.Summary();
}

INSTANTIATE_TEST_SUITE_P(Journeys, MonkeyInAMode,
                         testing::Values(KeptMode{MonkeyMode::Screw, "Screw", &ScrewLevel, 3},
                                         KeptMode{MonkeyMode::TripleMatch, "TripleMatch",
                                                  [] { return RcModel::Instance().GetMainLevel(); }, 3},
                                         // From a new profile: tile levels first, until the care game opens.
                                         KeptMode{MonkeyMode::Care, "CareFromANewProfile", &CareLevelsFinished, 1},
                                         // From the tile levels that open the care game: the way to them is the
                                         // tile monkey's to check.
                                         KeptMode{MonkeyMode::Care, "Care", &CareLevelsFinished, 1,
                                                  [] {
                                                    const auto row = ASMR::Model::Instance().GetLevelConfig(1);
                                                    SetAsmrProgress(row->UnlockLevelID, 0);
                                                  }},
                                         // The list's first level, once the creatures are cared for and it is open.
                                         KeptMode{MonkeyMode::Care, "CareAfterTheCreatures", &CareLevelsFinished,
                                                  ASMR::Model::CREATURE_LEVELS + 1,
                                                  [] {
                                                    const auto row = ASMR::Model::Instance().GetLevelConfig(
                                                        ASMR::Model::CREATURE_LEVELS + 1);
                                                    SetAsmrProgress(row->UnlockLevelID, ASMR::Model::CREATURE_LEVELS);
                                                  }}),
                         [](const auto& info) { return info.param.name; });

// A run that draws each frame as a window would, and the frames compared that must be among those it draws again with
// nothing kept.
struct ComparedRun {
  const char* name;
  int seed;
  int frames;
  // Where the player already is when it starts, if not at the beginning.
  void (*before)(Driver& game) = nullptr;
  bool withLayer = false;
  bool withKeptSolids = false;
  bool overGround = false;

  friend void PrintTo(const ComparedRun& run, std::ostream* out) { *out << run.name; }
};

class MonkeyDrawing : public testing::TestWithParam<ComparedRun> {};

// The frames that it draws again with nothing kept look the same as it drew them with what was kept.
TEST_P(MonkeyDrawing, FindsEveryFrameDrawnWithWhatWasKeptAsItIsDrawnAfresh) {
  const ComparedRun& run = GetParam();
  Driver game({.seed = run.seed, .draws = true});
  if (run.before) {
    game.EnterLobby();
    run.before(game);
  }
  Monkey monkey(game, run.seed, MonkeyMode::TripleMatch);
  monkey.ComparePicturesEvery(5);
  EXPECT_EQ((run.before ? monkey.PlayOn(run.frames) : monkey.Play(run.frames)).value_or(""), "");
  const Monkey::Comparisons compared = monkey.PicturesCompared();
  if (run.withLayer) EXPECT_GT(compared.withLayer, 0) << "a kept layer of windows\n" << monkey.Summary();
  if (run.withKeptSolids) EXPECT_GT(compared.withKeptSolids, 0) << "the 3D kept picture\n" << monkey.Summary();
  if (run.overGround) EXPECT_GT(compared.overGround, 0) << "the ground\n" << monkey.Summary();
}

INSTANTIATE_TEST_SUITE_P(Journeys, MonkeyDrawing,
                         testing::Values(
                             // Windows over the lobby and the levels, shown from their kept layer where what lies
                             // beneath them changes over much of the screen.
                             ComparedRun{.name = "TheThreeDModeFromANewProfile",
                                         .seed = 16,
                                         .frames = 2500,
                                         .withLayer = true,
                                         .withKeptSolids = true,
                                         .overGround = true},
                             // A level's own frames from its kept picture, and the window over its still things shown
                             // over the ground that holds them.
                             ComparedRun{.name = "ThreeDLevel",
                                         .seed = 6,
                                         .frames = 900,
                                         .before =
                                             [](Driver& game) {
                                               TMatchLobby::Enter(game, 3);
                                               TMatchLobby::StartALevel(game);
                                             },
                                         .withKeptSolids = true,
                                         .overGround = true}),
                         [](const auto& info) { return info.param.name; });

// A frame drawn with what was kept is drawn by the same programs from the same shapes as it drawn afresh: a step in
// one pixel is something kept that should have changed, wherever it lies and in whichever colour.
TEST(MonkeyComparing, TakesAStepInOnePixelForAFrameApart) {
  const Bitmap fresh(8, 4, {40, 90, 200, 255});
  EXPECT_EQ(FrameApart(fresh, fresh), std::nullopt);
  struct Apart {
    std::vector<std::pair<int, int>> pixels;
    Color32 kept;
    const char* says;
  };
  for (const Apart& apart :
       {Apart{{{7, 3}}, {41, 90, 200, 255}, "1 pixel by up to 1 step, from (7, 3) to (7, 3)"},
        Apart{{{0, 0}}, {40, 90, 199, 255}, "1 pixel by up to 1 step, from (0, 0) to (0, 0)"},
        Apart{{{2, 1}, {5, 2}}, {40, 107, 200, 255}, "2 pixels by up to 17 steps, from (2, 1) to (5, 2)"}}) {
    Bitmap kept = fresh;
    for (const auto [x, y] : apart.pixels) kept.At(x, y) = apart.kept;
    EXPECT_THAT(FrameApart(kept, fresh), testing::Optional(testing::HasSubstr(apart.says)));
  }
}

// A run that compared no frame has checked none, and fails: here each of its frames is under a held screen, which draws
// nothing to compare. Played on past the hold, it compares and passes.
TEST(MonkeyComparing, FailsARunThatComparedNoFrame) {
  Driver game({.seed = 1, .draws = true});
  game.EnterLobby();
  Monkey monkey(game, 1);
  monkey.ComparePicturesEvery(5);
  Rendering::HoldScreen();
  EXPECT_THAT(monkey.PlayOn(1), testing::Optional(testing::HasSubstr("no frame was compared")));
  EXPECT_EQ(monkey.PlayOn(120).value_or(""), "");
  EXPECT_GT(monkey.PicturesCompared().frames, 0);
}

// Its lines of memory say what the heap holds live, below what the process has resident, in a checked build as well,
// whose sanitizer serves the heap itself.
TEST(Monkey, ReportsTheHeapsLiveBlocks) {
  Driver game({.seed = 1});
  game.EnterLobby();
  Monkey monkey(game, 1);
  std::ostringstream memory;
  monkey.WriteMemoryTo(&memory, 60);
  ASSERT_EQ(monkey.PlayOn(120).value_or(""), "");
  std::smatch reading;
  const std::string lines = memory.str();
  ASSERT_TRUE(std::regex_search(lines, reading, std::regex("resident (\\d+) MB.*small blocks (\\d+) MB"))) << lines;
  EXPECT_GT(std::stoi(reading[2]), 0) << lines;
  EXPECT_LT(std::stoi(reading[2]), std::stoi(reading[1])) << lines;
}

// Stepped without drawing, as the monkey's long runs are, the driver does with new letters what a drawn frame does: it
// hands each one's picture to the renderer, so that none waits in memory for its page, and starts the pages afresh
// once they are crowded.
class UndrawnLetters : public testing::Test {
 protected:
  UndrawnLetters() {
    game.EnterLobby();
    // As the first photograph of the room, on the way into a level, opens it.
    GpuDevice::Instance();
  }

  static Texture* PageOfANewLetter(int pixelsPerEm) {
    const ShapedText::Glyph letter = ShapedText::Of("M", {})->glyphs.at(0);
    return GlyphAtlas::Instance().Get(*letter.face, letter.id, static_cast<float>(pixelsPerEm), 0).page;
  }

  Driver game{{.server = false}};
};

TEST_F(UndrawnLetters, ReachTheRendererAsTheFrameEnds) {
  const GlyphAtlas& atlas = GlyphAtlas::Instance();
  const int generation = atlas.Generation();
  // Sizes that nothing in the lobby shows.
  const std::vector pages{PageOfANewLetter(97), PageOfANewLetter(131)};
  for (const Texture* page : pages) {
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(GpuDevice::Holds(*page)) << "a letter handed over before the frame's end";
  }
  game.Step();
  ASSERT_EQ(atlas.Generation(), generation);
  for (const Texture* page : pages) EXPECT_TRUE(GpuDevice::Holds(*page)) << "a letter waits for its page";
}

TEST_F(UndrawnLetters, StartTheirPagesAfreshOnceCrowded) {
  constexpr size_t kMostPages = 12;
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  const int generation = atlas.Generation();
  // A letter this large takes a row to itself, a few rows a page.
  for (int size = 300; atlas.PageCount() <= kMostPages && size < 900; size += 4) PageOfANewLetter(size);
  ASSERT_GT(atlas.PageCount(), kMostPages);
  game.Step();
  EXPECT_EQ(atlas.Generation(), generation + 1);
  EXPECT_EQ(atlas.PageCount(), 0);
}

// Each run in a process of its own, on a data folder of its own, as two runs of the program would be.
std::string MovesOfARun(int seed, int frames, const std::filesystem::path& folder) {
  const std::filesystem::path moves = folder / "moves";
  const auto run = [&] {
    Driver game({.data = folder / "data", .seed = seed, .serverRemembers = false});
    Monkey monkey(game, seed);
    std::ofstream out(moves);
    monkey.WriteMovesTo(&out);
    monkey.Play(frames);
    out << fmt::format("path {:016x}\n", monkey.PathDigest());
    out.close();
    _exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
  std::ostringstream text;
  text << std::ifstream(moves).rdbuf();
  return text.str();
}

TEST(Monkey, ASeedPlaysTheSameMovesInTheSameFramesEveryTime) {
  constexpr int kFrames = 6000;
  const std::filesystem::path folder = TestFolder() / "monkey-twice";
  const std::string first = MovesOfARun(4, kFrames, folder / "first");
  // The machine's clock has moved on by the second run, and its threads run to another pace.
  sleep(2);
  const std::string second = MovesOfARun(4, kFrames, folder / "second");
  std::filesystem::remove_all(folder);
  ASSERT_GT(std::ranges::count(first, '\n'), 50) << first;
  EXPECT_EQ(first, second);
}

// The lobby's guide to Play, over a Play that answers or one that is switched off. Off, every tap lands on the guide's
// mask or on a button that does nothing.
class MonkeyUnderAGuide : public testing::TestWithParam<bool> {};

TEST_P(MonkeyUnderAGuide, StopsOnlyWhenItCannotGetToWhatTheGuidePointsAt) {
  const bool switchedOff = GetParam();
  Driver game({.seed = 4});
  game.EnterLobby();
  StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove("GUIDE_60");
  const Ref<Node> play = game.WaitFor(LobbyPaths::kPlay);
  play->Require<Selectable>()->SetInteractable(!switchedOff);
  GuideSubSystem::Instance().Trigger(GuideTrigger::TileLevelBtn);
  game.WaitFor("UIGuidePortrait");

  const std::string fault = Monkey(game, 4).PlayOn(2 * 3600).value_or("");
  if (switchedOff) {
    EXPECT_THAT(fault, testing::StartsWith("only the guide could be touched for a minute: GUIDE_60"));
    EXPECT_THAT(fault, testing::HasSubstr(play->Path() + ": it is not interactable"));
  } else {
    EXPECT_THAT(fault, testing::Not(testing::HasSubstr("only the guide")));
    EXPECT_TRUE(GuideSubSystem::Instance().isFinished(GuideTrigger::TileLevelBtn)) << "the monkey never got to Play";
  }
}

INSTANTIATE_TEST_SUITE_P(Journeys, MonkeyUnderAGuide, testing::Bool(),
                         [](const auto& info) { return info.param ? "SwitchedOff" : "Answering"; });

// The 3D lobby under the guide to the week's item, with an item of no level lying there: a tap where the guide points
// reaches nothing that could end it, though nothing keeps a finger from the spot.
TEST(Monkey, StopsWhenAGuideOutlastsTapsWhereItPoints) {
  Driver game({.seed = 4});
  game.EnterLobby();
  TMatchLobby::Enter(game, 3);
  const Ref<Node> stray = Node::Create("StrayItem");
  MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
  guides.RegisterTarget(GuideTargetTypeTM::MatchItemWeeklyChallenge, stray);
  guides.RemoveGuide(std::string(WeeklyChallengeController::kGuideId));
  ASSERT_TRUE(guides.DebugTrigger(123));
  game.WaitUntil("the guide", [] { return GuideView::Get() != nullptr; }, 5);

  const std::string fault = Monkey(game, 4, MonkeyMode::TripleMatch).PlayOn(5 * 3600).value_or("");
  EXPECT_THAT(fault, testing::StartsWith("the guide GUIDE_123 stayed for three minutes of play, through "));
  stray->Destroy();
}

}  // namespace
}  // namespace velmora
