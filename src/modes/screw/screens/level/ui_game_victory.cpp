#include "modes/screw/screens/level/ui_game_victory.h"

#include <cmath>
#include <span>

#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/random.h"
#include "engine/render/rendering.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/utils.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/level/level_common.h"
#include "modes/screw/screens/level/level_notices.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int kVictorySound = 1666;
constexpr int kWinCoins = 5;
constexpr int kWinDeco = 6;
constexpr int kHardCoinFactor = 7;
constexpr int kHardDecoFactor = 8;
constexpr int kFlyingCoins = 10;
constexpr auto kCoinIcon = "Root/Rewards/Coin/Icon";
constexpr auto kCoinText = "Root/Rewards/Coin/Text";
constexpr auto kRvButton = "Root/Buttons/UIBtn_RvCoin";

int WinCoins(bool isDifficult) {
  return LevelWindows::GlobalValue(kWinCoins) * (isDifficult ? LevelWindows::GlobalValue(kHardCoinFactor) : 1);
}

bool IsDifficult(const ScrewMatchData* level) {
  return level && level->CurGameDifficulty() == EGameDifficulty::Difficult;
}

void CloseLevelPopups() {
  UIManager& windows = UIManager::Instance();
  for (const char* path :
       {SMUINameConst::UIPop_BuyItem, SMUINameConst::UIPop_GameQuit, SMUINameConst::UIPop_GameQuitConfirm})
    windows.CloseWindow(path);
}

}  // namespace

void UIGameVictoryController::PrivateAwake() {
  CloseLevelPopups();
  OnClick("Root/Buttons/UIBtn_Continue", Bind(this, &UIGameVictoryController::OnContinueBtn));
}

void UIGameVictoryController::OnOpenWindow(const Args&) {
  SetData();
  SetView();
  AddRes();
  isPlayRVCoinAni = false;
  isClosing = false;
  if (isPushLevel) StartRoutine(PrepareNextLevel());
}

// A pushed level's continue builds the next level at once, with none of the wait on the way into a level from the home,
// where the window that introduces the next level's new booster or obstacle is readied, and the board's page earns its
// plain copy: both are readied here, past this window's first frames. The next level's backdrop is kept ahead once
// the window has appeared, in frames that draw little beneath it.
Routine UIGameVictoryController::PrepareNextLevel() {
  constexpr int kFramesFirst = 2;
  constexpr int kMostFrames = 60;
  for (int frame = 0; frame < kFramesFirst; ++frame) co_await NextFrame();
  for (int frame = 0; frame < kMostFrames && !isClosing && !PrepareIntroduction(); ++frame) co_await NextFrame();
  co_await NextFrame();
  if (!isClosing) ReadyTheBoardsPage();
  for (int frame = 0; frame < kMostFrames && !isClosing && IsAppearing(); ++frame) co_await NextFrame();
  // Its room made in one frame, and the picture drawn in the next.
  constexpr int kFramesToKeepTheBackdrop = 2;
  for (int frame = 0; frame < kFramesToKeepTheBackdrop; ++frame) {
    co_await NextFrame();
    ScrewMatchGameManager* manager = LevelWindows::Manager();
    if (!manager || isClosing || manager->KeepNextBackdropAhead()) break;
  }
}

void UIGameVictoryController::SetData() {
  const ScrewMatchData* level = LevelWindows::Level();
  levelId = LevelWindows::LevelId();
  isDifficult = IsDifficult(level);
  const ScrewMatchGameManager* manager = LevelWindows::Manager();
  isPushLevel = manager && manager->IsPushLevel();
  goldCoinCount = WinCoins(isDifficult);
  decorationCoinCount =
      LevelWindows::GlobalValue(kWinDeco) * (isDifficult ? LevelWindows::GlobalValue(kHardDecoFactor) : 1);
  const auto global = AdConfigHandle::Instance().GetGlobal();
  const int rvUnlock = global ? global->Screw_LevelWin_RV_Unlock : 0;
  videoCoinCount = levelId < rvUnlock ? 0 : goldCoinCount;
}

bool UIGameVictoryController::CanOfferVideo() const {
  return videoCoinCount > 0 && AdSubSystem::HasInstance() &&
         AdSubSystem::Instance().CanPlayRVNotDealUnlockLevel(kRvPlacement);
}

void UIGameVictoryController::SetView() {
  ClientUtils::AdaptiveBanner(&OwnNode());
  AudioManager::Instance().PlaySound(kVictorySound);
  Child("Root/Buttons/UIBtn_Ad2")->SetActive(false);
  const Ref<Node> rv = Child(kRvButton);
  rv->SetActive(false);
  if (CanOfferVideo()) {
    rv->SetActive(true);
    const Ref<Button> button = rv->Get<Button>();
    button->onClick.Clear();
    button->onClick += Bind(this, &UIGameVictoryController::OnClickBtnRvCoin);
    button->SetInteractable(true);
  }
  RefreshView();
  FitToShown();
}

void UIGameVictoryController::FitToShown() {
  constexpr float kNextObstacleRoom = 110;
  constexpr float kVideoRoom = 130;
  constexpr const char* kParts[] = {"Root", "Root/Trophy", "Root/Rewards", "Root/NextObstacle", "Root/Buttons"};
  // As the layout lays them out, the window's height first.
  if (laidOut.empty()) {
    laidOut.emplace_back(0, Child("Root")->GetRect()->Height());
    for (const char* part : std::span(kParts).subspan(1)) laidOut.push_back(Child(part)->GetRect()->AnchoredPosition());
  }
  const float next = Child("Root/NextObstacle")->ActiveSelf() ? 0 : kNextObstacleRoom;
  const float video = Child(kRvButton)->ActiveSelf() ? 0 : kVideoRoom;
  // What lies above a closed room moves down by half of it, what lies below moves up: the window is that much shorter.
  const float moves[] = {0, -(next + video) / 2, -(next + video) / 2, -video / 2, (next + video) / 2};
  Child("Root")->GetRect()->SetHeight(laidOut[0].y - next - video);
  for (size_t i = 1; i < std::size(kParts); ++i)
    Child(kParts[i])->GetRect()->SetAnchoredPosition(laidOut[i] + Vec2(0, moves[i]));
}

void UIGameVictoryController::RefreshView() {
  SetText(kCoinText, CommonUtils::FormatNumber(goldCoinCount));
  SetText("Root/Rewards/Deco/Text", CommonUtils::FormatNumber(decorationCoinCount));
  const Ref<Node> group = Child("Root/NextObstacle");
  const ScrewMatchGameManager* manager = LevelWindows::Manager();
  const int curLevel = LevelWindows::PassedLevels();
  const int next = manager ? manager->GetNextNewAdditionalPlayLevelId(curLevel) : -1;
  if (next == -1) return group->SetActive(false);
  const int last = manager->GetLastNewAdditionalPlayLevelId(curLevel);
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const auto nextRow = configs->GetConfig<TableLevelConfig>(next, false);
  const auto play = nextRow ? configs->GetConfig<TableAdditionPlayConfig>(nextRow->AdditionalPlayId, false) : nullptr;
  if (play) ClientUtils::SetImg(Child<Image>("Root/NextObstacle/Icon").Get(), play->Icon);
  const int done = last >= 1 ? levelId - last + 1 : levelId;
  const int span = last >= 1 ? next - last : next - 1;
  Child<Slider>("Root/NextObstacle/Bar")->SetValue(span > 0 ? static_cast<float>(done) / static_cast<float>(span) : 1);
  SetText("Root/NextObstacle/Bar/Text", Localized("UI_Format1", done, span));
  group->SetActive(true);
}

// Kept on the disk with the win by the level, which saves it whole once this window has opened, before it is drawn.
// A win paid before the window opened is shown as it was paid.
void UIGameVictoryController::AddRes() {
  ScrewMatchData* level = LevelWindows::Level();
  const VictoryPaid paid = level && level->victoryPaid ? *level->victoryPaid : PayWin();
  winRes[ResourceId::SMCoin] += paid.coins;
  if (paid.huntBooked) winRes[static_cast<ResourceId>(screwWeeklyChallenge->CollectItemId())] += paid.screws;
}

VictoryPaid UIGameVictoryController::PayWin() {
  ScrewMatchData* level = LevelWindows::Level();
  const int id = LevelWindows::LevelId();
  VictoryPaid paid{.coins = WinCoins(IsDifficult(level)), .screws = level ? level->CollectScrewNum : 0};
  UserData::Instance().AddRes(
      ResourceId::SMCoin, paid.coins,
      {ItemChangeReason::SmitemChangeReasonLevelWin, std::to_string(id), std::to_string(ToInt(ResourceId::SMCoin))});
  paid.huntBooked = screwWeeklyChallenge->TryAddCollectItem(paid.screws);
  if (level) level->victoryPaid = paid;
  return paid;
}

void UIGameVictoryController::OnClickBtnRvCoin() {
  if (isPlayRVCoinAni || videoCoinCount == 0) return DebugUtil::Log("The victory video was taken already");
  if (!CanOfferVideo()) return DebugUtil::Log("The victory video is not allowed now");
  isPlayRVCoinAni = true;
  Child<Button>(kRvButton)->SetInteractable(false);
  AdSubSystem::Instance().PlayRV(kRvPlacement, Guard(this, [this](bool watched) {
                                   // A video that was not watched to its end pays nothing and is reported as no video.
                                   if (!watched) return CloseWindow(false);
                                   // The video was the ad of this win: the way home shows no interstitial after it.
                                   AdSubSystem::Instance().canPlayInterstital = false;
                                   winRes[ResourceId::SMCoin] += videoCoinCount;
                                   UserData::Instance().AddRes(
                                       ResourceId::SMCoin, videoCoinCount,
                                       {ItemChangeReason::SmitemChangeReasonAds, std::to_string(levelId),
                                        std::to_string(ToInt(ResourceId::SMCoin)), kRvPlacement});
                                   // Kept before the coins are seen flying in.
                                   KeptClaims::SaveWithProfile();
                                   FlyCoins();
                                 }));
}

void UIGameVictoryController::FlyCoins() {
  const Ref<Node> parent = Child("Root/FlyRoot");
  const Ref<Node> icon = Child(kCoinIcon);
  parent->SetPosition(Child(std::string(kRvButton) + "/Coin")->Position());
  const Vec3 target = icon->Position();
  for (int i = 0; i < kFlyingCoins; ++i) {
    const Ref<Node> copy = icon->Clone(parent.Get());
    copy->SetActive(true);
    copy->SetLocalScale(Vec3(0));
    copy->SetLocalPosition(
        Vec3(static_cast<float>(Random::Range(-100, 100)), static_cast<float>(Random::Range(-50, 50)), 0));
    const Vec3 start = copy->Position();
    const float dx = Random::Range((target.x - start.x) / 3, (target.x - start.x) / 2);
    const float dy = Random::Range(0.1f, 0.5f);
    const std::vector<Vec3> path = {start, Vec3(start.x + dx, start.y - dy, 0), target};
    const int landed = goldCoinCount + static_cast<int>(std::floor(videoCoinCount * (i + 1) * 0.1));
    const bool last = i == kFlyingCoins - 1;
    Tweens::Sequence()
        .Insert(0, Tweens::Scale(copy, 1, 0.8f).SetEase(Ease::Linear))
        .Insert(static_cast<float>(i) * 0.05f,
                Tweens::Path(copy, path, 0.8f, PathType::CatmullRom).SetEase(Ease::InQuart))
        .OnComplete(Guard(this,
                          [this, copy, icon, landed, last] {
                            SetText(kCoinText, CommonUtils::FormatNumber(landed));
                            copy->DestroyAfter(0.02f);
                            icon->SetLocalScale(Vec3(1.2f));
                            Tweens::Scale(icon, 1, 0.03f);
                            if (last)
                              _tweens.push_back(Tweens::DelayedCall(1, Guard(this, [this] { CloseWindow(true); })));
                          }))
        .SetTarget(copy.Get());
  }
}

void UIGameVictoryController::OnContinueBtn() {
  if (isPlayRVCoinAni) return;
  CloseWindow(false);
}

void UIGameVictoryController::CloseWindow(bool isRV) {
  if (std::exchange(isClosing, true)) return;
  const int score = isRV ? videoCoinCount : 0;
  const bool push = isPushLevel;
  const int id = levelId;
  CloseWithAnimator([isRV, score, push, id] {
    GameBIManager::Instance().SendLevelInfoEvent("pass", "", isRV, score);
    ScrewMatchGameManager* manager = LevelWindows::Manager();
    if (manager) manager->ExitGame(push ? EGameBackToHomeType::None : EGameBackToHomeType::FromVictory, false);
    if (const auto type = GameBIManager::NumberedGameEventType("SMGAME_EVENT_FTE_LEVEL1_BACK_MAIN", "1", id))
      GameBIManager::Instance().SendGameEvent(*type);
    if (!push || !manager) return;
    manager->EnterGame(false);
    // Built in this frame, the next level shows once the ground of its board has been drawn ahead, a band a frame,
    // beneath the last picture of the level won, rather than all in its own first frame.
    if (manager->GameScreen()) Rendering::HoldScreenWhileItsGroundIsDrawn();
  });
}

void UIGameVictoryController::OnCloseWindow(bool) {
  if (!winRes.empty()) UserData::Instance().AddWinResData(winRes);
  for (Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
}

}  // namespace velmora::ScrewScripts
