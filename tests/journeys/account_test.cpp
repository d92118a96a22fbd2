/*
 * Plays the game through its own windows against a local server, and checks both what the screen
 * says and what the account, locale and coins hold. Each test enters the lobby first, as the
 * buttons and windows it uses are reached from there. Emailed codes are read back from the
 * server's console, and lost answers are arranged on the server before the tap that sends the
 * request. Rewards are measured against a balance read shortly before them, so no test relies on
 * how many coins a player starts with.
 */
#include <gtest/gtest.h>

#include <regex>

#include "account/login/account_manager.h"
#include "account/mail/mail_data_model.h"
#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/net/http_client.h"
#include "game/tile/progress/level_group_system.h"
#include "platform/device.h"
#include "server/local_server.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
std::string Locale() { return LocalizationManager::Instance().GetCurrentLocale(); }

// The code that the server's console gave for the address.
std::string MailedCode(Driver& game, const std::string& address) {
  // Only the digits are captured, and they stay a string, so a code such as 042137 keeps its
  // leading zero.
  const std::regex line("The verification code for " + address + " is ([0-9]+)");
  std::string code;
  for (const std::string& printed : game.Server().Console()) {
    std::smatch found;
    // The search goes on after a match, so the last matching line wins: once an address has been
    // sent twice, this gives the later code. With no match the result is empty.
    if (std::regex_search(printed, found, line)) code = found[1];
  }
  return code;
}

class AccountJourney : public testing::Test {
 protected:
  void Tap(std::string_view path) { game.Tap(path, Driver::kPatience); }

  // `name` is the language's entry in the window and `code` the locale it must lead to; if the two
  // disagree, the wait below runs out. Call it with the lobby's settings button in reach; it ends
  // there again, with the first-purchase pack closed if that came.
  void ChooseLanguage(std::string_view name, const std::string& code) {
    Tap("ButtonSetPar/ButtonSet");
    Tap("UIPopupSet/LanguageButton");
    Tap("UIPopupLanguage/" + std::string(name));
    Tap("UIPopupLanguage/OKButton");
    // Both halves are needed: the lobby is already up before the restart, and the locale alone
    // does not say that the lobby is back. If `code` were the current locale, this could hold
    // before any restart.
    game.WaitUntil(
        "the game to start again in " + code,
        [&] { return Locale() == code && SceneFsm::Instance().GetCurrSceneType() == StatusType::Home; }, 60);
    game.WaitFor("ButtonSetPar/ButtonSet", 60);
    // A player who has never paid may be offered the first-purchase pack on arriving.
    if (game.StepUntil([&] { return game.Sees("FirstPayPack/Root/CloseButton"); }, 2)) {
      Tap("FirstPayPack/Root/CloseButton");
      game.WaitForGone("FirstPayPack");
    }
  }

  // GoogleTest builds a new fixture for each test, so each has its own driver.
  Driver game;
};

TEST_F(AccountJourney, ChangesTheLanguageAndComesBackInIt) {
  game.EnterLobby();
  ChooseLanguage("=Deutsch", "de");
  Tap("ButtonSetPar/ButtonSet");
  EXPECT_EQ(game.TextOf("UIPopupSet/TitleText"), "Einstellungen");
  Tap("UIPopupSet/LanguageButton");
  // Leaving the list without choosing must return to the settings and keep "de".
  Tap("UIPopupLanguage/ButtonClose");
  game.WaitFor("UIPopupSet");
  EXPECT_EQ(Locale(), "de");
  Tap("UIPopupSet/TitleGroup/ButtonClose");
  game.WaitForGone("UIPopupSet");

  ChooseLanguage("=English", "en");
  Tap("ButtonSetPar/ButtonSet");
  EXPECT_EQ(game.TextOf("UIPopupSet/TitleText"), "Settings");
}

TEST_F(AccountJourney, BindsAnEmailAndIsRewardedOnce) {
  constexpr int kRewardedCoins = 300;
  const std::string address = "robin@example.com";
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(12);
  // The lobby is built again in the new language, and now offers the binding.
  ChooseLanguage("=Deutsch", "de");
  ChooseLanguage("=English", "en");

  Tap("Entrance_EmailAccount_Tile");
  Tap("UIEmailAccountMain/ButtonJoin");
  Tap("UIEmailVerifyWarn/Buttons/ButtonOK");
  Tap("UIEmailAddress/InputField");
  // The spaces must be dropped on the way: `MailedCode` looks for the bare address between single
  // spaces, and would find nothing otherwise.
  game.Type("  " + address + " ");
  Tap("UIEmailAddress/ButtonContinue");
  EXPECT_TRUE(game.Sees("UIEmailAddress/PromptText2")) << "the box is not ticked";
  Tap("UIEmailAddress/ButtonAgree");
  Tap("UIEmailAddress/ButtonContinue");

  game.WaitFor("UIEmailVerifyCode");
  const std::string code = MailedCode(game, address);
  // Stops here if no code was printed, as the empty string has size 0.
  ASSERT_EQ(code.size(), 6u);
  Tap("UIEmailVerifyCode/InputField");
  // Wrong whatever the server drew: 482915 is answered with 000000, and 000000 itself with 111111.
  game.Type(code == "000000" ? "111111" : "000000");
  Tap("UIEmailVerifyCode/Buttons/ButtonOK");
  game.WaitUntil("the wrong code to be refused", [&] {
    return game.TextOf("UIEmailVerifyCode/PromptText1") == "That code is not right. Please check it.";
  });

  Tap("UIEmailVerifyCode/Buttons/ButtonBack");
  Tap("UIEmailAddress/ButtonContinue");
  game.WaitFor("UIEmailVerifyCode");
  Tap("UIEmailVerifyCode/InputField");
  // Read again rather than reusing `code`, as the address has been sent a second time.
  game.Type(MailedCode(game, address));
  const int before = Coins();
  Tap("UIEmailVerifyCode/Buttons/ButtonOK");
  game.WaitFor("UIEmailAccountGetRewards");
  // The coins are there before the claim button is tapped: from 500, the balance is 800 as the
  // window shows.
  EXPECT_EQ(Coins(), before + kRewardedCoins);
  Tap("UIEmailAccountGetRewards/ButtonClaim");
  game.WaitForGone("UIEmailAccountGetRewards");
  game.Wait(3);

  EXPECT_TRUE(AccountManager::Instance().HasBindEmail());
  EXPECT_FALSE(game.Sees("Entrance_EmailAccount_Tile"));
  // Opening the window by hand must not pay again; a second gift would make the balance `before` +
  // 600.
  UIManager::Instance().OpenWindow(UINameConst::UIEmailAccountGetRewards);
  game.WaitFor("UIEmailAccountGetRewards");
  EXPECT_EQ(Coins(), before + kRewardedCoins);
}

// The code's answer lost after the server bound the address: the same code sent again links the address, and the gift
// comes once, rather than the code being called wrong.
TEST_F(AccountJourney, ACodeWhoseAnswerIsLostLinksTheAddressWhenSentAgain) {
  constexpr int kRewardedCoins = 300;
  const std::string address = "robin@example.com";
  game.EnterLobby();
  UIManager::Instance().OpenWindow(UINameConst::UIEmailAddress);
  Tap("UIEmailAddress/InputField");
  game.Type(address);
  Tap("UIEmailAddress/ButtonAgree");
  Tap("UIEmailAddress/ButtonContinue");
  game.WaitFor("UIEmailVerifyCode");
  Tap("UIEmailVerifyCode/InputField");
  game.Type(MailedCode(game, address));

  // Set just before the press, after the address has had its answer. The second press below relies
  // on its own answer getting through.
  game.Server().Expect("CBindEmailVerify", {.cut = true});
  Tap("UIEmailVerifyCode/Buttons/ButtonOK");
  // The hint marks the end of the first try; checking the binding sooner would prove nothing.
  game.WaitFor("CommonHint/Root/BgImage/Text", Driver::kPatience);
  EXPECT_FALSE(AccountManager::Instance().HasBindEmail());
  // Read after the failed try, so the difference is what the second press brings.
  const int before = Coins();
  Tap("UIEmailVerifyCode/Buttons/ButtonOK");
  game.WaitFor("UIEmailAccountGetRewards");
  EXPECT_EQ(Coins(), before + kRewardedCoins);
  EXPECT_TRUE(AccountManager::Instance().HasBindEmail());
  Tap("UIEmailAccountGetRewards/ButtonClaim");
  game.WaitForGone("UIEmailAccountGetRewards");
  game.Wait(1);
  EXPECT_EQ(Coins(), before + kRewardedCoins);
}

// An address sent while the connection works, whose answer is cut off on the way, is not blamed on the network: the
// player is told that no answer came.
TEST_F(AccountJourney, AnAddressWhoseAnswerIsCutSaysThatNoAnswerCame) {
  game.EnterLobby();
  // With ten cuts, a repeated request loses its answer too.
  game.Server().Expect("CSendEmailVerify", {.cut = true, .times = 10});
  UIManager::Instance().OpenWindow(UINameConst::UIEmailAddress);
  Tap("UIEmailAddress/InputField");
  game.Type("robin@example.com");
  Tap("UIEmailAddress/ButtonAgree");
  Tap("UIEmailAddress/ButtonContinue");
  game.WaitFor("CommonHint/Root/BgImage/Text", Driver::kPatience);
  EXPECT_EQ(game.TextOf("CommonHint/Root/BgImage/Text"), Localized("UI_answer_not_received"));
  EXPECT_TRUE(game.Sees("UIEmailAddress"));
}

TEST_F(AccountJourney, ClaimsTheWelcomeMailOnTheWayHome) {
  constexpr int kWelcomeCoins = 100;
  game.EnterLobby();
  // Entering the lobby passed over the mail that came on arrival.
  MailDataModel::Instance().ReadMail("welcome", false);
  Tap("MainGroup/Play");
  WaitForBoard(game);
  SolveLevel(game);
  Tap("UIGameVictory/ContinueButton");

  game.WaitFor("UIPopupMail", 60);
  EXPECT_EQ(game.TextOf("UIPopupMail/TextTitle"), "Welcome to Velmora!");
  game.Wait(1);
  // Read after the level is won, so coins from the victory are not taken for the mail's.
  const int before = Coins();
  Tap("UIPopupMail/ReplayButton");
  Tap("CommonGetReward/Button");
  game.WaitForGone("CommonGetReward");
  EXPECT_EQ(Coins(), before + kWelcomeCoins);

  // Coming home once more must not bring the claimed mail back; the wait gives it time to appear.
  SceneFsm::Instance().BackHome({false});
  game.Wait(5);
  EXPECT_FALSE(game.Sees("UIPopupMail"));
  EXPECT_EQ(Coins(), before + kWelcomeCoins);
}

}  // namespace
// The settings' links lead to the pages that the game's server serves; with no browser the page's address is shown.
TEST_F(AccountJourney, TheTermsAndPrivacyLinksReachTheirPagesOrSayWhere) {
  game.EnterLobby();
  Tap("ButtonSetPar/ButtonSet");
  for (const auto& [button, page] : {std::pair{"UIPopupSet/e_TermsButton", "/legal/terms.html"},
                                     std::pair{"UIPopupSet/e_PrivacyButton", "/legal/privacy.html"}}) {
    // Without this the second button would find two addresses, its own and the first one's.
    game.Phone().openedUrls.clear();
    Tap(button);
    ASSERT_EQ(game.Phone().openedUrls.size(), 1u) << button;
    const std::string url = game.Phone().openedUrls.front();
    EXPECT_EQ(url, game.Server().Url() + page);
    std::optional<HttpResponse> served;
    const auto call =
        Http::Send({.method = HttpMethod::Get, .url = url}, [&](const HttpResponse& got) { served = got; });
    game.WaitUntil("the page", [&] { return served.has_value(); });
    EXPECT_EQ(served->status, 200) << url;
    // Status 200 alone would also pass for an empty page.
    EXPECT_NE(served->body.find("<h1>"), std::string::npos) << url;
  }

  game.Phone().hasBrowser = false;
  Tap("UIPopupSet/e_TermsButton");
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint", 1);
  EXPECT_EQ(game.TextOf("UIPopupNotice/MiddleGroup/TextHint"),
            Localized("UI_link_not_opened", game.Server().Url() + "/legal/terms.html"));
}

}  // namespace velmora
