/*
 * Draws the offer's window, its step cells and its home button, while the manager holds the
 * progress and pays the chests. Opening the window reads the current step, builds the cells along
 * a snake and starts the shuffle. A claim or a purchase is paid and saved first and animated
 * afterwards; _curRewardLine and _curPlayIndex keep pointing at the paid step until InitData runs
 * again, which the animations rely on. When an animation ends, RefreshRewaradState moves the
 * window on: the claimed cell hides, the rest slide one place, and the next shuffle is scheduled.
 * canClick and waitIapFinish lock the cells' buttons in between, until BackStats frees them.
 */
#include "liveops/endless/treasure_windows.h"

#include <fmt/format.h>

#include <limits>

#include "assets/resources_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/rewards/reward_preview_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scratch.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ads/ad_state_refresh_controller.h"
#include "shop/core/shop_model.h"
#include "storage/records/activities/offer_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/localization/text_shapes.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kCellLayout = "UI/Activities/EndlessTreasure/EndlessTreasureRewardCell";
constexpr auto kRewardCellLayout = "UI/Activities/EndlessTreasure/EndlessTreasureMainRewardCell";
constexpr auto kContent = "Root/Scroll/Viewport/Content";
constexpr auto kDisplay = "Root/RewardDisplay";
constexpr auto kTitle = "Root/TitleGroup/TitleText";
constexpr float kSlideSeconds = 0.5f;
// The first shuffle waits this long after Start; the scroll position to return to is also read
// only then.
constexpr float kStartDelay = 0.6f;
// Shorter than the slide of kSlideSeconds, so the next shuffle begins while the cells are still
// moving.
constexpr float kNextShuffleDelay = 0.3f;
constexpr float kBackStatsDelay = 1;
constexpr float kRise = 150;
constexpr float kBoxTipOffset = 30;
constexpr float kScrollResetSeconds = 0.5f;
constexpr float kPlateFlySeconds = 0.5f;

std::shared_ptr<Layout> Load(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

// Accepts a null node, so callers can pass the result of Find for parts that a layout may lack.
void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// The last part of a second and the end both read 00:00:00 as a time; past the end the window says that it has ended,
// so the end has a key of its own.
int64_t TreasureTimeKey(int64_t left) {
  // The smallest int64 serves as the key of the ended state, so the step from the last running
  // second to the end counts as a change and Update rewrites the text.
  return left > 0 ? CommonUtils::TimeTextKey(left) : std::numeric_limits<int64_t>::min();
}

}  // namespace

void EndlessTreasureMainRewardCell::Refresh(const ResData& reward) {
  OwnNode().Child<Image>("__Icon")->SetSprite(reward.GetIconSprite());
  OwnNode().Child<LocalizeTextMeshProUGUI>("__QuantityText")->SetText(reward.GetNumStr());
}

// Starts with arrows and free tag hidden, since the cell has no step yet. The buttons are bound
// once here, and their handlers check _window and _rewardLine, which Refresh fills in.
void EndlessTreasureRewardCellController::Awake() {
  Node& node = OwnNode();
  for (const char* arrow : {"Arrows/Left", "Arrows/Right", "Arrows/Bottom"}) Show(node.Find(arrow), false);
  Show(node.Find("Tags/Free"), false);
  node.Child<Button>("Buttons/FreeButton")
      ->onClick.Add(Bind(this, &EndlessTreasureRewardCellController::OnclickToReward));
  node.Child<Button>("Buttons/PriceButton")->onClick.Add(Bind(this, &EndlessTreasureRewardCellController::OnPayBox));
  node.Child<Button>("Reward/Box/BoxButton")
      ->onClick.Add(Bind(this, &EndlessTreasureRewardCellController::ShowBoxDetail));
}

// Binds the cell to a step and draws it. Returns true when the step is already claimed, in which
// case the cell has hidden itself and InitScrollView gives it no place in the snake. A null step
// returns false before anything is drawn.
bool EndlessTreasureRewardCellController::Refresh(const ActivityEndlessManager::Step& step, int index, bool isEnd,
                                                  int viewIndex, bool justBuy, EndlessTreasureMainController& window) {
  _window = &window;
  _rewardLine = step;
  _rewardLineIdx = index;
  _curScrollViewIndex = viewIndex;
  islastOne = isEnd;
  if (!step) return false;
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
  _areadyGeted = false;
  // The cell shows the chest named by Reward, while the claim pays by the step's id, so the two
  // must agree for the player to get what is drawn.
  _resDatas = manager.GetChestRewards(step->Reward);
  Node& node = OwnNode();
  Show(node.Child("Arrows"), !isEnd);
  RefreshState(false);
  // RefreshState has just drawn the tags with false; this second call applies justBuy, so that
  // after a claim the lock of the newly reached step plays its opening.
  RefreshTagState(justBuy);
  const bool box = manager.IsRewardLineBox(step->Id);
  Show(node.Child("Reward/Single"), !box);
  Show(node.Child("Reward/Box"), box);
  Show(node.Child("Reward/Box/BoxButton/Down"), true);
  Show(node.Child("Reward/Box/BoxButton/Up"), false);
  if (!box && !_resDatas.empty())
    node.Child<EndlessTreasureMainRewardCell>("Reward/Single")->Refresh(_resDatas.front());
  Show(node.Child("Tags/Free"), false);
  const auto current = manager.CurRewardLine();
  if (current && current->Id == step->Id) {
    if (const auto animator = Get<Animator>()) animator->TryPlay("loop");
  }
  if (box) {
    // A box starts with an empty list: the reward views are built by InitBoxShowRewardsOnCell when
    // the player opens it. BG and Arrow belong to the layout and have to stay.
    for (const Ref<Node>& child : node.Child("Reward/Box/RewardGroup")->Children()) {
      if (child->Name() != "BG" && child->Name() != "Arrow") child->Destroy();
    }
  }
  // InitScrollView has put this cell into _items already, so the hidden cells before it are moved
  // behind the active ones here.
  window.SetAllPos();
  // The real number of cells is not known while the list is being built. 8 selects the table
  // unchanged, and CheckNow passes the true count from the next frame on.
  DealWitchArrowNeedShow(8);
  // The saved index counts the claimed steps: with 3 saved, cells 0, 1 and 2 are claimed and cell
  // 3 is the current one.
  const bool claimed = index < manager.EndlessStorange().TreasureRewardLineIdx();
  SetActive(!claimed);
  return claimed;
}

// Towards the next cell of the snake, by the cell's place among the grid's children.
void EndlessTreasureRewardCellController::DealWitchArrowNeedShow(int count) {
  enum Arrow { kNone, kLeft, kRight, kBottom };
  // Indexed by the grid place from ViewIndex, not by the order of steps. The path visits places 0,
  // 1, 3, 2, 4, 5, 7, 6, so place 1 points down to 3, and 3 points left to 2. Places beyond the
  // table get no arrow.
  static constexpr Arrow kByViewIndex[] = {kRight, kBottom, kBottom, kLeft, kRight, kBottom, kBottom, kLeft, kBottom};
  Arrow arrow = kNone;
  if (!islastOne && _curScrollViewIndex >= 0 && _curScrollViewIndex < static_cast<int>(std::size(kByViewIndex))) {
    arrow = kByViewIndex[_curScrollViewIndex];
    // Outside a snake of six to eight cells the fifth and sixth places point the other way.
    if (count < 6 || count > 8) {
      if (_curScrollViewIndex == 4) arrow = kBottom;
      if (_curScrollViewIndex == 5) arrow = kRight;
    }
  }
  // Each arrow is switched only when it changes: this runs in every frame.
  Node& node = OwnNode();
  Show(node.Find("Arrows/Left"), arrow == kLeft);
  Show(node.Find("Arrows/Right"), arrow == kRight);
  Show(node.Find("Arrows/Bottom"), arrow == kBottom);
}

void EndlessTreasureRewardCellController::ResetAll(int activeCount) {
  // Cells are created in step order, but the second row of the snake runs from right to left. The
  // fourth visible cell has view index 2, and moving it to sibling 2 puts it in front of the
  // third, whose view index is 3. The places are absolute, so hidden cells must already be at the
  // end, which SetAllPos sees to.
  const int places[] = {activeCount == 6 ? 5 : 6, activeCount == 6 ? 4 : 5, 2};
  for (const int place : places) {
    if (_curScrollViewIndex == place) OwnNode().SetSiblingIndex(place);
  }
  DealWitchArrowNeedShow(activeCount);
}

void EndlessTreasureRewardCellController::OnBoxClick() {
  AudioManager::Instance().PlaySound("sfx_button_m");
  RewardPreviewController::ShowTip(
      {.rewards = _resDatas, .node = OwnNode().Child("Reward/Box"), .OffsetY = kBoxTipOffset});
}

void EndlessTreasureRewardCellController::AnimStep() {
  // The window is looked up by its path rather than through _window, so nothing happens when it is
  // not open.
  const auto window =
      UIManager::Instance().GetOpenedWindowByPath(ActivityEndlessManager::UIMain).As<EndlessTreasureMainController>();
  if (window) window->InitScrollView(true);
}

void EndlessTreasureRewardCellController::RefreshState(bool buy) {
  RefreshTagState(buy);
  const auto current = ActivityEndlessManager::Instance().CurRewardLine();
  // Steps are compared by id. A cell that has no step yet counts as not current and gets the
  // normal background.
  const bool isCurrent = current && _rewardLine && current->Id == _rewardLine->Id;
  Show(OwnNode().Child("Bg/Special"), isCurrent);
  Show(OwnNode().Child("Bg/Normal"), !isCurrent);
}

void EndlessTreasureRewardCellController::RefreshTagState(bool justBuy) {
  if (!_rewardLine) return;
  Node& node = OwnNode();
  // ShopId alone decides which button appears, so a box without a shop id gets the free button and
  // is claimed with a tap.
  const bool paid = _rewardLine->ShopId != 0;
  Show(node.Child("Buttons/PriceButton"), paid);
  Show(node.Child("Buttons/FreeButton"), !paid);
  if (paid) {
    node.Child<LocalizeTextMeshProUGUI>("Buttons/PriceButton/Text")
        ->SetText(ShopModel::Instance().GetPrice(_rewardLine->ShopId));
  }
  const int saved = ActivityEndlessManager::Instance().EndlessStorange().TreasureRewardLineIdx();
  const Ref<Node> lock = node.Child("Tags/Lock");
  lock->SetActive(true);
  if (const auto animator = lock->Get<Animator>()) {
    // With 2 saved, cell 3 plays Lock, while cell 2 plays open right after a claim and Idle
    // otherwise.
    animator->TryPlay(saved < _rewardLineIdx ? "Lock" : justBuy ? "open" : "Idle");
  }
  Show(node.Child("Tags/Finish"), false);
  Show(node.Child("Buttons"), true);
}

void EndlessTreasureRewardCellController::OnclickToReward() {
  // canClick and waitIapFinish block the whole window, while _areadyGeted blocks this cell alone
  // and lasts until its next Refresh, so a step cannot be claimed twice from one cell even after
  // the buttons are freed.
  if (!_window || !_window->canClick || _window->waitIapFinish || _areadyGeted || !_rewardLine) return;
  // Steps are taken in order: a cell beyond the saved index is still locked and ignores the tap.
  if (ActivityEndlessManager::Instance().EndlessStorange().TreasureRewardLineIdx() < _rewardLineIdx) return;
  // The claim's win sounds in the same frame, and would silence the click.
  AudioManager::Instance().PlaySound("sfx_button_m");
  // The locks are set before the claim starts. ScheduleBackStats lifts the window's lock once the
  // reward has landed.
  _window->canClick = false;
  _areadyGeted = true;
  _window->OnClickReward(_rewardLine);
  // With one cell left the window closes instead of playing the hide animation and sliding, so the
  // cell shrinks away by itself.
  if (_window->GetItemCount() == 1 && !ActivityEndlessManager::Instance().IsRewardLineBox(_rewardLine->Id)) {
    Tweens::Scale(this, 0.f, 0.2f);
  }
}

void EndlessTreasureRewardCellController::OnPayBox() {
  if (!_window || !_window->canClick || _areadyGeted || _window->waitIapFinish || !_rewardLine) return;
  if (ActivityEndlessManager::Instance().EndlessStorange().TreasureRewardLineIdx() < _rewardLineIdx) return;
  // Raised before the purchase starts, so that an outcome arriving during the call already finds
  // the window waiting and the check below can undo it.
  _window->waitIapFinish = true;
  // What the shop opens at once sounds of its own, and would silence the click.
  AudioManager::Instance().PlaySound("sfx_button_m");
  ShopModel& shop = ShopModel::Instance();
  shop.Purchase(_rewardLine->ShopId, std::nullopt, &OwnNode());
  // A purchase that the shop refuses at once (no connection, no products) raises nothing: free the buttons again.
  if (!shop.IsPaying() && _window && _window->waitIapFinish) _window->BackStats();
}

void EndlessTreasureRewardCellController::OnIapPayedSuccess() {
  // Marks the bought cell as taken, so that neither of its buttons starts another claim or
  // purchase.
  _areadyGeted = true;
  if (_window && _window->GetItemCount() == 1 && _rewardLine &&
      !ActivityEndlessManager::Instance().IsRewardLineBox(_rewardLine->Id)) {
    Tweens::Scale(this, 0.f, 0.2f);
  }
}

void EndlessTreasureRewardCellController::ShowBoxDetail() {
  // The list stays shut during a claim or a purchase, when the cells may be about to be rebuilt.
  if (!_window || !_window->canClick || _window->waitIapFinish || !_rewardLine) return;
  if (!ActivityEndlessManager::Instance().IsRewardLineBox(_rewardLine->Id)) return;
  _window->InitBoxShowRewardsOnCell(*OwnNode().Child("Reward/Box/RewardGroup"), _rewardLine->Id);
}

void EndlessTreasureRewardCellController::PlayHide(Action<> onEnd) {
  // onEnd carries the next part of the sequence: RefreshGetRewardFinishUI passes PlayScoll, which
  // rebuilds the cells only after this one has gone.
  StartRoutine(
      CommonUtils::PlayAnimation(Get<Animator>(), "EndlessTreasureRewardCell3_hide", "", std::move(onEnd), false));
}

Ref<Node> EndlessTreasureRewardCellController::GetFlyTarget() const {
  const Ref<Node> single = OwnNode().Child("Reward/Single");
  // Refresh shows exactly one of Single and Box, so the active one is what the player sees and
  // where the reward should land.
  return single->ActiveSelf() ? single : OwnNode().Child("Reward/Box");
}

Vec3 EndlessTreasureRewardCellController::GetIconPos() const {
  const Ref<Node> single = OwnNode().Find("Reward/Single");
  const Ref<Node> icon = single ? single->Find("__Icon") : nullptr;
  return icon ? icon->Position() : Vec3(0);
}

Vec2 EndlessTreasureMainController::SnakePosition(int place) {
  // Two cells a row, with y falling downwards and odd rows running backwards. Place 2 is row 1,
  // column 1, on the right; place 3 is row 1, column 0, on the left. This has to match ViewIndex,
  // since the grid and the manual slide draw the same snake.
  const int row = place / 2;
  const int column = row % 2 == 0 ? place % 2 : 1 - place % 2;
  return {193 + kCellWidth * static_cast<float>(column), -195 - kCellHeight * static_cast<float>(row)};
}

int EndlessTreasureMainController::ViewIndex(int place) {
  constexpr int kSwappedUpTo = 16;
  // Counting from 1, 3 and 4, 7 and 8, 11 and 12, 15 and 16 trade places.
  const int n = place + 1;
  int swapped = n;
  if (n <= kSwappedUpTo && n % 4 == 3) swapped = n + 1;
  if (n <= kSwappedUpTo && n % 4 == 0) swapped = n - 1;
  return swapped - 1;
}

void EndlessTreasureMainController::PrivateAwake() {
  _cellLayout = Load(kCellLayout);
  _rewardCellLayout = Load(kRewardCellLayout);
  _scroll = Find<ScrollView>("Root/Scroll");
  _content = Child(kContent);
  _temp = _content->Find("temp");
  // The title's bending stays off until the end of the first frame; UnbendTitleUntilNextFrame
  // turns it on.
  if (const auto bending = Find<TMTextWrap>(kTitle)) bending->SetEnabled(false);
  for (int plate = 0; plate < 3; ++plate) {
    const std::string path = fmt::format("Root/Lottery/Plate{}/RewardNode", plate + 1);
    _randomImageList[plate] = Child<Image>(path + "/Icon");
    // The home of each plate's reward node is recorded before any flight moves it;
    // MoveToTransformRewarded puts the node back there.
    _randomPosList[plate] = Child(path)->Position();
  }
  Show(Child(kDisplay), false);
  Show(Child("Root/FlyIcon"), false);
  Show(_temp, false);
  OnClick("Root/TopGroup/CloseButton", [this] { OnCloseClick(); });
  OnClick(std::string(kDisplay) + "/CloseButton", [this] { OnRestartClick(); });
  if (const auto adGroup = Find(std::string(kDisplay) + "/Confirm/AdGroup")) {
    AdStateRefreshController::Bind(adGroup.Get(), adGroup->Find("ButtonAdWatch").Get(),
                                   adGroup->Find("ButtonAdLoading").Get());
  }
  // A failed purchase has to free the buttons that OnPayBox locked.
  _listening.Add(EventEnum::OnIAPItemPaidFailed, Bind(this, &EndlessTreasureMainController::OnIAPItemPaidFailed));
}

void EndlessTreasureMainController::Start() {
  // PlayStartAni does nothing in another state, so this has to be set before the delayed start.
  _rdState = RandomState::Select;
  StartRoutine(StartAfterOpening());
}

Routine EndlessTreasureMainController::StartAfterOpening() {
  co_await Seconds(kStartDelay);
  // Kept as the position that ScrollReset returns to before a reward flies.
  if (_scroll) _curPos = _scroll->VerticalNormalizedPosition();
  PlayStartAni();
}

Routine EndlessTreasureMainController::UnbendTitleUntilNextFrame() {
  co_await EndOfFrame();
  if (const auto bending = Find<TMTextWrap>(kTitle)) bending->SetEnabled(true);
}

void EndlessTreasureMainController::OnOpenWindow(const Args&) {
  // Collects what is claimed during this opening; OnCloseWindow shows it, so leftovers from an
  // earlier opening must go.
  _resData.clear();
  canClick = true;
  waitIapFinish = false;
  // The order matters: InitData picks the current step, InitScrollView builds the cells, and
  // RefreshUI may then open a box bought earlier, for which it searches those cells.
  InitData();
  InitScrollView(false);
  RefreshUI();
  InitBoxShowRewards();
  GameBIManager::Instance().SendCommonOpsEvent(
      CommonOpsEventType::Endless, CommonOpsEventAction::Progress, _manager.ActivityId,
      {std::to_string(LevelGroupSystem::Instance().GetPassedLevelCount()), "enter_main"});
  StopRoutine(_textBending);
  _textBending = StartRoutine(UnbendTitleUntilNextFrame());
  // Stored together with the first text, so that Update writes again only when the displayed time
  // differs.
  _timerKey = TreasureTimeKey(_manager.GetActivityLeftTime());
  ShowTimeLeft();
}

// Past the offer's end, it says so rather than a time run out.
void EndlessTreasureMainController::ShowTimeLeft() {
  SetText("Root/TopGroup/TimeGroup/TimerText",
          _manager.GetActivityLeftTime() > 0 ? _manager.GetActivityLeftTimeString() : Localized("UI_bp_end"));
}

void EndlessTreasureMainController::OnCloseWindow(bool) {
  StopRoutine(_textBending);
  // A close can interrupt a flight that still holds the touches. The block sits on UIRoot, outside
  // this window, and would otherwise outlast it.
  if (_holdsTouches) HoldTouches(false);
  // Both delayed calls act on an open window, so they are dropped with it.
  _backStats.Kill();
  _nextShuffle.Kill();
  // What was claimed is in the wallet already: the window only shows it and lets it fly.
  if (!_resData.empty()) CommonGetRewardController::ShowUI(_resData, true);
}

// Nothing is built or formatted in an ordinary frame: the timer looks once a second, and writes only a text that
// has changed.
void EndlessTreasureMainController::Update() {
  // Runs before the early return below, because the cells' order has to be right in each frame and
  // not just once a second.
  CheckNow();
  _timer -= Time::DeltaTime();
  if (_timer > 0) return;
  _timer = 1;
  const int64_t key = TreasureTimeKey(_manager.GetActivityLeftTime());
  // Stores the new key and compares it with the old one in a single step; equal keys mean the same
  // text.
  if (std::exchange(_timerKey, key) == key) return;
  ShowTimeLeft();
}

void EndlessTreasureMainController::InitData() {
  // CurRewardLine is clamped, the saved index is not. After the last claim in a line of five,
  // _curPlayIndex is 5 while _curRewardLine is still the fifth step, so the index must not be used
  // to look up a step unchecked.
  _curRewardLine = _manager.CurRewardLine();
  _curPlayIndex = _manager.EndlessStorange().TreasureRewardLineIdx();
  if (_curRewardLine) _manager.ResetRandomLose(_curRewardLine->Id);
}

// The snake's grid places the cells while the window opens; after a claim the cells slide one place along the path by
// hand, the grid and the scrolling switched off, until a single cell is left.
void EndlessTreasureMainController::InitScrollView(bool refresh) {
  // The placeholder is part of the layout and is reused; the cells are made anew each time.
  for (const Ref<Node>& child : _content->Children()) {
    if (child != _temp) child->Destroy();
  }
  _items.clear();
  _activeItemCount = 0;
  const Ref<GridLayout> grid = _content->Get<GridLayout>();
  const Ref<ContentSizeFitter> fitter = _content->Get<ContentSizeFitter>();
  if (refresh) {
    // With the grid on, its arrangement would fight the positions that the slide sets by hand.
    if (grid) grid->SetEnabled(false);
    if (fitter) fitter->SetEnabled(false);
    if (_scroll) _scroll->SetEnabled(false);
  }
  const auto& steps = _manager.CurRewardLines();
  const int count = static_cast<int>(steps.size());
  Scratch<int> visible;
  for (int i = 0; i < count && _cellLayout; ++i) {
    const Ref<Node> node = _cellLayout->Instantiate(_content.Get());
    node->SetName(fmt::format("Step{}", i + 1));
    const auto cell = node->Add<EndlessTreasureRewardCellController>();
    // Added before Refresh, since Refresh calls SetAllPos, which walks _items. One cell is kept
    // for each step, claimed ones included, so an index into _items is also a step's index.
    _items.push_back(cell);
    // Places are counted from the first unclaimed step: with 3 saved, cells 0 to 2 hide and cell 3
    // takes place 0.
    const int place = static_cast<int>(visible->size());
    if (!cell->Refresh(steps[i], i, i == count - 1, ViewIndex(place), refresh, *this)) visible->push_back(i);
  }
  const int shown = static_cast<int>(visible->size());
  for (int p = 0; p < shown; ++p) {
    const Ref<EndlessTreasureRewardCellController>& cell = _items[(*visible)[p]];
    // Each cell starts one place further along and slides back: the cell for place 1 starts at
    // place 2 and moves left or right or up as the snake bends. The last step, when it is alone,
    // is left to the grid, which is switched on again below.
    if (refresh && !((*visible)[p] == count - 1 && shown == 1)) {
      cell->OwnNode().GetRect()->SetAnchoredPosition(SnakePosition(p + 1));
      Tweens::AnchorMove(cell, SnakePosition(p), kSlideSeconds);
    }
    ++_activeItemCount;
  }
  if (shown == 1) {
    if (grid) grid->SetEnabled(true);
    if (fitter) fitter->SetEnabled(true);
  }
  // The new cells have their box lists closed, so the toggle has to start from closed as well.
  _popboxDetail = false;
}

void EndlessTreasureMainController::SetAllPos() {
  if (!_content) return;
  // Active cells have to fill the first sibling places, because ResetAll and the placeholder use
  // absolute indices.
  if (_temp) _temp->SetAsLastSibling();
  for (const auto& cell : _items) {
    if (cell && !cell->OwnNode().ActiveSelf()) cell->OwnNode().SetAsLastSibling();
  }
}

// Every frame, since cells come and go: the cells' places among the grid's children, and the placeholder that fills
// the left place of a last row whose one cell sits on the right.
void EndlessTreasureMainController::CheckNow() {
  if (!_content) return;
  int shown = 0;
  // The placeholder is left out of the count, or its own visibility would change the number that
  // decides it.
  for (const Node* child : _content->ChildSpan()) {
    if (child->ActiveSelf() && child != _temp.Get()) ++shown;
  }
  // Hidden cells go to the end first; only then can ResetAll set its absolute places.
  SetAllPos();
  for (const auto& cell : _items) {
    if (cell) cell->ResetAll(shown);
  }
  if (!_temp) return;
  // With 3 cells the third belongs on the right of the second row, so the placeholder takes
  // sibling 2 and pushes it to 3. With 7 it takes sibling 6 in the same way. With 5 the last cell
  // sits on the left and needs no filler.
  const bool fills = shown == 3 || shown == 7;
  _temp->SetActive(fills);
  if (fills) {
    _temp->SetSiblingIndex(shown - 1);
  } else {
    _temp->SetAsLastSibling();
  }
}

void EndlessTreasureMainController::RefreshUI() {
  for (const auto& cell : _items) {
    if (cell) cell->RefreshState(false);
  }
  SetAllRewardImage();
  Show(Child(std::string(kDisplay) + "/Confirm/PriceButton"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/AdGroup"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/ConfirmButton"), false);
  // With the whole line claimed there is nothing left to shuffle, so the display and the plates'
  // icons are hidden.
  if (_manager.IsGetAllRewards()) {
    Show(Child(kDisplay), false);
    for (const auto& image : _randomImageList) Show(image ? Ref<Node>(&image->OwnNode()) : nullptr, false);
    return;
  }
  if (_curRewardLine && _curRewardLine->ShopId > 0) return RefreshIap();
  Log::Info("--> 无尽礼包：当前进度非宝箱~跳过 iap 补单检测");
  Show(Child(kDisplay), false);
  Show(Child(std::string(kDisplay) + "/Confirm/ConfirmButton"),
       _curRewardLine && !_manager.IsChestClaimed(_curRewardLine->Id));
}

// A box that was bought while nobody listened is opened now, once.
void EndlessTreasureMainController::RefreshIap() {
  Log::Info("--> 无尽礼包，iap检测");
  // Both conditions are needed: bought, and not yet opened. TryOpenChest marks the step claimed,
  // so a later RefreshUI does not open it again.
  if (!_curRewardLine || !_manager.IsIapChestPurchased(_curRewardLine->Id) ||
      _manager.IsChestClaimed(_curRewardLine->Id))
    return;
  Log::Info("--> 无尽礼包，当前进度index是宝箱,并且已经购买过，iap检测需要补单！");
  Node* cell = nullptr;
  // Takes the first visible box for the manager to notify; when none is found the chest is opened
  // without a cell.
  for (const auto& item : _items) {
    if (item && item->OwnNode().ActiveSelf() && item->Step() && _manager.IsRewardLineBox(item->Step()->Id)) {
      cell = &item->OwnNode();
      Log::Info("---> endless 无尽礼包：宝箱补单成功！物体名字：{}", cell->Name());
      break;
    }
  }
  _manager.TryOpenChest(_curRewardLine->Id, _resData, cell);
  OpenBox();
  ScheduleBackStats();
}

void EndlessTreasureMainController::SetAllRewardImage() {
  if (!_curRewardLine) return;
  const auto chest = _manager.GetChest(_curRewardLine->Reward);
  SpritePtr icon;
  // A single reward shows its own icon. Any other chest, or a single one with empty lists, falls
  // back to the box picture of the activity.
  if (chest && chest->Type == 1 && !chest->Rewards.empty() && !chest->RewardsCount.empty()) {
    const ResData single(chest->Rewards[0], chest->RewardsCount[0]);
    icon = single.GetIconSprite();
    Child<EndlessTreasureMainRewardCell>(std::string(kDisplay) + "/Single")->Refresh(single);
  } else if (const auto& config = _manager.CurActivity()) {
    icon = ResourcesManager::Instance().GetSpriteVariant(config->AtlasName, config->ImageName);
  }
  // All three plates get the same picture; which of them holds the prize is decided by
  // WinResultIndex.
  for (const auto& image : _randomImageList) {
    if (image) image->SetSprite(icon);
  }
}

// The display's views are kept from one step to the next: those that the current box does not fill are hidden, or
// an opening box would show what an earlier step held.
void EndlessTreasureMainController::InitBoxShowRewards() {
  if (!_curRewardLine || !_rewardCellLayout) return;
  const ResList rewards = _manager.GetChestRewards(_curRewardLine->Id);
  const Ref<Node> group = Child(std::string(kDisplay) + "/Box/RewardGroup");
  for (size_t i = 0; i < rewards.size(); ++i) {
    // The pool only grows. After a box of four rewards, a box of two reuses views 0 and 1, and the
    // loop below hides 2 and 3.
    if (i >= _rewardCells.size()) {
      _rewardCells.push_back(_rewardCellLayout->Instantiate(group.Get())->Add<EndlessTreasureMainRewardCell>());
    }
    if (_rewardCells[i]) _rewardCells[i]->Refresh(rewards[i]);
  }
  for (size_t i = 0; i < _rewardCells.size(); ++i) {
    if (_rewardCells[i]) _rewardCells[i]->SetActive(i < rewards.size());
  }
}

// A cell's list is made anew at each opening and is none of the display's views, which stay where they are.
void EndlessTreasureMainController::InitBoxShowRewardsOnCell(Node& group, int id) {
  for (const Ref<Node>& child : group.Children()) {
    if (child->Name() != "BG" && child->Name() != "Arrow") child->Destroy();
  }
  // The exchange returns the old state: if the list was open, this tap closes it and stops here.
  // The flag belongs to the window, not to a cell.
  if (std::exchange(_popboxDetail, !_popboxDetail)) {
    group.SetActive(false);
    return;
  }
  group.SetActive(true);
  if (!_rewardCellLayout) return;
  for (const ResData& reward : _manager.GetChestRewards(id)) {
    _rewardCellLayout->Instantiate(&group)->Add<EndlessTreasureMainRewardCell>()->Refresh(reward);
  }
}

// The prize is placed when the shuffle starts, before the player does anything.
void EndlessTreasureMainController::PlayStartAni() {
  // The step must be unclaimed, because after the last claim the clamped current step is one that
  // has already been paid.
  if (_rdState != RandomState::Select || !_curRewardLine || _manager.IsChestClaimed(_curRewardLine->Id) ||
      _manager.IsGetAllRewards()) {
    return;
  }
  AudioManager::Instance().PlaySound("sfx_endless_shuffle");
  for (const auto& image : _randomImageList) Show(image ? Ref<Node>(&image->OwnNode()) : nullptr, false);
  // Two separate draws: this plate merely shows the prize before the spin, while WinResultIndex is
  // the plate that reveals it on the claim.
  const int plate = Random::Range(0, 3);
  _manager.WinResultIndex = Random::Range(0, 3);
  StartRoutine(Shuffle(plate));
}

void EndlessTreasureMainController::RePlayStartAnimation() {
  AudioManager::Instance().PlaySound("sfx_endless_shuffle");
  for (const auto& image : _randomImageList) Show(image ? Ref<Node>(&image->OwnNode()) : nullptr, false);
  _manager.WinResultIndex = Random::Range(0, 3);
  StartRoutine(Respin());
}

Routine EndlessTreasureMainController::Respin() {
  co_await CommonUtils::PlayAnimation(Child<Animator>("Root/Lottery"), "spin", "", nullptr, false);
  _rdState = RandomState::DoSpinEnd;
}

Routine EndlessTreasureMainController::Shuffle(int plate) {
  const Ref<Animator> lottery = Child<Animator>("Root/Lottery");
  // The prize is shown on one plate during its start animation and hidden before the spin. Plate 1
  // plays fly2_start, since the animations count from 1.
  if (_randomImageList[plate]) _randomImageList[plate]->OwnNode().SetActive(true);
  const std::string start = fmt::format("fly{}_start", plate + 1);
  co_await CommonUtils::PlayAnimation(lottery, start, "", nullptr, false);
  if (_randomImageList[plate]) _randomImageList[plate]->OwnNode().SetActive(false);
  co_await CommonUtils::PlayAnimation(lottery, "spin", "", nullptr, 0.725f, false);
  _rdState = RandomState::DoSpinEnd;
}

void EndlessTreasureMainController::OnClickReward(const ActivityEndlessManager::Step& step) {
  if (!step) return;
  // The win is recorded and the chest paid before anything flies, so closing the window during the
  // animation costs the player nothing.
  _manager.HandlePlayWin(step->Id);
  // WinResultIndex is a public field of the manager, so it is kept within the three plates before
  // it indexes them.
  const int winner = std::clamp(_manager.WinResultIndex, 0, 2);
  Ref<Node> plateIcon = _randomImageList[winner] ? Ref<Node>(&_randomImageList[winner]->OwnNode()) : nullptr;
  Show(plateIcon, true);
  // The single reward and the buttons of the display.
  Show(Child(std::string(kDisplay) + "/Confirm"), false);
  Ref<EndlessTreasureRewardCellController> cell;
  for (const auto& item : _items) {
    // _curPlayIndex still names the step being claimed, as InitData has not run since; the saved
    // index moves on in TryOpenChest below.
    if (item && item->Index() == _curPlayIndex) cell = item;
  }
  _manager.TryOpenChest(step->Id, _resData, nullptr);
  Show(plateIcon, false);
  const Vec3 from = cell ? cell->GetIconPos() : Vec3(0);
  const Ref<Node> target = cell ? cell->GetFlyTarget() : nullptr;
  ShowSingleAnim(from, Guard(this, [this, winner, target] {
                   // Closed meanwhile, the window has no flight to show, and would never give the touches back that
                   // the flight holds.
                   if (!IsWindowOpened()) return;
                   if (_randomImageList[winner]) _randomImageList[winner]->OwnNode().SetActive(true);
                   StartRoutine(MoveToTransformRewarded(winner, target));
                 }));
  AudioManager::Instance().PlaySound("sfx_endless_win");
  if (_manager.IsFirstFreeReward(step->Id)) {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventEndlesstreasureReward1Click, TodayText());
  }
}

void EndlessTreasureMainController::ShowSingleAnim(Vec3 from, Action<> then) {
  const Ref<Node> fly = Find("Root/FlyIcon");
  // Without the flying icon the sequence still has to go on, or the buttons would stay locked.
  if (!fly) return then();
  if (_curRewardLine) {
    const ResList rewards = _manager.GetChestRewards(_curRewardLine->Id);
    if (!rewards.empty()) fly->Child<EndlessTreasureMainRewardCell>("Cell")->Refresh(rewards.front());
  }
  fly->SetPosition(from);
  fly->SetActive(true);
  const Ref<CanvasGroup> fade = fly->GetOrAdd<CanvasGroup>();
  fade->SetAlpha(1);
  // The rise takes one second. The fade waits half a second and lasts another half, so both finish
  // together and then the next part runs.
  Tweens::LocalMove(fly, fly->LocalPosition() + Vec3(0, kRise, 0), 1);
  Tweens::Float(1, 0, 0.5f,
                [fade](float alpha) {
                  if (fade) fade->SetAlpha(alpha);
                })
      .SetDelay(0.5f)
      .OnComplete([fly, then = std::move(then)] {
        if (fly) fly->SetActive(false);
        then();
      });
}

// The scroll goes back to where it stood before the claim, then the plate's reward flies into its cell along a curve.
// Touches come back as soon as it flies; the buttons wait for BackStats.
Routine EndlessTreasureMainController::MoveToTransformRewarded(int winner, Ref<Node> target) {
  const Ref<Node> node = Child(fmt::format("Root/Lottery/Plate{}/RewardNode", winner + 1));
  HoldTouches(true);
  co_await ScrollReset(kScrollResetSeconds);
  const Vec3 start = node->Position();
  // Read only after the scroll has settled, because the target cell moves with the content while
  // the plate does not.
  const Vec3 end = target ? target->Position() : start;
  // The bend lies between a third and a half of the way across: from x 0 to x 6 it falls between 2
  // and 3, lifted by 0.5 to 1.5 above the start.
  const Vec3 middle(start.x + Random::Range((end.x - start.x) / 3, (end.x - start.x) / 2),
                    start.y + Random::Range(0.5f, 1.5f), 0);
  Tweens::Path(node, {start, middle, end}, kPlateFlySeconds, PathType::CatmullRom)
      .SetEase(Ease::InQuart)
      .OnComplete(Guard(this, [this, node, winner] {
        // The node goes home before the next shuffle uses the plate again, and its icon is hidden
        // until then.
        node->SetPosition(_randomPosList[winner]);
        if (_randomImageList[winner]) _randomImageList[winner]->OwnNode().SetActive(false);
        RefreshRewaradState(true);
        ScheduleBackStats();
      }));
  HoldTouches(false);
}

void EndlessTreasureMainController::HoldTouches(bool hold) {
  // Remembers that this window owns a block, so that OnCloseWindow returns it only when one is
  // held. Each true has to be followed by one false.
  _holdsTouches = hold;
  if (hold) {
    UIRoot::Instance().AddTouchBlock();
  } else {
    UIRoot::Instance().RemoveTouchBlock();
  }
}

Routine EndlessTreasureMainController::ScrollReset(float duration) {
  if (!_scroll) co_return;
  const float from = _scroll->VerticalNormalizedPosition();
  float elapsed = 0;
  // Skipped when the scroll already stands within 0.001 of its goal. Otherwise it moves evenly:
  // from 0.2 to 1, half the duration gives 0.6.
  while (elapsed < duration && std::abs(_scroll->VerticalNormalizedPosition() - _curPos) > 0.001f) {
    elapsed = std::min(elapsed + Time::DeltaTime(), duration);
    _scroll->SetVerticalNormalizedPosition(from + (_curPos - from) * elapsed / duration);
    co_await NextFrame();
  }
  // Sets the exact position, whichever condition ended the loop.
  _scroll->SetVerticalNormalizedPosition(_curPos);
}

void EndlessTreasureMainController::OnIapPaid(Node* buyingCell) {
  if (!_curRewardLine) return;
  Log::Info("---> endless 无尽礼包：宝箱支付成功！物体名字：{}", buyingCell ? buyingCell->Name() : "");
  // Pays the current step first; the opening animation that follows only shows what is already
  // saved.
  _manager.TryOpenChest(_curRewardLine->Id, _resData, buyingCell);
  OpenBox();
  ScheduleBackStats();
}

void EndlessTreasureMainController::OpenBox() {
  const Ref<Node> display = Child(kDisplay);
  display->SetActive(true);
  Show(display->Child("Box"), true);
  Show(display->Child("Single"), false);
  // Captured by value below, since the callbacks run later and must show the box that was opened.
  const ResList rewards = _curRewardLine ? _manager.GetChestRewards(_curRewardLine->Id) : ResList();
  StartRoutine(CommonUtils::PlayAnimation(display->Get<Animator>(), "openBox", "",
                                          Guard(this,
                                                [this, rewards] {
                                                  Show(Child(kDisplay), false);
                                                  // The reward window comes after the box animation,
                                                  // and closing it leads to FlyBoxReward, which moves
                                                  // the line on.
                                                  const auto window = CommonGetRewardController::Show(
                                                      rewards, true,
                                                      Guard(this, [this] { StartRoutine(FlyBoxReward()); }));
                                                  if (window) {
                                                    window->SetTitle("");
                                                    window->SetButtonText("UI_button_taptocontinue");
                                                  }
                                                }),
                                          false));
}

Routine EndlessTreasureMainController::FlyBoxReward() {
  constexpr float kSettleSeconds = 0.1f;
  HoldTouches(true);
  co_await ScrollReset(kScrollResetSeconds);
  Show(Child(kDisplay), false);
  const size_t rewards = _curRewardLine ? _manager.GetChestRewards(_curRewardLine->Id).size() : 0;
  // Waits one frame for each reward, then a short pause: a box of five waits five frames plus 0.1
  // seconds.
  for (size_t i = 0; i < rewards; ++i) co_await NextFrame();
  co_await Seconds(kSettleSeconds);
  // The line moves on before the touches come back, so the opened box cannot be tapped in between.
  RefreshRewaradState(true);
  HoldTouches(false);
}

void EndlessTreasureMainController::RefreshRewaradState(bool win) {
  Show(Child(std::string(kDisplay) + "/Confirm/PriceButton"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/ConfirmButton"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/AdGroup"), false);
  Show(Child(kDisplay), false);
  // Puts the state back to Select, without which PlayStartAni would refuse the next shuffle.
  _rdState = RandomState::Select;
  if (!win) {
    // Without a win the step stays the same: the window is redrawn and its shuffle starts over.
    RefreshUI();
    return PlayStartAni();
  }
  RefreshGetRewardFinishUI();
  // Must follow the call above, where InitData picks the new step whose rewards the display is to
  // hold.
  InitBoxShowRewards();
}

void EndlessTreasureMainController::RefreshGetRewardFinishUI() {
  // _activeItemCount dates from before the claim, so 1 means that the last step has just been
  // taken. Closing then shows the collected rewards.
  if (_activeItemCount < 2) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  for (const auto& cell : _items) {
    if (cell) cell->RefreshTagState(false);
  }
  InitData();
  Show(Child(std::string(kDisplay) + "/Box"), _curRewardLine && _manager.IsRewardLineBox(_curRewardLine->Id));
  if (_curRewardLine && _manager.IsChestClaimed(_curRewardLine->Id)) return;
  // InitData has moved _curPlayIndex to the next step, so the cell just claimed is the one before
  // it: with 3 saved, cell 2 hides, and PlayScoll follows when it is gone.
  const int claimed = std::max(_curPlayIndex - 1, 0);
  if (claimed < static_cast<int>(_items.size()) && _items[claimed]) {
    return _items[claimed]->PlayHide(Guard(this, [this] { PlayScoll(); }));
  }
  PlayScoll();
}

void EndlessTreasureMainController::PlayScoll() {
  // The position is noted before the cells are rebuilt, so that the next ScrollReset returns to
  // where the player left it.
  if (_scroll) _curPos = _scroll->VerticalNormalizedPosition();
  RefreshUI();
  for (const auto& cell : _items) {
    if (cell) cell->RefreshState(true);
  }
  InitScrollView(true);
  // The handle is kept so that closing the window can cancel the shuffle.
  _nextShuffle = Tweens::DelayedCall(kNextShuffleDelay, Guard(this, [this] { PlayStartAni(); }));
}

void EndlessTreasureMainController::BackStats() {
  canClick = true;
  waitIapFinish = false;
}

void EndlessTreasureMainController::ScheduleBackStats() {
  // Cancels an earlier call, so that one pending call remains and the full second counts from the
  // latest event.
  _backStats.Kill();
  _backStats = Tweens::DelayedCall(kBackStatsDelay, Guard(this, [this] { BackStats(); }));
}

void EndlessTreasureMainController::OnIAPItemPaidFailed() { ScheduleBackStats(); }

void EndlessTreasureMainController::OnCloseClick() { CloseWindowWithinUIMgr(true); }

// Starts the same step's shuffle again; nothing is claimed.
void EndlessTreasureMainController::OnRestartClick() { RefreshRewaradState(false); }

Ref<Component> EndlessTreasureButtonController::CreateHomeUI(Node* parent) {
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
  // No entry is built while the activity is closed. Once built it starts hidden, and UpdateUI
  // decides whether it shows.
  if (!manager.IsActivityOpened() || !parent) return nullptr;
  const auto layout = Load(ActivityEndlessManager::UIHomeBtn);
  if (!layout) return nullptr;
  const Ref<EndlessTreasureButtonController> entry =
      layout->Instantiate(parent)->Add<EndlessTreasureButtonController>();
  entry->UpdateUI();
  return entry;
}

void EndlessTreasureButtonController::Awake() {
  Aux_ItemBase::Awake();
  rightAuxItemBaseSortType = RightAuxItemBaseSortType::EndlessTreasure;
  _tipsObj = OwnNode().Find("Root/__Reminder");
  // The trailing space is part of the name being looked up and has to match the layout; without a
  // match the button simply shows no time.
  if (const Ref<Node> timer = OwnNode().Find("Root/TimeGroup/__TimerText ")) {
    _timerText = timer->Get<LocalizeTextMeshProUGUI>();
  }
  SetActive(false);
  Show(_tipsObj, false);
}

void EndlessTreasureButtonController::UpdateUI() {
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
  const bool show = manager.IsEnable();
  SetActive(show);
  if (!show) return;
  // The old loop is stopped first, or each call would add another one writing to the same text.
  StopRoutine(_updateTimer);
  _updateTimer = StartRoutine(UpdateTimer());
  // The flag is set on the first showing, so later refreshes do not report the entry again.
  if (!std::exchange(gHasSendBi, true)) {
    GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::Endless, CommonOpsEventAction::ShowEntry,
                                                 manager.ActivityId, {"icon"});
  }
}

Routine EndlessTreasureButtonController::UpdateTimer() {
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
  while (true) {
    // Checked again each second, so the button follows the offer's state without waiting for
    // another UpdateUI.
    SetActive(manager.IsEnable());
    if (_timerText) _timerText->SetText(manager.GetActivityLeftTimeString());
    co_await Seconds(1);
  }
}

void EndlessTreasureButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  // Passes false because the player asked for the window; it is not a pop-up.
  ActivityEndlessManager::Instance().OpenMainUI(false);
}

}  // namespace velmora
