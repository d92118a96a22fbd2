#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"
#include "network/analytics/event_queue.h"
#include "network/core/wire.h"
#include "proto/bi.enums.h"

namespace velmora {

namespace proto {
class BiEvent_Common;
class BiEventCommon_ErrorEvent;
}  // namespace proto

// Which outside services hear of an event.
struct ThirdPartyTrackingConfig {
  std::string eventName;
  bool enableAdjust = false;
  bool enableFirebase = false;
  bool enableFacebook = false;
  std::string adjustEventToken;
};

// The app's one analytics pipeline. Sending only queues; the queue is backed up every few seconds and uploaded in
// batches. It also reports the play sessions and the app's focus and pauses by itself.
class BIManager : public Manager<BIManager> {
 public:
  using Texts = std::vector<std::string>;
  using TextMap = OrderedMap<std::string, std::string>;
  using ProtoMapFieldFillerFunc = std::function<void(TextMap&)>;

  static constexpr size_t BATCH_SIZE = 128;
  static constexpr int SEND_MAX_RETRY = 5;
  // Seconds of frame time.
  static constexpr float LOCAL_BACKUP_INTERVAL = 2;
  static constexpr float EVENT_SENT_INTERVAL = 16;
  static constexpr float SESSION_CHECK_INTERVAL = 30;
  // Milliseconds of the device's clock.
  static constexpr uint64_t SESSION_INTERVAL = 30 * 60 * 1000;
  static constexpr uint64_t MAX_SESSION_LENGTH = 6 * 60 * 60 * 1000;
  static constexpr uint64_t ERROR_EVENT_SLIDE_WINDOW_SIZE = 10'000;
  static constexpr uint64_t ERROR_EVENT_MAX_COUNT_IN_WINDOW = 10;
  static constexpr char SESSION_STATE_KEY[] = "session_state";

  // A session is reported when the next one is noticed.
  struct SessionState {
    uint64_t sessionStartTime = 0;
    uint64_t lastTickTime = 0;
    FIELDS(SessionState, sessionStartTime, lastTickTime);

    void Init();
    void Load();
    void Save() const;
    void Tick();
  };

  void SendEvent(std::string payloadType, std::string payload);
  // A game event is also mirrored to the outside services.
  void SendEvent(const IMessage& message);
  // Takes any payload of BiEventCommon.
  void SendCommonEvent(const IMessage& payload);

  void SendCommonGameEvent(CommonGameEventType type, const Texts& params = {});
  void SendCommonOpsEvent(const std::string& eventType, const std::string& eventId, CommonOpsEventAction action,
                          const Texts& params = {});
  void SendCommonMonetizationAdEvent(CommonMonetizationAdEventType type, const std::string& placement,
                                     CommonMonetizationAdEventFailedReason reason = {}, const Texts& params = {});
  void SendCommonMonetizationAdEvent(CommonMonetizationAdEventType type, CommonMonetizationAdEventPlacement placement,
                                     CommonMonetizationAdEventFailedReason reason = {}, const Texts& params = {});
  void SendCommonMonetizationIAPEvent(CommonMonetizationIAPEventType type, const std::string& placement,
                                      CommonMonetizationIAPEventFailedReason reason, const std::string& productId,
                                      const std::string& transactionId, const Texts& params = {});
  void SendDebugEvent(const TextMap& infos);

  // At most ten in each ten seconds of the device's clock; the rest are dropped.
  void SendErrorEvent(const proto::BiEventCommon_ErrorEvent& errorEvent);
  // With its nested exceptions. `protocol` names the request in whose handling it arose.
  void SendException(const std::exception& error, int depth = 0, const std::string& protocol = {});

  // Replaces the config hub as the source of the player's groups.
  void SetUserGroupDic(std::optional<TextMap> userGroups) { _userGroupDic = std::move(userGroups); }
  // An empty filler is ignored.
  void SetCommonExtraFiller(ProtoMapFieldFillerFunc filler);
  void LocalBackupImmediately();
  size_t QueuedCount() const { return _eventQueue.Size(); }

  // Names match whatever their case and underscores. Adding one twice throws std::invalid_argument.
  void AddThirdPartyTrackingConfig(std::string_view gameEvent, ThirdPartyTrackingConfig config);
  const ThirdPartyTrackingConfig* GetThirdPartyTrackingConfig(std::string_view gameEvent) const;
  void ThirdPartyTrack(const std::string& eventName) const;
  void OnThirdPartyTracking(const std::string& gameEventType) const { ThirdPartyTrack(gameEventType); }
  void OnSendEvent(const IMessage& message) const;

 protected:
  void InitImmediately() override;

 private:
  using Batch = std::shared_ptr<proto::CSendEvents>;

  void AddMirroredEvents();
  void Tick(float deltaTime);
  void ReportAppState(CommonGameEventType type, const char* key, bool value);

  bool CanUpload() const;
  Batch BuildBatch();
  proto::BiEvent_Common DescribeUpload() const;
  Routine Upload(Batch batch, int attempt);

  BiEventQueue _eventQueue;
  float _sessionTimer = 0;
  float _localBackupTimer = 0;
  float _eventSendTimer = 0;
  uint64_t _sequence = 0;
  SessionState _sessionState;
  std::unordered_map<std::string, ThirdPartyTrackingConfig> _thirdPartyTrackingConfigs;
  std::optional<TextMap> _userGroupDic;
  ProtoMapFieldFillerFunc _extraCommonFiller;
  uint64_t _errorEventSlidingWindow = 0;
  uint64_t _errorEventCountInWindow = 0;
};

}  // namespace velmora
