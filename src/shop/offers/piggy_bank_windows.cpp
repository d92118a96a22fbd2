/*
 * Shows the coin bank in its popup, in its helper windows and on the button in the level, all
 * reading their state from PiggyBankModel. Refresh redraws the whole popup and restarts its two
 * routines, one for the time left and one that waits for a video. A purchase or a watched video
 * reaches the model, which calls back into PlayBoxOpen when the bank is emptied while the popup is
 * open. The popup and the window about missing coins lead to each other. The button in the level
 * follows the award and claim events while it is enabled.
 */
#include "shop/offers/piggy_bank_windows.h"

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "configs/ad_const_define.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/m3_game_helper.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "platform/device.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/core/shop_model.h"
#include "shop/offers/piggy_bank_model.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kTooFewToBuy = "UI_GoldSafe_empty";
constexpr auto kTooFewForAds = "UI_GoldSafe_empty_ad";

PiggyBankModel& Bank() { return PiggyBankModel::Instance(); }
Game::EventDispatcher& LevelEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

void Write(const Node& parent, std::string_view path, std::string_view text) {
  parent.Child<LocalizeTextMeshProUGUI>(path)->SetText(text);
}

// With 200 coins needed and room for 500, a bank of 150 names the 200 still to be reached, 300
// reads as half full and 500 as full. A claimed bank also takes the first text, since CanPiggyGet
// is then false.
std::string Description(std::string_view tooFewKey) {
  if (!Bank().CanPiggyGet()) return Localized(tooFewKey, CommonUtils::FormatNumber(Bank().GetNeedCoin()));
  return Localized(Bank().IsCurPiggyFull() ? "UI_GoldSafe_full" : "UI_GoldSafe_half");
}

void ExplainTooFew(std::string_view key) {
  // The bank closes first and the next window follows half a second later, so the two don't
  // overlap.
  const auto findCoins = [] {
    constexpr float kPauseSeconds = 0.5f;
    UIManager::Instance().CloseWindow(UIPopupPigBankController::kPath);
    CallLater(kPauseSeconds, [] { UIManager::Instance().OpenWindow(UIPopupNoPigCoinController::kPath); });
  };
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(key, CommonUtils::FormatNumber(Bank().GetNeedCoin())),
                                        .OKCallback = findCoins,
                                        .OKButtonText = Localized("UI_GoldSafe_empty_find")});
}

}  // namespace

bool UIPopupPigBankController::CanShowUI() {
  const StatusType scene = SceneFsm::Instance().GetCurrSceneType();
  const bool atHome = scene == StatusType::Home || scene == StatusType::BackHome;
  // These tests must come before the two below, because a yes from either of those is recorded as
  // a showing and would be used up without a window. The half-full showing goes first; later ones
  // need a full bank.
  if (!Bank().IsPiggyBankOpen() || !atHome || !Bank().CanPiggyGet()) return false;
  if (Bank().CanPiggyShowWhenHalfFull()) {
    UIManager::Instance().OpenWindow(kPath, /*isPop=*/true, {});
    return true;
  }
  if (!Bank().CanPiggyPopToday()) return false;
  UIManager::Instance().OpenHomeWindow(kPath, {true});
  return true;
}

void UIPopupPigBankController::PrivateAwake() {
  using Self = UIPopupPigBankController;
  _panel = Child("Root/WindowsGroup");
  OnClick("Root/WindowsGroup/CloseButton", [this] { CloseWindowWithinUIMgr(); });
  OnClick("Root/WindowsGroup/HelpButton", Bind(this, &Self::OnHelpClick));
  OnClick("Root/WindowsGroup/ADButtonGroup/ADButton", Bind(this, &Self::OnAdClick));
  OnClick("Root/WindowsGroup/ADButtonGroup/DisADButton", [] { ExplainTooFew(kTooFewForAds); });
  OnClick("Root/WindowsGroup/IapButtonGroup/BuyButton", Bind(this, &Self::OnBuyClick));
  OnClick("Root/WindowsGroup/IapButtonGroup/DisBuyButton", [] { ExplainTooFew(kTooFewToBuy); });
  Game::EventManager::Instance().UIEvtDispatcher().AddEvent(EventEnum::PIGGY_BANK_RESET, Bind(this, &Self::Refresh));

  const auto row = Bank().PigBankConfig();
  // The state sent is 0 below the needed amount or after a claim, 1 once the bank can be emptied,
  // and 2 when it is full.
  const int state = !Bank().CanPiggyGet() ? 0 : Bank().IsCurPiggyFull() ? 2 : 1;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventPiggyBank, row ? row->Id : 0, state, "0");
}

void UIPopupPigBankController::OnCloseWindow(bool) { LevelDataModel::Instance().GamePause(false); }

void UIPopupPigBankController::Refresh() {
  constexpr float kSettleSeconds = 0.02f;
  if (!Bank().PigBankConfig() || !OwnNode().ActiveInHierarchy()) return;
  // Both routines are stopped before new ones start, as a reset or a returning window may refresh
  // a popup that is already running them.
  StopRoutine(_countdown);
  StopRoutine(_adWatch);

  ShowProgress();
  _panel->Child("TimeGroup")->SetActive(!Bank().IsAlwaysOpen());
  if (!Bank().IsAlwaysOpen()) _countdown = StartRoutine(CountDown());

  const bool isSold = Bank().GetPigBankType() == M3PigBankType::IAP;
  Write(*_panel, "DecorationText", Description(isSold ? kTooFewToBuy : kTooFewForAds));
  // A bank shows the group of its own type, and after its claim neither, so it can't be paid for
  // twice.
  _panel->Child("IapButtonGroup")->SetActive(isSold && !Bank().IsAllReward());
  _panel->Child("ADButtonGroup")->SetActive(!isSold && !Bank().IsAllReward());
  if (isSold) {
    ShowPurchase();
  } else {
    RefreshAdTimes();
    _adWatch = StartRoutine(FollowAd());
  }

  CallAfter(kSettleSeconds, [this] {
    // A claimed bank keeps its progress until the next reset, so full but not to be emptied means
    // that it has been broken already, and the popup shows it open.
    if (Bank().IsCurPiggyFull() && !Bank().CanPiggyGet()) Get<Animator>()->Play("Open_normal");
  });
}

void UIPopupPigBankController::ShowProgress() {
  constexpr float kFirstMarkLead = 0.04f, kFirstMarkLimit = 315, kLastMark = 0.98f;
  const Ref<Node> marks = _panel->Child("MiddleGroup/GroupCoinCount/Coins");
  const auto mark = [&](std::string_view name, float x, int coins) {
    const Ref<RectTransform> rect = marks->Child(name)->GetRect();
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    Write(rect->OwnNode(), "Text", CommonUtils::FormatNumber(coins));
  };
  const float width = marks->GetRect()->Size().x;
  const int needed = Bank().GetNeedCoin();
  const int capacity = Bank().GetPigBankMaxExpCoin();
  const float share = static_cast<float>(needed) / std::max(capacity, 1);
  mark("Coin0", 0, 0);
  // With a width of 600, 300 needed of 600 puts the mark at 600 * (0.5 - 0.04) = 276. For 400 of
  // 600 the result would be 376, and the limit holds it at 315, clear of the last mark at 588.
  mark("Coin1", std::min(width * (share - kFirstMarkLead), kFirstMarkLimit), needed);
  mark("Coin2", width * kLastMark, capacity);

  _panel->Child<Slider>("MiddleGroup/GroupCoinCount/Slider")->SetValue(Bank().GetPigBankSliderValue());
  Write(*_panel, "MiddleGroup/DecorationGroup/RewardText", CommonUtils::FormatNumber(Bank().GetPigBankCurrValue()));
}

void UIPopupPigBankController::ShowPurchase() {
  const Ref<Node> group = _panel->Child("IapButtonGroup");
  // The row is used without a test, which holds because Refresh returns early when there is none.
  // Call this only from there.
  const std::string price = ShopModel::Instance().GetPrice(Bank().PigBankConfig()->IapID);
  Write(*group, "BuyButton/Text", price);
  Write(*group, "DisBuyButton/Text", price);
  group->Child("BuyButton")->SetActive(Bank().CanPiggyGet());
  group->Child("DisBuyButton")->SetActive(!Bank().CanPiggyGet());
}

void UIPopupPigBankController::RefreshAdTimes() {
  // Both buttons get the text, as the bank may pass from one to the other while FollowAd runs.
  const std::string text = fmt::format("{}({})", Localized("UI_button_watch"), Bank().GetWatchProgressStr());
  Write(*_panel, "ADButtonGroup/ADButton/Text", text);
  Write(*_panel, "ADButtonGroup/DisADButton/Text", text);
}

// Runs until Refresh stops it. Past the end the text stays at zero, since the model never gives a
// negative time.
Routine UIPopupPigBankController::CountDown() {
  for (;;) {
    Write(*_panel, "TimeGroup/TextTime", Bank().GetCurPiggyLeftTime());
    co_await Seconds(1);
  }
}

Routine UIPopupPigBankController::FollowAd() {
  const Ref<Node> group = _panel->Child("ADButtonGroup");
  for (;;) {
    // Looks again each second until a video is ready. Too few coins show the disabled button
    // whatever the video's state; with enough coins, a ready video shows the watch button, and one
    // still loading online shows the loading button.
    const bool isReady = AdSubSystem::Instance().CanPlayRV(ADConstDefine::RV_Shop);
    // Offline no video is on its way: the button stays, and a tap on it says that videos need a connection.
    const bool showsButton = isReady || !thisDevice->IsOnline();
    const bool holdsEnough = Bank().CanPiggyGet();
    group->Child("DisADButton")->SetActive(!holdsEnough);
    group->Child("ADButton")->SetActive(holdsEnough && showsButton);
    group->Child("LoadingButton")->SetActive(holdsEnough && !showsButton);
    // Once a video is ready the buttons stay as they are until the next Refresh starts this
    // routine again.
    if (isReady) co_return;
    co_await Seconds(1);
  }
}

void UIPopupPigBankController::OnHelpClick() {
  UIManager::Instance().OpenWindow(UIPopupNoPigCoinController::kPath);
  CloseWindowWithinUIMgr();
}

void UIPopupPigBankController::OnAdClick() {
  AdSubSystem::Instance().PlayRV(ADConstDefine::RV_PiggyBank, [self = Ref(this)](bool watched) {
    if (!watched) return;
    Bank().AddOrCheckPiggyReward(1);
    // The video counted, and the bank emptied into the wallet by the last of them, are kept before they show.
    KeptClaims::SaveWithProfile();
    // The popup may be gone when the video ends. The video has been counted by then, and only the
    // text is left out.
    if (self) self->RefreshAdTimes();
  });
}

void UIPopupPigBankController::OnBuyClick() {
  if (const auto row = Bank().PigBankConfig()) ShopModel::Instance().Purchase(row->IapID);
}

void UIPopupPigBankController::PlayBoxOpen(Action<> callback) {
  constexpr float kLingerSeconds = 0.5f;
  const auto animator = Get<Animator>();
  // The callback shows the reward, so it must run even when there is nothing to animate.
  if (!animator) return callback();

  // An empty bank must not be paid for again while it breaks.
  for (const auto group : {"IapButtonGroup", "ADButtonGroup"}) _panel->Child(group)->SetActive(false);
  animator->Play("Open");
  AudioManager::Instance().PlaySound("sfx_piggy_smash");
  CallLater(animator->ClipLength("Open") + kLingerSeconds, [self = Ref(this), callback] {
    // Runs whether or not the popup still exists, so closing it during the animation doesn't lose
    // the reward display.
    callback();
    if (self) self->CloseWindowWithinUIMgr();
  });
}

void UIPopupPigBankController::OnFlyRewardEnd() {
  // The window must be active first, as Refresh does nothing for a hidden one.
  SetActive(true);
  Refresh();
}

void PiggyBankRewardController::PrivateAwake() {
  OnClick("Root/RewardButton", [this] { CloseWindowWithinUIMgr(); });
}

void PiggyBankRewardController::OnOpenWindow(const Args&) {
  AudioManager::Instance().PlaySound("sfx_piggy_smash");
  // The amount can still be read after the claim, because only a reset clears the progress.
  SetText("Root/NumText", "x" + CommonUtils::FormatNumber(Bank().GetPigBankCurrValue()));
}

void UIPopupNoPigCoinController::PrivateAwake() {
  OnClick("Root/WindowsGroup/ButtonClose",
          [this] { CloseWithAnimator([] { UIManager::Instance().OpenWindow(UIPopupPigBankController::kPath); }); });
  OnClick("Root/WindowsGroup/ButtonStart", [this] { M3GameHelper::CheckLevelOrEnergyPlay(this, Get<Animator>()); });
}

void UIGameMainPigBank::Awake() {
  OwnNode().Require<Button>()->onClick += Bind(this, &UIGameMainPigBank::OnBtnPigBank);
}

void UIGameMainPigBank::OnEnable() {
  LevelEvents().AddEvent(Game::M3GameEvent::M3_AWARD_PIG_BANK, Bind(this, &UIGameMainPigBank::OnAward));
  LevelEvents().AddEvent(Game::M3GameEvent::M3_CLAIMED_PIG_BANK, Bind(this, &UIGameMainPigBank::Init));
}

// Each removal must name the same event and method as its counterpart in OnEnable, or a disabled
// button would go on hearing awards and claims.
void UIGameMainPigBank::OnDisable() {
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_AWARD_PIG_BANK, Bind(this, &UIGameMainPigBank::OnAward));
  LevelEvents().RemoveEvent(Game::M3GameEvent::M3_CLAIMED_PIG_BANK, Bind(this, &UIGameMainPigBank::Init));
}

void UIGameMainPigBank::Init() {
  // Only a bank that is sold changes its animation here; one emptied by ads just gets its number.
  if (Bank().GetPigBankType() == M3PigBankType::IAP) {
    Get<Animator>()->Play(m_PigState == M3PigBankState::Section2 ? ANI_PIG_FULL : ANI_PIG_EMPTY);
  }
  Write(OwnNode(), "GroupCoinCount/Text", CommonUtils::FormatNumber(Bank().GetPigBankCurrValue()));
}

void UIGameMainPigBank::OnAward(const Game::EventData& award) {
  Write(OwnNode(), "AddCoinCount", "+" + CommonUtils::FormatNumber(award.Integer));
  Get<Animator>()->Play(ANI_PIG_AWARD);
  // The total follows a second later, so the added amount is seen before the number changes.
  CallAfter(1, Bind(this, &UIGameMainPigBank::Init));
}

void UIGameMainPigBank::OnBtnPigBank() {
  AudioManager::Instance().PlaySound("button_piggyicon");
  UIManager::Instance().OpenWindow(UIPopupPigBankController::kPath);
}

}  // namespace velmora
