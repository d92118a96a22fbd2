/*
 * Plays a chest opening, reveals the rewards in numbered slots and answers the caller once the
 * player claims. The static entry points pack their arguments in a fixed order, OnOpenWindow reads
 * them back by position into the shared claim, and OpenChest takes the rewards from there, so the
 * claim must begin first. The two windows part ways at the claim: the common one closes after a
 * short delay and may fly the rewards, while the other closes at once and only answers.
 */
#include "economy/rewards/chest_windows.h"

#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/rewards/reward_item.h"
#include "economy/wallet/ports.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "framework/events/game_events.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kOpenBox1 = "UIGameGetReward_OpenBox1";
constexpr auto kOpenBox2 = "UIGameGetReward_OpenBox2";
constexpr auto kThemeButton = "Root/ReplayButton";
// Both windows pass the reason fifth, right after the flag that credits the wallet, so one index
// serves them; the plain Show calls leave it out. Keep it in step with the argument lists below.
constexpr int kReasonArg = 4;

}  // namespace

void ChestRewardWindow::PrivateAwake() {
  // The button stays silent because the claim handlers play the sound themselves, which also
  // covers a claim made through OnBack.
  OnClick("Root/ButtonGroup/GetButton", Bind(this, &ChestRewardWindow::OnClaimButton), /*playAudio=*/false);
}

void ChestRewardWindow::SetTitle(std::string_view title) {
  ShowKeyOrText(*Child<LocalizeTextMeshProUGUI>("Root/TitleText"), title);
}

void ChestRewardWindow::SetButtonText(std::string_view buttonTitle) {
  ShowKeyOrText(*Child<LocalizeTextMeshProUGUI>("Root/ButtonGroup/GetButton/Text"), buttonTitle);
}

bool ChestRewardWindow::OnBack() {
  OnClaimButton();
  return true;
}

void ChestRewardWindow::OpenChest(std::string openingState) {
  // The reward count picks the slot group as well as the number of slots: three rewards fill
  // Reward3/RewardItem0 to RewardItem2. Twelve are cut to nine, so the last three get no slot,
  // though they remain in the claim.
  const int count = std::min(static_cast<int>(claim.Rewards().size()), kMostRewards);
  for (int i = 0; i < count; ++i) {
    Child(fmt::format("Root/RewardGroup/Reward{}/RewardItem{}", count, i))
        ->GetOrAdd<UIBoxRewardItem>()
        ->SetData(claim.Rewards()[i]);
  }
  // A window opened again may still be playing its last opening, and two of them would drive the
  // same animator.
  StopRoutine(_opening);
  _opening = StartRoutine(PlayOpening(std::move(openingState), count));
}

// The state name is taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
Routine ChestRewardWindow::PlayOpening(std::string openingState, int count) {
  co_await CommonUtils::PlayAnimation(Get<Animator>(), openingState);
  // With no rewards there is no reveal state to play, so the opening ends with the chest.
  if (count == 0) co_return;
  // Started without being awaited, so that the sounds run alongside the reveal animation.
  StartRoutine(PlayRewardSounds(count));
  co_await CommonUtils::PlayAnimation(Get<Animator>(), fmt::format("UIGameGetReward_{}", count));
}

Routine ChestRewardWindow::PlayRewardSounds(int count) {
  constexpr float kGapSeconds = 0.3f;
  constexpr int kRewardSound = 20;
  for (int i = 0; i < count; ++i) {
    co_await Seconds(kGapSeconds);
    AudioManager::Instance().PlaySound(kRewardSound);
  }
}

auto CommonGetRewardBoxController::Show(ResList rewards, std::string boxPath, Action<> callback) -> Self {
  return UIManager::Instance().OpenWindow<CommonGetRewardBoxController>(
      UINameConst::UIRewardBox, {std::move(rewards), std::move(callback), std::move(boxPath), false});
}

auto CommonGetRewardBoxController::ShowAndUpdateUserData(ResList rewards, const ItemChangeReasonArgs& bi,
                                                         std::string boxPath, Action<> callback) -> Self {
  return UIManager::Instance().OpenWindow<CommonGetRewardBoxController>(
      UINameConst::UIRewardBox, {std::move(rewards), std::move(callback), std::move(boxPath), true, bi});
}

void CommonGetRewardBoxController::OnOpenWindow(const Args& args) {
  AudioManager::Instance().PlaySound("sfx_g_get_reward");
  // A close still pending from the last claim would shut the window that has just been opened
  // again.
  StopRoutine(_closing);
  claim.Begin(args, /*callbackAt=*/1, kReasonArg);
  claim.HoldUnlimitedLives(/*screwLivesToo=*/false);

  const Ref<Node> holder = Child("Root/Box");
  // The window can be reused, so the chest of an earlier opening is cleared out first. If the path
  // yields no layout, the holder stays empty and the slots are still revealed.
  holder->DestroyChildren();
  if (const auto chest = ResourcesManager::Instance().LoadResource<Layout>(args.Get<std::string>(2))) {
    if (const auto animator = chest->Instantiate(holder)->Get<Animator>()) animator->Play("Open");
  }
  OpenChest(kOpenBox1);
}

// In a tile level nothing flies, and the caller is answered only after the window has closed.
// Elsewhere the rewards fly at once while the window waits out its delay. `_closing` is set before
// FlyAndAnswer, so a second claim is ignored, and a callback that opens the window again finds a
// close that it can stop.
void CommonGetRewardBoxController::OnClaimButton() {
  if (_closing) return;
  PlayButtonSound();
  const bool inLevel = RewardClaim::InTileLevel();
  _closing = StartRoutine(CloseSoon(/*thenAnswer=*/inLevel));
  if (!inLevel) claim.FlyAndAnswer();
}

Routine CommonGetRewardBoxController::CloseSoon(bool thenAnswer) {
  constexpr float kCloseSeconds = 0.2f;
  co_await Seconds(kCloseSeconds);
  CloseWindowWithinUIMgr();
  if (thenAnswer) claim.Answer();
}

auto UIGameGetRewardController::Show(ResList rewards, ChestType type, Action<> callback) -> Self {
  return UIManager::Instance().OpenWindow<UIGameGetRewardController>(
      UINameConst::UIGameGetReward, {std::move(rewards), type, std::move(callback), false});
}

auto UIGameGetRewardController::ShowAndUpdateUserData(ResList rewards, ChestType type, const ItemChangeReasonArgs& bi,
                                                      Action<> callback) -> Self {
  return UIManager::Instance().OpenWindow<UIGameGetRewardController>(
      UINameConst::UIGameGetReward, {std::move(rewards), type, std::move(callback), true, bi});
}

void UIGameGetRewardController::PrivateAwake() {
  ChestRewardWindow::PrivateAwake();
  OnClick(kThemeButton, Bind(this, &UIGameGetRewardController::OnChangeTheme), /*playAudio=*/false);
}

void UIGameGetRewardController::OnOpenWindow(const Args& args) {
  claim.Begin(args, /*callbackAt=*/2, kReasonArg);
  OfferTheme();
  const auto type = args.Get<ChestType>(1);
  Child("Root/Box/UIGameGetRewardBox1")->SetActive(type == ChestType::Level);
  Child("Root/Box/UIGameGetRewardBox2")->SetActive(type == ChestType::Stage || type == ChestType::RankBlue);
  OpenChest(type == ChestType::Level ? kOpenBox1 : kOpenBox2);
}

void UIGameGetRewardController::OfferTheme() {
  constexpr float kOfferSeconds = 3;

  const Ref<Node> button = Child(kThemeButton);
  button->SetActive(false);
  // Drops a reveal still due from an earlier opening, which could otherwise show the button for
  // rewards that hold no theme.
  CancelCalls();
  const auto theme = std::ranges::find(claim.Rewards(), ResourceId::BackGround, &ResData::id);
  // For a BackGround reward the count is the id of the theme, not an amount: a count of 12 looks
  // up theme 12. Without such a reward, or without a row for it, the button stays hidden.
  _themeConfig = theme == claim.Rewards().end() ? nullptr : M3ConfigManager::Instance().GetTableThemeConf(theme->count);
  if (!_themeConfig) return;
  button->Child<Image>("CollectionGroup/Icon")->SetSprite(ThemeIcon(*_themeConfig));
  CallAfter(kOfferSeconds, [button] { button->SetActive(true); });
}

void UIGameGetRewardController::OnClaimButton() {
  PlayButtonSound();
  // The sound comes before this check, so a press during the opening is heard but claims nothing.
  if (IsPlayingAni()) return;
  CloseWindowWithinUIMgr();
  claim.Answer();
}

void UIGameGetRewardController::OnChangeTheme() {
  // Copied before the claim, because the answered caller may open this window again, and
  // OfferTheme would then replace the field.
  const auto theme = _themeConfig;
  OnClaimButton();
  if (!theme) return;
  tileRewards->UseTheme(theme->id);
  // Sent after UseTheme, so that listeners find the new theme already in use.
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(Game::UIEvent::UI_CHANGE_SKIN_SCENE);
}

}  // namespace velmora
