/*
 * Keeps the prize wheel's state in one saved record and decides from it when the wheel shows,
 * which prizes it offers and what a spin wins. CheckReset compares the record's day with the local
 * date and, on a later one, clears the popup count, the popup time and the group. Within a day
 * GetWheelRewardGroupId draws a group and keeps it, GetSegments turns its id into segments, and
 * Spin pays one of them and clears the group, so the next request draws afresh. The count of
 * watched videos is not in the record: AdSubSystem holds it.
 */
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/core/random.h"
#include "engine/scene/component_class.h"
#include "engine/timing/date_time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/screw/activities/adwheel/ad_wheel_windows.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {
namespace {

int Setting(std::string_view key) { return GlobalConfigManager::Instance().GetNumValue(key); }

// Local midnight as a UTC instant: at UTC+2, the midnight that begins 10 May is stored as 22:00
// UTC on 9 May.
int64_t TodaysMidnightMilliseconds() { return DateTime::Today().ToUniversalTime().ToUnixMilliseconds(); }

}  // namespace

StorageSMADWheelRewardData& SMADWheelRewardModel::storageADWheelRewardData() {
  return StorageManager::GetStorage<StorageSMHome>()->SmADWheelRewardData();
}

void SMADWheelRewardModel::Init() {
  UIManager::Instance().AddWindowMeta(kMainWindow, UIWindowLayer::Normal, UIWindowType::Normal);
  InitTime();
}

void SMADWheelRewardModel::InitTime() {
  StorageSMADWheelRewardData& record = storageADWheelRewardData();
  // 0 means that no day has begun. A day already stored stays, so entering the home again doesn't
  // move it; a reset has to write 0 first.
  if (record.InitTime() == 0) record.SetInitTime(static_cast<uint64_t>(TodaysMidnightMilliseconds()));
}

// The stored instant is cut to its local date again, since it need not be midnight after a change
// of time zone: 10 May 00:00 stored at UTC+2 reads as 9 May 22:00 at UTC and counts as 9 May.
DateTime SMADWheelRewardModel::Day() {
  return DateTime::FromUnixMilliseconds(static_cast<int64_t>(storageADWheelRewardData().InitTime()))
      .ToLocalTime()
      .Date();
}

// A clock set back leaves the day already reached, as the videos' count does: put right, it brings no second day.
bool SMADWheelRewardModel::CheckReset() {
  // A record whose time is still 0 reads as a day around the start of 1970, so it is reset here
  // too.
  if (Day() >= DateTime::Today()) return false;
  ResetADWheelRewardInfo();
  return true;
}

int64_t SMADWheelRewardModel::SecondsToReset() {
  // Rounded up, so the last 0.4 s still counts as 1 and 0 appears only once midnight is reached.
  return static_cast<int64_t>(std::ceil((Day().AddDays(1) - DateTime::Now()).TotalSeconds()));
}

int SMADWheelRewardModel::SpinsLeft() { return AdSubSystem::Instance().GetRVSurplusPlayCount(RV_WHEELREWARD); }

void SMADWheelRewardModel::ResetADWheelRewardInfo() {
  // Asked for its side effect: the placement's count of a day before starts again from 0.
  (void)AdSubSystem::Instance().IsFailedByRVWithinLimit(RV_WHEELREWARD);
  StorageSMADWheelRewardData& record = storageADWheelRewardData();
  record.SetPopNum(0);
  record.SetPopTime(0);
  record.SetWheelGroupId(0);
  // InitTime writes only over 0, so the old day must be cleared before the call.
  record.SetInitTime(0);
  InitTime();
  // Sent last, so that listeners read the new day's record.
  EventDispatcher::Instance().DispatchEvent(EventEnum::ON_ADWHEELREWARD_RESET);
}

void SMADWheelRewardModel::ResetWheelGroupId() { storageADWheelRewardData().SetWheelGroupId(0); }

bool SMADWheelRewardModel::IsShowEntrance() {
  if (ABTestManager_Screw::LevelGroupRewardVideo() ==
      static_cast<int>(ABTestManager_Screw::LevelABTest_RewardVideoGroup::GroupB)) {
    return false;
  }
  // The limit is asked after the level, so its side effect on the placement's count happens here
  // only for a player who has reached the unlock level.
  const int passed = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel();
  return passed >= Setting("WheelRewardUnlockLevel") &&
         !AdSubSystem::Instance().IsFailedByRVWithinLimit(RV_WHEELREWARD);
}

bool SMADWheelRewardModel::IsCanShow() {
  if (!SceneFsm::Instance().IsInHome()) return false;
  // Runs before the count is read, or yesterday's popups would still use up today's limit.
  CheckReset();
  if (!IsShowEntrance()) return false;
  StorageSMADWheelRewardData& record = storageADWheelRewardData();
  if (record.PopNum() >= Setting("WheelRewardPopLimited")) return false;
  // The subtraction below is unsigned: a pop time 1 s ahead of the clock wraps to a number near
  // 2^64 and passes. The setting is in seconds, so 60 means a wait of 60000 ms.
  const uint64_t now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  // A pop time after the clock, which has been put back, counts as long past.
  if (now - record.PopTime() < static_cast<uint64_t>(Setting("WheelRewardPopCd")) * 1000) return false;
  record.SetPopTime(now);
  record.SetPopNum(record.PopNum() + 1);
  BIWheelPopopen();
  return true;
}

RowPtr<Ad::RVAd> SMADWheelRewardModel::GetRVAd() { return AdConfigHandle::Instance().GetRvAd(RV_WHEELREWARD); }

std::vector<int> SMADWheelRewardModel::GetWheelGroupIds() {
  const RowPtr<Ad::RVAd> row = GetRVAd();
  return row ? row->WheelGroupId : std::vector<int>{};
}

// The group drawn is stored until a spin or a reset clears it, so opening the window again offers
// the same prizes. With no group configured the record stays at 0 and the next call tries again.
int SMADWheelRewardModel::GetWheelRewardGroupId() {
  StorageSMADWheelRewardData& record = storageADWheelRewardData();
  if (record.WheelGroupId() == 0) {
    const std::vector<int> groups = GetWheelGroupIds();
    if (!groups.empty()) record.SetWheelGroupId(groups[Random::Range(0, static_cast<int>(groups.size()))]);
  }
  return record.WheelGroupId();
}

bool SMADWheelRewardModel::IsPrepared() { return AdSubSystem::Instance().IsRVReady(); }

int SMADWheelRewardModel::GetAllPlayCount() {
  const RowPtr<Ad::RVAd> row = GetRVAd();
  return row ? row->LimitPerDay : 0;
}

std::optional<std::vector<WheelSegment>> SMADWheelRewardModel::GetSegments(int groupId) {
  AdConfigManager& ads = AdConfigManager::Instance();
  const auto groups = ads.GetConfig<Ad::RVWheelGroup>();
  const auto group = std::ranges::find(groups, groupId, [](const auto& row) { return row->WheelGroupId; });
  // A missing group gives nothing, while a group whose prizes are all missing gives an empty list;
  // Spin wins nothing from that.
  if (group == groups.end()) return std::nullopt;
  const std::vector<int>& listed = (*group)->WheelRewardList;
  std::vector<WheelSegment> segments;
  for (const auto& reward : ads.GetConfig<Ad::RVWheelReward>()) {
    if (static_cast<int>(segments.size()) >= kPlaces) break;
    // The loop runs over the reward sheet, so an id listed twice still gives one segment: a list
    // of 7, 3, 3 with 3 before 7 in the sheet gives 3, then 7.
    if (std::ranges::count(listed, reward->Id) == 0) continue;
    segments.push_back({ResData(static_cast<ResourceId>(reward->RewardType), reward->RewardNum), reward->RewardWeight});
  }
  return segments;
}

// Walks the running sum of the weights: with 10, 30 and 60, draws 0 to 9 give segment 0, 10 to 39
// give 1 and 40 to 99 give 2. A segment of weight 0 gets no share of the draws.
int SMADWheelRewardModel::SegmentOf(const std::vector<WheelSegment>& segments, int r) {
  int sum = 0;
  for (size_t k = 0; k < segments.size(); ++k) {
    sum += segments[k].weight;
    if (r < sum) return static_cast<int>(k);
  }
  return 0;
}

std::optional<int> SMADWheelRewardModel::Spin(const std::vector<WheelSegment>& segments) {
  if (segments.empty()) return std::nullopt;
  int total = 0;
  for (const WheelSegment& segment : segments) total += segment.weight;
  // When the weights add up to 0 there is no range to draw from, and the first segment wins.
  const int k = SegmentOf(segments, total > 0 ? Random::Range(0, total) : 0);
  const ResData& prize = segments[k].reward;
  const int next = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1;
  UserData::Instance().AddRes(
      prize, {ItemChangeReason::Ads, std::to_string(next), std::string(EnumName(prize.id)), RV_WHEELREWARD});
  // Cleared before the save below, so the saved state never holds the prize together with the
  // group already spent on it.
  ResetWheelGroupId();
  // The prize and the spin that paid for it are kept together before the wheel turns to it.
  KeptClaims::SaveWithProfile();
  // An index into the list passed in, so the wheel must be turned by that same list.
  return k;
}

// Reads the stored group instead of asking GetWheelRewardGroupId, so that reporting never draws
// one: an event sent before the draw carries 0.
void SMADWheelRewardModel::SendEvent(GameEventType type) {
  GameBIManager::Instance().SendGameEvent(type, std::to_string(storageADWheelRewardData().WheelGroupId()),
                                          std::to_string(AdSubSystem::Instance().GetRVPlayCount(RV_WHEELREWARD)));
}

void SMADWheelRewardModel::BIWheelPopopen() { SendEvent(GameEventType::SmgameEventScrewWheelPopopen); }
void SMADWheelRewardModel::BIWheelMainclick() { SendEvent(GameEventType::SmgameEventScrewWheelMainclick); }
void SMADWheelRewardModel::BIWheelPlayclick() { SendEvent(GameEventType::SmgameEventScrewWheelPlayclick); }

void RegisterSMADWheelReward() {
  RegisterScrewWindows<UIADWheelRewardMainController, ADWheelRewardButtonController>();
  HomePopupSlots().Fill(SMADWheelRewardModel::kMainWindow, {[] { return SMADWheelRewardModel::Instance().IsCanShow(); },
                                                            &SMADWheelRewardModel::GetOpenParams});
}

}  // namespace velmora::ScrewScripts
