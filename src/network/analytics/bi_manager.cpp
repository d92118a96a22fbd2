/*
 * Turns app events into queued analytics messages and runs the timers that back the queue up,
 * upload it and watch the play session. The typed Send methods fill a payload, SendCommonEvent
 * wraps it in the common envelope, and SendEvent encodes it, pushes it to the queue and hands it
 * to OnSendEvent for mirroring. Tick, added to the timer manager at start, drives the periodic
 * work. The session state is kept in the preferences, so a session can still be reported after a
 * restart.
 */
#include "network/analytics/bi_manager.h"

#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/core/manager_behaviour.h"
#include "framework/device/device_helper.h"
#include "framework/timers/timer_manager.h"
#include "network/analytics/bi_text.h"
#include "network/analytics/payloads.h"
#include "network/firebase_state.h"
#include "platform/tracking/analytics_service.h"
#include "proto/bi.pb.h"

namespace velmora {
namespace {

using Common = proto::BiEventCommon;

template <class Event>
Event WithParams(const BIManager::Texts& params) {
  Event event;
  event.mutable_params()->Add(params.begin(), params.end());
  return event;
}

}  // namespace

// Run it once: AddMirroredEvents throws when a name is added twice. The backup is reloaded before
// the session starts, because Init may already queue a session event.
void BIManager::InitImmediately() {
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &BIManager::Tick));
  ManagerBehaviour::Instance().AddApplicationFocusDelegate(
      Guard(this, [this](bool focused) { ReportAppState(CommonGameEventType::ApplicationFocus, "focus", focused); }));
  ManagerBehaviour::Instance().AddApplicationPauseDelegate(
      Guard(this, [this](bool paused) { ReportAppState(CommonGameEventType::ApplicationPause, "pause", paused); }));

  AddMirroredEvents();
  _eventQueue.ReloadBackup();
  _sessionState.Init();
}

void BIManager::Tick(float deltaTime) {
  _sessionTimer += deltaTime;
  if (_sessionTimer >= SESSION_CHECK_INTERVAL) {
    _sessionTimer = 0;
    _sessionState.Tick();
  }

  _localBackupTimer += deltaTime;
  // The timer runs on while nothing has changed, so after a quiet spell the first change is
  // written on the next tick, not two seconds later.
  if (_localBackupTimer > LOCAL_BACKUP_INTERVAL && _eventQueue.ChangedSinceBackup()) LocalBackupImmediately();

  _eventSendTimer += deltaTime;
  // The timer is cleared only when an upload starts. If CanUpload refuses after 16 seconds, it is
  // asked again on every tick until it agrees.
  if (_eventSendTimer > EVENT_SENT_INTERVAL && CanUpload()) {
    _eventSendTimer = 0;
    StartRoutine(Upload(BuildBatch(), 0));
  }
}

void BIManager::LocalBackupImmediately() {
  _localBackupTimer = 0;
  _eventQueue.WriteBackup();
}

void BIManager::SetCommonExtraFiller(ProtoMapFieldFillerFunc filler) {
  if (filler) _extraCommonFiller = std::move(filler);
}

void BIManager::SendEvent(std::string payloadType, std::string payload) {
  _eventQueue.Push(std::move(payloadType), std::move(payload));
}

void BIManager::SendEvent(const IMessage& message) {
  // The message is encoded at once, so the caller may reuse or drop it afterwards.
  SendEvent(Wire::NameOf(message), Wire::Encode(message));
  // Common events pass through here too, but OnSendEvent mirrors only a BiEventVelmora that holds
  // a game event.
  OnSendEvent(message);
}

void BIManager::SendCommonEvent(const IMessage& payload) {
  Common envelope;
  SetPayload(envelope, payload);
  SendEvent(envelope);
}

void BIManager::SendCommonGameEvent(CommonGameEventType type, const Texts& params) {
  // The type is cast by number, so the two enums must keep the same values.
  auto event = WithParams<Common::CommonGameEvent>(params);
  event.set_common_game_event_type(static_cast<Common::CommonGameEventType>(type));
  SendCommonEvent(event);
}

void BIManager::SendCommonOpsEvent(const std::string& eventType, const std::string& eventId,
                                   CommonOpsEventAction action, const Texts& params) {
  auto event = WithParams<Common::CommonOpsEvent>(params);
  event.set_event_type(eventType);
  event.set_event_id(eventId);
  event.set_event_action(static_cast<Common::CommonOpsEventAction>(action));
  SendCommonEvent(event);
}

void BIManager::SendCommonMonetizationAdEvent(CommonMonetizationAdEventType type, const std::string& placement,
                                              CommonMonetizationAdEventFailedReason reason, const Texts& params) {
  auto event = WithParams<Common::CommonMonetizationAdEvent>(params);
  event.set_monetization_event_type(static_cast<Common::CommonMonetizationAdEventType>(type));
  event.set_placement(placement);
  event.set_reason(static_cast<Common::CommonMonetizationAdEventFailedReason>(reason));
  SendCommonEvent(event);
}

void BIManager::SendCommonMonetizationAdEvent(CommonMonetizationAdEventType type,
                                              CommonMonetizationAdEventPlacement placement,
                                              CommonMonetizationAdEventFailedReason reason, const Texts& params) {
  // EnumName turns the placement into text, so this picks the overload above and does not call
  // itself.
  SendCommonMonetizationAdEvent(type, EnumName(placement), reason, params);
}

void BIManager::SendCommonMonetizationIAPEvent(CommonMonetizationIAPEventType type, const std::string& placement,
                                               CommonMonetizationIAPEventFailedReason reason,
                                               const std::string& productId, const std::string& transactionId,
                                               const Texts& params) {
  auto event = WithParams<Common::CommonMonetizationIAPEvent>(params);
  event.set_monetization_event_type(static_cast<Common::CommonMonetizationIAPEventType>(type));
  event.set_placement(placement);
  event.set_reason(static_cast<Common::CommonMonetizationIAPEventFailedReason>(reason));
  event.set_product_id(productId);
  event.set_transction_id(transactionId);
  SendCommonEvent(event);
}

void BIManager::SendDebugEvent(const TextMap& infos) {
  Common::DebugEvent event;
  event.mutable_infos()->insert(infos.begin(), infos.end());
  SendCommonEvent(event);
}

void BIManager::ReportAppState(CommonGameEventType type, const char* key, bool value) {
  Common::CommonGameEvent event;
  event.set_common_game_event_type(static_cast<Common::CommonGameEventType>(type));
  (*event.mutable_extras())[key] = BiText(value).text;
  SendCommonEvent(event);
}

void BIManager::SendErrorEvent(const Common::ErrorEvent& errorEvent) {
  // Whole-number division gives the number of a ten-second slot: 25,000 ms and 29,999 ms both fall
  // in slot 2, while 30,000 ms starts slot 3 and the count begins again at zero.
  const uint64_t window = DeviceHelper::CurrentTimeMillis() / ERROR_EVENT_SLIDE_WINDOW_SIZE;
  if (std::exchange(_errorEventSlidingWindow, window) != window) _errorEventCountInWindow = 0;
  if (_errorEventCountInWindow >= ERROR_EVENT_MAX_COUNT_IN_WINDOW) return;
  ++_errorEventCountInWindow;
  SendCommonEvent(errorEvent);
}

// Reports the error, then calls itself for the exception nested in it. Depths 0 to 4 are reported,
// so a call from outside sends at most five events, each counted against the limit in
// SendErrorEvent.
void BIManager::SendException(const std::exception& error, int depth, const std::string& protocol) {
  constexpr int kDeepestNested = 4;
  // The upload never reports on itself.
  if (protocol == "CSendEvents") return;

  // An exception carries no stack trace, so that field stays empty.
  Common::ErrorEvent event;
  event.set_error_name(NameOfType(typeid(error)));
  event.set_log_type("Exception");
  event.set_errmsg(error.what());
  event.set_protocol(protocol);
  DebugUtil::LogError("Error Type: {0} , Msg : {1}\n Stack : {2}", event.error_name(), event.errmsg(), event.stack());
  SendErrorEvent(event);
  // This record is outside that limit: an error whose event was dropped still gets here.
  if (FirebaseState::Instance().Initialized()) analyticsService->RecordNonFatal(event.error_name(), event.errmsg());

  if (depth >= kDeepestNested) return;
  try {
    // Does nothing when the error carries no nested exception; otherwise it throws that one for
    // the catch below.
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    SendException(inner, depth + 1, protocol);
  }
}

void BIManager::SessionState::Init() {
  Load();
  Tick();
}

void BIManager::SessionState::Load() {
  if (!Preferences::HasKey(SESSION_STATE_KEY)) return;
  try {
    // Filled as a copy, so saved text that fails halfway leaves the current state untouched.
    SessionState loaded = *this;
    FillFromJson(loaded, Json::Parse(Preferences::GetString(SESSION_STATE_KEY)));
    *this = loaded;
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
  }
}

void BIManager::SessionState::Save() const { Preferences::SetString(SESSION_STATE_KEY, ToJsonText(*this)); }

// A session ends after more than 30 minutes without a tick, or once it has lasted over six hours.
// With the last tick at 1,000,000 ms, a tick at 3,000,000 ms comes 2,000,000 ms later, above the
// 1,800,000 allowed, so the old session is sent. A clock one millisecond behind the last tick
// wraps to 2^64 - 1 and ends it as well.
void BIManager::SessionState::Tick() {
  const uint64_t now = DeviceHelper::CurrentTimeMillis();
  // Unsigned on purpose: a clock that was set back ends the session too.
  if (now - lastTickTime > SESSION_INTERVAL || lastTickTime - sessionStartTime > MAX_SESSION_LENGTH) {
    Common::SessionEvent event;
    event.set_session_start_time(sessionStartTime);
    event.set_session_end_time(lastTickTime);
    Instance().SendCommonEvent(event);
    // Changed only after sending, since the event needs the old start.
    sessionStartTime = now;
  }
  lastTickTime = now;
  // Saved on every tick, so the next run knows when this one was last alive.
  Save();
}

}  // namespace velmora
