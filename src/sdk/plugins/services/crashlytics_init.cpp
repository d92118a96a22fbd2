/*
 * Brings up Firebase once its dependencies are found available, and turns its tokens, messages and
 * dynamic links into game events. Start asks for the check, and OnDependenciesChecked subscribes
 * the handlers and marks Firebase as initialized. Update then polls for what the handlers cannot
 * wait for: a known player id, and a login with a network. A received token reaches the server by
 * way of the storage and `_tokenUpdated`, which Update watches.
 */
#include "sdk/plugins/services/crashlytics_init.h"

#include "framework/core/debug_util.h"
#include "framework/events/sdk_events.h"
#include "framework/utils/utils.h"
#include "network/analytics/bi_manager.h"
#include "network/api_manager.h"
#include "network/core/url.h"
#include "network/firebase_state.h"
#include "network/remote/changeable_config.h"
#include "proto/account.pb.h"
#include "sdk/plugins/services/deep_link_plugin.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::Nexlet {

void CrashlyticsInit::Start() {
  analyticsService->CheckAndFixDependencies(Bind(this, &CrashlyticsInit::OnDependenciesChecked));
}

void CrashlyticsInit::OnDependenciesChecked(DependencyStatus status) {
  DebugUtil::Log("Firebase CheckAndFixDependenciesAsync() : {0}", EnumName(status));
  // With any other status no handler is subscribed and Firebase is not marked as initialized here.
  if (status != DependencyStatus::Available) {
    DebugUtil::Log("Firebase Plugin.Initialized5");
    DebugUtil::LogError("Could not resolve all Firebase dependencies: {0}", EnumName(status));
    return;
  }
  AnalyticsService& service = *analyticsService;
  DebugUtil::Log("Firebase Plugin.Initialized1");
  DebugUtil::Log("Firebase Init Messaging");
  // The handlers are subscribed before SetInitialized, so code that waits for that flag finds them
  // in place.
  service.tokenReceived += Bind(this, &CrashlyticsInit::OnTokenReceived);
  service.messageReceived += Bind(this, &CrashlyticsInit::OnMessageReceived);
  DebugUtil::Log("Firebase DynamicLinks Initialize ");
  service.dynamicLinkReceived += Bind(this, &CrashlyticsInit::OnDynamicLink);
  DebugUtil::Log("Firebase Plugin.Initialized2");
  FirebaseState::Instance().SetInitialized(true);
  ChangeableConfig::Instance().FetchDataAsync();
  DebugUtil::Log("Firebase Plugin.Initialized4");
}

void CrashlyticsInit::Update() {
  const StorageCommon* common = StorageManager::FindStorage<StorageCommon>();
  // Without the storage neither job can run; both flags keep their values, so the work is only put
  // off.
  if (!common) return;
  // Done once in the life of this component, as soon as Firebase is ready and the player id is no
  // longer 0.
  if (!_userIdSet && FirebaseState::Instance().Initialized() && common->PlayerId() != 0) {
    _userIdSet = true;
    analyticsService->SetUserId(std::to_string(common->PlayerId()));
    analyticsService->SetCrashUserId(std::to_string(common->PlayerId()));
  }
  // The flag stays set while the login or the network is missing, so the test repeats at each
  // Update until the token can go out.
  if (_tokenUpdated && APIManager::Instance().HasLogin() && APIManager::Instance().HasNetwork())
    BindToken(common->FirebaseInstanceId());
}

void CrashlyticsInit::BindToken(const std::string& token) {
  constexpr float kRetrySeconds = 10;
  // Cleared before the request goes out, or Update would send the same token again while the
  // answer is pending. A token that arrives meanwhile sets it again.
  _tokenUpdated = false;
  proto::CBindFirebase request;
  request.set_firebase_instance_id(token);
  APIManager::Instance().Send<proto::SBindFirebase>(
      request, [] { DebugUtil::Log("new firebase token sent to server"); }, Guard(this, [this] {
        DebugUtil::Log("new firebase token sent to server failed, retrying");
        // The retry only raises the flag after 10 seconds. Update then tests login and network
        // afresh and reads the token from the storage, so a newer token takes the place of the
        // failed one.
        CallAfter(kRetrySeconds, [this] { _tokenUpdated = true; });
      }));
}

void CrashlyticsInit::OnTokenReceived(const std::string& token) {
  DebugUtil::Log("Firebase received a registration token");
  EventManager::Instance().Trigger<FirebaseInstanceIdReceived>().Data(token).Trigger();
  BIManager::Instance().SendCommonGameEvent(CommonGameEventType::FirebaseIdUpdated, {token});
  // The token is stored before the flag is raised, because Update binds what the storage holds and
  // not this argument.
  if (auto* common = StorageManager::FindStorage<StorageCommon>()) common->SetFirebaseInstanceId(token);
  _tokenUpdated = true;
}

void CrashlyticsInit::OnMessageReceived(const PushMessage& message) {
  std::string entries;
  for (const auto& [key, value] : message.data) entries += "Key:" + key + " Value: " + value;
  // A message without data leaves no log line, but its event is still triggered below.
  if (!entries.empty()) DebugUtil::Log("Firebase Received a new message: " + entries);
  EventManager::Instance()
      .Trigger<FireBaseOnMessageReceivedEvent>()
      .Data({message.from, message.messageId, message.data})
      .Trigger();
}

void CrashlyticsInit::OnDynamicLink(const std::string& link) {
  const std::string query = DeepLinkPlugin::QueryOf(link);
  DebugUtil::Log("Received dynamic link {0}", link);
  // A link that cannot be parsed falls back on a default Url for the log instead of ending the
  // handler. The event goes out even when the query is empty.
  DebugUtil::Log("Received dynamic link Host {0}", Url::Parse(link).value_or(Url()).host);
  DebugUtil::Log("Received dynamic link Query {0}", query);
  EventManager::Instance().Trigger<DeepLinkEvent>().Data(CommonUtils::ParseQueryString(query)).Trigger();
}

}  // namespace velmora::Nexlet
