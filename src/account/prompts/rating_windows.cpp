/*
 * Decides when to ask the player for a store rating or a page like, opens the prompt and records
 * the answer. Each prompt is held back by three tests: enough passed levels, no answer stored yet,
 * and no cooling time running under its key. Opening a prompt starts the cooling, while any answer
 * sets a finished flag in storage that ends the prompt for good. The like prompt also pays a
 * reward, which is read from a text setting.
 */
#include "account/prompts/rating_windows.h"

#include <charconv>

#include "configs/global_config_manager.h"
#include "economy/rewards/common_rewards.h"
#include "engine/core/strings.h"
#include "engine/data/format.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "platform/device.h"
#include "sdk/plugins/services/review_manager.h"
#include "services/cooling_time_manager.h"
#include "services/screens/global.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }
int PassedLevels() { return LevelGroupSystem::Instance().GetPassedLevelCount(); }
int Setting(std::string_view key) { return GlobalConfigManager::Instance().GetNumValue(key); }
// The call gives the setting's text, despite the "Number" in its name; ParseLikeUsReward turns it
// into rewards.
std::string LikeUsReward() { return GlobalConfigManager::Instance().GetGlobalConfigNumberValue("LikeUs_reward"); }

// IsCooling must ask with the same type and key that are written here, or the prompt would not be
// held back.
void StartCooling(const char* key) {
  CoolingTimeManager::Instance().UpdateCoolTime(CDType::OtherDay, key, TimeUtils::DeviceMilliseconds());
}

bool IsCooling(const char* key) { return CoolingTimeManager::Instance().IsCooling(CDType::OtherDay, key); }

// Accepts the text only if all of it is one int: "12" gives 12, while "12x", an empty text and a
// number too large for an int give nothing.
std::optional<int> Number(std::string_view text) {
  text = Strings::Trim(text);
  int value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// A button that answers the prompt and closes it.
template <class Prompt>
auto AnswerAndClose(Prompt& prompt, std::string_view how) {
  // The handler keeps a reference to the prompt and a view of the answer, so the prompt must
  // outlive its button and the answer must be a string literal or live as long.
  return [&prompt, how] {
    prompt.Answer(how);
    prompt.CloseWithAnimator();
  };
}

}  // namespace

ResList ParseLikeUsReward(std::string_view text) {
  ResList rewards;
  for (const std::string_view entry : Strings::Split(text, '#')) {
    // The entry is cut at its first comma: "101,100" gives 101 and 100. "7,8,9" leaves "8,9" as
    // the amount, which is no number, so that entry is dropped and the others still count.
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos) continue;
    const auto id = Number(entry.substr(0, comma));
    const auto amount = Number(entry.substr(comma + 1));
    if (id && amount) rewards.emplace_back(*id, *amount);
  }
  return rewards;
}

// Opens the prompt itself when it is due, so a true result means that it has been asked to open. A
// player who has passed exactly the set number of levels qualifies.
bool UIPopupRateUsController::CanShowUI() {
  if (PassedLevels() < Setting("RateUsUnlockLevel") || Home().RateUsFinish() || IsCooling(RateUsTime)) return false;
  PopUpRateUs({});
  return true;
}

void UIPopupRateUsController::PopUpRateUs(Action<> onClose) {
  StartCooling(RateUsTime);
  const auto window =
      UIManager::Instance().OpenWindow(UINameConst::UIPopupRateUs, /*isPop=*/true, {}).As<UIPopupRateUsController>();
  // The callback is attached after the opening, so OnOpenWindow cannot rely on it. If no window
  // came up, it is dropped.
  if (window) window->OnClose = std::move(onClose);
  Home().RateUsData().SetLastPopUpTime(TimeUtils::DeviceMilliseconds());
}

void UIPopupRateUsController::PrivateAwake() {
  OnClick("Root/ButtonClose", AnswerAndClose(*this, "quit"));
  OnClick("Root/LaterButton", [this] {
    Answer("contact");
    UIManager::Instance().OpenWindow(UINameConst::UIContactUs);
    CloseWithAnimator();
  });
  OnClick("Root/FirstButton", [this] {
    // The store is opened by the callback handed to the close, while the answer is recorded by
    // this handler itself.
    CloseWithAnimator(&Global::OpenAppStore);
    Answer("rate");
  });
}

void UIPopupRateUsController::OnOpenWindow(const Args&) {
  GooglePlayReviewManager::Instance().Prepare();
  // Repeated here for openings that do not go through PopUpRateUs.
  StartCooling(RateUsTime);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventRateusPop);
}

// One answer for the whole game: the screw home's prompt, which opens this window too, ends with it.
void UIPopupRateUsController::Answer(std::string_view how) {
  Home().SetRateUsFinish(true);
  StorageManager::GetStorage<StorageSMHome>()->SetRateUsFinish(true);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventRateus, how, std::to_string(PassedLevels()));
}

bool UIPopupLikeUsController::CanShowUI() {
  if (PassedLevels() < Setting("LikeUsUnlockLevel")) return false;
  const StorageHome* home = StorageManager::FindStorage<StorageHome>();
  // The stored record may be absent at this point, and without it the prompt is not shown.
  if (!home || home->LikeUsFinish() || IsCooling(LikeUsTime)) return false;
  UIManager::Instance().OpenWindow(UINameConst::UIPopupLikeUs, /*isPop=*/true, {});
  return true;
}

void UIPopupLikeUsController::PrivateAwake() {
  OnClick("Root/ButtonClose", AnswerAndClose(*this, "quit"));
  // The node names do not tell the answers here: FirstButton sends "later", and LaterButton is the
  // one that accepts. "later" sets the finished flag just as "quit" does.
  OnClick("Root/FirstButton", AnswerAndClose(*this, "later"));
  OnClick("Root/LaterButton", Bind(this, &UIPopupLikeUsController::OnLikeNowClick));
}

void UIPopupLikeUsController::OnOpenWindow(const Args&) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLikeUsPop);
  StartCooling(LikeUsTime);
  const ResList rewards = ParseLikeUsReward(LikeUsReward());
  // Only the first reward is announced: "101,100#1,2" shows x100.
  if (!rewards.empty())
    SetText("Root/MiddleGroup/RewardGroup/RewardText", "x" + FormatValue(rewards.front().count, "N0"));
}

void UIPopupLikeUsController::Answer(std::string_view how) {
  Home().SetLikeUsFinish(true);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLikeUs, how);
}

void UIPopupLikeUsController::OnLikeNowClick() {
  // Set before the reward is given, so that the save below holds both. This path sends its own
  // event and does not go through Answer.
  Home().SetLikeUsFinish(true);
  thisDevice->OpenUrl(GlobalConfigManager::Instance().GetGlobalConfigNumberValue("like_us_facebook_url"));
  CloseWithAnimator();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLikeUs, "likeusnow");
  if (ResList rewards = ParseLikeUsReward(LikeUsReward()); !rewards.empty()) {
    CommonUtils::ShowRewardUpdate(std::move(rewards), {ItemChangeReason::Likeus});
    // The answer and what it pays go to the disk in one save, before the reward's window is drawn.
    KeptClaims::SaveWithProfile();
  }
}

}  // namespace velmora
