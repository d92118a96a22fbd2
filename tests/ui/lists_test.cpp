/*
 * Drives the scrolling lists, the pager, the carousel and the guarded buttons through injected
 * pointer input and stepped frames, then checks what stands on the screen. The fixture builds one
 * 600-unit scroll view, and each list test adds its own list component to that same node. Data
 * sources and callbacks hand out 100-unit rows and report a count that a test can change before it
 * reloads. The long vertical lists share one fling check, which looks for gaps and for cells
 * created where old ones could be reused.
 */
#include <gmock/gmock.h>

#include "engine/canvas/graphic.h"
#include "support/interface_test.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lists/scroll_parts.h"
#include "ui/lists/table_view_tm.h"
#include "ui/lists/ui_grid_list.h"
#include "ui/tools/small_parts.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using testing::ElementsAre;

constexpr float kRow = 100;
constexpr float kView = 600;

// A square scroll view in the middle of the screen.
class Lists : public InterfaceTest {
 protected:
  Lists() {
    view->GetRect()->SetSizeDelta(Vec2(kView));

    view->Add<Graphic>();
    const auto viewport = Node::Create("Viewport", view);
    viewport->GetRect()->Stretch();
    content = Node::Create("Content", viewport)->GetRect();
    // Both anchors and the pivot lie on the top edge, so the anchored y tells how far the content
    // has scrolled. The anchors also span the viewport's width, so a size delta x of 0 means
    // exactly as wide as the viewport.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, kView});
    scroll = view->Add<ScrollView>();
  }

  void LieSideways() {
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
  }

  template <class T>
  static Ref<T> NewRow() {
    const auto node = Node::Create("Row");
    node->GetRect()->SetSizeDelta(Vec2(kRow));
    return node->Add<T>();
  }

  // With a pause before lifting, nothing coasts.
  void Drag(Vec2 by, int pauseFrames = 0) {
    const Vec2 from = ScreenRectOf(*view).Center();
    Input::InjectPointerDown(from);
    // A frame passes before each move, so the scroll view sees steady motion rather than one leap:
    // a drag of 600 arrives as five moves of 120.
    for (int i = 1; i <= 5; ++i) {
      Step();
      Input::InjectPointerMove(from + by * (i / 5.f));
    }
    Step(1 + pauseFrames);
    Input::InjectPointerUp(from + by);
    Step();
  }

  // Probes the vertical centre line every 25 units, a quarter of a row, so a missing row cannot
  // slip between two probes. Inactive children don't count as cover.
  bool ViewIsCovered() const {
    const Rect area = ScreenRectOf(*view);
    for (float y = area.y + 1; y < area.y + area.height; y += kRow / 4) {
      const auto covers = [&](const Ref<Node>& row) {
        return row->ActiveSelf() && ContainsScreenPoint(*row, {area.Center().x, y});
      };
      if (std::ranges::none_of(content->OwnNode().Children(), covers)) return false;
    }
    return true;
  }

  // Flings on, jumps far and flings back, and looks at every frame: no gap, and never more cells than `mostCells`.
  void ExpectSeamlessFlings(int mostCells) {
    Step();
    // Counts inactive children as well, so cells kept for reuse fall under the limit too.
    const auto cells = [this] { return static_cast<int>(content->OwnNode().ChildCount()); };
    for (const float direction : {1.f, -1.f}) {
      const float start = content->AnchoredPosition().y;
      Drag({0, 600 * direction});
      for (int frame = 0; frame < 60; ++frame, Step()) {
        ASSERT_TRUE(ViewIsCovered()) << frame;
        ASSERT_LE(cells(), mostCells) << frame;
      }
      // The pointer itself travels only 600, so the rest of the 1500 has to come from coasting.
      // Multiplying by the direction makes both flings count as positive.
      EXPECT_GT((content->AnchoredPosition().y - start) * direction, 1500);
      // Lands a tenth of the range away from one end, which leaves the backward fling room to run.
      scroll->SetVerticalNormalizedPosition(0.9f);
      Step();
      ASSERT_TRUE(ViewIsCovered());
    }
    EXPECT_LE(cells(), mostCells);
  }

  // The callbacks read `count` whenever the table asks, so a test changes it and reloads without
  // another Init. Each cell's node is named after its index, which lets a test find a row by name.
  Ref<TableView_TM> Table(int rows) {
    const auto table = view->Add<TableView_TM>();
    count = rows;
    table->Init(
        {.numberOfCells = [this] { return count; },
         .sizeOfIndex = [](int) { return kRow; },
         .transformOfIndex =
             [table](int index) {
               const auto spare = table->DequeueReusabelCell(index);
               return spare ? spare : NewRow<TableViewCell_TM>();
             },
         .onInitCell = [](TableView_TM::Cell cell, int index) { cell->OwnNode().SetName(std::to_string(index)); }});
    return table;
  }

  Ref<Node> view = Node::Create("List", UIRoot::Instance().mRoot);
  Ref<RectTransform> content;
  Ref<ScrollView> scroll;
  int count = 0;
};

using Reload = TableView_TM::ReloadType;

TEST_F(Lists, ATableOfTenThousandRowsFlingsWithoutAGap) {
  Table(10000)->ReloadData(Reload::ScrollTo);
  ExpectSeamlessFlings(9);
}

TEST_F(Lists, ATableCentresTheRowItJumpsToWhateverTheIndex) {
  const auto table = Table(50);
  table->ReloadData(Reload::ScrollTo, 20);
  EXPECT_NEAR(ScreenRectOf(table->GetCell(20)->OwnNode()).Center().y, ScreenRectOf(*view).Center().y, 0.1);

  count = 80;
  // An index past the end falls back to the last row, 79 of 80; with no rows at all, even a
  // negative index just leaves the table empty.
  table->ReloadData(Reload::ScrollTo, 500);
  EXPECT_EQ(table->MaxVisibleIndex(), 79);
  count = 0;
  table->ReloadData(Reload::ScrollTo, -3);
  EXPECT_THAT(table->GetVisibleCells(), ElementsAre());
}

TEST_F(Lists, ATableFillsBothEndsWhenItsViewGrows) {
  Table(50)->ReloadData(Reload::ScrollTo, 20);
  Step();
  view->GetRect()->SetHeight(kView * 2);
  // With row 20 centred, the view shows 1750 to 2350 of the content. Doubling the height and
  // moving back by 300 keeps that row in the middle and shows 1450 to 2650, so rows are needed at
  // both ends at once.
  content->SetAnchoredY(content->AnchoredPosition().y - kView / 2);
  Step();
  EXPECT_TRUE(ViewIsCovered());
}

TEST_F(Lists, ATablesAnimationsGiveTheScrollBackAndHideTheFloatingRow) {
  const auto table = Table(50);
  // The row is made once, when the lambda is created, so every call returns the same one. Row 10
  // starts beyond the six rows in view, so its floating copy rests against the view's edge.
  table->SetFloatingTransformAndIndex([row = NewRow<TableViewCell_TM>()] { return row; }, [] { return 10; });
  table->ReloadData(Reload::Keep);
  Step();
  const Ref<Node> floating = view->Child("10");
  EXPECT_NEAR(ScreenRectOf(*floating).y, ScreenRectOf(*view).y, 0.1);

  int finished = 0;
  table->ScrollToTargetIndex(10, Ease::OutCirc, 0.8f, [&] { ++finished; });
  EXPECT_FALSE(table->ScrollEnable());
  EXPECT_FALSE(floating->ActiveSelf());
  StepSeconds(1);
  EXPECT_TRUE(table->ScrollEnable());

  table->MoveCellToTargetIndex(10, 2, [&] { ++finished; });
  StepSeconds(1.1);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(table->MinVisibleIndex(), 1);
  EXPECT_TRUE(ViewIsCovered() && floating->ActiveSelf());
}

TEST_F(Lists, APagerTurnsOnePageOrSpringsBack) {
  LieSideways();
  // The anchors already span the viewport, so this adds 1200 to its 600: three pages, with
  // normalized positions 0, 0.5 and 1.
  content->SetSizeDelta({2 * kView, kView});
  const auto pager = view->Add<UIPageable>();
  std::vector<int> turnedTo;
  pager->DelegatePageChanged = [&](int page) { turnedTo.push_back(page); };
  pager->Init(scroll, 3, 0);
  Step();

  // A drag of 90 is 15% of a page and springs back, while 300, half a page, turns it. The last
  // drag finds no further page, so the position stays at 1 and no third change is reported.
  for (const auto& [drag, position] : {std::pair{-90.f, 0.f}, {-300, 0.5f}, {-300, 1}, {-300, 1}}) {
    Drag({drag, 0});
    Step(5);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), position, 0.001) << drag;
  }
  EXPECT_THAT(turnedTo, ElementsAre(1, 2));
}

struct GridSource : ListViews::IUIGridViewDataSource {
  using List = ListViews::UIGridList;
  Ref<ListViews::UIGridListCell> CellAtIndexInTableView(List& list, int) override {
    return list.ReuseOrCreateCell(pattern);
  }
  int NumberOfCellsInTableView(List&) override { return count; }
  float ScalarForCellInTableView(List&, int) override { return kRow; }
  int NumberOfCellsAtRowOrColumnInGrid(List&) override { return columns; }
  ListViews::UIGridViewAlignment AlignmentOfCellsAtRowOrColumnInGrid(List&) override { return alignment; }

  Ref<ListViews::UIGridListCell> pattern;
  int count = 10000;
  int columns = 3;
  ListViews::UIGridViewAlignment alignment{};
};

// The limit of 21 cells is seven rows, six full ones and a partly shown one, of three columns.
TEST_F(Lists, AGridRecyclesAlignsItsLastRowAndHoldsStillWhenItGrows) {
  using ListViews::UIGridViewAlignment;
  GridSource source;
  source.pattern = NewRow<ListViews::UIGridListCell>();
  const auto grid = view->Add<ListViews::UIGridList>();
  const auto placeOf = [&](int index) {
    return ScreenRectOf(grid->GetLoadedCell<ListViews::UIGridListCell>(index)->OwnNode()).Center() -
           ScreenRectOf(*view).Center();
  };
  EXPECT_THROW(grid->ReloadData(), std::logic_error);
  grid->dataSource = &source;
  grid->ReloadData();
  ExpectSeamlessFlings(21);

  scroll->StopMovement();
  grid->ScrollToCellAtIndex(300);
  // Six new cells are two whole rows, so old cell 300 becomes 306 in the same column. It must stay
  // in the top row, whose centre is 300 - 50 = 250 above the middle.
  source.count += 6;
  grid->PrependData();
  EXPECT_NEAR(placeOf(306).y, 250, 0.5);

  // Seven cells in three columns leave cell 6 alone in the last row. Columns are 200 wide, so
  // their centres lie at -200, 0 and 200.
  source.count = 7;
  for (const auto& [alignment, x] : {std::pair{UIGridViewAlignment::LeftOrBottom, -200},
                                     {UIGridViewAlignment::Center, 0},
                                     {UIGridViewAlignment::RightOrTop, 200}}) {
    source.alignment = alignment;
    grid->ReloadData(0);
    EXPECT_NEAR(placeOf(6).x, x, 0.1);
  }
}

// Inherits the constructors too, so the carousel's source can be built with its `true` argument.
template <class Base>
struct Rows : Base {
  using Base::Base;
  int NumberOfCellsInTableView() const override { return count; }
  Vec2 CellSizeForIndex(const OptimizeScrollView&, int) const override { return Vec2(kRow); }

  int count = 5;
};

std::vector<int> IndexesOf(const OptimizeScrollView& list) {
  std::vector<int> indexes;
  for (const auto& cell : list.Cells()) indexes.push_back(cell->Idx);
  return indexes;
}

TEST_F(Lists, AListViewRunsEitherWayAndMayWrapRound) {
  const auto rows = std::make_shared<Rows<ListViewDataSource>>();
  const auto list = view->Add<ListView>();
  list->SetDataSource(rows);
  list->ReloadData(true);
  // Five rows fill only 500 of the 600 units, so the circular list shows row 0 again as a sixth
  // cell.
  EXPECT_THAT(IndexesOf(*list), ElementsAre(0, 1, 2, 3, 4, 0));
  rows->IsNeedCircle = false;
  // Lays the cells out afresh by itself, with no reload in between.
  list->SetVerticalFill(ListView::VerticalFillOrder::BOTTOM_UP);
  EXPECT_THAT(IndexesOf(*list), ElementsAre(4, 3, 2, 1, 0));

  rows->count = 1000;
  list->ReloadData(true);
  ExpectSeamlessFlings(9);
}

TEST_F(Lists, ACarouselSettlesWithItsSelectionOnTheMarker) {
  LieSideways();
  Node::Create("Marker", view)->GetRect();
  const auto carousel = view->Add<CircleListView>();
  NodeContext context(view);
  FieldsOf<CircleListView>().SetFromText(carousel.Get(), "centerSelectTransform", "Marker", context);
  carousel->SetDataSource(std::make_shared<Rows<CircleListDataSource>>(true));
  std::vector<int> selections;
  Ref<Node> selected;
  carousel->SetSelectDelegate([&](int index, Ref<Node> cell) { selections.push_back(index), selected = cell; });
  carousel->ReloadData(true);

  carousel->ScrollToIndex(0);
  carousel->RightScroll();
  StepSeconds(1);
  // The 20 still frames stop any coasting, so distance alone decides: from cell 4, 240 units are
  // 2.4 cells, 6.4 settles on 6, and 6 wraps round to 1 of 5.
  Drag({-240, 0}, 20);
  StepSeconds(1);
  EXPECT_THAT(selections, ElementsAre(0, 4, 1));
  EXPECT_NEAR(ScreenRectOf(*selected).Center().x, ScreenRectOf(*view).Center().x, 0.1);
}

TEST_F(Lists, AReuseListGrowsItsPoolForALongerSetUp) {
  const auto list = view->Add<ReuseScrollView>();
  const auto pattern = NewRow<ReuseItemBase>()->GetNode();
  list->itemSize = kRow;
  list->Setup(3, pattern);
  EXPECT_EQ(content->OwnNode().ChildCount(), 3);
  list->Setup(1000, pattern);
  ExpectSeamlessFlings(10);
}

TEST_F(Lists, OneGuardedClickShutsEveryGuardedButton) {
  int clicks = 0;
  const auto first = Node::Create("A", view)->Add<Button>(), second = Node::Create("B", view)->Add<Button>();
  for (const auto& button : {first, second}) ButtonUtils::Add(button, [&] { ++clicks; });
  // Both clicks fall in the same frame, and the first shuts the guard that the two buttons share.
  // After 0.6 seconds it is open again.
  first->Click();
  second->Click();
  EXPECT_EQ(clicks, 1);
  StepSeconds(0.6);
  second->Click();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace velmora
