/*
 * Runs a countdown that derived widgets can hook into, and the gift that uses it. StartTimer
 * begins a routine that wakes each second, calls the update hook, takes off the time passed and
 * reports the end. The gift redraws its text on each update, and its state decides both the
 * animation and whether a press opens a window.
 */
#include "game/tile/screens/hud/star_chest.h"

#include <chrono>

#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/screens/offers/gift_windows.h"
#include "ui/audio/audio_manager.h"

namespace velmora {
namespace {

// Cuts a time into hours, minutes and seconds: 303,500 gives 0, 5 and 3, with the half second left
// over.
auto Split(int64_t milliseconds) { return std::chrono::hh_mm_ss(std::chrono::milliseconds(milliseconds)); }

}  // namespace

void UICDTimerBase::StartTimer() {
  if (!OwnNode().ActiveInHierarchy()) return;
  // An earlier routine is stopped first, or two would count the same time down.
  StopTimer();
  _lastRefreshTimeMillSec = TimeUtils::SteadyMilliseconds();
  _ticking = StartRoutine(Tick());
}

Routine UICDTimerBase::Tick() {
  do {
    co_await Seconds(1);
    OnTimerUpdate();
    const int64_t now = TimeUtils::SteadyMilliseconds();
    // The exchange stores the new reading and returns the old one, so a late wake-up takes off its
    // full length: 3000 becomes 500 after 2.5 seconds.
    totalTimeMillSec -= now - std::exchange(_lastRefreshTimeMillSec, now);
    if (totalTimeMillSec <= 0) OnTimerFinished();
  } while (totalTimeMillSec >= 0);
}

std::string UICDTimerBase::LeftTimeToString() const {
  const auto left = Split(totalTimeMillSec);
  return fmt::format("{}:{:02}", left.minutes().count(), left.seconds().count());
}

std::string UICDTimerBase::LeftTimeToStringHHMMMM() const {
  const auto left = Split(totalTimeMillSec);
  return fmt::format("{}:{:02}:{:02}", left.hours().count(), left.minutes().count(), left.seconds().count());
}

std::string UICDTimerBase::LeftTimeToStringMM() const {
  return fmt::format("{}s", Split(totalTimeMillSec).seconds().count());
}

void UIGameMainStarChest::Awake() { Child<Button>("Gift")->onClick += Bind(this, &UIGameMainStarChest::OnBtnAD); }

void UIGameMainStarChest::ChangeState(M3StarChestState state) {
  _chestState = state;
  const bool coolingDown = state == M3StarChestState::CD;
  Get<Animator>()->Play(coolingDown ? ANI_GIFT_CD : ANI_GIFT_CAN_GET);
  Child("CountDown")->SetActive(coolingDown);
  // Fills the text at once, as the next tick may be a second away.
  if (coolingDown) UpdateTimerText();
}

void UIGameMainStarChest::OnBtnAD() {
  PlayButtonSound();
  if (_chestState == M3StarChestState::Normal) UIManager::Instance().OpenWindow(UIPromptController::kPath);
}

void UIGameMainStarChest::OnTimerFinished() {
  StopTimer();
  OnTimerInit();
}

void UIGameMainStarChest::UpdateTimerText() { Child<Text>("CountDown/Text")->SetText(LeftTimeToString()); }

}  // namespace velmora
