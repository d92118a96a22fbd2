#include "account/register.h"

#include "account/login/account_manager.h"
#include "account/login/facebook_manager.h"
#include "account/progress/conflict_windows.h"
#include "account/progress/save_progress_window.h"
#include "account/settings/privacy.h"
#include "app/hubs.h"
#include "framework/services/ports.h"

namespace velmora {
namespace {

// The connection also asks before the account has started and while the app is being taken down.
struct NetworkAccount : NetworkAccountPort {
  static bool Started() { return AccountManager::HasInstance(); }
  static AccountManager& Account() { return AccountManager::Instance(); }

  LoginStatus Status() const override { return Started() ? Account().Status() : LoginStatus::LOGOUT; }
  std::string Token() const override { return Started() ? Account().Token() : ""; }
  bool HasBindFacebook() const override { return Started() && Account().HasBindFacebook(); }
  void OnTokenExpire() override { Account().OnTokenExpire(); }
  void OnRefreshTokenExpire() override { Account().OnRefreshTokenExpire(); }
  void OnFacebookAuthExpire() override { FacebookManager::Instance().OnFacebookAuthExpire(); }
  void Clear() override { Account().Clear(); }
};

struct ChooseProgress : ChooseProgressPort {
  void SetData(UIWindow& window, StorageManager::ServerProfile serverProfile) override {
    window.OwnNode().Require<UIPopupChooseProgressController>()->SetData(std::move(serverProfile));
  }
  void SetIsOpenWindow(bool open) override { UIPopupChooseProgressController::IsOpenWindow = open; }
};

}  // namespace

void RegisterAccount() {
  RegisterComponents<PrivacyPolicyController, UIPopupSaveProgressController, UIPopupChooseProgressController,
                     UIPopupConfirmProgressController>();
  networkAccount.Emplace<NetworkAccount>();
  chooseProgress.Emplace<ChooseProgress>();
  appStartSteps.Fill("AccountManager", [] { AccountManager::Instance().Init(); });
}

}  // namespace velmora
