#include "home/lobby/window/home_views.h"

#include <utility>

#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "app/scenes/scene_fsm.h"
#include "framework/events/event_dispatcher.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "home/lobby/window/ui_resources_group_controller.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"

namespace velmora {
namespace {

ModePort& Screw() { return ModeOf(GameMode::Screw); }

int ScrewLevelsPassed() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

}  // namespace

void HomeWithBars::Show() {
  UIHomeMainController::UpdateAuixControllers();
  MoveIntoSight(true);
  if (_groupController) _groupController->Show();
}

void HomeWithBars::MoneyAnim(ResourceId resId, int subNum, float time) {
  if (_groupController) _groupController->MoneyAnim(resId, subNum, time);
}

void HomeWithBars::InitMoney(ResourceId resId, int money) {
  if (_groupController) _groupController->InitMoney(resId, money);
}

void Main_HomeController::Awake() {
  _groupController = Child(kBars)->GetOrAdd<UIResourcesGroupController>();
  _groupController->InitForHomeUI();
}

void Main_HomeController::Hide() {
  // These two views use its bars and its way back.
  const UIType view = mainController->curUIType;
  MoveIntoSight(view == UIType::Room || view == UIType::Theme);
}

int Main_SMHomeController::RealLevelId(int level, int lastLevelId, std::span<const int> loopLevelIds) {
  if (level <= lastLevelId) return level;
  if (loopLevelIds.empty()) return lastLevelId;
  return loopLevelIds[(level - lastLevelId - 1) % std::ssize(loopLevelIds)];
}

void Main_SMHomeController::Awake() {
  _groupController = Screw().AddCurrencyBars(*Child(kBars));
  // Only the screw mode knows these amounts: without it the bars would show the layout's own numbers as if they were
  // the player's.
  Child(kBars)->SetActive(static_cast<bool>(_groupController));
  Screw().AddWeeklyWidget(*WeeklyChallengeWidget());
  if (_groupController) _groupController->InitForHomeUI();
  Lobby::OnClick(OwnNode(), "TopGroup/ButtonSet", &Lobby::OpenSettings);
  Lobby::OnClick(OwnNode(), "BottomGroup/PlayButton", Bind(this, &Main_SMHomeController::OnPlayClick));
  Screw().CreateEntrances(*Child("LeftContentPar/LeftContent"), *Child("RightContentPar/RightContent"));
  EventDispatcher::Instance().AddEventListener(EventEnum::ON_WEEKLY_CHALLENGE_REFRESH,
                                               Bind(this, &Main_SMHomeController::UpdateWeeklyChallenge));
}

void Main_SMHomeController::OnDestroy() { Screw().DisposeEntrances(); }

void Main_SMHomeController::Show() {
  constexpr int kHard = 2;
  HomeWithBars::Show();
  if (!std::exchange(_isShow, true)) _puttingRoomAway = StartRoutine(PutRoomAwayOnceBuilt());
  UpdateWeeklyChallenge();
  const int level = ScrewLevelsPassed() + 1;
  Lobby::SetText(OwnNode(), "Image/TextPlay", std::to_string(level));
  Screw().UpdateEntrances();
  const int levelId = RealLevelId(level, Screw().LastLevelId(), Screw().LoopLevelIds());
  Child("BottomGroup/PlayButton/Last")->SetActive(Screw().DifficultyOf(levelId) == kHard);
}

void Main_SMHomeController::Hide() {
  MoveIntoSight(false);
  if (!std::exchange(_isShow, false)) return;
  _puttingRoomAway.Stop();
  // The tabs wait for the room behind the home; any other way out has it built in this frame.
  homeRoom->BringBack(/*now=*/true, [] {});
}

// A room still being built, as at a start in the screw home, is put away once it stands.
Routine Main_SMHomeController::PutRoomAwayOnceBuilt() {
  while (!homeRoom->IsRoomReady()) co_await NextFrame();
  homeRoom->PutAway();
}

void Main_SMHomeController::UpdateWeeklyChallenge() {
  const Ref<Node> widget = WeeklyChallengeWidget();
  widget->SetActive(Screw().NeedsWeeklyCollectItem());
  if (widget->ActiveSelf()) Screw().RefreshWeeklyWidget(*widget);
}

void Main_SMHomeController::PlayWeeklyChallengeResAnim() {
  if (const Ref<Node> widget = WeeklyChallengeWidget(); widget->ActiveSelf()) Screw().PlayWeeklyItemAnim(*widget);
}

void Main_SMHomeController::OnPlayClick() {
  if (UIHomeMainController::IsBackHomeing()) return;
  PlayButtonSound();
  GuideSubSystem::Instance().FinishCurrent(GuideTargetType::SMLevelBtn);
  if (Screw().SpendLifeForLevel(ScrewLevelsPassed())) SceneFsm::Instance().TransitionSMGame();
}

void Main_TMHomeController::Show() {
  if (std::exchange(_isShow, true)) return;
  MoveIntoSight(true);
  ModeOf(GameMode::TripleMatch).Enter();
  _puttingRoomAway = StartRoutine(PutRoomAwayOnceCovered());
}

void Main_TMHomeController::Hide() {
  MoveIntoSight(false);
  if (!std::exchange(_isShow, false)) return;
  _puttingRoomAway.Stop();
  // Unless the way out has brought it back already, the room is built in this frame, before the island goes.
  homeRoom->BringBack(/*now=*/true, [] {});
  ModeOf(GameMode::TripleMatch).Leave();
}

Routine Main_TMHomeController::PutRoomAwayOnceCovered() {
  while (!ModeOf(GameMode::TripleMatch).CoversTheHome()) co_await NextFrame();
  homeRoom->PutAway();
}

}  // namespace velmora
