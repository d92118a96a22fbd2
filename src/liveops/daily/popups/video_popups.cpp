/*
 * Drives the video popups and the mystery gift window. The two VideoRewardPopup windows run one
 * flow set apart by their traits: waking paints the reward, watching closes the window and plays
 * the placement's video, and closing by the button stamps a cooldown instead. The gift window
 * keeps its progress in the stored ad record, whose count picks the table row to draw from. Both
 * kinds of window hold an isAdPlay flag that lets their video button act once.
 */
#include "liveops/daily/popups/video_popups.h"

#include <numeric>

#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_placement_monitors.h"
#include "sdk/ads/ad_sub_system.h"
#include "services/cooling_time_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kAmount = "Root/WindowsGroup/MiddleGroup/Text";
constexpr auto kIcon = "Root/WindowsGroup/MiddleGroup/RewardIcon";
constexpr auto kWatch = "Root/WindowsGroup/ButtonsGroup/ReplayButton";

StorageAdData& AdData() { return StorageManager::GetStorage<StorageHome>()->AdData(); }

}  // namespace

void VideoRewardPopup::PrivateAwake() {
  const Ref<Node> watch = Child(kWatch);
  if (_traits.alwaysBindMonitor || !watch->Get<AdRewardedVideoPlacementMonitor>())
    AdRewardedVideoPlacementMonitor::Bind(watch.Get(), _traits.placement);
  ShowReward();
  OnClick(kWatch, [this](Ref<Node>) { OnWatch(); });
  OnClick("Root/WindowsGroup/ButtonClose", [this](Ref<Node>) { OnClose(); });
  AdConfigHandle& ads = AdConfigHandle::Instance();
  const auto placement = ads.GetRvAd(_traits.placement);
  // ShowReward has already painted icon and amount from the placement. A positive Bonus replaces
  // the amount alone, so the icon stays the one found by placement.
  if (!placement || placement->Bonus <= 0) return;
  const ResList bonus = ads.GetBonus(placement->Bonus, false);
  if (bonus.empty()) {
    DebugUtil::LogError("bonus is null {0}\t{1}", UserGroupManager::Instance().SubUserGroup(), _traits.placement);
    return;
  }
  Child<LocalizeTextMeshProUGUI>(kAmount)->SetText(bonus.front().GetNumStr());
}

void VideoRewardPopup::ShowReward() {
  const ResList rewards = AdConfigHandle::Instance().GetBonus(_traits.placement, false);
  // With no reward to show, the icon and amount keep whatever the layout holds.
  if (rewards.empty()) {
    if (_traits.logsReward) DebugUtil::Log("FreeCoins展示资源，无法获取到：【{0}】", _traits.placement);
    return;
  }
  const ResData& reward = rewards.front();
  Child<Image>(kIcon)->SetSprite(UserData::GetResourceIcon(reward.id, reward.extra, ResourceSubType::Big));
  Child<LocalizeTextMeshProUGUI>(kAmount)->SetText(reward.GetNumStr());
  if (_traits.logsReward) {
    DebugUtil::Log("FreeCoins展示资源，id：{0}，数量：{1}", UserData::GetResourceName(reward.id), reward.count);
  }
}

void VideoRewardPopup::OnWatch() {
  // The flag is set and tested in one step and is not cleared again, so a second tap during the
  // closing animation cannot start another video.
  if (std::exchange(isAdPlay, true)) return;
  CloseWithAnimator();
  // Copied out so that the callback holds nothing of the window, which is already closing when the
  // video ends.
  const bool announce = _traits.announcesFreeCoins;
  AdSubSystem::Instance().PlayRV(_traits.placement, [announce](bool watched) {
    if (watched && announce) EventDispatcher::Instance().DispatchEvent(EventEnum::FreeCoins);
  });
}

// Only this way out stamps the cooldown, under the placement's name; OnWatch leaves it alone.
void VideoRewardPopup::OnClose() {
  CoolingTimeManager::Instance().UpdateCoolTime(CDType::OtherDay, std::string(_traits.placement),
                                                TimeUtils::DeviceMilliseconds());
  CloseWithAnimator();
}

// Asking and opening are one step: when this returns true, the window has already been requested.
bool UIPopupMysteryGiftController::CanShowUI() {
  UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupMysteryGift);
  return true;
}

void UIPopupMysteryGiftController::ShowUI() { UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupMysteryGift); }

void UIPopupMysteryGiftController::PrivateAwake() {
  OnClick("Root/ButtonGroup/ButtonAds", [this](Ref<Node>) {
    if (!std::exchange(isAdPlay, true)) CloseWindowWithinUIMgr();
  });
  // A close button that did nothing left the window with no way out but its video.
  OnClick("Root/BgPopupBoandBig/ButtonClose", [this](Ref<Node>) { CloseWithAnimator(); });
}

std::optional<ResData> UIPopupMysteryGiftController::RandomResData(const TableMisteryGift* row, int roll) {
  if (!row) {
    DebugUtil::LogWarning("AD MisteryGift is Null {0}", AdData().MysteryGiftCount());
    return std::nullopt;
  }
  if (row->rvRewardID.empty()) {
    DebugUtil::LogWarning("AD MisteryGift table is Null {0}", row->id);
    return std::nullopt;
  }
  if (row->weight.empty()) return std::nullopt;
  int sum = 0;
  size_t chosen = 0;
  // Weights 10, 30, 60 give running sums 10, 40, 100: roll 10 takes place 0, roll 11 place 1 and
  // roll 41 place 2. A roll above the total matches nothing and leaves place 0.
  for (size_t i = 0; i < row->weight.size(); ++i) {
    sum += row->weight[i];
    if (sum >= roll) {
      chosen = i;
      break;
    }
  }
  // The three columns are read by one index but may differ in length, so a place without both an
  // id and a number gives no gift.
  if (chosen >= row->rvRewardID.size() || chosen >= row->rvRewardNum.size()) return std::nullopt;
  return ResData(row->rvRewardID[chosen], row->rvRewardNum[chosen]);
}

std::optional<ResData> UIPopupMysteryGiftController::RandomResData(const TableMisteryGift* row) {
  const int total = row ? std::accumulate(row->weight.begin(), row->weight.end(), 0) : 0;
  // From 1, so that a gift of no weight is never drawn.
  return RandomResData(row, Random::Range(1, total + 1));
}

// The count starts at 1 and names the row. Once it runs past the table, the last row serves for
// each later gift.
void UIPopupMysteryGiftController::PlayRvCallBack(bool isSuccess) {
  if (!isSuccess) return;
  StorageAdData& record = AdData();
  if (record.MysteryGiftCount() == 0) record.SetMysteryGiftCount(1);
  GlobalConfigManager& tables = GlobalConfigManager::Instance();
  auto row = tables.GetTableMysteryGift(record.MysteryGiftCount());
  if (!row) row = tables.GetLastMysteryGift();
  if (!RandomResData(row.get())) {
    DebugUtil::Log("ResData is Null {0}", row ? row->id : 0);
    return;
  }
  // Reached only when the row could give a gift, so a missing or malformed row leaves the count
  // where it was.
  record.SetMysteryGiftCount(record.MysteryGiftCount() + 1);
}

}  // namespace velmora
