/*
 * Dresses the rows of two reward windows and keeps the daily progress of the video track. A row's
 * SetData turns a config row into an amount, an icon and a number, then SetType switches the nodes
 * that make up its look. The golden window clones one row for each step and fills it on the spot.
 * The video window reads its progress from StorageHome, and a cooling time under one key decides
 * whether that progress still counts. Its rows may open a bubble, which a timer or scrolling
 * closes again.
 */
#include "home/popups/reward_tracks.h"

#include <fmt/format.h>

#include "economy/wallet/user_data.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/image.h"
#include "framework/utils/common_time.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/time_utils.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/ports.h"
#include "services/cooling_time_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr auto kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";
constexpr auto kCloseButton = "Root/UIBg/ButtonClose";
constexpr auto kCoolTimeKey = "RvRewardCookTimeKey";
constexpr auto kBubble = "UIBoubble";

std::string Times(int amount) { return fmt::format("X{}", amount); }

// Unlimited lives come in seconds and read as the time that they last.
std::string Amount(const ResData& reward) {
  // Other rewards read as a count, so three of them give "X3".
  const bool timed = reward.IsUnlimitedLives();
  return timed ? reward.GetNumStr() : Times(reward.count);
}

SpritePtr BigIcon(const ResData& reward) {
  return UserData::GetResourceIcon(reward.id, reward.extra, ResourceSubType::Big);
}

}  // namespace

// The same node name can play either part: "NumGroup/Normal" is the locked number of a golden row
// but the open number of a video row. The paths are therefore kept per row.
RewardTrackRow::RewardTrackRow(std::string_view openNumber, std::string_view lockedNumber)
    : _openNumber(fmt::format("NumGroup/{}", openNumber)), _lockedNumber(fmt::format("NumGroup/{}", lockedNumber)) {}

// Both numbers are written, whichever is visible, so SetType can switch between them without
// knowing the index. Indexes count from 0, so index 0 reads "1".
void RewardTrackRow::ShowNumber(int index) {
  for (const auto& number : {_openNumber, _lockedNumber})
    Lobby::SetText(*Child(number), "Text", std::to_string(index + 1));
}

// Written to both backgrounds for the same reason. A finished row needs no text of its own, since
// SetType leaves "UIBgNormal" on beneath the finished look.
void RewardTrackRow::ShowAmount(const std::string& amount) {
  for (const auto text : {"UIBgNormal/Text", "UIBgLock/Text"}) Lobby::SetText(OwnNode(), text, amount);
}

// Each node is set on every call, so a row may go from any look to any other. Finish adds its
// background to the open look instead of replacing it, and None hides all five nodes.
void RewardTrackRow::SetType(RewardType type) {
  _rewardType = type;
  const bool isOpen = type == RewardType::Normal || type == RewardType::Finish;
  Child(_openNumber)->SetActive(isOpen);
  Child("UIBgNormal")->SetActive(isOpen);
  Child("UIBgFinish")->SetActive(type == RewardType::Finish);
  Child(_lockedNumber)->SetActive(type == RewardType::Lock);
  Child("UIBgLock")->SetActive(type == RewardType::Lock);
}

void UIPopupGoldRewardItem::SetData(const TableGoldenTileConfig& step, int index) {
  // The list holds an id followed by a count. With fewer than two entries the row keeps the
  // template's icon and amount, but still gets its number and look.
  if (step.bonusList.size() >= 2) {
    const SpritePtr icon = UserData::GetResourceIcon(step.bonusList[0], ResourceSubType::Gold);
    for (const auto image : {"UIBgFinish/Icon", "UIBgNormal/Icon"}) Child<Image>(image)->SetSprite(icon);
    ShowAmount(Amount(ResData(step.bonusList[0], step.bonusList[1])));
  }
  ShowNumber(index);
  // The current step is matched by its id, not by the index that gives the row its number.
  SetType(goldSlider->GetCurConfigIndex() == step.id ? RewardType::Normal : RewardType::Finish);
}

void UIPopupGoldenRewardController::PrivateAwake() {
  constexpr int kRowHeight = 183;
  constexpr int kViewHeight = 774;
  CommonUtils::TweenOpen(Child("Root"));
  const Ref<Node> slider = Child("Root/Views/MainGroup/RewardSlider");
  goldSlider->AddWidget(*slider);
  goldSlider->DisableRewardBox(*slider);

  const Ref<Node> content = Child(kContent);
  const Rows<TableGoldenTileConfig>& steps = M3ConfigManager::Instance().GoldenConfig();
  const int count = static_cast<int>(steps.size());
  // Rows are added from the last step to the first, so the highest number comes first among the
  // clones. SetActive makes a row visible even if its template is hidden.
  for (int index = count - 1; index >= 0; --index) {
    const Ref<Node> row = content->Child("item0")->Clone(content);
    row->SetActive(true);
    row->Add<UIPopupGoldRewardItem>()->SetData(*steps[index], index);
  }
  // Shifts the content by what the view cannot hold: ten rows give 10 * 183 - 774 = 1056. Four
  // rows fit, and the result is then negative, -42.
  content->GetRect()->SetAnchoredY(static_cast<float>(count * kRowHeight - kViewHeight));
  // The bar has two states here, nothing or the height of all the rows; ten rows make 1830.
  const bool hasProgress = goldSlider->GetCurConfigIndex() >= 2;
  content->Child("UISlider")->GetRect()->SetHeight(hasProgress ? static_cast<float>(count * kRowHeight) : 0);
  OnClick(kCloseButton, [this] { CloseWithAnimator(); });
}

// Both icons are bound once, before it is known which one SetData will show. Taps on a row without
// a pair are dropped in OpenBubble.
void UIPopupRVRewardItem::Awake() {
  for (const auto icon : {"Icon", "Icon2"})
    Lobby::OnClick(OwnNode(), icon, Bind(this, &UIPopupRVRewardItem::OpenBubble));
}

void UIPopupRVRewardItem::SetData(const TableRvReward& row, int index, int progress) {
  constexpr int kSingleReward = 1;
  const ResList rewards = ResData::FromColumns(row.rewardId, row.rewardNum);
  // Both conditions are needed: ShowPair reads rewards[0] and rewards[1] unchecked. A row of
  // another type with just one reward is shown as a single one, and an empty list leaves amount
  // and icon as they were.
  _isPair = row.rewardType != kSingleReward && rewards.size() >= 2;
  if (_isPair) {
    ShowPair(rewards, index);
  } else if (!rewards.empty()) {
    ShowAmount(Amount(rewards[0]));
    Child("IconMagicWand")->SetActive(false);
    Child<Image>("Icon")->SetSprite(BigIcon(rewards[0]));
  }
  ShowNumber(index);
  // Progress is the index of the row now within reach. At progress 3, rows 0 to 2 are finished,
  // row 3 is open and the rows from 4 on are locked.
  SetType(progress == index ? RewardType::Normal : progress < index ? RewardType::Lock : RewardType::Finish);
}

void UIPopupRVRewardItem::ShowPair(const ResList& rewards, int index) {
  constexpr int kGrandPrizeEvery = 10;
  // Indexes 9, 19 and so on, numbered 10 and 20, show "Icon"; the other pairs show "Icon2".
  const bool isGrandPrize = (index + 1) % kGrandPrizeEvery == 0;
  // The pair counts as one prize on the row itself; the real amounts stand in the bubble.
  ShowAmount(Times(1));
  Child("Icon")->SetActive(isGrandPrize);
  Child("Icon2")->SetActive(!isGrandPrize);
  const Ref<Node> bubble = Child(kBubble);
  bubble->SetActive(false);
  bubble->Child<Image>("Icon")->SetSprite(BigIcon(rewards[0]));
  bubble->Child<Image>("Icon2")->SetSprite(BigIcon(rewards[1]));
  Lobby::SetText(*bubble, "Text1", Amount(rewards[0]));
  Lobby::SetText(*bubble, "Text2", Amount(rewards[1]));
}

void UIPopupRVRewardItem::OpenBubble() {
  constexpr float kOpenSeconds = 2;
  // A tap while the bubble is open does nothing, so there is one pending close at a time and the
  // two seconds are not extended.
  if (!_isPair || Child(kBubble)->ActiveSelf()) return;
  Child(kBubble)->SetActive(true);
  CallAfter(kOpenSeconds, Bind(this, &UIPopupRVRewardItem::CloseBubble));
}

void UIPopupRVRewardItem::CloseBubble() {
  // Scrolling can close the bubble before its timer does. Were the timer left running, a bubble
  // closed after 1 second and opened again at 1.5 would vanish at 2, after half a second.
  CancelCalls();
  Child(kBubble)->SetActive(false);
}

// Reading can write: once the cooling time is over, or if none was started, the stored progress
// goes back to 0 before it is returned.
int UIPopupRVRewardController::RvRewardId() {
  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  if (!CoolingTimeManager::Instance().IsCooling(CDType::OtherDay, kCoolTimeKey)) home.SetRvRewardId(0);
  return home.RvRewardId();
}

void UIPopupRVRewardController::SetRvRewardId(int id) {
  StorageManager::GetStorage<StorageHome>()->SetRvRewardId(id);
  // Without this stamp, under the same key that RvRewardId checks, the next read would take the
  // progress for an old one and reset it.
  CoolingTimeManager::Instance().UpdateCoolTime(CDType::OtherDay, kCoolTimeKey, TimeUtils::DeviceMilliseconds());
}

RowPtr<TableRvReward> UIPopupRVRewardController::GetRvRewardConfig(int id) {
  return GlobalConfigManager::Instance().GetTableRvReward(id);
}

// An unknown id gives nullopt, which callers can tell from a row whose list of rewards is empty.
std::optional<ResList> UIPopupRVRewardController::GetRvReward(int id) {
  const auto row = GetRvRewardConfig(id);
  return row ? std::optional(ResData::FromColumns(row->rewardId, row->rewardNum)) : std::nullopt;
}

void UIPopupRVRewardController::PrivateAwake() {
  constexpr float kStartY = -50;
  CommonUtils::TweenOpen(Child("Root"));
  Child<ScrollView>("Root/MiddleGroup/Scroll View")->onValueChanged += Bind(this, &UIPopupRVRewardController::OnScroll);
  // Reading it is what starts a new day afresh.
  RvRewardId();
  Child(kContent)->GetRect()->SetAnchoredY(kStartY);
  Child(kContent)->Child("UISlider")->GetRect()->SetHeight(0);
  OnClick(kCloseButton, [this] { CloseWithAnimator(); });
  SetText("Root/ButtonGroup/ButtonLoad/Text", Localized("&key.UI_rv_prepare_button"));
}

void UIPopupRVRewardController::OnScroll(Vec2 position) {
  // Only positions strictly between the two ends close the bubbles, so resting at or being pulled
  // past an end leaves them open.
  if (position.y <= 0 || position.y >= 1) return;
  for (const auto& item : GetAllInChildren<UIPopupRVRewardItem>()) item->CloseBubble();
}

}  // namespace velmora
