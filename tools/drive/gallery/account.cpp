/*
 * Registers the pictures of the account windows: the terms, the choice between two saves, e-mail,
 * mail, support and settings. Each entry pairs a name with a lambda that brings the game to the
 * state to be shown, filling a model or a setting first where the window needs one and opening the
 * window after it. The sample save and the sample mail are built here rather than fetched. Where
 * one window has several pictures, a suffix on the name tells them apart.
 */
#include "account/consent/privacy.h"
#include "account/email/email_model.h"
#include "account/mail/mail_window.h"
#include "account/progress/conflict_windows.h"
#include "account/support/contact_us_model.h"
#include "drive/gallery/exhibits.h"
#include "framework/settings/configuration_controller.h"
#include "platform/device.h"
#include "proto/mail.pb.h"
#include "proto/profile.pb.h"
#include "server/local_server.h"
#include "ui/audio/setting_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// The save travels as JSON text inside the message. Each call builds a new one, so no two windows
// hold the same profile.
StorageManager::ServerProfile SampleProfile() {
  const auto profile = std::make_shared<proto::Profile>();
  profile->set_json(R"({"StorageCommon": {"updatedAt": 1700000000000}, "StorageM3Game": {"playedLevelCount": 141},
                        "StorageHome": {"coins": {"islandId_1": {"_vc0": 1500, "_vc1": 340}}}})");
  return profile;
}

// The name of the path's layout.
std::string ExhibitName(std::string_view path) { return "account-" + std::string(path.substr(path.rfind('/') + 1)); }

// One mail with its text in three languages and three rewards, in the shape of the server's list
// reply.
proto::SListMail SampleMail() {
  proto::SListMail reply;
  proto::Mail& mail = *reply.add_mails();
  mail.set_mail_id("sample");
  // As the server sends it: in each language that the team wrote it in.
  const struct {
    const char *locale, *title, *message;
  } texts[] = {
      {"en", "A gift from the team", "Thank you for playing! Here is a little something for your next rooms."},
      {"de", "Ein Geschenk vom Team", "Danke fürs Spielen! Hier ist eine Kleinigkeit für deine nächsten Zimmer."},
      {"jp", "チームからのプレゼント", "遊んでくれてありがとう！次のお部屋づくりに役立ててね。"},
  };
  for (const auto& text : texts) {
    // On a protobuf map, [] adds an empty entry for a new key, so the title and the message are
    // written straight into the mail.
    proto::Mail::MailInfo& info = (*mail.mutable_locale_mail_infos())[text.locale];
    info.set_title(text.title);
    info.set_message(text.message);
  }
  // Each pair is a reward's id and its amount: 300 of reward 101, 2 of reward 1 and 1 of reward 3.
  for (const auto [id, amount] : {std::pair{101, 300}, std::pair{1, 2}, std::pair{3, 1}}) {
    proto::Mail::Reward& reward = *mail.add_rewards();
    reward.set_reward_id(id);
    reward.set_reward_value(amount);
  }
  return reply;
}

}  // namespace

void AddAccountExhibits(Gallery& gallery) {
  using namespace UINameConst;
  gallery.AddAlone("account-PrivacyPolicy", [](Driver&) { PrivacyModel::Instance().TryToShowPrivacy(); });
  // A save that the server holds, offered while the terms wait for their answer: the offer is on top.
  gallery.AddAlone("account-UIPopupChooseProgress-overTheTerms", [](Driver&) {
    // The offer is opened first and the terms are asked for second, so its place on top does not
    // come from being opened last.
    UIManager::Instance().OpenWindow<UIPopupChooseProgressController>(UIPopupChooseProgress)->SetData(SampleProfile());
    PrivacyModel::Instance().TryToShowPrivacy();
  });
  // ExhibitName keeps what follows the last slash, so a path ending in "/UIName" gives
  // "account-UIName". With no slash, npos + 1 wraps round to 0 and the whole path is kept.
  gallery.AddAlone(ExhibitName(UIPopupChooseProgress), [](Driver&) {
    UIManager::Instance().OpenWindow<UIPopupChooseProgressController>(UIPopupChooseProgress)->SetData(SampleProfile());
  });
  gallery.AddAlone(ExhibitName(UIPopupConfirmProgress), [](Driver&) {
    UIManager::Instance()
        .OpenWindow<UIPopupConfirmProgressController>(UIPopupConfirmProgress)
        ->SetData(SampleProfile(), /*isPickedServerData=*/true);
  });
  // These windows are opened with no data set first. Each lambda copies the pointer, so it does
  // not depend on the loop's variable.
  for (const char* path : {UISaveProgress, UIPopupLanguage, UIPopupDeleteNoticeConfirmation, UIPopupDeleteNotice,
                           UIPopupMoreGame, UIPopupRateUs, UIPopupLikeUs})
    gallery.AddAlone(ExhibitName(path), [path](Driver&) { UIManager::Instance().OpenWindow(path); });
  for (const char* path : {UIEmailAccountMain, UIEmailVerifyWarn, UIEmailAddress, UIEmailVerifyExit, UIEmailVerifyCode,
                           UIEmailAccountGetRewards})
    gallery.AddAlone(ExhibitName(path), [path](Driver&) {
      // The address is set in the model before any of these windows opens, the same one for each
      // picture.
      EmailAccount::Model::Instance().SetEmailAddress("robin@example.com");
      UIManager::Instance().OpenWindow(path);
    });
  gallery.AddAlone(ExhibitName(UIPopupMail), [](Driver&) {
    // The list goes in through the model's handler for a server's reply, and the window is then
    // asked for through its own CanShowUI() instead of OpenWindow().
    MailDataModel::Instance().OnResponseMailList(SampleMail());
    UIPopupMailController::CanShowUI();
  });
  gallery.Add(ExhibitName(UIContactUs), [](Driver& game) {
    // Sent before the window opens, with a second between, so that the window opens on a
    // conversation already begun.
    ContactUsModel::Instance().SenMyMessage("", "My kitchen will not open since the update. What can I do?", {}, {});
    game.Wait(1);
    UIManager::Instance().OpenWindow(UIContactUs);
  });
  // A first message being typed, with nothing sent yet.
  gallery.Add(ExhibitName(UIContactUs) + "-first", [](Driver& game) {
    UIManager::Instance().OpenWindow(UIContactUs);
    game.Tap("UIPopupContactUs/Root/Button/InputField");
    game.Type("Where do I find the kitchen?");
  });
  // The terms link tapped on a device with no browser. The page's address names the local server, on a port that is
  // new at each run: the picture names the game server of the game's configuration in its place.
  gallery.Add("account-LinkNotOpened", [](Driver& game) {
    constexpr std::string_view kConfiguredServer = "http://127.0.0.1:8750";
    std::string& page = ConfigurationController::Instance().TermsOfServiceURL;
    // Only the leading part that equals the local server's address is replaced, and the rest of
    // the page's address stays. `page` refers to the configuration's own string, so the change
    // must come before the tap that uses it.
    if (const std::string& local = game.Server().Url(); page.starts_with(local))
      page.replace(0, local.size(), kConfiguredServer);
    // The browser is taken away before the tap, which would otherwise find one to open the link
    // with.
    game.Phone().hasBrowser = false;
    UIManager::Instance().OpenWindow(UIPopupSet, {false});
    game.Tap("UIPopupSet/e_TermsButton", Driver::kPatience);
  });
  gallery.Add(ExhibitName(UIPopupSet) + "-switchedOff", [](Driver&) {
    // Both switches are set before the window opens, so that it opens with music and shaking
    // already off.
    SettingManager::Instance().SetMusicClose(true);
    SettingManager::Instance().SetShakeClose(true);
    UIManager::Instance().OpenWindow(UIPopupSet, {false});
  });
  gallery.Add(ExhibitName(UIPopupSet), [](Driver&) { UIManager::Instance().OpenWindow(UIPopupSet, {false}); });
}

}  // namespace velmora
