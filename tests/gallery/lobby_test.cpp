#include <gmock/gmock.h>

#include "framework/utils/time_utils.h"
#include "gallery/checks.h"
#include "network/server_time.h"

// The gallery's checks of the tile home's pages, its rooms and the lives window.
namespace velmora::gallery_checks {
namespace {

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
      return;
    }
    // Where the room meets its mirrored walls and floor, each row's light goes on without a step: the pixels just
    // outside the edge are those just inside, seen in the mirror, and the shade beside the room starts from nothing.
    // Half the rows at least; a piece of the room may stand at its edge.
    const Bitmap screen = Rendering::Screenshot();
    const float middle = room->Transform()->Position().x;
    for (const float side : {-1.f, 1.f}) {
      const int edge = static_cast<int>(std::lround(camera.WorldToScreenPoint(Vec3(middle + side * 4.32f, 0, 0)).x));
      std::vector<int> steps;
      for (int row = 0; row < screen.height; ++row) {
        const Color32 out = screen.At(edge + static_cast<int>(side) * 3, row);
        const Color32 in = screen.At(edge - static_cast<int>(side) * 3, row);
        steps.push_back(std::abs(out.r + out.g + out.b - in.r - in.g - in.b) / 3);
      }
      std::ranges::nth_element(steps, steps.begin() + steps.size() / 2);
      EXPECT_LE(steps[steps.size() / 2], 4)
          << "a step of light at the room's " << (side < 0 ? "left" : "right") << " edge, at x " << edge;
    }
  });
}

// A new game's first lesson points down at the tabs from above them, and neither its arrow, as it swings, nor its words
// cover the tabs or the words of the home: on a screen lying on its side the arrow stood over "Level 1".
TEST_P(TileHome, TheFirstLessonPointsAtTheTabsClearOfTheHomesWords) {
  const auto [width, height] = GetParam();
  CheckPage("app-UIGuidePortrait-games", {.width = width, .height = height}, [&](Driver& game) {
    const Ref<Node> arrows = game.Find("UIGuidePortrait/TARGET_ARROW_ROOT"),
                    tab = game.Find("UIHomeMain/Root/BottomGroup/Middle/TileButton");
    const Ref<Node> home = game.Find("UIHomeMain"), bubble = game.Find("UIGuidePortrait/UIGuideNPC/BgImage");
    ASSERT_TRUE(arrows && tab && home && bubble);
    ASSERT_GT(arrows->ChildCount(), 0u);
    const Rect tabArea = NodeSearch::ScreenArea(*tab);
    EXPECT_FALSE(NodeSearch::ScreenArea(*bubble).Overlaps(tabArea)) << "the lesson's words cover the tab";
    for (int frame = 0; frame < 40; ++frame, game.Step()) {
      const Rect swing = NodeSearch::ScreenArea(*arrows->ChildAt(0)->ChildAt(0));
      ASSERT_GE(swing.y, tabArea.YMax() - 2) << "the arrow reaches into the tab at frame " << frame;
      ASSERT_TRUE(swing.Center().x > tabArea.x && swing.Center().x < tabArea.XMax());
      for (const Ref<Node>& words : NodeSearch::AllVisible()) {
        const Ref<Text> text = words->Get<Text>();
        if (!text || text->GetText().empty() || !words->IsChildOf(home.Get())) continue;
        ASSERT_FALSE(swing.Overlaps(LettersOf(*words)))
            << "the arrow covers \"" << text->GetText() << "\" at frame " << frame << ": y " << swing.y << " to "
            << swing.YMax() << ", the words " << LettersOf(*words).y << " to " << LettersOf(*words).YMax();
      }
    }
  });
}

// The first visit's lessons say their words clear of the home's, on the screen: the way into the care game said them
// over the level button's "Level 1" at every shape.
TEST_P(TileHome, TheFirstVisitsLessonsSpeakClearOfTheHomesWords) {
  const auto [width, height] = GetParam();
  for (const char* page : {"app-UIGuidePortrait-care", "app-UIGuidePortrait-games", "app-UIGuidePortrait"}) {
    SCOPED_TRACE(page);
    CheckPage(page, {.width = width, .height = height}, [&](Driver& game) {
      const Ref<Node> home = game.Find("UIHomeMain"), bubble = game.Find("UIGuidePortrait/UIGuideNPC/BgImage");
      ASSERT_TRUE(home && bubble);
      const Rect said = NodeSearch::ScreenArea(*bubble);
      EXPECT_TRUE(said.y >= 0 && said.YMax() <= static_cast<float>(height)) << "the words leave the screen";
      for (const Ref<Node>& words : NodeSearch::AllVisible()) {
        const Ref<Text> text = words->Get<Text>();
        if (!text || text->GetText().empty() || !words->IsChildOf(home.Get())) continue;
        EXPECT_FALSE(said.Overlaps(LettersOf(*words))) << "the lesson's words cover \"" << text->GetText() << "\"";
      }
    });
  }
}

// The list of rooms opens on the topmost open room with its Enter button on the screen: at 1280 x 720 the list stood
// one row higher, as on a phone's taller screen, and the living room's button was cut off at the foot.
TEST_P(TileHome, TheRoomListShowsTheOpenRoomsButton) {
  const auto [width, height] = GetParam();
  CheckPage("lobby-RoomListView", {.width = width, .height = height}, [&](Driver&) {
    int buttons = 0;
    for (const Ref<Node>& shown : NodeSearch::AllVisible()) {
      if (shown->Name() != "ButtonEnter") continue;
      ++buttons;
      const Rect area = NodeSearch::ScreenArea(*shown);
      EXPECT_TRUE(area.y >= 0 && area.YMax() <= static_cast<float>(height))
          << "the Enter button stands " << area.y << " to " << area.YMax() << " on a screen " << height << " high";
    }
    EXPECT_EQ(buttons, 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Gallery, TileHome,
                         testing::Values(std::pair{1280, 720}, std::pair{900, 900}, std::pair{768, 1366},
                                         std::pair{768, 1664}, std::pair{1024, 1366}));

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
  wait->SetTimestamp(TimeUtils::ServerMilliseconds());
  game.Wait(0.5);
  EXPECT_TRUE(countdown->ActiveInHierarchy());
  EXPECT_GT(ItemAutoClaimModel::Instance().GetNextClaimCD(kLives), 0);
  EXPECT_NE(countdown->Require<Text>()->GetText(), "00:00:00");
}

// Where no server ever answered, the contest whose entries crowd the side bars was never downloaded: the page says so
// rather than falling over.
TEST(TheSideBars, SayWhatIsMissingWhenTheContestsEntryNeverCame) {
  Driver game({.server = false});
  try {
    Gallery::Whole().Named("lobby-side-bars").Stage(game);
    ADD_FAILURE() << "the side bars were staged without their contest's entry";
  } catch (const DriveError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("UI/Activities/Rank/ButtonRanking"));
  }
  EXPECT_TRUE(game.Sees("UIHomeMain"));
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

}  // namespace
}  // namespace velmora::gallery_checks
