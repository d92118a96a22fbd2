/*
 * Exercises a question dialog, the cells that show an item with its amount, and a click handler
 * for bare window backgrounds. The dialog takes a shared data object: the tests read back its
 * sizes, texts and visible buttons, or press buttons and compare the order in which callbacks ran.
 * The cell test refreshes cells of one instantiated row and checks which of their parts are
 * switched on.
 */
#include <gtest/gtest.h>

#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/core/windows/rc_popup_bg_click.h"
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"
#include "support/interface_test.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchNotice : public InterfaceTest {
 protected:
  static bool IsOpen() { return UIManagerForRcOnly::Instance().IsWindowOpened<UITMatchNotice>(); }
  // The path has to name a node that carries a text component, because the result is used without
  // a check.
  static std::string Text(const Ref<UITMatchNotice>& notice, std::string_view path) {
    return notice->Child<LocalizeTextMeshProUGUI>(path)->GetText();
  }
};

TEST_F(TMatchNotice, DrawsWithinItsBoundsAndLabelsButtonsByDefault) {
  auto data = std::make_shared<UITMatchNoticeData>();
  data->DescString = "Leave the level?";
  data->HasCancelButton = true;
  data->Width = 300;
  data->Height = 900;
  const auto notice = UITMatchNotice::Open(data);
  ASSERT_TRUE(notice);
  Settle();
  // The width of 300 is below the lower bound and the height of 900 above the upper one, so they
  // become 500 and 700. The bounded values are written back into the caller's data object as well
  // as applied to the root.
  EXPECT_EQ(data->Width, 500);
  EXPECT_EQ(data->Height, 700);
  EXPECT_EQ(notice->Child("Root")->GetRect()->Size(), Vec2(500, 700));
  EXPECT_EQ(Text(notice, "Root/Scroll View/Viewport/DescribeText"), "Leave the level?");
  EXPECT_EQ(Text(notice, "Root/ButtonGroup/YesButton/Text"), "OK");
  EXPECT_EQ(Text(notice, "Root/ButtonGroup/NoButton/Text"), "No");
  EXPECT_TRUE(notice->Child("Root/ButtonGroup/NoButton")->ActiveSelf());
  EXPECT_TRUE(notice->Child("Root/BGGroup/Frame/BtClose")->ActiveSelf());

  // Opening it again takes the open one with the new question.
  auto next = std::make_shared<UITMatchNoticeData>();
  next->OKButtonText = "Go";
  next->HasCloseButton = false;
  // Since the same window is returned, nothing of the first question may linger: the cancel button
  // it asked for has to disappear, because the new data does not ask for one.
  EXPECT_EQ(UITMatchNotice::Open(next), notice);
  EXPECT_EQ(Text(notice, "Root/ButtonGroup/YesButton/Text"), "Go");
  EXPECT_FALSE(notice->Child("Root/ButtonGroup/NoButton")->ActiveSelf());
  EXPECT_FALSE(notice->Child("Root/BGGroup/Frame/BtClose")->ActiveSelf());
  // The second data sets no size, so the default of 660 by 600 replaces the earlier 500 by 700.
  EXPECT_EQ(notice->Child("Root")->GetRect()->Size(), Vec2(660, 600));
}

TEST_F(TMatchNotice, EachButtonRunsItsCallbackThenTheCloseOneAndOnlyTheFirstPressCounts) {
  struct Case {
    const char* button;
    std::vector<std::string> calls;
    bool noTween;
  };
  // The specific callback comes before the close one, while the corner button has none of its own
  // and runs only the close one. The cancel case also closes without a tween, so the order is
  // checked both ways.
  for (const Case& c : {Case{"Root/ButtonGroup/YesButton", {"ok", "close"}, false},
                        Case{"Root/ButtonGroup/NoButton", {"cancel", "close"}, true},
                        Case{"Root/BGGroup/Frame/BtClose", {"close"}, false}}) {
    SCOPED_TRACE(c.button);
    std::vector<std::string> calls;
    auto data = std::make_shared<UITMatchNoticeData>();
    data->HasCancelButton = true;
    data->NoTweenClose = c.noTween;
    data->OKCallback = [&] { calls.push_back("ok"); };
    data->CancelCallback = [&] { calls.push_back("cancel"); };
    data->CloseCallback = [&] { calls.push_back("close"); };
    const auto notice = UITMatchNotice::Open(data);
    ASSERT_TRUE(notice);
    Settle();
    const Ref<Node> button = notice->Child(c.button);
    Tap(button.Get());
    // Nothing settles between the presses, so they arrive while the first is still being dealt
    // with or just after. The direct call below skips hit testing, so the window itself has to
    // ignore it, not merely its buttons.
    Tap(button.Get());
    notice->OnClickOKButton();
    Settle();
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(TMatchNotice, ARewardShowsItsCountOrHowLongItLasts) {
  ItemModel::Instance().InitCfg();
  const Ref<Node> row = Instantiate("ZoderurAzedozo/RcSystem/IfRcCommon/RcItemRow", UIRoot::Instance().GetNode());
  ASSERT_TRUE(row);
  // The three flags are the expected active states of the number, the infinite tag and the tag
  // image. The tag flag also stands for the countless mark, which is expected exactly when the tag
  // image is.
  struct Case {
    const char* cell;
    int id, cnt;
    bool numberShown, infinite, tag;
    const char* number;
    const char* tagText;
  };
  // The ticket cell is refreshed twice in a row, so the second pass also proves that the text of
  // the first is overwritten.
  const Case cases[] = {
      {"Coins", 50001, 300, true, false, false, "300", "300"},
      // A ticket that is unlimited for fifteen minutes.
      {"Ticket", 50029, 1, true, true, false, "15m", "15m"},
      // Two such units last half an hour.
      {"Ticket", 50029, 2, true, true, false, "30m", "30m"},
      // Timed, and counted without a number: its number is not switched on.
      {"Double", 50305, 1, false, false, true, "x1", "15m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Ref<RcItemView> view = row->Child<RcItemView>(std::string("Row/") + c.cell);
    ASSERT_TRUE(view);
    // Both parts start opposite to what the coin case expects, so the refresh itself has to turn
    // the number on and the countless mark off. In the last case they are expected to stay as set
    // here.
    view->Child("NumberText")->SetActive(false);
    view->Child("Countless")->SetActive(true);
    view->Refresh(RcItemViewPars({c.id, c.cnt}));
    EXPECT_EQ(view->ItemData().id, c.id);
    EXPECT_EQ(view->Child("NumberText")->ActiveSelf(), c.numberShown);
    EXPECT_EQ(view->Child("InfiniteTag")->ActiveSelf(), c.infinite);
    EXPECT_EQ(view->Child("TagImage")->ActiveSelf(), c.tag);
    EXPECT_EQ(view->Child("Countless")->ActiveSelf(), c.tag);
    // Texts are compared even where their node is hidden: the coin cell's tag is off, yet its text
    // still reads 300.
    EXPECT_EQ(view->Child<LocalizeTextMeshProUGUI>("NumberText")->GetText(), c.number);
    EXPECT_EQ(view->Child<LocalizeTextMeshProUGUI>("TagImage/NumberText")->GetText(), c.tagText);
    EXPECT_EQ(view->Child<Image>("Icon")->GetSprite(), CommonUtils3::GetItemSprite(c.id));
  }
}

TEST_F(TMatchNotice, OnlyATapOnTheBareBackgroundIsHandled) {
  // The blocker is a bare full-screen window; a picture lies in front of its middle.
  const Ref<RcLayerBlock> block = RcLayerBlock::Open();
  ASSERT_TRUE(block);
  Settle();
  const Ref<Image> front = Node::Create("Front", block->GetNode())->Add<Image>();
  front->GetRect()->SetSize({200, 200});
  int handled = 0;
  block->GetNode()->Add<RcPopupBgClickMgr>()->Handle = [&] { ++handled; };
  Step();
  Tap(front->GetNode());
  EXPECT_EQ(handled, 0);
  // The picture reaches 100 units from its centre, so a point 300 away meets only the background.
  TapAt(ScreenRectOf(*front->GetNode()).Center() + Vec2(0, 300));
  EXPECT_EQ(handled, 1);
  // Handling the tap does not close the window by itself; that would be up to the handler.
  EXPECT_TRUE(UIManagerForRcOnly::Instance().IsWindowOpened<RcLayerBlock>());
}

}  // namespace
}  // namespace velmora
