/*
 * Decides which game events also go to outside tracking services, and sends them there. Two tables
 * fill one map at start through AddMirroredEvents; later OnSendEvent takes the event's name out of
 * a sent game event, and ThirdPartyTrack looks it up and calls the services its entry enables. The
 * map is keyed by normalised names, so adding and looking up must both go through KeyOf.
 */
#include <stdexcept>

#include "engine/core/strings.h"
#include "network/analytics/bi_manager.h"
#include "network/ports.h"
#include "proto/velmora_bi.enums.h"
#include "proto/velmora_bi.pb.h"

namespace velmora {
namespace {

struct MirroredEvent {
  const char* name;
  // The attribution service knows an event by this alone.
  const char* token;
};

// Both tables end up in the same map, so a name may stand in only one of them, and only once; a
// repeat throws at start.
constexpr MirroredEvent kForBothServices[] = {
    {"GAME_EVENT_PASS_LV20", "vel001"},
    {"GAME_EVENT_PASS_LV30", "vel002"},
    {"GAME_EVENT_PASS_LV40", "vel003"},
    {"GAME_EVENT_PASS_LV50", "vel004"},
    {"GAME_EVENT_PASS_LV60", "vel005"},
    {"GAME_EVENT_PASS_LV70", "vel006"},
    {"GAME_EVENT_PASS_LV100", "vel007"},
    {"GAME_EVENT_PASS_LV140", "vel008"},
    {"GAME_EVENT_PASS_LV160", "vel009"},
    {"GAME_EVENT_PASS_LV200", "vel010"},
    {"GAME_EVENT_PASS_LV400", "vel011"},
    {"RV_DIDREWARD_STAGE_1", "vel012"},
    {"RV_DIDREWARD_STAGE_2", "vel013"},
    {"RV_DIDREWARD_STAGE_3", "vel014"},
    {"RV_DIDREWARD_STAGE_4", "vel015"},
    {"GAME_EVENT_PASS_Room1", "vel016"},
    {"GAME_EVENT_PASS_Room2", "vel017"},
    {"GAME_EVENT_PASS_Room3", "vel018"},
    {"GAME_EVENT_PASS_Room5", "vel019"},
    {"GAME_EVENT_PASS_Room6", "vel020"},
    {"GAME_EVENT_PASS_Room10", "vel021"},
    {"heart_beat", "vel022"},
    {"social_login", "vel023"},
    {"purchase", "vel024"},
    {"marketing_purchase_probability_most_likely", "vel025"},
};

constexpr MirroredEvent kForAttributionOnly[] = {
    {"ua_clicked", "vel026"},
    {"ua_event1", "vel027"},
    {"ua_event2", "vel028"},
    {"ua_impression", "vel029"},
    {"ua_loaded", "vel030"},
    {"AdLTV_OneDay_Top10Percent", "vel031"},
    {"AdLTV_OneDay_Top20Percent", "vel032"},
    {"AdLTV_OneDay_Top30Percent", "vel033"},
    {"AdLTV_OneDay_Top40Percent", "vel034"},
    {"AdLTV_OneDay_Top50Percent", "vel035"},
    {"auto_renew_status_changed", "vel036"},
    {"IAP_STEP_FULFILL", "vel037"},
    {"IAP_STEP_INITIATE", "vel038"},
    {"renew", "vel039"},
    {"subscription", "vel040"},
    {"Total_Ads_Revenue_001", "vel041"},
};

// GAME_EVENT_PASS_LV20 and GameEventPassLv20 both become gameeventpasslv20. Names that differ only
// in case or underscores therefore count as one event.
std::string KeyOf(std::string_view eventName) {
  std::string key = Strings::ToLower(eventName);
  std::erase(key, '_');
  return key;
}

}  // namespace

void BIManager::AddMirroredEvents() {
  const auto add = [this](const MirroredEvent& event, bool toFirebase) {
    // enableFacebook keeps its default of false for the entries of both tables.
    AddThirdPartyTrackingConfig(
        event.name,
        {.eventName = event.name, .enableAdjust = true, .enableFirebase = toFirebase, .adjustEventToken = event.token});
  };
  for (const MirroredEvent& event : kForBothServices) add(event, true);
  for (const MirroredEvent& event : kForAttributionOnly) add(event, false);
}

void BIManager::AddThirdPartyTrackingConfig(std::string_view gameEvent, ThirdPartyTrackingConfig config) {
  // emplace does not replace an existing entry, so the first config stays in force when this
  // throws.
  if (!_thirdPartyTrackingConfigs.emplace(KeyOf(gameEvent), std::move(config)).second) {
    throw std::invalid_argument(std::string(gameEvent) + " is mirrored already");
  }
}

// Null means that the event is not mirrored. The pointer stays good while further configs are
// added, since the map does not move its elements.
const ThirdPartyTrackingConfig* BIManager::GetThirdPartyTrackingConfig(std::string_view gameEvent) const {
  const auto found = _thirdPartyTrackingConfigs.find(KeyOf(gameEvent));
  return found == _thirdPartyTrackingConfigs.end() ? nullptr : &found->second;
}

void BIManager::OnSendEvent(const IMessage& message) const {
  const auto* envelope = dynamic_cast<const proto::BiEventVelmora*>(&message);
  // A message of another type gives a null envelope, and one without a game event has no name to
  // look up.
  if (!envelope || !envelope->has_game_event()) return;
  ThirdPartyTrack(EnumName(static_cast<GameEventType>(envelope->game_event().game_event_type())));
}

void BIManager::ThirdPartyTrack(const std::string& eventName) const {
  const ThirdPartyTrackingConfig* config = GetThirdPartyTrackingConfig(eventName);
  if (!config) return;
  if (config->enableFirebase) trackingPlugins->TrackFirebaseEvent(eventName);
  // An entry without a token skips Adjust but can still reach the other services.
  if (config->enableAdjust && !config->adjustEventToken.empty()) trackingPlugins->TrackAdjustEvent(eventName, "{}");
  if (config->enableFacebook) trackingPlugins->LogFacebookAppEvent(eventName);
}

}  // namespace velmora
