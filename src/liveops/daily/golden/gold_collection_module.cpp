/*
 * Runs the golden-tile mission from one record in the profile: its start, its end, the current
 * goal and the gold collected. Init opens a mission after the rest, CollectionGold fills it while
 * IsOpen holds, and NextReward moves on to the next goal or ends the mission.
 */
#include "liveops/daily/golden/gold_collection_module.h"

#include <algorithm>

#include "configs/m3_config_manager.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_group_system.h"
#include "home/rooms/room_manager.h"
#include "network/api_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"

namespace velmora {
namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;

M3ConfigManager& Configs() { return M3ConfigManager::Instance(); }

// Widened before multiplying: a setting of 2,592,000 seconds makes 2,592,000,000 milliseconds,
// more than 32 bits can hold.
int64_t SettingMilliseconds(std::string_view key) {
  return int64_t{Configs().GetNumValue(key)} * kMillisecondsPerSecond;
}

}  // namespace

StorageGolden& GoldCollectionModule::storageGolden() {
  return StorageManager::GetStorage<StorageM3Game>()->GoldenCollect();
}

int64_t GoldCollectionModule::Now() { return APIManager::Instance().GetServerTime(); }

bool GoldCollectionModule::IsPassedLevel() const {
  return LevelGroupSystem::Instance().GetPassedLevelCount() >= Configs().GetNumValue("GoldenTileUnlockLevel");
}

bool GoldCollectionModule::IsOpen() const {
  if (!IsPassedLevel() || RoomManager::Instance().IsCollectRoomCur()) return false;
  // A goal that is reached keeps the mission open past its end, until it is claimed.
  if (const auto step = GetGoldenTileConfig(); step && storageGolden().GoldNum() >= step->count) return true;
  return storageGolden().EndTime() >= Now();
}

void GoldCollectionModule::HoldWithinItsLength() {
  StorageGolden& record = storageGolden();
  const int64_t latestEnd = Now() + SettingMilliseconds("GoldenTileDurationTime");
  if (record.EndTime() <= latestEnd) return;
  record.SetEndTime(latestEnd);
  record.SetStartTime(std::min<int64_t>(record.StartTime(), Now()));
}

bool GoldCollectionModule::Init() {
  // Comes first, since an end too far ahead would keep IsOpen true and push back the next mission.
  HoldWithinItsLength();
  if (!IsPassedLevel() || IsOpen()) return false;
  StorageGolden& record = storageGolden();
  const int64_t now = Now();
  // The rest is counted from the end time. This also keeps a running mission from restarting in
  // the collect room, where IsOpen is false.
  if (now < record.EndTime() + SettingMilliseconds("GoldenTileCD")) return false;
  record.SetStartTime(now);
  record.SetEndTime(now + SettingMilliseconds("GoldenTileDurationTime"));
  record.SetConfigIndex(0);
  record.SetGoldNum(0);
  return true;
}

RowPtr<TableGoldenTileConfig> GoldCollectionModule::GetGoldenTileConfig() const {
  const auto& steps = Configs().GoldenConfig();
  const int index = storageGolden().ConfigIndex();
  return index >= 0 && index < std::ssize(steps) ? steps[index] : nullptr;
}

int GoldCollectionModule::GetCurConfigIndex() const { return IsOpen() ? storageGolden().ConfigIndex() : 0; }

int GoldCollectionModule::GoldNum() const { return storageGolden().GoldNum(); }

void GoldCollectionModule::CollectionGold(int goldNum) {
  if (!IsOpen()) return;
  storageGolden().SetGoldNum(storageGolden().GoldNum() + goldNum);
  EventDispatcher::Instance().DispatchEvent(EventEnum::UpdateGoldCollection);
}

void GoldCollectionModule::NextReward(Action<> endCall) {
  StorageGolden& record = storageGolden();
  const auto step = GetGoldenTileConfig();
  // Gold above the goal carries over: 12 collected for a goal of 10 leaves 2 for the next.
  record.SetGoldNum(step ? std::max(record.GoldNum() - step->count, 0) : 0);
  record.SetConfigIndex(record.ConfigIndex() + 1);
  if (record.ConfigIndex() < std::ssize(Configs().GoldenConfig())) {
    // Only the start moves; the next goal has to be reached within the same end time.
    record.SetStartTime(Now());
  } else {
    record.SetConfigIndex(0);
    // IsOpen still counts the end itself as open, so the end is set one millisecond back.
    record.SetEndTime(Now() - 1);
  }
  if (endCall) endCall();
}

std::string GoldCollectionModule::GetLeftTimeString() const {
  if (!IsOpen()) return {};
  // Done before the subtraction, so the time shown is no longer than a whole mission.
  HoldWithinItsLength();
  return CommonUtils::FormatLongToTimeStr(storageGolden().EndTime() - Now(), false);
}

}  // namespace velmora
