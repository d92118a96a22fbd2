#include "configs/global_config_manager.h"
#include "engine/canvas/text.h"
#include "framework/services/new_event_model.h"
#include "platform/device.h"
#include "proto/others.pb.h"
#include "support/interface_test.h"

namespace velmora {
namespace {

using NewEventPopupTest = InterfaceTest;

TEST_F(NewEventPopupTest, ShowsTheMessageLeadsToTheStoreAndStartsItsCoolDown) {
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
  EXPECT_FALSE(popup);
  EXPECT_GT(NewEventModel::Instance().LastPopWindowTime, 0);
}

}  // namespace
}  // namespace velmora
