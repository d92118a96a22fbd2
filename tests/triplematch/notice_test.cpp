#include <gtest/gtest.h>

#include "engine/scene/rect_transform.h"
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"
#include "support/interface_test.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

class TMatchNotice : public InterfaceTest {
 protected:
  static bool IsOpen() { return UIManagerForRcOnly::Instance().IsWindowOpened<UITMatchNotice>(); }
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
  EXPECT_EQ(UITMatchNotice::Open(next), notice);
  EXPECT_EQ(Text(notice, "Root/ButtonGroup/YesButton/Text"), "Go");
  EXPECT_FALSE(notice->Child("Root/ButtonGroup/NoButton")->ActiveSelf());
  EXPECT_FALSE(notice->Child("Root/BGGroup/Frame/BtClose")->ActiveSelf());
  EXPECT_EQ(notice->Child("Root")->GetRect()->Size(), Vec2(660, 600));
}

TEST_F(TMatchNotice, EachButtonRunsItsCallbackThenTheCloseOneAndOnlyTheFirstPressCounts) {
  struct Case {
    const char* button;
    std::vector<std::string> calls;
    bool noTween;
  };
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
    Tap(button.Get());
    notice->OnClickOKButton();
    Settle();
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(IsOpen());
  }
}

}  // namespace
}  // namespace velmora
