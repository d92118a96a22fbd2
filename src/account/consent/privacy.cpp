/*
 * Decides whether the consent window is due, stores the answer and runs the window itself.
 * ShouldShowPrivacy reads the two marks that SetPrivacyAgreed writes, one in the device
 * preferences and one in the profile, and TryToShowPrivacy opens the window only when neither is
 * there. The window's agree button stores nothing here: it reports the click, dispatches
 * GDPR_ACCEPTED and closes.
 */
#include "account/consent/privacy.h"

#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/settings/configuration_controller.h"
#include "framework/utils/common_screen.h"
#include "network/analytics/game_bi_manager.h"
#include "platform/device.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// A device with no browser would otherwise do nothing that the player could see.
void OpenPage(const std::string& url) {
  // An empty address ends here without a message; the notice comes up only when OpenUrl returns
  // false for a real one.
  if (url.empty() || thisDevice->OpenUrl(url)) return;
  CommonUtils::OpenCommonConfirmWindow(
      {.DescString = Localized("UI_link_not_opened", url), .OKButtonText = Localized("&key.UI_button_ok")});
}

}  // namespace

bool PrivacyModel::ShouldShowPrivacy() const {
  // Both marks must be missing: a fresh device whose loaded profile has already agreed is not
  // asked again.
  return !Preferences::HasKey(kConsentKey) && !StorageManager::GetStorage<StorageHome>()->Privacy_agreed();
}

void PrivacyModel::TryToShowPrivacy() const {
  if (ShouldShowPrivacy())
    UIManager::Instance().OpenSaffrelWindow(PrivacyPolicyController::kPath, UIWindowType::PopupTip);
}

void PrivacyModel::SetPrivacyAgreed(bool agreed) {
  Preferences::SetInt(kConsentKey, 1);
  StorageManager::GetStorage<StorageHome>()->SetPrivacy_agreed(agreed);
}

void PrivacyModel::OpenPrivacyPolicy() { OpenPage(ConfigurationController::Instance().PrivacyPolicyURL); }

void PrivacyModel::OpenTermsOfService() { OpenPage(ConfigurationController::Instance().TermsOfServiceURL); }

void PrivacyPolicyController::PrivateAwake() {
  constexpr float kTabletScale = 0.8f;
  isPlayDefaultAudio = false;
  // The whole window is scaled to 0.8 where tablet layouts are used; elsewhere its scale is left
  // alone.
  if (CommonUtils::TakesTabletLayouts()) OwnNode().SetLocalScale(Vec3(kTabletScale));
  OnClick("PrivacyPolicy/UI/AgreeButton", Bind(this, &PrivacyPolicyController::OnAgreeClick));
  OnClick("PrivacyPolicy/UI/BtnPrivacyPolicy", &PrivacyModel::OpenPrivacyPolicy);
  OnClick("PrivacyPolicy/UI/e_BtnTermsofService", &PrivacyModel::OpenTermsOfService);
}

void PrivacyPolicyController::OnOpenWindow(const Args&) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFtePrivacy);
}

void PrivacyPolicyController::OnAgreeClick() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFtePrivacyAgree);
  // Listeners hear of the consent before the closing animation starts.
  EventDispatcher::Instance().DispatchEvent(EventEnum::GDPR_ACCEPTED);
  CloseWithAnimator();
}

}  // namespace velmora
