/*
 * Runs two popups over a paused screw level: the pause window, and the confirmation that shows
 * what leaving costs. Quitting in the pause window closes it and builds a ViewData, with which the
 * confirmation opens either on its retention page or on its lives page. Quitting from the
 * retention page opens the lives page, and quitting from there fails the level and exits it. Both
 * windows set the state to Pause on opening and put InGame back when the player returns to the
 * level. The closing flag must be cleared on opening and set before a close, so that one tap
 * decides.
 */
#include "modes/screw/screens/level/quit_windows.h"

#include <algorithm>

#include "assets/version/version_manager.h"
#include "framework/utils/utils.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/level/level_common.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/setting_switches.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr auto kSwitches = "Root/Switches";

using Settlement = UISettlementInterruptController;

// Packs the data as argument 0, where the confirmation's OnOpenWindow looks for a ViewData; in
// another place or type it would be passed over for the defaults.
void OpenSettlement(Settlement::ViewData data) {
  UIManager::Instance().OpenWindow(SMUINameConst::UIPop_GameQuitConfirm, {std::move(data)});
}

}  // namespace

void UIQuitGameController::PrivateAwake() {
  OnClick("Root/UIBtn_Close", Bind(this, &UIQuitGameController::OnCloseBtn));
  OnClick("Root/UIBtn_Quit", Bind(this, &UIQuitGameController::OnQuitBtn));
  SettingSwitches::Bind(*this, kSwitches);
}

void UIQuitGameController::OnOpenWindow(const Args&) {
  // Both button handlers return early while this is true, so an opening that left it set would
  // show a window with dead buttons.
  closing = false;
  LevelWindows::SetGameState(EGameState::Pause);
  ShowSwitches();
  SetText("Root/Title", Localized("UI_Level", LevelWindows::LevelId()));
  SetText("Root/UserId", Localized("UI_setting_user_id", CommonUtils::PlayerIdToString(
                                                             StorageManager::GetStorage<StorageCommon>()->PlayerId())));
  SetText("Root/Version", Localized("UI_setting_version", VersionManager::Instance().GetResDesplayVersion()));
}

void UIQuitGameController::ShowSwitches() { SettingSwitches::Show(*this, kSwitches); }

void UIQuitGameController::OnCloseBtn() {
  // The exchange hands back the old value: the first tap reads false and goes on, and a second tap
  // on either button during the close reads true and stops here.
  if (std::exchange(closing, true)) return;
  CloseWithAnimator([] { LevelWindows::SetGameState(EGameState::InGame); });
}

void UIQuitGameController::OnQuitBtn() {
  if (std::exchange(closing, true)) return;
  // The state stays at Pause here, because the confirmation opened by the callback decides whether
  // play goes on.
  CloseWithAnimator([] {
    Settlement::ViewData data{.showQuitBtn = true, .detainmentType = Settlement::DetainmentType::Enery};
    const ScrewMatchData* level = LevelWindows::Level();
    // With 3 collected screws and the challenge open the list gets one entry and the type becomes
    // Retention; with 0 screws, no level or a closed challenge it stays empty and the lives page
    // comes first.
    if (screwWeeklyChallenge->IsOpened() && level && level->CollectScrewNum > 0)
      data.retentionTypes.push_back(Settlement::RetentionDetainmentType::WeeklyChallengeItem);
    if (data.retentionTypes.size() > 2) data.retentionTypes.resize(2);
    if (!data.retentionTypes.empty()) data.detainmentType = Settlement::DetainmentType::Retention;
    OpenSettlement(std::move(data));
  });
}

void UISettlementInterruptController::PrivateAwake() {
  OnClick("Root/UIBtn_Close", Bind(this, &UISettlementInterruptController::OnCloseBtn));
  OnClick("Root/Buttons/UIBtn_Quit", Bind(this, &UISettlementInterruptController::OnQuitBtn));
  OnClick("Root/Buttons/UIBtn_RePlay", Bind(this, &UISettlementInterruptController::OnRePlayBtn));
  // Read before an opening can move the word: OnOpenWindow sets it to x 0 under unlimited lives
  // and needs this spot to put it back.
  replayTextAt = Child("Root/Buttons/UIBtn_RePlay/Text")->GetRect()->AnchoredPosition();
}

void UISettlementInterruptController::OnOpenWindow(const Args& args) {
  closing = false;
  // Without a ViewData the defaults hold: no quit button, and the lives page.
  viewData = args.TryGet<ViewData>(0).value_or(ViewData{});
  LevelWindows::SetGameState(EGameState::Pause);
  ClientUtils::AdaptiveBanner(&OwnNode());
  SetText("Root/Title", Localized(viewData.showQuitBtn ? "UI_exit_confirm_sure" : "UI_level_desc_19"));
  Child("Root/Buttons/UIBtn_Quit")->SetActive(viewData.showQuitBtn);
  // While unlimited lives run a replay spends none, so its button shows no price, and its word stands in the middle.
  const int64_t unlimited = EnergyModel::Instance().EnergyUnlimitedLeftShowTime();
  for (const char* price : {"Root/Buttons/UIBtn_RePlay/Heart", "Root/Buttons/UIBtn_RePlay/Cost"})
    Child(price)->SetActive(unlimited < 1);
  // With the word laid out at (40, 6), limited lives give (40, 6) again and unlimited ones (0, 6),
  // whatever the last opening left.
  Child("Root/Buttons/UIBtn_RePlay/Text")
      ->GetRect()
      ->SetAnchoredPosition(unlimited < 1 ? replayTextAt : Vec2(0, replayTextAt.y));
  // Everything goes dark first, so that nothing from an earlier opening shows through; the branch
  // taken below lights its own nodes.
  for (const char* node :
       {"Root/Energy", "Root/Unlimited", "Root/Retention", "Root/Retention/Weekly", "Root/Retention/StreakBallon",
        "Root/Retention/BullsEye", "Root/Retention/WinStreak", "Root/Desc"})
    Child(node)->SetActive(false);
  if (viewData.detainmentType == DetainmentType::Retention) {
    Child("Root/Retention")->SetActive(true);
    // Retention with a list that lacks the weekly entry shows the bare panel.
    if (std::ranges::count(viewData.retentionTypes, RetentionDetainmentType::WeeklyChallengeItem) > 0) {
      Child("Root/Retention/Weekly")->SetActive(true);
      const ScrewMatchData* level = LevelWindows::Level();
      // The count comes from the level as it stands now, not from ViewData; without a level it
      // reads x0.
      SetText("Root/Retention/Weekly/Count", fmt::format("x{}", level ? level->CollectScrewNum : 0));
    }
    return;
  }
  // For a whole number, below 1 and above 0 are exact opposites, so one of these two nodes shows
  // and the other does not.
  Child("Root/Energy")->SetActive(unlimited < 1);
  Child("Root/Unlimited")->SetActive(unlimited > 0);
  Child("Root/Desc")->SetActive(true);
  // Unlimited lives come first, whatever showQuitBtn says; only without them does the quit button
  // choose between the two other texts.
  SetText("Root/Desc", Localized(unlimited > 0          ? "UI_exit_confirm_lose2"
                                 : viewData.showQuitBtn ? "UI_exit_confirm_lose"
                                                        : "UI_exit_confirm_lose1"));
}

void UISettlementInterruptController::OnCloseBtn() {
  // Tested but not yet set, because OnQuitBtn sets the flag itself and would return at once if it
  // found it true.
  if (closing) return;
  if (!viewData.showQuitBtn) {
    // After a give-up there is no level to go back to: the close leaves it too.
    LevelWindows::SetGameState(EGameState::InGame);
    return OnQuitBtn();
  }
  closing = true;
  CloseWithAnimator([] { LevelWindows::SetGameState(EGameState::InGame); });
}

void UISettlementInterruptController::OnQuitBtn() {
  if (std::exchange(closing, true)) return;
  // Copied and captured by value, so the callback reads nothing from the window after its close.
  const ViewData data = viewData;
  CloseWithAnimator([data] {
    if (data.detainmentType == DetainmentType::Retention) {
      // Quitting the retention page does not leave yet. The new data has the lives type, so the
      // next quit passes this branch and exits.
      OpenSettlement({.showQuitBtn = data.showQuitBtn, .detainmentType = DetainmentType::Enery});
      return;
    }
    // Read before ExitGame, while the level is still there to be named.
    const int id = LevelWindows::LevelId();
    if (!data.showQuitBtn) GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventReviveQuit, id);
    if (ScrewMatchGameManager* manager = LevelWindows::Manager()) {
      // The activities hear of the loss before leaving, while the level that they may read still stands.
      manager->LevelFail();
      manager->ExitGame(EGameBackToHomeType::FromSetting, true);
    }
  });
}

void UISettlementInterruptController::OnRePlayBtn() {
  // The flag is set only in the callback of the spend; set here, it would leave the buttons dead
  // whenever that callback does not come.
  if (closing) return;
  ScrewMatchGameManager* manager = LevelWindows::Manager();
  const int curLevel = manager ? manager->GetCurLevel() : LevelWindows::LevelId();
  ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1,
                               Guard(this,
                                     [this](bool) {
                                       closing = true;
                                       CloseWithAnimator([] {
                                         GameBIManager::Instance().SendLevelInfoEvent("quit", "", false, 0);
                                         // Asked for anew, since the manager found at the tap may
                                         // be gone once the spend and the close are through.
                                         if (ScrewMatchGameManager* now = LevelWindows::Manager()) now->RePlay();
                                       });
                                     }),
                               {}, true,
                               {ItemChangeReason::SmitemChangeReasonPlayLevelStart, std::to_string(curLevel)});
}

}  // namespace velmora::ScrewScripts
