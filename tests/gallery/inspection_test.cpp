#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/guide/guide_sub_system.h"
#include "drive/blemishes.h"
#include "drive/driver.h"
#include "drive/script.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/image.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/scene/rect_transform.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// What the gallery and the scripts report about a screen, on an empty interface with a few things put on it.
class Inspection : public EngineTest {
 protected:
  Inspection() {
    game.StartInterface();
    canvas = game.Find("UIRoot/Canvas");
  }

  template <class T>
  Ref<T> Put(std::string name, Vec2 at, Vec2 size, Node* parent = nullptr) {
    const Ref<Node> node = Node::Create(std::move(name), parent ? parent : canvas.Get());
    node->GetRect()->SetSizeDelta(size);
    node->GetRect()->SetAnchoredPosition(at);
    return node->GetOrAdd<T>();
  }

  // A button catches touches through its picture.
  Ref<Button> PutButton(std::string name, Vec2 at, Node* parent = nullptr) {
    return Put<Image>(std::move(name), at, {200, 100}, parent)->GetNode()->template Add<Button>();
  }

  Ref<Text> Label(std::string name, std::string text, Vec2 at, Vec2 size, Node* parent = nullptr) {
    const Ref<Text> label = Put<Text>(std::move(name), at, size, parent);
    label->SetStyle({.wrap = false});
    label->SetText(std::move(text));
    return label;
  }

  Driver game;
  Ref<Node> canvas;
};

TEST_F(Inspection, TheGalleryNamesOverflowsRawKeysCrowdedEntriesAndButtonsOffTheScreen) {
  Label("Fits", "Play", {0, 300}, {300, 80});
  // A title above the top of the screen, one put away wholly outside it, and one cut on purpose by a list.
  Label("Cut", "Well done!", {0, 680}, {300, 80});
  Label("PutAway", "Well done!", {0, 2000}, {300, 80});
  Label("Long", "Collect every key in the whole house", {0, 200}, {120, 60});
  Label("Key", "UI_shop_title", {0, 100}, {400, 80});
  Label("Pattern", "Level {0}", {0, 0}, {400, 80});
  PutButton("Inside", {0, -200});
  PutButton("Outside", {380, -300});
  // A popup's panel that runs off the foot of the screen with its button beyond it, and a bar put away with its own.
  PutButton("Beyond", {0, -250}, Put<Image>("Panel", {0, -600}, {500, 600})->GetNode());
  PutButton("Away", {0, 0}, Put<Image>("Bar", {0, -1000}, {500, 120})->GetNode());
  const Ref<ScrollView> list = Put<ScrollView>("List", {0, -500}, {400, 200});
  PutButton("Listed", {500, 0}, list->GetNode());
  const Ref<Text> listed = Put<Text>("ListedTitle", {0, -170}, {300, 80}, list->GetNode());
  listed->SetText("Well done!");
  // An entry that draws far outside its own small box covers the next one.
  const Ref<Node> column = Put<ColumnLayout>("Column", {-200, 400}, {200, 400})->GetNode();
  Put<Image>("Picture", {0, 0}, {200, 100}, Put<RectTransform>("Spilling", {0, 0}, {200, 10}, column)->GetNode());
  Put<Image>("Roomy", {0, 0}, {200, 100}, column);
  Put<Image>("Tidy", {0, 0}, {200, 100}, column);
  game.Step();

  EXPECT_THAT(FindBlemishes(),
              UnorderedElementsAre(
                  HasSubstr("Long: \"Collect every key in the whole house\" overflows its box"),
                  HasSubstr("Key: shows the raw \"UI_shop_title\""), HasSubstr("Pattern: shows the raw \"Level {0}\""),
                  HasSubstr("Outside: the button is off the screen"),
                  HasSubstr("Panel/Beyond: the button is off the screen"), HasSubstr("Column/Spilling: overlaps Roomy"),
                  HasSubstr("Cut: \"Well done!\" is cut by the edge of the screen")));
}

// Words of one canvas drawn over another's show through each other, unless something opaque lies between them or the
// upper canvas shades the screen before it sets its words over what lies behind; so do words over a list's rows.
TEST_F(Inspection, TheGalleryNamesWordsDrawnOverOtherWords) {
  const auto layer = [&](std::string name, int order) {
    const Ref<Canvas> drawn = Put<Canvas>(std::move(name), {0, 0}, {768, 1366});
    drawn->SetOverrideSorting(true);
    drawn->SetSortingOrder(order);
    return drawn->GetNode();
  };
  Node* hud = layer("Hud", 1);
  Node* bar = layer("Bar", 2);
  Node* window = layer("Window", 3);
  Label("Title", "Level 2", {0, 500}, {300, 80}, hud);
  Label("Cash", "300", {0, 500}, {300, 80}, bar);
  Label("Timer", "01:42", {0, 300}, {300, 80}, hud);
  Put<Image>("Plate", {0, 300}, {320, 100}, bar);
  Label("Tickets", "5/5", {0, 300}, {300, 80}, bar);
  Label("Goal", "Take 3", {0, -300}, {300, 80}, hud);
  Put<Image>("Shade", {0, 0}, {2000, 3000}, window)->SetColor(Color::Black().WithAlpha(0.6f));
  Label("Message", "Out of time!", {0, -300}, {300, 80}, window);
  // Within one canvas, a hint that reaches down into a list stands over its first row; the player's row pinned over
  // the last hides what scrolls beneath it, and a row scrolled out of the list's view is not drawn.
  Node* rows =
      Put<RectMask>("Viewport", {0, 0}, {400, 300}, Put<ScrollView>("List", {0, -550}, {400, 300}, hud)->GetNode())
          ->GetNode();
  Label("First", "Freya 140", {0, 100}, {300, 80}, rows);
  Label("Last", "Hugo 51", {0, -100}, {300, 80}, rows);
  Label("Hidden", "Elif 54", {0, 200}, {300, 80}, rows);
  Label("Hint", "Your place", {0, -440}, {300, 80}, hud);
  Label("Above", "Time is up", {0, -370}, {300, 80}, hud);
  Put<Image>("Pinned", {0, -650}, {400, 100}, hud);
  Label("Mine", "You 30", {0, -650}, {300, 80}, hud);
  game.Step();

  EXPECT_THAT(FindBlemishes(),
              UnorderedElementsAre(HasSubstr("Bar/Cash: \"300\" is drawn over Root/UIRoot/Canvas/Hud/Title"),
                                   HasSubstr("Hud/Hint: \"Your place\" is drawn over "
                                             "Root/UIRoot/Canvas/Hud/List/Viewport/First")));
}

// The guide's arrow for the lobby's play button, sent to a window whose words stand just above its button.
TEST_F(Inspection, TheGalleryNamesWordsThatTheGuideCovers) {
  UIManager::Instance().OpenWindow(UINameConst::UIPopupWelcome);
  GuideSubSystem::Instance().RegisterTarget(GuideTargetType::TileLevelBtn, game.WaitFor("ButtonPlay"));
  GuideSubSystem::Instance().Trigger(GuideTrigger::TileLevelBtn);
  game.WaitFor("UIGuideNPC");
  game.Wait(1);

  EXPECT_THAT(FindBlemishes(), Contains(AllOf(HasSubstr("UIPopupWelcome/Root/Text: \"I'm Miso!"),
                                              HasSubstr("is covered by the guide's Arrow"))));
}

TEST_F(Inspection, AScriptedTapNamesWhatCoversItsTarget) {
  std::ostringstream out;
  PutButton("Play", {0, 0});
  game.Step();
  RunCommand(game, "tap Play", out);

  Put<Image>("Curtain", {50, 0}, {200, 200});
  game.Step();
  EXPECT_FALSE(game.CanTap("Play"));
  try {
    RunCommand(game, "tap Play", out);
    ADD_FAILURE() << "the tap went through";
  } catch (const DriveError& error) {
    EXPECT_THAT(error.what(), HasSubstr("cannot tap Play: it is covered by Root/UIRoot/Canvas/Curtain"));
  }
  EXPECT_THROW(RunCommand(game, "frobnicate", out), DriveError);
}

// The script's help lists each command with its help in one column, a space at least after the longest name.
TEST(ScriptHelp, SetsEachCommandsHelpApartFromItsName) {
  std::istringstream help(ScriptHelp());
  std::string line;
  std::getline(help, line);
  std::vector<std::string> lines;
  while (std::getline(help, line)) lines.push_back(line);
  ASSERT_GT(lines.size(), 10u);
  const size_t column = lines.front().find_first_not_of(' ', lines.front().find(' ', 2));
  for (const std::string& each : lines) {
    ASSERT_GT(each.size(), column) << each;
    EXPECT_TRUE(each[column - 1] == ' ' && each[column] != ' ') << each;
  }
}

}  // namespace
}  // namespace velmora
