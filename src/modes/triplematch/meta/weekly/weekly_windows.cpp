/*
 * Runs the weekly window, its help window and the lock window. The first two remember the id of
 * the week they drew; a tick of about a second and the controller's reset event both compare it
 * with the stored week, and then update the time, draw everything again or close. The weekly
 * window builds its rows from two templates and scrolls to the current step a frame later. The
 * lock window draws once, from the week named in its parameters, and does not follow the weeks.
 */
#include "modes/triplematch/meta/weekly/weekly_windows.h"

#include <algorithm>

#include <fmt/format.h>

#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr float kTimeSeconds = 1;

TMatchWeeklyChallengeModel& Model() { return WeeklyChallengeController::Instance().model(); }

// The first step of the list that is marked as the week's grand reward.
RowPtr<Rc::WeeklyChallengeReward> GrandReward(const Rows<Rc::WeeklyChallengeReward>& steps) {
  const auto found = std::ranges::find_if(steps, [](const auto& step) { return step->RewardHugeShow == 1; });
  // Null for an empty list or one without a marked step.
  return found == steps.end() ? nullptr : *found;
}

void ShowGrandReward(Node& root, std::string_view path, const Rows<Rc::WeeklyChallengeReward>& steps) {
  const auto grand = GrandReward(steps);
  // Without a grand reward the label is emptied, so no number from an earlier week stays in it.
  root.Child<LocalizeTextMeshProUGUI>(path)->SetText(grand ? std::to_string(grand->RewardCnt) : "");
}

// The bar, the week's item and the time left, as the weekly and help windows show them.
Ref<LocalizeTextMeshProUGUI> ShowWeek(Node& root) {
  // The bar component is added the first time and reused afterwards, so this may run again on the
  // same window. The explicit Refresh is what brings a reused bar up to date.
  root.Child("Root/MiddleGruop/TaskSlider")->GetOrAdd<RcWeeklyChallengePrgs>()->Refresh();
  if (const auto week = Model().GetCurWeeklyChallengeCfg())
    root.Child<Image>("Root/MiddleGruop/Icon")->SetSprite(CommonUtils3::GetItemSprite(week->CollectItemId));
  const Ref<LocalizeTextMeshProUGUI> time = root.Child<LocalizeTextMeshProUGUI>("Root/MiddleGruop/TimeGruop/TimeText");
  time->SetText(Model().GetCurWeekLeftTimeString());
  // Handed back so that later ticks can write the time without looking the label up again.
  return time;
}

// What a window that shows the week `shown` does now.
enum class WeekShown { Same, Renewed, Over };

// For a window showing week 7: a stored week 0 closes it; week 8 renews it if time is left and
// closes it if not; week 7 with time left stays. Zero is tested first, so a window that itself
// shows week 0 closes too.
WeekShown Follow(int shown) {
  const TMatchWeeklyChallengeModel& model = Model();
  const int week = model.storage().CurWeekId();
  const bool timeLeft = model.GetCurWeekLeftTime() > 0;
  if (week == 0) return WeekShown::Over;
  if (week != shown) return timeLeft ? WeekShown::Renewed : WeekShown::Over;
  if (timeLeft) return WeekShown::Same;
  // With the server's clock the next week starts a second after the end, and tells it; without, it waits.
  return WeeklyChallengeController::Instance().alreadySyncWithServer ? WeekShown::Same : WeekShown::Over;
}

// Does it: the window's time left while the week runs, `showAgain` once the next week starts, and the window closed
// when none follows.
void Follow(UIWindowForRcOnlyController& window, int shown, const Ref<LocalizeTextMeshProUGUI>& time,
            const Action<>& showAgain) {
  // The one-argument overload decides. `time` refers to the window's own _time, which showAgain
  // replaces, so that case does not touch it afterwards. Closing is likewise the last thing done
  // on its path.
  switch (Follow(shown)) {
    case WeekShown::Same: time->SetText(Model().GetCurWeekLeftTimeString()); break;
    case WeekShown::Renewed: showAgain(); break;
    case WeekShown::Over: window.CloseWindowWithinUIMgr(true); break;
  }
}

// The caller owns the counter, so each window keeps its own pace. Exactly one second is not
// enough: frames of 0.5 s give true at 1.5 s, and the counter restarts from 0.
bool Tick(float& tick) {
  tick += Time::DeltaTime();
  if (tick <= kTimeSeconds) return false;
  tick = 0;
  return true;
}

std::string DurationOf(int itemId) {
  const auto config = ItemModel::Instance().GetConfigById(itemId);
  return CommonUtils3::FormatPropItemTime(static_cast<int64_t>(config ? config->AmountPerUnit() : 0) * 1000);
}

}  // namespace

// The weekly window.

Ref<RcWeeklyChallenge> RcWeeklyChallenge::Open(const UIWindowDataPtr&) {
  // The data argument is ignored: this window takes its content from the model.
  return UIManagerForRcOnly::Instance().OpenWindow<RcWeeklyChallenge>(kPath);
}

void RcWeeklyChallenge::PrivateAwake() {
  _content = Child("Root/MiddleGruop/RewardGroup/ScrollView/Viewport/Content");
  _template1 = _content->Child("UIWeekRewardItems1");
  _template2 = _content->Child("UIWeekRewardItems2");
}

void RcWeeklyChallenge::OnOpenWindow(const UIWindowDataPtr&) {
  HideItemBar();
  // Cleared first, so that opening the same window again does not leave two handlers for one
  // event.
  _listening.Clear();
  _listening.Add(WeeklyChallengeController::kStateResetEvent, [this](const BaseEvent&) { FollowTheWeek(); });
  SetClickListener("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/HelpButton", [] { RcWeeklyChallengeHelp::Open(); });
  Show();
}

// Runs on opening and again when a new week starts, so it removes the old rows before it makes new
// ones.
void RcWeeklyChallenge::Show() {
  _template1->SetActive(false);
  _template2->SetActive(false);
  for (const Ref<Node>& row : _rows) {
    if (row) row->Destroy();
  }
  _rows.clear();
  TMatchWeeklyChallengeModel& model = Model();
  // The id that FollowTheWeek compares with later; it has to match the week drawn below.
  _week = model.storage().CurWeekId();
  const auto steps = model.GetCurWeekRewards();
  const auto week = model.GetCurWeeklyChallengeCfg();
  ShowGrandReward(OwnNode(), "Root/MiddleGruop/TagGroup/CoinGroup/NumberText", steps);
  _time = ShowWeek(OwnNode());
  const int n = static_cast<int>(steps.size());
  const int current = model.storage().CurLevel();
  // Counts down so that the last step becomes the top row. Steps are numbered from 1 and the list
  // from 0: with 10 steps, step 10 reads steps[9] and comes first.
  for (int step = n; step >= 1; --step) {
    const Ref<Node> row = (step == current ? _template2 : _template1)->Clone(_content.Get());
    if (step == n) {
      if (const Ref<Node> top = row->Find("BG (2)")) top->SetActive(false);
    }
    FillRow(*row, step, *steps[step - 1], week.get());
    _rows.push_back(row);
  }
  // n - current rows stand above the current one, and one less is passed. With 10 steps and step 3
  // current, 7 rows are above it and the index is 6. At the last step the index is -1, which
  // ScrollTo clamps to the top.
  StartRoutine(ScrollTo(Ref<RcWeeklyChallenge>(this), n - current - 1));
}

void RcWeeklyChallenge::FollowTheWeek() {
  Follow(*this, _week, _time, [this] { Show(); });
}

void RcWeeklyChallenge::FillRow(Node& row, int step, const Rc::WeeklyChallengeReward& reward,
                                const Rc::WeeklyChallenge* week) {
  row.SetActive(true);
  row.Child<LocalizeTextMeshProUGUI>("SerialNoText")->SetText(std::to_string(step));
  const Ref<Node> rewardGroup = row.Child("RewardGroup");
  // With step 3 current, steps 1 and 2 are granted. They show the receive icon without reward or
  // lock, and need nothing further.
  const bool granted = step < Model().storage().CurLevel();
  row.Child("ReceiveIcon")->SetActive(granted);
  if (granted) {
    rewardGroup->SetActive(false);
    row.Child("Lock")->SetActive(false);
    return;
  }
  rewardGroup->SetActive(true);
  const ItemModel& items = ItemModel::Instance();
  const bool buff = items.IsItemType(reward.RewardId, ItemType::WeeklyChallengeBuff);
  RcItemData shown{buff && week ? week->CollectItemId : reward.RewardId, reward.RewardCnt};
  const Ref<RcWeeklyChallengeItem> view = rewardGroup->GetOrAdd<RcWeeklyChallengeItem>();
  // The qualified call bypasses the override in RcWeeklyChallengeItem, because this row sets its
  // coin, double mark and amount itself below.
  view->RcItemView::Refresh(RcItemViewPars(shown));
  const auto config = items.GetConfigById(shown.id);
  const Ref<LocalizeTextMeshProUGUI> amount = rewardGroup->Child<LocalizeTextMeshProUGUI>("NumberText");
  // Timed items and those with a higher InfinityIcon are passed over here. For a buff the amount
  // is overwritten with "x1" further down, so that line has to come later.
  if (config && config->InfinityIcon < 2 && config->Kind() != ItemType::AddDuration)
    amount->SetText(fmt::format("x{0}", shown.cnt));
  rewardGroup->Child("Coin")->SetActive(false);
  rewardGroup->Child("Double")->SetActive(buff);
  if (!buff) return;
  rewardGroup->Child("TagImage")->SetActive(true);
  amount->SetText("x1");
  // Uses the reward's id, since shown.id may be the week's item by now.
  rewardGroup->Child<LocalizeTextMeshProUGUI>("TagImage/NumberText")->SetText(DurationOf(reward.RewardId));
}

Routine RcWeeklyChallenge::ScrollTo(Ref<RcWeeklyChallenge> self, int index) {
  constexpr float kMostY = 3643;
  // The window can be closed during this wait. The coroutine is static and holds its own Ref,
  // which it tests before touching any member.
  co_await NextFrame();
  if (!self) co_return;
  const float h = self->_template1->GetRect()->SizeDelta().y;
  const Ref<ColumnLayout> layout = self->_content->Get<ColumnLayout>();
  const float s = layout ? layout->spacing : 0;
  // With a row height of 180 and a spacing of 20, index 6 gives 200 * 6 - 100 = 1100, which leaves
  // about a row and a half visible above the current step. Negative results become 0, and kMostY
  // is the upper limit.
  const float y = std::clamp((h + s) * static_cast<float>(index) - (h + s) * 0.5f, 0.f, kMostY);
  const Ref<RectTransform> content = self->_content->GetRect();
  content->SetAnchoredY(y);
}

void RcWeeklyChallenge::Update() {
  if (Tick(_tick)) FollowTheWeek();
}

void RcWeeklyChallenge::OnDestroy() {
  // The handlers capture this window, so they must go before it does.
  _listening.Clear();
  // Closing the weekly window, by whatever route, finishes the current lobby task if that system
  // exists and is enabled.
  if (RcLobTaskSystem::HasInstance() && RcLobTaskSystem::Instance().Enable)
    RcLobTaskSystem::Instance().FinishCurrentTask();
  UIWindowForRcOnlyController::OnDestroy();
}

// The help window.

Ref<RcWeeklyChallengeHelp> RcWeeklyChallengeHelp::Open(const UIWindowDataPtr&) {
  return UIManagerForRcOnly::Instance().OpenWindow<RcWeeklyChallengeHelp>(kPath);
}

void RcWeeklyChallengeHelp::OnOpenWindow(const UIWindowDataPtr&) {
  HideItemBar();
  _listening.Clear();
  _listening.Add(WeeklyChallengeController::kStateResetEvent, [this](const BaseEvent&) { FollowTheWeek(); });
  SetClickListener("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/ContinueButton", [this] { CloseWindowWithinUIMgr(true); });
  Show();
}

void RcWeeklyChallengeHelp::Show() {
  // Taken again at each drawing, so after a renewal the comparison runs against the new week.
  _week = Model().storage().CurWeekId();
  ShowGrandReward(OwnNode(), "Root/TagGroup/CoinGroup/NumberText", Model().GetCurWeekRewards());
  _time = ShowWeek(OwnNode());
}

void RcWeeklyChallengeHelp::FollowTheWeek() {
  Follow(*this, _week, _time, [this] { Show(); });
}

void RcWeeklyChallengeHelp::Update() {
  if (Tick(_tick)) FollowTheWeek();
}

void RcWeeklyChallengeHelp::OnDestroy() {
  _listening.Clear();
  UIWindowForRcOnlyController::OnDestroy();
}

// The lock window.

Ref<RcWeeklyChallengeLock> RcWeeklyChallengeLock::Open(std::shared_ptr<RcWeeklyChallengePars> pars) {
  return UIManagerForRcOnly::Instance().OpenWindow<RcWeeklyChallengeLock>(kPath, std::move(pars));
}

void RcWeeklyChallengeLock::OnOpenWindow(const UIWindowDataPtr& data) {
  HideItemBar();
  // Absent data or data of another type gives null; the week is then 0 and the tip stays visible.
  const auto pars = std::dynamic_pointer_cast<RcWeeklyChallengePars>(data);
  const int week = pars ? pars->expectWeekId : 0;
  ShowGrandReward(OwnNode(), "Root/MiddleGruop/TagGroup/CoinGroup/NumberText",
                  RcWeeklyChallengeConfigManager::Instance().GetWeeklyChallengeRewards(week));
  const Ref<LocalizeTextMeshProUGUI> tips = Child<LocalizeTextMeshProUGUI>("Root/MiddleGruop/TipsText");
  tips->SetText(LocalizationManager::Instance().GetLocalizedStringWithFormat(
      "UI_weekchallenge_2", RcModel::Instance().WeeklyChallengeUnlcok()));
  tips->OwnNode().SetActive(!(pars && pars->disableUnlockText));
  SetClickListener("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/ContinueButton", [this] { CloseWindowWithinUIMgr(true); });
}

}  // namespace velmora
