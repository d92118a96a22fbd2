/*
 * Connects the account module to the rest of the game without the other side having to know its
 * classes. It registers the module's components, puts its implementations into the ports for the
 * network and the progress choice, and fills named slots for app start, lobby entries and home
 * popups. The slots receive functions that run later, so registration itself starts no manager and
 * opens no window.
 */
#include "account/register.h"

#include "account/consent/privacy.h"
#include "account/email/email_entrance.h"
#include "account/email/email_model.h"
#include "account/email/email_windows.h"
#include "account/login/account_manager.h"
#include "account/login/facebook_manager.h"
#include "account/mail/mail_window.h"
#include "account/progress/conflict_windows.h"
#include "account/progress/save_progress_window.h"
#include "account/prompts/rating_windows.h"
#include "account/settings/delete_windows.h"
#include "account/settings/language_window.h"
#include "account/settings/more_game_window.h"
#include "account/settings/settings_window.h"
#include "account/support/contact_us_window.h"
#include "app/home_popups.h"
#include "app/hubs.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/services/ports.h"
#include "home/lobby/ports.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// The connection also asks before the account has started and while the app is being taken down.
struct NetworkAccount : NetworkAccountPort {
  static bool Started() { return AccountManager::HasInstance(); }
  static AccountManager& Account() { return AccountManager::Instance(); }

  // Without an account manager the three queries give the answer of a logged-out player: LOGOUT,
  // an empty token and no Facebook binding. Testing Started first keeps them from reaching for the
  // instance.
  LoginStatus Status() const override { return Started() ? Account().Status() : LoginStatus::LOGOUT; }
  std::string Token() const override { return Started() ? Account().Token() : ""; }
  bool HasBindFacebook() const override { return Started() && Account().HasBindFacebook(); }
  void OnTokenExpire() override { Account().OnTokenExpire(); }
  void OnRefreshTokenExpire() override { Account().OnRefreshTokenExpire(); }
  void OnFacebookAuthExpire() override { FacebookManager::Instance().OnFacebookAuthExpire(); }
  void Clear() override { Account().Clear(); }
};

// Lets code that knows only the port and a plain window reach the choice window's controller.
struct ChooseProgress : ChooseProgressPort {
  void SetData(UIWindow& window, StorageManager::ServerProfile serverProfile) override {
    // The window's node must carry the controller. The profile is moved on, since this call owns
    // its copy.
    window.OwnNode().Require<UIPopupChooseProgressController>()->SetData(std::move(serverProfile));
  }
  void SetIsOpenWindow(bool open) override { UIPopupChooseProgressController::IsOpenWindow = open; }
};

void RegisterEmailBinding() {
  using EmailAccount::EmGameTab;
  using EmailAccount::Model;
  // Like the other handlers below, it fetches the model when it runs and not while it is being
  // registered.
  initManagerSteps.Fill("EmailAccount", [] { Model::Instance().Init(); });
  lobbyEntries.Fill("EmailBind", [](Node* column) -> Ref<Component> {
    const Ref<Node> entrance = Model::CreateEntrance(column, EmGameTab::Tile);
    // There may be no entrance to show; the slot then gets a null component instead of one added
    // to a missing node.
    return entrance ? entrance->Add<EntranceEmailBindForQuorra>() : nullptr;
  });
  // The event goes out before the model is asked, so its listeners hear of the change ahead of the
  // decision about the popup.
  backHomePopups.Fill("EmailBindCanShowUI", [] {
    // A level has been played on the way here, so the entrance may be due.
    EventDispatcher::Instance().DispatchEvent(EventEnum::OnEmailBindStateChangeEvent);
    return Model::Instance().PopUpUIForQuorra(EmGameTab::Tile);
  });
  // This slot has a second function, which supplies the arguments for opening the window. The
  // rewards slot below has only the test and passes no arguments.
  HomePopupSlots().Fill(UINameConst::UIEmailAccountMain, {[] { return Model::Instance().CanPopUIForScrew(); },
                                                          [] { return Model::Instance().GetOpenParamsForScrew(); }});
  HomePopupSlots().Fill(UINameConst::UIEmailAccountGetRewards,
                        {[] { return Model::Instance().CanPopClaimRewardsForScrew(); }});
}

}  // namespace

// Besides windows, the list takes in the components that sit inside them or in the lobby, such as
// the language rows, the contact cells and the email entrances.
void RegisterAccount() {
  RegisterComponents<PrivacyPolicyController, UIPopupSaveProgressController, UIPopupChooseProgressController,
                     UIPopupConfirmProgressController, UIPopupSetController, UIPopupLanguageController,
                     UIPopupLanguageItem, UIPopupDeleteNoticeConfirmationController, UIPopupDeleteNoticeController,
                     UIPopupMoreGameController, UIPopupMailController, UIEmailAccountMainController,
                     UIEmailVerifyWarnController, UIEmailAddressController, UIEmailVerifyExitController,
                     UIEmailVerifyCodeController, UIEmailAccountGetRewardsController, EntranceEmailBindForQuorra,
                     EntranceEmailBindForTM, UIPopupContactUsController, ContactUsMyCellController,
                     ContactUsOtherCellController, UIPopupRateUsController, UIPopupLikeUsController>();
  networkAccount.Emplace<NetworkAccount>();
  chooseProgress.Emplace<ChooseProgress>();
  // Only enters the step; the account manager is initialised when the start steps are run.
  appStartSteps.Fill("AccountManager", [] { AccountManager::Instance().Init(); });
  // The mail test is entered twice, in the popups for coming back home and in the home popup
  // queue, so a change to it affects both.
  backHomePopups.Fill("PopupMailCanShowUI", &UIPopupMailController::CanShowUI);
  HomePopupSlots().Fill(UINameConst::UIPopupMail, {&UIPopupMailController::CanShowUI});
  // The two rating functions open their own window and return true when they have done so; they
  // are more than tests.
  backHomePopups.Fill("RateUsCanShowUI", &UIPopupRateUsController::CanShowUI);
  backHomePopups.Fill("LikeUsCanShowUI", &UIPopupLikeUsController::CanShowUI);
  RegisterEmailBinding();
}

}  // namespace velmora
