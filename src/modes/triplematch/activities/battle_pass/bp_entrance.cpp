/*
 * Shows the pass in the lobby: a claim badge, a progress fill, a countdown and the points that pop
 * up after a won level. The entrance asks the model anew at each step, and lobby, purchase, claim
 * and match result events lead back to Refresh or UpdateProgress. Refresh decides `_isShow` and
 * has to come first, since UpdateProgress does nothing while that flag is false.
 */
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_time.h"
#include "framework/utils/string_utils.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "network/analytics/bi_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localize_text.h"

namespace velmora::RcBattlePass {
namespace {

constexpr auto kLobbyRefreshShow = "LobbyRefreshShow";
constexpr float kFillSeconds = 0.2f;

Model& Pass() { return Model::Instance(); }

}  // namespace

bool UIEntrance::IsShow() { return Pass().IsActivityActive(false); }

Activity::ActivityModel& UIEntrance::EntranceModel() { return Pass(); }

void UIEntrance::Awake() {
  UIEntranceBase::Awake();
  _addItems = Child<Animator>("Root/UIActivityAddItems_Right");
  _addItems->OwnNode().SetActive(false);
  _claimButton = Child("Root/Button");
  _fill = Child<Image>("Root/Icon/schedule");
  _claimButton->SetActive(Pass().IsHaveRewardClaim());
  // The badge opens the pass as the entrance does, and so only once the pass's windows have come.
  _claimButton->Require<Button>()->onClick.Add(Bind(this, &UIEntrance::OnClickCall));
  Refresh();
  UpdateProgress(false);
  _listening.Add(kLobbyRefreshShow, Bind(this, &UIEntrance::OnLobbyRefresh));
  _listening.Add(kBuyGoldenPassSuccess, Bind(this, &UIEntrance::OnBought));
  _listening.Add(TMatchResultExecuteEvent::kType, Bind(this, &UIEntrance::OnResultExecute));
  _listening.Add(kClaimedGoldenPassReward, Bind(this, &UIEntrance::OnClaimed));
  _listening.Add(RcLobTaskSystem::kGoldenPassGuideTrigger, Bind(this, &UIEntrance::OnGuideTrigger));
  if (MatchGuideSubSystemTM::HasInstance()) {
    MatchGuideSubSystemTM::Instance().RegisterTarget(GuideTargetTypeTM::GoldenPassGateView, Child("Root/Icon"), "1");
  }
}

void UIEntrance::OnDestroy() {
  UIEntranceBase::OnDestroy();
  // A fill still running would go on writing to an image that is being destroyed.
  _fillTween.Kill();
  _listening.Clear();
}

// Shown while the pass is open. In the reward time it shows just for a player who first got the
// pass before its end.
void UIEntrance::Refresh() {
  _isShow = Pass().IsOpen();
  if (!_isShow) _isShow = Pass().IsInReward() && Pass().FirstGetActivityInOpen();
  if (_isShow) RefreshBadge();
}

void UIEntrance::RefreshBadge() {
  if (_claimButton) _claimButton->SetActive(Pass().IsHaveRewardClaim());
}

void UIEntrance::UpdateProgress(bool isAni) {
  if (!_isShow || !_fill) return;
  const float progress = std::max(std::min(Pass().GetCurLevelProgress(), 1.f), 0.f);
  // An empty level still shows a tenth of the ring: progress 0 fills 0.1, 0.5 fills 0.55 and 1
  // fills 1.
  const float fill = 0.1f + 0.9f * progress;
  if (!isAni) return _fill->SetFillAmount(fill);
  _fillTween.Kill();
  // The badge waits for the fill to arrive, so that it does not announce a reward before the
  // progress has reached it.
  _fillTween = Tweens::Property(_fill, &Image::FillAmount, &Image::SetFillAmount, fill, kFillSeconds)
                   .OnComplete(Guard(this, [this] { RefreshBadge(); }));
}

void UIEntrance::UpdateTime() {
  const int64_t countDown = Pass().CountDown();
  // CountDown falls back to the reward time, so 0 means that both periods are over.
  if (countDown == 0) {
    CtlCenterModel::Instance().UpdateEntrances();
    return;
  }
  if (_countDownTxt) _countDownTxt->SetText(CommonUtils::FormatLongToTimeStr(countDown));
  if (Pass().GetActivityLeftTime() == 0) {
    Refresh();
    // Replaces the countdown written just above, which by now counts the reward time.
    if (!Pass().IsOpen() && _countDownTxt) _countDownTxt->SetTerm("UI_bp_end");
  }
}

void UIEntrance::OnClick() {
  UIMain::Open();
  if (MatchGuideSubSystemTM::HasInstance()) {
    MatchGuideSubSystemTM::Instance().FinishCurrent(GuideTargetTypeTM::GoldenPassGateView);
  }
}

void UIEntrance::OnLobbyRefresh(const BaseEvent&) {
  if (!_isShow) Refresh();
}

void UIEntrance::OnBought(const BaseEvent&) { Refresh(); }

void UIEntrance::OnClaimed(const BaseEvent&) {
  Refresh();
  UpdateProgress(false);
}

void UIEntrance::OnGuideTrigger(const BaseEvent&) {
  if (!Pass().IsOpen()) return;
  if (!_isShow) Refresh();
  if (MatchGuideSubSystemTM::HasInstance()) MatchGuideSubSystemTM::Instance().Trigger(GuideTriggerTM::GoldenPass, "1");
}

void UIEntrance::OnResultExecute(const BaseEvent& event) {
  const auto* result = event.TryAs<TMatchResultExecuteEvent>();
  // Waits for the last step of the match result, and a lost level or one without data pops
  // nothing.
  if (!result || result->ExecuteType != TMatchResultExecuteType::Last || !result->LevelData ||
      !result->LevelData->win) {
    return;
  }
  // The reward time counts too: a level entered while the pass was open may be won after it
  // closed.
  if (!Pass().IsOpen() && !Pass().IsInReward()) return;
  if (const int points = Pass().GetAddNum(); points > 0) StartRoutine(PopPoints(points));
}

Routine UIEntrance::PopPoints(int points) {
  Node& pop = _addItems->OwnNode();
  // Off and on again, so that a pop still showing from an earlier win starts afresh.
  pop.SetActive(false);
  pop.SetActive(true);
  pop.Child<LocalizeTextMeshProUGUI>("Root/NumberText")->SetText(fmt::format("+{0}", points));
  _addItems->Play("appear01");
  co_await Seconds(_addItems->CurrentLength());
  // The fill moves once the number has played, and refreshes the badge in turn.
  UpdateProgress(true);
}

}  // namespace velmora::RcBattlePass
