#include "drive/gallery/gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "drive/blemishes.h"
#include "drive/node_search.h"
#include "drive/tm_lobby.h"
#ifdef VELMORA_DEV
#include "debug/inspector/mem_inspector.h"
#endif
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/res_data.h"
#include "economy/wallet/resource_id.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/immediate/gui_surface.h"
#include "engine/input/modal_cover.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/solid_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "gallery/pages.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/tiles/m3_item.h"
#include "game/tile/tiles/m3_item_view.h"
#include "home/lobby/lobby_paths.h"
#include "home/rooms/room_manager.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/threegiftpack/three_gift_offer.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_creature_controller.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "pack/rooms/room_plan.h"
#include "pack/rooms/room_scenery.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// A 3D level takes taps.
bool InPlay() {
  if (!IFRcMainController::Opened() || !MatchStateSystemTM::HasInstance()) return false;
  const auto* state = MatchStateSystemTM::Instance().CurrentState();
  return state && state->Types() == TcStateTypes::Play;
}

// Those of a setting together, so that a batch of pages that runs from one start needs few starts.
std::vector<std::string> ExhibitNames() {
  std::vector<Exhibit> exhibits = Gallery::Whole().Exhibits();
  std::ranges::stable_sort(exhibits, {}, &Exhibit::setting);
  std::vector<std::string> names;
  for (const Exhibit& exhibit : exhibits) names.push_back(exhibit.name);
  return names;
}

class Window : public testing::TestWithParam<std::string> {};

std::vector<std::string> BlemishesOf(const std::string& exhibit, DriveOptions options) {
  Driver game(options);
  Gallery::Whole().Named(exhibit).Stage(game);
  return FindBlemishes();
}

void ExpectNoBlemish(Driver&) { EXPECT_EQ(FindBlemishes(), std::vector<std::string>{}); }

// Where a text's letters stand on the screen, which may be much less than its box.
Rect LettersOf(Node& words) {
  const Rect box = NodeSearch::ScreenArea(words);
  const Rect local = words.GetRect()->LocalRect();
  const Rect& lines = words.Get<Text>()->Layout().Bounds();
  const float scale = box.width / local.width;
  return {box.x + (lines.x - local.x) * scale, box.y + (lines.y - local.y) * scale, lines.width * scale,
          lines.height * scale};
}

// Whether the area holds the other whole, with so many pixels to spare on every side.
bool Holds(const Rect& area, const Rect& other, float spare = 0) {
  return other.x >= area.x + spare && other.y >= area.y + spare && other.XMax() <= area.XMax() - spare &&
         other.YMax() <= area.YMax() - spare;
}

// The airship race's lanes that hold a racer, top first.
std::vector<Ref<Node>> RacersLanes(Driver& game) {
  std::vector<Ref<Node>> lanes;
  const Ref<Node> content = game.Find("AirshipRaceMain/Root/Rank/e_Scroll View/Viewport/e_Content");
  if (!content) return lanes;
  for (const Ref<Node>& lane : content->Children()) {
    if (lane->ActiveInHierarchy() && lane->Find("e_one")) lanes.push_back(lane);
  }
  return lanes;
}

// In German, whose words are the longest.
TEST_P(Window, OpensWithoutBlemish) { CheckPage(GetParam(), {.locale = "de"}, ExpectNoBlemish); }

// At 3:4 the screen is shortest for its width, and a tablet has windows of its own.
TEST_P(Window, OpensWithoutBlemishOnATablet) {
  CheckPage(GetParam(), {.width = 1024, .height = 1366, .locale = "de"}, ExpectNoBlemish);
}

// A desktop window may take any shape: a square one, and one lying on its side, shorter than any phone's, lay the
// windows out whole.
class OnAnyShape : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(OnAnyShape, AWindowOpensWithoutBlemish) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second, .locale = "de"}, ExpectNoBlemish);
}

// The 3D mode's bar stays over its reward windows, and its exchange is the tallest of its windows.
INSTANTIATE_TEST_SUITE_P(Gallery3D, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{900, 900}),
                                          testing::Values("triplematch-TMatchCommonReward",
                                                          "triplematch-TMatchStarsReward",
                                                          "triplematch-TMatchGradeReward", "triplematch-UICredits")));

// The home's windows, made for a phone's height, whole on a square screen.
INSTANTIATE_TEST_SUITE_P(GalleryHome, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{900, 900}),
                                          testing::Values("economy-UIBuyEnergy", "battle_pass-UIBattlePassMain",
                                                          "level-UIRevive")));

// On a screen lying on its side the windows made for a phone's height shrink to it, whatever their kind: a popup with
// an offer below its panel, one whose buttons come in once the reward is counted, one that pops in from nothing, an
// activity's board over its own backdrop, the 3D mode's streak path under its top bar, and the care game's lobby, whose
// second page waits beyond the screen's edge whatever its width.
INSTANTIATE_TEST_SUITE_P(GalleryLandscape, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{1280, 720}),
                                          testing::Values("level-UIRevive", "economy-UIBuyEnergy",
                                                          "level-UIGameVictory", "lobby-UIPopupGoldenReward",
                                                          "contests-TrophyMain", "rounds-UITileWinStreakMain",
                                                          "tm_win_streak-UIWinStreakMain", "asmr-UICreature")));

// A level of each game, and the tile home, lay out whole on a square screen and on one lying on its side.
INSTANTIATE_TEST_SUITE_P(GalleryLevels, OnAnyShape,
                         testing::Combine(testing::Values(std::pair{1280, 720}, std::pair{900, 900}),
                                          testing::Values("level-UIGameMain", "screw-Level1",
                                                          "triplematch-UITMatchMain-boosters", "asmr-UILevel",
                                                          "lobby-UIHomeMain")));

// Where a world sprite's drawn width reaches on the screen, left and right, as that camera shows it.
std::pair<float, float> ScreenSpan(Node& node, const Camera& camera) {
  const float half = node.Get<SpriteRenderer>()->Size().x * node.WorldScale().x / 2;
  return {camera.WorldToScreenPoint(node.Position() - Vec3(half, 0, 0)).x,
          camera.WorldToScreenPoint(node.Position() + Vec3(half, 0, 0)).x};
}

// Each layer of a screw board darkens the layers below it across the whole view: on a screen lying on its side a
// shadow made for a phone's width ended beside the board, a darker rectangle behind it.
TEST(ScrewLevelShadows, SpanTheWholeScreen) {
  CheckPage("screw-Level1", {.width = 1280, .height = 720}, [](Driver&) {
    const std::vector<Ref<Node>> veils = NodeSearch::Matching("Veil");
    ASSERT_FALSE(veils.empty());
    using namespace ScrewScripts;
    const ScrewMatchGameManagerBase* manager = ScrewMatchGameManagerFactory::Instance().GetScrewMatchGameManager();
    const ScrewMatchDataBase* level = manager ? manager->GetInGameData() : nullptr;
    const Camera* camera = level ? level->GameCamera() : nullptr;
    ASSERT_TRUE(camera);
    for (const Ref<Node>& veil : veils) {
      ASSERT_TRUE(veil->Get<SpriteRenderer>());
      const auto [left, right] = ScreenSpan(*veil, *camera);
      EXPECT_LE(left, 0) << veil->Path();
      EXPECT_GE(right, Screen::Size().x) << veil->Path();
    }
  });
}

// A care level's room fills the screen from side to side, in the level and as its ending shows it: on a wide screen
// a room painted for a phone stood in a column between flat margins, its floor cut off at both ends.
class CareRoom : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(CareRoom, FillsTheScreenFromSideToSide) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [](Driver&) {
    const std::vector<Ref<Node>> rooms = NodeSearch::Matching("AsmrStudio/Backdrop");
    ASSERT_FALSE(rooms.empty());
    for (const Ref<Node>& room : rooms) {
      const Ref<Node> level = room->Parent();
      const Ref<Node> eye = level ? level->Child("Camera") : Ref<Node>();
      const Ref<Camera> camera = eye ? eye->Get<Camera>() : Ref<Camera>();
      ASSERT_TRUE(camera && room->Get<SpriteRenderer>()) << room->Path();
      const auto [left, right] = ScreenSpan(*room, *camera);
      EXPECT_LE(left, 0) << room->Path();
      EXPECT_GE(right, Screen::Size().x) << room->Path();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, CareRoom,
                         testing::Combine(testing::Values(std::pair{1280, 720}, std::pair{900, 900},
                                                          std::pair{768, 1366}),
                                          testing::Values("asmr-UILevel", "asmr-UILevel-bunny-ending")));

// The 3D lobby's plate reads its word and its number as one, "Level 5", in every language: the word stood centred in a
// box of its own, and a short one such as レベル left a wide gap before the number.
class TMLevelPlate : public testing::TestWithParam<const char*> {};

TEST_P(TMLevelPlate, SetsItsNumberBesideItsWord) {
  constexpr float kMostGapPixels = 24;
  CheckPage("triplematch-UIMain", {.locale = GetParam()}, [&](Driver& game) {
    const Ref<Node> word = game.Find("LevelShow/Label"), number = game.Find("LevelShow/LevelText");
    ASSERT_TRUE(word && number);
    const float gap = LettersOf(*number).x - LettersOf(*word).XMax();
    EXPECT_LE(gap, kMostGapPixels);
    EXPECT_GE(gap, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMLevelPlate, testing::Values("en", "ja", "ru"));

// The seconds under the 3D win's stars are written in the player's language, as the line under them is.
class TMWinStars : public testing::TestWithParam<std::pair<const char*, std::string_view>> {};

TEST_P(TMWinStars, WriteTheirSecondsInThePlayersLanguage) {
  const auto& [locale, unit] = GetParam();
  CheckPage("triplematch-UISettlementSuccess", {.locale = locale}, [&](Driver&) {
    const std::vector<Ref<Node>> labels = NodeSearch::Matching("StarsGroup/PlayText");
    ASSERT_FALSE(labels.empty());
    for (const Ref<Node>& label : labels) {
      const std::string text = label->GetInChildren<Text>(true)->GetText();
      EXPECT_TRUE(text.ends_with(unit) && std::isdigit(static_cast<unsigned char>(text.front()))) << text;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMWinStars,
                         testing::Values(std::pair{"en", std::string_view("s")},
                                         std::pair{"ja", std::string_view("秒")},
                                         std::pair{"ko", std::string_view("초")}));

// The tile home shows every piece of its room on any screen shape, and its walls and floor reach both sides of the
// screen: on a screen lying on its side the room covered it by width, cut to its sofa. The phone shapes keep the view
// that covers the screen, with nothing beside the room.
class TileHome : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TileHome, ShowsTheWholeRoomFromSideToSide) {
  const auto [width, height] = GetParam();
  CheckPage("lobby-UIHomeMain", {.width = width, .height = height}, [&](Driver&) {
    const Ref<Room> room = RoomManager::Instance().CurrentInRoom();
    ASSERT_TRUE(room && room->GetCamera() && room->Transform());
    const Camera& camera = *room->GetCamera();
    for (const auto& [id, node] : room->AllNodesDic()) {
      const Vec3 at = room->GetRoomNodeScreenPos(id);
      EXPECT_TRUE(at.x > 0 && at.x < width && at.y > 0 && at.y < height) << id << " at " << at.x << ", " << at.y;
    }
    float left = static_cast<float>(width), right = 0;
    size_t beside = 0;
    for (const Ref<SpriteRenderer>& picture : room->Transform()->GetAllInChildren<SpriteRenderer>()) {
      beside += picture->OwnNode().Name() == "Beside";
      if (!picture->GetSprite()) continue;
      const Bounds bounds = picture->WorldBounds();
      left = std::min(left, camera.WorldToScreenPoint(bounds.Min()).x);
      right = std::max(right, camera.WorldToScreenPoint(bounds.Max()).x);
    }
    EXPECT_LE(left, 0);
    EXPECT_GE(right, static_cast<float>(width));
    const bool phone = static_cast<float>(width) / static_cast<float>(height) <= 0.75f;
    if (phone) {
      EXPECT_EQ(beside, 0u);
      const float aspect = static_cast<float>(width) / static_cast<float>(height);
      EXPECT_NEAR(camera.OrthographicSize(), std::min(8.64f / aspect, 17.2f) / 2, 1e-4);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TileHome,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366},
                                         std::pair{768, 1664}, std::pair{1024, 1366}));

// A 3D level's boosters, badges and all, stand below its bar and above the banner on any screen shape: on a screen
// lying on its side the bar stood lower beside them, and their badges came over its front edge.
class TMBoosters : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TMBoosters, StandBelowTheBar) {
  const auto [width, height] = GetParam();
  CheckPage("triplematch-UITMatchMain-boosters", {.width = width, .height = height}, [](Driver& game) {
    const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
    const Ref<Node> mesh = env.sceneInstant->Find("AirWalls/Bottom/Collect/Mesh");
    ASSERT_TRUE(mesh && mesh->Get<SolidRenderer>() && env.tMatchCamera);
    const Bounds bounds = mesh->Get<SolidRenderer>()->LocalBounds();
    float foot = kInfinity;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      const Vec3 point = mesh->TransformPoint(bounds.center + bounds.Extents() * side);
      foot = std::min(foot, env.tMatchCamera->WorldToScreenPoint(point).y);
    }
    const Ref<Node> row = game.Find("UITMatchMain/Root/PropGroup/Prop");
    const Ref<Node> root = game.Find("UITMatchMain/Root");
    ASSERT_TRUE(row && root);
    float top = -kInfinity;
    for (const Ref<Node>& node : row->Subtree(false)) {
      if (node->Get<Graphic>() && node->GetRect()) top = std::max(top, ScreenRectOf(*node).YMax());
    }
    EXPECT_LE(top, foot);
    EXPECT_GE(ScreenRectOf(*row).y, ScreenRectOf(*root).y - 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TMBoosters,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366},
                                         std::pair{1024, 1366}));

// The pass purchases have the tallest windows: on a tablet their ribbons stay whole on the screen in English too,
// whose titles are set larger than the German ones.
class PassPurchase : public testing::TestWithParam<std::string> {};

TEST_P(PassPurchase, KeepsItsRibbonOnATabletsScreenInEnglish) {
  EXPECT_EQ(BlemishesOf(GetParam(), {.width = 1024, .height = 1366, .locale = "en"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Gallery, PassPurchase,
                         testing::Values("battle_pass-UIBattlePassBuy", "battle_pass-UIBattleCatPassBuy"));

// A streak ladder's boxes stand beside its Play button, which floats over the map's foot, with room between, at its
// fullest breath: whatever the map's scroll brings to the foot, no box lies behind the button. A ladder a game: the
// ladders register their windows once in a process.
class StreakLadderBoxes : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(StreakLadderBoxes, StandClearOfThePlayButton) {
  constexpr float kRoomPixels = 16;
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const std::vector<Ref<Node>> buttons = NodeSearch::Matching("e_bottom/e_button");
    ASSERT_EQ(buttons.size(), 1u);
    const Rect button = NodeSearch::ScreenArea(*buttons.front());
    // At its fullest breath the button grows by a twentieth.
    const float breath = button.width * 0.025f;
    int boxes = 0;
    for (const Ref<Node>& box : NodeSearch::Matching("e_Line/e_Box")) {
      ++boxes;
      const Rect area = NodeSearch::ScreenArea(*box);
      EXPECT_TRUE(area.x >= button.XMax() + breath + kRoomPixels || area.XMax() <= button.x - breath - kRoomPixels)
          << "a box spans " << area.x << " to " << area.XMax() << ", the button " << button.x << " to "
          << button.XMax();
    }
    EXPECT_GE(boxes, 2);
  });
}

// The title's ribbon ends before the boxes' column, so that no box passes under its tails as the map scrolls.
TEST_P(StreakLadderBoxes, PassBesideTheTitlesRibbon) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver&) {
    const std::vector<Ref<Node>> ribbons = NodeSearch::Matching("TitleBar/Ribbon");
    ASSERT_EQ(ribbons.size(), 1u);
    const Rect ribbon = NodeSearch::ScreenArea(*ribbons.front());
    int boxes = 0;
    for (const Ref<Node>& box : NodeSearch::Matching("e_Line/e_Box")) {
      ++boxes;
      const Rect area = NodeSearch::ScreenArea(*box);
      EXPECT_TRUE(area.x >= ribbon.XMax() || area.XMax() <= ribbon.x)
          << "a box spans " << area.x << " to " << area.XMax() << ", the ribbon " << ribbon.x << " to "
          << ribbon.XMax();
    }
    EXPECT_GE(boxes, 2);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StreakLadderBoxes,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("streak-StreakBallonMain", "streak-StreakSeabedMain")));

// A streak ladder's title keeps clear of the rounded ends of its ribbon's face, in each language: on the narrow ribbon
// the titles ran to within a few pixels of them.
class StreakLadderTitle : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string, std::string>> {};

TEST_P(StreakLadderTitle, KeepsClearOfItsRibbonsEnds) {
  // The ribbon's face starts this far in from each end of its picture, whatever its width; its tails lie outside.
  constexpr float kFaceInset = 58;
  constexpr float kRoom = 20;
  const auto& [size, page, locale] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second, .locale = locale}, [&](Driver&) {
    const std::vector<Ref<Node>> ribbons = NodeSearch::Matching("TitleBar/Ribbon");
    ASSERT_EQ(ribbons.size(), 1u);
    const Ref<Node> title = ribbons.front()->Child("Text");
    ASSERT_TRUE(title);
    const Rect ribbon = NodeSearch::ScreenArea(*ribbons.front()), letters = LettersOf(*title);
    const float scale = ribbon.width / ribbons.front()->GetRect()->LocalRect().width;
    EXPECT_GE((letters.x - ribbon.x) / scale, kFaceInset + kRoom) << "left end";
    EXPECT_GE((ribbon.XMax() - letters.XMax()) / scale, kFaceInset + kRoom) << "right end";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StreakLadderTitle,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("streak-StreakBallonMain", "streak-StreakSeabedMain"),
                                          testing::Values("en", "de", "ja")));

// A full basket's reward, shown over the mushroom window, offers the one claim: the window's own, taken, stood dimmed
// just below the reward's.
TEST(MushroomBasketReward, OffersTheOneClaim) {
  Driver game({.locale = "en"});
  Gallery::Whole().Named("mushroom-UIMushroomPop-claim").Stage(game);
  EXPECT_TRUE(game.Sees("UIMushroomRewards/Root/e_ClainBtn"));
  EXPECT_FALSE(game.Sees("UIMushroomPop/Root/ClainBtn"));
}

// After a lost streak, the line under the clock is written like the words above it on the cream panel: as a white
// caption with an outline there, its heavy letters ran together. Both modes' windows.
class WinStreakWait : public testing::TestWithParam<std::string> {};

TEST_P(WinStreakWait, WritesItsLastLineLikeThePanelsOtherWords) {
  CheckPage(GetParam(), {.locale = "de"}, [&](Driver& game) {
    const Ref<Node> later = game.Find("FailedGroup/Later"), above = game.Find("FailedGroup/DescText");
    ASSERT_TRUE(later && above);
    ASSERT_TRUE(later->ActiveInHierarchy());
    Text& words = *later->Get<Text>();
    EXPECT_EQ(words.GetColor().ToHex(), above->Get<Text>()->GetColor().ToHex());
    EXPECT_EQ(words.OutlineColor().a, 0);
    EXPECT_FALSE(words.Overflows());
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, WinStreakWait,
                         testing::Values("rounds-UITileWinStreak-failed", "tm_win_streak-UIWinStreak-wait"));

// The node `child` under the one at `shown` of a page staged in `game`, or none: a hidden node is not found by its path
// from the scene, so it is looked for from a node that shows.
Ref<Node> ChildOfStaged(Driver& game, std::string_view page, const std::string& shown, std::string_view child) {
  Gallery::Whole().Named(page).Stage(game);
  const Ref<Node> parent = game.Find(shown);
  return parent ? parent->Child(child) : Ref<Node>();
}

// The 3D lives window, a life short, shows the time to the next free life while it is known, and no clock when it is
// not: without a login no refill runs, and the clock stood at zero. The wait reads as the mode's other countdowns,
// seconds and all, and unlimited lives as a length of time.
TEST(The3DLivesWindow, ShowsTheWaitForTheNextLifeOnlyWhileItIsKnown) {
  // Offline first: a game with the server leaves its login to the next game of the process.
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "with the server");
    Driver game({.offline = offline});
    const Ref<Node> clock = ChildOfStaged(game, "triplematch-UIOutLives", "UIOutLives/Root/MiddleGruop", "TimeGruop");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->ActiveInHierarchy(), !offline);
    // The mode's lives are its tickets, and their window calls them so.
    EXPECT_EQ(game.TextOf("UIOutLives/Root/TitleGroup/TitleText"), Localized("UI_boost_name_50002"));
    if (offline) continue;
    EXPECT_GT(ItemAutoClaimModel::Instance().GetNextClaimCD(RcModel::kTMTicket), 0);
    const std::string wait = clock->Child<Text>("TimeText")->GetText();
    EXPECT_TRUE(std::regex_match(wait, std::regex(R"(00:[0-2]\d:\d\d)"))) << wait;

    ItemModel::Instance().AddDuration(RcModel::kTMTicket, 5430, true);
    game.Wait(2);
    EXPECT_EQ(clock->Child<Text>("TimeText")->GetText(), "1h30m");
  }
}

// So does the tile mode's lives window, lives short: its countdown stood at 00:00:00 while no refill was waited for.
// A wait is kept with the profile, as the refill model's pass starts it once the player is logged in.
TEST(TheLivesWindow, ShowsTheWaitForTheNextLifeOnlyWhileItIsKnown) {
  constexpr int kLives = ToInt(ResourceId::Energy);
  Driver game({.offline = true});
  const Ref<Node> countdown = ChildOfStaged(game, "economy-UIItemEnergy", "UIItemEnergy/Root/Content", "TxtCD");
  ASSERT_TRUE(countdown);
  ASSERT_FALSE(ItemAutoClaimModel::Instance().IsWaiting(kLives));
  EXPECT_FALSE(countdown->ActiveInHierarchy()) << countdown->Require<Text>()->GetText();

  const auto wait = StorageManager::GetStorage<StorageM3Game>()->ActivityData().AutoClaimItems().GetOrAdd(kLives);
  wait->SetId(kLives);
  wait->SetIsCD(true);
  wait->SetTimestamp(TimeUtils::GetServerMilliseconds());
  game.Wait(0.5);
  EXPECT_TRUE(countdown->ActiveInHierarchy());
  EXPECT_GT(ItemAutoClaimModel::Instance().GetNextClaimCD(kLives), 0);
  EXPECT_NE(countdown->Require<Text>()->GetText(), "00:00:00");
}

// The screw mode's three gift windows write a count after an "x", the screw coins' too, with its thousands grouped as
// the player's language groups them, and unlimited lives as the time that they last, with no "x", as the rest of the
// game does: the offer's amounts stood bare, then both windows wrote "x3h", and "x1600" beside the bars' "1.600".
TEST(ScrewThreeGiftWindows, WriteCountsAfterAnXAndUnlimitedLivesAsTheirTime) {
  // "x7", "x1,600", "x1.600", "x1 600" with a no-break or a narrow no-break space.
  const std::regex count("x[0-9]{1,3}((,|\\.|\u00a0|\u202f)[0-9]{3})*");
  for (const char* locale : {"en", "de", "ja"}) {
    for (const bool collect : {false, true}) {
      Driver game({.locale = locale});
      const std::string window = collect ? "SMThreeGiftPackCollect" : "SMThreeGiftPackMain";
      Gallery::Whole().Named("screwoffers-" + window).Stage(game);
      const auto model = ScrewScripts::SMActivityThreeGiftPackManager::Instance().GetThreeGiftPackModel();
      ASSERT_TRUE(model && model->superReward) << locale;
      // Each row of items, and the rewards that it shows in their order.
      std::vector<std::pair<std::string, ResList>> rows;
      if (collect) {
        const auto [first, second] = ThreeGiftPackOffer::CollectRows(ThreeGiftPackOffer::Rewards(*model->superReward));
        rows = {{"RewardGroup1", first}, {"RewardGroup2", second}};
      } else {
        const auto packs = model->Packs();
        for (int tier = 0; tier < 3; ++tier) {
          rows.emplace_back(std::vector<std::string>{"Low", "Centre", "High"}[tier] + "/RewardItem",
                            ThreeGiftPackOffer::Rewards(*packs[tier]));
        }
      }
      int times = 0;
      for (const auto& [row, rewards] : rows) {
        const Ref<Node> items = game.Find(fmt::format("{}/Root/{}", window, row));
        ASSERT_TRUE(items) << row;
        ASSERT_EQ(items->ChildCount(), rewards.size()) << locale << " " << window << ": " << row;
        for (size_t i = 0; i < rewards.size(); ++i) {
          const ResData& reward = rewards[i];
          const std::string amount = items->Children()[i]->Child<Text>("Text")->GetText();
          const std::string where = fmt::format("{} {}: \"{}\"", locale, window, amount);
          if (reward.id == ResourceId::SMInfinity_Energy || reward.id == ResourceId::Infinity_Energy) {
            ++times;
            EXPECT_EQ(amount, TimeUtils::GetTimeString(reward.count, /*shortStr=*/true)) << where;
          } else {
            EXPECT_TRUE(std::regex_match(amount, count)) << where;
            std::string digits;
            std::ranges::copy_if(amount, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
            EXPECT_EQ(digits, std::to_string(reward.count)) << where;
          }
        }
      }
      EXPECT_GE(times, 1) << locale << " " << window << ": no unlimited lives";
    }
  }
}

// The live events' reward cells write unlimited lives as the time that they last, as the gift windows do: an "x"
// before it, "x30m", read as thirty of something.
TEST(LiveEventRewards, WriteUnlimitedLivesAsTheirTimeWithNoX) {
  // The lengths that the events' tables give unlimited lives, in seconds.
  constexpr int kLengths[] = {900, 1800, 3600, 7200};
  for (const char* locale : {"en", "de"}) {
    for (const char* page :
         {"battle_pass-UIBattlePassMain-gold", "battle_pass-UIBattlePassPermit", "battle_pass-UIGoldPassReward",
          "screw_contests-UIBattlePassMain", "streak-StreakBallonCollect", "streak-StreakSeabedCollect",
          "sandytreasure-SandyTreasureMain-chest5", "daily-UIPopupDailySign", "dungeon-FlowerCollectBig",
          "contests-TrophyCollect", "screw_contests-TrophyCollect"}) {
      Driver game({.locale = locale});
      Gallery::Whole().Named(page).Stage(game);
      int times = 0;
      for (const Ref<Node>& node : NodeSearch::AllVisible()) {
        const Ref<Text> text = node->Get<Text>();
        if (!text) continue;
        const std::string shown = text->GetText();
        for (const int seconds : kLengths) {
          const std::string time = TimeUtils::GetTimeString(seconds, /*shortStr=*/true);
          times += shown == time;
          EXPECT_NE(shown, "x" + time) << locale << " " << page << ": " << node->Path();
        }
      }
      EXPECT_GE(times, 1) << locale << " " << page << ": no unlimited lives";
    }
  }
}

// The newcomer gift writes every reward after an "x", its unlimited lives as the time that they last: "x2h".
TEST(NewcomerGift, WritesItsTimedRewardAfterAnX) {
  Driver game;
  Gallery::Whole().Named("shop-UIPopupNoviceGift").Stage(game);
  const std::regex timed("x[0-9]+[dhm]");
  int times = 0;
  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    const Ref<Text> text = node->Get<Text>();
    if (!text || node->Path().find("RewardGroup/Property") == std::string::npos) continue;
    EXPECT_EQ(text->GetText().front(), 'x') << node->Path();
    times += std::regex_match(text->GetText(), timed);
  }
  EXPECT_EQ(times, 1);
}

// The window on top of the others, among those that the game's and the triple-match mode's managers show.
Ref<UIWindowBase> TopWindow() {
  Ref<UIWindowBase> top;
  const auto consider = [&](const Ref<UIWindowBase>& window) {
    if (!window || !window->OwnNode().ActiveInHierarchy() || !window->canvas) return;
    if (!top || window->canvas->SortingOrder() >= top->canvas->SortingOrder()) top = window;
  };
  for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) consider(window);
  if (UIManagerForRcOnly::HasInstance()) {
    // The mode's currency bar stands above its popups and never takes the key.
    for (const auto& window : UIManagerForRcOnly::Instance().WindowStack()) {
      if (window && window->WindowType() != UIWindowType::Fixed) consider(window);
    }
  }
  return top;
}

// Whether the lobby's question whether to leave the game is on the screen.
bool AsksToQuit() {
  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    const Ref<Text> text = node->Get<Text>();
    if (text && text->GetText() == Localized("UI_quit_game_tips_text")) return true;
  }
  return false;
}

// The windows that keep the back key and stay: each waits for a choice that the game cannot make for the player.
const std::set<std::string, std::less<>> kWaitForAChoice = {
    "PrivacyPolicy",                 // the terms, which the player accepts before playing
    "Home/UILogin",                  // signing in
    "Common/UIPopupChooseProgress",  // which of two saved games to keep
    // An opponent being found, which ends by itself in the race.
    "UI/Activities/GolfVS/Prefabs/UIGolfVSMatching",
    "ScrewExport/ScrewMatch/Activities/SMGolfVS/Prefabs/UIGolfVSMatching",
    "Common/UIGuidePortrait",  // a lesson, which waits for the tap that it points at
};

// What stands on top without asking anything: a moment's work that takes no input and goes by itself, or a bar that
// stands beside other windows and lets the key through to them.
const std::set<std::string, std::less<>> kAskNothing = {
    "Transition/UITransition",
    "Home/LoadingTransition",
    "RcTransition/TMatchLoadingTransition",
    "RcLoading/RcUILoading",
    "Asmr/Prefabs/UILoading",
    "Common/Waiting",
    "Basic/UIWaiting",
    "ScrewExport/Prefabs/Common/UIRaycastMask",  // the screw home's entrance, while it plays
    "IfRcCommon/TMatchLayerBlock",               // the 3D mode's moves, while they play
    "Home/UICurrentCoins",                       // the coins held, beside the windows that sell
    "Home/UIMainRewardItem",  // the golden tile's reward item, whose claim answers only its opener, and play has none
};

// The screens under every window, where the key asks whether to leave the game, or pauses a level.
const std::set<std::string, std::less<>> kScreens = {UINameConst::UIMainHome, "UIRcMain/UIMainForHome"};

// The phone's back key answers on every window on top: it closes it or goes on as its close button or its way on
// does; a lobby asks whether to leave the game, and a level pauses. A window whose one button claims first and then
// goes on takes a press for each. The key never goes past a window to the lobby's question.
TEST_P(Window, TheBackKeyIsAnswered) {
  CheckPage(GetParam(), {}, [](Driver& game) {
    constexpr int kMostPresses = 3;
    const Ref<UIWindowBase> window = TopWindow();
    if (!window) GTEST_SKIP() << "no window on top";
    const std::string name = window->WindowName();
    if (kAskNothing.contains(name)) GTEST_SKIP() << name << " asks nothing";
    // The engine gives the key to a cover, such as the tester's panel, before any window.
    if (ModalCover::AnyShows()) GTEST_SKIP() << "a cover takes the key";
    // A 3D lesson in a level holds the level's clock, and the pause with it, until its tap; in the lobby it steps aside
    // for what the key brings. A notice may refuse the key.
    const bool waits = kWaitForAChoice.contains(name) || (GuideView::Get() && IFRcMainController::Opened()) ||
                       (name == UINameConst::UINotice && UIPopupNoticeController::IsLockSystemBack);
    const bool screen = kScreens.contains(name);
    const bool askedAlready = AsksToQuit();
    // Some windows hold their close button back for a moment after they open, so that it is not tapped by mistake.
    game.Wait(3);
    const auto shows = [&] { return window && window->OwnNode().ActiveInHierarchy(); };
    const auto gone = [&] { return !shows() || TopWindow() != window; };
    // A window that has gone by itself, as a tip does once it has shown, tells nothing of the key.
    if (gone()) GTEST_SKIP() << name << " went by itself before the key";
    for (int press = 0; press < kMostPresses && !gone(); ++press) {
      game.Back();
      game.Wait(1);
    }
    const bool asks = !askedAlready && AsksToQuit();
    if (waits) {
      EXPECT_FALSE(gone()) << name << " waits for a choice";
      EXPECT_FALSE(asks) << name << ": the key went past it to the lobby";
    } else if (screen) {
      EXPECT_TRUE(gone()) << name << ": neither the question nor the pause";
    } else {
      EXPECT_TRUE(gone()) << name << " stayed";
      EXPECT_FALSE(asks && shows()) << name << ": the key went past it to the lobby";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, Window, testing::ValuesIn(ExhibitNames()));

// At 9:16, 9:19.5 and 3:4. Each check runs as a page does (gallery/pages.h), and in a batch the pages of a screen
// share the starts of the game.
class OnEveryScreen : public testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Checks the game on this screen, in `locale` if one is named, with the gallery's page staged.
  void Staged(std::string_view page, std::string_view locale, const std::function<void(Driver&)>& check) {
    const auto [width, height] = GetParam();
    DriveOptions options{.width = width, .height = height};
    if (!locale.empty()) options.locale = locale;
    CheckPage(std::string(page), options, check);
  }
  void Staged(std::string_view page, const std::function<void(Driver&)>& check) { Staged(page, {}, check); }
};

// The lesson speaks above the button that it points at, and leaves the window's title and that button clear.
TEST_P(OnEveryScreen, TheReviveLessonCoversNeitherTheTitleNorItsButton) {
  Staged("level-UIRevive-lesson", [&](Driver& game) {
    const Rect words = NodeSearch::ScreenArea(*game.Find("UIGuideNPC/BgImage"));
    const Rect title = NodeSearch::ScreenArea(*game.Find("WindowsGroup/Ribbon"));
    const Rect button = NodeSearch::ScreenArea(*game.Find("GroupButton/ButtonPay"));
    EXPECT_FALSE(words.Overlaps(title));
    EXPECT_FALSE(words.Overlaps(button));
    EXPECT_GT(words.y, button.YMax());
  });
}

// The way home and the next level stand side by side, as one row centred in the window.
TEST_P(OnEveryScreen, TheVictoryButtonsStandCentredInTheirWindow) {
  Staged("level-UIGameVictory", [&](Driver& game) {
    const Rect frame = NodeSearch::ScreenArea(*game.Find("UIGameVictory/Root/Frame"));
    const Rect home = NodeSearch::ScreenArea(*game.Find("UIGameVictory/Root/ButtonsGroup/ContinueButton"));
    const Rect next = NodeSearch::ScreenArea(*game.Find("UIGameVictory/Root/ButtonsGroup/NextButton"));
    EXPECT_LT(home.XMax(), next.x);
    EXPECT_NEAR((home.x + next.XMax()) / 2, frame.x + frame.width / 2, 4);
  });
}

// On the 3D full-bar window's continue, in English, the word stands clear of the coin that shows its price, and both
// stay on the button. The time-out window's continue is laid out the same.
TEST_P(OnEveryScreen, TheContinueOfARevivePaysWithACoinClearOfItsWord) {
  Staged("triplematch-UISettlementInsufficientSpace", "en", [&](Driver& game) {
    const Ref<Node> play = game.Find("Button/PlayButton"), label = game.Find("Button/PlayButton/Text"),
                    coin = game.Find("Button/PlayButton/Coin");
    ASSERT_TRUE(play && label && coin);
    const Ref<Image> icon = coin->GetInChildren<Image>();
    ASSERT_TRUE(icon);
    const Rect letters = LettersOf(*label), cash = NodeSearch::ScreenArea(icon->OwnNode()),
               area = NodeSearch::ScreenArea(*play);
    EXPECT_LT(letters.XMax(), cash.x) << "the word reaches " << letters.XMax() - cash.x << " pixels into the coin";
    EXPECT_TRUE(letters.x >= area.x && cash.XMax() <= area.XMax());
  });
}

// The 3D revive windows show the tickets and cash at the top of the screen; the window's ribbon stays below both
// plates, with and without the offer beneath the window.
class ReviveRibbon : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(ReviveRibbon, StaysBelowTheTicketsAndCash) {
  const auto& [size, page] = GetParam();
  CheckPage(page, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const Ref<Node> ribbon = game.Find("Root/Root2/layout2/BGL_ReplaceDiff/Title_ReplaceDiff");
    ASSERT_TRUE(ribbon);
    const Rect top = NodeSearch::ScreenArea(*ribbon);
    for (const char* plate : {"Left1", "Left2"}) {
      const Ref<Node> bar = game.Find("UIItemTop/Root/Top/LayoutLeft/" + std::string(plate) + "/ItemBar/BgImage");
      ASSERT_TRUE(bar) << plate;
      const Rect area = NodeSearch::ScreenArea(*bar);
      EXPECT_FALSE(top.Overlaps(area)) << plate << ": the ribbon reaches " << top.YMax() - area.y << " pixels into it";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ReviveRibbon,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("triplematch-UISettlementTimeout",
                                                          "triplematch-UISettlementInsufficientSpace-pack-video")));

// The level rush track comes to rest on whole steps, as first opened and with progress: no step's number or box
// stands cut by either edge of its window (only a bar may run under one, a sign that the track goes on), four steps'
// numbers show, and the step reached is among them. With progress the track scrolled to a step cut by a third.
TEST_P(OnEveryScreen, TheLevelRushTrackRestsOnWholeSteps) {
  for (const auto& [page, reached] :
       {std::pair{"levelrush-UIPopupLevelRushMain-start", 0}, std::pair{"levelrush-UIPopupLevelRushMain", 7},
        std::pair{"levelrush-UIPopupLevelRushMain-box", 10}}) {
    Staged(page, [&](Driver& game) {
      const std::string strip = "UIPopupLevelRushMain/Root/Preview/Scroll/Viewport";
      const Ref<Node> window = game.Find(strip), content = game.Find(strip + "/Content");
      ASSERT_TRUE(window && content) << page;
      const Rect track = NodeSearch::ScreenArea(*window);
      int step = 0, numbers = 0;
      bool reachedShown = false;
      for (const Ref<Node>& cell : content->Children()) {
        if (!cell->ActiveSelf() || cell->Name() == "Start") continue;
        ++step;
        // A piece counts as cut when more than a sliver of it stands on each side of an edge.
        for (const char* part : {"Lock", "UnLock", "Reward/LockBox", "Reward/UnLockBox"}) {
          const Ref<Node> piece = cell->Child(part);
          if (!piece || !piece->ActiveInHierarchy()) continue;
          const Rect area = NodeSearch::ScreenArea(*piece);
          for (const float edge : {track.x, track.XMax()}) {
            EXPECT_FALSE(area.x < edge - 2 && area.XMax() > edge + 2)
                << page << ": " << part << " of step " << step << " is cut by the track's edge, "
                << std::min(area.XMax() - edge, edge - area.x) << " pixels on one side";
          }
          if (std::string_view(part).ends_with("Lock") && area.x >= track.x - 2 && area.XMax() <= track.XMax() + 2) {
            ++numbers;
            reachedShown |= step == reached;
          }
        }
      }
      EXPECT_EQ(numbers, 4) << page;
      if (reached > 0) EXPECT_TRUE(reachedShown) << page << ": step " << reached << " is out of view";
    });
  }
}

// The room of a care level reaches every edge of the screen, and the column beside it shows each of the level's
// five steps whole.
TEST_P(OnEveryScreen, ACareLevelFillsTheScreenWithItsRoomAndShowsEachStepWhole) {
  Staged("asmr-UILevel", [&](Driver& game) {
    const ASMR::ASMRLevel* level = ASMR::Model::Instance().RunningLevel();
    ASSERT_TRUE(level);
    const Ref<Camera> camera = level->ASMRLevelRoot()->Find<Camera>("Camera");
    const Bounds room = level->ASMRLevelRoot()->Find<SpriteRenderer>("Backdrop")->WorldBounds();
    const Vec3 lowest = camera->WorldToViewportPoint(room.Min()), highest = camera->WorldToViewportPoint(room.Max());
    EXPECT_LE(lowest.x, 0);
    EXPECT_LE(lowest.y, 0);
    EXPECT_GE(highest.x, 1);
    EXPECT_GE(highest.y, 1);

    const Rect column = NodeSearch::ScreenArea(*game.Find("UILevel/Root/Scroll View/Viewport"));
    int steps = 0;
    for (const Ref<Node>& step : game.Find("UILevel/Root/Scroll View/Viewport/Content")->Children()) {
      if (!step->ActiveSelf() || step->Name() != "UILevelSelect") continue;
      ++steps;
      const Rect area = NodeSearch::ScreenArea(*step);
      EXPECT_TRUE(area.y >= column.y - 1 && area.YMax() <= column.YMax() + 1) << "step " << steps;
    }
    EXPECT_EQ(steps, 5);
  });
}

// The care game's lobby stands its girl between its title and its row of creatures: on a tablet she stood over the
// creatures, whose badges covered her.
TEST_P(OnEveryScreen, TheCareLobbysGirlStandsBetweenItsTitleAndItsCreatures) {
  Staged("asmr-UICreature", [&](Driver& game) {
    const Ref<Node> girl = game.Find("UICreature/Root/Content/Creature/SkeletonGraphic (Girl_ASMR)"),
                    title = game.Find("UICreature/Root/Content/Creature/Title"),
                    creatures = game.Find("UICreature/Root/Content/Creature/LevelGroup");
    ASSERT_TRUE(girl && title && creatures);
    const Rect standing = NodeSearch::ScreenArea(*girl);
    // The screen's y runs up.
    EXPECT_LE(standing.YMax(), LettersOf(title->GetInChildren<Text>()->OwnNode()).y);
    int shown = 0;
    for (const Ref<Node>& creature : creatures->Children()) {
      if (!creature->ActiveInHierarchy()) continue;
      ++shown;
      const Rect badge = NodeSearch::ScreenArea(*creature);
      EXPECT_GE(standing.y, badge.YMax())
          << creature->Name() << " covers " << badge.YMax() - standing.y << " pixels of the girl";
    }
    EXPECT_GT(shown, 0);
  });
}

// A basket's bubble of rewards draws over the window that holds it, and stays on the screen, the last basket's too.
TEST_P(OnEveryScreen, EachBasketsBubbleShowsOverItsWindowAndOnTheScreen) {
  Staged("mushroom-UIMushroomPop-tip", "de", [&](Driver& game) {
    const Canvas& window = game.Find("UIMushroomPop")->Get<Canvas>()->SortingCanvas();
    for (int basket = 1; basket <= 3; ++basket) {
      game.Tap(fmt::format("UIMushroomPop/Root/Basket_0{}", basket));
      game.Wait(0.6);
      const Ref<Node> bubble = game.Find("p_ButtonForm/e_Bubble");
      ASSERT_TRUE(bubble);
      const Canvas& drawnWith = bubble->GetInParent<Canvas>()->SortingCanvas();
      EXPECT_TRUE(drawnWith.SortingLayerName() == window.SortingLayerName() &&
                  drawnWith.SortingOrder() >= window.SortingOrder())
          << "basket " << basket << " draws at " << drawnWith.SortingOrder() << ", its window at "
          << window.SortingOrder();
      const Rect area = NodeSearch::ScreenArea(*bubble);
      EXPECT_TRUE(area.x >= 0 && area.XMax() <= Screen::Size().x) << "basket " << basket;
    }
  });
}

// The dungeon map writes its title on one line between the help and close buttons, the Paris stroll's long German name
// too.
TEST_P(OnEveryScreen, TheDungeonMapWritesItsTitleOnOneLine) {
  Staged("dungeon-ParisMap", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UIParisDungeonMap/Root/Title/Text");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->Get<Text>()->Layout().Lines().size(), 1u);
    EXPECT_FALSE(words->Get<Text>()->Overflows());
  });
}

// The mushroom window's Play button stands on the cream of its panel, above the green rim along the window's foot, at
// its fullest breath too.
TEST_P(OnEveryScreen, TheMushroomWindowsPlayButtonStandsOnItsPanel) {
  // The cream ends this far above the frame's foot, in the window's own units.
  constexpr float kRim = 41;
  Staged("mushroom-UIMushroomPop", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIMushroomPop/Root/Frame"), play = game.Find("UIMushroomPop/Root/PlayBtn");
    ASSERT_TRUE(frame && play);
    const Rect panel = NodeSearch::ScreenArea(*frame), button = NodeSearch::ScreenArea(*play);
    const float scale = panel.width / frame->GetRect()->LocalRect().width;
    // At its fullest breath the button grows by a twentieth.
    EXPECT_GE(button.y - button.height * 0.025f, panel.y + kRim * scale)
        << "the button reaches down to " << button.y << ", the window's foot is at " << panel.y;
  });
}

// A basket's claim stands alone over the dimmed home, as every other prize does: the mushroom window steps out of its
// way and comes back, whole, once the claim is taken. Its ribbon, its timer and its lines read through the claim's
// title and rays before. Over the home the title keeps below the home's top bars, and the claim's button either
// leaves the home's Play button clear or covers its word whole.
TEST_P(OnEveryScreen, ABasketsClaimStandsAloneOverTheHome) {
  Staged("mushroom-UIMushroomPop-claim", "ja", [&](Driver& game) {
    const Ref<Node> title = game.Find("UIMushroomRewards/Root/Title"),
                    claim = game.Find("UIMushroomRewards/Root/e_ClainBtn"), bars = game.Find(LobbyPaths::kTileBars),
                    play = game.Find(fmt::format("{}/Play/LevelInfo/Text", LobbyPaths::kTileHome));
    const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(ActivityMushroom::Pop);
    ASSERT_TRUE(title && claim && bars && play && window);
    // The screen's rows count upwards.
    EXPECT_LE(LettersOf(*title).YMax(), NodeSearch::ScreenArea(*bars).y) << "the title over the home's top bars";
    const Rect button = NodeSearch::ScreenArea(*claim), word = LettersOf(*play);
    EXPECT_TRUE(!button.Overlaps(word) || Holds(button, word))
        << "the claim's button spans " << button.x << " to " << button.XMax() << " and " << button.y << " to "
        << button.YMax() << ", the Play button's word " << word.x << " to " << word.XMax() << " and " << word.y
        << " to " << word.YMax();
    int words = 0;
    for (const Ref<Text>& text : window->OwnNode().GetAllInChildren<Text>()) {
      if (text->GetText().empty()) continue;
      ++words;
      EXPECT_FALSE(NodeSearch::IsVisible(text->OwnNode()))
          << text->OwnNode().Path() << ": \"" << text->GetText() << "\" shows under the claim";
    }
    EXPECT_GT(words, 0);
    game.Tap("UIMushroomRewards/Root/e_ClainBtn");
    game.WaitForGone("UIMushroomRewards");
    game.Wait(0.5);
    const Ref<Node> line = window->OwnNode().Find("Root/InfoText");
    ASSERT_TRUE(line && NodeSearch::IsVisible(*line));
    EXPECT_FLOAT_EQ(ShownAlphaOf(*line), 1) << "the mushroom window after the claim";
  });
}

// Each of the sand treasure's three lessons speaks in a bubble that the screen shows whole, the one over the shovel
// count at the top and the one over the first chest at the left as well.
TEST_P(OnEveryScreen, TheSandTreasuresLessonsSpeakWithinTheScreen) {
  Staged("sandytreasure-SandyTreasureMain-guide", "de", [&](Driver& game) {
    const Vec2 screen = Screen::Size();
    for (int step = 1; step <= 3; ++step) {
      for (const std::string& part : {fmt::format("e_Guide{}", step), std::string("e_GuildHead")}) {
        const Ref<Node> shown = game.Find("SandyTreasureMain/Root/e_GuidePar/" + part);
        ASSERT_TRUE(shown && shown->ActiveInHierarchy()) << "lesson " << step << "'s " << part;
        const Rect area = NodeSearch::ScreenArea(*shown);
        EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.x && area.YMax() <= screen.y)
            << "lesson " << step << "'s " << part << " at " << area.x << ',' << area.y << ' ' << area.width << 'x'
            << area.height;
      }
      game.Tap("SandyTreasureMain/Root/e_GuidePar/e_GuideBtn");
      game.Wait(0.6);
    }
  });
}

// A tapped chest's reward bubble points its tail down at the chest's lid, over the chest: the bubble stood well above
// its chest, its tail pointing at nothing. The tile and the screw mode's treasures, each chest where the bubble leans.
TEST_P(OnEveryScreen, ASandChestsBubblePointsAtItsChest) {
  constexpr float kMostGapPixels = 12;
  const struct {
    const char* page;
    int chest;
  } taps[] = {{"sandytreasure-SandyTreasureMain-chest1", 1},
              {"sandytreasure-SandyTreasureMain-chest3", 3},
              {"sandytreasure-SandyTreasureMain-chest5", 5},
              {"screwoffers-SandyTreasureMain-chest1", 1},
              {"screwoffers-SandyTreasureMain-chest5", 5}};
  for (const auto& [page, chest] : taps) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> tail = game.Find("SandyTreasureMain/e_ButtonForm/Tail"),
                      lid = game.Find(fmt::format("SandyTreasureMain/p_SandyTreasureChestItem{}/e_Normal", chest));
      ASSERT_TRUE(tail && lid) << page;
      const Rect tip = NodeSearch::ScreenArea(*tail), box = NodeSearch::ScreenArea(*lid);
      // The screen's rows count upwards.
      EXPECT_NEAR(tip.y, box.YMax(), kMostGapPixels)
          << page << ": the tail ends at " << tip.y << ", the chest's top is at " << box.YMax();
      const float middle = tip.x + tip.width / 2;
      EXPECT_TRUE(middle >= box.x && middle <= box.XMax())
          << page << ": the tail at " << middle << ", the chest from " << box.x << " to " << box.XMax();
    });
  }
}

// A booster's lesson lights its booster, the one that offers itself free, in a spotlight of its own size that the
// screen shows whole with its soft rim: on a tablet the light, and then the rim's last pixels, were cut off by the
// screen's foot.
TEST_P(OnEveryScreen, ABoostersLessonLightsItWholeOnTheScreen) {
  for (const char* page : {"level-lesson-3", "level-lesson-5", "level-lesson-7", "level-lesson-9"}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> guide = game.Find("UIGuidePortrait"), buttons = game.Find("ButtonsGroup/Buttons");
      ASSERT_TRUE(guide && buttons) << page;
      Ref<Node> booster;
      for (const Ref<Node>& button : buttons->Children()) {
        const Ref<Node> free = button->Find("PropButton/GuideTip");
        if (free && NodeSearch::IsVisible(*free)) booster = button;
      }
      ASSERT_TRUE(booster) << page << ": no booster offers itself";
      // The light as it is drawn, from the mask's space to the screen's pixels.
      const Material& light = *guide->Require<Image>()->GetMaterial();
      const Rect screen = NodeSearch::ScreenArea(*guide), local = guide->GetRect()->LocalRect();
      const float scale = screen.width / local.width, radius = light.GetFloat("_Radius") * scale;
      const float reach = radius + kHoleRim * scale;
      const Vec2 at = light.GetVector("_Center");
      const Vec2 middle{screen.x + (at.x - local.x) * scale, screen.y + (at.y - local.y) * scale};
      EXPECT_TRUE(middle.y - reach >= screen.y && middle.y + reach <= screen.YMax() && middle.x - reach >= screen.x &&
                  middle.x + reach <= screen.XMax())
          << page << ": a light of " << radius << " and its rim about " << middle.x << ',' << middle.y
          << " on a screen of " << screen.width << 'x' << screen.height;
      const Rect button = NodeSearch::ScreenArea(*booster);
      EXPECT_GE(radius, std::max(button.width, button.height) / 2) << page;
      EXPECT_LT(glm::distance(middle, button.Center()), radius / 2) << page << ": the light is off its booster";
    });
  }
}

// However many rewards a step of the endless sea pays, they stand between its picture and its button.
TEST_P(OnEveryScreen, TheEndlessSeasStepsShowTheirRewardsBetweenPictureAndButton) {
  Staged("offers-UIEndless2SeaMain", "de", [&](Driver&) {
    size_t most = 0;
    for (const Ref<Node>& group : NodeSearch::Matching("UIEndless2SeaMain/Content/RewardGroup")) {
      Node& step = *group->Parent();
      const Rect picture = NodeSearch::ScreenArea(*step.Child("IconBg"));
      const Rect button = NodeSearch::ScreenArea(*step.Child("BuyBtn"));
      const std::vector<Ref<Node>> rewards = group->Children();
      most = std::max(most, rewards.size());
      for (size_t k = 0; k < rewards.size(); ++k) {
        for (const char* part : {"Icon", "Text"}) {
          const Rect area = NodeSearch::ScreenArea(*rewards[k]->Child(part));
          // Half a pixel for rounding: the widest row just fills the room.
          EXPECT_TRUE(area.x > picture.XMax() - 0.5f && area.XMax() < button.x + 0.5f)
              << "reward " << k + 1 << " of " << rewards.size() << ", its " << part << " from " << area.x << " to "
              << area.XMax() << ", between " << picture.XMax() << " and " << button.x;
        }
      }
    }
    EXPECT_GE(most, 5u) << "a step of five rewards is on the page";
  });
}

// The island's pieces stand between the weekly gate and the level's plate, and between the entrances of the two
// columns, which cover none of them, and none is cut by the screen's edge. The gate leaves room beside it for the
// entrances of both columns.
TEST_P(OnEveryScreen, The3DLobbysIslandStandsClearOfTheWeeklyGateAndTheLevelPlate) {
  Staged("triplematch-UIMain-entrances", [&](Driver& game) {
    const Ref<Node> lobbyCamera = game.Find("RcLobby/LobbyCamera"), pieces = game.Find("RcLobby/Pieces");
    ASSERT_TRUE(lobbyCamera && pieces);
    const Camera& camera = *lobbyCamera->Get<Camera>();
    const Rect gate = NodeSearch::ScreenArea(*game.Find("UIMain/Root/WeekChallengeGroup"));
    const Rect plate = NodeSearch::ScreenArea(*game.Find("UIMain/Root/LevelShow"));
    const Vec2 screen = Screen::Size();
    std::vector<std::pair<std::string, Rect>> shown;
    for (Node* piece : pieces->ChildSpan()) {
      const auto renderer = piece->Get<SolidRenderer>();
      if (!renderer || !piece->ActiveInHierarchy()) continue;
      const Rect area = renderer->ScreenArea(camera);
      shown.emplace_back(piece->Name(), area);
      EXPECT_GT(area.y, plate.YMax()) << piece->Name() << " stands under the level's plate";
      EXPECT_LT(area.YMax(), gate.y) << piece->Name() << " stands under the weekly gate";
      EXPECT_TRUE(area.x >= 0 && area.XMax() <= screen.x && area.y >= 0 && area.YMax() <= screen.y)
          << piece->Name() << " is cut by the screen's edge";
    }
    EXPECT_GE(shown.size(), 9u);

    // An entrance beside the gate keeps a finger's breadth from it; one below it is clear of it.
    constexpr float kRoomPixels = 32;
    for (const char* column :
         {"UIMain/Root/Left/LeftArea/Viewport/Content", "UIMain/Root/Right/RightArea/Viewport/Content"}) {
      for (const Ref<Node>& entrance : game.Find(column)->Children()) {
        if (!NodeSearch::IsVisible(*entrance)) continue;
        const Rect area = NodeSearch::ScreenArea(*entrance);
        EXPECT_FALSE(area.Overlaps(gate)) << entrance->Name() << " stands under the weekly gate";
        for (const auto& [piece, pieceArea] : shown)
          EXPECT_FALSE(area.Overlaps(pieceArea)) << piece << " stands behind " << entrance->Name();
        if (area.y < gate.YMax() && area.YMax() > gate.y)
          EXPECT_GE(std::max(gate.x - area.XMax(), area.x - gate.XMax()), kRoomPixels)
              << entrance->Name() << " crowds the weekly gate";
      }
    }
  });
}

// In the level start, the week's bar hangs from the golden hatter's card with a plate that hides what is behind it:
// between the two, the dimmed lobby's play button showed its word at 9:16.
TEST_P(OnEveryScreen, TheLevelStartsWeeklyBarHangsFromTheHattersCardAndHidesTheLobby) {
  Staged("triplematch-UILevelPreparation-weekly", "de", [&](Driver& game) {
    const Ref<Node> card = game.Find("UILevelPreparation/Root/Root2/Back");
    const Ref<Node> plate = game.Find("UILevelPreparation/Root/UIEntrance1/Plate");
    ASSERT_TRUE(card && plate);
    ASSERT_TRUE(NodeSearch::IsVisible(*card) && NodeSearch::IsVisible(*plate));
    const Rect above = NodeSearch::ScreenArea(*card), below = NodeSearch::ScreenArea(*plate);
    EXPECT_GE(below.YMax(), above.y) << "a gap of " << above.y - below.YMax() << " pixels";
    EXPECT_GE(plate->Get<Image>()->Alpha() * ShownAlphaOf(*plate), 0.95f);
  });
}

// The finger of the magnet's lesson points at the booster in the bar at the screen's foot, where the banner stands:
// it is seen whole, above the banner and on the screen.
// The sale tag hangs on the corner of the button that buys all three packs, below the line of words above that button,
// which in German runs nearly as wide as the window.
TEST_P(OnEveryScreen, TheTrioOffersSaleTagLeavesTheWordsAboveItsButtonClear) {
  Staged("tm_gifts-TMThreeGiftPackMain", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("TMThreeGiftPackMain/Root/BuyAll/Text");
    ASSERT_TRUE(words);
    // Each pack has a button of the same name: this one is the window's own.
    const Ref<Node> button = words->Parent()->Parent()->Child("BuyButton");
    const Ref<Node> tag = button->Child("Icon");
    // Where the line's letters stand, rather than its box, which spans the window.
    const Rect letters = LettersOf(*words);
    const Rect sale = NodeSearch::ScreenArea(*tag);
    EXPECT_FALSE(sale.Overlaps(letters)) << "the tag spans " << sale.x << "," << sale.y << " to " << sale.XMax() << ","
                                         << sale.YMax() << ", the words " << letters.x << "," << letters.y << " to "
                                         << letters.XMax() << "," << letters.YMax();
    EXPECT_TRUE(sale.Overlaps(NodeSearch::ScreenArea(*button))) << "the tag hangs on its button";
  });
}

// The collection room's chests stand on its progress bar, below the words about them, which run to three lines in
// German.
TEST_P(OnEveryScreen, TheCollectionRoomsChestsLeaveItsWordsClear) {
  Staged("collectroom-UIPopupCollectionRoomMainUI", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UIPopupCollectionRoomMainUI/Root/Windows/Middle/Info");
    const Ref<Node> chests =
        game.Find("UIPopupCollectionRoomMainUI/Root/Windows/Middle/ProgressSlider/Fill Area/__Point");
    ASSERT_TRUE(words && chests);
    const Rect letters = LettersOf(*words);
    int seen = 0;
    for (const Ref<Node>& chest : chests->Children()) {
      for (const char* picture : {"Root/__BoxRoot/__SmallIcon", "Root/__BoxRoot/__BigIcon",
                                  "Root/__BoxOpen/__SmallIcon", "Root/__BoxOpen/__BigIcon"}) {
        const Ref<Node> shown = chest->Find(picture);
        if (!shown || !shown->ActiveInHierarchy()) continue;
        ++seen;
        const Rect area = NodeSearch::ScreenArea(*shown);
        EXPECT_FALSE(area.Overlaps(letters)) << picture << " spans " << area.y << " to " << area.YMax()
                                             << ", the words " << letters.y << " to " << letters.YMax();
      }
    }
    EXPECT_EQ(seen, 4) << "the room's four chests";
  });
}

// The dungeon guide's first tip, three lines in German, writes its words on the face of its card, clear of the darker
// lip along the card's foot.
TEST_P(OnEveryScreen, TheDungeonGuidesWordsStayOnTheFaceOfTheirCard) {
  // The card's face ends this far above its foot, in the card's own units.
  constexpr float kLip = 15;
  Staged("dungeon-FlowerPopGuide", "de", [&](Driver& game) {
    const Ref<Node> card = game.Find("UIFlowerDungeonPopGuide/Root/e_Up/Tip");
    ASSERT_TRUE(card && card->ActiveInHierarchy());
    const Rect face = NodeSearch::ScreenArea(*card);
    const float scale = face.width / card->GetRect()->LocalRect().width;
    const Rect letters = LettersOf(*card->Child("Text"));
    EXPECT_GE(letters.y, face.y + kLip * scale)
        << "the words reach down to " << letters.y << ", the card's foot is at " << face.y;
    EXPECT_LE(letters.YMax(), face.YMax());
  });
}

// Each friend of the care list shows its price in coins clear of the key beside it, three-figure prices too.
TEST_P(OnEveryScreen, TheCareFriendsCoinsStandClearOfTheirKeys) {
  Staged("asmr-UICreature-list-far", [&](Driver& game) {
    const Ref<Node> content = game.Find("UIMain/Root/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    int measured = 0;
    for (const Ref<Node>& row : content->Children()) {
      const Ref<Node> coins = row->Find("GameObject/GameObject1/Title"),
                      key = row->Find("GameObject/GameObject2/Image (1)");
      if (!row->ActiveInHierarchy() || !coins || !key || !coins->ActiveInHierarchy()) continue;
      ++measured;
      const std::string price = coins->Get<Text>()->GetText();
      EXPECT_LT(LettersOf(*coins).XMax(), NodeSearch::ScreenArea(*key).x) << "the price " << price;
    }
    EXPECT_GT(measured, 2);
  });
}

// Each friend of the care list is titled with its level's number, each its own, in every language.
class CareFriendsList : public testing::TestWithParam<std::string> {};

TEST_P(CareFriendsList, TitlesEachFriendWithItsLevelsNumber) {
  CheckPage("asmr-UICreature-list-far", {.locale = GetParam()}, [&](Driver& game) {
    const Ref<Node> content = game.Find("UIMain/Root/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    std::vector<std::string> titles;
    for (const Ref<Node>& row : content->Children()) {
      const Ref<Node> title = row->Find("Image/Title");
      const Ref<ASMR::MainCell> cell = row->Get<ASMR::MainCell>();
      if (!title || !title->Get<Text>() || !cell || !cell->Row()) continue;
      const std::string text = title->Get<Text>()->GetText();
      EXPECT_NE(text.find(std::to_string(cell->Row()->Id)), std::string::npos) << '"' << text << '"';
      EXPECT_EQ(std::ranges::count(titles, text), 0) << '"' << text << "\" twice";
      titles.push_back(text);
    }
    EXPECT_GE(titles.size(), 12u);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, CareFriendsList, testing::Values("en", "de", "ja"));

// The calendar stands whole on every screen, the ribbon of its month's name too: on a tablet it is shown smaller. Its
// close button stands at the frame's top right corner, on a tall screen too.
TEST_P(OnEveryScreen, TheCalendarStandsWholeWithItsRibbon) {
  Staged("challengenew-DailyChallengeNewMain", "de", [&](Driver& game) {
    const Vec2 screen = Screen::Size();
    for (const char* part : {"DailyChallengeNewMain/Root/Frame", "DailyChallengeNewMain/Root/Top/BG/Ribbon",
                             "DailyChallengeNewMain/Root/e_CloseButton", "DailyChallengeNewMain/Root/e_PlayButton"}) {
      const Ref<Node> node = game.Find(part);
      ASSERT_TRUE(node) << part;
      const Rect area = NodeSearch::ScreenArea(*node);
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.x && area.YMax() <= screen.y)
          << part << " spans " << area.x << "," << area.y << " to " << area.XMax() << "," << area.YMax() << " of "
          << screen.x << "," << screen.y;
    }
    const Rect frame = NodeSearch::ScreenArea(*game.Find("DailyChallengeNewMain/Root/Frame"));
    const Rect close = NodeSearch::ScreenArea(*game.Find("DailyChallengeNewMain/Root/e_CloseButton"));
    EXPECT_NEAR(close.x + close.width / 2, frame.XMax(), close.width / 2);
    EXPECT_NEAR(close.y + close.height / 2, frame.YMax(), close.height / 2);
  });
}

// Where a room's window shows on its card in the list of rooms, on the screen. The card's picture is the square of the
// room's stage that the packer draws for the chooser, from where the room's description says, covering the card's box;
// the window stands where its sprite stands in the room. Fails the test when the card or the window is missing.
void WindowOnItsCard(Driver& game, std::string_view roomName, std::string_view windowName, Rect& shown) {
  const int room = RoomManager::Instance().CurRoomId();
  const std::string card = fmt::format("UIChooseRoom/Room{}/NormalGroup/", room);
  const Ref<Node> icon = game.Find(card + "Icon"), ribbon = game.Find(card + "Ribbon"),
                  window = game.Find(fmt::format("room2d_Room{}/{}", room, windowName));
  ASSERT_TRUE(icon && ribbon && window) << roomName;
  ASSERT_TRUE(icon->ActiveInHierarchy()) << roomName << "'s card is shown open";

  pack::SourceFile description{.path = fmt::format("{}/rooms/{}.room", VELMORA_CONTENT, roomName)};
  description.text = pack::ReadFile(description.path);
  const pack::SheetBox view = pack::PortraitView(pack::RoomPlan::Read(description));

  // On the stage, y down.
  const SpritePtr& glass = window->Require<SpriteRenderer>()->GetSprite();
  const Rect world = glass->Bounds();
  const Vec2 offset = Vec2(window->LocalPosition());
  const Vec2 topLeft =
      (Vec2(world.x, world.YMax()) + offset) * glass->pixelsPerUnit * Vec2(1, -1) + pack::kRoomStage / 2.0f;
  const Vec2 bottomRight = topLeft + world.Size() * glass->pixelsPerUnit;

  const Rect box = NodeSearch::ScreenArea(*icon);
  const Vec2 pictureSize = icon->Require<Image>()->GetSprite()->size;
  const Vec2 shownSize = pictureSize * std::max(box.width / pictureSize.x, box.height / pictureSize.y);
  const Vec2 shownMin = box.Min() + (box.Size() - shownSize) * icon->GetRect()->Pivot();
  const auto onScreen = [&](Vec2 onStage) {
    const Vec2 part = (onStage - view.corner) / view.size;
    return shownMin + Vec2(part.x, 1 - part.y) * shownSize;
  };
  shown = Rect::FromMinMax(onScreen({topLeft.x, bottomRight.y}), onScreen({bottomRight.x, topLeft.y}));

  EXPECT_TRUE(box.Intersection(shown) == shown) << roomName << "'s window spans " << shown.y << " to " << shown.YMax()
                                                << ", the picture " << box.y << " to " << box.YMax();
  const Rect name = NodeSearch::ScreenArea(*ribbon);
  EXPECT_LE(shown.YMax(), name.y) << roomName << "'s window reaches " << shown.YMax() - name.y
                                  << " pixels under the room's name";
}

// The lent room's card shows the hut's window whole, also clear of the time that the room is lent for.
TEST_P(OnEveryScreen, TheLentRoomsCardShowsTheHutsWindowWhole) {
  Staged("collectroom-UIChooseRoom", [&](Driver& game) {
    Rect shown;
    ASSERT_NO_FATAL_FAILURE(WindowOnItsCard(game, "shellhut", "window", shown));
    const Ref<Node> time =
        game.Find(fmt::format("UIChooseRoom/Room{}/NormalGroup/TimeGroup", RoomManager::Instance().CurRoomId()));
    ASSERT_TRUE(time && time->ActiveInHierarchy()) << "the card shows the time that the room is lent for";
    std::vector<Ref<Node>> times = time->Children();
    times.push_back(time);
    for (const Ref<Node>& part : times) {
      const Rect area = NodeSearch::ScreenArea(*part);
      EXPECT_FALSE(area.Overlaps(shown)) << part->Name() << " lies over the window by " << shown.YMax() - area.y
                                         << " pixels";
    }
  });
}

// The chapter's rooms whose windows stand high on the wall: the list, opened from the room, shows its card with the
// window whole.
TEST_P(OnEveryScreen, TheRoomsCardsShowTheirHighWindowsWhole) {
  const struct {
    const char* room;
    const char* window;
  } rooms[] = {{"bedroom", "window"}, {"bathroom", "porthole"}};
  for (const auto& [room, window] : rooms) {
    Staged(fmt::format("rooms-{}-UIChooseRoom", room), [&](Driver& game) {
      Rect shown;
      WindowOnItsCard(game, room, window, shown);
    });
  }
}

// The 3D win streak pays the mode's cash: its pot and the player's share show the cash, not the tile game's coin.
TEST_P(OnEveryScreen, The3DWinStreaksPrizeShowsTheCashThatItPays) {
  Staged("tm_win_streak-UIWinStreakSuccess", [&](Driver& game) {
    for (const auto& [group, name] : {std::pair{"UIWinStreakSuccess/Root/MiddleGroup/TGroup/PrizeGroup", "Coin"},
                                      std::pair{"UIWinStreakSuccess/Root/MiddleGroup/CoinGroup", "Coins"}}) {
      const Ref<Node> node = game.Find(group);
      ASSERT_TRUE(node) << group;
      const Ref<Node> icon = node->FindDescendant(name);
      ASSERT_TRUE(icon && icon->Get<Image>() && icon->Get<Image>()->GetSprite()) << group;
      EXPECT_EQ(icon->Get<Image>()->GetSprite()->name, "tm_cash") << group;
    }
  });
}

// The video rewards open on the offer that is next, shown whole at the top of their list: the first one stood half
// under the list's upper edge, its button's word cut through.
TEST_P(OnEveryScreen, TheVideoRewardsOpenOnTheirNextOfferWhole) {
  for (const char* page : {"daily-UIDailyRV", "daily-UIDailyRV-cooling"}) {
    Staged(page, [&](Driver& game) {
      const std::string list = "UIDailyRV/Root/MiddleGroup/Scroll View/Viewport";
      const Ref<Node> viewport = game.Find(list),
                      next = game.Find(
                          fmt::format("{}/Content/Offer{}", list, DailyRVModel::Instance().CurRvShopElementIdx()));
      ASSERT_TRUE(viewport && next) << page;
      const Rect shown = NodeSearch::ScreenArea(*viewport), offer = NodeSearch::ScreenArea(*next);
      EXPECT_LE(offer.YMax(), shown.YMax() + 1)
          << page << ": " << offer.YMax() - shown.YMax() << " pixels above the list";
      EXPECT_GE(offer.y, shown.y - 1) << page << ": " << shown.y - offer.y << " pixels below the list";
    });
  }
}

// The 3D pass's box shows what it holds once it is opened, its first item in the middle under the box.
TEST_P(OnEveryScreen, The3DPassesBoxShowsItsItemsOnceOpened) {
  Staged("tm_battle_pass-UIGoldPassReward", [&](Driver& game) {
    game.Tap("UIGoldPassReward/Root/ClaimButton", 5);
    game.WaitFor("UIGoldPassReward/Root/ContinueButton", 5);
    game.Wait(0.5);
    // The page's box holds five.
    for (const int slot : {1, 2, 3, 5, 6})
      EXPECT_TRUE(game.Sees("UIGoldPassReward/Root/RewardGroup/Root/UICommonItem" + std::to_string(slot))) << slot;
    const Ref<Node> first = game.Find("UIGoldPassReward/Root/RewardGroup/Root/UICommonItem1");
    ASSERT_TRUE(first);
    EXPECT_NEAR(NodeSearch::ScreenArea(*first).Center().x,
                NodeSearch::ScreenArea(*game.Find("UIGoldPassReward/Root/BoxGroup")).Center().x, 2);
  });
}

// The trio offers' timer hangs just under the ribbon, with no empty band between them, and the packs stand just under
// the timer; the bee's picture beside it keeps clear of both, and of the ribbon, whose tail it perched on.
TEST_P(OnEveryScreen, TheTrioOffersTimerHangsJustUnderItsRibbon) {
  constexpr float kMostGap = 24;
  for (const std::string window :
       {"ThreeGiftPackMain", "ThreeGiftPackBeeMain", "SMThreeGiftPackMain", "TMThreeGiftPackMain"}) {
    const std::string page = window.starts_with("SM")   ? "screwoffers-" + window
                             : window.starts_with("TM") ? "tm_gifts-" + window
                                                        : "offers-" + window;
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> ribbon = game.Find(window + "/Root/Ribbon"), timer = game.Find(window + "/Root/TimeGroup");
      ASSERT_TRUE(ribbon && timer) << page;
      const Rect above = NodeSearch::ScreenArea(*ribbon), clock = NodeSearch::ScreenArea(*timer);
      EXPECT_GE(above.y, clock.YMax() - 2) << page << ": the timer runs under the ribbon";
      EXPECT_LE(above.y - clock.YMax(), kMostGap) << page << ": a band of " << above.y - clock.YMax() << " pixels";
      for (const char* pack : {"Low", "Centre", "High"}) {
        const Rect card = NodeSearch::ScreenArea(*game.Find(fmt::format("{}/Root/{}", window, pack)));
        EXPECT_LE(card.YMax(), clock.y) << page << ": " << pack;
        EXPECT_LE(clock.y - card.YMax(), kMostGap) << page << ": " << pack;
      }
      if (const Ref<Node> beside = game.Find(window + "/Root/Bee")) {
        const Rect area = NodeSearch::ScreenArea(*beside);
        EXPECT_FALSE(area.Overlaps(clock)) << page;
        EXPECT_FALSE(area.Overlaps(above)) << page << ": the bee on the ribbon";
        EXPECT_GE(area.y, NodeSearch::ScreenArea(*game.Find(window + "/Root/Low")).YMax() - 1) << page;
      }
    });
  }
}

// What a three gift purchase gave leaves its ribbon whole: nothing laid after it covers it. The screw mode's window
// once hung a toolbox over the ribbon's right tail, where its tile and 3D twins show nothing, and the honey pack's bee
// perched there.
TEST_P(OnEveryScreen, TheThreeGiftCollectWindowsLeaveTheirRibbonUncovered) {
  for (const auto& [page, window] : {std::pair{"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect"},
                                     std::pair{"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect"},
                                     std::pair{"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect"},
                                     std::pair{"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect"}}) {
    Staged(page, "en", [&](Driver& game) {
      const Ref<Node> root = game.Find(fmt::format("{}/Root", window)),
                      ribbon = game.Find(fmt::format("{}/Root/Ribbon", window));
      ASSERT_TRUE(root && ribbon) << page;
      const Rect band = NodeSearch::ScreenArea(*ribbon);
      bool after = false;
      for (const Ref<Node>& part : root->Children()) {
        if (part.Get() == ribbon.Get()) {
          after = true;
          continue;
        }
        if (!after || !NodeSearch::IsVisible(*part)) continue;
        EXPECT_FALSE(NodeSearch::ScreenArea(*part).Overlaps(band))
            << page << ": " << part->Name() << " over the ribbon";
      }
      EXPECT_TRUE(after) << page;
    });
  }
}

// A trophy race's prize shows its title above the cup, and the cup's box above the rewards that it holds.
TEST_P(OnEveryScreen, TheTrophyPrizesTitleStandsAboveItsCup) {
  for (const char* page : {"contests-TrophyCollect", "screw_contests-TrophyCollect"}) {
    Staged(page, "ja", [&](Driver& game) {
      game.Wait(1);
      const Ref<Node> title = game.Find("TrophyCollect/Root/Title"), cup = game.Find("TrophyCollect/Box/e_gai"),
                      box = game.Find("TrophyCollect/Box/e_di"), rewards = game.Find("TrophyCollect/e_RewardGroup1");
      ASSERT_TRUE(title && cup && box && rewards) << page;
      // The screen's rows count upwards.
      EXPECT_GE(LettersOf(*title).y, NodeSearch::ScreenArea(*cup).YMax()) << page;
      ASSERT_FALSE(rewards->Children().empty()) << page;
      EXPECT_GE(NodeSearch::ScreenArea(*box).y, NodeSearch::ScreenArea(*rewards->Children().front()).YMax()) << page;
    });
  }
}

// A contest's final standings fill their window: the list reaches down to just above Claim. The bull's-eye's ended
// some 200 pixels above it, over an empty band of the panel.
TEST_P(OnEveryScreen, TheFinalStandingsReachDownToClaim) {
  constexpr float kMostGap = 48;
  for (const auto& [page, window] : {std::pair{"contests-TrophyRewards", "TrophyRewards"},
                                     std::pair{"screw_contests-TrophyRewards", "TrophyRewards"},
                                     std::pair{"contests-ArcheryRewards", "ArcheryRewards"}}) {
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> list = game.Find(fmt::format("{}/Root/Rank/Frame", window)),
                      claim = game.Find(fmt::format("{}/Root/e_Button", window));
      ASSERT_TRUE(list && claim) << page;
      // The screen's rows count upwards.
      const float gap = NodeSearch::ScreenArea(*list).y - NodeSearch::ScreenArea(*claim).YMax();
      EXPECT_GE(gap, 0) << page << ": the list runs " << -gap << " pixels into Claim";
      EXPECT_LE(gap, kMostGap) << page << ": a band of " << gap << " pixels above Claim";
    });
  }
}

// A duel's start stacks its rules, the pill of the lives that it gives and its button with room between them, in the
// longest words: in German the three stood about 10 pixels apart. Measured in the window's own units.
TEST_P(OnEveryScreen, ADuelsStartLeavesRoomBetweenItsRulesAndItsButton) {
  constexpr float kRoom = 18;
  for (const char* page : {"rounds-GolfVSMain", "screw_contests-GolfVSMain"}) {
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> rules = game.Find("GolfVSMain/Root/e_MVS/e_InfoText"),
                      button = game.Find("GolfVSMain/Root/e_MVS/e_BuyButton");
      ASSERT_TRUE(rules && button) << page;
      const Rect area = NodeSearch::ScreenArea(*button);
      const float scale = area.width / button->GetRect()->LocalRect().width;
      // Top down; the screen's rows count upwards.
      std::vector<std::pair<std::string, Rect>> stack{{"the rules", LettersOf(*rules)}};
      if (const Ref<Node> pill = button->Child("Energy/Plate"); pill && NodeSearch::IsVisible(*pill))
        stack.emplace_back("the pill", NodeSearch::ScreenArea(*pill));
      stack.emplace_back("the button", area);
      for (size_t below = 1; below < stack.size(); ++below) {
        const auto& [upper, top] = stack[below - 1];
        const auto& [lower, bottom] = stack[below];
        EXPECT_GE((top.y - bottom.YMax()) / scale, kRoom) << page << ": " << upper << " over " << lower;
      }
    });
  }
}

// A contest's prize, shown over the home of its game, whose Play button stands dimmed below it.
struct ContestPrize {
  const char* page;
  const char* window;
  bool screw;
  // Its rows of rewards, by their number.
  const char* rows = "GameObject/RewardGroup{0}/e_RewardGroup{0}";

  std::string Play() const {
    return screw ? fmt::format("{}/BottomGroup/PlayButton", LobbyPaths::kScrewHome)
                 : fmt::format("{}/Play", LobbyPaths::kTileHome);
  }
  // The bars across the top of the home.
  std::vector<std::string> Bars() const {
    if (!screw) return {LobbyPaths::kTileBars};
    return {LobbyPaths::kScrewBars, fmt::format("{}/TopGroup/SevenChallenge", LobbyPaths::kScrewHome)};
  }
};

constexpr ContestPrize kContestPrizes[] = {{"contests-TrophyCollect", "TrophyCollect", false},
                                           {"contests-ArcheryCollect", "ArcheryCollect", false},
                                           {"rounds-AirshipRaceCollect", "AirshipRaceCollect", false},
                                           {"rounds-GolfVSCollect", "GolfVSCollect", false},
                                           {"screw_contests-TrophyCollect", "TrophyCollect", true},
                                           {"screw_contests-GolfVSCollect", "GolfVSCollect", true}};

// A streak ladder's box is shown the same way, its rows in the window itself.
constexpr ContestPrize kStreakBoxes[] = {
    {"streak-StreakBallonCollect", "StreakBallonCollect", false, "e_RewardGroup{0}"},
    {"streak-StreakSeabedCollect", "StreakSeabedCollect", false, "e_RewardGroup{0}"}};

// Over the home, the words under the button of a contest's prize stand clear of the home's dimmed Play button: on a
// taller phone they lay across its top. So do a streak ladder's box's, which lay across its foot at 9:16.
TEST_P(OnEveryScreen, AContestPrizesWordsStandClearOfTheHomesPlayButton) {
  std::vector<ContestPrize> prizes(std::begin(kContestPrizes), std::end(kContestPrizes));
  prizes.insert(prizes.end(), std::begin(kStreakBoxes), std::end(kStreakBoxes));
  for (const ContestPrize& prize : prizes) {
    Staged(prize.page, "de", [&](Driver& game) {
      const Ref<Node> words = game.Find(fmt::format("{}/Root/e_TextBtn", prize.window)), play = game.Find(prize.Play());
      ASSERT_TRUE(words && play && NodeSearch::IsVisible(*play)) << prize.page;
      const Rect letters = LettersOf(*words), button = NodeSearch::ScreenArea(*play);
      EXPECT_FALSE(letters.Overlaps(button))
          << prize.page << ": the words span " << letters.y << " to " << letters.YMax() << ", the button " << button.y
          << " to " << button.YMax();
    });
  }
}

// A contest's prize stands between the home's top bars and its dimmed Play button, over which its own button stands:
// on a tablet its title lay over the bars, and a reward of its second row over the Play button's word. So does a streak
// ladder's box.
TEST_P(OnEveryScreen, AContestPrizeStandsBetweenTheHomesBarsAndItsPlayButton) {
  std::vector<ContestPrize> prizes(std::begin(kContestPrizes), std::end(kContestPrizes));
  prizes.insert(prizes.end(), std::begin(kStreakBoxes), std::end(kStreakBoxes));
  for (const ContestPrize& prize : prizes) {
    Staged(prize.page, "de", [&](Driver& game) {
      const Ref<Node> title = game.Find(fmt::format("{}/Root/Title", prize.window)), play = game.Find(prize.Play());
      ASSERT_TRUE(title && play && NodeSearch::IsVisible(*play)) << prize.page;
      // The screen's rows count upwards.
      const Rect heading = LettersOf(*title);
      for (const std::string& path : prize.Bars()) {
        const Ref<Node> bar = game.Find(path);
        ASSERT_TRUE(bar && NodeSearch::IsVisible(*bar)) << prize.page << ": " << path;
        const Rect area = NodeSearch::ScreenArea(*bar);
        EXPECT_LE(heading.YMax(), area.y) << prize.page << ": the title's letters reach " << heading.YMax() << ", "
                                          << path << " comes down to " << area.y;
      }
      // A row's box holds its rewards, and a window of four rewards or more fills the second.
      const Rect button = NodeSearch::ScreenArea(*play);
      for (int number = 1; number <= 2; ++number) {
        const std::string group = fmt::format(fmt::runtime(prize.rows), number);
        const Ref<Node> row = game.Find(fmt::format("{}/{}", prize.window, group));
        ASSERT_TRUE(row) << prize.page << ": " << group;
        const Rect area = NodeSearch::ScreenArea(*row);
        EXPECT_GE(area.y, button.YMax()) << prize.page << ": " << group << " comes down to " << area.y
                                         << ", the Play button reaches " << button.YMax();
      }
    });
  }
}

// A three gift offer's window, and what its purchase gave, over the home of its game.
struct TrioWindow {
  const char* page;
  const char* window;
  // The bar across the top of the home under it.
  const char* bar;
};

constexpr TrioWindow kTrioWindows[] = {
    {"offers-ThreeGiftPackMain", "ThreeGiftPackMain", LobbyPaths::kTileBars},
    {"offers-ThreeGiftPackBeeMain", "ThreeGiftPackBeeMain", LobbyPaths::kTileBars},
    {"screwoffers-SMThreeGiftPackMain", "SMThreeGiftPackMain", LobbyPaths::kTileBars},
    {"tm_gifts-TMThreeGiftPackMain", "TMThreeGiftPackMain", "UIItemTop/Root/Top"},
    {"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect", LobbyPaths::kTileBars},
    {"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect", LobbyPaths::kTileBars},
    {"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect", LobbyPaths::kTileBars},
    {"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect", "UIItemTop/Root/Top"}};

// A three gift offer's ribbon, and the offer's close button, leave the counts on the bar across the top of the home
// readable: on a tablet the ribbons lay over them.
TEST_P(OnEveryScreen, TheThreeGiftOffersRibbonsLeaveTheHomesCountsClear) {
  for (const TrioWindow& trio : kTrioWindows) {
    Staged(trio.page, "de", [&](Driver& game) {
      const Ref<Node> bar = game.Find(trio.bar), ribbon = game.Find(fmt::format("{}/Root/Ribbon", trio.window));
      ASSERT_TRUE(bar && ribbon && NodeSearch::IsVisible(*bar) && NodeSearch::IsVisible(*ribbon)) << trio.page;
      std::vector<Ref<Node>> shown{ribbon};
      if (const Ref<Node> close = game.Find(fmt::format("{}/Root/CloseButton", trio.window))) shown.push_back(close);
      int counts = 0;
      for (const auto& words : bar->GetAllInChildren<Text>()) {
        Node& count = words->OwnNode();
        if (!NodeSearch::IsVisible(count) || words->GetText().empty()) continue;
        ++counts;
        const Rect letters = LettersOf(count);
        for (const Ref<Node>& part : shown) {
          const Rect area = NodeSearch::ScreenArea(*part);
          EXPECT_FALSE(area.Overlaps(letters))
              << trio.page << ": its " << part->Name() << " spans " << area.y << " to " << area.YMax()
              << ", the bar's \"" << words->GetText() << "\" " << letters.y << " to " << letters.YMax();
        }
      }
      EXPECT_GE(counts, 2) << trio.page << ": the bar's counts";
    });
  }
}

// Words of a window shown over a home, whose Play button stands dimmed under it.
struct WordsOverAHome {
  const char* page;
  const char* words;
  // Over the 3D mode's lobby rather than the tile home.
  bool threeD;
  // What stands above the words, when something does.
  const char* above = nullptr;

  std::string Play() const {
    return threeD ? "UIMain/Root/LevelButton" : fmt::format("{}/Play", LobbyPaths::kTileHome);
  }
};

// What a purchase gave keeps its words clear of the home's dimmed Play button, as a phone shows them above it: on a
// tablet the three gift offers' "tap to continue" ran through the button's word, and the 3D golden pass's thanks lay
// across the button's top and its foot.
TEST_P(OnEveryScreen, WhatAPurchaseGaveKeepsItsWordsClearOfTheHomesPlayButton) {
  constexpr WordsOverAHome kWords[] = {{"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect/Root/TextBtn", false,
                                        "ThreeGiftPackCollect/Root/RewardGroup2"},
                                       {"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect/Root/TextBtn", false,
                                        "ThreeGiftPackBeeCollect/Root/RewardGroup2"},
                                       {"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect/Root/TextBtn",
                                        false, "SMThreeGiftPackCollect/Root/RewardGroup2"},
                                       {"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect/Root/TextBtn", true,
                                        "TMThreeGiftPackCollect/Root/RewardGroup2"},
                                       {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Desc", true,
                                        "UIBattlePassBuyReward/Root/Ticket"},
                                       {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Tap", true,
                                        "UIBattlePassBuyReward/Root/Desc"}};
  for (const WordsOverAHome& shown : kWords) {
    Staged(shown.page, "de", [&](Driver& game) {
      const Ref<Node> words = game.Find(shown.words), play = game.Find(shown.Play());
      ASSERT_TRUE(words && play && NodeSearch::IsVisible(*words) && NodeSearch::IsVisible(*play)) << shown.page;
      const Rect letters = LettersOf(*words), button = NodeSearch::ScreenArea(*play);
      EXPECT_FALSE(letters.Overlaps(button))
          << shown.page << ": " << shown.words << " spans " << letters.y << " to " << letters.YMax()
          << ", the Play button " << button.y << " to " << button.YMax();
      if (!shown.above) return;
      // The screen's rows count upwards.
      const Ref<Node> above = game.Find(shown.above);
      ASSERT_TRUE(above) << shown.page << ": " << shown.above;
      EXPECT_GE(NodeSearch::ScreenArea(*above).y, letters.YMax()) << shown.page << ": " << shown.above;
    });
  }
}

// What a purchase gave writes its words on a ground of their own, behind them and around their letters, that hides what
// the shade lets through: the three gift offers' "tap to continue" and the 3D golden pass's thanks lay over the 3D
// lobby's dimmed level pill, which read through them.
TEST_P(OnEveryScreen, WhatAPurchaseGaveWritesItsWordsOnAGroundOfTheirOwn) {
  // So much of what lies beneath the ground it hides, and the pixels of it left around the letters at least.
  constexpr float kLeastCover = 0.85f, kSpare = 4;
  struct WordsOnAGround {
    const char* page;
    const char* words;
    const char* ground;
  };
  constexpr WordsOnAGround kWords[] = {
      {"offers-ThreeGiftPackCollect", "ThreeGiftPackCollect/Root/TextBtn", "ThreeGiftPackCollect/Root/TextGround"},
      {"offers-ThreeGiftPackBeeCollect", "ThreeGiftPackBeeCollect/Root/TextBtn",
       "ThreeGiftPackBeeCollect/Root/TextGround"},
      {"screwoffers-SMThreeGiftPackCollect", "SMThreeGiftPackCollect/Root/TextBtn",
       "SMThreeGiftPackCollect/Root/TextGround"},
      {"tm_gifts-TMThreeGiftPackCollect", "TMThreeGiftPackCollect/Root/TextBtn",
       "TMThreeGiftPackCollect/Root/TextGround"},
      {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Desc",
       "UIBattlePassBuyReward/Root/TextGround"},
      {"tm_battle_pass-UIBattlePassBuyReward", "UIBattlePassBuyReward/Root/Tap",
       "UIBattlePassBuyReward/Root/TextGround"}};
  for (const char* locale : {"de", "ja"}) {
    for (const WordsOnAGround& shown : kWords) {
      Staged(shown.page, locale, [&](Driver& game) {
        const Ref<Node> words = game.Find(shown.words), ground = game.Find(shown.ground);
        ASSERT_TRUE(words) << shown.page << ": " << shown.words;
        ASSERT_TRUE(ground && ground->Get<Image>()) << shown.page << ": no ground under " << shown.words;
        EXPECT_GE(ground->Get<Image>()->Alpha() * ShownAlphaOf(*ground), kLeastCover) << shown.page;
        EXPECT_TRUE(ground->Parent() == words->Parent() && ground->SiblingIndex() < words->SiblingIndex())
            << shown.page << ": the ground is not drawn behind " << shown.words;
        const Rect letters = LettersOf(*words), area = NodeSearch::ScreenArea(*ground);
        EXPECT_TRUE(Holds(area, letters, kSpare))
            << shown.page << " in " << locale << ": " << shown.words << " spans " << letters.x << " to "
            << letters.XMax() << " and " << letters.y << " to " << letters.YMax() << ", its ground " << area.x << " to "
            << area.XMax() << " and " << area.y << " to " << area.YMax();
      });
    }
  }
}

// A golden pass's box keeps its button a clear band below the rewards that the box gave: the tile pass's button stood
// 9 pixels under the second row of rewards, and the 3D pass's over that row.
TEST_P(OnEveryScreen, APassBoxsButtonStandsClearOfItsRewards) {
  constexpr float kLeastGap = 16;
  for (const bool threeD : {false, true}) {
    const char* page = threeD ? "tm_battle_pass-UIGoldPassReward" : "battle_pass-UIGoldPassReward";
    Staged(page, "de", [&](Driver& game) {
      // The tile pass's page shows its box opened already.
      if (threeD) {
        game.Tap("UIGoldPassReward/ClaimButton");
        game.Wait(1.2);
      }
      const Ref<Node> button = game.Find("UIGoldPassReward/Root/ContinueButton"),
                      rewards = game.Find("UIGoldPassReward/Root/RewardGroup/Root");
      ASSERT_TRUE(button && rewards && NodeSearch::IsVisible(*button)) << page;
      const Rect area = NodeSearch::ScreenArea(*button);
      const Vec2 screen = Screen::Size();
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= screen.x && area.YMax() <= screen.y) << page;
      int shown = 0;
      // The screen's rows count upwards.
      for (const Ref<Node>& reward : rewards->Children()) {
        if (!NodeSearch::IsVisible(*reward)) continue;
        ++shown;
        EXPECT_GE(NodeSearch::ScreenArea(*reward).y - area.YMax(), kLeastGap) << page << ": " << reward->Name();
      }
      EXPECT_EQ(shown, 5) << page;
    });
  }
}

// The 3D level's quit question stands its two buttons well within its frame, with as much room at either side and a
// band under them: they sat on the frame's foot, and the left one against its side.
TEST_P(OnEveryScreen, TheQuitQuestionsButtonsStandWellWithinItsFrame) {
  Staged("triplematch-UISettlementInterrupt", "de", [&](Driver& game) {
    const Ref<Node> panel = game.Find("UISettlementInterrupt/Root"),
                    stay = game.Find("UISettlementInterrupt/Root/StayButton"),
                    quit = game.Find("UISettlementInterrupt/Root/QuitButton");
    ASSERT_TRUE(panel && stay && quit && NodeSearch::IsVisible(*stay) && NodeSearch::IsVisible(*quit));
    const Rect frame = NodeSearch::ScreenArea(*panel), left = NodeSearch::ScreenArea(*stay),
               right = NodeSearch::ScreenArea(*quit);
    // The frame's sides and its foot are some 3% of its width and its height: the buttons keep a band inside them.
    const float leastSide = frame.width * 0.05f, leastFoot = frame.height * 0.08f;
    EXPECT_GE(left.x - frame.x, leastSide);
    EXPECT_GE(frame.XMax() - right.XMax(), leastSide);
    EXPECT_NEAR(left.x - frame.x, frame.XMax() - right.XMax(), 2);
    EXPECT_LE(left.XMax(), right.x);
    // The screen's rows count upwards.
    for (const Rect& button : {left, right}) EXPECT_GE(button.y - frame.y, leastFoot);
  });
}

// A 3D pass box opens over the pass's window, and its buttons stand below that window's foot, at their fullest breath
// too: "Öffnen" lay across the window's rim.
TEST_P(OnEveryScreen, APassBoxsButtonsStandBelowThePassWindow) {
  Staged("tm_battle_pass-UIGoldPassReward", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIBattlePassMain/Root/Frame");
    ASSERT_TRUE(frame);
    const float foot = NodeSearch::ScreenArea(*frame).y;
    for (const std::string_view name : {"ClaimButton", "ContinueButton"}) {
      if (name == "ContinueButton") {
        game.Tap("UIGoldPassReward/ClaimButton");
        game.Wait(1.2);
      }
      const Ref<Node> button = game.Find(fmt::format("UIGoldPassReward/Root/{}", name));
      ASSERT_TRUE(button && NodeSearch::IsVisible(*button)) << name;
      const Rect area = NodeSearch::ScreenArea(*button);
      // The screen's rows count upwards; at its fullest breath a button grows by a twentieth.
      EXPECT_LE(area.YMax() + area.height * 0.025f, foot)
          << name << " reaches up to " << area.YMax() << ", the pass window's foot is at " << foot;
      EXPECT_GE(area.y - area.height * 0.025f, 0) << name << " is cut by the screen's foot";
    }
  });
}

// Each pack of the 3D gift ladder shows its rewards within its card, the fullest one too.
TEST_P(OnEveryScreen, TheGiftLaddersRewardsStandWithinTheirCards) {
  Staged("tm_gifts-UIRechargeGiftPack", "de", [&](Driver& game) {
    int most = 0;
    for (int pack = 1; pack <= 4; ++pack) {
      const Ref<Node> card = game.Find(fmt::format("UIRechargeGiftPack/GiftPack_{}/NotBuy", pack));
      ASSERT_TRUE(card) << pack;
      const Rect frame = NodeSearch::ScreenArea(*card);
      int shown = 0;
      for (const Ref<Node>& item :
           NodeSearch::Matching(fmt::format("GiftPack_{}/NotBuy/ItemGroup/UIRechargeGiftPackItem", pack))) {
        ++shown;
        for (const char* part : {"Icon", "Tagbg"}) {
          const Ref<Node> drawn = item->Child(part);
          if (!drawn || !NodeSearch::IsVisible(*drawn)) continue;
          const Rect area = NodeSearch::ScreenArea(*drawn);
          EXPECT_TRUE(area.x >= frame.x && area.XMax() <= frame.XMax())
              << "pack " << pack << "'s " << part << " spans " << area.x << " to " << area.XMax() << ", its card "
              << frame.x << " to " << frame.XMax();
        }
      }
      most = std::max(most, shown);
    }
    EXPECT_GE(most, 5) << "the fullest pack";
  });
}

// The golden pass bought from a revive wears the revive's tag on its button's corner, on the frame's cream face and
// clear of the words, the price and the rewards, in each language: it stood across the frame's edge, and beside the
// timer it met the German words below it.
TEST_P(OnEveryScreen, The3DGoldenPassesReviveTagLeavesItsWordsClear) {
  // The frame's border, from its edge to its cream face, in the window's units: at least this on every side.
  constexpr float kFrameBorder = 22;
  for (const char* locale : {"en", "de", "ja"}) {
    Staged("tm_battle_pass-UIBattlePassBuy", locale, [&](Driver& game) {
      const Ref<Node> tag = game.Find("UIBattlePassBuy/Root/TagReward"),
                      frame = game.Find("UIBattlePassBuy/Root/Frame");
      ASSERT_TRUE(tag && frame && NodeSearch::IsVisible(*tag)) << locale;
      const Rect badge = NodeSearch::ScreenArea(*tag), edge = NodeSearch::ScreenArea(*frame);
      const float border = kFrameBorder * edge.width / frame->GetRect()->LocalRect().width;
      EXPECT_TRUE(badge.x >= edge.x + border && badge.XMax() <= edge.XMax() - border && badge.y >= edge.y + border &&
                  badge.YMax() <= edge.YMax() - border)
          << locale << ": the tag spans " << badge.x << ',' << badge.y << " to " << badge.XMax() << ',' << badge.YMax()
          << ", the frame " << edge.x << ',' << edge.y << " to " << edge.XMax() << ',' << edge.YMax();
      std::vector<std::pair<std::string, Rect>> clear = {
          {"the words", LettersOf(*game.Find("UIBattlePassBuy/Root/Desc"))},
          {"the timer", NodeSearch::ScreenArea(*game.Find("UIBattlePassBuy/Root/TimeGroup"))},
          {"the price", LettersOf(*game.Find("UIBattlePassBuy/Root/ConfirmButton/Text"))}};
      for (const char* group : {"UIBattlePassBuy/Root/Main/ShowGroup", "UIBattlePassBuy/Root/Main/RewardGroup"}) {
        for (const Ref<Node>& item : game.Find(group)->Children()) {
          if (NodeSearch::IsVisible(*item)) clear.emplace_back(item->Name(), NodeSearch::ScreenArea(*item));
        }
      }
      EXPECT_GT(clear.size(), 5u) << locale;
      for (const auto& [what, area] : clear) EXPECT_FALSE(badge.Overlaps(area)) << locale << ": over " << what;
    });
  }
}

// The first-purchase pack's extra items' box holds its words whole, above the items that drop into it, in each
// language: the words' box hung half above the box's top edge, so that their second line stood inside it.
TEST_P(OnEveryScreen, TheFirstPurchasePacksExtrasHoldTheirWordsInTheirBox) {
  for (const char* locale : {"en", "de", "ja"}) {
    Staged("offers-FirstPayPack-extras", locale, [&](Driver& game) {
      const Ref<Node> box = game.Find("FirstPayPack/Root/ZJ/Extra");
      ASSERT_TRUE(box && NodeSearch::IsVisible(*box)) << locale;
      const Rect area = NodeSearch::ScreenArea(*box), words = LettersOf(*box->Find("DescText"));
      const Rect items = NodeSearch::ScreenArea(*box->Find("ExtraItemPar"));
      EXPECT_TRUE(words.x >= area.x && words.XMax() <= area.XMax() && words.y >= area.y && words.YMax() <= area.YMax())
          << locale << ": the words span " << words.y << " to " << words.YMax() << ", their box " << area.y << " to "
          << area.YMax();
      EXPECT_FALSE(words.Overlaps(items)) << locale;
    });
  }
}

// The first-purchase pack's discount sticker sits on its pay button's corner, inside the window's frame and clear of
// the box above the button: it hung over the corner of the box of extra items.
TEST_P(OnEveryScreen, TheFirstPurchasePacksStickerSitsOnItsButtonClearOfTheBox) {
  for (const char* page : {"offers-FirstPayPack", "offers-FirstPayPack-extras"}) {
    Staged(page, "de", [&](Driver& game) {
      const Ref<Node> sticker = game.Find("FirstPayPack/Root/PayButton/BuyAll"),
                      button = game.Find("FirstPayPack/Root/PayButton"), frame = game.Find("FirstPayPack/Root/Frame");
      ASSERT_TRUE(sticker && button && frame) << page;
      const Rect badge = NodeSearch::ScreenArea(*sticker), edge = NodeSearch::ScreenArea(*frame);
      EXPECT_TRUE(badge.Overlaps(NodeSearch::ScreenArea(*button))) << page << ": the sticker stands off its button";
      EXPECT_TRUE(badge.x >= edge.x && badge.XMax() <= edge.XMax() && badge.y >= edge.y && badge.YMax() <= edge.YMax())
          << page << ": the sticker crosses the frame";
      int boxes = 0;
      for (const char* box : {"CoinBG", "Extra"}) {
        const Ref<Node> shown = game.Find(fmt::format("FirstPayPack/Root/ZJ/{}", box));
        if (!shown || !NodeSearch::IsVisible(*shown)) continue;
        ++boxes;
        EXPECT_FALSE(badge.Overlaps(NodeSearch::ScreenArea(*shown))) << page << ": the sticker over " << box;
      }
      EXPECT_EQ(boxes, 1) << page;
    });
  }
}

// The 3D mode's reward windows write an amount inside its pill with room at both ends: "30 min" filled it edge to edge.
TEST_P(OnEveryScreen, The3DRewardsWriteTheirAmountsInsideTheirPills) {
  constexpr float kAir = 4;
  for (const char* locale : {"en", "de", "ja"}) {
    Staged("triplematch-TMatchCommonReward", locale, [&](Driver& game) {
      const Ref<Node> cells = game.Find("TMatchCommonReward/Root/RewardGroup/Root");
      ASSERT_TRUE(cells) << locale;
      int amounts = 0;
      for (const Ref<Node>& cell : cells->Children()) {
        const Ref<Node> amount = cell->Child("NumberText"), pill = cell->Child("NumBg");
        if (!amount || !pill || !NodeSearch::IsVisible(*amount) || !NodeSearch::IsVisible(*pill)) continue;
        ++amounts;
        const Rect words = LettersOf(*amount), around = NodeSearch::ScreenArea(*pill);
        const std::string shown = amount->Get<Text>()->GetText();
        EXPECT_GE(words.x - around.x, kAir) << locale << ": \"" << shown << "\"";
        EXPECT_GE(around.XMax() - words.XMax(), kAir) << locale << ": \"" << shown << "\"";
      }
      EXPECT_GE(amounts, 3) << locale;
    });
  }
}

// The ranking list shows whole rows at its foot, above the player's own row pinned beneath it: the player's seventh
// place stood there cut through its letters.
TEST_P(OnEveryScreen, TheRankingListShowsWholeRowsAboveThePinnedOne) {
  for (const char* page : {"contests-UIPopupRankingMain-TileBlue", "contests-UIPopupRankingMain-TileGreen"}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> viewport = game.Find("UIPopupRankingMain/Root/WindowsGroup/BottomGroup/ScrollViewDaily/Viewport");
      const Ref<Node> pinned = game.Find("UIPopupRankingMain/Root/WindowsGroup/MeRank/UIRankingItem/Root/MeGroup");
      ASSERT_TRUE(viewport && pinned) << page;
      const Rect view = NodeSearch::ScreenArea(*viewport);
      int shown = 0;
      for (const Ref<Node>& row : viewport->Find("Content")->Children()) {
        const Rect area = NodeSearch::ScreenArea(*row);
        if (!row->ActiveInHierarchy() || !area.Overlaps(view)) continue;
        ++shown;
        EXPECT_TRUE(area.y >= view.y && area.YMax() <= view.YMax())
            << page << ": a row spans " << area.y << " to " << area.YMax() << ", the list " << view.y << " to "
            << view.YMax();
      }
      EXPECT_GE(shown, 5) << page;
      EXPECT_TRUE(NodeSearch::IsVisible(*pinned)) << page;
      EXPECT_FALSE(NodeSearch::ScreenArea(*pinned).Overlaps(view)) << page;
    });
  }
}

// Before the first win every airship stands at the start of its lane: whole within the lane and on the screen.
TEST_P(OnEveryScreen, TheAirshipsStartWithinTheirLanes) {
  Staged("rounds-AirshipRaceMain-start", "de", [&](Driver& game) {
    int lanes = 0;
    for (const Ref<Node>& lane : RacersLanes(game)) {
      ++lanes;
      const Rect track = NodeSearch::ScreenArea(*lane->Child("e_one"));
      const Rect ship = NodeSearch::ScreenArea(*lane->Child("e_OneairshipPanel/e_Oneairship"));
      EXPECT_GE(ship.x, track.x) << "lane " << lanes;
      EXPECT_GE(ship.x, 0) << "lane " << lanes;
    }
    EXPECT_EQ(lanes, 5);
  });
}

// Mid-race the airships fly along their lanes below the racers' names, which none of them passes under, whatever its
// step: a ship's band and the letters of its lane's name share no row of pixels.
TEST_P(OnEveryScreen, TheAirshipsFlyBelowTheRacersNames) {
  Staged("rounds-AirshipRaceMain", "de", [&](Driver& game) {
    int lanes = 0;
    for (const Ref<Node>& lane : RacersLanes(game)) {
      ++lanes;
      const Rect track = NodeSearch::ScreenArea(*lane->Child("e_one"));
      const Rect name = LettersOf(*lane->Child("e_one/e_Textone"));
      const Rect ship = NodeSearch::ScreenArea(*lane->Child("e_OneairshipPanel/e_Oneairship"));
      EXPECT_TRUE(ship.YMax() <= name.y || ship.y >= name.YMax())
          << "lane " << lanes << ": the ship spans " << ship.y << " to " << ship.YMax() << ", the name " << name.y
          << " to " << name.YMax();
      EXPECT_TRUE(ship.y >= track.y && ship.YMax() <= track.YMax()) << "lane " << lanes;
      EXPECT_TRUE(name.y >= track.y && name.YMax() <= track.YMax()) << "lane " << lanes;
    }
    EXPECT_EQ(lanes, 5);
  });
}

// The screw mode's window of missing keys stands at its full size on every screen: a tablet shows popup tips at 0.8,
// which left this small one much smaller than the windows around it.
TEST_P(OnEveryScreen, TheScrewNoKeysWindowStandsAtTheModesSize) {
  Staged("screw-UIPopupNoMoney", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIPopupNoMoney/Root/WindowsGroup/Frame");
    ASSERT_TRUE(frame && NodeSearch::IsVisible(*frame));
    Node& root = *UIRoot::Instance().mRoot;
    const float canvasScale = NodeSearch::ScreenArea(root).width / root.GetRect()->LocalRect().width;
    const float shown = NodeSearch::ScreenArea(*frame).width / (frame->GetRect()->LocalRect().width * canvasScale);
    EXPECT_GE(shown, 0.95f) << "shown at " << shown << " of its size";
  });
}

// The screw level's lost window, at its tallest with the revive gift, keeps its ribbon on the screen and clear of the
// level's settings button and number: on a tablet the ribbon touched the top and covered the button.
TEST_P(OnEveryScreen, TheScrewLevelLostRibbonStandsClearOfTheLevelsSettings) {
  constexpr float kRoomPixels = 8;
  Staged("screw-UIGameFail-gift", "de", [&](Driver& game) {
    const Ref<Node> ribbon = game.Find("UIGameFail/Root/Ribbon"), gift = game.Find("UIGameFail/Root/GiftPar");
    ASSERT_TRUE(ribbon && gift && NodeSearch::IsVisible(*ribbon) && gift->ActiveInHierarchy());
    const Rect area = NodeSearch::ScreenArea(*ribbon);
    EXPECT_LE(area.YMax(), Screen::Size().y - kRoomPixels) << "the ribbon reaches " << area.YMax();
    for (const char* path : {"UIGame/Root/TopGroup/UIBtn_Setting", "UIGame/Root/TopGroup/LevelText"}) {
      const Ref<Node> beside = game.Find(path);
      ASSERT_TRUE(beside && NodeSearch::IsVisible(*beside)) << path;
      const Rect other = NodeSearch::ScreenArea(*beside);
      EXPECT_FALSE(area.Overlaps(other)) << path << " spans " << other.y << " to " << other.YMax() << ", the ribbon "
                                         << area.y << " to " << area.YMax();
    }
  });
}

// A full step's reward of the 3D weekly challenge stands between the lobby's weekly gate and its level plate, both
// dimmed below it: on a tablet its count ("x2") stood beside the plate's level number, and its title over the gate.
TEST_P(OnEveryScreen, The3DWeeklyStepsRewardStandsBetweenTheGateAndTheLevelPlate) {
  Staged("triplematch-UICommonWeeklyChallegeReward", "de", [&](Driver& game) {
    const Ref<Node> gate = game.Find("UIMain/Root/WeekChallengeGroup"), plate = game.Find("UIMain/Root/LevelShow"),
                    title = game.Find("UICommonWeeklyChallegeReward/Root/Title"),
                    reward = game.Find("UICommonWeeklyChallegeReward/Root/RewardGroup/Root/RewardItem");
    ASSERT_TRUE(gate && plate && title && reward);
    // The screen's rows count upwards.
    const Rect gateArea = NodeSearch::ScreenArea(*gate), plateArea = NodeSearch::ScreenArea(*plate);
    EXPECT_LE(LettersOf(*title).YMax(), gateArea.y) << "the title's letters over the gate";
    int parts = 0;
    for (const char* part : {"Icon", "TagImage", "Double"}) {
      const Ref<Node> shown = reward->Child(part);
      ASSERT_TRUE(shown) << part;
      if (!shown->ActiveInHierarchy()) continue;
      ++parts;
      const Rect area = NodeSearch::ScreenArea(*shown);
      EXPECT_GE(area.y, plateArea.YMax())
          << part << " comes down to " << area.y << ", the plate reaches " << plateArea.YMax();
      EXPECT_FALSE(area.Overlaps(NodeSearch::ScreenArea(*title))) << part << " under the title";
    }
    EXPECT_EQ(parts, 3) << "the page's reward shows its picture, time and count";
  });
}

// A step's reward that carries a time tag ("15 min") shows it inside its row of the 3D weekly challenge's list, clear
// of the row's rim, which it crossed.
TEST_P(OnEveryScreen, The3DWeeklyStepsTimeTagStaysInsideItsRow) {
  constexpr float kRimPixels = 6;
  Staged("triplematch-UIWeekChallenge", "de", [&](Driver& game) {
    const Ref<Node> rows = game.Find("UIWeekChallenge/Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content");
    ASSERT_TRUE(rows);
    int tags = 0;
    for (const Ref<Node>& row : rows->Children()) {
      const Ref<Node> tag = row->Find("RewardGroup/TagImage");
      if (!row->ActiveInHierarchy() || !tag || !NodeSearch::IsVisible(*tag)) continue;
      ++tags;
      const Rect card = NodeSearch::ScreenArea(*row), area = NodeSearch::ScreenArea(*tag);
      // The screen's y runs up.
      EXPECT_GE(card.YMax() - area.YMax(), kRimPixels)
          << row->Name() << ": the tag reaches " << area.YMax() - card.YMax() << " pixels above the row's top";
      EXPECT_GE(area.y, card.y) << row->Name();
    }
    EXPECT_GT(tags, 0) << "no step with a time tag";
  });
}

// A step's reward that the buff doubles writes its amount ("x1") and the purple "x2" apart, in the list and at the
// bar's end: the two ran into each other under the medal.
TEST_P(OnEveryScreen, The3DWeeklyRewardsAmountAndDoubleReadApart) {
  constexpr float kAir = 3;
  Staged("triplematch-UIWeekChallenge", "de", [&](Driver& game) {
    std::vector<Ref<Node>> rewards{game.Find("UIWeekChallenge/Root/MiddleGruop/TaskSlider/RewardGroup")};
    ASSERT_TRUE(rewards.front());
    const Ref<Node> rows = game.Find("UIWeekChallenge/Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content");
    ASSERT_TRUE(rows);
    for (const Ref<Node>& row : rows->Children())
      if (const Ref<Node> reward = row->Find("RewardGroup")) rewards.push_back(reward);
    int doubled = 0, counted = 0;
    for (const Ref<Node>& reward : rewards) {
      const Ref<Node> amount = reward->Child("NumberText"), plate = reward->Child("NumBg"),
                      twice = reward->Child("Double");
      ASSERT_TRUE(amount && plate && twice) << reward->Path();
      if (!NodeSearch::IsVisible(*twice)) continue;
      ++doubled;
      if (!NodeSearch::IsVisible(*amount)) continue;
      ++counted;
      // The amount is written on its dark plate; the badge keeps a band of air from both, across or down.
      const Rect badge = NodeSearch::ScreenArea(*twice);
      std::vector<Rect> under{LettersOf(*amount)};
      if (NodeSearch::IsVisible(*plate)) under.push_back(NodeSearch::ScreenArea(*plate));
      for (const Rect& part : under) {
        const float air =
            std::max({badge.x - part.XMax(), part.x - badge.XMax(), badge.y - part.YMax(), part.y - badge.YMax()});
        EXPECT_GE(air, kAir) << reward->Path() << ": \"" << amount->Get<Text>()->GetText() << "\" and the \"x2\"";
      }
    }
    EXPECT_GT(doubled, 1) << "the page shows the doubled reward in the list and at the bar's end";
    EXPECT_GT(counted, 0) << "no doubled reward with its amount";
  });
}

// The screw weekly hunt's rules stand between its bolt and its timer: in German they take four lines, whose first the
// bolt covered.
TEST_P(OnEveryScreen, TheScrewWeeklyRulesStandBetweenTheBoltAndTheTimer) {
  Staged("screw_contests-UIWeekChallengeHelp", "de", [&](Driver& game) {
    const Ref<Node> bolt = game.Find("UIWeekChallengeHelp/Root/Banner"),
                    words = game.Find("UIWeekChallengeHelp/Root/Desc"),
                    timer = game.Find("UIWeekChallengeHelp/Root/MiddleGruop/TimeGruop");
    ASSERT_TRUE(bolt && words && timer);
    const Rect letters = LettersOf(*words), above = NodeSearch::ScreenArea(*bolt),
               below = NodeSearch::ScreenArea(*timer);
    // The screen's y runs up.
    EXPECT_LE(letters.YMax(), above.y) << "the bolt reaches " << letters.YMax() - above.y << " pixels into the words";
    EXPECT_GE(letters.y, below.YMax()) << "the words reach " << below.YMax() - letters.y << " pixels into the timer";
  });
}

// The timed screw level's notice keeps its words clear of its clock above and its time below, and its play button on
// its face: in German the words take two lines, whose second stood on the time.
TEST_P(OnEveryScreen, TheScrewTimedNoticesWordsStandBetweenItsClockAndItsTime) {
  Staged("screw-UITimedlevels", "de", [&](Driver& game) {
    const Ref<Node> clock = game.Find("UITimedlevels/Root/LevelKeep_TimeOut/BG"),
                    words = game.Find("UITimedlevels/Root/UITxt_Tile1"),
                    time = game.Find("UITimedlevels/Root/UITxt_Tile2"),
                    play = game.Find("UITimedlevels/Root/ButtonsGroup/UIBtn_Play"),
                    face = game.Find("UITimedlevels/Root/Frame");
    ASSERT_TRUE(clock && words && time && play && face);
    const Rect letters = LettersOf(*words), digits = LettersOf(*time);
    // The screen's y runs up.
    EXPECT_LE(letters.YMax(), NodeSearch::ScreenArea(*clock).y);
    EXPECT_GE(letters.y, digits.YMax()) << "the words reach " << digits.YMax() - letters.y << " pixels into the time";
    EXPECT_GE(digits.y, NodeSearch::ScreenArea(*play).YMax());
    EXPECT_GE(NodeSearch::ScreenArea(*play).y, NodeSearch::ScreenArea(*face).y);
  });
}

// A lesson about a thing in the pile speaks where the goals and that thing stay in view: level 1's first lessons just
// above the collector bar (at the top, the words covered the goal's count and the apple's crown), and those about the
// golden hatter's first item and the week's item, which land anywhere on the pile, below the box (at the top, the words
// hid the item when it landed near the back).
class PileLessons
    : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::pair<std::string, std::string>>> {};

TEST_P(PileLessons, LeaveTheGoalsAndTheThingTheyPointAtInView) {
  const auto& [size, lesson] = GetParam();
  const auto& [exhibit, guide] = lesson;
  CheckPage(exhibit, {.width = size.first, .height = size.second}, [&](Driver& game) {
    const MatchGuideSubSystemTM& guides = MatchGuideSubSystemTM::Instance();
    ASSERT_EQ(guides.GetCurGuideId(), guide);
    const Ref<Node> words = game.Find("UIGuide/NPCText/BgImage"), goals = game.Find("UITMatchMain/Root/TaskGroup");
    const Ref<Node> levelCamera = game.Find("Rc3DPlant(Clone)/TMatchCamera");
    const auto row = guides.Current();
    const Ref<Node> thing =
        row && row->HasTargets() ? guides.GetTarget(row->TargetType(0), row->TargetParam(0)) : nullptr;
    ASSERT_TRUE(words && goals && levelCamera && thing);
    const Camera& camera = *levelCamera->Get<Camera>();
    const Rect panel = NodeSearch::ScreenArea(*words);
    EXPECT_FALSE(panel.Overlaps(NodeSearch::ScreenArea(*goals)));
    int parts = 0;
    for (const Ref<SolidRenderer>& part : thing->GetAllInChildren<SolidRenderer>()) {
      ++parts;
      const Rect area = part->ScreenArea(camera);
      EXPECT_FALSE(panel.Overlaps(area)) << "the words span " << panel.y << " to " << panel.YMax() << ", "
                                         << thing->Name() << " " << area.y << " to " << area.YMax();
    }
    EXPECT_GT(parts, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PileLessons,
    testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}),
                     testing::Values(std::pair<std::string, std::string>{"triplematch-UIGuide", "GUIDE_101"},
                                     std::pair<std::string, std::string>{"triplematch-UIGuide-hatter", "GUIDE_121"},
                                     std::pair<std::string, std::string>{"triplematch-UIGuide-weekly", "GUIDE_123"})));

// Level 1's lesson stands its items in three rows in the box, the first level that the game enters: each of them whole
// in front of the back wall, which on a tablet had stood where the home's layout put it, before the level's layout.
TEST_P(OnEveryScreen, TheFirstLevelsRowsStandInFrontOfTheBackWall) {
  Staged("triplematch-UIGuide", [&](Driver& game) {
    ASSERT_TRUE(game.Sees("Rc3DPlant(Clone)/AirWalls/Top"));
    const float wall = MatchEnvSystemTM::Instance().SceneBoundMax.z;
    int parts = 0;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      for (const Ref<SolidRenderer>& part : item->obj()->GetAllInChildren<SolidRenderer>()) {
        ++parts;
        EXPECT_LE(part->WorldBounds().Max().z, wall) << item->obj()->Name() << " at " << item->obj()->Position().z;
      }
    }
    EXPECT_GE(parts, 9);
  });
}

// The box of the first level entered from the home stands as deep as that of the next one, entered from the mode's
// lobby: on a tablet, whose levels lay their interface out by the screen's height, it had been fitted to the home's.
TEST_P(OnEveryScreen, TheFirstLevelsBoxStandsAsDeepAsTheNext) {
  Staged("triplematch-UITMatchMain", [&](Driver& game) {
    // Each level makes the box anew.
    const auto depth = [] {
      return MatchEnvSystemTM::Instance().SceneBoundMax.z - MatchEnvSystemTM::Instance().SceneBoundMin.z;
    };
    const float first = depth();
    RcModel::Instance().EnterMatchLobby();
    game.WaitUntil(
        "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
    ASSERT_TRUE(RcModel::Instance().EnterMatchGame());
    game.WaitUntil("the level's play", InPlay, 15);
    EXPECT_NEAR(depth(), first, 0.01f);
  });
}

TEST_P(OnEveryScreen, TheMagnetLessonsFingerStandsAboveTheBanner) {
  Staged("triplematch-UIGuide-booster", [&](Driver& game) {
    const Ref<Node> finger = game.Find("UIGuide/Finger");
    const Ref<Node> banner = game.Find("SimulatedBanner/View");
    ASSERT_TRUE(finger && banner);
    ASSERT_TRUE(NodeSearch::IsVisible(*finger) && NodeSearch::IsVisible(*banner));
    const Rect hand = NodeSearch::ScreenArea(*finger), ad = NodeSearch::ScreenArea(*banner);
    EXPECT_GE(hand.y, ad.YMax()) << "the hand reaches " << ad.YMax() - hand.y << " pixels into the banner";
    EXPECT_TRUE(hand.x >= 0 && hand.XMax() <= Screen::Size().x && hand.YMax() <= Screen::Size().y);
  });
}

// A 3D lesson's arrow points down at what it teaches from just above its highlight, and at no moment of its swing
// reaches into it: on a button, a booster, the golden pass's entrance and a reward in its list.
TEST_P(OnEveryScreen, TheLessonsArrowsStopAtTheirHighlights) {
  for (const char* page : {"tm_battle_pass-UIGuide-free", "triplematch-UIGuide-lobby", "triplematch-UIGuide-booster",
                           "tm_battle_pass-UIGuide"}) {
    SCOPED_TRACE(page);
    Staged(page, [&](Driver& game) {
      ASSERT_TRUE(GuideView::Get());
      Node& window = GuideView::Get()->OwnNode();
      Ref<Node> highlight = window.Child("RectangleImage");
      if (!NodeSearch::IsVisible(*highlight)) highlight = window.Child("CircleImage");
      ASSERT_TRUE(NodeSearch::IsVisible(*highlight));
      for (int frame = 0; frame < 40; ++frame, game.Step()) {
        // Found again each frame: a target that moves has its arrow made anew.
        const Ref<Node> arrow = window.Find("TARGET_ARROW_ROOT/Arrow");
        ASSERT_TRUE(arrow);
        const float gap = NodeSearch::ScreenArea(*arrow).y - NodeSearch::ScreenArea(*highlight).YMax();
        ASSERT_GT(gap, -2) << "the arrow reaches " << -gap << " pixels into the highlight at frame " << frame;
      }
    });
  }
}

// The weekly challenge's trophy stands on its card in the 3D lobby, at every shape of screen.
TEST_P(OnEveryScreen, TheWeeklyGatesTrophyStandsOnItsCard) {
  Staged("triplematch-WeeklyGate-locked", [&](Driver& game) {
    const Ref<Node> trophy = game.Find("WeekChallengeGroup/Trophy"), card = game.Find("WeekChallengeGroup/Plate");
    ASSERT_TRUE(trophy && card);
    ASSERT_TRUE(NodeSearch::IsVisible(*trophy));
    const Rect icon = NodeSearch::ScreenArea(*trophy), plate = NodeSearch::ScreenArea(*card);
    EXPECT_TRUE(icon.x >= plate.x && icon.y >= plate.y && icon.XMax() <= plate.XMax() && icon.YMax() <= plate.YMax())
        << "the trophy at " << icon.x << "," << icon.y << " to " << icon.XMax() << "," << icon.YMax()
        << " leaves its card at " << plate.x << "," << plate.y << " to " << plate.XMax() << "," << plate.YMax();
  });
}

// A claimed day of a sign-in week is shaded below its title, which stays readable, in the tiles' week and the screws'.
void ExpectClaimedDaysTitled(Driver& game, std::string_view title) {
  int claimed = 0;
  for (int day = 1; day <= 6; ++day) {
    const std::string cell = fmt::format("MiddleGroup/Day{}", day);
    const Ref<Node> shade = game.Find(cell + "/FinishGroup/Shade");
    if (!shade || !NodeSearch::IsVisible(*shade)) continue;
    ++claimed;
    const Ref<Node> words = game.Find(cell + "/" + std::string(title));
    ASSERT_TRUE(words && NodeSearch::IsVisible(*words)) << "day " << day;
    EXPECT_FALSE(NodeSearch::ScreenArea(*shade).Overlaps(NodeSearch::ScreenArea(*words)))
        << "the shade of claimed day " << day << " covers its title";
  }
  EXPECT_GT(claimed, 0) << "no claimed day to look at";
}

TEST_P(OnEveryScreen, TheTileSignInsClaimedDaysKeepTheirTitles) {
  Staged("daily-UIPopupDailySign-week", [&](Driver& game) { ExpectClaimedDaysTitled(game, "Special/Title"); });
}

TEST_P(OnEveryScreen, TheScrewSignInsClaimedDaysKeepTheirTitles) {
  Staged("screwoffers-UIPopupDailySign", [&](Driver& game) { ExpectClaimedDaysTitled(game, "TextTitle/Text"); });
}

// The hard level's banner closes by itself once its opening has played: its page shows it over the level, its
// ribbon and words whole on the screen.
TEST_P(OnEveryScreen, TheHardLevelsBannerShowsOverTheScrewLevel) {
  Staged("screw-UILevelPreparation", [&](Driver& game) {
    const Ref<Node> words = game.Find("UILevelPreparation/Root/Text");
    ASSERT_TRUE(words && NodeSearch::IsVisible(*words)) << "the banner has closed before its picture";
    ASSERT_TRUE(game.Sees("UIGame"));
    const Rect area = NodeSearch::ScreenArea(*words);
    EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= Screen::Size().x && area.YMax() <= Screen::Size().y);
  });
}

// The calendar's close button stands at its frame's top right corner on a phone of 9:16 and on a tablet, where the
// shrunk window's top lies well above the top bar that the button hangs from: there it stood inside the window, over
// the month's picture. A taller phone hangs it from that bar, below the screen's notch.
class CalendarCloseButton : public testing::TestWithParam<const char*> {};

TEST_P(CalendarCloseButton, StandsAtItsFramesCorner) {
  for (const auto& [width, height] : {std::pair{768, 1366}, std::pair{1024, 1366}}) {
    CheckPage(GetParam(), {.width = width, .height = height, .locale = "de"}, [&](Driver& game) {
      const Ref<Node> panel = game.Find("UIDailyChallengeMain/Root/Frame"),
                      button = game.Find("UIDailyChallengeMain/Root/TopGroup/ButtonClose");
      ASSERT_TRUE(panel && button && NodeSearch::IsVisible(*button)) << width << "x" << height;
      const Rect frame = NodeSearch::ScreenArea(*panel), close = NodeSearch::ScreenArea(*button);
      EXPECT_NEAR(close.x + close.width / 2, frame.XMax(), close.width / 2) << width << "x" << height;
      EXPECT_NEAR(close.y + close.height / 2, frame.YMax(), close.height / 2) << width << "x" << height;
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Gallery, CalendarCloseButton,
                         testing::Values("daily-UIDailyChallengeMain", "daily-UIDailyChallengeMain-won",
                                         "daily-UIDailyChallengeMain-missed"));

// The tallest windows shrink on a tablet, whose screen is shortest for its width: their ribbons stay whole on it, a
// little clear of its top.
class TallWindowOnATablet : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(TallWindowOnATablet, KeepsItsRibbonOnTheScreen) {
  const auto& [page, ribbon] = GetParam();
  CheckPage(page, {.width = 1024, .height = 1366, .locale = "de"}, [&](Driver& game) {
    const Ref<Node> band = game.Find(ribbon);
    ASSERT_TRUE(band && NodeSearch::IsVisible(*band));
    // The screen's y runs up. A ribbon that meets the screen's edge reads as cut.
    constexpr float kLeastRoom = 8;
    const float room = Screen::Size().y - NodeSearch::ScreenArea(*band).YMax();
    EXPECT_GE(room, kLeastRoom) << page;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, TallWindowOnATablet,
    testing::Values(std::pair{"battle_pass-UIBattlePassMain", "UIBattlePassMain/Ribbon"},
                    std::pair{"battle_pass-UIBattleCatPassMain", "UIBattleCatPassMain/Ribbon"},
                    std::pair{"battle_pass-UIGoldPassReward", "UIGoldPassReward/Title"},
                    std::pair{"mushroom-UIMushroomPop", "UIMushroomPop/Ribbon"},
                    std::pair{"triplematch-UIWeekChallenge", "UIWeekChallenge/Ribbon"},
                    std::pair{"triplematch-UIWeekChallengeHelp", "UIWeekChallengeHelp/Ribbon"},
                    std::pair{"daily-UIDailyChallengeMain", "UIDailyChallengeMain/Ribbon"},
                    std::pair{"contests-UIPopupRankingMain-TileBlue", "UIPopupRankingMain/Ribbon"},
                    std::pair{"contests-UIPopupRankingMain-TileGreen", "UIPopupRankingMain/Ribbon"},
                    std::pair{"screwoffers-UIADWheelRewardMain", "UIADWheelRewardMain/e_Root/Ribbon"},
                    std::pair{"rounds-UITileWinStreakSuccess", "UITileWinStreakSuccess/Root/Ribbon"},
                    std::pair{"account-UIPopupSet", "UIPopupSet/Ribbon"}));

// A game quit in the 3D lobby and started again in the same process opens the lobby again: the mode's state machine
// outlived the quit, thought itself in the lobby still and so never opened it.
TEST(TheThreeDLobby, OpensAgainForTheNextGameOfTheProcess) {
  {
    Driver game;
    Gallery::Whole().Named("triplematch-WeeklyGate").Stage(game);
    ASSERT_TRUE(game.Sees("UIMain/Root/LevelButton"));
  }
  Driver game;
  game.EnterLobby();
  // The home comes back in the mode that it was left in; where it does not, the mode's tab is tapped.
  if (game.CanTap(LobbyPaths::kTripleMatchTab)) game.Tap(LobbyPaths::kTripleMatchTab);
  EXPECT_NO_THROW(game.WaitFor("UIMain/Root/LevelButton", 10));
}

// The 3D mode's notice with two buttons stands whole on the screen, the sides of its frame and its ribbon's tails
// included: the page asked for a notice wider than any screen.
TEST_P(OnEveryScreen, The3DNoticeWithTwoButtonsStandsWithinTheScreen) {
  Staged("triplematch-UITMatchNoticeAsks", "de", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UITMatchNotice/Root"),
                    no = game.Find("UITMatchNotice/Root/ButtonGroup/NoButton");
    ASSERT_TRUE(frame && no && NodeSearch::IsVisible(*no));
    const Rect area = NodeSearch::ScreenArea(*frame);
    EXPECT_GE(area.x, 0);
    EXPECT_LE(area.XMax(), Screen::Size().x) << "the frame runs " << area.XMax() - Screen::Size().x << " pixels past";
  });
}

// The 3D mode's sample pages of its items' looks and of their icons show every item whole across the screen: on a
// screen taller than 9:16 their rows ran past both sides.
TEST_P(OnEveryScreen, The3DSamplePagesShowEveryItemAcrossTheScreen) {
  for (const auto& [page, cameraPath, itemsPath] : {std::tuple{"triplematch-Looks", "/Stage/Camera", "/Stage"},
                                                    std::tuple{"triplematch-Icons", "/Icons", "/Icons"}}) {
    Staged(page, [&](Driver&) {
      const Ref<Node> eye = Scene::Find(cameraPath), items = Scene::Find(itemsPath);
      ASSERT_TRUE(eye && items && eye->Get<Camera>()) << page;
      const Camera& camera = *eye->Get<Camera>();
      int shown = 0;
      for (const Ref<Node>& item : items->Children()) {
        const Ref<Renderer> look = item->Get<Renderer>();
        if (!look || item->Name().ends_with("FLOOR")) continue;
        ++shown;
        const Bounds box = look->WorldBounds();
        float left = 1, right = 0;
        for (int corner = 0; corner < 8; ++corner) {
          const Vec3 at =
              box.center + box.Extents() * Vec3{corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1};
          const float x = camera.WorldToViewportPoint(at).x;
          left = std::min(left, x);
          right = std::max(right, x);
        }
        EXPECT_GE(left, 0) << page << ": " << item->Name();
        EXPECT_LE(right, 1) << page << ": " << item->Name();
      }
      EXPECT_GE(shown, 15) << page;
    });
  }
}

// The collection room's chests stand along their bar within the width of the room's picture above them: the big
// chest at the bar's end reached the frame's side.
TEST_P(OnEveryScreen, TheCollectionRoomsChestsStandWithinTheRoomsWidth) {
  Staged("collectroom-UIPopupCollectionRoomMainUI", [&](Driver& game) {
    const Ref<Node> picture = game.Find("UIPopupCollectionRoomMainUI/Root/Windows/Middle/BGGroup");
    ASSERT_TRUE(picture);
    const Rect room = NodeSearch::ScreenArea(*picture);
    int chests = 0, big = 0;
    for (const std::string_view chest : {"__SmallIcon/Body", "__BigIcon/Body"}) {
      for (const Ref<Node>& body : NodeSearch::Matching(chest)) {
        ++chests;
        big += chest.starts_with("__Big");
        const Rect area = NodeSearch::ScreenArea(*body);
        EXPECT_GE(area.x, room.x) << chest << " at " << area.x;
        EXPECT_LE(area.XMax(), room.XMax()) << chest << " reaches " << area.XMax() - room.XMax() << " pixels past";
      }
    }
    EXPECT_GE(chests, 4);
    EXPECT_EQ(big, 1);
  });
}

// Where the cream inside a window's frame ends at its foot: the frame's picture keeps 41 of its units below it for
// the rim, its inner line and its shadow.
float FrameInsideBottom(Node& frame) {
  const Rect area = NodeSearch::ScreenArea(frame);
  return area.y + 41 * area.height / frame.GetRect()->LocalRect().height;
}

// A contest's board keeps its list and the player's own row, pinned at the list's foot, inside its frame: the list's
// well and the own row hung over the frame's lower rim.
TEST_P(OnEveryScreen, AContestsBoardKeepsItsListAndOwnRowInsideTheFrame) {
  struct Board {
    const char* page;
    const char* frame;
    const char* list;
    const char* ownRow;
  };
  for (const Board& board : {Board{"contests-TrophyMain", "TrophyMain/Root/Panel/Frame", "TrophyMain/Root/Rank/Frame",
                                   "TrophyMain/Root/p_TrophyRankMainSelfItem/Back"},
                             Board{"screw_contests-TrophyMain", "TrophyMain/Root/Panel/Frame",
                                   "TrophyMain/Root/Rank/Frame", "TrophyMain/Root/p_TrophyRankMainSelfItem/Back"},
                             Board{"contests-ArcheryMain", "ArcheryMain/Root/Panel/Frame",
                                   "ArcheryMain/Root/Rank/Frame", "ArcheryMain/Root/p_ArcheryOneItem/Back"},
                             Board{"contests-UIPopupRankingMain-TileBlue", "UIPopupRankingMain/Root/Frame",
                                   "UIPopupRankingMain/Root/WindowsGroup/BottomGroup/Frame",
                                   "UIPopupRankingMain/Root/WindowsGroup/MeRank/UIRankingItem"}}) {
    Staged(board.page, "de", [&](Driver& game) {
      const Ref<Node> frame = game.Find(board.frame), list = game.Find(board.list), own = game.Find(board.ownRow);
      ASSERT_TRUE(frame && list && own && NodeSearch::IsVisible(*own)) << board.page;
      const float inside = FrameInsideBottom(*frame);
      const Rect well = NodeSearch::ScreenArea(*list), row = NodeSearch::ScreenArea(*own);
      // The screen's y runs up.
      EXPECT_GE(well.y, inside - 1) << board.page << ": the list reaches " << inside - well.y << " pixels into the rim";
      EXPECT_GE(row.y, inside - 1) << board.page << ": the own row reaches " << inside - row.y
                                   << " pixels into the rim";
      EXPECT_GE(row.y, 0) << board.page;
    });
  }
}

// A garden's or a stroll's stage notice keeps its play button inside the frame: it stood on the frame's lower rim.
TEST_P(OnEveryScreen, TheDungeonsStageNoticeKeepsItsButtonInsideTheFrame) {
  for (const char* name : {"UITileFlowerDungeonTip", "UITileParisDungeonTip"}) {
    const std::string window = name;
    Staged(window.starts_with("UITileFlower") ? "dungeon-FlowerTip" : "dungeon-ParisTip", [&](Driver& game) {
      const Ref<Node> frame = game.Find(window + "/Root/Frame"), button = game.Find(window + "/Root/e_GiveBtn");
      ASSERT_TRUE(frame && button && NodeSearch::IsVisible(*button)) << name;
      // The screen's y runs up.
      EXPECT_GE(NodeSearch::ScreenArea(*button).y, FrameInsideBottom(*frame) - 1) << name;
    });
  }
}

// The album's pages scroll down to the foot of the screen, which shows no tabs under them: they stopped 250 units
// above it and left an empty band below their cut rows. The calendar's page is laid out the same.
TEST_P(OnEveryScreen, TheAlbumsPagesReachTheFootOfTheScreen) {
  Staged("daily-UICollection", [&](Driver& game) {
    const Ref<Node> pages = game.Find("ScrollViewBackGround");
    ASSERT_TRUE(pages && NodeSearch::IsVisible(*pages));
    // The screen's y runs up.
    EXPECT_LE(NodeSearch::ScreenArea(*pages).y, 0.05f * Screen::Size().y);
  });
}

// The screw mode's no-ads offer says "maybe later" in white below its frame, on the screen: the words lay across the
// frame's rim.
TEST_P(OnEveryScreen, TheScrewNoAdsLaterStandsBelowTheFrame) {
  Staged("screw-UISkipAds", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UISkipAds/BtnNoAds/Text"), frame = game.Find("UISkipAds/WindowsGroup/Frame");
    ASSERT_TRUE(words && frame);
    const Rect letters = LettersOf(*words), panel = NodeSearch::ScreenArea(*frame);
    // The screen's y runs up.
    EXPECT_LE(letters.YMax(), panel.y) << "the words reach " << letters.YMax() - panel.y << " pixels into the frame";
    EXPECT_GE(letters.y, 0);
  });
}

// The bubble of a sand treasure's chest is as tall as its rows of rewards: one row left the lower half of a two-row
// bubble empty.
class SandChestBubble : public testing::TestWithParam<std::string> {};

TEST_P(SandChestBubble, LeavesNoEmptyRow) {
  CheckPage(GetParam(), {}, [&](Driver& game) {
    const Ref<Node> bubble = game.Find("SandyTreasureMain/e_ButtonForm");
    ASSERT_TRUE(bubble);
    std::optional<Rect> rewards;
    for (const char* row : {"e_Par1", "e_Par2"}) {
      const Ref<Node> cells = bubble->Child(row);
      if (!cells || !NodeSearch::IsVisible(*cells)) continue;
      for (const Ref<Node>& cell : cells->Children()) {
        if (!NodeSearch::IsVisible(*cell)) continue;
        const Rect area = NodeSearch::ScreenArea(*cell);
        rewards = rewards ? rewards->Union(area) : area;
      }
    }
    ASSERT_TRUE(rewards) << "no reward in the bubble";
    const Rect frame = NodeSearch::ScreenArea(*bubble);
    const float above = frame.YMax() - rewards->YMax(), below = rewards->y - frame.y;
    EXPECT_NEAR(above, below, 12) << GetParam();
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, SandChestBubble,
                         testing::Values("sandytreasure-SandyTreasureMain-chest1",
                                         "sandytreasure-SandyTreasureMain-chest3",
                                         "sandytreasure-SandyTreasureMain-chest5",
                                         "screwoffers-SandyTreasureMain-chest1"));

// A screw level that brings an obstacle or a clock opens with a notice; its page goes on past it to the board in
// German too, where the notice's buttons speak German.
class ScrewNoticePage : public testing::TestWithParam<std::string> {};

TEST_P(ScrewNoticePage, ShowsTheBoardPastTheNoticeInGerman) {
  CheckPage(GetParam(), {.locale = "de"}, [&](Driver& game) {
    EXPECT_FALSE(game.Sees("UIUnlocked/UIBtn_Continue")) << "the obstacle's notice is still open";
    EXPECT_FALSE(game.Sees("UITimedlevels/UIBtn_Play")) << "the clock's notice is still open";
    EXPECT_TRUE(game.Sees("UIGame"));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ScrewNoticePage, testing::Values("screw-Bomb", "screw-Lock", "screw-Timed"));

// Each of the golden hatter's tiers shows the boosts that it drops, from the mode's table, and only those, and a tick
// once the streak has reached it: here one win in a row.
TEST(HattersTiers, ShowTheirBoostsAndTheStreakReached) {
  Driver game({});
  Gallery::Whole().Named("triplematch-UILevelPuffHelp").Stage(game);
  const struct {
    const char* tier;
    const char *lightning, *clock;
    bool reached;
  } tiers[] = {{"Item1", "1", "", true}, {"Item2", "1", "1", false}, {"Item3", "2", "1", false}};
  for (const auto& [tier, lightning, clock, reached] : tiers) {
    const std::string at = std::string("UILevelPuffHelp/") + tier;
    const Ref<Node> first = game.Find(at + "/Prop1/NumberText");
    ASSERT_TRUE(first) << tier;
    EXPECT_EQ(first->Get<Text>()->GetText(), lightning) << tier;
    // A tier without a clock shows none, and its lightning in the middle of its card.
    ASSERT_EQ(game.Sees(at + "/Prop2"), *clock != '\0') << tier;
    if (!*clock) {
      const Rect card = NodeSearch::ScreenArea(*game.Find(at)),
                 lone = NodeSearch::ScreenArea(*game.Find(at + "/Prop1"));
      EXPECT_NEAR(lone.x + lone.width / 2, card.x + card.width / 2, 2) << tier;
    }
    if (const Ref<Node> second = game.Find(at + "/Prop2/NumberText"))
      EXPECT_EQ(second->Get<Text>()->GetText(), clock) << tier;
    EXPECT_EQ(game.Sees(at + "/ON"), reached) << tier;
  }
  // The tier that the streak stands at wears a ring round its hat, clear of the boosts' counts.
  const Ref<Node> ring = game.Find("UILevelPuffHelp/Item1/ON/BuffIcon_outline");
  const Ref<Node> hat = game.Find("UILevelPuffHelp/Item1/Hat"),
                  count = game.Find("UILevelPuffHelp/Item1/Prop1/NumberText");
  ASSERT_TRUE(ring && hat && count && NodeSearch::IsVisible(*ring));
  const Rect around = NodeSearch::ScreenArea(*ring);
  EXPECT_FALSE(around.Overlaps(LettersOf(*count)));
  EXPECT_TRUE(around.Overlaps(NodeSearch::ScreenArea(*hat)));
}

// The golden hatter's help words stand clear of the card of its tiers, which hid the third line of the German.
TEST_P(OnEveryScreen, TheHattersHelpWordsStandAboveItsTiers) {
  Staged("triplematch-UILevelPuffHelp", "de", [&](Driver& game) {
    const Ref<Node> words = game.Find("UILevelPuffHelp/Desc"), card = game.Find("UILevelPuffHelp/InsideGroup/Back");
    ASSERT_TRUE(words && card);
    const Rect letters = LettersOf(*words), tiers = NodeSearch::ScreenArea(*card);
    EXPECT_FALSE(letters.Overlaps(tiers)) << "the words reach " << tiers.YMax() - letters.y << " pixels into the card";
  });
}

// The box's back rim, and the pile that rests against it, lie below the level's bar of goals, which hides none of them:
// things that lean on the back wall stand higher on the screen than the rim, the more so the taller the pile.
void ExpectThePileUnderTheGoals(Driver& game) {
  const Ref<Node> levelCamera = game.Find("Rc3DPlant(Clone)/TMatchCamera");
  const Ref<Node> rim = game.Find("Rc3DPlant(Clone)/AirWalls/Top/Rim");
  const Ref<Node> goalsBar = game.Find("UITMatchMain/Root/TaskGroup");
  ASSERT_TRUE(levelCamera && rim && goalsBar);
  const Camera& camera = *levelCamera->Get<Camera>();
  const Rect back = rim->Get<SolidRenderer>()->ScreenArea(camera);
  const Rect goals = NodeSearch::ScreenArea(*goalsBar);
  EXPECT_FALSE(back.Overlaps(goals)) << "the rim spans " << back.y << " to " << back.YMax() << ", the goals " << goals.y
                                     << " to " << goals.YMax();
  int things = 0;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) {
    if (!item->obj()) continue;
    for (const Ref<SolidRenderer>& part : item->obj()->GetAllInChildren<SolidRenderer>()) {
      ++things;
      const Rect area = part->ScreenArea(camera);
      EXPECT_LE(area.YMax(), goals.y) << item->obj()->Name() << " reaches " << area.YMax() - goals.y
                                      << " pixels under the goals";
    }
  }
  EXPECT_GT(things, 20);
}

class PileUnderTheGoals : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(PileUnderTheGoals, LeavesTheBoxsBackRimAndEveryThingInItClear) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second},
            [&](Driver& game) { ExpectThePileUnderTheGoals(game); });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PileUnderTheGoals,
    testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}),
                     testing::Values("triplematch-UITMatchMain", "triplematch-UITMatchMain-boosters")));

// The levels whose piles stand tallest against the back wall, one of them generated, also on a 10:16 tablet. The pile
// comes to rest differently at each deal: each level is dealt three times from the mode's lobby, as if each time for
// the first, since a level played and lost often enough deals its easier layout.
class FullestPileUnderTheGoals : public testing::TestWithParam<std::tuple<std::pair<int, int>, int>> {};

TEST_P(FullestPileUnderTheGoals, LeavesTheBoxsBackRimAndEveryThingInItClear) {
  const auto& [size, level] = GetParam();
  CheckFrom(Exhibit::Setting::Lobby, {.width = size.first, .height = size.second}, [&](Driver& game) {
    TMatchLobby::Enter(game, level);
    for (int deal = 1; deal <= 3; ++deal) {
      SCOPED_TRACE(testing::Message() << "deal " << deal);
      RcModel::StorageTMatch().SetMainLevelFailCnt(0);
      ASSERT_TRUE(RcModel::Instance().EnterMatchGame());
      game.WaitUntil("the level's play", InPlay, 15);
      ASSERT_EQ(RcSystem::LevelCtl->LevelData().level, level);
      game.Wait(1);
      ExpectThePileUnderTheGoals(game);
      RcModel::Instance().EnterMatchLobby();
      game.WaitUntil(
          "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, FullestPileUnderTheGoals,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}, std::pair{800, 1280}),
                                          testing::Values(27, 30, 80)));

// A cell of the 3D item store keeps its sale badges clear of its picture, as the free gift's under the daily chest, and
// breaks a discount's text only where the text does: "30%" and "OFF" stand on a line each, and "50%オフ" fits.
class StoreBadges : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(StoreBadges, StandClearOfTheirPicturesOnOneLine) {
  const auto& [size, locale] = GetParam();
  CheckPage(
      "triplematch-UIStore-gold", {.width = size.first, .height = size.second, .locale = locale}, [&](Driver& game) {
        EXPECT_EQ(FindBlemishes(), std::vector<std::string>{});
        int gifts = 0, discounts = 0;
        for (const Ref<Node>& gift : NodeSearch::Matching("Root/Sale/Gift")) {
          ++gifts;
          const Ref<Node> picture = gift->Parent()->Parent()->Child("BG/Icon");
          ASSERT_TRUE(picture);
          const Rect overlap = NodeSearch::ScreenArea(*gift).Intersection(NodeSearch::ScreenArea(*picture));
          EXPECT_FALSE(overlap.width > 0 && overlap.height > 0)
              << gift->Path() << " covers " << overlap.height << " pixels of its picture";
        }
        for (const Ref<Node>& discount : NodeSearch::Matching("Root/Sale/Discount/Text")) {
          ++discounts;
          const Ref<Text> text = discount->Get<Text>();
          const auto breaks = static_cast<size_t>(std::ranges::count(text->GetText(), '\n'));
          EXPECT_EQ(text->Layout().Lines().size(), breaks + 1) << discount->Path() << " \"" << text->GetText() << "\"";
        }
        EXPECT_GT(gifts, 0);
        EXPECT_GT(discounts, 0);
      });
}

// A sale's struck old price and the price it comes down to stand apart on the cell's button: "$2.99" ran into
// "$1.49".
TEST_P(StoreBadges, LeaveTheOldPriceClearOfTheNewOne) {
  constexpr float kAir = 3;
  const auto& [size, locale] = GetParam();
  CheckPage("triplematch-UIStore-gold", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              int sales = 0;
              for (const Ref<Node>& old : NodeSearch::Matching("Button/Buy/PriceGroup/Original")) {
                if (!NodeSearch::IsVisible(*old)) continue;
                ++sales;
                const Ref<Node> now = old->Parent()->Child("Now"), button = old->Parent()->Parent();
                ASSERT_TRUE(now && button);
                const Rect was = LettersOf(*old), is = LettersOf(*now), face = NodeSearch::ScreenArea(*button);
                EXPECT_GE(is.x - was.XMax(), kAir)
                    << old->Path() << ": \"" << old->Get<Text>()->GetText() << "\" ends at " << was.XMax() << ", \""
                    << now->Get<Text>()->GetText() << "\" begins at " << is.x;
                EXPECT_GE(was.x, face.x) << old->Path();
                EXPECT_LE(is.XMax(), face.XMax()) << now->Path();
              }
              EXPECT_GT(sales, 0) << "no cell on sale";
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StoreBadges,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("de", "ja")));

// Opened for coins, the 3D store's strip comes to rest on whole offers: none that shows is cut by the strip's edge.
class StoreStrip : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StoreStrip, OpensOnWholeOffers) {
  constexpr float kTolerance = 1;
  const auto [width, height] = GetParam();
  CheckPage("triplematch-UIStore-gold", {.width = width, .height = height}, [&](Driver& game) {
    const Ref<Node> content = game.Find("UIStore/SafeArea/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    const Rect strip = NodeSearch::ScreenArea(*content->Parent());
    int whole = 0;
    for (const Ref<Node>& panel : content->Children()) {
      if (!panel->ActiveInHierarchy()) continue;
      for (const Ref<Node>& offer : panel->Children()) {
        if (!offer->ActiveInHierarchy()) continue;
        const Rect area = NodeSearch::ScreenArea(*offer);
        const Rect shown = area.Intersection(strip);
        if (shown.width <= 0 || shown.height <= 0) continue;
        EXPECT_GE(shown.width, area.width - kTolerance) << offer->Path() << " is cut by " << area.width - shown.width;
        ++whole;
      }
    }
    EXPECT_GT(whole, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, StoreStrip,
                         testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}));

// The bull's-eye's multiplier, risen to its highest by wins in a row, stands apart from the entry above it in a full
// column and from its own place's badge, in every language: it touched the timer of the entry above.
class BullsEyeMultiplier : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(BullsEyeMultiplier, StandsApartFromTheEntryAboveAndFromItsPlace) {
  constexpr float kAir = 4;
  const auto& [size, locale] = GetParam();
  CheckPage("contests-Home-bullseye", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              const Ref<Node> entry = game.Find("LeftContent/ArcheryInlet");
              ASSERT_TRUE(entry);
              const Ref<Node> rate = entry->Find("Multiple/e_Text2"), place = entry->Find("Count/Plate");
              ASSERT_TRUE(rate && place && NodeSearch::IsVisible(*rate) && NodeSearch::IsVisible(*place));
              EXPECT_EQ(rate->Get<Text>()->GetText(), "X10");
              Ref<Node> above;
              for (const Ref<Node>& sibling : entry->Parent()->Children()) {
                if (sibling == entry) break;
                if (sibling->ActiveInHierarchy()) above = sibling;
              }
              ASSERT_TRUE(above) << "an entry above the bull's-eye's";
              const Rect letters = LettersOf(*rate), badge = NodeSearch::ScreenArea(*place);
              // The screen's y runs up.
              EXPECT_LE(letters.YMax() + kAir, NodeSearch::ScreenArea(*above).y)
                  << "the multiplier reaches " << letters.YMax() - NodeSearch::ScreenArea(*above).y << " pixels into "
                  << above->Name();
              const bool beside = letters.XMax() + kAir <= badge.x || badge.XMax() + kAir <= letters.x;
              const bool apart = beside || letters.YMax() + kAir <= badge.y || badge.YMax() + kAir <= letters.y;
              EXPECT_TRUE(apart) << "the multiplier ends at x " << letters.XMax() << ", its place's badge starts at "
                                 << badge.x;
              EXPECT_GE(letters.x, 0) << "the multiplier starts off the screen";
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, BullsEyeMultiplier,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("en", "de", "ja")));

// Once a video has loaded, a 3D revive window offers it under its continue: both buttons stand inside the window's
// frame, clear of the pack's offer below it. The video's button hung over the frame's foot.
class ReviveWithAVideo : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(ReviveWithAVideo, KeepsBothButtonsInsideItsFrame) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = "de"}, [&](Driver& game) {
    const auto frames = NodeSearch::Matching("Root2/layout2/BGL_ReplaceDiff/BGL_ReplaceDiff");
    const auto watch = NodeSearch::Matching("ButtonWatch"), play = NodeSearch::Matching("PlayButton");
    ASSERT_FALSE(frames.empty() || watch.empty() || play.empty());
    const Rect frame = NodeSearch::ScreenArea(*frames.front());
    for (const Ref<Node>& button : {watch.front(), play.front()}) {
      const Rect area = NodeSearch::ScreenArea(*button);
      EXPECT_TRUE(area.y >= frame.y && area.YMax() <= frame.YMax() && area.x >= frame.x && area.XMax() <= frame.XMax())
          << button->Name() << " reaches " << frame.y - area.y << " pixels past the frame's foot";
    }
    for (const Ref<Node>& offer : NodeSearch::Matching("Root2/ReviveGift"))
      EXPECT_FALSE(NodeSearch::ScreenArea(*offer).Overlaps(NodeSearch::ScreenArea(*watch.front())));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ReviveWithAVideo,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("triplematch-UISettlementTimeout-video",
                                                          "triplematch-UISettlementInsufficientSpace-pack-video")));

// A lesson on a booster chosen before a level points at it without covering the window's words: no arrow of it lies on
// a text, over a second of its swing. Its own words break into lines of which the first is no stub: in Japanese, the
// lightning's first word and its particle stood alone over the rest.
class PreparedBoosterLesson : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string, std::string>> {
};

TEST_P(PreparedBoosterLesson, CoversNoWordsAndOpensOnAFullLine) {
  const auto& [size, locale, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = locale}, [&](Driver& game) {
    const auto words = NodeSearch::Matching("NPCText/BgImage/Text");
    ASSERT_FALSE(words.empty());
    const auto& lines = words.front()->Get<Text>()->Layout().Lines();
    ASSERT_FALSE(lines.empty());
    float longest = 0;
    for (const TextLine& line : lines) longest = std::max(longest, line.right - line.left);
    EXPECT_GE(lines.front().right - lines.front().left, longest / 2) << words.front()->Get<Text>()->GetText();
    for (int sample = 0; sample < 10; ++sample) {
      for (const Ref<Node>& arrow : NodeSearch::AllVisible()) {
        if (!arrow->ParentPointer() || arrow->ParentPointer()->Name() != "TARGET_ARROW_ROOT") continue;
        const Rect area = NodeSearch::ScreenArea(*arrow);
        for (const Ref<Node>& shown : NodeSearch::AllVisible()) {
          if (!shown->Get<Text>() || shown == words.front() || shown->Get<Text>()->GetText().empty()) continue;
          EXPECT_FALSE(area.Overlaps(LettersOf(*shown))) << "the arrow covers " << shown->Path();
        }
      }
      game.Wait(0.1);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, PreparedBoosterLesson,
    testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}),
                     testing::Values("en", "de", "ja"),
                     testing::Values("triplematch-UIGuide-prepare", "triplematch-UIGuide-prepare-clock")));

// A shop's list, scrolled, starts below the awning and its ribbon: between the scallops the backdrop shows, not the
// cards under it, and no card's tag lies behind the title.
class ShopScrolled : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(ShopScrolled, ShowsNothingOfItsListUnderTheAwningOrItsRibbon) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = "de"}, [&](Driver& game) {
    const auto awnings = NodeSearch::Matching("UIShopMain/Root/TopGroup/Awning");
    const auto ribbons = NodeSearch::Matching("UIShopMain/Root/TopGroup/Ribbon");
    const auto lists = NodeSearch::Matching("UIShopMain/Root/LevelState2/Viewport");
    ASSERT_FALSE(awnings.empty() || ribbons.empty() || lists.empty());
    const Rect awning = NodeSearch::ScreenArea(*awnings.front()), ribbon = NodeSearch::ScreenArea(*ribbons.front());
    const Rect list = NodeSearch::ScreenArea(*lists.front());
    EXPECT_LE(list.YMax(), awning.y + 1) << "the list reaches " << list.YMax() - awning.y << " pixels up the awning";
    EXPECT_LE(list.YMax(), ribbon.y + 1) << "the list reaches " << list.YMax() - ribbon.y << " pixels up the ribbon";
  });
}

// Scrolled to its end, a shop's list shows whole cards only: the edge of its view falls between two of them.
TEST_P(ShopScrolled, EndsBetweenTwoCards) {
  const auto& [size, exhibit] = GetParam();
  CheckPage(exhibit, {.width = size.first, .height = size.second, .locale = "de"}, [&](Driver& game) {
    const auto lists = NodeSearch::Matching("UIShopMain/Root/LevelState2");
    ASSERT_FALSE(lists.empty());
    lists.front()->Require<ScrollView>()->SetVerticalNormalizedPosition(0);
    game.Wait(0.5);
    const Ref<Node> content = lists.front()->Child("Viewport/Content");
    const Rect view = NodeSearch::ScreenArea(*lists.front()->Child("Viewport"));
    int shown = 0;
    for (const Ref<Node>& card : content->Children()) {
      const Rect area = NodeSearch::ScreenArea(*card);
      if (!card->ActiveSelf() || !area.Overlaps(view)) continue;
      ++shown;
      EXPECT_TRUE(area.y >= view.y - 1 && area.YMax() <= view.YMax() + 1)
          << card->Name() << " shows " << view.YMax() - area.y << " of its " << area.height << " pixels";
    }
    EXPECT_GE(shown, 3);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, ShopScrolled,
                         testing::Combine(testing::Values(std::pair{540, 960}, std::pair{768, 1366},
                                                          std::pair{768, 1664}, std::pair{1024, 1366}),
                                          testing::Values("shop-UIShopMain-all", "screw-UIShopMain-more")));

// A ticket unlimited for a while wears one ∞: the mark that its counter, its pack or its cell lays over its picture
// lies on the picture's own, so that of what the mark paints, little changes the picture.
class UnlimitedTicketMark : public testing::TestWithParam<std::pair<std::string, std::string>> {};

// The pixels of `area` (y up) in which two pictures differ as an eye would see.
int DifferingPixels(const Bitmap& one, const Bitmap& other, const Rect& area) {
  constexpr int kSeenDifference = 64;
  int differing = 0;
  for (int row = std::max(0, static_cast<int>(one.height - area.YMax()));
       row < std::min(one.height, static_cast<int>(one.height - area.y)); ++row) {
    for (int column = std::max(0, static_cast<int>(area.x));
         column < std::min(one.width, static_cast<int>(area.XMax())); ++column) {
      const Color32 a = one.At(column, row), b = other.At(column, row);
      differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > kSeenDifference;
    }
  }
  return differing;
}

TEST_P(UnlimitedTicketMark, LiesOnThePicturesOwn) {
  const auto& [exhibit, path] = GetParam();
  CheckPage(exhibit, {}, [&](Driver& game) {
    const std::vector<Ref<Node>> marks = NodeSearch::Matching(path);
    ASSERT_FALSE(marks.empty());
    // The picture is the mark's parent, or the icon beside it.
    std::vector<Ref<Image>> pictures;
    for (const Ref<Node>& mark : marks) {
      const Ref<Node> holder = mark->Parent()->Get<Image>() ? mark->Parent() : mark->Parent()->Child("Icon");
      ASSERT_TRUE(holder && holder->Get<Image>()) << mark->Path();
      pictures.push_back(holder->Get<Image>());
    }
    const auto show = [&](bool marked, bool pictured) {
      for (const Ref<Node>& mark : marks) mark->SetActive(marked);
      for (const Ref<Image>& picture : pictures) picture->SetEnabled(pictured);
      return Rendering::Screenshot();
    };
    const Bitmap both = show(true, true), picture = show(false, true), mark = show(true, false),
                 none = show(false, false);
    int measured = 0;
    for (const Ref<Node>& shown : marks) {
      const Rect area = NodeSearch::ScreenArea(*shown);
      // A mark that paints nothing here is clipped away by its list.
      const int painted = DifferingPixels(mark, none, area), changed = DifferingPixels(both, picture, area);
      if (painted == 0) continue;
      ++measured;
      // Two drawings of one mark differ at their edges: more than half of the mark is another mark.
      EXPECT_LT(changed * 2, painted) << shown->Path() << " changes " << changed << " of the " << painted
                                      << " pixels that it paints";
    }
    EXPECT_GT(measured, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, UnlimitedTicketMark,
                         testing::Values(std::pair{"triplematch-UIMain-unlimited", "BgImage/Icon/Infinity"},
                                         std::pair{"tm_gifts-UIRechargeGiftPack", "Icon/Icon1"},
                                         std::pair{"triplematch-RcItemRow", "InfiniteTag"},
                                         std::pair{"triplematch-UIShopMain", "InfiniteTag"},

                                         std::pair{"triplematch-UIShopPopup-whole", "InfiniteTag"},
                                         std::pair{"tm_battle_pass-UIBattlePassMain", "InfiniteTag"}));

// The 3D lobby's ticket counter keeps its count, or the time left of unlimited tickets, on its own plate, clear of the
// cash counter's icon beside it.
class TicketCounter : public testing::TestWithParam<std::tuple<std::pair<int, int>, std::string>> {};

TEST_P(TicketCounter, KeepsClearOfTheCashIcon) {
  const auto& [size, locale] = GetParam();
  CheckPage("triplematch-UIMain-unlimited", {.width = size.first, .height = size.second, .locale = locale},
            [&](Driver& game) {
              const Ref<Node> tickets = game.Find("UIItemTop/Root/Top/LayoutLeft/Left1/ItemBar/BgImage");
              const Ref<Node> cash = game.Find("UIItemTop/Root/Top/LayoutLeft/Left2/ItemBar/BgImage/Icon");
              ASSERT_TRUE(tickets && cash);
              const Rect count = LettersOf(*tickets->Child("textCount")), plate = NodeSearch::ScreenArea(*tickets);
              EXPECT_LT(count.XMax(), NodeSearch::ScreenArea(*cash).x);
              EXPECT_LE(count.XMax(), plate.XMax());
            });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TicketCounter,
                         testing::Combine(testing::Values(std::pair{768, 1366}, std::pair{768, 1664},
                                                          std::pair{1024, 1366}),
                                          testing::Values("de", "ja")));

// Before the player joins a trophy contest, the place badge of its home entry holds no place: the badge calls the
// player in with a mark in its middle, where a bare fill read as a part left undrawn and a dash as a place missing.
class UnjoinedTrophyBadge : public testing::TestWithParam<std::string> {};

TEST_P(UnjoinedTrophyBadge, ShowsAMarkWhereThePlaceWouldStand) {
  CheckPage(GetParam(), {.locale = "de"}, [&](Driver& game) {
    const std::vector<Ref<Node>> badges = NodeSearch::Matching("UIPopupTrophy/BG");
    ASSERT_EQ(badges.size(), 1u);
    Node& badge = *badges.front();
    ASSERT_TRUE(NodeSearch::IsVisible(badge));
    ASSERT_EQ(badge.Get<Image>()->GetSprite()->name, "ui_Trophy50");
    EXPECT_TRUE(badge.Child("e_Rank")->Get<Text>()->GetText().empty());

    const Bitmap screen = Rendering::Screenshot();
    const Rect area = NodeSearch::ScreenArea(badge);
    // The badge's fill just inside its left end, at half height (the screen's rows run downwards).
    const int middleRow = screen.height - static_cast<int>(area.y + area.height / 2);
    const Color32 fill = screen.At(static_cast<int>(area.x + area.width / 4), middleRow);
    const Bitmap plain(screen.width, screen.height, fill);
    const Rect middle{area.x + area.width * 0.3f, area.y + area.height * 0.35f, area.width * 0.4f, area.height * 0.3f};
    const int marked = DifferingPixels(screen, plain, middle);
    EXPECT_GE(marked * 10, static_cast<int>(middle.width * middle.height))
        << marked << " of the middle's " << static_cast<int>(middle.width * middle.height) << " pixels stand out";
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, UnjoinedTrophyBadge, testing::Values("contests-Home-trophy", "screw_contests-Home"));

// A week challenge's done step shows its mark plainly on the step's card: the 3D ladder's white tick on the cream card
// was hardly told from it. Each mark that its list shows whole is measured against its card without it.
TEST_P(OnEveryScreen, AWeekChallengesDoneStepsShowTheirMark) {
  for (const char* page : {"triplematch-UIWeekChallenge", "screw_contests-UIWeekChallenge"}) {
    Staged(page, [&](Driver& game) {
      const std::vector<Ref<Node>> marks = NodeSearch::Matching("ReceiveIcon");
      ASSERT_FALSE(marks.empty()) << page << ": no step done";
      int measured = 0;
      for (const Ref<Node>& mark : marks) {
        Ref<Node> list = mark->Parent();
        while (list && list->Name() != "Viewport") list = list->Parent();
        ASSERT_TRUE(list) << page;
        const Rect area = NodeSearch::ScreenArea(*mark);
        if (area.Intersection(NodeSearch::ScreenArea(*list)) != area) continue;
        ++measured;
        mark->SetActive(false);
        game.Step();
        const Bitmap card = Rendering::Screenshot();
        mark->SetActive(true);
        game.Step();
        const int changed = DifferingPixels(Rendering::Screenshot(), card, area);
        EXPECT_GE(changed * 4, static_cast<int>(area.width * area.height))
            << page << ": " << changed << " of the mark's " << static_cast<int>(area.width * area.height)
            << " pixels stand out from the card";
      }
      EXPECT_GT(measured, 0) << page;
    });
  }
}

// The rays that a level reached in the 3D pass lights turn behind the level's badge: the badge and its level read as
// they do without them.
TEST(TMPassLevelRays, TurnBehindTheLevelBadge) {
  Driver game({.locale = "ja"});
  Gallery::Whole().Named("tm_battle_pass-UIBattlePassMain").Stage(game);
  const Ref<Node> level = game.Find("UIBattlePassMain/Root/ChooseGroup/Free");
  ASSERT_TRUE(level);
  const Ref<Node> badge = level->Child("LevelBadge"), rays = level->Child("VFX_Star");
  ASSERT_TRUE(badge && rays);
  rays->SetActive(false);
  game.Step();
  const Bitmap without = Rendering::Screenshot();
  rays->SetActive(true);
  game.Step();
  const Bitmap with = Rendering::Screenshot();
  // The square within the badge's round.
  const Rect round = NodeSearch::ScreenArea(*badge);
  const Rect inside = Rect::FromCenter(round.Center(), round.Size() * 0.7f);
  ASSERT_GT(DifferingPixels(with, without, Rect::FromCenter(round.Center(), round.Size() * 2.f)), 0)
      << "the rays show round the badge";
  EXPECT_EQ(DifferingPixels(with, without, inside), 0);
}

// A page shows the German word where the English one stood: a contest's board names the player's own row, and the
// duels' start tells the hour of unlimited lives that it costs, as the game's other times do.
struct GermanWord {
  std::string page, german, english;
};

class InGerman : public testing::TestWithParam<GermanWord> {};

TEST_P(InGerman, ShowsTheGermanWordAndNotTheEnglish) {
  CheckPage(GetParam().page, {.locale = "de"}, [&](Driver& game) {
    EXPECT_TRUE(game.Sees(GetParam().german));
    EXPECT_FALSE(game.Sees(GetParam().english));
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, InGerman,
                         testing::Values(GermanWord{"contests-TrophyMain", "=Du", "=You"},
                                         GermanWord{"contests-ArcheryMain", "=Du", "=You"},
                                         GermanWord{"screw_contests-TrophyMain", "=Du", "=You"},
                                         GermanWord{"rounds-GolfVSMain", "=1\u00a0h", "=1h"},
                                         GermanWord{"screw_contests-GolfVSMain", "=1\u00a0h", "=1h"}));

// The bubbles that a window's rewards and boxes open draw over the window, in whatever place of the stack it stands,
// and over the list that they stand in.
class TipsOf : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(TipsOf, EachBubbleDrawsOverItsWindow) {
  const auto& [exhibit, windowName] = GetParam();
  CheckPage(exhibit, {}, [&](Driver& game) {
    const Ref<Node> window = game.Find(windowName);
    ASSERT_TRUE(window);
    const Canvas& drawnWith = window->Get<Canvas>()->SortingCanvas();
    int bubbles = 0;
    for (const Ref<Canvas>& canvas : window->GetAllInChildren<Canvas>(true)) {
      if (canvas->OwnNode().Name().find("Bubble") == std::string::npos) continue;
      ++bubbles;
      EXPECT_TRUE(canvas->SortingLayerName() == drawnWith.SortingLayerName() &&
                  canvas->SortingOrder() > drawnWith.SortingOrder())
          << canvas->OwnNode().Path() << " draws at " << canvas->SortingOrder() << ", its window at "
          << drawnWith.SortingOrder();
    }
    EXPECT_GT(bubbles, 0) << "no bubble of its own in " << windowName;
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TipsOf,
                         testing::Values(std::pair{"battle_pass-UIBattlePassMain", "UIBattlePassMain"},
                                         std::pair{"battle_pass-UIBattleCatPassMain", "UIBattleCatPassMain"},
                                         std::pair{"tm_battle_pass-UIBattlePassMain", "UIBattlePassMain"},
                                         std::pair{"streak-StreakBallonMain", "StreakBallonMain"},
                                         std::pair{"streak-StreakSeabedMain", "StreakSeabedMain"}));

#ifdef VELMORA_DEV
// The tester's object inspector shows each label and value whole in its column, on a phone's narrow screen too.
class InspectorPage : public testing::TestWithParam<std::string> {};

TEST_P(InspectorPage, ShowsEveryLabelWhole) {
  CheckPage(GetParam(), {}, [&](Driver& game) {
    game.Step();
    const Ref<MBCodeMemInspector> inspector = Scene::FindFirst<MBCodeMemInspector>();
    ASSERT_TRUE(inspector);
    int texts = 0;
    for (const ImmediateGui::DrawItem& item : inspector->Surface()->Gui().DrawItems()) {
      if (item.kind != ImmediateGui::DrawItem::Kind::Text) continue;
      ++texts;
      EXPECT_FALSE(item.text->Overflows()) << "\"" << item.label << "\" is cut at " << item.rect.width;
    }
    EXPECT_GT(texts, 8);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, InspectorPage, testing::Values("debug-Inspector", "debug-Inspector-samples"));
#endif

// The care game's list of later friends has its way back in the band below the rows, on the screen: the arrow stood
// on the rows' left edge, over their pictures, as they scrolled by.
TEST_P(OnEveryScreen, TheCareListsWayBackStandsClearOfItsRows) {
  Staged("asmr-UICreature-list", [&](Driver& game) {
    const Ref<Node> back = game.Find("UICreature/Root/LeftButton"),
                    rows = game.Find("UICreature/Root/Content/UIMain/Root/Scroll View/Viewport");
    ASSERT_TRUE(back && rows);
    const Rect arrow = NodeSearch::ScreenArea(*back), list = NodeSearch::ScreenArea(*rows);
    EXPECT_FALSE(arrow.Overlaps(list)) << "the arrow spans " << arrow.x << "," << arrow.y << " to " << arrow.XMax()
                                       << "," << arrow.YMax() << ", the rows " << list.x << "," << list.y << " to "
                                       << list.XMax() << "," << list.YMax();
    const Vec2 screen = Screen::Size();
    EXPECT_TRUE(arrow.x >= 0 && arrow.y >= 0 && arrow.XMax() <= screen.x && arrow.YMax() <= screen.y);
  });
}

// Once the tile win streak's jump has played, "tap to continue" stands under the start island, clear of it, on the
// screen: a tablet's shorter window had put the words on the island.
TEST_P(OnEveryScreen, TheTileWinStreaksTapToContinueStandsUnderTheStartIsland) {
  constexpr float kRoomPixels = 8;
  Staged("rounds-UITileWinStreakMain-jump", [&](Driver& game) {
    const Ref<Node> words = game.Find("UITileWinStreakMain/Root/Text");
    ASSERT_TRUE(words) << "the words show";
    const Rect letters = LettersOf(*words);
    int islands = 0;
    for (const Ref<Node>& island : NodeSearch::Matching("UITileWinStreakMain/Root/PlatformGroup/Island")) {
      ++islands;
      const Rect area = NodeSearch::ScreenArea(*island);
      // The screen's y runs up.
      EXPECT_GE(area.y - letters.YMax(), kRoomPixels)
          << island->Parent()->Name() << " ends " << area.y - letters.YMax() << " pixels above the words";
    }
    EXPECT_GT(islands, 0);
    EXPECT_GE(letters.y, 0) << "the words run off the screen's foot";
  });
}

// The 3D level's low-space tag, in the mask above the level's bar, lies wholly under the mask's foot while hidden and
// wholly above it while shown: half a unit of it showed as a thin line above the bar on some screens.
TEST_P(OnEveryScreen, The3DLevelsLowSpaceTagShowsNoSliverWhileHidden) {
  Staged("triplematch-UITMatchMain", [&](Driver& game) {
    const Ref<Node> mask = game.Find("UITMatchMain/Root/TagGroup"), tag = game.Find("UITMatchMain/Root/TagGroup/BG");
    ASSERT_TRUE(mask && tag);
    constexpr float kRounding = 0.01f;
    const Rect hidden = NodeSearch::ScreenArea(*tag), frame = NodeSearch::ScreenArea(*mask);
    // The screen's y runs up.
    EXPECT_LE(hidden.YMax(), frame.y + kRounding) << hidden.YMax() - frame.y << " pixels show";
    EventDispatcher::Instance().DispatchEvent(TMatchEvents::kLowSpaceTip);
    game.Wait(0.4);
    const Rect shown = NodeSearch::ScreenArea(*tag);
    EXPECT_GE(shown.y, frame.y - kRounding) << frame.y - shown.y << " pixels are cut";
    EXPECT_LE(shown.YMax(), frame.YMax() + kRounding);
  });
}

// The care game's first visit offers its skip at the top right, under the mode's title and on the screen, in German,
// whose title is the widest: the button stood over the title's last letters.
TEST_P(OnEveryScreen, TheCareIntrosSkipStandsClearOfTheTitle) {
  Staged("asmr-UICreature-intro", "de", [&](Driver& game) {
    const Ref<Node> skip = game.Find("UICreature/Root/SpineGroup/SkipButton"),
                    title = game.Find("UICreature/Root/Content/Creature/Title");
    ASSERT_TRUE(skip && title && skip->ActiveInHierarchy());
    const Rect button = NodeSearch::ScreenArea(*skip), words = NodeSearch::ScreenArea(*title);
    EXPECT_FALSE(button.Overlaps(words)) << "the button spans " << button.x << "," << button.y << " to "
                                         << button.XMax() << "," << button.YMax() << ", the title " << words.x << ","
                                         << words.y << " to " << words.XMax() << "," << words.YMax();
    const Vec2 screen = Screen::Size();
    EXPECT_TRUE(button.x >= 0 && button.y >= 0 && button.XMax() <= screen.x && button.YMax() <= screen.y);
  });
}

// The 3D store's whole list, opened by the small store's "more" button, has no button under it: the list runs down to
// a little above the frame's foot. It ended over an empty band, a fifth of the frame high, with an offer cut off
// across its middle.
TEST_P(OnEveryScreen, The3DStoresWholeListReachesTheFootOfItsFrame) {
  Staged("triplematch-UIShopPopup-whole", [&](Driver& game) {
    const Ref<Node> frame = game.Find("UIShopPopup/Root/Frame"),
                    list = game.Find("UIShopPopup/Root/InsideGroup/ShopScrollView/Viewport");
    ASSERT_TRUE(frame && list);
    EXPECT_FALSE(game.Sees("UIShopPopup/Root/MoreButton"));
    const Rect panel = NodeSearch::ScreenArea(*frame), shown = NodeSearch::ScreenArea(*list);
    // The screen's y runs up.
    const float band = shown.y - panel.y;
    EXPECT_GT(band, 0) << "the list runs past the frame's foot";
    EXPECT_LT(band, panel.height / 10) << "an empty band " << band << " pixels high lies under the list";
    EXPECT_LE(shown.YMax(), panel.YMax());
  });
}

// A contest's lost window asks to try again on one line of its small button, in English, whose words are the
// longest there, and the words stay on the button.
TEST_P(OnEveryScreen, AContestsLostWindowAsksToTryAgainOnOneLine) {
  Staged("contests-UIRankingFailed", "en", [&](Driver& game) {
    const Ref<Node> button = game.Find("UIRankingFailed/Root/WindowsGroup/BG/ButtonsGroup/ReplayButton");
    ASSERT_TRUE(button);
    const Ref<Node> label = button->Find("Text");
    ASSERT_TRUE(label && label->Get<Text>());
    EXPECT_EQ(label->Get<Text>()->Layout().Lines().size(), 1u) << '"' << label->Get<Text>()->GetText() << '"';
    const Rect area = NodeSearch::ScreenArea(*button), letters = LettersOf(*label);
    EXPECT_TRUE(letters.x >= area.x && letters.XMax() <= area.XMax()) << "the words run off the button";
  });
}

// A dungeon's board stands below its target panel: on a tablet, where the interface grows with the screen's width and
// the board keeps its size against its height, the tallest boards stood their top row under the panel. A board that
// fits keeps its size.
TEST_P(OnEveryScreen, ADungeonsBoardStandsBelowItsTargetPanel) {
  for (const auto& [page, tall] :
       {std::pair{"dungeon-FlowerLevel-tall", true}, std::pair{"dungeon-ParisLevel-tall", true},
        std::pair{"dungeon-ParisLevel", false}}) {
    Staged(page, [&](Driver& game) {
      const Ref<Node> place = game.Find("UIGameMain/Root/TopGroup/e_FlowerDungeon_Point");
      ASSERT_TRUE(place && place->ChildCount() > 0) << page;
      // The screen's rows count upwards.
      const Rect panel = NodeSearch::ScreenArea(*place->ChildAt(0));
      M3GameManager& board = M3GameManager::Instance();
      ASSERT_FALSE(board.LeftItemList().empty()) << page;
      // A tile's picture holds its shadow too: its top 10 of 124 rows are clear.
      constexpr float kClearAbove = 10.f / 124;
      float top = -kInfinity;
      for (const M3ItemPtr& tile : board.LeftItemList()) {
        const Bounds body = tile->m_ItemView->OwnNode().Find<SpriteRenderer>("Body")->WorldBounds();
        const Vec3 card = body.Max() - Vec3(0, 2 * body.Extents().y * kClearAbove, 0);
        top = std::max(top, board.sceneCameras->WorldToScreenPoint(card).y);
      }
      EXPECT_LE(top, panel.y) << page << ": the top row reaches " << top - panel.y << " pixels into the panel";
      if (!tall) EXPECT_EQ(board.GetLayoutRootScale(), 1) << page;
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Gallery, OnEveryScreen,
                         testing::Values(std::pair{768, 1366}, std::pair{768, 1664}, std::pair{1024, 1366}));

}  // namespace
}  // namespace velmora
