/*
 * Opens the new-event popup from an announcement placed in its model, taps its buttons and checks
 * what remains: an opened address, a closed window and the time from which the cool-down runs.
 */
#include "configs/global_config_manager.h"
#include "engine/canvas/text.h"
#include "engine/timing/clock.h"
#include "network/api_manager.h"
#include "platform/device.h"
#include "proto/others.pb.h"
#include "services/new_event_model.h"
#include "support/interface_test.h"

namespace velmora {
namespace {

using NewEventPopupTest = InterfaceTest;

TEST_F(NewEventPopupTest, ShowsTheMessageLeadsToTheStoreAndStartsItsCoolDown) {
  // Put in place before the tap, so that the address the button opens is recorded here and can be
  // counted.
  const ScriptedDevice& device = ScriptedDevice::Use();
  GlobalConfigManager::Instance().InitTableConfigs();
  const auto announcement = std::make_shared<proto::Announcement>();
  announcement->set_msg_text("Version 2 is out");
  NewEventModel::Instance().Data = announcement;

  const Ref<UIWindow> popup = Windows().OpenWindow(UINameConst::UIPopupNewEvent);
  Settle();
  EXPECT_EQ(popup->Child<Text>("Root/MiddleGroup/TextGroup/Text1")->GetText(), "Version 2 is out");
  Tap(popup->Child("Root/ButtonGroup/ButtonUpdate"));
  Settle();

  EXPECT_EQ(device.openedUrls.size(), 1u);
  // The reference turns false once its window is gone, which shows that the update button also
  // closes the popup.
  EXPECT_FALSE(popup);
  EXPECT_GT(NewEventModel::Instance().LastPopWindowTime, 0);
}

// The pause after the popup closes is counted on the server's clock, however far the device's own clock is set from it.
TEST_F(NewEventPopupTest, ComesBackOnceItsCoolDownHasPassedOnTheServersClock) {
  constexpr int kCoolDownSeconds = 60;
  GlobalConfigManager::Instance().InitTableConfigs();
  const auto announcement = std::make_shared<proto::Announcement>();
  announcement->set_cd_seconds(kCoolDownSeconds);
  NewEventModel& model = NewEventModel::Instance();
  model.Data = announcement;

  // The server's time is the device's minus this many seconds: -3600 puts the device an hour
  // behind, 86400 a day ahead.
  for (const int ahead : {-3600, 86400}) {
    SCOPED_TRACE(ahead);
    // Clears the close of the previous round, whose cool-down could otherwise keep the popup shut.
    model.LastPopWindowTime = 0;
    APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds() - int64_t{ahead} * 1000);
    ASSERT_TRUE(model.GetOpenState());
    const Ref<UIWindow> popup = Windows().OpenWindow(UINameConst::UIPopupNewEvent);
    Settle();
    Tap(popup->Child("Root/BgPopupBoandBig/ButtonClose"));
    Settle();
    ASSERT_FALSE(popup);
    EXPECT_FALSE(model.GetOpenState());
    // 55 s is still inside the pause of 60; the 6 s that follow make 61, just past it.
    StepSeconds(kCoolDownSeconds - 5);
    EXPECT_FALSE(model.GetOpenState());
    StepSeconds(6);
    EXPECT_TRUE(model.GetOpenState());
  }
}

}  // namespace
}  // namespace velmora
