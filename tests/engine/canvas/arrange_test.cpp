/*
 * Checks where rows, columns and grids put their children, and how fitters size a layout around
 * its content. Each test builds a layout under the root canvas, changes its settings or children,
 * lets a step or a forced rebuild arrange it, and compares places and sizes. Children are 100 by
 * 100 unless a test or the layout sizes them.
 */
#include "canvas_fixture.h"
#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/arrange/layout_element.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/text.h"

namespace velmora {
namespace {

class ArrangeTest : public CanvasFixture {
 protected:
  // The children are named by their index, "0" upwards, which is how the tests look them up.
  template <class Layout>
  Ref<Layout> PutWithChildren(Vec2 size, int count) {
    const auto layout = Put<Layout>(root, "Layout", {0, 0}, size);
    for (int i = 0; i < count; ++i) Put<LayoutElement>(layout->GetNode(), std::to_string(i));
    return layout;
  }

  static Vec2 PlaceOf(const Component* layout, std::string_view child) { return layout->Child(child)->LocalPosition(); }
};

TEST_F(ArrangeTest, RowClosesGapsButLeavesAMovedChildAloneUntilSomethingChanges) {
  const auto row = PutWithChildren<RowLayout>({600, 100}, 4);
  row->spacing = 10;
  row->Child<LayoutElement>("3")->ignoreLayout = true;
  Step();
  // Three children count, as "3" is ignored: 3 × 100 + 2 × 10 = 320, centred, so the first centre
  // lies at -160 + 50 = -110.
  EXPECT_EQ(PlaceOf(row, "0"), Vec2(-110, 0));

  // Moving a child by hand doesn't make the row arrange again; only the forced rebuild puts it
  // back.
  row->Child("0")->SetLocalPosition({7, 0});
  Step();
  EXPECT_EQ(PlaceOf(row, "0"), Vec2(7, 0));
  LayoutController::RebuildNow(row->OwnNode());
  EXPECT_EQ(PlaceOf(row, "0"), Vec2(-110, 0));

  row->Child("1")->SetActive(false);
  Step();
  // Two children are left, 210 wide in all: -105 + 100 + 10 + 50 = 55.
  EXPECT_EQ(PlaceOf(row, "2"), Vec2(55, 0));
}

TEST_F(ArrangeTest, RowSharesItsWidthByMinimumPreferredAndFlexible) {
  const auto row = PutWithChildren<RowLayout>({0, 100}, 2);
  row->controlWidth = true;
  const auto first = row->Child<LayoutElement>("0");
  const auto second = row->Child<LayoutElement>("1");
  first->minWidth = 50;
  first->preferredWidth = 150;
  second->preferredWidth = 100;
  second->flexibleWidth = 1;

  // The minimums add up to 50 and the preferred widths to 250. At 20 both keep their minimum; at
  // 150 they are halfway between the two, 100 and 50; at 400 the spare 150 goes to the flexible
  // one.
  const struct {
    float room, first, second;
  } cases[] = {{20, 50, 0}, {150, 100, 50}, {400, 150, 250}};
  for (const auto& expected : cases) {
    row->GetRect()->SetWidth(expected.room);
    Step();
    EXPECT_FLOAT_EQ(first->GetRect()->Width(), expected.first) << expected.room;
    EXPECT_FLOAT_EQ(second->GetRect()->Width(), expected.second) << expected.room;
  }
}

TEST_F(ArrangeTest, GridWrapsByWidthColumnsOrRows) {
  const auto grid = PutWithChildren<GridLayout>({320, 0}, 5);
  grid->spacing = {10, 10};
  grid->align = ChildAlignment::TopLeft;
  grid->OwnNode().Add<ContentSizeFitter>()->vertical = SizeFit::Preferred;

  // By width, three cells of 100 and two gaps fill 320, so the fifth cell is second in the second
  // row. With rows given, cells run down each column first, so it heads the third column.
  const struct {
    int columns, rows;
    float height;
    Vec2 last;
  } cases[] = {{0, 0, 210, {160, -160}}, {2, 0, 320, {50, -270}}, {0, 2, 210, {270, -50}}};
  for (const auto& [columns, rows, height, last] : cases) {
    grid->columns = columns;
    grid->rows = rows;
    Step();
    EXPECT_EQ(grid->GetRect()->Height(), height);
    EXPECT_EQ(grid->Child("4")->GetRect()->AnchoredPosition(), last);
  }

  // The last case left columns at zero, so the grid wraps by width again. Its last row is 210 wide
  // and starts at 55, with its second centre at 55 + 110 + 50 = 215.
  grid->rows = 0;
  grid->centersLastRow = true;
  Step();
  EXPECT_EQ(grid->Child("4")->GetRect()->AnchoredPosition(), Vec2(215, -160));
}

TEST_F(ArrangeTest, NestedFittersSettleAroundWrappedTextInOneRebuild) {
  const auto list = PutWithChildren<ColumnLayout>({300, 0}, 1);
  const auto bubble = Put<ColumnLayout>(list->GetNode(), "Bubble", {0, 0}, {300, 0});
  bubble->controlWidth = bubble->controlHeight = true;
  bubble->padding = {10, 10, 10, 10};
  for (const auto& layout : {list, bubble}) layout->OwnNode().Add<ContentSizeFitter>()->vertical = SizeFit::Preferred;
  const auto text = Put<Text>(bubble->GetNode(), "Text");
  text->SetText("A message that needs more than one line");

  LayoutController::RebuildNow(list->OwnNode());
  EXPECT_GT(text->Layout().Lines().size(), 1u);
  EXPECT_EQ(text->Layout().FontSize(), text->FontSize());
  // The text gets the bubble's 300 less 10 of padding on either side. Its height depends on this
  // width, so the width has to be settled first.
  EXPECT_EQ(text->GetRect()->Width(), 280);
  // The plain child's 100, the bubble's padding of 20 and the wrapped text.
  EXPECT_EQ(list->GetRect()->Height(), 100 + 20 + text->GetRect()->Height());
}

}  // namespace
}  // namespace velmora
