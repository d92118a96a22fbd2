/*
 * Runs the settings window: sound, music and vibration switches, account binding, the way to other
 * windows, and the player's id and version. Handlers and node references are set up once on awake,
 * while each opening resets the close button and decides anew about the button for other games.
 * Switch states live in the setting manager, and two stored preferences remember whether that
 * other-games button has been offered and tapped. If the window was opened from a level, closing
 * it resumes that level.
 */
#include "account/settings/settings_window.h"

#include "account/consent/privacy.h"
#include "account/login/account_manager.h"
#include "account/login/sign_in_provider.h"
#include "assets/version/version_manager.h"
#include "configs/global_config_manager.h"
#include "engine/canvas/button.h"
#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/screens/shield_button.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/ab_test_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "shop/core/shop_model.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/haptics.h"
#include "ui/audio/setting_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr float kBindTimeOut = 30;
constexpr int kMoreGameGroupB = 1;

// Shortens the paths below: "TitleGroup/ButtonClose" becomes
// "Root/BGGroup/BG/TitleGroup/ButtonClose".
std::string Bg(std::string_view path) { return std::string("Root/BGGroup/BG/") + std::string(path); }

// A switch shows its open icon while it is on.
void ShowSwitch(UIWindow& window, std::string_view button, bool switchedOff) {
  window.Child(Bg(button) + "/OpenIcon")->SetActive(!switchedOff);
  window.Child(Bg(button) + "/CloseIcon")->SetActive(switchedOff);
}

// Leaves the settings on a successful binding, and tells why on a failed one.
Action<bool> OnBound(Ref<UIWindow> window, std::string failureKey) {
  // The window may be closed before the bind ends, so it is held by reference and tested. The
  // waiting window is closed and the login reported either way.
  return [window, failureKey](bool success) {
    WaitingManager::Instance().CloseWindow();
    if (!success) return CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(failureKey)});
    ReportSocialLogin();
    if (window) window->CloseWindowWithinUIMgr();
  };
}

}  // namespace

bool UIPopupSetController::MoreGameUnlocked() {
  // Both conditions must hold: the player is in the test group, and has passed enough levels. With
  // a limit of 20, 19 levels are too few and 20 will do.
  if (ABTestManager::Instance().ABTestMoreGameGroup() != kMoreGameGroupB) return false;
  const int levelLimit = GlobalConfigManager::Instance().GetNumValue("SettingMoreGamesButton");
  const int level = LevelGroupSystem::Instance().GetPassedLevelCount();
  DebugUtil::Log("level: {0} levelLimit : {1}", level, levelLimit);
  return level >= levelLimit;
}

void UIPopupSetController::PrivateAwake() {
  _buttonClose = OnClick(Bg("TitleGroup/ButtonClose"), [this] {
    // The handler reads the member when it is tapped, by which time the assignment around it is
    // done.
    _buttonClose->SetInteractable(false);
    CloseWithAnimator();
  });
  OnClick(Bg("MiddleButtonGroup/ChatButton"), [] { UIManager::Instance().OpenWindow(UINameConst::UIContactUs); });
  OnClick(Bg("MiddleButtonGroup/LanguageButton"), [this] { CloseAndOpen(UINameConst::UIPopupLanguage); });
  OnClick(Bg("MiddleButtonGroup/MoreGameButton"), [this] {
    // Stored before the window closes, so the red point stays away at later openings as well.
    Preferences::SetInt(kMoreGameTappedKey, 1);
    _moreGameRedPoint->SetActive(false);
    CloseAndOpen(UINameConst::UIPopupMoreGame);
  });
  OnClick(Bg("MiddleButtonGroup/ShopButton"), [] { ShopModel::Instance().RestorePurchase(); }, /*playAudio=*/false);
  OnClick(Bg("MiddleButtonGroup/FacebookButton"), Bind(this, &UIPopupSetController::OnFacebookClick));
  OnClick(Bg("MiddleButtonGroup/AppleButton"), Bind(this, &UIPopupSetController::OnAppleClick));
  OnClick(Bg("MiddleButtonGroup/DeleteButton"), Bind(this, &UIPopupSetController::OnDeleteClick));
  OnClick(Bg("BottomGroup/e_PrivacyButton"), &PrivacyModel::OpenPrivacyPolicy);
  OnClick(Bg("BottomGroup/e_TermsButton"), &PrivacyModel::OpenTermsOfService);

  SettingManager& settings = SettingManager::Instance();
  // settings is a reference to the manager itself, so the captured name stays valid after this
  // method has returned.
  OnClick(Bg("TopButtonGroup/MusicButton"), [this, &settings] {
    // The stored flags say "closed", so true means off. The icon is drawn from the value read back
    // from the manager, not from a state kept in the window.
    settings.SetMusicClose(!settings.MusicClose());
    ShowSwitch(*this, "TopButtonGroup/MusicButton", settings.MusicClose());
  });
  OnClick(Bg("TopButtonGroup/SoundButton"), [this, &settings] {
    settings.SetSoundClose(!settings.SoundClose());
    ShowSwitch(*this, "TopButtonGroup/SoundButton", settings.SoundClose());
  });
  OnClick(Bg("TopButtonGroup/ShakeButton"), [this, &settings] {
    settings.SetShakeClose(!settings.ShakeClose());
    ShowSwitch(*this, "TopButtonGroup/ShakeButton", settings.ShakeClose());
    ShakeManager::Instance().OpenShake();
  });

  // Looked up here because RefreshMoreGame uses both nodes at every opening.
  _moreGameButton = Child(Bg("MiddleButtonGroup/MoreGameButton"));
  _moreGameRedPoint = Child(Bg("MiddleButtonGroup/MoreGameButton/RedPoint"));
  _moreGameRedPoint->SetActive(false);
  RefreshUI();
  // The restore button has its handler attached above but is kept hidden.
  Child(Bg("MiddleButtonGroup/ShopButton"))->SetActive(false);
}

void UIPopupSetController::RefreshUI() {
  const StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  SetText(Bg("BottomGroup/UserIDText"),
          Localized("UI_setting_user_id", CommonUtils::PlayerIdToString(common.PlayerId())));
  SetText(Bg("BottomGroup/VersionsText"),
          Localized("UI_setting_version", VersionManager::Instance().GetResDesplayVersion()));
  const SettingManager& settings = SettingManager::Instance();
  ShowSwitch(*this, "TopButtonGroup/SoundButton", settings.SoundClose());
  ShowSwitch(*this, "TopButtonGroup/MusicButton", settings.MusicClose());
  ShowSwitch(*this, "TopButtonGroup/ShakeButton", settings.ShakeClose());
  // Apple sign-in is not offered here at all, whereas the Facebook button is there until an
  // account is bound.
  Child(Bg("MiddleButtonGroup/AppleButton"))->SetActive(false);
  Child(Bg("MiddleButtonGroup/FacebookButton"))->SetActive(!AccountManager::Instance().HasBindFacebook());
}

void UIPopupSetController::OnOpenWindow(const Args& args) {
  // The first argument is optional: without it the window counts as opened outside a level.
  // OnCloseWindow depends on this value.
  isInGame = args.GetOr<bool>(0, false);
  _buttonClose->SetInteractable(true);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventSettingsOpen, "lobby");
  // Sets the shield time of the three switches to zero where the node has that component; the
  // other buttons keep theirs.
  for (const char* toggle : {"TopButtonGroup/MusicButton", "TopButtonGroup/SoundButton", "TopButtonGroup/ShakeButton"})
    if (const auto shield = Child(Bg(toggle))->Get<ShieldButtonOnClick>()) shield->ShieldButTime = 0;
  RefreshMoreGame();
}

void UIPopupSetController::RefreshMoreGame() {
  const bool available = MoreGameUnlocked();
  _moreGameButton->SetActive(available);
  // A hidden button is not counted as offered, so the first-time steps below wait until it is
  // really available.
  if (!available) return;
  // The event is sent once, at the first opening with the button available. The red point has its
  // own key and comes back at each opening until the button is tapped: first opening, event and
  // point; second without a tap, point only; after a tap, neither.
  if (Preferences::GetInt(kMoreGameOfferedKey) < 1) {
    Preferences::SetInt(kMoreGameOfferedKey, 1);
    EventDispatcher::Instance().DispatchEvent(EventEnum::RefreshSetBtnRedPoint, {false});
  }
  if (Preferences::GetInt(kMoreGameTappedKey) < 1) _moreGameRedPoint->SetActive(true);
}

void UIPopupSetController::OnCloseWindow(bool) {
  // The pause is lifted only for a window opened from a level; elsewhere the level model is left
  // alone.
  if (isInGame) LevelDataModel::Instance().GamePause(false);
}

void UIPopupSetController::CloseAndOpen(const char* path) {
  // The next window opens from the close callback. The path is captured as a bare pointer, so it
  // must be a constant that outlives the animation.
  CloseWithAnimator([path] { UIManager::Instance().OpenWindow(path); });
}

void UIPopupSetController::OnFacebookClick() {
  // The button's visibility was set earlier, so the binding is checked again at the tap.
  if (AccountManager::Instance().HasBindFacebook()) return;
  WaitingManager::Instance().OpenWindow(kBindTimeOut);
  AccountManager::Instance().BindFacebook(OnBound(Ref<UIWindow>(this), "&key.UI_fb_accesstoken_ru_pwchange_text"));
}

void UIPopupSetController::OnAppleClick() {
  if (AccountManager::Instance().HasBindApple()) return;
  WaitingManager::Instance().OpenWindow(kBindTimeOut);
  AccountManager::Instance().BindApple(OnBound(Ref<UIWindow>(this), "&key.UI_Apple_accesstoken_ru_pwchange_text"));
}

void UIPopupSetController::OnDeleteClick() {
  // The flag is set once the server has accepted a deletion request. From then on the player gets
  // the notice and cannot send the request a second time from here.
  const bool requested = StorageManager::GetStorage<StorageHome>()->IsConfirmationDelete();
  UIManager::Instance().OpenWindow(requested ? UINameConst::UIPopupDeleteNotice
                                             : UINameConst::UIPopupDeleteNoticeConfirmation);
}

}  // namespace velmora
