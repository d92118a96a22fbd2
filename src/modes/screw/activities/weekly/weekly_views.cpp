/*
 * Shows the weekly ladder as a bar on the screw home, as a full list and as a help window, with
 * counts, rewards and time left read from the model. For a won level, RefreshUI must first copy
 * the model's steps; DoCollectProgressMove then plays them through DoProgressMove. That routine
 * and Claim take turns: the first fills the bar and waits, the second flies the reward, raises
 * curStepIndex and sets showNext to let the next step move. The two windows compare round numbers
 * every frame to notice that the round has changed.
 */
#include "modes/screw/activities/weekly/weekly_views.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/screw/core/utils/client_utils.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kAtlas = "SMWeeklyChallengeAtlas";
constexpr float kBarSeconds = 0.2f;
// A ladder row's height beyond the list's spacing.
constexpr float kRowPitch = 185;

WeeklyChallengeModel& Model() { return WeeklyChallengeModel::Instance(); }

void Write(const Node& root, std::string_view path, std::string_view text) {
  root.Child<LocalizeTextMeshProUGUI>(path)->SetText(text);
}

void OpenMask() { UIManager::Instance().OpenWindow(SMUINameConst::UIRaycastMask); }
void CloseMask() { UIManager::Instance().CloseWindow(SMUINameConst::UIRaycastMask); }

// A screw life for the level, then into it; a shortfall has opened the lives' window instead.
void PlayScrewLevel(Action<> onStart) {
  // The number goes only into the change reason of the spent life: with CurLevel() at 4 the reason
  // carries "5".
  const int level = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1;
  ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1,
                               [onStart](bool) {
                                 SceneFsm::Instance().TransitionSMGame();
                                 if (onStart) onStart();
                               },
                               {}, true, {ItemChangeReason::SmitemChangeReasonPlayLevelStart, std::to_string(level)});
}

// The current step's bar, icon and amount of a window.
void ShowCurrentStep(const Node& root, std::string_view amountPath) {
  const auto current = Model().GetCurRewardData();
  // Without a current step the bar, icon and amount keep what they last showed.
  if (!current) return;
  const auto& [count, need, reward] = *current;
  Write(root, "Root/MiddleGruop/TaskSlider/PlanText", fmt::format("{0}/{1}", count, need));
  // The cast keeps the fraction, so 30 of 120 gives 0.25 where whole-number division would give 0.
  // A need of 0 shows a full bar instead of dividing by zero.
  root.Child<Slider>("Root/MiddleGruop/TaskSlider")
      ->SetNormalizedValue(need > 0 ? static_cast<float>(count) / need : 1);
  root.Child<Image>("Root/MiddleGruop/TaskSlider/RewardGroup/Icon")->SetSprite(reward.GetIconSprite());
  Write(root, amountPath, WeeklyRewardAmount(reward));
}

}  // namespace

std::string WeeklyRewardAmount(const ResData& reward) {
  if (reward.id == ResourceId::SMInfinity_Energy) return TimeUtils::GetTimeString(reward.count, true);
  return FormatValue(reward.count, "N0");
}

// The widget

void UIWeeklyChallengeCollect::Awake() {
  Child<Button>("RewardSlider/ButtonStart")->onClick.Add(Bind(this, &UIWeeklyChallengeCollect::OnClickRewardClaim));
  Child<Button>("RewardSlider/BtnPop")->onClick.Add([] { UIWeekChallengeController::Open(); });
  Child("RewardSlider/vfx_root")->SetActive(false);
}

void UIWeeklyChallengeCollect::RefreshUI() {
  // While steps are playing, a refresh would replace the list and set curStepIndex back to 0 under
  // the running routine, so it is dropped.
  if (isProcessing) return;
  // Once played, the model's steps are emptied: the bar then shows the count they ended at, not where they began.
  curLevelProgressStep = Model().CurLevelProgressStep();
  Write(OwnNode(), "RewardSlider/TimeGroup/TextTime", Model().GetCountDownText());
  if (!curLevelProgressStep.empty()) {
    const RewardStep& first = curLevelProgressStep.front();
    SetUI(first.Reward, first.StartNum, first.TotalNum);
    // Lets DoCollectProgressMove play the copied steps; without it that routine goes straight to
    // its clean-up.
    canClaimReward = true;
  } else if (const auto current = Model().GetCurRewardData()) {
    const auto& [count, need, reward] = *current;
    SetUI(reward, count, need);
  } else {
    DebugUtil::LogError("周挑战数据无法获取！");
    // Leaves the bar, showNext and curStepIndex as they were.
    return;
  }
  showNext = false;
  curStepIndex = 0;
}

void UIWeeklyChallengeCollect::Update() {
  curTime += Time::DeltaTime();
  if (curTime < timeLimt) return;
  // Starts again from zero rather than carrying the remainder, so the text is written at most once
  // a second.
  curTime = 0;
  Write(OwnNode(), "RewardSlider/TimeGroup/TextTime", Model().GetCountDownText());
}

void UIWeeklyChallengeCollect::SetUI(const ResData& res, int curNum, int totalNum) {
  UpdateSlider(curNum, totalNum);
  UpdateReward(res);
}

void UIWeeklyChallengeCollect::UpdateSlider(int curNum, int totalNum) {
  Write(OwnNode(), "RewardSlider/Slider/SliderTxt", fmt::format("{0}/{1}", curNum, totalNum));
  Child<Slider>("RewardSlider/Slider")->SetNormalizedValue(totalNum > 0 ? static_cast<float>(curNum) / totalNum : 1);
}

void UIWeeklyChallengeCollect::UpdateReward(const ResData& res) {
  Child<Image>("RewardSlider/Package/Package/Icon")->SetSprite(res.GetIconSprite());
  Write(OwnNode(), "RewardSlider/Package/Text", WeeklyRewardAmount(res));
}

void UIWeeklyChallengeCollect::PlayWeeklyChallengeResAnim() {
  if (const Ref<Animator> target = Child("RewardSlider/Package1")->Get<Animator>()) target->Play("TargetIcon", 0);
}

// Call it after RefreshUI, which fills the steps. With no steps to play it still empties the
// model's list and sends the refresh event, provided the player is at home.
Routine UIWeeklyChallengeCollect::DoCollectProgressMove() {
  if (canClaimReward && !curLevelProgressStep.empty()) {
    showNext = true;
    isProcessing = true;
    co_await DoProgressMove();
  }
  // Cleared before both ways out and before the event is sent, because RefreshUI does nothing
  // while it is set.
  isProcessing = false;
  // Left unclaimed for a level: the steps stay for the next way home, which plays them again (each is paid once).
  if (!SceneFsm::Instance().IsInHome()) co_return;
  Model().ResetLevelCollectData();
  EventDispatcher::Instance().DispatchEvent(WeeklyChallengeModel::kRefreshEvent);
  canClaimReward = false;
}

// Plays one step for each time showNext is set. Take two steps, 80 to 100 of 100 and 0 to 20 of
// 50: the first fills the bar, is paid and waits for the claim; Claim moves the index to 1 and
// sets showNext; the second stops at 0.4 and ends the loop.
Routine UIWeeklyChallengeCollect::DoProgressMove() {
  bool ended = false;
  while (!ended) {
    // Reached when the last step filled its bar exactly and has been claimed, so no partly filled
    // step was there to end the loop.
    if (curStepIndex >= static_cast<int>(curLevelProgressStep.size())) {
      co_await NextFrame();
      co_return;
    }
    if (showNext) {
      showNext = false;
      // A copy, since the step is still read after the frames spent waiting for the tween.
      const RewardStep step = curLevelProgressStep[static_cast<size_t>(curStepIndex)];
      const Ref<Slider> bar = Child<Slider>("RewardSlider/Slider");
      const float to = step.TotalNum > 0 ? static_cast<float>(step.EndNum) / step.TotalNum : 1;
      // Shared with the tween: the way back to the login stops this routine before it completes every tween.
      const auto moved = std::make_shared<bool>(false);
      // The tween starts from where the bar stands, not from StartNum, so the bar must already
      // show the step's start when showNext is set.
      Tweens::Float(bar->NormalizedValue(), to, kBarSeconds,
                    Guard(this,
                          [bar](float value) {
                            if (bar) bar->SetNormalizedValue(value);
                          }))
          .OnComplete(Guard(this, [moved] { *moved = true; }));
      while (!*moved) co_await NextFrame();
      // A step that falls short of its need pays nothing and is the last one played.
      if (step.EndNum < step.TotalNum) {
        SetUI(step.Reward, step.EndNum, step.TotalNum);
        ended = true;
      } else {
        // Only the count changes here; the icon and amount stay on the earned reward until it is
        // claimed.
        UpdateSlider(step.EndNum, step.TotalNum);
        // Paid as its bar fills; the claim only flies it.
        Model().OnReward(step.RewardCfgId);
        ShowReward();
      }
    }
    // The claim is awaited only while the home shows: the way home that waits here ends once the player has left.
    if (!showNext && !SceneFsm::Instance().IsInHome()) co_return;
    co_await NextFrame();
  }
}

void UIWeeklyChallengeCollect::ShowReward() {
  // Makes the claim button work again for this step; OnClickRewardClaim takes one click and
  // ignores the others until this is cleared.
  click = false;
  const Ref<Node> effect = Child("RewardSlider/vfx_root");
  effect->SetActive(true);
  // The way home holds input back while it plays; the claim is the player's. Input comes back even when the widget
  // is hidden by then (a round finished on an earlier visit), where a routine of its own would never start.
  CoroutineManager::Run(CommonUtils::PlayAnimation(
      Child("RewardSlider")->Get<Animator>(), "appear1", "",
      [effect] {
        UIRoot::Instance().SetEnableEventSystem(true);
        CloseMask();
        // The animation is run by the coroutine manager and not by the widget, so the effect is
        // tested again in case it has gone by then.
        if (effect) effect->SetActive(false);
      },
      false));
}

void UIWeeklyChallengeCollect::OnClickRewardClaim() {
  if (std::exchange(click, true)) return;
  StartRoutine(Claim());
}

Routine UIWeeklyChallengeCollect::Claim() {
  // Nothing is left to claim, as with an empty list, where 0 >= 0 holds; the click then just hides
  // the widget.
  if (curStepIndex >= static_cast<int>(curLevelProgressStep.size())) {
    SetActive(false);
    co_return;
  }
  // Stays open through the flight and the animation after it; both branches below have to close
  // it.
  OpenMask();
  const RewardStep step = curLevelProgressStep[static_cast<size_t>(curStepIndex)];
  co_await BackHomeControl::ResUpdateAnimRoutine({step.Reward});
  // Raised before showNext is set, because DoProgressMove reads the index as soon as it sees that
  // flag.
  ++curStepIndex;
  const Ref<Node> effect = Child("RewardSlider/vfx_root");
  const Ref<Animator> package = Child("RewardSlider")->Get<Animator>();
  // With two steps, the second claim raises the index from 1 to 2 and lands here. The widget
  // itself is hidden only when the whole ladder is done.
  if (Model().IsCollectAllCurRound() || curStepIndex >= static_cast<int>(curLevelProgressStep.size())) {
    effect->SetActive(true);
    co_await CommonUtils::PlayAnimation(package, "disappear1", "loop", {}, false);
    showNext = true;
    CloseMask();
    if (effect) effect->SetActive(false);
    if (Model().IsCollectAllCurRound()) SetActive(false);
    co_return;
  }
  const RewardStep& next = curLevelProgressStep[static_cast<size_t>(curStepIndex)];
  // The icon and amount change before the package appears again, while the bar stays full until
  // the animation has ended.
  UpdateReward(next.Reward);
  effect->SetActive(true);
  Child("RewardSlider/Package/vfx_glow_appear2_1/Glow")->SetActive(true);
  Child("RewardSlider/Package/vfx_glow_appear2_1/GlowAdd (1)")->SetActive(true);
  co_await CommonUtils::PlayAnimation(package, "appear2", "", {}, false);
  Child("RewardSlider/Package/vfx_glow_appear2_1/Glow")->SetActive(false);
  Child("RewardSlider/Package/vfx_glow_appear2_1/GlowAdd (1)")->SetActive(false);
  // Puts the bar at the next step's start before showNext releases DoProgressMove, whose tween
  // begins at the value shown.
  SetUI(next.Reward, next.StartNum, next.TotalNum);
  showNext = true;
  CloseMask();
  UIHomeMainController::OnSetIsEnterHome(true);
  effect->SetActive(false);
}

// The ladder

void UIWeekChallengeController::Open() { UIManager::Instance().OpenHomeWindow(SMUINameConst::UIWeeklyChallengePop); }

// Step k counts from 1, and k - 2 rows are left below the view. With 10 rows of pitch 200 and a
// view of 800, step 5 gives 2000 - 800 - 600 = 600. Step 1 or 2 gives 1200, the bottom of the
// list; step 10 gives -400, held at 0, as does a list shorter than the view.
float UIWeekChallengeController::ScrollOffset(int k, int rows, float pitch, float viewHeight) {
  const float total = pitch * static_cast<float>(rows);
  const int m = k - 2 >= 1 ? k - 2 : 0;
  return std::clamp(total - viewHeight - static_cast<float>(m) * pitch, 0.f, total);
}

void UIWeekChallengeController::PrivateAwake() {
  OnClick("Root/HelpButton", [](Ref<Node>) { UIWeekChallengeHelpController::Open(); });
  OnClick("Root/CloseButton", Guard(this, [this] { CloseWindowWithinUIMgr(); }));
}

void UIWeekChallengeController::OnOpenWindow(const Args&) { Show(); }

void UIWeekChallengeController::Show() {
  // Stored before the early return, so that Update does not call Show again every frame when there
  // is no ladder.
  _round = Model().ActivityRound();
  const auto ladder = Model().GetRewardCfgList();
  if (!ladder || ladder->empty()) return;
  rewardCfgList = *ladder;
  Write(OwnNode(), "Root/MiddleGruop/TimeGruop/TimeText", Model().GetCountDownText());
  Refresh();
}

void UIWeekChallengeController::Refresh() {
  ShowCurrentStep(OwnNode(), "Root/MiddleGruop/TaskSlider/RewardGroup/Coin/NumberText");
  const Ref<Node> list = Child("Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content");
  const Ref<Node> rowTemplate = list->Child("UIWeekRewardItems");
  // Rows of an earlier showing go first; otherwise a new round would add its ladder to the old
  // one.
  for (const Ref<Node>& row : itemList) {
    if (row) row->Destroy();
  }
  itemList.clear();
  // Active only while it is being copied; it is hidden again after the loop so that it does not
  // stand in the list as a row of its own.
  rowTemplate->SetActive(true);
  const int current = Model().GetCurCollectIndex();
  auto& resources = ResourcesManager::Instance();
  // Runs from the last step to the first, so ten steps give rows numbered 10 down to 1.
  for (int i = static_cast<int>(rewardCfgList.size()) - 1; i >= 0; --i) {
    const WeeklyChallengeRewardRow& step = *rewardCfgList[static_cast<size_t>(i)];
    const Ref<Node> row = rowTemplate->Clone(list.Get());
    itemList.push_back(row);
    const ResData reward(step.RewardId, step.RewardCnt);
    Write(*row, "Bg_Index/text_index", std::to_string(i + 1));
    row->Child<Image>("RewardGroup/Icon")->SetSprite(reward.GetIconSprite());
    Write(*row, "RewardGroup/NumberText",
          reward.id == ResourceId::SMInfinity_Energy ? WeeklyRewardAmount(reward) : "x" + WeeklyRewardAmount(reward));
    // With current at 2, rows 0 and 1 get look 3 (done), row 2 gets look 2 and later rows get look
    // 1.
    const int look = i < current ? 3 : i == current ? 2 : 1;
    row->Child<Image>("Bg_Index")
        ->SetSprite(resources.GetSpriteVariant(kAtlas, fmt::format("UI_Week_main_number{}", look)));
    row->Child<Image>("Bg_content")
        ->SetSprite(resources.GetSpriteVariant(kAtlas, fmt::format("UI_Week_main_bg{}", look)));
    // The current step still counts as locked and shows its reward; only steps before it show the
    // received mark instead.
    row->Child("Lock")->SetActive(i >= current);
    row->Child("RewardGroup")->SetActive(i >= current);
    row->Child("ReceiveIcon")->SetActive(i < current);
  }
  rowTemplate->SetActive(false);
  // The pitch given to ScrollOffset is this spacing plus the row height: a spacing of 15 makes
  // 200. Without a column layout the height alone is used.
  const float spacing = list->Get<ColumnLayout>() ? list->Get<ColumnLayout>()->spacing : 0;
  const float view = Child("Root/MiddleGruop/RewardGroup/ScrollView")->Get<RectTransform>()->Size().y;
  const Ref<RectTransform> content = list->Get<RectTransform>();
  content->SetAnchoredPosition(
      {content->AnchoredPosition().x,
       ScrollOffset(current + 1, static_cast<int>(rewardCfgList.size()), spacing + kRowPitch, view)});
}

void UIWeekChallengeController::Update() {
  // Show stores the new number, so the list is rebuilt once per round and not every frame.
  if (Model().ActivityRound() != _round) {
    if (!Model().IsOpened()) return CloseWindowWithinUIMgr();
    Show();
  }
  Write(OwnNode(), "Root/MiddleGruop/TimeGruop/TimeText", Model().GetCountDownText());
}

// The help window

void UIWeekChallengeHelpController::Open() {
  UIManager::Instance().OpenHomeWindow(SMUINameConst::UIWeeklyChallengeHelp);
}

void UIWeekChallengeHelpController::PrivateAwake() {
  OnClick("Root/CloseButton", Guard(this, [this] {
            // One flag serves both buttons and Update, so a second tap, or a round ending during
            // the closing animation, cannot start another close.
            if (std::exchange(_closing, true)) return;
            CloseWithAnimator();
          }));
  OnClick("Root/ContinueButton", Guard(this, [this] { OnContinue(); }));
}

void UIWeekChallengeHelpController::OnOpenWindow(const Args&) { Show(); }

void UIWeekChallengeHelpController::Show() {
  _round = Model().ActivityRound();
  ShowCurrentStep(OwnNode(), "Root/MiddleGruop/TaskSlider/RewardGroup/TagImage/NumberText");
  Write(OwnNode(), "Root/MiddleGruop/TimeGruop/TimeText", Model().GetCountDownText());
}

void UIWeekChallengeHelpController::Update() {
  if (Model().ActivityRound() != _round && !_closing) {
    if (!Model().IsOpened()) {
      // Set before closing so that neither button acts on a window already on its way out.
      _closing = true;
      return CloseWindowWithinUIMgr();
    }
    Show();
  }
  Write(OwnNode(), "Root/MiddleGruop/TimeGruop/TimeText", Model().GetCountDownText());
}

void UIWeekChallengeHelpController::OnContinue() {
  if (std::exchange(_closing, true)) return;
  // Inside a screw level there is nothing to start: the window closes at once and no life is
  // spent.
  if (SceneFsm::Instance().GetCurrSceneType() == StatusType::SMGame) return CloseWindowWithinUIMgr();
  // The ladder window may lie open underneath, so it is closed too before the level starts.
  UIManager::Instance().CloseWindow(SMUINameConst::UIWeeklyChallengePop);
  // The sound and the spending of the life sit in the callback handed to the closing animation,
  // not in the click itself.
  CloseWithAnimator([] {
    AudioManager::Instance().PlaySound("sfx_button_m");
    PlayScrewLevel({});
  });
}

}  // namespace velmora::ScrewScripts
