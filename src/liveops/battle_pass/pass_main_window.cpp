/*
 * Drives the pass's main window: a progress bar that replays the wins gained since the last visit,
 * above a recycled list of a title row, the levels and the final chest. PrivateAwake fills the
 * bar, the list and the buttons in that order; OnOpenWindow then subscribes to the pass's events
 * and starts the countdown and the guides. Purchases and claims come back as events that reload
 * the list. What was claimed gathers in the model until the window closes and shows it.
 */
#include "liveops/battle_pass/pass_main_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/guide/guide_sub_system.h"
#include "assets/resources_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_ports.h"
#include "liveops/battle_pass/pass_reward_cell.h"
#include "liveops/battle_pass/pass_windows.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr float kSegmentSeconds = 0.5f;
constexpr float kScrollSeconds = 0.8f;
// While a guide shows, the list leads to the first level, the row below the list's title.
constexpr int kGuideShowIndex = 1;

}  // namespace

PassActivity& PassMainWindow::Pass() const { return PassActivity::Of(_traits); }

void PassMainWindow::PrivateAwake() {
  OnClick("Root/DescribeButton", Bind(this, &PassMainWindow::OnClickHelp));
  OnClick("Root/CloseButton", Bind(this, &PassMainWindow::OnClick_Close));
  OnClick("Root/Button/Gold/Bg", Bind(this, &PassMainWindow::OnClickBuyGoldPass));
  OnClick("Root/Button/Collect/Bg", Bind(this, &PassMainWindow::OnClickCollectAllReward));
  // A pass's layout may lack this second buy button, so it is bound only when found.
  if (Find("Root/ChooseGroup/Gold/Gold/Bg"))
    OnClick("Root/ChooseGroup/Gold/Gold/Bg", Bind(this, &PassMainWindow::OnClickBuyGoldPass));
  _slider = Child<Slider>("Root/ChooseGroup/Free/Slider");
  _counterText = Child<LocalizeTextMeshProUGUI>("Root/ChooseGroup/Free/Slider/CountText");
  _levelText = Child<LocalizeTextMeshProUGUI>("Root/ChooseGroup/Free/CountText");
  _tableViewTM = Child("Root/Scroll View")->GetOrAdd<TableView_TM>();
  // Scrolling is locked while the bar, the rows and the buttons are set up; the end of this method
  // unlocks it, once the content shows.
  _tableViewTM->SetScrollEnable(false);

  RefCurRewardProgress();
  InitItemCells();
  RefreshUI();

  Child("Root/Scroll View/Viewport/Content")->SetActive(true);
  _tableViewTM->SetScrollEnable(true);
  Child("Root/TouchMask")->SetActive(false);
  Pass().BIOpenMain();
}

void PassMainWindow::RefCurRewardProgress() {
  const PassModel& model = Pass().Model();
  _levelText->SetText(std::to_string(model.GetNextLevel()));
  if (model.IsPassMaxLevel()) {
    Child("Root/ChooseGroup")->SetActive(false);
    _levelText->SetActive(false);
    _slider->SetValue(1);
    return;
  }
  Child("Root/ChooseGroup")->SetActive(true);
  const int last = model.GetLastLevel();
  const int from = model.GetPassLevelCount(last);
  const int next = model.GetNextLevel();
  Log::Info("{0} passCount:{1}   finalLvL:{2}", last, from, next);
  PlaySliderAnim(from, last, next);
  // Called only after the replay's starting level and wins have been read above, so that the bar
  // still starts from the earlier count.
  Pass().Model().ResetOpenPassCount();
}

void PassMainWindow::ShowSegment(int value, int need) { _counterText->SetText(fmt::format("{0}/{1}", value, need)); }

// Plays one level's segment, then calls itself for the next level from 0 until cur passes finalLv.
// With cur 2 and finalLv 4, levels 2 and 3 fill up to their need, and level 4 stops at the wins it
// has now, such as 3 of 5.
void PassMainWindow::PlaySliderAnim(int from, int cur, int finalLv) {
  if (finalLv < cur) return;
  const PassModel& model = Pass().Model();
  const int need = model.GetThisLevelNeedPassCount(cur);
  const int end = cur < finalLv ? need : model.GetPassLevelCount(cur);
  // A level left behind was passed with more wins than it needed: its segment starts full, not above its need.
  from = std::min(from, need);
  // A new run replaces the one in progress; otherwise two runs would write to the same bar and
  // counter.
  barTween.Kill();
  textTween.Kill();

  // A level that needs no wins (two equal thresholds) shows full.
  const auto fraction = [need](int value) { return need > 0 ? static_cast<float>(value) / need : 1.f; };
  ShowSegment(from, need);
  textTween =
      Tweens::Int(from, end, kSegmentSeconds, Guard(this, [this, need](int value) { ShowSegment(value, need); }));
  _slider->SetValue(fraction(from));
  _levelText->SetText(std::to_string(cur));
  // The counter's tween lasts just as long, but only the bar's completion moves on to the next
  // level, so each segment is followed once.
  barTween = Tweens::Property(_slider, &Slider::Value, &Slider::SetValue, fraction(end), kSegmentSeconds)
                 .OnComplete(Guard(this, [this, cur, finalLv] { PlaySliderAnim(0, cur + 1, finalLv); }));
}

void PassMainWindow::InitItemCells() {
  // The rows and the cell layout are set before the table is reloaded, because its callbacks read
  // both.
  _rewardList = Pass().GetRewardList();
  _tableViewItemObj = ResourcesManager::Instance().LoadResource<Layout>(_traits.layouts.cell);
  // The callbacks are installed once. They read the window's fields when called, so a later run
  // only has to change the rows and reload.
  if (!_tableViewTM->IsInitialised()) {
    _tableViewTM->Init({
        .numberOfCells = Guard(this, [this] { return GetRow(); }),
        .sizeOfIndex = Guard(this, [this](int index) { return GetCellSize(index); }),
        .transformOfIndex = Guard(this, [this](int index) { return GetCell(index); }),
        .onInitCell = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellInit(cell, index); }),
        .identifierOfIndex = Guard(this, [this](int) { return std::string(_traits.cellIdentifier); }),
        .onCellMove = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellMove(cell, index); }),
        .centralized = false,
        .isReloadMove = true,
    });
  }
  cells.clear();
  _firstShowIndex = GetFirstShowIndex();
  // Starts from the top, so that the eased scroll below travels from there to the row to show.
  _tableViewTM->ReloadData(TableView_TM::ReloadType::ScrollTo, 0);
  _tableViewTM->ScrollToTargetIndexClearOfHeading(_firstShowIndex, Ease::OutCirc, kScrollSeconds);
}

int PassMainWindow::GetFirstShowIndex() const {
  // The first free reward's guide starts as the window opens, after this scroll: its row must be in view by then.
  if (GuideSubSystem::Instance().IsShowingGuide() || FreeIconGuideDue()) return kGuideShowIndex;
  const PassModel& model = Pass().Model();
  int index = model.GetFirstClaimableIndex();
  // With nothing to claim the list leads to the level in progress instead: next level 5 gives
  // index 4.
  if (index == _traits.noClaimable) index = model.GetNextLevel() - 1;
  // The floor at 0 is applied before the offset. With an offset of 1, index 4 leads to row 5,
  // because the title takes row 0.
  return std::max(index, 0) + _traits.firstShowOffset;
}

float PassMainWindow::GetCellSize(int index) const {
  const PassRowHeights& heights = _traits.rowHeights;
  if (index == 0) return heights.title;
  // The title shifts the ladder down by one row: with 31 rewards, rows 1 to 30 are levels and row
  // 31 is the chest.
  return index == static_cast<int>(_rewardList.size()) ? heights.chest : heights.level;
}

// Hands out a recycled cell when the table has one, and instantiates and lists a new one
// otherwise. A recycled cell may still hold another row's content, so whatever depends on the row
// belongs in OnCellInit.
TableView_TM::Cell PassMainWindow::GetCell(int index) {
  if (TableView_TM::Cell reused = _tableViewTM->DequeueReusabelCell(index)) return reused;
  const Ref<Node> made = _tableViewItemObj->Instantiate(Child("Root/Scroll View/Viewport/Content"));
  const Ref<PassRewardCell> cell = made->Get<PassRewardCell>();
  cells.push_back(cell);
  return cell;
}

void PassMainWindow::OnCellInit(TableView_TM::Cell cell, int index) {
  const Ref<PassRewardCell> passCell = cell.As<PassRewardCell>();
  if (!passCell) return;
  const int rows = static_cast<int>(_rewardList.size());
  // Row n shows reward n − 1, so row 1 takes the first one, and the title row gets null. The min
  // keeps an index past the end on the last reward.
  passCell->SetData(rows, index == 0 ? nullptr : _rewardList[std::min(index, rows) - 1], index);
  passCell->SetParentView(this);
  ReftItemsSibling();
}

void PassMainWindow::ReftItemsSibling() {
  // Destroyed cells have to go first, since the sort and the loop below reach through every
  // reference.
  std::erase_if(cells, [](const Ref<PassRewardCell>& cell) { return !cell; });
  std::ranges::stable_sort(cells, std::greater<>(), [](const Ref<PassRewardCell>& cell) { return cell->CellIndex; });
  // The sort puts the highest row first, so siblings run against the rows: rows 0, 1 and 2 get
  // siblings 3, 2 and 1. Sibling 0 is left out.
  for (size_t k = 0; k < cells.size(); ++k) cells[k]->SetSibling(static_cast<int>(k) + 1);
}

void PassMainWindow::OnCellMove(TableView_TM::Cell, int) {
  _bubble.ListMoved(_tableViewTM->Scroll().Content()->AnchoredPosition().y);
}

void PassMainWindow::RefreshUI() {
  const bool enabled = Pass().IsEnable(), bought = Pass().BuyGoldPass();
  Child("Root/Button/Gold")->SetActive(!bought && enabled);
  // The offer and owned badges beside the progress, where the layout has them.
  if (const Ref<Node> offer = Find("Root/ChooseGroup/Gold/Gold")) offer->SetActive(enabled && !bought);
  if (const Ref<Node> owned = Find("Root/ChooseGroup/Gold/Gold0")) owned->SetActive(enabled && bought);
  // Depends on the claimable count alone, so it can stay after the gold offer has left.
  Child("Root/Button/Collect")->SetActive(Pass().Model().CalculateCaimableCount() > 0);
}

bool PassMainWindow::GuidesApply() const { return !_traits.guidesAtLevelOneOnly || Pass().Model().GetCurLvele() == 1; }

// Asked both for the first scroll and on opening, so that the row scrolled to is the one the guide
// points at.
bool PassMainWindow::FreeIconGuideDue() const {
  return GuidesApply() && Pass().Model().GetFreeRewardState(1) == RewardState::Claimable &&
         !GuideSubSystem::Instance().isFinished(_traits.freeIconGuide);
}

void PassMainWindow::OnOpenWindow(const Args&) {
  _closing = false;
  _listening.Add(_traits.events.bought, Bind(this, &PassMainWindow::OnBuySuccess));
  _listening.Add(_traits.events.buyFailed, Bind(this, &PassMainWindow::OnBuyFail));
  _listening.Add(_traits.events.claimed, Bind(this, &PassMainWindow::OnClaimedReward));
  // Drops what an earlier visit stored, so that closing shows only the claims of this one.
  Pass().Model().ClearStoreRes();
  // ShowActive asks for this mark in the reward time.
  if (!Pass().IsJoinGame()) Pass().SetIsJoinGame(true);
  // A pass whose time is written elsewhere leaves at its next run all the same.
  StartRoutine(CountDownToEnd(
      this, _traits.countsDownToEnd ? Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text") : nullptr, Pass()));
  StartRoutine(HideTheOfferAtTheEnd());
  if (!GuidesApply()) return;

  GuideSubSystem& guides = GuideSubSystem::Instance();
  if (FreeIconGuideDue()) {
    const Ref<PassRewardCell> first = _tableViewTM->GetCell(1).As<PassRewardCell>();
    // The guide starts only if row 1 has a cell and that cell holds reward 1; otherwise it would
    // point at nothing or at the wrong reward.
    if (first && first->GetItemInfo() && first->GetItemInfo()->Id == 1) {
      // The target is registered before the trigger, so that the guide has it when it starts.
      guides.RegisterTarget(_traits.freeIconTarget, first->GetFreeBtnRect().Get());
      guides.Trigger(_traits.freeIconGuide);
    }
  }
  // Only the target is registered here, without a trigger; OnClickHelp finishes the step.
  if (!guides.isFinished(_traits.helpGuide))
    guides.RegisterTarget(_traits.helpTarget, Child("Root/DescribeButton").Get());
}

void PassMainWindow::OnCloseWindow(bool) {
  barTween.Kill();
  textTween.Kill();
  _bubble.Hide();
  _listening.Clear();
  // Paid when claimed: the window only shows them again, and flies them to the lobby's bars.
  PassModel& model = Pass().Model();
  if (ResList claimed = model.GetStoreRes(); !claimed.empty()) {
    // The stored lives are handed over only when the reward window reports that it opened. The
    // release below runs either way, and after the handover.
    if (CommonGetRewardController::ShowUI(std::move(claimed), /*isPop=*/true)) model.HandOverStoredLives();
  }
  model.ReleaseStoredLives();
}

void PassMainWindow::OnClickHelp() {
  UIManager::Instance().OpenWindow(_traits.layouts.help);
  GuideSubSystem::Instance().FinishCurrent(_traits.helpTarget);
}

void PassMainWindow::OnClick_Close() {
  // Only the first close goes through. OnBuyFail shares the flag, so a purchase that fails during
  // the closing animation does not close the window a second time.
  if (std::exchange(_closing, true)) return;
  if (_traits.closesAtOnce) return CloseWindowWithinUIMgr();
  CloseWithAnimator();
}

void PassMainWindow::OnClickBuyGoldPass() {
  if (!Pass().IsEnable() || passTripleMatch->IsShowingGuide()) return;
  Pass().OpenBuyWindow();
}

void PassMainWindow::OnClickCollectAllReward() {
  ResList rewards = Pass().Model().CollectAllReward();
  // Hidden at once, without waiting for the claim event to refresh the buttons. The list moves on
  // only when the reward window calls back.
  Child("Root/Button/Collect")->SetActive(false);
  ShowRewardUI(std::move(rewards), Guard(this, [this] { MoveToFirst(); }));
}

void PassMainWindow::ShowRewardUI(ResList rewards, Action<> callback) {
  Pass().ShowRewardUI(std::move(rewards), std::move(callback));
}

void PassMainWindow::MoveToFirst() {
  // A negative index is raised to 0, the top of the list.
  const int target = std::max(Pass().Model().GetFirstClaimableIndex(), 0);
  _tableViewTM->ScrollToTargetIndexClearOfHeading(target, Ease::OutCirc, kScrollSeconds);
  _firstShowIndex = target;
}

void PassMainWindow::Reload() {
  // Keeps the list where the player has scrolled to, unlike the reload in InitItemCells.
  if (_tableViewTM) _tableViewTM->ReloadData(TableView_TM::ReloadType::Keep);
  RefreshUI();
}

// Past the end of its reward time the gold pass is no longer sold: its offer and buy button leave the window rather
// than stay as buttons that do nothing.
Routine PassMainWindow::HideTheOfferAtTheEnd() {
  while (Pass().IsEnable()) co_await Seconds(1);
  // The loop ends on the first check that finds the pass no longer enabled, and RefreshUI reads
  // that same state to hide the offer.
  RefreshUI();
}

void PassMainWindow::OnBuySuccess() { Reload(); }
void PassMainWindow::OnClaimedReward() { Reload(); }

// Closes without the animation, and does nothing if the window is already on its way out.
void PassMainWindow::OnBuyFail() {
  if (!std::exchange(_closing, true)) CloseWindowWithinUIMgr();
}

void PassMainWindow::ShowBubble(Ref<Node> target) { _bubble.Show(std::move(target)); }

void PassMainWindow::HideBubble() { _bubble.Hide(); }

}  // namespace velmora
