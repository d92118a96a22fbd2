#include "services/sdk_events_handler.h"

#include "engine/canvas/text.h"
#include "framework/services/ports.h"
#include "proto/profile.pb.h"
#include "services/screens/global.h"
#include "storage/records/storage_ab_test.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/notice.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

struct NotedFlow : AppFlowPort {
  bool IsInLoginScene() const override { return inLogin; }
  void ClearClientInited() override { steps += "clear "; }
  void BackToLogin() override { steps += "login "; }

  bool inLogin = false;
  std::string steps;
};

struct NotedChoice : ChooseProgressPort {
  void SetIsOpenWindow(bool open) override { held = open; }

  bool held = false;
};

struct NotedGroups : ABTestGroupsPort {
  void Set(Group group, int value) override { values[group] = value; }

  std::map<Group, int> values;
};

class SdkEvents : public InterfaceTest {
 protected:
  SdkEvents() { LaunchSubSystem<StorageSubSystem>(); }

  template <class Event, class... Data>
  static void Raise(Data... data) {
    EventManager::Instance().Trigger<Event>().Data(data...).Trigger();
    Settle();
  }
  static Ref<UIPopupNoticeController> Notice() {
    return Windows().GetOpenedWindowByPath<UIPopupNoticeController>(UINameConst::UINotice);
  }

  KeptPort<AppFlowPort> keptFlow{appFlow};
  NotedFlow& flow = appFlow.Emplace<NotedFlow>();
  Ref<SDKEventsHandler> handler = Spawn<SDKEventsHandler>();
};

TEST_F(SdkEvents, AReplacedProfileLeadsBackToTheLogin) {
  flow.inLogin = true;
  Raise<ProfileReplacedEvent>(true);
  EXPECT_EQ(std::exchange(flow.steps, ""), "clear ");

  flow.inLogin = false;
  Raise<ProfileReplacedEvent>(true);
  EXPECT_EQ(std::exchange(flow.steps, ""), "clear login ");
  EXPECT_FALSE(Notice());

  Raise<ProfileReplacedEvent>(false);
  EXPECT_EQ(flow.steps, "");
  Notice()->OnClickOKButton();
  Settle();
  EXPECT_EQ(flow.steps, "clear login ");
}

TEST_F(SdkEvents, AReplacedProfileIsAnsweredEvenUnderAWindowOpenedLater) {
  constexpr auto kCover = "Home/uIPopupComingSoon";
  RegisterComponent<UIPopupComingSoonController>("uIPopupComingSoonController");
  Windows().AddWindowMeta(kCover, UIWindowLayer::Guide);
  Raise<ProfileReplacedEvent>(false);
  Windows().OpenWindow(kCover);
  Settle();
  EXPECT_FALSE(Notice()->Child("Root/BgPopupBoand/ButtonClose")->ActiveSelf());
  Tap(Notice()->Child("Root/ButtonGroup/ButtonNew"));
  Settle();
  EXPECT_EQ(flow.steps, "clear login ");
}

// Signed in on another device, the player can only go back to the sign-in: the back key leaves the notice up, and
// with it the hold on the choice of progress, which its answer lifts.
TEST_F(SdkEvents, ASignInOnAnotherDeviceWaitsForItsAnswer) {
  const KeptPort kept(chooseProgress);
  const NotedChoice& choice = chooseProgress.Emplace<NotedChoice>();
  Raise<AccountLoginOtherDeviceEvent>();
  ASSERT_TRUE(Notice());
  EXPECT_TRUE(Windows().Back());
  Settle();
  ASSERT_TRUE(Notice());
  EXPECT_TRUE(choice.held);
  Notice()->OnClickOKButton();
  Settle();
  EXPECT_FALSE(Notice());
  EXPECT_FALSE(choice.held);
  EXPECT_EQ(flow.steps, "clear login ");
}

// Met while loading, the notice goes with the loading screen's windows, and another question may take its place: the
// hold goes with it, or the back key would ask nothing in any lobby for the rest of the run.
TEST_F(SdkEvents, ASignInOnAnotherDevicesNoticePutAwayUnansweredLiftsTheHold) {
  const KeptPort kept(chooseProgress);
  const NotedChoice& choice = chooseProgress.Emplace<NotedChoice>();
  const std::pair<std::string_view, Action<>> ways[] = {
      {"swept", [] { Windows().ClearAllWindows(); }},
      {"replaced", [] { CommonUtils::OpenCommonConfirmWindow({.DescString = "Another question"}); }},
  };
  // Told twice, as every request that the server refuses tells it, the second notice holds the key in its turn.
  Raise<AccountLoginOtherDeviceEvent>();
  Raise<AccountLoginOtherDeviceEvent>();
  EXPECT_TRUE(choice.held);
  Windows().ClearAllWindows();
  Settle();
  for (const auto& [way, putAway] : ways) {
    SCOPED_TRACE(way);
    Raise<AccountLoginOtherDeviceEvent>();
    ASSERT_TRUE(choice.held);
    putAway();
    Settle();
    EXPECT_FALSE(choice.held);
    EXPECT_EQ(flow.steps, "");
    Windows().ClearAllWindows();
    Settle();
  }
}

TEST_F(SdkEvents, ANewPlayerTakesTheServersProfileUnasked) {
  StorageManager::GetStorage<StorageHome>()->SetCurRoomId(3);
  const auto profile = std::make_shared<proto::Profile>();
  profile->set_json(StorageManager::Instance().ToJson());
  StorageManager::GetStorage<StorageHome>()->SetCurRoomId(0);
  flow.inLogin = true;

  Global::ShowUIWaiting();
  Raise<ProfileConflictEvent>(profile);
  EXPECT_FALSE(Global::IsUIWaiting());
  EXPECT_EQ(StorageManager::GetStorage<StorageHome>()->CurRoomId(), 3);
}

TEST_F(SdkEvents, OnlyAFullDiskIsWorthADialogAndOnlyWhileTheHandlerLives) {
  Raise<DownloadFileEvent>("a.ab", "IOException", 0, "");
  EXPECT_FALSE(Notice());
  Raise<DownloadFileEvent>("a.ab", "DiskFullException", 0, "");
  Notice()->OnClickOKButton();
  Destroy(handler);
  Settle();
  Raise<DownloadFileEvent>("a.ab", "DiskFullException", 0, "");
  EXPECT_FALSE(Notice());
}

TEST_F(SdkEvents, PlainTextsAreLocalizedWithoutTheirMargins) {
  const auto parent = Node::Create("Texts", UIRoot::Instance().mRoot);
  const auto known = Node::Create("Known", parent)->Add<Text>();
  const auto absent = Node::Create("Absent", parent)->Add<Text>();
  known->SetText(" UI_button_ok\n");
  absent->SetText(" UI_no_such_text ");
  Global::SetLocal(parent.Get());
  EXPECT_EQ(known->GetText(), "OK");
  EXPECT_EQ(absent->GetText(), "UI_no_such_text");
  EXPECT_TRUE(TookEngineError("UI_no_such_text"));
}

TEST_F(SdkEvents, TheProfilesTestGroupsAreHandedOn) {
  using enum ABTestGroupsPort::Group;
  const KeptPort kept(abTestGroups);
  const NotedGroups& groups = abTestGroups.Emplace<NotedGroups>();
  StorageManager::GetStorage<StorageCommon>()->Abtests().Set("PropAbtest1", "2");
  StorageManager::GetStorage<StorageCommon>()->Abtests().Set("GamesTypeABTest", "b");
  Raise<ABTestRequestFinishEvent>(false);
  EXPECT_EQ(groups.values, (std::map<ABTestGroupsPort::Group, int>{{PropAbtestGroup, 2}, {GamesTypeABTestGroup, 0}}));
}

// Without a home the player has started no room, so the server's copy wins.
TEST_F(SdkEvents, AProfileWithoutAHomeLeavesNoConflictOpen) {
  // Every other root stays: what a start of the game earlier in the process left listening, such as its analytics and
  // its activities, reads them as the profile is replaced.
  std::vector<std::unique_ptr<StorageBase>> roots;
  roots.push_back(std::make_unique<StorageCommon>());
  roots.push_back(std::make_unique<StorageSMHome>());
  roots.push_back(std::make_unique<StorageM3Game>());
  roots.push_back(std::make_unique<StorageABTest>());
  roots.push_back(std::make_unique<StorageScrewMatch>());
  StorageManager::Instance().Release();
  StorageManager::Instance().Init(std::move(roots));
  ASSERT_FALSE(StorageManager::FindStorage<StorageHome>());

  // Shared, so that a subscription left by a failure here writes to nothing that has gone.
  const auto resolved = std::make_shared<bool>(false);
  const auto handle = EventManager::Instance().Subscribe<ProfileResolvedEvent>([resolved] { *resolved = true; });
  const auto profile = std::make_shared<proto::Profile>();
  profile->set_json(StorageManager::Instance().ToJson());
  EventManager::Instance().Trigger<ProfileConflictEvent>().Data(profile).Trigger();
  EventManager::Instance().Unsubscribe(handle);
  EXPECT_TRUE(*resolved);
  EXPECT_FALSE(Windows().GetOpenedWindowByPath(UINameConst::UIPopupChooseProgress));

  // The whole profile again, for the tests that may follow in this process.
  StorageManager::Instance().Release();
  LaunchSubSystem<StorageSubSystem>();
}

}  // namespace
}  // namespace velmora
