#include <fmt/format.h>

#include "drive/asmr_play.h"
#include "gallery/checks.h"
#include "modes/asmr/screens/ui_game_success_controller.h"

// The gallery's checks of the care game's pages.
namespace velmora::gallery_checks {
namespace {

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

// The lesson of the care lobby's Play button points at it from beside it, and leaves the friend that it speaks of in
// sight: its arrow came down over the puppy's picture above the button, whole at 1280 x 720.
class CareLesson : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CareLesson, LeavesTheFriendsPictureInSight) {
  const auto [width, height] = GetParam();
  CheckPage("asmr-UICreature-lesson", {.width = width, .height = height}, [](Driver& game) {
    const Ref<Node> arrows = game.Find("UIGuidePortrait/TARGET_ARROW_ROOT"),
                    friendsPicture = game.Find("Creature/LevelGroup/Level1/Icon"),
                    creature = game.Find("Root/Content/Creature");
    const Ref<Node> play = creature ? creature->Child("Button") : Ref<Node>();
    ASSERT_TRUE(arrows && friendsPicture && play && NodeSearch::IsVisible(*friendsPicture));
    ASSERT_EQ(arrows->ChildCount(), 1u);
    const Rect picture = NodeSearch::ScreenArea(*friendsPicture), button = NodeSearch::ScreenArea(*play);
    for (int frame = 0; frame < 40; ++frame, game.Step()) {
      const Rect arrow = NodeSearch::ScreenArea(*arrows->ChildAt(0)->ChildAt(0));
      ASSERT_FALSE(arrow.Overlaps(picture)) << "the arrow covers the friend's picture at frame " << frame;
      ASSERT_TRUE(arrow.y < button.YMax() && arrow.YMax() > button.y)
          << "the arrow, " << arrow.y << " to " << arrow.YMax() << ", is not beside the button, " << button.y << " to "
          << button.YMax();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, CareLesson,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366},
                                         std::pair{1024, 1366}));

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

// The ending's camera closes in on the friend and keeps the pictures of its wall whole: the bath's mirror ran off the
// top of the screen behind the result, as if stretched up to it.
TEST_P(OnEveryScreen, TheCareEndingKeepsTheWallsMirrorOnTheScreen) {
  Staged("asmr-UIGameSuccess", [&](Driver&) {
    int frames = 0;
    for (const Ref<Node>& frame : NodeSearch::Matching("AsmrStudio/Mirror/Frame")) {
      const Ref<Node> level = frame->Parent()->Parent();
      const Ref<Camera> camera = level->Find<Camera>("Camera");
      ASSERT_TRUE(camera) << level->Path();
      if (!camera->Enabled() || !camera->OwnNode().ActiveInHierarchy()) continue;
      ++frames;
      const Bounds picture = frame->Get<SpriteRenderer>()->WorldBounds();
      const Vec3 low = camera->WorldToViewportPoint(picture.Min()), high = camera->WorldToViewportPoint(picture.Max());
      EXPECT_GE(low.y, 0) << level->Path();
      EXPECT_LE(high.y, 1) << level->Path() << ": the top " << (high.y - 1) * Screen::Size().y << " pixels cut";
      EXPECT_GE(low.x, 0) << level->Path();
      EXPECT_LE(high.x, 1) << level->Path();
    }
    EXPECT_GE(frames, 1);
  });
}

// No picture of the room passes under the level's top row as the ending zooms in on the friend: the wall's bow slid
// under the close button, which stood over the zoom as if it could be tapped.
TEST_P(OnEveryScreen, TheCareEndingZoomsWithNothingUnderTheTopRow) {
  Staged("asmr-UILevel-bunny-brushed", [&](Driver& game) {
    const AsmrReplay played = PlayRunningAsmrLevel(game, 60, 5);
    ASSERT_TRUE(played.failure.empty()) << played.failure;
    const Rect screen(0, 0, Screen::Size().x, Screen::Size().y);
    std::vector<Ref<Node>> row;
    for (const char* control : {"CloseButton", "ScheduleBG", "VibratteOn", "VibratteOff"}) {
      if (const Ref<Node> node = game.Find(fmt::format("UILevel/Root/{}", control))) row.push_back(node);
    }
    ASSERT_GE(row.size(), 2u);
    int zooming = 0;
    for (int frame = 0; frame < 600 && !ASMR::UIGameSuccessController::GetWindow(); ++frame, game.Step()) {
      const ASMR::ASMRLevel* running = ASMR::Model::Instance().RunningLevel();
      for (const Ref<Node>& room : NodeSearch::Matching("AsmrStudio/Backdrop")) {
        const Ref<Node> level = room->Parent();
        const Ref<Camera> camera = level->Find<Camera>("Camera");
        // The ending's copy of the room, as it shows.
        if (!camera || !level->ActiveInHierarchy() || !ASMR::UIASMRFinishController::GetWindow() ||
            (running && level == running->ASMRLevelRoot()))
          continue;
        ++zooming;
        for (const Ref<SpriteRenderer>& picture : level->GetAllInChildren<SpriteRenderer>()) {
          if (!picture->Enabled() || !picture->OwnNode().ActiveInHierarchy() || picture->OwnNode().Name() == "Backdrop")
            continue;
          const Bounds bounds = picture->WorldBounds();
          const Vec3 low = camera->WorldToViewportPoint(bounds.Min()),
                     high = camera->WorldToViewportPoint(bounds.Max());
          const Rect drawn(low.x * screen.width, low.y * screen.height, (high.x - low.x) * screen.width,
                           (high.y - low.y) * screen.height);
          // A picture that fills the screen is the wall or the floor behind everything.
          if (Holds(drawn, screen)) continue;
          for (const Ref<Node>& control : row) {
            if (!NodeSearch::IsVisible(*control)) continue;
            const Rect area = NodeSearch::ScreenArea(*control);
            ASSERT_FALSE(area.Overlaps(screen) && area.Overlaps(drawn))
                << picture->OwnNode().Path() << " lies under " << control->Name() << " at frame " << frame;
          }
        }
      }
    }
    EXPECT_GT(zooming, 0) << "the ending's copy of the room never showed";
    EXPECT_TRUE(ASMR::UIGameSuccessController::GetWindow()) << "the ending did not end";
  });
}

// The result of a care level shows each reward as its own picture and amount: the cells drew a coin under each
// reward's picture, a key over a coin.
TEST_P(OnEveryScreen, TheCareResultShowsEachRewardAlone) {
  Staged("asmr-UIGameSuccess", [&](Driver& game) {
    const Ref<Node> content = game.Find("Root/Frame/RoleGroup/ViewPort/Content");
    ASSERT_TRUE(content);
    std::vector<std::string> shown;
    for (const Ref<Node>& cell : content->Children()) {
      std::string pictures, amounts;
      for (const Ref<Image>& image : cell->GetAllInChildren<Image>()) {
        const SpritePtr& sprite = image->GetSprite();
        if (image->Enabled() && sprite && sprite->name != "well")
          pictures += (pictures.empty() ? "" : "+") + sprite->name;
      }
      for (const Ref<Text>& text : cell->GetAllInChildren<Text>()) {
        if (text->Enabled() && !text->GetText().empty()) amounts += (amounts.empty() ? "" : "+") + text->GetText();
      }
      shown.push_back(pictures + " " + amounts);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"icon_coin 50", "icon_key 3"}));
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

// Each friend of the care list shows its price in coins clear of its coin and of the key beside it, three-figure prices
// too: "100" stood on its coin's rim.
TEST_P(OnEveryScreen, TheCareFriendsCoinsStandClearOfTheirKeys) {
  constexpr float kRoomPixels = 2;
  Staged("asmr-UICreature-list-far", [&](Driver& game) {
    const Ref<Node> content = game.Find("UIMain/Root/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    int measured = 0;
    for (const Ref<Node>& row : content->Children()) {
      const Ref<Node> coins = row->Find("GameObject/GameObject1/Title"),
                      coin = row->Find("GameObject/GameObject1/Image (1)"),
                      key = row->Find("GameObject/GameObject2/Image (1)");
      if (!row->ActiveInHierarchy() || !coins || !coin || !key || !coins->ActiveInHierarchy()) continue;
      ++measured;
      const std::string price = coins->Get<Text>()->GetText();
      const Rect letters = LettersOf(*coins);
      EXPECT_GE(letters.x - NodeSearch::ScreenArea(*coin).XMax(), kRoomPixels) << "the price " << price;
      EXPECT_GE(NodeSearch::ScreenArea(*key).x - letters.XMax(), kRoomPixels) << "the price " << price;
    }
    EXPECT_GT(measured, 2);
  });
}

// A locked friend of the care list says why beside its price, in a box of its own clear of the count of keys, which
// a long reason fills in any language: in Russian its last line ran into the count.
TEST_P(OnEveryScreen, TheCareListsLockedFriendsSayWhyClearOfTheirPrice) {
  Staged("asmr-UICreature-list", [&](Driver& game) {
    const Ref<Node> content = game.Find("UIMain/Root/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    int measured = 0;
    for (const Ref<Node>& row : content->Children()) {
      const Ref<Node> reason = row->Find("DecGroup/Text"), keys = row->Find("GameObject/GameObject2/Title");
      if (!row->ActiveInHierarchy() || !reason || !reason->ActiveInHierarchy() || !keys) continue;
      ++measured;
      const Rect why = NodeSearch::ScreenArea(*reason), count = NodeSearch::ScreenArea(*keys);
      EXPECT_GE(why.x, count.XMax()) << '"' << reason->Get<Text>()->GetText() << "\" beside \""
                                     << keys->Get<Text>()->GetText() << '"';
      EXPECT_LE(why.XMax(), NodeSearch::ScreenArea(*row).XMax());
    }
    EXPECT_GT(measured, 1);
  });
}

// A locked friend of the care list says why beneath the word "Locked", in every language: three lines of "Сначала
// позаботьтесь о предыдущем" or "Jouez 10 niveaux pour ouvrir" filled a box centred on the row, which rose into it.
class CareLockedFriend : public testing::TestWithParam<std::string> {};

TEST_P(CareLockedFriend, SaysWhyBeneathTheWordLocked) {
  CheckPage("asmr-UICreature-list", {.locale = GetParam()}, [&](Driver& game) {
    constexpr float kGapPixels = 8;
    const Ref<Node> content = game.Find("UIMain/Root/Scroll View/Viewport/Content");
    ASSERT_TRUE(content);
    int measured = 0;
    for (const Ref<Node>& row : content->Children()) {
      const Ref<Node> reason = row->Find("DecGroup/Text"), locked = row->Find("BlockTitle");
      if (!reason || !reason->ActiveInHierarchy() || !locked || !locked->ActiveInHierarchy()) continue;
      ++measured;
      const Rect why = LettersOf(*reason), word = LettersOf(*locked);
      EXPECT_GE(word.y - why.YMax(), kGapPixels) << '"' << reason->Get<Text>()->GetText() << "\" reaches " << why.YMax()
                                                 << ", \"" << locked->Get<Text>()->GetText() << "\" ends at " << word.y;
    }
    EXPECT_GT(measured, 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, CareLockedFriend, testing::ValuesIn(kEveryLanguage));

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

}  // namespace
}  // namespace velmora::gallery_checks
