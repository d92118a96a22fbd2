#include "liveops/endless/treasure_windows.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_animation.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "shop/shop_model.h"
#include "storage/records/activities/offer_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kCellLayout = "UI/Activities/EndlessTreasure/EndlessTreasureRewardCell";
constexpr auto kRewardCellLayout = "UI/Activities/EndlessTreasure/EndlessTreasureMainRewardCell";
constexpr auto kContent = "Root/Scroll/Viewport/Content";
constexpr auto kDisplay = "Root/RewardDisplay";
constexpr float kSlideSeconds = 0.5f;
constexpr float kStartDelay = 0.6f;
constexpr float kNextShuffleDelay = 0.3f;
constexpr float kBackStatsDelay = 1;
constexpr float kRise = 150;

std::shared_ptr<Layout> Load(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void EndlessTreasureMainRewardCell::Refresh(const ResData& reward) {
  OwnNode().Child<Image>("__Icon")->SetSprite(reward.GetIconSprite());
  OwnNode().Child<LocalizeTextMeshProUGUI>("__QuantityText")->SetText(reward.GetNumStr());
}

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

bool EndlessTreasureRewardCellController::Refresh(const ActivityEndlessManager::Step& step, int index, bool isEnd,
                                                  int place, bool justBuy, EndlessTreasureMainController& window) {
  _window = &window;
  _rewardLine = step;
  _rewardLineIdx = index;
  if (!step) return false;
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
  _areadyGeted = false;
  _resDatas = manager.GetChestRewards(step->Reward);
  Node& node = OwnNode();
  Show(node.Child("Arrows"), !isEnd);
  RefreshState(false);
  RefreshTagState(justBuy);
  const bool box = manager.IsRewardLineBox(step->Id);
  Show(node.Child("Reward/Single"), !box);
  Show(node.Child("Reward/Box"), box);
  Show(node.Child("Reward/Box/BoxButton/Down"), true);
  Show(node.Child("Reward/Box/BoxButton/Up"), false);
  Show(node.Child("Reward/Box/RewardGroup"), false);
  if (!box && !_resDatas.empty())
    node.Child<EndlessTreasureMainRewardCell>("Reward/Single")->Refresh(_resDatas.front());
  const auto current = manager.CurRewardLine();
  if (current && current->Id == step->Id) {
    if (const auto animator = Get<Animator>()) animator->TryPlay("loop");
  }
  ShowArrow(place, isEnd);
  const bool claimed = index < manager.EndlessStorange().TreasureRewardLineIdx();
  SetActive(!claimed);
  return claimed;
}

// Towards the next place of the snake: sideways along a row, down at its end.
void EndlessTreasureRewardCellController::ShowArrow(int place, bool isEnd) {
  Node& node = OwnNode();
  for (const char* arrow : {"Arrows/Left", "Arrows/Right", "Arrows/Bottom"}) Show(node.Find(arrow), false);
  if (isEnd) return;
  const bool rowEnds = place % 2 == 1;
  const bool leftToRight = (place / 2) % 2 == 0;
  Show(node.Find(rowEnds ? "Arrows/Bottom" : leftToRight ? "Arrows/Right" : "Arrows/Left"), true);
}

void EndlessTreasureRewardCellController::RefreshState(bool buy) {
  RefreshTagState(buy);
  const auto current = ActivityEndlessManager::Instance().CurRewardLine();
  const bool isCurrent = current && _rewardLine && current->Id == _rewardLine->Id;
  Show(OwnNode().Child("Bg/Special"), isCurrent);
  Show(OwnNode().Child("Bg/Normal"), !isCurrent);
}

void EndlessTreasureRewardCellController::RefreshTagState(bool justBuy) {
  if (!_rewardLine) return;
  Node& node = OwnNode();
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
    animator->TryPlay(saved < _rewardLineIdx ? "Lock" : justBuy ? "open" : "Idle");
  }
  Show(node.Child("Tags/Finish"), false);
  Show(node.Child("Buttons"), true);
}

void EndlessTreasureRewardCellController::OnclickToReward() {
  if (!_window || !_window->canClick || _window->waitIapFinish || _areadyGeted || !_rewardLine) return;
  if (ActivityEndlessManager::Instance().EndlessStorange().TreasureRewardLineIdx() < _rewardLineIdx) return;
  _window->canClick = false;
  _areadyGeted = true;
  _window->OnClickReward(_rewardLine);
  if (_window->GetItemCount() == 1 && !ActivityEndlessManager::Instance().IsRewardLineBox(_rewardLine->Id)) {
    Tweens::Scale(this, 0.f, 0.2f);
  }
}

void EndlessTreasureRewardCellController::OnPayBox() {
  if (!_window || !_window->canClick || _areadyGeted || _window->waitIapFinish || !_rewardLine) return;
  if (ActivityEndlessManager::Instance().EndlessStorange().TreasureRewardLineIdx() < _rewardLineIdx) return;
  _window->waitIapFinish = true;
  ShopModel& shop = ShopModel::Instance();
  shop.Purchase(_rewardLine->ShopId, std::nullopt, &OwnNode());
  // A purchase that the shop refuses at once (no connection, no products) raises nothing: free the buttons again.
  if (!shop.IsPaying() && _window && _window->waitIapFinish) _window->BackStats();
}

void EndlessTreasureRewardCellController::OnIapPayedSuccess() {
  _areadyGeted = true;
  if (_window && _window->GetItemCount() == 1 && _rewardLine &&
      !ActivityEndlessManager::Instance().IsRewardLineBox(_rewardLine->Id)) {
    Tweens::Scale(this, 0.f, 0.2f);
  }
}

void EndlessTreasureRewardCellController::ShowBoxDetail() {
  if (!_window || !_window->canClick || _window->waitIapFinish || !_rewardLine) return;
  if (!ActivityEndlessManager::Instance().IsRewardLineBox(_rewardLine->Id)) return;
  _window->InitBoxShowRewardsOnCell(*OwnNode().Child("Reward/Box/RewardGroup"), _rewardLine->Id);
}

void EndlessTreasureRewardCellController::PlayHide(Action<> onEnd) {
  StartRoutine(
      CommonUtils::PlayAnimation(Get<Animator>(), "EndlessTreasureRewardCell3_hide", "", std::move(onEnd), false));
}

Ref<Node> EndlessTreasureRewardCellController::GetFlyTarget() const {
  const Ref<Node> single = OwnNode().Child("Reward/Single");
  return single->ActiveSelf() ? single : OwnNode().Child("Reward/Box");
}

Vec3 EndlessTreasureRewardCellController::GetIconPos() const {
  const Ref<Node> icon = OwnNode().Find("Reward/Single/__Icon");
  return icon ? icon->Position() : Vec3(0);
}

Vec2 EndlessTreasureMainController::SnakePosition(int place) {
  const int row = place / 2;
  const int column = row % 2 == 0 ? place % 2 : 1 - place % 2;
  return {193 + kCellWidth * static_cast<float>(column), -195 - kCellHeight * static_cast<float>(row)};
}

void EndlessTreasureMainController::PrivateAwake() {
  _cellLayout = Load(kCellLayout);
  _rewardCellLayout = Load(kRewardCellLayout);
  for (int plate = 0; plate < 3; ++plate) {
    const std::string path = fmt::format("Root/Lottery/Plate{}/RewardNode", plate + 1);
    _randomImageList[plate] = Child<Image>(path + "/Icon");
    _randomPosList[plate] = Child(path)->Position();
  }
  Show(Child(kDisplay), false);
  Show(Child("Root/FlyIcon"), false);
  OnClick("Root/TopGroup/CloseButton", [this] { OnCloseClick(); });
  OnClick(std::string(kDisplay) + "/CloseButton", [this] { OnRestartClick(); });
  EventDispatcher::Instance().AddEventListener(EventEnum::OnIAPItemPaidFailed,
                                               Bind(this, &EndlessTreasureMainController::OnIAPItemPaidFailed));
  _listening = true;
}

void EndlessTreasureMainController::Start() {
  _rdState = RandomState::Select;
  _backStats = Tweens::DelayedCall(kStartDelay, Guard(this, [this] { PlayStartAni(); }));
}

void EndlessTreasureMainController::OnOpenWindow(const Args&) {
  _resData.clear();
  canClick = true;
  waitIapFinish = false;
  InitData();
  InitScrollView(false);
  RefreshUI();
  InitBoxShowRewards();
  GameBIManager::Instance().SendCommonOpsEvent(
      CommonOpsEventType::Endless, CommonOpsEventAction::Progress, _manager.ActivityId,
      {std::to_string(LevelGroupSystem::Instance().GetPassedLevelCount()), "enter_main"});
  SetText("Root/TopGroup/TimeGroup/TimerText", _manager.GetActivityLeftTimeString());
}

void EndlessTreasureMainController::OnCloseWindow(bool) {
  if (std::exchange(_listening, false)) {
    EventDispatcher::Instance().RemoveEventListener(EventEnum::OnIAPItemPaidFailed,
                                                    Bind(this, &EndlessTreasureMainController::OnIAPItemPaidFailed));
  }
  _backStats.Kill();
  // What was claimed is in the wallet already: the window only shows it and lets it fly.
  if (!_resData.empty()) CommonGetRewardController::ShowUI(_resData, true);
}

// Nothing is built or formatted in an ordinary frame; the timer's text changes once a second.
void EndlessTreasureMainController::Update() {
  _timer -= Time::DeltaTime();
  if (_timer > 0) return;
  _timer = 1;
  SetText("Root/TopGroup/TimeGroup/TimerText", _manager.GetActivityLeftTimeString());
}

void EndlessTreasureMainController::InitData() {
  _curRewardLine = _manager.CurRewardLine();
  _curPlayIndex = _manager.EndlessStorange().TreasureRewardLineIdx();
  if (_curRewardLine) _manager.ResetRandomLose(_curRewardLine->Id);
}

void EndlessTreasureMainController::InitScrollView(bool refresh) {
  const Ref<Node> content = Child(kContent);
  content->DestroyChildren();
  _items.clear();
  _activeItemCount = 0;
  const auto& steps = _manager.CurRewardLines();
  int place = 0;
  std::vector<int> visible;
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    if (!_cellLayout) break;
    const Ref<Node> node = _cellLayout->Instantiate(content.Get());
    node->SetName(fmt::format("Step{}", i + 1));
    const auto cell = node->Add<EndlessTreasureRewardCellController>();
    _items.push_back(cell);
    const bool isEnd = i == static_cast<int>(steps.size()) - 1;
    if (!cell->Refresh(steps[i], i, isEnd, place, refresh, *this)) {
      visible.push_back(i);
      ++place;
    }
  }
  for (int p = 0; p < static_cast<int>(visible.size()); ++p) {
    RectTransform& rect = *_items[visible[p]]->OwnNode().GetRect();
    const Vec2 target = SnakePosition(p);
    const bool slides = refresh && !(visible.size() == 1);
    rect.SetAnchoredPosition(slides ? SnakePosition(p + 1) : target);
    if (slides) Tweens::AnchorMove(_items[visible[p]], target, kSlideSeconds);
    ++_activeItemCount;
  }
  const int rows = (_activeItemCount + 1) / 2;
  content->GetRect()->SetSizeDelta({2 * kCellWidth, kCellHeight * static_cast<float>(std::max(rows, 1)) + 90});
  _popboxDetail = false;
}

void EndlessTreasureMainController::RefreshUI() {
  for (const auto& cell : _items) {
    if (cell) cell->RefreshState(false);
  }
  SetAllRewardImage();
  Show(Child(std::string(kDisplay) + "/Confirm/PriceButton"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/AdGroup"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/ConfirmButton"), false);
  if (_manager.IsGetAllRewards()) {
    Show(Child(kDisplay), false);
    for (const auto& image : _randomImageList) Show(image ? Ref<Node>(&image->OwnNode()) : nullptr, false);
    return;
  }
  if (_curRewardLine && _curRewardLine->ShopId > 0) return RefreshIap();
  Show(Child(kDisplay), false);
}

// A box that was bought while nobody listened is opened now, once.
void EndlessTreasureMainController::RefreshIap() {
  if (!_curRewardLine || !_manager.IsIapChestPurchased(_curRewardLine->Id) ||
      _manager.IsChestClaimed(_curRewardLine->Id))
    return;
  Node* cell = nullptr;
  for (const auto& item : _items) {
    if (item && item->OwnNode().ActiveSelf() && item->Step() && _manager.IsRewardLineBox(item->Step()->Id)) {
      cell = &item->OwnNode();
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
  if (chest && chest->Type == 1 && !chest->Rewards.empty() && !chest->RewardsCount.empty()) {
    const ResData single(chest->Rewards[0], chest->RewardsCount[0]);
    icon = single.GetIconSprite();
    Child<EndlessTreasureMainRewardCell>(std::string(kDisplay) + "/Single")->Refresh(single);
  } else if (const auto& config = _manager.CurActivity()) {
    icon = ResourcesManager::Instance().GetSpriteVariant(config->AtlasName, config->ImageName);
  }
  for (const auto& image : _randomImageList) {
    if (image) image->SetSprite(icon);
  }
}

void EndlessTreasureMainController::InitBoxShowRewards() {
  if (!_curRewardLine || !_rewardCellLayout) return;
  const ResList rewards = _manager.GetChestRewards(_curRewardLine->Id);
  const Ref<Node> group = Child(std::string(kDisplay) + "/Box/RewardGroup");
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (i >= _rewardCells.size()) {
      _rewardCells.push_back(_rewardCellLayout->Instantiate(group.Get())->Add<EndlessTreasureMainRewardCell>());
    }
    if (_rewardCells[i]) _rewardCells[i]->Refresh(rewards[i]);
  }
}

void EndlessTreasureMainController::InitBoxShowRewardsOnCell(Node& group, int id) {
  for (const Ref<Node>& child : group.Children()) {
    if (child->Name() != "BG" && child->Name() != "Arrow") child->Destroy();
  }
  _rewardCells.clear();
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
  if (_rdState != RandomState::Select || !_curRewardLine || _manager.IsChestClaimed(_curRewardLine->Id) ||
      _manager.IsGetAllRewards()) {
    return;
  }
  AudioManager::Instance().PlaySound("sfx_endless_shuffle");
  for (const auto& image : _randomImageList) Show(image ? Ref<Node>(&image->OwnNode()) : nullptr, false);
  const int plate = Random::Range(0, 3);
  _manager.WinResultIndex = Random::Range(0, 3);
  StartRoutine(Shuffle(plate));
}

Routine EndlessTreasureMainController::Shuffle(int plate) {
  const Ref<Animator> lottery = Child<Animator>("Root/Lottery");
  if (_randomImageList[plate]) _randomImageList[plate]->OwnNode().SetActive(true);
  const std::string start = fmt::format("fly{}_start", plate + 1);
  co_await CommonUtils::PlayAnimation(lottery, start, "", nullptr, false);
  if (_randomImageList[plate]) _randomImageList[plate]->OwnNode().SetActive(false);
  co_await CommonUtils::PlayAnimation(lottery, "spin", "", nullptr, 0.725f, false);
  _rdState = RandomState::DoSpinEnd;
}

void EndlessTreasureMainController::OnClickReward(const ActivityEndlessManager::Step& step) {
  if (!step) return;
  _manager.HandlePlayWin(step->Id);
  const int winner = std::clamp(_manager.WinResultIndex, 0, 2);
  Ref<Node> plateIcon = _randomImageList[winner] ? Ref<Node>(&_randomImageList[winner]->OwnNode()) : nullptr;
  Show(plateIcon, true);
  // The single reward and the buttons of the display.
  Show(Child(std::string(kDisplay) + "/Confirm"), false);
  Ref<EndlessTreasureRewardCellController> cell;
  for (const auto& item : _items) {
    if (item && item->Index() == _curPlayIndex) cell = item;
  }
  _manager.TryOpenChest(step->Id, _resData, nullptr);
  Show(plateIcon, false);
  const Vec3 from = cell ? cell->GetIconPos() : Vec3(0);
  const Ref<Node> target = cell ? cell->GetFlyTarget() : nullptr;
  ShowSingleAnim(from, Guard(this, [this, winner, target] {
                   const Ref<Node> node = Child(fmt::format("Root/Lottery/Plate{}/RewardNode", winner + 1));
                   if (_randomImageList[winner]) _randomImageList[winner]->OwnNode().SetActive(true);
                   UIRoot::Instance().AddTouchBlock();
                   const Vec3 start = node->Position();
                   const Vec3 end = target ? target->Position() : start;
                   const Vec3 middle(start.x + Random::Range((end.x - start.x) / 3, (end.x - start.x) / 2),
                                     start.y + Random::Range(0.5f, 1.5f), 0);
                   Tweens::Path(node, {start, middle, end}, 0.5f, PathType::CatmullRom)
                       .SetEase(Ease::InQuart)
                       .OnStart([] { UIRoot::Instance().RemoveTouchBlock(); })
                       .OnComplete(Guard(this, [this, node, winner] {
                         node->SetPosition(_randomPosList[winner]);
                         if (_randomImageList[winner]) _randomImageList[winner]->OwnNode().SetActive(false);
                         RefreshRewaradState(true);
                         ScheduleBackStats();
                       }));
                 }));
  AudioManager::Instance().PlaySound("sfx_endless_win");
  if (_manager.IsFirstFreeReward(step->Id)) {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventEndlesstreasureReward1Click, TodayText());
  }
}

void EndlessTreasureMainController::ShowSingleAnim(Vec3 from, Action<> then) {
  const Ref<Node> fly = Find("Root/FlyIcon");
  if (!fly) return then();
  if (_curRewardLine) {
    const ResList rewards = _manager.GetChestRewards(_curRewardLine->Id);
    if (!rewards.empty()) fly->Child<EndlessTreasureMainRewardCell>("Cell")->Refresh(rewards.front());
  }
  fly->SetPosition(from);
  fly->SetActive(true);
  const Ref<CanvasGroup> fade = fly->GetOrAdd<CanvasGroup>();
  fade->SetAlpha(1);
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

void EndlessTreasureMainController::OnIapPaid(Node* buyingCell) {
  if (!_curRewardLine) return;
  Log::Info("---> endless: a box was paid for, {}", buyingCell ? buyingCell->Name() : "");
  _manager.TryOpenChest(_curRewardLine->Id, _resData, buyingCell);
  OpenBox();
  ScheduleBackStats();
}

void EndlessTreasureMainController::OpenBox() {
  const Ref<Node> display = Child(kDisplay);
  display->SetActive(true);
  Show(display->Child("Box"), true);
  Show(display->Child("Single"), false);
  const ResList rewards = _curRewardLine ? _manager.GetChestRewards(_curRewardLine->Id) : ResList();
  StartRoutine(CommonUtils::PlayAnimation(display->Get<Animator>(), "openBox", "",
                                          Guard(this,
                                                [this, rewards] {
                                                  Show(Child(kDisplay), false);
                                                  const auto window = CommonGetRewardController::Show(
                                                      rewards, true, Guard(this, [this] {
                                                        UIRoot::Instance().AddTouchBlock();
                                                        Show(Child(kDisplay), false);
                                                        UIRoot::Instance().RemoveTouchBlock();
                                                        RefreshRewaradState(true);
                                                      }));
                                                  if (window) {
                                                    window->SetTitle("");
                                                    window->SetButtonText("UI_button_taptocontinue");
                                                  }
                                                }),
                                          false));
}

void EndlessTreasureMainController::RefreshRewaradState(bool win) {
  Show(Child(std::string(kDisplay) + "/Confirm/PriceButton"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/ConfirmButton"), false);
  Show(Child(std::string(kDisplay) + "/Confirm/AdGroup"), false);
  Show(Child(kDisplay), false);
  _rdState = RandomState::Select;
  if (!win) {
    RefreshUI();
    return PlayStartAni();
  }
  RefreshGetRewardFinishUI();
  InitBoxShowRewards();
}

void EndlessTreasureMainController::RefreshGetRewardFinishUI() {
  if (_activeItemCount < 2) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  for (const auto& cell : _items) {
    if (cell) cell->RefreshTagState(false);
  }
  InitData();
  if (_curRewardLine && _manager.IsChestClaimed(_curRewardLine->Id)) return;
  const int claimed = std::max(_curPlayIndex - 1, 0);
  if (claimed < static_cast<int>(_items.size()) && _items[claimed]) {
    return _items[claimed]->PlayHide(Guard(this, [this] { PlayScoll(); }));
  }
  PlayScoll();
}

void EndlessTreasureMainController::PlayScoll() {
  RefreshUI();
  InitScrollView(true);
  _backStats = Tweens::DelayedCall(kNextShuffleDelay, Guard(this, [this] { PlayStartAni(); }));
}

void EndlessTreasureMainController::BackStats() {
  canClick = true;
  waitIapFinish = false;
}

void EndlessTreasureMainController::ScheduleBackStats() {
  _backStats.Kill();
  _backStats = Tweens::DelayedCall(kBackStatsDelay, Guard(this, [this] { BackStats(); }));
}

void EndlessTreasureMainController::OnIAPItemPaidFailed() { ScheduleBackStats(); }

void EndlessTreasureMainController::OnCloseClick() { CloseWindowWithinUIMgr(true); }

void EndlessTreasureMainController::OnRestartClick() { RefreshRewaradState(false); }

Ref<Component> EndlessTreasureButtonController::CreateHomeUI(Node* parent) {
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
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
  SetActive(false);
}

void EndlessTreasureButtonController::UpdateUI() {
  ActivityEndlessManager& manager = ActivityEndlessManager::Instance();
  const bool show = manager.IsEnable();
  SetActive(show);
  if (!show) return;
  OwnNode().Child<LocalizeTextMeshProUGUI>("Text")->SetText(manager.GetActivityLeftTimeString());
  if (!std::exchange(gHasSendBi, true)) {
    GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::Endless, CommonOpsEventAction::ShowEntry,
                                                 manager.ActivityId, {"icon"});
  }
}

void EndlessTreasureButtonController::Update() {
  _lastTime += Time::DeltaTime();
  if (_lastTime < 1) return;
  _lastTime = 0;
  UpdateUI();
}

void EndlessTreasureButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  ActivityEndlessManager::Instance().OpenMainUI(false);
}

}  // namespace velmora
