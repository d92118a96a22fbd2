#include "services/sdk_events_handler.h"

#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/services/ports.h"
#include "network/analytics/game_bi_manager.h"
#include "services/deep_link_model.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

void RestartFromLogin() {
  appFlow->ClearClientInited();
  appFlow->BackToLogin();
}

void OnProfileConflict(const ProfileConflictEvent& event) {
  WaitingManager::Instance().CloseWindow();
  const auto* home = StorageManager::FindStorage<StorageHome>();
  // A player who has yet to start a room has nothing to lose.
  if (!home || home->CurRoomId() < 1) {
    return StorageManager::Instance().ResolveProfileConfict(event.ServerProfile, true);
  }

  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventChooseProfilePop);
  const Ref<UIWindow> window = UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupChooseProgress);
  if (window) chooseProgress->SetData(*window, event.ServerProfile);
}

void OnLoginOnOtherDevice() {
  const auto leave = [] {
    RestartFromLogin();
    chooseProgress->SetIsOpenWindow(false);
  };
  // Its one answer is the way out, and lifts the hold on the choice of progress: the back key must not put it away.
  // Put away unanswered, as the windows of the loading screen are as it ends, it lifts the hold too: the back key
  // would otherwise answer nothing for the rest of the run.
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("&key.UI_errmsg_duplicate_login_native"),
                                        .OKCallback = leave,
                                        .HasCloseButton = false,
                                        .IsLockSystemBack = true,
                                        .GoneCallback = [] { chooseProgress->SetIsOpenWindow(false); }});
  // Held once the notice is up: its coming puts away the question that it replaces, which may be one of its own kind,
  // and that one's going lifts the hold.
  chooseProgress->SetIsOpenWindow(true);
}

void OnProfileReplaced(const ProfileReplacedEvent& event) {
  // While loading, nothing on the screen yet shows the copy that was replaced, and the texts of a notice are not
  // loaded.
  if (appFlow->IsInLoginScene() || appFlow->IsLoading()) return appFlow->ClearClientInited();
  if (event.clear) return RestartFromLogin();

  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventChooseProfileForce);
  const auto leave = [] {
    LocalizationManager::Instance().MatchLanguage();
    RestartFromLogin();
  };
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("&key.UI_profile_force_use_server_profile_desc"),
                                        .OKCallback = leave,
                                        .HasCloseButton = false,
                                        .IsLockSystemBack = true,
                                        .IsHighSortingOrder = true});
}

void OnDiskFull() {
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("&key.UI_storagefull_notice_text")});
}

void OnDownloadFile(const DownloadFileEvent& event) {
  if (event.stage == "DiskFullException") OnDiskFull();
}

void OnDeepLink(const DeepLinkEvent& event) {
  DebugUtil::Log("DeepLinkEvent : path = {0} title = {1} content = {2}", event.route, event.title, event.content);
  DeepLinkModel::Instance().OnWorking(event);
}

void OnConfirmWindow(const ConfirmWindowEvent& event) {
  CommonUtils::OpenCommonConfirmWindow({.DescString = event.UiData ? event.UiData->DescString : ""});
}

void OnConfigHubUpdated() {
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnConfigHubUpdated);
  activityList->RequestActivityInfosFromServer();
}

void OnABTestRequestFinish() {
  using enum ABTestGroupsPort::Group;
  constexpr std::pair<const char*, ABTestGroupsPort::Group> kGroups[] = {
      {"GlobalABTest", ABtestGroup},
      {"PropAbtest1", PropAbtestGroup},
      {"LevelBarrierAbtest1", LevelBarrierAbtestGroup},
      {"GamesTypeABTest", GamesTypeABTestGroup},
  };
  auto* common = StorageManager::FindStorage<StorageCommon>();
  if (!common) return;
  for (const auto& [key, group] : kGroups) {
    if (const auto value = common->Abtests().TryGetValue(key))
      abTestGroups->Set(group, Numbers::TryParseInt(*value).value_or(0));
  }
}

}  // namespace

template <class Event>
void SDKEventsHandler::Listen(std::type_identity_t<Action<const Event&>> reaction) {
  const auto handle = EventManager::Instance().Subscribe<Event>(std::move(reaction));
  _unsubscribe += [handle] { EventManager::Instance().Unsubscribe(handle); };
}

void SDKEventsHandler::Awake() {
  Listen<ProfileConflictEvent>(OnProfileConflict);
  Listen<AccountLoginOtherDeviceEvent>(OnLoginOnOtherDevice);
  Listen<ProfileReplacedEvent>(OnProfileReplaced);
  // At a first start, and once the token has run out, the login comes only after loading has tried the claim.
  Listen<LoginEvent>([] { DeepLinkModel::Instance().TryClaimCoupon(); });
  Listen<AdjustIdUpdatedEvent>([] { DebugUtil::Log("adjust id updated"); });
  Listen<DownloadFileEvent>(OnDownloadFile);
  Listen<DeepLinkEvent>(OnDeepLink);
  Listen<DiskFullEvent>(OnDiskFull);
  Listen<AssetCheckClearEvent>([] { appFlow->ReleaseSDKManagerPack(); });
  Listen<ConfirmWindowEvent>(OnConfirmWindow);
  Listen<ConfigHubUpdatedEvent>(OnConfigHubUpdated);
  Listen<ABTestRequestFinishEvent>(OnABTestRequestFinish);
}

}  // namespace velmora
