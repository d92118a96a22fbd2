/*
 * Plays the game through a Driver against a local server and checks account deletion, mail claims
 * and the support window by what the player sees, what is stored and what the server received.
 * Fixture tests start in the lobby; those about the support window's typing build their own
 * Driver, and the reply tests call text functions with no game at all. Mail tests hand a list
 * straight to the mail singleton, then claim from it. A scripted answer is queued with Expect
 * before the step that sends its request, and it answers one request only.
 */
#include <gtest/gtest.h>

#include "account/mail/mail_data_model.h"
#include "account/mail/mail_window.h"
#include "account/support/contact_us_model.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "economy/rewards/reward_item.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/text/rich_text.h"
#include "platform/device.h"
#include "proto/mail.pb.h"
#include "proto/user_complain.pb.h"
#include "server/local_server.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
bool DeletionRequested() { return StorageManager::GetStorage<StorageHome>()->IsConfirmationDelete(); }

// Builds a mail with its title under "en" alone. With coins left at 0 it has no reward entry at
// all, rather than a reward of zero.
proto::Mail MailOf(const std::string& id, const std::string& title, int coins = 0) {
  proto::Mail mail;
  mail.set_mail_id(id);
  (*mail.mutable_locale_mail_infos())["en"].set_title(title);
  if (coins > 0) {
    proto::Mail::Reward& reward = *mail.add_rewards();
    reward.set_reward_id(static_cast<uint32_t>(ResourceId::Coin));
    reward.set_reward_value(static_cast<uint32_t>(coins));
  }
  return mail;
}

// gtest builds the fixture anew for each test, so every test has its own Driver, already in the
// lobby when the body starts.
class AccountWindows : public testing::Test {
 protected:
  void SetUp() override { game.EnterLobby(); }
  void Tap(std::string_view path) { game.Tap(path, Driver::kPatience); }
  // Starts from the lobby with the settings window closed. A test that still has that window open
  // taps DeleteButton itself.
  void OpenDeletion() {
    Tap("ButtonSetPar/ButtonSet");
    Tap("UIPopupSet/DeleteButton");
  }
  // Counts every request that reached the server, refused ones included.
  size_t DeletionRequests() { return game.Server().Received<proto::CAutoSendUserComplainMessage>().size(); }

  Driver game;
};

TEST_F(AccountWindows, ADeletionCountsAsRequestedOnlyOnceTheServerHasIt) {
  // Only the first request is refused; the second tap on ButtonConfirm gets the server's ordinary
  // answer.
  game.Server().Expect("CAutoSendUserComplainMessage", {.error = ErrorCode::UnknownError});
  OpenDeletion();
  Tap("UIPopupDeleteNoticeConfirmation/ButtonConfirm");
  game.WaitFor("UIPopupNotice");
  // The stored flag has to follow the server's answer, not the tap. Set too early, it would show a
  // deletion as requested that the server never accepted.
  EXPECT_FALSE(DeletionRequested());
  // The confirmation stays open behind the error, so the player can try again from there.
  EXPECT_TRUE(game.Sees("UIPopupDeleteNoticeConfirmation"));
  EXPECT_FALSE(game.Sees("UIPopupDeleteNotice/Button"));

  Tap("UIPopupNotice/ButtonClose");
  Tap("UIPopupDeleteNoticeConfirmation/ButtonConfirm");
  game.WaitFor("UIPopupDeleteNotice/Button");
  EXPECT_TRUE(DeletionRequested());
  const auto sent = game.Server().Received<proto::CAutoSendUserComplainMessage>();
  // One refused and one accepted request make two. The check stops the test here on a mismatch,
  // since back() needs a list that isn't empty.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back().id(), 5u);
  EXPECT_EQ(sent.back().locale(), "en");

  Tap("UIPopupDeleteNotice/Button");
  game.WaitForGone("UIPopupDeleteNotice");
  // The settings window is still open under the closed notice, so its button is tapped directly.
  // This time the notice comes up without a confirmation.
  Tap("UIPopupSet/DeleteButton");
  game.WaitFor("UIPopupDeleteNotice/Button");
  // Still two: showing the notice for a deletion already requested sends nothing more.
  EXPECT_EQ(DeletionRequests(), 2u);
}

TEST_F(AccountWindows, CancellingTheDeletionSendsNothing) {
  for (const char* button :
       {"UIPopupDeleteNoticeConfirmation/ButtonCancel", "UIPopupDeleteNoticeConfirmation/ButtonClose"}) {
    // The first pass has to open the settings; a later one may find them still open from the pass
    // before.
    if (!game.Sees("UIPopupSet")) Tap("ButtonSetPar/ButtonSet");
    Tap("UIPopupSet/DeleteButton");
    Tap(button);
    game.WaitForGone("UIPopupDeleteNoticeConfirmation");
  }
  // Checked after both passes, so a request from either button would show.
  EXPECT_EQ(DeletionRequests(), 0u);
  EXPECT_FALSE(DeletionRequested());
}

TEST_F(AccountWindows, AMailKeepsItsRewardsThroughARefreshDuringItsClaim) {
  constexpr int kGift = 250;
  MailDataModel& mail = MailDataModel::Instance();
  proto::SListMail list;
  *list.add_mails() = MailOf("gift", "A gift", kGift);
  mail.OnResponseMailList(list);

  // The server has taken the claim before the refresh, but answers it after.
  game.Server().Expect("CClaimMail", {.reply =
                                          [] {
                                            auto reply = std::make_shared<proto::SClaimMail>();
                                            reply->set_mail_id("gift");
                                            return reply;
                                          }(),
                                      .delay = 300ms});
  const int before = Coins();
  int answers = 0;
  // Counts the callbacks instead of setting a flag; the wait below needs the count to be exactly
  // 1.
  mail.ClaimMail("gift", [&] { ++answers; });
  // An empty list comes in while the claim is still waiting, so the mail is no longer listed when
  // the answer arrives. The answer carries only the mail's id, so the 250 coins must come from
  // what the claim kept.
  mail.OnResponseMailList(proto::SListMail());
  game.WaitUntil("the claim's answer", [&] { return answers == 1; });
  game.WaitFor("CommonGetReward");
  EXPECT_EQ(Coins(), before + kGift);

  // A list that was sent before the claim arrived does not bring the claimed mail back.
  mail.OnResponseMailList(list);
  // Despite its name, HasNoReadMails is true while an unread mail is left, so false means that the
  // old list did not revive the claimed one.
  EXPECT_FALSE(mail.HasNoReadMails());
}

// A claim whose answer is cut off after the server took it: the player hears that no answer came, the mail stays, and
// its rewards come once when it is claimed again.
TEST_F(AccountWindows, AMailWhoseClaimIsUnansweredSaysSoAndGivesItsRewardsOnceOnTheNextClaim) {
  constexpr int kGift = 300;
  proto::SListMail list;
  *list.add_mails() = MailOf("gift", "A gift", kGift);
  MailDataModel::Instance().OnResponseMailList(list);
  // Both claims get this same reply. It names the mail but no rewards, so the coins come from the
  // mail in the list.
  const auto taken = [] {
    auto reply = std::make_shared<proto::SClaimMail>();
    reply->set_mail_id("gift");
    return reply;
  }();
  const int before = Coins();
  // Claims as a player does, through the window. Waiting for the button to go lets the second call
  // open the window afresh.
  const auto claim = [&] {
    UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupMail);
    game.WaitFor("UIPopupMail/ReplayButton");
    game.Wait(0.5);
    Tap("UIPopupMail/ReplayButton");
    game.WaitForGone("UIPopupMail/ReplayButton");
  };

  game.Server().Expect("CClaimMail", {.reply = taken, .cut = true});
  claim();
  game.WaitFor("CommonHint/Root/BgImage/Text", Driver::kPatience);
  EXPECT_EQ(game.TextOf("CommonHint/Root/BgImage/Text"), Localized("UI_answer_not_received"));
  EXPECT_EQ(Coins(), before);
  EXPECT_TRUE(MailDataModel::Instance().HasNoReadMails()) << "the mail stays to be claimed";

  game.Server().Expect("CClaimMail", {.reply = taken});
  claim();
  game.WaitFor("CommonGetReward");
  // Measured from the balance before the first claim: had both claims paid, the gain would be 600
  // instead of 300.
  EXPECT_EQ(Coins(), before + kGift);
  EXPECT_FALSE(MailDataModel::Instance().HasNoReadMails());
}

// The screw home's mail entrance opens its mail window without a mail: the window shows an unread one itself and
// claims it; with none left to show, its button closes it rather than doing nothing.
TEST_F(AccountWindows, AMailWindowOpenedWithoutAMailShowsAnUnreadOneOrClosesByItsButton) {
  constexpr int kGift = 120;
  proto::SListMail list;
  *list.add_mails() = MailOf("letter", "A letter", kGift);
  MailDataModel::Instance().OnResponseMailList(list);
  game.Server().Expect("CClaimMail", {.reply = [] {
                         auto reply = std::make_shared<proto::SClaimMail>();
                         reply->set_mail_id("letter");
                         return reply;
                       }()});
  const int before = Coins();
  UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupMail);
  game.WaitFor("UIPopupMail/ReplayButton");
  game.Wait(0.5);
  // No mail was passed to the window, so this title shows that it picked the unread letter itself.
  EXPECT_EQ(game.TextOf("UIPopupMail/TextTitle"), "A letter");
  Tap("UIPopupMail/ReplayButton");
  game.WaitForGone("UIPopupMail/ReplayButton");
  game.WaitFor("CommonGetReward");
  EXPECT_EQ(Coins(), before + kGift);
  EXPECT_FALSE(MailDataModel::Instance().HasNoReadMails());

  UIManager::Instance().CloseWindow("CommonGetReward");
  game.Wait(1);
  UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupMail);
  game.WaitFor("UIPopupMail/ReplayButton");
  game.Wait(0.5);
  // The same button that claimed before now has no mail to claim, and the window must still go
  // away.
  Tap("UIPopupMail/ReplayButton");
  game.WaitForGone("UIPopupMail/ReplayButton");
  EXPECT_EQ(game.Server().Received<proto::CClaimMail>().size(), 1u) << "nothing more was claimed";
}

TEST_F(AccountWindows, AMailShowsATimedItemByTheTimeItAdds) {
  constexpr uint32_t kTimedLightning = 50027;
  // The 5 coins are added first, so the timed item is the second reward and its text is
  // amounts[1].
  proto::Mail gift = MailOf("gift", "A gift", 5);
  proto::Mail::Reward& timed = *gift.add_rewards();
  timed.set_reward_id(kTimedLightning);
  timed.set_reward_value(2);
  proto::SListMail list;
  *list.add_mails() = gift;
  MailDataModel::Instance().OnResponseMailList(list);
  // No other line of this test opens the window that the loop below waits for.
  ASSERT_TRUE(UIPopupMailController::CanShowUI());

  std::vector<std::string> amounts;
  for (const Ref<Node>& item : game.WaitFor("UIPopupMail/RewardGroup")->Children()) {
    // Inactive children are skipped, so only the rewards on show are counted.
    if (item->ActiveSelf()) amounts.push_back(item->Child("Text")->Get<Text>()->GetText());
  }
  const ResData twoTimed(static_cast<int>(kTimedLightning), 2);
  ASSERT_EQ(amounts.size(), 2u);
  EXPECT_EQ(amounts[0], "5");
  EXPECT_EQ(amounts[1], RewardAmountText(twoTimed));
  // Without this, the check above would also pass if RewardAmountText gave nothing but the plain
  // count.
  EXPECT_NE(amounts[1], twoTimed.GetNumStr());
}

// Four mails go in and two stay: the second "a" loses to the first, and "blank", with no title,
// text or reward, is dropped. "b" has an empty title but stays for its message.
TEST_F(AccountWindows, AListWithARepeatedOrEmptyMailShowsEachMailOnce) {
  MailDataModel& mail = MailDataModel::Instance();
  proto::SListMail list;
  *list.add_mails() = MailOf("a", "First");
  *list.add_mails() = MailOf("a", "Second");
  list.add_mails()->set_mail_id("blank");
  *list.add_mails() = MailOf("b", "");
  // rbegin() is the mail added last, "b". Its text goes into the general mail info, not into the
  // "en" entry that MailOf fills.
  list.mutable_mails()->rbegin()->mutable_mail_info()->set_message("Only a text");
  mail.OnResponseMailList(list);

  ASSERT_EQ(mail.Mails().size(), 2u);
  EXPECT_EQ(MailDataModel::GetSystemMailTitle(*mail.Mails().Find("a")), "First");
  // With "a" read, "b" is the only unread mail left, so the call below has one possible result.
  mail.ReadMail("a", true);
  const auto next = mail.GetAnyNoReadMail();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Mail->mail_id(), "b");
  EXPECT_EQ(MailDataModel::GetSystemMailMessage(*next), "Only a text");
}

TEST_F(AccountWindows, ASupportListThatComesAfterItsWindowClosedChangesNothing) {
  // Gives the conversation a message first; with nothing to list, finding no ContactUsItem later
  // would prove little.
  ContactUsModel::Instance().SenMyMessage("", "Hello", {}, {});
  game.Wait(1);
  game.Server().Expect("CListUserComplainMessage", {.delay = 300ms});
  const auto window = UIManager::Instance().OpenWindow(UINameConst::UIContactUs);
  game.Step();
  window->CloseWindowWithinUIMgr();
  // Leaves time for the delayed list to arrive after the window has gone. Checking at once would
  // pass before the answer could do any harm.
  game.Wait(2);
  EXPECT_FALSE(game.Sees("ContactUsItem"));
  EXPECT_FALSE(game.Sees("UIPopupContactUs"));
}

// On a tablet the window is shown smaller, and the strip must still keep to the screen's edge.
TEST(SupportMessage, WhileItIsTypedItsEndShowsAlongTheBottomCoveringNothing) {
  for (const auto [width, height] : {std::pair{768, 1366}, std::pair{1024, 1366}}) {
    // The screen size is given when the Driver is built, so each size needs a game of its own.
    Driver game({.width = width, .height = height});
    game.Phone().screenKeyboard = true;
    game.EnterLobby();
    UIManager::Instance().OpenWindow(UINameConst::UIContactUs);
    game.Tap("Root/Button/InputField", Driver::kPatience);
    game.Type("The kitchen door will not open after the update, and the list of rooms is empty");
    game.Step();

    const Ref<Node> strip = game.WaitFor("UIPopupContactUs/Typing");
    const Rect area = NodeSearch::ScreenArea(*strip);
    // Screen y counts up from the bottom, so 0 is the lower edge. One unit of rounding is allowed.
    EXPECT_NEAR(area.y, 0, 1) << width;
    EXPECT_NEAR(area.width, width, 1) << width;
    for (const auto covered : {"Root/GameObject/InputField", "Root/Button/InputField", "Root/Button/UpgradeButton"})
      EXPECT_FALSE(area.Overlaps(NodeSearch::ScreenArea(*game.Find(covered)))) << covered << " at " << width;
    const std::string shown = game.Find("Typing/Image/Text")->Require<Text>()->GetText();
    // The text is too long for the strip, so its start gives way to an ellipsis and the end, where
    // the player is typing, stays in view.
    EXPECT_TRUE(shown.starts_with("…") && shown.ends_with("list of rooms is empty")) << shown;

    // With y counted from the bottom, this lies 20 below the top edge: 1346 on a height of 1366.
    // Tapping there ends the typing, but must not close the window.
    game.TapAt({width / 2.f, height - 20.f});
    game.Step();
    EXPECT_TRUE(game.Sees("UIPopupContactUs/Root"));
    EXPECT_FALSE(game.Sees("UIPopupContactUs/Typing"));
  }
}

// With no keyboard over the field the strip would only repeat it; an empty conversation says what it is for.
TEST(SupportMessage, WithNoScreenKeyboardTheFieldAloneShowsTheText) {
  Driver game;
  game.EnterLobby();
  UIManager::Instance().OpenWindow(UINameConst::UIContactUs);
  game.Tap("Root/Button/InputField", Driver::kPatience);
  game.Type("Where is the kitchen?");
  // Gives the strip time to appear, so that its absence means something.
  game.Wait(1);
  EXPECT_FALSE(game.Sees("UIPopupContactUs/Typing"));
  EXPECT_EQ(game.Find("Root/Button/InputField")->Require<TextField>()->GetText(), "Where is the kitchen?");
  EXPECT_TRUE(game.Sees("CoinsEnough/Empty"));

  game.Tap("Root/Button/UpgradeButton");
  game.WaitFor("ContactUsItem2");
  game.Step(2);
  EXPECT_FALSE(game.Sees("CoinsEnough/Empty"));
}

// Tags in a reply must reach the player as plain characters and never act as markup, so a link tag
// around a file address yields no link. Of the addresses, only the web ones become links, without
// the full stop that ends a sentence or a tag that follows directly.
TEST(SupportReply, ShowsTheServersTextAsItStandsAndLinksOnlyItsWebAddresses) {
  const struct {
    std::string_view reply;
    std::vector<std::string> links;
  } cases[] = {
      {"Thanks!", {}},
      {"<color=#FF0000>red</color> <link=file:///etc/passwd>here</link>", {}},
      {"See https://example.com/help?a=1 or http://b.example.org.",
       {"https://example.com/help?a=1", "http://b.example.org"}},
      {"<b>https://example.com</b>", {"https://example.com"}},
  };
  for (const auto& [reply, links] : cases) {
    const RichText shown = RichText::Parse(ReplyAsRichText(reply));
    // The parsed characters must equal the raw reply: a tag that took effect would be missing from
    // them.
    EXPECT_EQ(Utf8::Encode(shown.characters), reply);
    EXPECT_EQ(shown.links, links) << reply;
  }
}

// The scheme decides, whatever its letter case; other schemes and an empty address are refused.
TEST(SupportReply, OpensOnlyWebPages) {
  const std::pair<std::string_view, bool> cases[] = {
      {"https://example.com", true},  {"HTTP://example.com", true},     {"file:///etc", false},
      {"javascript:alert(1)", false}, {"market://details?id=x", false}, {"", false},
  };
  for (const auto& [address, opens] : cases) EXPECT_EQ(IsWebAddress(address), opens) << address;
}

}  // namespace
}  // namespace velmora
