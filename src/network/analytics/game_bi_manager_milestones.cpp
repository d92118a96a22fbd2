/*
 * Reports milestones to the outside tracking services and, for rooms and levels, to the game's own
 * analytics as well. Rooms and levels are looked up by exact number in a table, and the daily
 * bonus is held to one report by a record in StorageScrewMatch. The outside names all pass through
 * SendThirdPartyEvent.
 */
#include <map>

#include "framework/core/debug_util.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/ports.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using enum GameEventType;

// By the room's number, which is its index plus one.
const std::map<int, GameEventType> kRoomMilestones = {
    {1, GameEventPassRoom1}, {2, GameEventPassRoom2}, {3, GameEventPassRoom3},
    {5, GameEventPassRoom5}, {6, GameEventPassRoom6}, {10, GameEventPassRoom10},
};

const std::map<int, GameEventType> kLevelMilestones = {
    {20, GameEventPassLv20},   {30, GameEventPassLv30},   {40, GameEventPassLv40},   {50, GameEventPassLv50},
    {60, GameEventPassLv60},   {70, GameEventPassLv70},   {100, GameEventPassLv100}, {140, GameEventPassLv140},
    {160, GameEventPassLv160}, {200, GameEventPassLv200}, {400, GameEventPassLv400},
};

// The outside services hear of it twice: under this name, and as the mirror of the game event.
void SendMilestone(const std::map<int, GameEventType>& milestones, const std::string& prefix, int number) {
  // Only an exact match counts: 20 levels send, 21 do not, and a count that jumps from 19 to 21
  // misses the milestone. Nothing is recorded here, so a second call with the same number sends
  // again.
  const auto found = milestones.find(number);
  if (found == milestones.end()) return;
  GameBIManager::Instance().SendThirdPartyEvent(prefix + std::to_string(number));
  GameBIManager::Instance().SendGameEvent(found->second);
}

}  // namespace

void GameBIManager::SendRoomCompleteThirdBI(int roomIdx) {
  // Index 4 is room 5 and sends "GAME_EVENT_PASS_Room5"; index 3 is room 4, which has no
  // milestone.
  SendMilestone(kRoomMilestones, "GAME_EVENT_PASS_Room", roomIdx + 1);
}

void GameBIManager::SendLevelPlayedThirdBI(int passedCount) {
  SendMilestone(kLevelMilestones, "GAME_EVENT_PASS_LV", passedCount);
}

void GameBIManager::SendCompleteDailyBonusBI() {
  const std::string name = "GAME_EVENT_CompleteDailyBonus";
  // The check also makes the record, so it must run once per report; from the second call on it
  // answers true.
  if (!CheckThirdPartyRecord(name)) SendThirdPartyEvent(name);
}

void GameBIManager::SendThirdPartyEvent(const std::string& evt) {
  DebugUtil::Log("Try send ThirdParty " + evt);
  trackingPlugins->LogFacebookAppEvent(evt);
  BIManager::Instance().OnThirdPartyTracking(evt);
}

bool GameBIManager::CheckThirdPartyRecord(const std::string& biName) {
  auto& recorded = StorageManager::GetStorage<StorageScrewMatch>()->ThirdpartyRecord();
  if (recorded.Contains(biName)) return true;
  recorded.Add(biName);
  return false;
}

}  // namespace velmora
