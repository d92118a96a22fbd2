/*
 * Runs a chain of video rewards from ad settings and saved progress. Rows and colours are cached
 * in the model on first use, while the open chain's id, current index, claimed positions and last
 * video time live in StorageAdData. RefreshRVShopList starts a chain by clearing both. After that
 * RecordVideoStart stamps the video time and RVShopFinishItem moves the index, and the state,
 * cooldown and popup checks read those values back. An id of 0 means that no chain is open.
 */
#include "liveops/daily/videos/daily_rv_model.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/ad_const_define.h"
#include "economy/wallet/res_data.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/user_group_manager.h"
#include "services/cooling_time_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr char kPopUpCoolKey[] = "UpRVShop";
constexpr char kCommonAtlas[] = "CoomonAtlas";
constexpr int kRewardNext = 1;
constexpr int64_t kMillisecondsPerDay = 86'400'000;

AdConfigHandle& AdConfig() { return AdConfigHandle::Instance(); }

DateTime WallClock(int64_t milliseconds) { return DateTime::FromUnixMilliseconds(milliseconds); }

}  // namespace

StorageAdData& DailyRVModel::Record() { return StorageManager::GetStorage<StorageHome>()->AdData(); }

int64_t DailyRVModel::Now() { return TimeUtils::LocalClockMilliseconds(); }

const std::vector<DailyRVModel::Item>& DailyRVModel::GetCurRVShopList() {
  // An empty list does not count as cached, so a call that finds no usable chain leaves the next
  // one to try again. Rows and colours come from the same chain, and one position indexes both.
  if (!_rVshopResources.empty()) return _rVshopResources;
  const auto chain = AdConfig().GetRvShop();
  if (!chain || chain->Colorlist.empty()) return _rVshopResources;
  _colorList = chain->Colorlist;
  for (const int id : chain->List) _rVshopResources.push_back(AdConfig().GetRVshopResource(id));
  return _rVshopResources;
}

bool DailyRVModel::IsRVShopOpen() const { return Record().CurRVShopListID() > 0; }

int DailyRVModel::CurRvShopElementIdx() const { return Record().CurRVShopListIndex(); }

void DailyRVModel::UpdateRVShopState() {
  if (!IsRVShopOpen()) return;
  const DateTime now = WallClock(Now());
  const DateTime opened = WallClock(Record().RVShopOpenTime());
  // Day numbers count only within a year, so the year is compared too: from 31 December, day 365,
  // to 1 January, day 1, the day alone would seem to go back. An earlier date, as after the clock
  // is set back, keeps the chain.
  if (now.Year() > opened.Year() || (now.Year() == opened.Year() && now.DayOfYear() > opened.DayOfYear()))
    RefreshRVShopList();
}

void DailyRVModel::RefreshRVShopList() {
  StorageAdData& record = Record();
  record.SetCurRVShopListID(0);
  record.SetCurRVShopListIndex(0);
  record.SetRVShopOpenTime(Now());
  record.CurRVShopGotRecord().Clear();
  record.SetLastRVShopPopupTime(0);
  _rVshopResources.clear();
  _colorList.clear();
  const auto chain = AdConfig().GetRvShop();
  // With the popup's wait removed, Time2PopUpRVShop need not sit out the old chain's wait before
  // it offers the new one.
  CoolingTimeManager::Instance().RemoveCooling(CDType::LossTime, kPopUpCoolKey);
  try {
    // Listeners run after the caches are cleared, so a window that rebuilds here loads the new
    // chain, though IsRVShopOpen is still false for them. An exception is logged and does not keep
    // the new id from being saved below.
    Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(Game::M3GameEvent::M3_RV_SHOP_REFRESH);
  } catch (const std::exception& error) {
    DebugUtil::LogError(error);
  }
  if (chain) record.SetCurRVShopListID(chain->Id);
}

void DailyRVModel::LevelPassed4RVShop(int passedCount) {
  if (IsRVShopOpen() || GetCurRVShopList().empty()) return;
  const auto common = AdConfig().GetCommon();
  if (!common || common->RvshopOpenType != 1 || passedCount < common->RvshopParameter) return;
  DebugUtil::Log("First Open RVShop for {0} at passed level count {1}", UserGroupManager::Instance().UserGroup(),
                 passedCount);
  RefreshRVShopList();
}

bool DailyRVModel::CheckRVShopListReward(int elementIdx) {
  const auto& chain = GetCurRVShopList();
  if (elementIdx < 0 || elementIdx >= std::ssize(chain)) return false;
  if (chain[elementIdx] && chain[elementIdx]->RewardType == kRewardNext) return true;
  DebugUtil::LogWarning("Check unknown rv shop list reward list {0} index {1}", Record().CurRVShopListID(), elementIdx);
  return false;
}

bool DailyRVModel::RVShopFinishItem(const Ad::RVshopResource&, int elementIdx) {
  StorageAdData& record = Record();
  if (elementIdx > 0 && record.CurRVShopGotRecord().empty()) return false;
  record.CurRVShopGotRecord().Add(elementIdx);
  const int count = static_cast<int>(GetCurRVShopList().size());
  // Positions that cannot be claimed are stepped over. In a chain of 5 with no row at 2, finishing
  // 1 moves the index to 3 and returns true; finishing 4 sets it to 5, which IsRVShopListFinished
  // reads as done.
  int next = elementIdx + 1;
  while (next < count && !CheckRVShopListReward(next)) ++next;
  record.SetCurRVShopListIndex(next);
  return next < count;
}

bool DailyRVModel::HasGotInCurRVShopList(int elementIdx) const {
  return Record().CurRVShopGotRecord().Contains(elementIdx);
}

int64_t DailyRVModel::CooledAt(int elementIdx) {
  const auto chain = AdConfig().GetRvShop();
  const int seconds =
      chain && elementIdx >= 0 && elementIdx < std::ssize(chain->Cdtime) ? chain->Cdtime[elementIdx] : 0;
  // The device's clock set back leaves the last video in the future: its wait starts again from now, so that it lasts
  // no longer than its own time.
  if (Record().LastRVShopStartTime() > Now()) RecordVideoStart();
  // With a Cdtime of 300 and the last video at 1,000,000 ms, the item is free at 1,300,000 ms. A
  // position outside Cdtime waits 0 seconds.
  return Record().LastRVShopStartTime() + int64_t{seconds} * kMillisecondsPerSecond;
}

bool DailyRVModel::HasFinishedCDInCurRVShopList(int elementIdx) { return CooledAt(elementIdx) <= Now(); }

bool DailyRVModel::IsCooling(int elementIdx) { return !HasFinishedCDInCurRVShopList(elementIdx); }

bool DailyRVModel::IsRVShopListFinished(int elementIdx) { return elementIdx >= std::ssize(GetCurRVShopList()); }

bool DailyRVModel::IsRVShopItemInCurListPurple(int elementIdx) {
  // Called for its side effect: _colorList is filled together with the rows.
  GetCurRVShopList();
  return elementIdx >= 0 && elementIdx < std::ssize(_colorList) && _colorList[elementIdx] == 1;
}

std::string DailyRVModel::GetCurRVShopListRestTimeString() const {
  const int64_t opened = Record().RVShopOpenTime();
  // The times are already local, so cutting off the remainder of a day gives local midnight.
  // Opened at 90,000,000, the chain ends at 172,800,000; at 162,000,000 that leaves 10,800,000 ms,
  // shown as 03:00:00.
  const int64_t midnight = opened - opened % kMillisecondsPerDay + kMillisecondsPerDay;
  const int64_t left = midnight - Now();
  if (left <= 0) return "00m00s";
  const TimeSpan span = TimeSpan::FromMilliseconds(static_cast<double>(left));
  return fmt::format("{:02}:{:02}:{:02}", static_cast<int>(span.TotalHours()), span.Minutes(), span.Seconds());
}

std::string DailyRVModel::GetCurRVShopListPerItemCDTimeString(int elementIdx) {
  const int64_t left = CooledAt(elementIdx) - Now();
  // The empty string is the sign that the wait is over, and TickCooling acts on it.
  if (left <= 0) return {};
  const TimeSpan span = TimeSpan::FromMilliseconds(static_cast<double>(left));
  return fmt::format("{:02}:{:02}", span.Minutes(), span.Seconds());
}

void DailyRVModel::DebugRefreshRVShopList() {
  if (DebugUtil::kDebugBuild) RefreshRVShopList();
}

bool DailyRVModel::Time2PopUpRVShop() {
  const StatusType scene = SceneFsm::Instance().GetCurrSceneType();
  if (scene != StatusType::Home && scene != StatusType::BackHome) return false;
  if (!IsRVShopOpen() || IsRVShopListFinished(CurRvShopElementIdx())) return false;
  if (CoolingTimeManager::Instance().IsCooling(CDType::LossTime, kPopUpCoolKey)) return false;
  const auto common = AdConfig().GetCommon();
  if (!common) return false;
  // Answering true also starts the wait, so a second call within RvshopCD seconds gets false. Ask
  // only when the popup can be shown.
  CoolingTimeManager::Instance().UpdateCoolTime(CDType::LossTime, kPopUpCoolKey, TimeUtils::DeviceMilliseconds(),
                                                int64_t{common->RvshopCD} * kMillisecondsPerSecond);
  return true;
}

bool DailyRVModel::IsNoConstrainRV(std::string_view placement) {
  return placement == ADConstDefine::RV_Shop || placement == ADConstDefine::RV_Market;
}

bool DailyRVModel::IsLastIndexInCurRVShopList(int elementIdx) {
  const auto& chain = GetCurRVShopList();
  for (int later = elementIdx + 1; later < std::ssize(chain); ++later) {
    if (chain[later] && chain[later]->RewardType == kRewardNext) return false;
  }
  return true;
}

SpritePtr DailyRVModel::GetCurRVShopListItemImg() {
  const auto& chain = GetCurRVShopList();
  const int current = CurRvShopElementIdx();
  if (current < 0 || current >= std::ssize(chain) || !chain[current] || chain[current]->Icon.empty()) {
    DebugUtil::LogError("GetCurRVShopListItemImg out of range index {0} len {1} by list {2}", current, chain.size(),
                        Record().CurRVShopListID());
    return nullptr;
  }
  const std::vector<std::string>& icons = chain[current]->Icon;
  // The counter is shared by all items and is not reset with the chain; the remainder keeps it in
  // range. With 3 icons and the counter at 4, icon 1 is used. Empty lists were turned away above,
  // since a remainder by zero is undefined.
  const std::string& icon = icons[_curRvListItemSpsIndex++ % icons.size()];
  return ResourcesManager::Instance().GetSpriteVariant(kCommonAtlas, icon);
}

void DailyRVModel::RecordVideoStart() { Record().SetLastRVShopStartTime(Now()); }

std::optional<ResList> DailyRVModel::RewardsOf(const Ad::RVshopResource& item) {
  if (item.RewardID.size() != item.Amount.size()) {
    DebugUtil::LogError("错误：d_rewardIds 和 d_amounts 数据长度不一致! 检查 RVShopResources 表");
    return std::nullopt;
  }
  return ResData::FromColumns(item.RewardID, item.Amount);
}

}  // namespace velmora
