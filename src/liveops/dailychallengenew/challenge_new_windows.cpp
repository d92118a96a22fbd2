/*
 * Draws the calendar with its day cells and month bar, the window that hands out a month box, and
 * the lobby entry, all fed by the one manager. Opening the calendar settles the month to show,
 * then fills the cells, moves the bar, offers a reached box and picks a day, whose state decides
 * the buttons. Playing, buying or watching a video all end in EnterLv, which sets the level before
 * the scene changes. The box window pays the player itself and gives the calendar a copy of the
 * rewards for the animation on closing. The chosen day lives in the manager, so cells and window
 * must refresh after changing it.
 */
#include "liveops/dailychallengenew/challenge_new_windows.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/rewards/reward_preview_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/scene/component_class.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/utils.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/lobby_kinds.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "network/kept_claims.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/window/ui_shop_main_controller.h"
#include "storage/records/storage_m3_game.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/touch_block.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using Calendar = ActivityDailyChallengeNewManager;

Calendar& Challenge() { return Calendar::Instance(); }

// The same form of month key as the manager's index uses. Comparing such keys as numbers also
// works across a year's end, since the year stands in front.
int MonthKeyOf(DateTime date) { return date.Year() * 100 + date.Month(); }

// Accepts an empty reference, so the result of a Find can be passed without a check.
void Reveal(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// Six weeks of seven days: enough for a month of 31 days starting in any column of the first week.
constexpr int kCells = 42;
constexpr int kBoxes = 4;
constexpr float kBarSeconds = 0.5f;
constexpr float kVideoBlockSeconds = 1.5f;
constexpr auto kAtlas = "DailyChallengeNewSpriteAtlas";
constexpr auto kCell = "UI/Activities/DailyChallengeNew/Prefabs/e_DailyChallengeNewMainItem";
constexpr auto kRewardItem = "UI/Activities/DailyChallengeNew/Prefabs/DailyChallengeNewCollectItem";
// The points of the month bar, and their texts.
constexpr const char* kPointTexts[kBoxes] = {"e_5_Text", "e_10_Text", "e_15_Text", "e_20_Text"};

// Empty while the calendar is not open, so callers test the result before using it.
Ref<DailyChallengeNewMainController> OpenCalendar() {
  return UIManager::Instance().GetOpenedWindowByPath<DailyChallengeNewMainController>(Calendar::MainUI);
}

}  // namespace

// A day.

void DailyChallengeNewMainItem::Awake() {
  Child<Button>("e_Root")->onClick += Guard(this, [this] { OnClickRoot(); });
}

// Cells are reused from month to month, so the texts and marks of the day shown before are set
// anew here.
void DailyChallengeNewMainItem::InitItem(const ChallengeNew::LevelDate& row) {
  dateId = row.Id;
  const std::string day = std::to_string(ChallengeDays::DayOf(row.Id));
  for (const char* text : {"e_Root/e_Notunlocked", "e_Root/e_Notcleared", "e_Root/e_Selected/e_Selected_Text",
                           "e_Root/e_Nowadays/e_Nowadays_Text", "e_Root/e_Cleared/e_Cleared_Text"})
    Lobby::SetText(OwnNode(), text, day);
  Reveal(Find("e_Root/e_Nowadays"), false);
  Reveal(Find("e_Root/e_Cleared"), false);
  Calendar& calendar = Challenge();
  // A win is asked about first: a won day shows as cleared whether it is today or in the past.
  if (calendar.IsPassChallengeLevel(dateId)) return Reveal(Find("e_Root/e_Cleared"), true);
  if (calendar.IsLevelMiss(dateId)) {
    Reveal(Find("e_Root/e_Notcleared"), true);
    Reveal(Find("e_Root/e_Notunlocked"), false);
  } else if (calendar.IsLevelTaday(dateId)) {
    Reveal(Find("e_Root/e_Nowadays"), true);
  } else {
    Reveal(Find("e_Root/e_Notcleared"), false);
    Reveal(Find("e_Root/e_Notunlocked"), true);
  }
}

// Hides the content under the cell rather than the cell itself, which goes on holding its place in
// the grid.
void DailyChallengeNewMainItem::SetVisible(bool visible) { Reveal(Find("e_Root"), visible); }

void DailyChallengeNewMainItem::SetSelected(bool selected) { Reveal(Find("e_Root/e_Selected"), selected); }

void DailyChallengeNewMainItem::OnClickRoot() {
  // A won day cannot be chosen again, so the earlier choice stays.
  if (Challenge().IsPassChallengeLevel(dateId)) return;
  Challenge().CurSelectDate = dateId;
  // The choice is stored first, because the refresh reads it back from the manager.
  if (const auto calendar = OpenCalendar()) calendar->RefrshSelectItem();
}

// The calendar.

void DailyChallengeNewMainController::Show(bool isPop, const Args& args) {
  Calendar::OpenWindow(Calendar::MainUI, isPop, args);
}

// Runs before the first OnOpenWindow work that needs the slider and the buy button's place.
void DailyChallengeNewMainController::PrivateAwake() {
  _slider = Child<Slider>("Root/Top/e_Slider");
  OnClick("Root/Top/e_Btn_previous", [this] { MoveMonth(-1); });
  OnClick("Root/Top/e_Btn_Next", [this] { MoveMonth(1); });
  for (int k = 0; k < kBoxes; ++k) {
    // The box node is kept in the handler, since the reward tip is later anchored to it.
    const Ref<Node> box = Point(k)->Child("e_Box");
    OnClick(fmt::format("Root/Top/Point{}/e_Box", k + 1), [this, k, box] { OpenBoxReward(k, box); });
  }
  OnClick("Root/e_CloseButton", [this] { OnClick_CloseButton(); });
  OnClick("Root/e_PlayButton", [this] { OnClick_PlayButton(); });
  OnClick("Root/e_BuyButton", [this] { OnClickBuyButton(); });
  OnClick("Root/e_RvButton", [this] { OnClickRvButton(); }, false);
  // The locked button takes its click and does nothing: a day still to come cannot be started.
  OnClick("Root/e_LockedButton", [] {});
  SetText("Root/e_BuyButton/e_BuyCountText", CommonUtils::FormatNumber(Calendar::kMissedDayPrice));
  // Remembered before RefrshSelectItem can move the button to the middle; without it the place
  // beside the video button would be lost.
  buyPairedX = Child("Root/e_BuyButton")->LocalPosition().x;
}

Ref<Node> DailyChallengeNewMainController::Point(int index) const {
  // Points are numbered from 1 in the layout and from 0 in the code.
  return Child(fmt::format("Root/Top/Point{}", index + 1));
}

// Takes the day played and whether it was won, as CanShowUI passes them. With fewer than two
// arguments it opens on the current month without the win's animation.
void DailyChallengeNewMainController::OnOpenWindow(const Args& args) {
  rewardList.clear();
  isLevelComplete = false;
  // A day that is no date, as after a level started with none chosen, shows the current month.
  const int day = args.Size() >= 2 ? args.GetOr<int>(0, 0) : 0;
  if (args.Size() >= 2) isLevelComplete = args.GetOr<bool>(1, false);
  const int year = day / 10000, month = day / 100 % 100, date = day % 100;
  const bool isDate = year > 0 && month >= 1 && month <= 12 && date >= 1 && date <= DateTime::DaysInMonth(year, month);
  curShowMonth = isDate ? DateTime(year, month, date) : Calendar::NowDate();
  // Brought within the configured days, so that the first page has rows. nowDate below stays as
  // the clock gives it, because ShowNext compares months with the real present.
  curShowMonth = Challenge().GetDateTime(curShowMonth);
  nowDate = Calendar::NowDate();
  InitDateItem();
}

void DailyChallengeNewMainController::InitDateItem() {
  // The cells are made once and kept for later pages. If the layout could not be loaded the list
  // stays empty, and the next opening tries again.
  if (items.empty()) {
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kCell);
    const Ref<Node> parent = Child("Root/e_Layout");
    for (int i = 0; layout && i < kCells; ++i) {
      const Ref<Node> cell = layout->Instantiate(parent.Get());
      const Ref<DailyChallengeNewMainItem> item = cell->GetOrAdd<DailyChallengeNewMainItem>();
      // Hidden until ChangeDatePage gives the cell a day.
      item->SetVisible(false);
      items.push_back(item);
    }
  }
  ChangeDatePage(MonthKeyOf(curShowMonth));
}

bool DailyChallengeNewMainController::ShowNext(int monthKey) const {
  // Stops at the last configured month or the current one, whichever comes first, so months still
  // to come cannot be paged to.
  return monthKey < Challenge().MaxKey() && monthKey < MonthKeyOf(nowDate);
}

bool DailyChallengeNewMainController::ShowPrev(int monthKey) const { return Challenge().MinKey() < monthKey; }

// Fills the page for one month and chooses a day on it. The title is taken from curShowMonth, not
// from the argument, so callers set that first.
void DailyChallengeNewMainController::ChangeDatePage(int monthKey) {
  Calendar& calendar = Challenge();
  const auto* rows = calendar.GetMonthLevelDates(monthKey);
  // Without rows nothing is touched, and the page shown before stays.
  if (!rows || rows->empty()) return;
  Reveal(Find("Root/Top/e_Btn_Next"), ShowNext(monthKey));
  Reveal(Find("Root/Top/e_Btn_previous"), ShowPrev(monthKey));
  SetText("Root/Top/BG/e_TitleText", LocalizationManager::Instance().GetLocalizedString(
                                         fmt::format("UI_game_daily_month{}_text", curShowMonth.Month())));
  const int today = Calendar::TodayKey();
  // On the current month's page today is preferred if it is not yet won; 0 leaves the choice to
  // the loop below.
  int selected = ChallengeDays::GroupOf(today) == monthKey && !calendar.IsPassChallengeLevel(today) ? today : 0;
  for (const auto& item : items) item->SetVisible(false);
  const int first = rows->front()->Week;
  for (size_t i = 0; i < rows->size(); ++i) {
    const auto& row = (*rows)[i];
    // With a first cell of 3, the first row goes to cell 3 and the thirty-first to cell 33. Rows
    // beyond the grid are not shown.
    const size_t cell = static_cast<size_t>(first) + i;
    if (cell >= items.size()) break;
    items[cell]->SetVisible(true);
    items[cell]->InitItem(*row);
    // Otherwise the first missed day in row order that is not won is chosen. If there is none, 0
    // stays and no day is selected.
    if (selected == 0 && row->Id < today && !calendar.IsPassChallengeLevel(row->Id)) selected = row->Id;
  }
  // The month's first row is passed, as it holds the counts and rewards of the four boxes.
  UpdateSlider(rows->front()->Id);
  calendar.CurSelectDate = selected;
  RefrshSelectItem();
}

void DailyChallengeNewMainController::MoveMonth(int months) {
  // Moved before the page is changed, because the title reads it.
  curShowMonth = curShowMonth.AddMonths(months);
  ChangeDatePage(MonthKeyOf(curShowMonth));
}

// Brings the cell marks and the buttons in line with CurSelectDate. It must run after each change
// of the day or of its paid state.
void DailyChallengeNewMainController::RefrshSelectItem() {
  Calendar& calendar = Challenge();
  const int selected = calendar.CurSelectDate;
  const int today = Calendar::TodayKey();
  for (const auto& item : items) item->SetSelected(item->DateId() == selected);
  // With no day chosen the old text may stay, as the play button is hidden below.
  if (selected != 0) {
    SetText("Root/e_PlayButton/e_PlayText",
            LocalizationManager::FormatCSharp(Localized("UI_button_play_daily"), {calendar.GetLevelInfoStr(selected)}));
  }
  const Ref<Node> play = Find("Root/e_PlayButton"), buy = Find("Root/e_BuyButton"), video = Find("Root/e_RvButton"),
                  locked = Find("Root/e_LockedButton"), completed = Find("Root/e_CompletedText");
  // All buttons are hidden first, so that each branch below shows only its own.
  for (const Ref<Node>& button : {play, buy, video, locked}) Reveal(button, false);
  // A won day shows the completed text alone; no chosen day shows neither text nor button.
  if (selected == 0 || calendar.IsPassChallengeLevel(selected)) return Reveal(completed, selected != 0);
  Reveal(completed, false);
  if (selected > today) {
    Reveal(locked, true);
  } else if (selected == today || calendar.GetPassDayCoinBuy(selected)) {
    Reveal(play, true);
  } else {
    Reveal(buy, true);
    const bool videoShown = AdSubSystem::Instance().CanPlayRV(Calendar::kRvPlacement);
    Reveal(video, videoShown);
    // Beside the video button, or alone in the middle where the other buttons stand.
    const Vec3 at = buy->LocalPosition();
    // Set in both cases, so a button centred on an earlier refresh goes back to its place once a
    // video is available.
    buy->SetLocalPosition(Vec3(videoShown ? buyPairedX : 0, at.y, at.z));
  }
}

// Draws the month's progress: boxes passed are opened at once, and the box at the present point is
// left to ReachPoint, which after a win waits until the bar has moved.
void DailyChallengeNewMainController::UpdateSlider(int dayKey) {
  Calendar& calendar = Challenge();
  for (int k = 0; k < kBoxes; ++k) {
    const Ref<Node> point = Point(k);
    // All four start closed, as the page may have shown another month with more boxes open.
    Reveal(point->Find("e_Box/e_BoxClose"), true);
    Reveal(point->Find("e_Box/e_BoxOpen"), false);
    Reveal(point->Find("e_Reached"), false);
  }
  const std::vector<int> nodes = calendar.GetSliderNodes(dayKey);
  // Fewer than four counts or rewards end the work here, since the code below and ReachPoint index
  // all four.
  if (nodes.size() < kBoxes) return;
  // Kept in the window because ReachPoint and OpenBoxReward read it later.
  boxRewardList = calendar.GetSliderRewards(dayKey);
  if (boxRewardList.size() < kBoxes) return;
  for (int k = 0; k < kBoxes; ++k) Lobby::SetText(*Point(k), kPointTexts[k], std::to_string(nodes[k]));
  const int won = calendar.MonthFinishDateCount(ChallengeDays::GroupOf(dayKey));
  SetText("Root/Top/DailyChallenge/e_Text", std::to_string(won));
  const auto open = [this](int k) {
    Reveal(Point(k)->Find("e_Box/e_BoxClose"), false);
    Reveal(Point(k)->Find("e_Box/e_BoxOpen"), true);
    Reveal(Point(k)->Find("e_Reached"), true);
  };
  const float max = _slider->MaxValue();
  // The bar gives each count an equal stretch, however many days lie between two counts.
  const float segment = max / static_cast<float>(nodes.size());
  // No won day means no progress to draw and no box to look for.
  if (won == 0) return _slider->SetValue(0);
  // Handled before the search below, which would run past the last count otherwise.
  if (won > nodes[kBoxes - 1]) {
    _slider->SetValue(max);
    for (int k = 0; k < kBoxes; ++k) open(k);
    return ReachPoint(dayKey, kBoxes - 1);
  }
  int k = 0;
  while (won > nodes[k]) ++k;
  // k is the first count not yet passed. With counts 5, 10, 15 and 20 and 7 days won, k is 1 and
  // below is 5; with exactly 10 won k is still 1, so box 1 waits for ReachPoint.
  const int below = k > 0 ? nodes[k - 1] : 0;
  for (int passed = 0; passed < k; ++passed) open(passed);
  // A segment whose two counts are the same holds no days.
  const float span = static_cast<float>(std::max(nodes[k] - below, 1));
  // With a maximum of 1 and the counts above, 7 days give 0.25 + 0.25 * 2 / 5 = 0.35.
  const float value = static_cast<float>(k) * segment + segment * static_cast<float>(won - below) / span;
  if (!isLevelComplete) {
    _slider->SetValue(value);
    return ReachPoint(dayKey, k);
  }
  // After a win the bar starts one day lower and runs up to its value: from 0.30 to 0.35 in the
  // example.
  _slider->SetValue(value - segment / span);
  Tweens::Property(_slider, &Slider::Value, &Slider::SetValue, value, kBarSeconds)
      .OnComplete(Guard(this, [this, dayKey, k] { ReachPoint(dayKey, k); }));
}

// Opens the box whose count is met exactly, then offers a reached box not yet taken. It needs the
// boxRewardList that UpdateSlider has just filled.
void DailyChallengeNewMainController::ReachPoint(int dayKey, int point) {
  Calendar& calendar = Challenge();
  const int monthKey = ChallengeDays::GroupOf(dayKey);
  const std::vector<int> nodes = calendar.GetSliderNodes(dayKey);
  const int won = calendar.MonthFinishDateCount(monthKey);
  const auto& received = Calendar::DailyChallengeNewStorange().ReceivedBoxNums();
  const auto collected = [&](int k) {
    // A taken box is stored as the month key times 100 plus its reward id. Ids must therefore stay
    // below 100, and the four of a month must differ, as the box's number is not part of the key.
    return std::ranges::find(received, monthKey * 100 + boxRewardList[k]) != received.end();
  };
  if (won == nodes[point]) {
    Reveal(Point(point)->Find("e_Box/e_BoxClose"), false);
    Reveal(Point(point)->Find("e_Box/e_BoxOpen"), true);
    Reveal(Point(point)->Find("e_Reached"), true);
  }
  // The lowest box that the month has reached and the player has not taken: one passed while the game was closed, or
  // while the way home had no room for its window, is still offered.
  for (int k = 0; k < kBoxes && won >= nodes[k]; ++k) {
    if (collected(k)) continue;
    DailyChallengeNewCollectController::Show(true, {monthKey * 100 + boxRewardList[k], k});
    return;
  }
}

void DailyChallengeNewMainController::OpenBoxReward(int index, const Ref<Node>& box) {
  // The list is empty until a month with complete box data has been shown.
  if (index >= std::ssize(boxRewardList)) return;
  // Reduced to its last two digits, the same way SetUIData gets the reward row from a box key.
  const auto row = Challenge().GetReward(boxRewardList[index] % 100);
  if (!row) return;
  RewardPreviewController::Data tip;
  tip.rewards = ResData::FromColumns(row->RewardIds, row->Nums);
  tip.node = box;
  tip.OffsetY = 10;
  // The last box has its arrow at the right; the others have it in the middle.
  tip.ArrowAnchor = index == kBoxes - 1 ? RewardPreviewArrowAnchors::Right : RewardPreviewArrowAnchors::Middle;
  RewardPreviewController::ShowTip(tip);
}

// Collects rewards only for the animation on closing. The player has them from OnClickCollectBtn.
void DailyChallengeNewMainController::AddRewardList(const ChallengeNew::RewardsDaily& row) {
  for (const ResData& reward : ResData::FromColumns(row.RewardIds, row.Nums)) rewardList.push_back(reward);
}

// The common end of playing, buying and watching. Without energy it offers more and leaves the
// calendar open with the day still chosen.
void DailyChallengeNewMainController::EnterLv() {
  if (EnergyModel::Instance().IsEnergyEmpty()) {
    UIManager::Instance().OpenHomeWindow(UINameConst::UIBuyEnergy, {false});
    return;
  }
  Calendar& calendar = Challenge();
  // Set before the transition, as the level flow asks the manager for the level through
  // CurLevelId.
  calendar.curLevelId = calendar.GetLevelId(calendar.CurSelectDate);
  CloseWindowWithinUIMgr(true);
  calendar.BIEnterLevel();
  SceneFsm::Instance().TransitionGame(LevelEnum::ChallengeNew);
}

void DailyChallengeNewMainController::OnClick_PlayButton() { EnterLv(); }

void DailyChallengeNewMainController::OnClickBuyButton() {
  UserData& wallet = UserData::Instance();
  // With 29 coins the shop opens and nothing is taken; 30 are enough.
  if (wallet.GetRes(ResourceId::Coin) < Calendar::kMissedDayPrice) {
    UIShopMainController::OpenShopUI(true, "boost");
    return;
  }
  wallet.CosumeRes(ResourceId::Coin, Calendar::kMissedDayPrice, ItemChangeReasonArgs(ItemChangeReason::LevelRevive));
  EventDispatcher::Instance().DispatchEvent(EventEnum::DailyChallengeNewUsedCoins);
  Challenge().SetPassDayCoinBuy(Challenge().CurSelectDate);
  // The day is paid for: with no lives left it stays open for a second try, which costs nothing more.
  RefrshSelectItem();
  EnterLv();
}

void DailyChallengeNewMainController::OnClickRvButton() {
  AudioManager::Instance().PlaySound("sfx_button_m");
  // Asked before the video, so that nobody watches one only to be stopped by EnterLv for lack of
  // energy.
  if (EnergyModel::Instance().IsEnergyEmpty()) {
    UIManager::Instance().OpenHomeWindow(UINameConst::UIBuyEnergy, {false});
    return;
  }
  const auto answer = [](bool watched) {
    // The calendar is looked up anew, as it may have closed while the video ran. A video pays for
    // this one start: unlike a purchase it leaves no mark on the day.
    if (const auto calendar = OpenCalendar(); watched && calendar) calendar->EnterLv();
  };
  AdSubSystem::Instance().PlayRV(Calendar::kRvPlacement, AddTouchBlockUntilAnswer(kVideoBlockSeconds, answer), true);
}

void DailyChallengeNewMainController::OnClick_CloseButton() {
  // Hands over the rewards of the boxes taken since the window opened, before the window goes.
  BackHomeControl::StartResUpdateAnim(rewardList);
  CloseWindowWithinUIMgr(true);
}

// A month box.

void DailyChallengeNewCollectController::Show(bool isPop, const Args& args) {
  Calendar::OpenWindow(Calendar::CollectUI, isPop, args);
}

void DailyChallengeNewCollectController::PrivateAwake() {
  OnClick("Root/e_CollectBtn", [this] { OnClickCollectBtn(); });
}

// Takes the box key and the box's index from 0, as ReachPoint passes them.
void DailyChallengeNewCollectController::OnOpenWindow(const Args& args) {
  if (!args.Has(0)) return;
  // The pictures are numbered from 1: index 2 asks for names ending in _03.
  const int box = args.GetOr<int>(1, 0) + 1;
  ResourcesManager& resources = ResourcesManager::Instance();
  const auto set = [&](std::string_view path, std::string_view sprite) {
    if (const Ref<Image> image = Find<Image>(path))
      image->SetSprite(resources.GetSpriteVariant(kAtlas, fmt::format("ui_dailychallenge_{}_0{}", sprite, box)));
  };
  set("Root/Box/e_di", "di");
  set("Root/Box/e_di/e_kai", "kai");
  set("Root/Box/e_di/e_guan", "guan");
  const auto layout = resources.LoadResource<Layout>(kRewardItem);
  // One hidden item serves as the pattern for the rewards. It must exist before SetUIData, which
  // clones it.
  tempItem = layout ? layout->Instantiate(&OwnNode()) : nullptr;
  if (tempItem) tempItem->SetActive(false);
  SetUIData(args.GetOr<int>(0, 0));
}

void DailyChallengeNewCollectController::SetUIData(int boxKey) {
  // Kept for OnClickCollectBtn, which records this key as taken.
  collectReward = boxKey;
  rewardConf = Challenge().GetReward(boxKey % 100);
  // Without the pattern no rewards are drawn, but the row is already kept, so collecting still
  // pays.
  if (!rewardConf || !tempItem) return;
  Challenge().BIGetReward(rewardConf->Id);
  const ResList rewards = ResData::FromColumns(rewardConf->RewardIds, rewardConf->Nums);
  for (size_t i = 0; i < rewards.size(); ++i) {
    // The first three rewards go to the upper group and the rest to the lower one.
    const Ref<Node> parent =
        Child(i < 3 ? "GameObject/RewardGroup1/e_RewardGroup1" : "GameObject/RewardGroup2/e_RewardGroup2");
    const Ref<Node> copy = tempItem->Clone(parent.Get());
    // A copy of the hidden pattern has to be switched on itself.
    copy->SetActive(true);
    copy->GetOrAdd<CollectItem>()->SetData(rewards[i]);
  }
}

void DailyChallengeNewCollectController::CollectItem::SetData(const ResData& reward) {
  Child<Image>("e_Icon")->SetSprite(reward.GetIconSprite());
  Lobby::SetText(OwnNode(), "e_NumberText", reward.GetTimesStr());
}

void DailyChallengeNewCollectController::OnClickCollectBtn() {
  // A box without its row pays nothing, and stays to be offered.
  if (rewardConf) {
    // The calendar gets its copy only if it is open; the payment below does not depend on it.
    if (const auto calendar = OpenCalendar()) calendar->AddRewardList(*rewardConf);
    UserData::Instance().AddRes(ResData::FromColumns(rewardConf->RewardIds, rewardConf->Nums),
                                ItemChangeReasonArgs(ItemChangeReason::Newdaily));
    Calendar::DailyChallengeNewStorange().ReceivedBoxNums().Add(collectReward);
    // The box marked taken and what it holds go to the disk in one save, before the calendar shows it taken.
    KeptClaims::SaveWithProfile();
  }
  CloseWindowWithinUIMgr(true);
}

// The entry.

Ref<Component> DailyChallengeNewInletController::CreateHomeUI(Node* parent) {
  if (!Challenge().IsEnable()) return nullptr;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(Calendar::UIHomeBtn);
  const Ref<Node> copy = layout ? layout->Instantiate(parent) : nullptr;
  return copy ? Ref<Component>(copy->GetOrAdd<DailyChallengeNewInletController>()) : nullptr;
}

Ref<Component> DailyChallengeNewInletController::JoinLobby(Node* place) {
  if (!place) return nullptr;
  // The entry's look is added only to an empty place, so joining again does not stack a second
  // one. The controller sits on the place itself, even if the layout could not be loaded.
  if (place->ChildCount() == 0) {
    if (const auto layout = ResourcesManager::Instance().LoadResource<Layout>(Calendar::UIHomeBtn))
      layout->Instantiate(place)->SetName("Entry");
  }
  return place->GetOrAdd<DailyChallengeNewInletController>();
}

void DailyChallengeNewInletController::Awake() {
  Aux_ItemBase::Awake();
  rightAuxItemBaseSortType = RightAuxItemBaseSortType::DailyChallengeNew;
  // Hidden until UpdateUI has asked whether the calendar is enabled.
  SetActive(false);
}

void DailyChallengeNewInletController::UpdateUI() { SetActive(Challenge().IsEnable()); }

void DailyChallengeNewInletController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  // Opens directly: a tap neither asks for the scene's state, as TryOpenMainUI does, nor uses up
  // the day's popup.
  DailyChallengeNewMainController::Show(false);
  Challenge().BIOnClicIcon();
}

void RegisterDailyChallengeNewWindows() {
  RegisterComponents<DailyChallengeNewMainItem, DailyChallengeNewMainController, DailyChallengeNewCollectController,
                     DailyChallengeNewInletController>();
  // The nested item is registered apart from the others, with its name given explicitly.
  RegisterComponent<DailyChallengeNewCollectController::CollectItem>("CollectItem");
}

}  // namespace velmora
