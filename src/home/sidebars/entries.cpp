/*
 * Gives the lobby's own side-bar entries their behaviour. On waking, an entry lets the base bind
 * its button and then registers for the events or queries it answers, if any; UpdateUI decides
 * whether it shows. The piggy bank and the rank also run a routine that refreshes their texts
 * every second, and UpdateUI stops the old routine before it starts another, so that two do not
 * run side by side. Where a click opens a window, the base's sound comes first.
 */
#include "home/sidebars/entries.h"

#include <utility>

#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/ports.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

Game::EventManager& GameEvents() { return Game::EventManager::Instance(); }

// Before joining, the activity's own time shows; after it, the contest's. The formatter is given
// milliseconds, so 90 seconds are passed as 90000. At 0 or below, the completed text takes the
// place of the time.
std::string RankTimeText() {
  if (!rankEntry->HasJoined()) return rankEntry->ActivityLeftTimeText();
  const int64_t seconds = rankEntry->ContestSecondsLeft();
  return seconds > 0 ? CommonUtils::FormatLongToTimeStr(seconds * 1000) : Localized("UI_main_map_completed");
}

}  // namespace

void Aux_PigBank::Awake() {
  Aux_ItemBase::Awake();
  rightAuxItemBaseSortType = RightAuxItemBaseSortType::PigBank;
  GameEvents().EventFilter().AddFilter<Ref<Aux_PigBank>>(Game::M3GameFilter::M3_PIGGY_BANK_AUX,
                                                         Guard(this, [this] { return Ref<Aux_PigBank>(this); }));
  GameEvents().UIEvtDispatcher().AddEvent(EventEnum::PIGGY_BANK_RESET, Bind(this, &Aux_PigBank::UpdateUI));
}

void Aux_PigBank::Init(const Ref<UIHomeMainController>& window) {
  Aux_ItemBase::Init(window);
  UpdateUI();
}

Ref<LocalizeTextMeshProUGUI> Aux_PigBank::CoinText() const {
  return Child<LocalizeTextMeshProUGUI>("DecorationGroup/RewardText");
}

// Updates the bank before asking whether it is open. The answer is also false while a parent is
// hidden, and UpdateUI then starts no countdown.
bool Aux_PigBank::ShowIfOpen() {
  lobbyShop->UpdatePiggyBank();
  SetActive(lobbyShop->IsPiggyBankOpen());
  return OwnNode().ActiveInHierarchy();
}

void Aux_PigBank::UpdateUI() {
  const bool isOpen = ShowIfOpen();
  // Only now: a bank that has just been reset has come through here once already.
  StopRoutine(_countdown);
  if (!isOpen) return;
  CoinText()->SetText(CommonUtils::FormatNumber(lobbyShop->PiggyBankCoins()));
  const bool isTimed = !lobbyShop->IsPiggyBankAlwaysOpen();
  Child("TimeGroup")->SetActive(isTimed);
  if (isTimed) _countdown = StartRoutine(UpdateLeftTime());
}

// Writes the text before the first wait, so that it is right at once. After each second ShowIfOpen
// hides the entry if the bank has closed, which also ends the loop; it then takes another UpdateUI
// to start it again.
Routine Aux_PigBank::UpdateLeftTime() {
  do {
    Lobby::SetText(OwnNode(), "TimeGroup/TextTime", lobbyShop->PiggyBankTimeLeft());
    co_await Seconds(1);
  } while (ShowIfOpen());
}

void Aux_PigBank::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  UIManager::Instance().OpenHomeWindow("UIGame/UIPopupPigBank");
}

void Aux_PigBank::PlayCollect(Action<> callback) {
  // A hidden entry plays nothing, but the callback must still run, or whatever waits for it would
  // not go on.
  if (!OwnNode().ActiveInHierarchy()) return callback();
  StartRoutine(CommonUtils::PlayAnimation(Find<Animator>("FlyGroup"), "appear", "", std::move(callback)));
}

void Aux_RemoveAds::Awake() {
  Aux_ItemBase::Awake();
  rightAuxItemBaseSortType = RightAuxItemBaseSortType::RemoveAds;
  EventDispatcher::Instance().AddEventListener(EventEnum::OnIAPItemPaid, Bind(this, &Aux_RemoveAds::UpdateUI));
}

void Aux_RemoveAds::Init(const Ref<UIHomeMainController>& window) {
  Aux_ItemBase::Init(window);
  UpdateUI();
}

void Aux_RemoveAds::UpdateUI() {
  const auto offer = AdConfigHandle::Instance().GetRemoveAd();
  // The offer is tested first, as the level test reads it. With an UnlockLevel of 10, index 9
  // hides the entry and 10 shows it, unless ads have already been bought off.
  SetActive(offer && LevelGroupSystem::Instance().GetCurLevelCountIdx() >= offer->UnlockLevel &&
            !StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds());
}

void Aux_RemoveAds::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  UIManager::Instance().OpenHomeWindow(UINameConst::UISKIPADS);
}

void Aux_Rank::Awake() {
  Aux_ItemBase::Awake();
  GameEvents().EventFilter().AddFilter<Ref<Node>>(Game::UIEventFilter::GET_ACTIVITY_RANK_COLLECT,
                                                  Bind(this, &Aux_Rank::OnCheckCollectEffect));
  Child("FlyGameScore")->SetActive(false);
  // Stays hidden until UpdateUI finds the rank enabled.
  SetActive(false);
}

void Aux_Rank::UpdateUI() {
  static bool hasSentBi = false;
  SetActive(rankEntry->IsEnabled());
  if (!OwnNode().ActiveSelf()) return;
  StopRoutine(_updateTimer);
  _updateTimer = StartRoutine(UpdateTimer());
  // The flag is static, so the event goes out once per run of the program, not once per entry:
  // exchange returns false the first time and true from then on.
  if (std::exchange(hasSentBi, true)) return;
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::CollectionRank, CommonOpsEventAction::ShowEntry,
                                               rankEntry->ActivityId(), {"icon"});
}

Routine Aux_Rank::UpdateTimer() {
  constexpr int kTicksBetweenRobotScores = 180;
  // Pass 180 is the first to refresh the robots, after 179 waits of a second. Starting the routine
  // anew also starts the count at 1 again.
  for (int tick = 1; rankEntry->IsEnabled(); ++tick) {
    Child("UnLock")->SetActive(rankEntry->HasJoined());
    Child("Lock")->SetActive(!rankEntry->HasJoined());
    Lobby::SetText(OwnNode(), "TimeGroup/TextTime", RankTimeText());
    if (tick % kTicksBetweenRobotScores == 0) rankEntry->RefreshRobotScores();
    // Comes after the robots' scores, so that a changed rank shows in the same pass.
    RefreshRank();
    co_await Seconds(1);
  }
  SetActive(false);
}

void Aux_Rank::RefreshRank() { Lobby::SetText(OwnNode(), "UnLock/Text", std::to_string(rankEntry->Rank())); }

Ref<Node> Aux_Rank::OnCheckCollectEffect() const { return OwnNode().ActiveSelf() ? Child("FlyGameScore") : nullptr; }

void Aux_Rank::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  rankEntry->OpenWindow();
}

void Aux_DailyChallenge::Awake() {
  Aux_ItemBase::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::DailyChallenge;
  Child<Image>("HintTag/Icon")->SetSprite(UserData::GetResourceIcon(ResourceId::Key, ResourceSubType::Big));
  UpdateUI();
}

void Aux_DailyChallenge::UpdateUI() {
  SetActive(dailyEntries->IsChallengeEnabled());
  Child("HintTag")->SetActive(!dailyEntries->IsTodaysChallengePassed());
}

void Aux_DailyChallenge::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  UIManager::Instance().OpenHomeWindow(UINameConst::UIDailyChallenge);
}

void Aux_DailyRv::Awake() {
  Aux_ItemBase::Awake();
  UpdateUI();
}

void Aux_StartPack::Awake() {
  Aux_ItemBase::Awake();
  if (const auto discount = lobbyShop->StartPackDiscount())
    Lobby::SetText(OwnNode(), "TipGroup/Text", FormatPercent(*discount));
  UpdateUI();
}

void Aux_StartPack::UpdateUI() {
  // Runs although the entry itself stays hidden, so taking out this UpdateUI would also take the
  // call away from the video shop.
  dailyEntries->UpdateVideoShop();
  SetActive(false);
}

}  // namespace velmora
