/*
 * Runs the main window of the pass and its help window. On opening, the main window replays the
 * points won since it was last seen, from LastShowPoint up to CollectPoint, one level at a time,
 * then reloads the reward list and scrolls to the row that matters now. A touch mask,
 * `isShowingProAni` and the scroll status hold back input until that has settled. Claims and
 * purchases come back as events that redraw the bar and the list. The record of the pass carries
 * the state from one opening to the next.
 */
#include <fmt/format.h>

#include <algorithm>

#include "assets/resources_manager.h"
#include "economy/utils/time_texts.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_reward_cell.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::RcBattlePass {
namespace {

constexpr float kScrollSeconds = 0.8f;
constexpr float kDisappearSeconds = 0.7f;
// The replay takes a second a level, and at most five seconds for all.
constexpr float kLevelSeconds = 1, kAllLevelsSeconds = 5;
constexpr int kMaxSecondsLevels = 5;
constexpr auto kCellIdentifier = "TMBattlePassCell";
constexpr auto kCellTemplate = "ZoderurAzedozo/RcBusiness/RcBattlePass/Prefabs/UIBattlePassItem";

Model& Pass() { return Model::Instance(); }
// Found at each use: taking the server's copy of the profile puts a new record in place of the one that the window
// opened on.
StorageTMBattlePass& Record() { return Pass().GetData(); }

}  // namespace

void UIMain::Open() { UIManagerForRcOnly::Instance().OpenWindow<UIMain>(kPath); }

bool UIMain::GuideShowing() const {
  return MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().IsShowingGuide();
}

// Looked up by level, not by place in the list. A null result tells ShowAddAni that there is no
// further level to play.
RowPtr<Config::Rewards> UIMain::RowOfLevel(int level) const {
  return FindRow(rewardsList, &Config::Rewards::Level, level);
}

void UIMain::PrivateAwake() {
  rewardsList = Pass().GetRewardsConfigList();
  buyGroup = Child("Root/ChooseGroup/Gold");
  _slider = Child<Slider>("Root/ChooseGroup/Free/Slider");
  _counterText = Child<LocalizeTextMeshProUGUI>("Root/ChooseGroup/Free/Slider/CountText");
  _levelText = Child<LocalizeTextMeshProUGUI>("Root/ChooseGroup/Free/CountText");
  upVfx = Child("Root/ChooseGroup/Free/VFX_Star");
  _timeText = Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text");
  _tableViewTM = Child("Root/Scroll View")->GetOrAdd<TableView_TM>();
  // The mask stays up until RefreshTableViewAndScroll settles, so each path through ShowAddAni has
  // to end there.
  Child("Root/TouchMask")->SetActive(true);
  _scrollStatus = GoldenPassScrollStatus::Enter;
  _tableViewTM->SetScrollEnable(false);

  // Runs before the cells are made: it sets `curShowLevel`, which OnCellInit hands to the cells,
  // and the flag that GetFirstShowIndex reads.
  needPlayScrollAni = LevelUp();
  if (GuideShowing()) {
    // Under a guide nothing is replayed: with the shown points level with the collected ones,
    // ShowAddAni goes straight to the list.
    Record().SetLastShowPoint(Record().CollectPoint());
    needPlayScrollAni = false;
  }
  InitItemCells();
  RefreshBuyGroup();
  ShowProgressAni();

  OnClick("Root/DescribeButton", [] { UIHelp::Open(); });
  OnClick("Root/CloseButton", Bind(this, &UIMain::OnCloseClick));
  OnClick("Root/ChooseGroup/Gold/Bg", Bind(this, &UIMain::OnBuyClick));
  _listening.Add(kClaimedGoldenPassReward, Bind(this, &UIMain::RefreshProgress));
  _listening.Add(kBuyGoldenPassSuccess, Bind(this, &UIMain::OnBuySuccess));
  HideItemBar();
  Pass().BIOpenMain();
}

void UIMain::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnly::OnOpenWindow(data);
  // Opening the window once is what counts as joining; Model::IsJoinedActivity reads this flag.
  if (!Record().IsJoinGame()) Record().SetIsJoinGame(true);
  if (MatchGuideSubSystemTM::HasInstance()) {
    MatchGuideSubSystemTM::Instance().RegisterTarget(GuideTargetTypeTM::GoldenPassProgress,
                                                     Child("Root/ChooseGroup/Free/Slider/Background"), "3");
  }
}

void UIMain::OnDestroy() {
  barTween.Kill();
  t.Kill();
  _listening.Clear();
  UIWindowForRcOnly::OnDestroy();
}

// Levels are spans of the rows' points; the start row is level 0.
bool UIMain::LevelUp() {
  if (rewardsList.empty()) return false;
  const auto& last = *rewardsList.back();
  const int shown = Record().LastShowPoint(), collected = Record().CollectPoint();
  if (shown >= last.Point) return false;
  // The level whose span holds the points, or -1 from the last row on. With rows at 0, 10 and 30
  // points, 12 points give level 1 and 30 points give -1. It counts on levels that follow each
  // other without gaps.
  const auto levelBelow = [&](int points) {
    for (size_t k = 1; k < rewardsList.size(); ++k) {
      if (points < rewardsList[k]->Point) return rewardsList[k]->Level - 1;
    }
    return -1;
  };
  const int shownLevel = levelBelow(shown);
  int target = levelBelow(collected);
  if (target <= 0) target = last.Level + 1;
  // The level being worked towards. The row of level n stands at list index n + 1, which is why
  // OnCellInit compares with `curShowLevel + 1`.
  curShowLevel = shownLevel + 1;
  return shownLevel < target;
}

// Works out where the replay starts and how fast it goes; ShowAddAni does the playing and finds
// its own end from the record.
void UIMain::ShowProgressAni() {
  if (rewardsList.empty()) return;
  const auto& last = *rewardsList.back();
  int from = 0, to = 0;
  if (Record().LastShowPoint() < last.Point) {
    const auto levelBelow = [&](int points) {
      for (size_t k = 1; k < rewardsList.size(); ++k) {
        if (points < rewardsList[k]->Point) return rewardsList[k]->Level - 1;
      }
      return last.Level + 1;
    };
    from = levelBelow(Record().LastShowPoint());
    // Points still short of level 1 fill its bar at a level's pace: counted as the whole pass, as LevelUp counts them,
    // they would flash by.
    to = levelBelow(Record().CollectPoint());
  } else {
    // A record of 0 means that the loop has not begun. Its points are counted from the last
    // level's, so the record starts there.
    if (Record().CyclicPointRecord() == 0) Record().SetCyclicPointRecord(last.Point);
    from = to = last.Level + 1;
  }
  // Set before ShowAddAni, which may start the list refresh at once; that refresh plays the select
  // animations just in this status.
  _scrollStatus = GoldenPassScrollStatus::AutoScroll;
  const int levels = to - from;
  // From level 2 to level 12 is ten levels, so each gets half a second. Five levels or fewer get a
  // second each.
  ShowAddAni(from, levels > kMaxSecondsLevels ? kAllLevelsSeconds / static_cast<float>(levels) : kLevelSeconds);
}

void UIMain::ShowCounter(int value, int target) { _counterText->SetText(fmt::format("{0}/{1}", value, target)); }

// Plays one level and calls itself for the next until the shown points catch up with the collected
// ones. With rows at 0, 10 and 30, shown 4 and collected 15, the first call runs the bar from 4/10
// to 10/10, the second from 0/20 to 5/20, and the third finds nothing left and refreshes the list.
void UIMain::ShowAddAni(int curLevel, float time) {
  barTween.Kill();
  t.Kill();
  const auto& last = *rewardsList.back();
  const int shown = Record().LastShowPoint(), collected = Record().CollectPoint();
  int target = 0, init = 0, reach = 0;
  // Past the last level the bar measures the loop reward instead, counted from CyclicPointRecord.
  const bool loopPhase = shown >= last.Point;
  if (!loopPhase) {
    const auto row = RowOfLevel(curLevel), next = RowOfLevel(curLevel + 1);
    // Without a next level there is no span to fill, so the replay ends here and the mask still
    // gets lifted.
    if (!row || !next) {
      curShowLevel = last.Level + 1;
      StartRoutine(RefreshTableViewAndScroll());
      return;
    }
    target = next->Point - row->Point;
    init = shown - row->Point;
    _levelText->SetText(std::to_string(next->Level));
    ShowCounter(init, target);
    _slider->SetValue(static_cast<float>(init) / static_cast<float>(target));
    if (shown >= collected) {
      curShowLevel = next->Level;
      StartRoutine(RefreshTableViewAndScroll());
      return;
    }
    // Stops at the end of this level; points beyond it are left to the next call.
    reach = collected < next->Point ? collected - row->Point : target;
  } else {
    if (Record().CyclicPointRecord() == 0) Record().SetCyclicPointRecord(last.Point);
    // At least 1, as it divides below and NeedPoint is 0 without a loop row.
    target = std::max(Pass().NeedPoint(), 1);
    init = shown - Record().CyclicPointRecord();
    // Not capped by the target: several unclaimed loop rewards may have piled up, and the counter
    // then reads 120/50 while the bar stops at full.
    reach = collected - Record().CyclicPointRecord();
    // "Max" in the player's language.
    _levelText->SetText(Localized("UI_bp_max"));
    ShowCounter(init, target);
    _slider->SetValue(std::min(static_cast<float>(init) / static_cast<float>(target), 1.f));
    if (shown >= collected) {
      curShowLevel = last.Level + 1;
      StartRoutine(RefreshTableViewAndScroll());
      return;
    }
  }
  // Blocks the buy and close buttons until the list has settled.
  isShowingProAni = true;
  const float to = loopPhase ? std::min(static_cast<float>(reach) / target, 1.f) : static_cast<float>(reach) / target;
  // The pace is for a full span, so a part takes its share: from 4 to 10 of 10 points at one
  // second a level lasts 0.6 seconds.
  const float seconds = time * static_cast<float>(reach - init) / static_cast<float>(target);
  t = Tweens::Int(init, reach, seconds, Guard(this, [this, target](int value) { ShowCounter(value, target); }));
  // The counter and the bar run for the same time, and the bar's end alone carries the replay on.
  barTween = Tweens::Property(_slider, &Slider::Value, &Slider::SetValue, to, seconds)
                 .OnComplete(Guard(this, [this, curLevel, time, loopPhase, reach, init, target] {
                   int level = curLevel;
                   const auto replayStar = [this] {
                     upVfx->SetActive(false);
                     upVfx->SetActive(true);
                   };
                   if (!loopPhase) {
                     // Adds just what was played, so that the remaining points are still owed to
                     // the next call.
                     Record().SetLastShowPoint(Record().LastShowPoint() + reach - init);
                     if (reach == target) {
                       replayStar();
                       // Moves on when the span is full. A part-filled level stays, and the next
                       // call ends there as the points are level.
                       ++level;
                     }
                   } else {
                     // The loop plays all its points in one go, so the next call finds nothing
                     // left.
                     Record().SetLastShowPoint(Record().CollectPoint());
                     if (reach >= target) replayStar();
                   }
                   ShowAddAni(level, time);
                 }));
}

// The row to look at, centred: row 0 is the title, so sheet row i stands in row i + 1. The list shows two rows and a
// bit, so the row after it, centred, would cut it.
int UIMain::GetFirstShowIndex() const {
  const int shown = Record().LastShowPoint();
  // The pass's guides point at the first row's rewards from above their words, which stand below the middle.
  if (GuideShowing()) return 2;
  // A pass just begun: its first row, the first to claim.
  if (shown == 0) return 1;
  const int rows = static_cast<int>(rewardsList.size());
  for (int i = 0; i < rows; ++i) {
    const auto& row = *rewardsList[i];
    // While a level-up is being shown, claims don't matter: the list heads for the first level not
    // yet reached.
    if (needPlayScrollAni) {
      if (shown < row.Point) return i + 1;
      continue;
    }
    const bool unclaimedFree = !Record().FreeRecord().Contains(row.Level);
    const bool unclaimedGold = Record().IsBuy() && !Record().PayRecord().Contains(row.Level);
    // Otherwise it stops at the first row with something to claim, or else at the first one not
    // reached. With rows at 0, 10 and 30, shown 12 and just level 0 claimed, that is level 1 at
    // index 2.
    if (shown < row.Point || unclaimedFree || unclaimedGold) return i + 1;
  }
  // The loop row, after the last level.
  return rows + 1;
}

// The last step of the replay: redraws the cells with their new states, then scrolls if the row to
// look at has changed.
Routine UIMain::RefreshTableViewAndScroll() {
  if (!GuideShowing()) _tableViewTM->SetScrollEnable(true);
  const int target = GetFirstShowIndex();
  // Gives the window back to the player. Both ways out of this routine need it, or the mask and
  // the blocked buttons would stay.
  const auto settle = [this] {
    isShowingProAni = false;
    Child("Root/TouchMask")->SetActive(false);
    _scrollStatus = GoldenPassScrollStatus::Normal;
    needPlayScrollAni = false;
  };
  // Already on the right row: a scroll would have nowhere to go.
  if (target == firstShowIndex) {
    _tableViewTM->ReloadData(TableView_TM::ReloadType::Keep);
    settle();
    co_return;
  }
  if (_scrollStatus == GoldenPassScrollStatus::AutoScroll && _enterSelectCellTM) {
    _enterSelectCellTM->PlayUnselectAni();
    co_await Seconds(kDisappearSeconds);
    // Forgets the old cell before the reload, in which OnCellInit may pick the one for the new
    // `curShowLevel`; that one is selected when the scroll ends.
    _enterSelectCellTM = nullptr;
  }
  _tableViewTM->ReloadData(TableView_TM::ReloadType::Keep);
  firstShowIndex = target;
  _tableViewTM->ScrollToTargetIndex(target, Ease::OutCirc, kScrollSeconds, Guard(this, [this, settle] {
                                      if (_scrollStatus == GoldenPassScrollStatus::AutoScroll && _enterSelectCellTM) {
                                        _enterSelectCellTM->PlaySelectAni();
                                        _enterSelectCellTM = nullptr;
                                      }
                                      settle();
                                    }));
}

void UIMain::InitItemCells() {
  tableViewItemObj = ResourcesManager::Instance().LoadResource<Layout>(kCellTemplate);
  if (!_tableViewTM->IsInitialised()) {
    _tableViewTM->Init({
        .numberOfCells = Guard(this, [this] { return static_cast<int>(rewardsList.size()) + 2; }),
        .sizeOfIndex = Guard(this, [this](int index) { return GetCellSize(index); }),
        .transformOfIndex = Guard(this, [this](int index) { return GetCell(index); }),
        .onInitCell = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellInit(cell, index); }),
        .identifierOfIndex = [](int) { return std::string(kCellIdentifier); },
        .onCellMove = Guard(this, [this](TableView_TM::Cell cell, int index) { OnCellMove(cell, index); }),
        .centralized = false,
        .isReloadMove = true,
    });
  }
  // Remembered so that the refresh after the replay can tell whether a scroll is needed.
  firstShowIndex = GetFirstShowIndex();
  _tableViewTM->ReloadData(TableView_TM::ReloadType::ScrollTo, firstShowIndex);
}

float UIMain::GetCellSize(int index) const {
  if (index == 0) return kTitleHeight;
  return index <= static_cast<int>(rewardsList.size()) ? kLevelHeight : kLoopHeight;
}

TableView_TM::Cell UIMain::GetCell(int index) {
  // Cells that have scrolled out of view are used again before a new one is made from the
  // template.
  if (TableView_TM::Cell reused = _tableViewTM->DequeueReusabelCell(index)) return reused;
  if (!tableViewItemObj) return nullptr;
  const Ref<Node> made = tableViewItemObj->Instantiate(Child("Root/Scroll View/Viewport/Content"));
  return made->GetOrAdd<UIRewardCellTM>();
}

void UIMain::OnCellInit(TableView_TM::Cell cell, int index) {
  const Ref<UIRewardCellTM> row = cell.As<UIRewardCellTM>();
  if (!row) return;
  row->SetParentView(this);
  const int rows = static_cast<int>(rewardsList.size());
  // The title and the loop row have no sheet row behind them, so the cell gets a null one and goes
  // by its index.
  if (index == 0 || index > rows) return row->SetData(nullptr, index, GoldenPassScrollStatus::Normal, 0);
  const auto& config = rewardsList[index - 1];
  row->SetData(config, index, _scrollStatus, curShowLevel);
  // A reload hands the rows to the cells anew, so the guide's targets follow whichever cell shows level 0 now; the
  // cell that showed it may show another level, whose tap would claim nothing.
  if (config->Level == 0) row->RegisterGuide();
  // The cell is remembered while the opening replay runs; later reloads have nothing to select.
  if (_scrollStatus == GoldenPassScrollStatus::Normal) return;
  if (index == curShowLevel + 1) _enterSelectCellTM = row;
}

void UIMain::OnCellMove(TableView_TM::Cell, int) {
  _bubble.ListMoved(_tableViewTM->Scroll().Content()->AnchoredPosition().y);
}

// Runs after a claim. A loop claim moves CyclicPointRecord up by the points it cost, so at a need
// of 50 a counter of 70/50 drops to 20/50.
void UIMain::RefreshProgress(const BaseEvent&) {
  if (rewardsList.empty()) return;
  const auto& last = *rewardsList.back();
  if (Record().LastShowPoint() >= last.Point) {
    if (Record().CyclicPointRecord() == 0) Record().SetCyclicPointRecord(last.Point);
    const int need = std::max(Pass().NeedPoint(), 1);
    const int value = Record().LastShowPoint() - Record().CyclicPointRecord();
    ShowCounter(value, need);
    _slider->SetValue(std::min(static_cast<float>(value) / need, 1.f));
  }
  const int target = GetFirstShowIndex();
  // A guide points at a cell, so the list must not move under it.
  if (GuideShowing()) return;
  firstShowIndex = target;
  _tableViewTM->ScrollToTargetIndex(target, Ease::OutCirc, kScrollSeconds);
}

void UIMain::OnBuySuccess(const BaseEvent&) {
  // The golden slots change state with the purchase; the list stays where it is.
  _tableViewTM->ReloadData(TableView_TM::ReloadType::Keep);
  RefreshBuyGroup();
}

void UIMain::RefreshBuyGroup() { buyGroup->SetActive(!Pass().IsBuy() && Pass().IsOpen()); }

void UIMain::OnBuyClick() {
  if (isShowingProAni || !Pass().IsOpen() || GuideShowing()) return;
  UIBuyGoldenTicket::Open(nullptr);
}

void UIMain::OnCloseClick() {
  if (isShowingProAni) return;
  CloseWindowWithinUIMgr(true, true);
}

void UIMain::SetScrollEnabled() { _tableViewTM->SetScrollEnable(true); }

void UIMain::ShowBubble(Ref<Node> target) { _bubble.Show(std::move(target)); }

void UIMain::HideBubble() { _bubble.Hide(); }

void UIMain::Update() {
  if (stopUpdate) return;
  if (const int64_t left = Pass().GetActivityLeftTime(); left != 0) {
    _timeText->SetText(CommonUtils3::FormatPropItemTime(left, true));
    return;
  }
  _timeText->SetTerm("UI_bp_end");
  // The pass can't be bought in the reward time, so the offer goes as the text changes.
  buyGroup->SetActive(false);
  // The end is written once, and later frames have nothing to do.
  stopUpdate = true;
}

void UIHelp::Open() { UIManagerForRcOnly::Instance().OpenWindow<UIHelp>(kPath); }

void UIHelp::PrivateAwake() {
  OnClick("PiggyBankHelp/ButtonClose", Bind(this, &UIHelp::OnClose));
  HideItemBar();
}

void UIHelp::Update() { _countdown -= Time::DeltaTime(); }

void UIHelp::OnClose() {
  // Taps that come before the countdown has run out are ignored, so the help stays up for a moment
  // at least.
  if (_countdown <= 0) CloseWindowWithinUIMgr(true, true);
}

}  // namespace velmora::RcBattlePass
