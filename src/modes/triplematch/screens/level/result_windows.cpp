/*
 * Shows how a level ends or is interrupted: the won and lost windows, the quit confirmation, the
 * pause window, and the boost cell and flying ticket. Windows read the running level through
 * Level(), and closing handlers copy what they need before they close. The won window and the quit
 * confirmation build their item lists with ResultLists. Pause leads to the quit confirmation,
 * which goes on to the win streak or the lost window. The won and lost windows hand a copy of the
 * level's data to the lobby through RcSystem::ExitMatchGame.
 */
#include "modes/triplematch/screens/level/result_windows.h"
#include "framework/events/item_events.h"

#include <map>

#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/scene_helpers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/preferences.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/core/windows/rc_popup_bg_click.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/collect_item_view.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

// The template stands in the first row, so its parent takes the first four copies; kSecondRow
// takes the rest.
constexpr auto kItemTemplate = "Root/InsideGroup/Items/Items";
constexpr auto kSecondRow = "Root/InsideGroup/Items1";
constexpr auto kRefreshBoostEvent = "RefreshBoost";
constexpr int kLightingType = 208, kClockType = 209;

// Can be null when no level is running, so callers test it before reading LevelData().
IRcLevelCtl* Level() { return RcSystem::LevelCtl; }
int CurrentDifficulty() { return RcModel::Instance().GetDifficulty(RcModel::Instance().GetMainLevel()); }

// Gives 0 when there is no level or it has no layout row, and ShowStarTimes then shows 0 seconds
// under each star.
int LevelTimes() {
  IRcLevelCtl* level = Level();
  return level && level->LevelData().LayoutTMCfg ? level->LevelData().LayoutTMCfg->LevelTimes : 0;
}

// Under each star, the most time left for which it is won: set alike on the win window and on the stand-in that readies
// its first opening. The caption turns the bands round into what a player aims for: the time left over which the
// second and the third star come.
void ShowStarTimes(Node& window, int levelTimes) {
  const Rc::Global& global = TMatchConfigManager::Instance().GlobalConfig();
  // Keyed by star count, so if the config named a count twice the later row would win. The loop
  // ends at the shorter of the two config lists, which keeps both indexes in range.
  std::map<int, int> secondsOfStars;
  for (size_t i = 0; i < global.MatchLevelWinStartCnt.size() && i < global.MatchLevelWinStartRate.size(); ++i) {
    // The rate is a percentage of the level's time, and the cast drops the fraction: a rate of 25
    // on a 180-second level gives 0.25 * 180 = 45 seconds.
    const int seconds = static_cast<int>(static_cast<float>(global.MatchLevelWinStartRate[i]) / 100 * levelTimes);
    secondsOfStars[global.MatchLevelWinStartCnt[i]] = seconds;
    if (const Ref<Node> text =
            window.Find(fmt::format("Root/StarsGroup/Stars{0}/PlayText", global.MatchLevelWinStartCnt[i])))
      text->GetInChildren<Text>(true)->SetText(Localized("UI_tm_win_star_seconds", seconds));
  }
  const Ref<Node> hint = window.Find("Root/InsideGroup/Time/StarsHint");
  if (!hint) return;
  // The caption needs both lower bands, because the top of one band is where the next star begins:
  // with 45 seconds for one star and 90 for two, it is given 45 and 90. Testing with contains
  // first matters, since operator[] would quietly add a missing band as 0.
  const bool banded = secondsOfStars.contains(1) && secondsOfStars.contains(2);
  hint->SetActive(banded);
  if (banded)
    hint->GetInChildren<Text>(true)->SetText(Localized("UI_tm_win_star_hint", secondsOfStars[1], secondsOfStars[2]));
}

}  // namespace

// The result lists.

namespace ResultLists {

void AddPassEntry(std::vector<RcRewardItemData>& list) {
  if (!tripleMatchLevelOffers->PassAddsPoints()) return;
  list.push_back({"RcCommon", "ui_common_icon_entry_goldpass", true, tripleMatchLevelOffers->PassPoints()});
}

// Turns the items picked up in the level into list entries. Each level item is shown as the
// booster its row points to, and the booster's kind chooses the atlas.
void AddCollectedItems(std::vector<RcRewardItemData>& list) {
  ItemModel& items = ItemModel::Instance();
  for (const auto& [id, count] : IFRcMainCollectItemView::collectItems) {
    if (count < 1) continue;
    const auto row = TMatchConfigManager::Instance().FindItem(id);
    // An item without a row gets booster id -1. An entry is still added when no config is found,
    // only without an icon name, so the count is not lost from the list.
    const int boosterId = row ? row->BoosterId : -1;
    const auto config = items.GetConfigById(boosterId);
    list.push_back({items.IsTMatch(boosterId) ? "RcBoost" : "HPCommon", config ? config->Pic_res : "", true, count});
  }
}

// Fills the window with one cell for each entry and returns the copies. It only adds cells, so a
// caller that lays out the same window again must destroy the earlier ones first, as the quit
// confirmation does.
std::vector<Ref<Node>> Layout(Node& window, const std::vector<RcRewardItemData>& list, float tallHeight) {
  constexpr size_t kRow = 4;
  std::vector<Ref<Node>> made;
  const Ref<Node> second = window.Child(kSecondRow);
  // The second row and the taller root appear only from the fifth entry on: six entries put four
  // cells in the first row and two in the second. The height is not set back here for a shorter
  // list.
  second->SetActive(list.size() > kRow);
  if (list.size() > kRow) window.Child("Root")->GetRect()->SetHeight(tallHeight);
  const Ref<Node> cell = window.Child(kItemTemplate);
  // The template itself stays hidden and serves only as a source, which is why each copy is
  // switched on separately.
  cell->SetActive(false);
  for (size_t i = 0; i < list.size(); ++i) {
    const Ref<Node> copy = cell->Clone(i < kRow ? cell->Parent().Get() : second.Get());
    copy->SetActive(true);
    const RcRewardItemData& entry = list[i];
    // Without a sprite the copy keeps the picture it got from the template.
    if (const auto sprite = ResourcesManager::Instance().GetSpriteVariant(entry.atlasName, entry.iconName))
      copy->Child<Image>("Icon")->SetSprite(sprite);
    copy->Child<Text>("NumberText")->SetText(entry.isShowNum ? CommonUtils::FormatNumber(entry.num) : "");
    made.push_back(copy);
  }
  return made;
}

}  // namespace ResultLists

// The won level.

void IFRcWinController::PrivateAwake() {
  OwnNode().GetOrAdd<RcPopupBgClickMgr>()->Handle = Bind(this, &IFRcWinController::CloseOnClick);
}

void IFRcWinController::Open() { UIManagerForRcOnly::Instance().OpenWindow<IFRcWinController>(kPath); }

void IFRcWinController::Prepare() {
  UIManagerForRcOnly::Instance().PrepareWindow<IFRcWinController>(
      kPath, [](Node& window) { ShowStarTimes(window, LevelTimes()); });
}

// Fills the window from the finished level: stars from the time left, then the star times, then
// the rewards. All values are read once, at opening.
void IFRcWinController::OnOpenWindow(const UIWindowDataPtr&) {
  IRcLevelCtl* level = Level();
  if (!level) return;
  const RcLevelData& data = level->LevelData();
  const int levelTimes = LevelTimes();
  const int stars = TMatchStarCurrencyModel::Instance().GetStarCnt(static_cast<float>(levelTimes), data.LastTimes);
  // Any count other than 1 or 2 plays the third sound.
  RcModel::Instance().PlaySound(stars == 1 ? "Yx_Success_1" : stars == 2 ? "Yx_Success_2" : "Yx_Success_3");
  SetClickListener("Root/PlayButton", Bind(this, &IFRcWinController::CloseOnClick));
  SetClickListener("Root/BGGroup/CloseButton", Bind(this, &IFRcWinController::CloseOnClick));
  // A time below zero is shown as zero, and the cast drops the fraction, so 75.9 seconds left
  // count as 75.
  SetText("Root/InsideGroup/Time/TimeText",
          TimeUtils::GetTimeString("%mm:%ss", static_cast<int64_t>(std::max(0.f, data.LastTimes))));
  // Only the second and third stars are switched here; the first is left as the window has it.
  for (const char* path : {"Root/StarsGroup/Stars2/Icon", "Root/Icon2Effect"}) Child(path)->SetActive(stars > 1);
  for (const char* path : {"Root/StarsGroup/Stars3/Icon", "Root/Icon3Effect"}) Child(path)->SetActive(stars > 2);
  ShowStarTimes(OwnNode(), levelTimes);

  // Layout hides the template too, but it is not called for an empty list, so the template has to
  // be hidden here as well.
  Child(kItemTemplate)->SetActive(false);
  _rewardList.clear();
  ResultLists::AddPassEntry(_rewardList);
  ResultLists::AddCollectedItems(_rewardList);
  if (_rewardList.empty()) {
    // With no rewards the time block moves to the middle of its group, and the second row, which
    // Layout would otherwise set, is hidden by hand.
    Child("Root/InsideGroup/Time")->SetLocalPosition({0, 0, 0});
    Child(kSecondRow)->SetActive(false);
  } else {
    ResultLists::Layout(OwnNode(), _rewardList, kTallHeight);
  }

  HideItemBar();
}

void IFRcWinController::CloseOnClick() {
  IRcLevelCtl* level = Level();
  // The data is copied before the window closes and the level is left, so the lobby holds its own
  // result. Without a level it gets a default one, never a null pointer.
  const std::shared_ptr<RcLevelData> result =
      level ? std::make_shared<RcLevelData>(level->LevelData()) : std::make_shared<RcLevelData>();
  CloseWindowWithinUIMgr(true);
  // The streak's window takes over from here, so this handler does not leave for the lobby itself.
  if (tripleMatchLevelOffers->WinStreakPopsAfterWin()) return tripleMatchLevelOffers->OpenWinStreak(0);
  auto lobby = std::make_shared<FsmParamRcLob>();
  lobby->LastRcLevelData = result;
  RcSystem::ExitMatchGame(lobby, true, 0);
}

// The pre-level boost cell.

void IFTMatchBoostItem::Init(int itemId, bool guided) {
  // Binds the cell to one item and decides whether it is locked. It must run before the other
  // methods are of use, since they all work from _itemId and the two kind flags.
  _itemId = itemId;
  ItemModel& items = ItemModel::Instance();
  _isLighting = items.IsItemType(itemId, static_cast<ItemType>(kLightingType));
  _isClock = items.IsItemType(itemId, static_cast<ItemType>(kClockType));
  _infiniteTimeText = OwnNode().Find<Text>("TagImage/NumberText");
  const Rc::Global& global = TMatchConfigManager::Instance().GlobalConfig();
  // Lightning and clock have their own unlock levels from the config; any other item unlocks at
  // level 1.
  const int unlock = _isLighting ? global.MatchLevelBoosterLightningUnlock
                     : _isClock  ? global.MatchLevelBoosterClockUnlock
                                 : 1;
  const Ref<Button> button = OwnNode().Require<Button>();
  // Clearing first keeps a repeated Init from stacking handlers, so one tap does not toggle the
  // boost twice. It also leaves a locked cell without a handler, because that path returns before
  // Add.
  button->onClick.Clear();
  if (RcModel::Instance().GetMainLevel() < unlock) {
    for (const char* path : {"CheckTag", "NumberTag", "Icon", "BuyTag", "TagImage", "Countless", "InfiniteTag"})
      OwnNode().Child(path)->SetActive(false);
    OwnNode().Child("Lock")->SetActive(true);
    OwnNode().Child<Text>("Lock/LockText")->SetText(fmt::format("Lv.{0}", unlock));
    return;
  }
  button->onClick.Add(Bind(this, &IFTMatchBoostItem::OnClick));
  RefreshBoostItem();
  // Reached only by an unlocked cell, so Init never offers a locked one to the guide as a target.
  if (guided && MatchGuideSubSystemTM::HasInstance()) {
    MatchGuideSubSystemTM::Instance().RegisterTarget(GuideTargetTypeTM::LevelPrepareBoost, GetNode(),
                                                     _isLighting || _isClock ? std::to_string(itemId) : "");
  }
}

// The ticket.

void IFTicket::Awake() {
  _childRoot = OwnNode().Find("Root");
  _ani = OwnNode().Get<Animator>();
  _button = OwnNode().Find<Button>("Root/Image");
  if (!_button) return;
  _button->onClick.Clear();
  _button->onClick.Add(Bind(this, &IFTicket::OnClick));
}

// Sets where the ticket flies and what runs after it lands. Both may be empty: OnClick and Fly
// test each before use.
void IFTicket::Init(Ref<Node> to, Action<> cb) {
  _to = std::move(to);
  _cb = std::move(cb);
}

void IFTicket::OnClick() {
  // The button is switched off before the flight starts, so a second tap cannot start another
  // flight or run the callback twice.
  if (_button) _button->SetInteractable(false);
  if (_to) _to->SetActive(true);
  StartRoutine(Fly());
}

Routine IFTicket::Fly() {
  constexpr float kFlight = 1;
  // The ticket stays where it is seen: the cell comes to its picture, the picture back to the cell's middle.
  if (_ani) _ani->SetEnabled(false);
  if (_childRoot) {
    // The order matters: the cell takes the picture's world position before the picture's offset
    // is zeroed. With the cell at x 100 and the picture 20 to its right, unscaled, the cell moves
    // to 120 and the picture stays at 120. Zeroing first would make it jump to 100.
    OwnNode().SetPosition(_childRoot->Position());
    _childRoot->SetLocalPosition(Vec3(0));
  }
  // The target was switched on in OnClick, and its position is read only after this frame has
  // passed.
  co_await NextFrame();
  if (_to) co_await CommonUtils3::FlyObj(GetNode(), _to->Position(), kFlight).SetEase(Ease::OutCubic);
  // Runs after the landing, or right after the one-frame wait when there is no target.
  if (_cb) _cb();
}

// The choice lives in the stored level boost, not in the cell, so every cell for the same booster
// agrees. An item that is neither lightning nor clock is never selected.
bool IFTMatchBoostItem::Selected() const {
  const StorageLevelBoost& boost = RcModel::StorageTMatch().LevelBoost();
  return _isLighting ? boost.UseLighting() : _isClock ? boost.UseClock() : false;
}

void IFTMatchBoostItem::RefreshBoostItem() {
  // An id of 0 means that Init has not run yet.
  if (!_itemId) return;
  const bool sel = Selected();
  const bool inf = ItemModel::Instance().IsUnlimitedItem(_itemId);
  const int n = ItemModel::Instance().GetNum(_itemId);
  _itemIsInfinite = inf;
  Node& node = OwnNode();
  node.Child<Text>("NumberTag/NbText")->SetText(std::to_string(n));
  // Three owned and selected shows the check alone, while three unselected shows the number. None
  // owned shows the buy tag, together with the number 0 unless the boost is still selected. While
  // the item is unlimited, only the countdown tag and the countless mark are shown.
  const bool checked = sel && n >= 1 && !inf;
  node.Child("CheckTag")->SetActive(checked);
  if (const Ref<Node> shine = node.Find("Icon/Shine")) shine->SetActive(checked);
  node.Child("BuyTag")->SetActive(!inf && n == 0);
  node.Child("NumberTag")->SetActive(!sel && !inf);
  node.Child("Icon")->SetActive(true);
  node.Child("Lock")->SetActive(false);
  node.Child("InfiniteTag")->SetActive(false);
  node.Child("TagImage")->SetActive(inf);
  node.Child("Countless")->SetActive(inf);
}

void IFTMatchBoostItem::Update() {
  // Only an unlimited item has a countdown to show. When it reaches 0, the refresh reads the item
  // again and brings back the normal tags.
  if (!_itemIsInfinite) return;
  const uint64_t left = ItemModel::Instance().GetCountdown(_itemId);
  if (left == 0) return RefreshBoostItem();
  // The countdown is in milliseconds, so 75900 becomes 75 seconds.
  if (_infiniteTimeText) _infiniteTimeText->SetText(TimeUtils::GetTimeString(static_cast<int>(left / 1000)));
}

void IFTMatchBoostItem::OnClick() {
  RcModel::Instance().PlayBtnTap();
  // A tap on an unlimited item changes no choice. With at least one owned, the tap turns the
  // stored choice on or off and spends nothing here. With none, it opens the buy window and
  // refreshes the cell once that closes.
  if (!_itemIsInfinite) {
    if (ItemModel::Instance().GetNum(_itemId) > 0) {
      StorageLevelBoost& boost = RcModel::StorageTMatch().LevelBoost();
      if (_isLighting) boost.SetUseLighting(!boost.UseLighting());
      if (_isClock) boost.SetUseClock(!boost.UseClock());
      RefreshBoostItem();
    } else {
      LevelWindows::OpenBuyProps(_itemId, Guard(this, [this] { RefreshBoostItem(); }));
    }
  }
  // Any tap completes the guide's step, including one on an unlimited item or one that only opened
  // the buy window.
  if (MatchGuideSubSystemTM::HasInstance())
    MatchGuideSubSystemTM::Instance().FinishCurrent(GuideTargetTypeTM::LevelPrepareBoost);
}

// The lost level.

void IFRcFailController::Open(unsigned failReason) {
  UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
  // A second loss reported while the window is open is dropped, so the first reason stands.
  if (windows.IsWindowOpened<IFRcFailController>()) return;
  auto data = std::make_shared<IFRcFailData>();
  data->FailReason = failReason;
  windows.OpenWindow<IFRcFailController>(kPath, data);
}

void IFRcFailController::PrivateAwake() {
  OwnNode().GetOrAdd<RcPopupBgClickMgr>()->Handle = Bind(this, &IFRcFailController::CloseOnClick);
}

void IFRcFailController::OnOpenWindow(const UIWindowDataPtr& data) {
  IRcLevelCtl* level = Level();
  if (!level) return;
  RcModel::Instance().PlaySound("Yx_Failed");
  const auto* fail = dynamic_cast<const IFRcFailData*>(data.get());
  // Data that is missing or of another type gives reason 0.
  _failReason = fail ? fail->FailReason : 0;
  const RcLevelData& result = level->LevelData();
  // The mark is held within 1 to 3, so 0 becomes 1 and 5 becomes 3; a level without a layout
  // counts as 1.
  const int difficulty = result.LayoutTMCfg ? std::clamp(result.LayoutTMCfg->DifficultyMark, 1, 3) : 1;
  CommonUtils3::TMatchRefreshImageByDifficulty(&OwnNode(), difficulty);
  SetClickListener("Root/PlayButton", Bind(this, &IFRcFailController::TryAgainOnClick));
  SetClickListener("Root/BGGroup/CloseButton", Bind(this, &IFRcFailController::CloseOnClick));
  item1 = Child("Root/InsideGroup/PropsGruop/PropItem1")->GetOrAdd<IFTMatchBoostItem>();
  item1->Init(RcModel::kLighting);
  item2 = Child("Root/InsideGroup/PropsGruop/PropItem2")->GetOrAdd<IFTMatchBoostItem>();
  item2->Init(RcModel::kClock);
  // The icon follows the flag kept in RcModel, not the live ticket check that TryAgainOnClick
  // makes.
  const bool unlimited = RcModel::Instance().EnterGameIsUnlimitedState;
  Child("Root/InsideGroup/Icon1")->SetActive(!unlimited);
  Child("Root/InsideGroup/Icon")->SetActive(unlimited);
  HideItemBar();
  const ItemModel& items = ItemModel::Instance();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchEnterPreGame, RcModel::Instance().GetMainLevel(),
                                          items.GetNum(RcModel::kLighting), items.GetNum(RcModel::kClock));
  // Both subscriptions are made at each opening and dropped in OnCloseWindow, so the two must stay
  // paired.
  _listening.Add(kRefreshBoostEvent, Bind(this, &IFRcFailController::RefreshBoost));
  // A boost that arrives while the window is open, bought in a shop over it or claimed, shows in its cell at once.
  _listening.Add(ItemChangeEvent::kName, Bind(this, &IFRcFailController::RefreshBoost));
}

// Whichever item changed, both cells are refreshed. The event's contents are not needed, because
// the cells read the counts again from ItemModel.
void IFRcFailController::RefreshBoost(const BaseEvent&) {
  if (item1) item1->RefreshBoostItem();
  if (item2) item2->RefreshBoostItem();
}

void IFRcFailController::TryAgainOnClick() {
  IRcLevelCtl* level = Level();
  const ItemChangeReasonArgs reason(ItemChangeReason::MatchIngame, level ? level->LevelData().level : 0,
                                    RcModel::GetFailReasonDes(_failReason));
  ItemModel& items = ItemModel::Instance();
  const bool unlimited = items.IsUnlimitedItem(RcModel::kTMTicket);
  // Too few tickets opens the refill and leaves this window open beneath it, so the player can
  // press the button again afterwards.
  if (!unlimited && items.GetNum(RcModel::kTMTicket) < RcModel::Instance().GetTicketNumToStart()) {
    LevelWindows::OpenOutOfLives();
    return;
  }
  // The ticket is paid before anything closes, so a payment that fails leaves the window as it
  // was. Unlimited tickets skip the payment.
  if (!unlimited && !items.Cost(RcModel::kTMTicket, 1, reason, true)) return;
  CloseWindowWithinUIMgr(true);
  // This window does not restart the level itself; that is left to whoever listens for the event.
  EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTryAgain);
}

void IFRcFailController::CloseOnClick() {
  IRcLevelCtl* level = Level();
  const std::shared_ptr<RcLevelData> result =
      level ? std::make_shared<RcLevelData>(level->LevelData()) : std::make_shared<RcLevelData>();
  // Copied with the result before closing, so nothing below reads the window's own fields once it
  // has closed.
  const unsigned reason = _failReason;
  CloseWindowWithinUIMgr(true);
  auto lobby = std::make_shared<FsmParamRcLob>();
  lobby->LastRcLevelData = result;
  RcSystem::ExitMatchGame(lobby, false, reason);
  RcModel::Instance().TryInterstitial(RcModel::kFailInterstitialPlacement);
}

// Without this, the next opening would add a second pair of subscriptions to the old one.
void IFRcFailController::OnCloseWindow(bool) { _listening.Clear(); }

// The quit confirmation.

void IFRcLevelInterruptController::Open(Action<bool> handleClick) {
  UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
  // A request made while the window is open is dropped together with its callback.
  if (windows.IsWindowOpened<IFRcLevelInterruptController>()) return;
  auto data = std::make_shared<Param>();
  data->handleClick = std::move(handleClick);
  windows.OpenWindow<IFRcLevelInterruptController>(kPath, data);
}

void IFRcLevelInterruptController::PrivateAwake() {
  // The window has two pages: first what would be lost, then the win streak warning, which
  // QuitOnClick brings up.
  Child("Root/InsideGroup")->SetActive(true);
  Child("Root/OtherGroup")->SetActive(false);
  Child("Root/OtherGroup/WinStreakTip")->SetActive(false);
}

void IFRcLevelInterruptController::OnOpenWindow(const UIWindowDataPtr& data) {
  const auto* param = dynamic_cast<const Param*>(data.get());
  _handleClick = param ? param->handleClick : nullptr;
  CommonUtils3::TMatchRefreshImageByDifficulty(&OwnNode(), CurrentDifficulty());
  SetClickListener("Root/BGGroup/CloseButton", Bind(this, &IFRcLevelInterruptController::CloseOnClick));
  SetClickListener("Root/StayButton", Bind(this, &IFRcLevelInterruptController::CloseOnClick));
  SetClickListener("Root/QuitButton", Bind(this, &IFRcLevelInterruptController::QuitOnClick));

  ItemModel& items = ItemModel::Instance();
  loseItemDatas.clear();
  ResultLists::AddPassEntry(loseItemDatas);
  if (const auto star = items.GetConfigById(RcModel::kTMStar))
    loseItemDatas.push_back({"RcBoost", star->Pic_res, false, 0});
  // A life is listed as lost only when no ticket countdown is running, since unlimited tickets
  // cost none.
  if (items.GetCountdown(RcModel::kTMTicket) == 0) {
    if (const auto life = items.GetConfigById(RcModel::kTMTicket))
      loseItemDatas.push_back({"RcBoost", life->Pic_res_big, true, 1});
  }
  ResultLists::AddCollectedItems(loseItemDatas);
  // A mark below 1 adds nothing, and marks above 3 share the third picture: a mark of 5 uses
  // ui_common_level_pull_3.
  if (const int mark = tripleMatchLevelOffers->GoldenHatterMark(); mark >= 1)
    loseItemDatas.push_back({"RcCommon", fmt::format("ui_common_level_pull_{0}", std::min(mark, 3)), false, 0});
  // Cells left from an earlier opening go first, because Layout would add the new ones beside
  // them.
  for (const Ref<Node>& made : loseItems) {
    if (made) made->Destroy();
  }
  loseItems = ResultLists::Layout(OwnNode(), loseItemDatas, kTallHeight);
  // Each opening forgets the warnings already seen, so the streak warning is due again.
  checkedList.clear();
}

void IFRcLevelInterruptController::CloseOnClick() {
  // Taken before closing, so the answer does not depend on the window still being there. The stay
  // and close buttons both answer false.
  const Action<bool> handleClick = _handleClick;
  CloseWindowWithinUIMgr(true);
  if (handleClick) handleClick(false);
}

void IFRcLevelInterruptController::QuitOnClick() {
  // While a streak runs, the first tap only turns to the warning page and notes it in checkedList;
  // the second tap finds the note and quits. A streak at 3 of 10 reads "3/10".
  if (std::find(checkedList.begin(), checkedList.end(), "WinStreak") == checkedList.end() &&
      tripleMatchLevelOffers->WinStreakRunning()) {
    RcModel::Instance().PlayBtnTap();
    Child("Root/InsideGroup")->SetActive(false);
    Child("Root/OtherGroup")->SetActive(true);
    const Ref<Node> tip = Child("Root/OtherGroup/WinStreakTip");
    tip->SetActive(true);
    // The wins that would be lost, as the streak's map counts them: the level being played is not one of them.
    tip->Child<Text>("Level/Text")
        ->SetText(fmt::format("{0}/{1}", tripleMatchLevelOffers->WinStreakLevel(),
                              tripleMatchLevelOffers->WinStreakMaxLevel()));
    checkedList.emplace_back("WinStreak");
    return;
  }
  IRcLevelCtl* level = Level();
  // If the level has gone or was already settled while the window stood open, there is nothing
  // left to quit: the window closes and the callback is not run.
  if (!level || level->LevelData().isSettlement) return CloseWindowWithinUIMgr(true);
  const Action<bool> handleClick = _handleClick;
  CloseWindowWithinUIMgr(true);
  // The caller hears of the quit before the streak's window or the lost window opens.
  if (handleClick) handleClick(true);
  if (tripleMatchLevelOffers->WinStreakRunning()) {
    tripleMatchLevelOffers->OpenWinStreak(0);
  } else {
    IFRcFailController::Open(kFailForceExit);
  }
}

// The pause window.

void IFRcLevelPauseController::Open() { UIManagerForRcOnly::Instance().OpenWindow<IFRcLevelPauseController>(kPath); }

void IFRcLevelPauseController::PrivateAwake() {
  isPlayDefaultCloseAudio = false;
  Child("Root/RT/BtRetry")->SetActive(false);
  ShowSwitches();
}

// Shows exactly one of the On and Off pictures for each setting, read from AudioManager. It has to
// be called again after every change, as both toggles do.
void IFRcLevelPauseController::ShowSwitches() {
  const AudioManager& audio = AudioManager::Instance();
  Child("Root/RT/BtMusic/Off")->SetActive(audio.MusicClose());
  Child("Root/RT/BtMusic/On")->SetActive(!audio.MusicClose());
  Child("Root/RT/BtSound/Off")->SetActive(audio.SoundClose());
  Child("Root/RT/BtSound/On")->SetActive(!audio.SoundClose());
}

void IFRcLevelPauseController::OnOpenWindow(const UIWindowDataPtr&) {
  CommonUtils3::TMatchRefreshImageByDifficulty(&OwnNode(), CurrentDifficulty());
  const std::string playerId = CommonUtils::PlayerIdToString(StorageManager::GetStorage<StorageCommon>()->PlayerId());
  SetText("Root/ID", Localized("UI_setting_user_id", playerId));
  SetText("Root/Version", VersionManager::Instance().GetResDesplayVersion());
  ShowSwitches();
  // The buttons stay off while the window opens; OnOpenWindowCompleted attaches the handlers and
  // then switches them on, so closing or quitting cannot cut into the opening.
  EnableButtons(false);
}

void IFRcLevelPauseController::OnOpenWindowCompleted() {
  SetClickListener("Root/BGGroup/CloseButton", Bind(this, &IFRcLevelPauseController::OnClickClose), false);
  SetClickListener("Root/RT/BtClose", Bind(this, &IFRcLevelPauseController::OnClickClose), false);
  SetClickListener("Root/RT/BtMusic", Bind(this, &IFRcLevelPauseController::OnClickMusic), false);
  SetClickListener("Root/RT/BtSound", Bind(this, &IFRcLevelPauseController::OnClickSound), false);
  SetClickListener("Root/RT/BtQuit", Bind(this, &IFRcLevelPauseController::OnClickQuit), false);
  EnableButtons(true);
}

void IFRcLevelPauseController::EnableButtons(bool enabled) {
  // The music and sound switches are left out, so this lock does not affect them.
  for (const char* path : {"Root/BGGroup/CloseButton", "Root/RT/BtClose", "Root/RT/BtQuit", "Root/RT/BtRetry"})
    Child<Button>(path)->SetInteractable(enabled);
}

void IFRcLevelPauseController::OnClickClose() {
  // Locked before closing, so a second tap during the closing cannot close the window again or ask
  // to quit.
  EnableButtons(false);
  CloseWindowWithinUIMgr(true);
}

void IFRcLevelPauseController::OnClickMusic() {
  AudioManager& audio = AudioManager::Instance();
  audio.SetMusicClose(!audio.MusicClose());
  ShowSwitches();
}

void IFRcLevelPauseController::OnClickSound() {
  AudioManager& audio = AudioManager::Instance();
  audio.SetSoundClose(!audio.SoundClose());
  ShowSwitches();
}

void IFRcLevelPauseController::OnClickQuit() {
  // Read before the pause window closes. A level already settled gets no quit confirmation;
  // otherwise the confirmation opens with an empty callback, and QuitOnClick does the rest.
  const bool settled = Level() && Level()->LevelData().isSettlement;
  OnClickClose();
  if (!settled) IFRcLevelInterruptController::Open({});
}

}  // namespace velmora
