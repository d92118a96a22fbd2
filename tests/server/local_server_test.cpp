/*
 * Runs the local server within the test's own process and puts requests to it, mostly over the
 * game's own connection, to check the codes and replies of its routes. The fixtures differ in what
 * the server stands on and how it is asked: in plain form, held and resumed, with its database on
 * disk, with claims read off the wire, or with folders of answers and resources. The account's
 * token decides whose request it is, so a test changes player by logging in with another device.
 * The server's clock is moved by hand where time matters.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <set>

#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/net/http_client.h"
#include "framework/crypto/hashes.h"
#include "network/core/api_config.h"
#include "network/core/delivery.h"
#include "proto/abtest_api.pb.h"
#include "proto/account.pb.h"
#include "proto/activity.pb.h"
#include "proto/coupon.pb.h"
#include "proto/mail.pb.h"
#include "proto/others.pb.h"
#include "proto/payment.pb.h"
#include "proto/personas_api.pb.h"
#include "proto/profile.pb.h"
#include "proto/remote_config.pb.h"
#include "proto/shop.pb.h"
#include "proto/user_complain.pb.h"
#include "support/another_user.h"
#include "support/server_test.h"

// Asks the server through the game's own connection:  ASK(GetProfile, "old_version: 7")
#define ASK(Name, text) Exchange<proto::S##Name>(MessageFrom<proto::C##Name>(text))

namespace velmora {
namespace {

using enum ErrorCode;
using namespace std::string_literals;

// The server's times are in milliseconds.
constexpr int64_t kHour = 3600 * 1000;

// Gives the route tests a login by device and the code last sent by email.
class ServerRoutes : public ServerTest {
 protected:
  using ServerTest::ServerTest;

  // Logs in as the device's player and leaves the token in the account, so that the requests that
  // follow are that player's. The checksum is the hash of the device id followed by the server's
  // secret; without the right one the server refuses the login, and value() throws if there is no
  // reply.
  proto::SLogin LogIn(const std::string& device) {
    const std::string checksum = Sha1::HashEx(device + ConfigurationController::Instance().APIServerSecret());
    const auto reply = ASK(Login, "device_id: '" + device + "' checksum: '" + checksum + "'").reply.value();
    account.token = reply.token();
    return reply;
  }

  // The code is the last six characters of the newest console line, so it has to be read before
  // the server writes another. A line shorter than six makes substr throw.
  std::string LastCode() const { return server.Console().back().substr(server.Console().back().size() - 6); }
};

// Held, the server listens no more and lets go of its database, but keeps its port from other programs: a process
// forked meanwhile, and the server itself, take it up again on the same address with all that it remembered.
class HeldServer : public ServerRoutes {
 protected:
  // The data lies in a folder, so that the forked process and this one can open the same database
  // in turn.
  HeldServer() : ServerRoutes({.dataFolder = Files::DataFolder() / "server"}) {}
};

TEST_F(HeldServer, KeepsItsPortAndComesBackWithWhatItRemembered) {
  const uint64_t player = LogIn("a").player_id();
  // Nor would a forked process have the network's thread.
  Http::Reset();
  server.Hold();

  const int other = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{
      .sin_family = AF_INET,
      .sin_port = htons(static_cast<uint16_t>(std::stoi(server.Url().substr(server.Url().rfind(':') + 1)))),
      .sin_addr = {}};
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  // The bind has to fail: the held server no longer listens, yet its port is still taken.
  EXPECT_NE(bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(other);

  // The block runs in a forked process, whose variables are lost to this one, so its finding
  // travels in the exit code. It leaves by _exit, which skips the destructors and exit handlers
  // inherited from the parent.
  EXPECT_EXIT(
      {
        server.Resume();
        const bool known = LogIn("a").player_id() == player;
        Http::Reset();
        _exit(known ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // The forked process has ended by now, so only one server at a time has the port and the
  // database.
  server.Resume();
  EXPECT_EQ(LogIn("a").player_id(), player);
}

TEST_F(ServerRoutes, KnowADeviceAgainAndRenewItsExpiredToken) {
  EXPECT_EQ(ASK(Login, "device_id: 'a' checksum: 'wrong'").code, ChecksumError);
  const proto::SLogin first = LogIn("a");
  EXPECT_NE(LogIn("b").player_id(), first.player_id());
  EXPECT_EQ(LogIn("a").player_id(), first.player_id());

  // The expiry is a length of time, not a moment. The clock is set exactly to its end, where the
  // token already no longer counts.
  server.SetTime(server.Time() + first.expire());
  EXPECT_EQ(ASK(HeartBeat, "").code, TokenExpireError);
  EXPECT_EQ(ASK(Login, "refresh_token: 'forged'").code, RefreshTokenExpireError);
  // The refresh token outlives the token it came with, and leads to the same player without a
  // device or a checksum.
  const auto renewed = ASK(Login, "refresh_token: '" + first.refresh_token() + "'").reply.value();
  EXPECT_EQ(renewed.player_id(), first.player_id());
  // This login did not go through LogIn, so the new token has to be put into the account by hand.
  account.token = renewed.token();
  EXPECT_EQ(ASK(HeartBeat, "").code, Success);
}

TEST_F(ServerRoutes, GiveEachGroupOfATestThatListsThemToPlayersInTurn) {
  // Logs in as the device and returns its group and payload in one text, such as a 0, a space and
  // the JSON.
  const auto groupOf = [&](const std::string& device) {
    LogIn(device);
    const proto::SGetABTestConfig tests = ASK(GetABTestConfig, "").reply.value();
    const proto::ABTestData& level = tests.abtest_config().at("ScrewWhirlo_TestAB_Level");
    EXPECT_EQ(tests.abtest_config().at("GlobalABTest").group(), "1") << "a test without groups is the same for all";
    return level.group() + " " + level.payload();
  };
  const std::string first = groupOf("first"), second = groupOf("second");
  // Compared as a set: which group the first player gets is left open, but the first two players
  // have to get different ones.
  EXPECT_EQ((std::set{first, second}),
            (std::set<std::string>{R"(0 {"ScrewWhirlo_TestAB_Level":0})", R"(1 {"ScrewWhirlo_TestAB_Level":1})"}));
  // With two groups, the third player is back at the first player's.
  EXPECT_EQ(groupOf("third"), first);
  EXPECT_EQ(groupOf("second"), second) << "a player keeps the group";
}

TEST_F(ServerRoutes, LeadASecondDeviceToTheAccountThatHoldsAnIdentity) {
  const uint64_t owner = LogIn("a").player_id();
  // The local server takes the token itself as the identity: an id, a name and an address between
  // colons.
  EXPECT_EQ(ASK(BindFacebook, "facebook_token: '7:Ada:ada@example.com'").reply->facebook_name(), "Ada");

  LogIn("b");
  // Another player may not bind the same identity, but may log in with it. That login leads to the
  // owner's account.
  EXPECT_EQ(ASK(BindFacebook, "facebook_token: '7'").code, FacebookAlreadyBindedError);
  const auto login = ASK(Login, "facebook_token: '7' device_id: 'b'").reply.value();
  EXPECT_EQ(login.player_id(), owner);
  // This login's token held the id alone, so the address comes from what was stored at the
  // binding.
  EXPECT_EQ(login.facebook_email(), "ada@example.com");

  account.token = login.token();
  // Sent with the owner's token. It removes the identity, but the second device stays with the
  // account it was led to, as its next plain login shows.
  ASK(UnbindFacebook, "device_id: 'b'");
  const auto afterwards = LogIn("b");
  EXPECT_EQ(afterwards.player_id(), owner);
  EXPECT_EQ(afterwards.facebook_id(), "");
}

TEST_F(ServerRoutes, BindAnEmailOnlyWithItsLatestCode) {
  // Offers a code for one and the same address, as whichever player is logged in at the time.
  const auto verify = [&](const std::string& code) {
    return ASK(BindEmailVerify, "email: 'a@b.c' verify: '" + code + "'").code;
  };
  EXPECT_EQ(ASK(SendEmailVerify, "email: 'nonsense'").code, EmailFormatError);
  ASK(SendEmailVerify, "email: 'a@b.c'");
  EXPECT_EQ(verify("guess"), EmailVerifyError);
  const std::string first = LastCode();
  EXPECT_EQ(verify(first), Success);
  // Sent again, as after an answer that was lost: answered as it was, to the player who bound the address with it.
  EXPECT_EQ(verify(first), Success);

  LogIn("another");
  EXPECT_EQ(verify(first), EmailVerifyError) << "used, by the player who holds the address";
  // These come on top of the first player's one code. The newest is right, so the refusal is now
  // about the address being taken, and the next request for a code is turned down for their
  // number.
  for (int i = 0; i < 4; ++i) ASK(SendEmailVerify, "email: 'a@b.c'");
  EXPECT_EQ(verify(LastCode()), EmailAlreadyBindedError);
  EXPECT_EQ(ASK(SendEmailVerify, "email: 'a@b.c'").code, EmailCountError);
}

TEST_F(ServerRoutes, TakeAProfileOnlyFromADeviceThatKnowsTheStoredVersion) {
  EXPECT_EQ(ASK(GetProfile, "").code, ProfileNotExistsError);
  // An update does not create: without a stored profile it is refused whatever its version.
  EXPECT_EQ(ASK(UpdateProfile, "profile { version: 1 }").code, ProfileNotExistsError);
  EXPECT_EQ(ASK(CreateProfile, "profile { json: 'first' version: 3 }").code, Success);
  EXPECT_EQ(ASK(CreateProfile, "profile { version: 4 }").code, ProfileExistsError);

  const std::string large(5000, 'j');
  EXPECT_EQ(
      ASK(UpdateProfile, "old_version: 3 profile { version: 9 json: '" + large + "' }").reply->profile().version(), 9u);
  // The device still believes in version 3 while 9 is stored. The refusal brings the stored
  // profile along, so that the device can settle the difference.
  const auto stale = ASK(UpdateProfile, "old_version: 3 profile { version: 12 }");
  EXPECT_EQ(stale.code, ProfileVersionConflictionError);
  EXPECT_EQ(stale.reply->profile().json(), large);
  EXPECT_EQ(ASK(GetProfile, "old_version: 3").code, ProfileVersionConflictionError);
  EXPECT_EQ(ASK(GetProfile, "old_version: 9").code, Success);
}

TEST_F(ServerRoutes, FulfilAPaymentOnceEvenWhenTheAnswerIsLost) {
  const std::string id =
      "payment_id: '" + ASK(PreparePayment, "product_id: 'coins'").reply->payment().payment_id() + "'";
  EXPECT_EQ(ASK(ListUnfulfilledPayments, "").reply->payments_size(), 1);
  // The server carries out the request, but its answer is cut off. The game sees only an unknown
  // error and cannot tell that the payment went through.
  server.Expect("CFulfillPayment", {.cut = true});
  EXPECT_EQ(ASK(FulfillPayment, id).code, UnknownError);
  // Asking again tells the game that the payment was fulfilled, so nothing is given twice, and it
  // is gone from the unfulfilled ones.
  EXPECT_EQ(ASK(FulfillPayment, id).code, PaymentAlreadyFulfilledError);
  EXPECT_EQ(ASK(ListUnfulfilledPayments, "").reply->payments_size(), 0);

  LogIn("another");
  // To another player the payment does not exist at all, rather than being already fulfilled.
  EXPECT_EQ(ASK(FulfillPayment, id).code, PaymentNotExistsError);
}

// A server that keeps what it is given in a file.
class ServerOnDisk : public ServerRoutes {
 protected:
  ServerOnDisk() : ServerRoutes({.dataFolder = TestFolder() / "on-disk"}) {}

  // SQLite keeps its journal beside this file, under the same name with "-wal" added.
  static std::filesystem::path File() { return TestFolder() / "on-disk" / "server.db"; }
};

// No file of this process may grow past where the database's journal now ends, as on a disk just filled; the system's
// signal for such a write is ignored, and the write fails.
class DiskFilledHere {
 public:
  // The signal is ignored before the limit is lowered, since its default action would end the
  // whole process at the first write that is too long.
  explicit DiskFilledHere(const std::filesystem::path& journal) : _signal(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &_before);
    // Only the soft limit goes down. The hard one stays as it was, so the destructor may raise the
    // soft one again. With a journal of 40000 bytes, a write from offset 40000 on fails, while a
    // shorter file may still grow up to there.
    const rlimit filled{static_cast<rlim_t>(std::filesystem::file_size(journal)), _before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &filled);
  }
  // Undone in reverse: the limit is lifted first, so that no write can raise the signal once its
  // default is back.
  ~DiskFilledHere() {
    setrlimit(RLIMIT_FSIZE, &_before);
    std::signal(SIGXFSZ, _signal);
  }
  // Not copied, as the limit and the signal belong to the process, and a second destructor would
  // put them back at the wrong time.
  DiskFilledHere(const DiskFilledHere&) = delete;
  DiskFilledHere& operator=(const DiskFilledHere&) = delete;

 private:
  rlimit _before{};
  void (*_signal)(int);
};

// A purchase, a claim or a saved profile that the disk cannot take is refused as one that failed, its reason on the
// console and nothing in its reply of what it would have given; what was kept before stays, and once there is room the
// same request is kept. The profile's case comes last, as its change is kept in the end.
TEST_F(ServerOnDisk, RefuseWhatTheDiskCannotTakeAndSaySo) {
  ASSERT_EQ(ASK(CreateProfile, "profile { json: 'kept' version: 3 }").code, Success);
  const struct {
    const char* name;
    // Sends the request and returns its code with the size of the reply, 0 for a missing reply as
    // for an empty one. It is called twice for each case, first with the disk full and then with
    // room.
    std::function<std::pair<ErrorCode, size_t>()> ask;
  } cases[] = {
      {"CPreparePayment",
       [&] {
         const auto outcome = ASK(PreparePayment, "product_id: 'coins'");
         return std::pair(outcome.code, outcome.reply ? outcome.reply->ByteSizeLong() : 0);
       }},
      {"CClaimMail",
       [&] {
         const auto outcome = ASK(ClaimMail, "mail_id: 'welcome'");
         return std::pair(outcome.code, outcome.reply ? outcome.reply->ByteSizeLong() : 0);
       }},
      {"CUpdateProfile",
       [&] {
         const auto outcome = ASK(UpdateProfile, "old_version: 3 profile { json: 'new' version: 4 }");
         return std::pair(outcome.code, outcome.reply ? outcome.reply->ByteSizeLong() : 0);
       }},
  };
  for (const auto& [name, ask] : cases) {
    SCOPED_TRACE(name);
    std::pair<ErrorCode, size_t> refused;
    {
      // The server runs in this process, so the limit holds for its writes too. It lasts for this
      // single request and is lifted before the checks. The journal must already exist for its
      // size to be read; the profile created above has seen to that.
      const DiskFilledHere filled(File().string() + "-wal");
      refused = ask();
    }
    EXPECT_EQ(refused.first, UnknownError);
    EXPECT_EQ(refused.second, 0u) << "the reply tells of nothing";
    EXPECT_THAT(server.Console().back(), testing::StartsWith(std::string(name) + " failed: "));
    // An old version of 0 claims no knowledge of a stored one, so the profile comes whatever its
    // version is.
    EXPECT_EQ(ASK(GetProfile, "old_version: 0").reply->profile().json(), "kept");
    // Success for the very same request shows that the failed attempt left no trace: mail marked
    // as claimed, for instance, would now be refused.
    EXPECT_EQ(ask().first, Success);
  }
}

// A database that the server's user may only read is refused as the server starts, in words that say so, rather than
// taken with every change to it failing. Once it may be written, the next start takes it, though the refused start
// left the journal's files that SQLite made beside it read-only.
TEST(ServerDatabase, RefuseAFileThatMayOnlyBeReadAndTakeItOnceItMayBeWritten) {
  namespace fs = std::filesystem;
  // The first function's server lasts for one statement: it makes the database, writes a player to
  // it and closes it again.
  InAFolderOfAnotherUser([](const fs::path& folder) { LocalServer({.dataFolder = folder}).NewPlayerToken(); }, {},
                         [](const fs::path& folder) {
                           const fs::path file = folder / "server.db";
                           fs::permissions(file, fs::perms::owner_read);
                           // The server is built within a function because the matcher has to make
                           // the call itself to catch what it throws. The message must name the
                           // file, so that its owner knows which one to change.
                           EXPECT_THAT([&] { LocalServer({.dataFolder = folder}); },
                                       testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                                           testing::HasSubstr(file.string()), testing::HasSubstr("can only be read"))));
                           fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
                           LocalServer server({.dataFolder = folder});
                           // Handing out a new token shows that the database can be used again,
                           // not merely opened.
                           EXPECT_FALSE(server.NewPlayerToken().empty());
                         });
}

TEST_F(ServerRoutes, HandOutTheShippedMailAndCouponOnce) {
  const auto mailbox = ASK(ListMail, "").reply.value();
  // Asserted first, as an empty mailbox would let the loop pass without checking anything.
  ASSERT_GT(mailbox.mails_size(), 0);
  for (const proto::Mail& mail : mailbox.mails()) {
    // Each shipped mail has to carry its text in all eleven languages.
    EXPECT_EQ(mail.locale_mail_infos_size(), 11) << mail.mail_id();
    EXPECT_EQ(ASK(ClaimMail, "mail_id: '" + mail.mail_id() + "'").code, Success);
    EXPECT_NE(ASK(ClaimMail, "mail_id: '" + mail.mail_id() + "'").code, Success);
  }
  // Claimed mail leaves the mailbox.
  EXPECT_EQ(ASK(ListMail, "").reply->mails_size(), 0);

  EXPECT_EQ(ASK(ClaimCoupon, "coupon_id: 'WELCOMEHOME'").reply->coupon().rewards_size(), 1);
  EXPECT_EQ(ASK(ClaimCoupon, "coupon_id: 'WELCOMEHOME'").code, CouponAlreadyClaimedError);
  EXPECT_EQ(ASK(ClaimCoupon, "coupon_id: 'x'").code, CouponNotExistsError);
}

// What the server said to one claim, read off the wire.
struct ClaimAnswer {
  ErrorCode code = Success;
  std::string reply;
  // Set from a header by which the server marks an answer that it has given before.
  bool again = false;
};

// Sends claims without the game's own connection, so that a test can choose the claim's id and see
// the headers of the answer.
class ServerClaims : public ServerRoutes {
 protected:
  // Sends one claim as the player now logged in and waits for its answer. The request's route has
  // to be in the API configuration, as the result of the search is used unchecked.
  ClaimAnswer Claim(const IMessage& request, const std::string& claimId) {
    const APIEntry& route = *APIConfig::Find(Wire::NameOf(request));
    HttpHeaders headers = {{"x-method", route.method}, {"x-token", account.token}};
    // An empty id leaves the header out, which makes a claim without any id.
    if (!claimId.empty()) headers.emplace_back(kClaimIdHeader, claimId);
    const auto call = Http::Send({.method = HttpMethod::Post,
                                  .url = server.Url() + route.uri,
                                  .headers = std::move(headers),
                                  .body = Wire::Seal(Wire::Encode(request), secret, false).bytes});
    StepUntil([&] { return call->IsDone(); });
    const HttpResponse& response = call->Response();
    // The code comes in a header and not in the body; an answer without it is read as code 1. The
    // body is opened with the same secret that sealed the request.
    return {static_cast<ErrorCode>(std::stoi(response.Header("x-errno").value_or("1"))),
            Wire::Open({response.body, false}, secret), response.Header(kAnsweredAgainHeader) == "1"};
  }

  const std::string secret = ConfigurationController::Instance().APIServerSecret();
};

// So that a claim whose answer was lost brings its goods when it is sent again, and only the claim that took them.
TEST_F(ServerClaims, AnswerAClaimSentAgainUnderItsIdWithWhatItGaveAndRefuseAnyOther) {
  const struct {
    std::shared_ptr<IMessage> request;
    ErrorCode refusal;
  } cases[] = {
      {std::make_shared<proto::CClaimMail>(MessageFrom<proto::CClaimMail>("mail_id: 'welcome'")),
       HomeAlreadyClaimedError},
      {std::make_shared<proto::CClaimCoupon>(MessageFrom<proto::CClaimCoupon>("coupon_id: 'WELCOMEHOME'")),
       CouponAlreadyClaimedError},
  };
  // Both kinds of claim use the same id, and the coupon's first answer is still a new one, so an
  // id counts for its own kind of claim only.
  for (const auto& [request, refusal] : cases) {
    const std::string name = Wire::NameOf(*request);
    const ClaimAnswer first = Claim(*request, "7-1");
    ASSERT_EQ(first.code, Success) << name;
    EXPECT_FALSE(first.again) << name;
    EXPECT_FALSE(first.reply.empty()) << name;

    const ClaimAnswer again = Claim(*request, "7-1");
    EXPECT_EQ(again.code, Success) << name;
    EXPECT_TRUE(again.again) << name;
    // The reply must match to the byte, so that a game that lost the first answer receives the
    // same goods.
    EXPECT_EQ(again.reply, first.reply) << name;

    // Neither a new id nor a missing one gets the goods again: for those the claim is simply
    // already made.
    for (const std::string other : {"7-2", ""}) {
      const ClaimAnswer refused = Claim(*request, other);
      EXPECT_EQ(refused.code, refusal) << name << " " << other;
      EXPECT_FALSE(refused.again) << name << " " << other;
    }
  }

  // An id is the claim of one player alone.
  LogIn("another");
  // The same request under the same id, yet this player gets the mail as a first claim.
  const ClaimAnswer theirs = Claim(*cases[0].request, "7-1");
  EXPECT_EQ(theirs.code, Success);
  EXPECT_FALSE(theirs.again);
}

TEST_F(ServerRoutes, AnswerASupportMessageToItsWriterAlone) {
  ASK(SendUserComplainMessage, "message { message: 'help' }");
  EXPECT_EQ(ASK(AutoSendUserComplainMessage, "id: 5").reply->id(), 5u);
  const auto conversation = ASK(ListUserComplainMessage, "").reply.value();
  // Two for the written message, itself and its reply, and two more for the automatic one.
  ASSERT_EQ(conversation.messages_size(), 4);
  EXPECT_EQ(conversation.messages(0).message(), "help");
  EXPECT_EQ(conversation.messages(1).message_type(), proto::UserComplainMessage::REPLY);

  LogIn("another");
  // A new player's conversation is empty, even though the server holds another's messages.
  EXPECT_EQ(ASK(ListUserComplainMessage, "").reply->messages_size(), 0);
}

// Support answers in the language that the player's device last reported, and in English where it has no answer in it.
TEST_F(ServerRoutes, AnswerSupportInTheLanguageThatTheDeviceReported) {
  // Each case has a device of its own, so no language carries over. The first reports none and the
  // last one a language without an answer; both get English.
  const struct {
    std::string device, language, opening;
  } cases[] = {
      {"quiet", "", "Thank you"},
      {"german", "German", "Danke"},
      {"japanese", "Japanese", "メッセージ"},
      {"danish", "Danish", "Thank you"},
  };
  for (const auto& c : cases) {
    LogIn(c.device);
    if (!c.language.empty()) ASK(UpdatePersonas, "personas { device_language: '" + c.language + "' }");
    ASK(SendUserComplainMessage, "message { message: 'help' }");
    const auto conversation = ASK(ListUserComplainMessage, "").reply.value();
    ASSERT_EQ(conversation.messages_size(), 2) << c.device;
    EXPECT_THAT(conversation.messages(1).message(), testing::StartsWith(c.opening)) << c.device;
  }
}

// Gives the server a database, a folder of answers that a test writes itself, and a tree of
// resources to hand out.
class ServerFolders : public ServerRoutes {
 protected:
  ServerFolders()
      : ServerRoutes({.dataFolder = TestFolder() / "db",
                      .answerFolder = TestFolder() / "answers",
                      .resourceFolder = TestFolder() / "tree"}) {}

  // Fetches a resource by its path. The caller may set the method or the start of a range; the
  // address is overwritten here.
  HttpResponse Fetch(const std::string& path, HttpRequest request = {}) {
    request.url = server.Url() + "/res/" + path;
    const auto call = Http::Send(request);
    StepUntil([&] { return call->IsDone(); });
    return call->Response();
  }
};

TEST_F(ServerFolders, AccountsAndProfilesOutliveTheServer) {
  ASK(CreateProfile, "profile { json: 'kept' version: 3 }");
  // A second server on the same database, while the first one is still there.
  LocalServer next({.dataFolder = TestFolder() / "db"});
  ConfigurationController::Instance().OverrideServers(next.Url(), next.Url());
  // The addresses have just changed, so the interface is set up anew to send its requests to the
  // second server.
  APIManager::Instance().Init();
  // Both clocks agree, so the token from the first server is judged by the same time. That it is
  // accepted shows that the account was kept as well as the profile.
  next.SetTime(server.Time());
  EXPECT_EQ(ASK(GetProfile, "").reply->profile().json(), "kept");
}

TEST_F(ServerFolders, AModuleComesForItsOwnGroupOrTheOneAskedFor) {
  Files::Write(TestFolder() / "answers/modules/m.json",
               R"({"group": 2, "version": 5, "groups": {"1": [1], "2": [2]}})");
  // The second key is a path and not a module's name, so it gets no entry. The first comes for the
  // file's own group, 2, as the request names none.
  const auto chosen = ASK(GetSegmentationConfig, "config_key: ['m', '../m']").reply.value();
  EXPECT_EQ(chosen.config_data_size(), 1);
  EXPECT_EQ(chosen.config_data().at("m"), "[2]");
  EXPECT_EQ(chosen.version_code().at("m").android_version(), 5u);
  const auto asked = ASK(GetSegmentationConfig, "config_key: 'm' config_group_id { key: 'm' value: 1 }").reply.value();
  EXPECT_EQ(asked.config_data().at("m"), "[1]");
}

TEST_F(ServerFolders, AScheduleRepeatsWithANewIdEachRun) {
  // Run n starts at hour 1 + 10n, closes 4 hours later and hands out rewards for 2 more: run 1 is
  // open from 11 to 15 and listed until 17.
  Files::Write(TestFolder() / "answers/activities/race.json",
               R"({"every_hours": 10, "offset_hours": 1, "open_hours": 4, "reward_hours": 2, "activity": {}})");
  // Without an offset run 0 starts at hour 0, closes at 12 and is listed until 18; the next starts
  // at 24.
  Files::Write(TestFolder() / "answers/activities/fair.json",
               R"({"every_hours": 24, "open_hours": 12, "reward_hours": 6, "activity": {}})");
  // What is listed, and when each listed run closes and stops handing out its rewards, the soonest first.
  const std::tuple<int, std::string, std::vector<int>> cases[] = {{11, "fair_0 0-12 race_1 11-15", {12, 15, 17, 18}},
                                                                  {16, "fair_0 0-12 race_1 11-15", {17, 18}},
                                                                  {17, "fair_0 0-12", {18}},
                                                                  {21, "race_2 21-25", {25, 27}}};
  // At 16 the race has closed but is still listed for its rewards; at 17 it is gone, so the last
  // hour is not included. At 21 run 2 has just begun, while the fair ended at 18.
  for (const auto& [hour, expected, ends] : cases) {
    server.SetTime(hour * kHour);
    std::vector<std::string> listed;
    const auto reply = ASK(GetResActivities, "").reply.value();
    for (const auto& run : reply.activities()) {
      listed.push_back(fmt::format("{} {}-{}", run.activity_id(), run.start_time() / kHour, run.end_time() / kHour));
    }
    // Sorted by name, so that the order in the reply does not matter.
    std::ranges::sort(listed);
    EXPECT_EQ(Strings::Join(listed, " "), expected) << hour;
    std::vector<int> endHours;
    for (const int64_t end : server.ActivityEnds()) endHours.push_back(static_cast<int>(end / kHour));
    EXPECT_EQ(endHours, ends) << hour;
  }
}

TEST_F(ServerFolders, AShopSaleWithoutTimesRunsForTheWeekWithTheWeeksOwnId) {
  Files::Write(TestFolder() / "answers/shop.json", R"({"shop_sale_configs": [
    {"shop_item_id": 7, "shop_sale_ins_id": "half_", "shop_sale_type": "SecondDiscount"},
    {"shop_item_id": 8, "shop_sale_ins_id": "fixed", "start_time": 5, "end_time": 6}]})");
  constexpr int64_t kDay = 24 * kHour;
  // 1970-01-05 was the first Monday; the 12th and the 18th are in its second week, the 19th in the third.
  const std::pair<int64_t, std::string> cases[] = {{11 * kDay + kHour, "7 half_1 11-18, 8 fixed 5-6"},
                                                   {17 * kDay, "7 half_1 11-18, 8 fixed 5-6"},
                                                   {18 * kDay, "7 half_2 18-25, 8 fixed 5-6"}};
  // Day 11 is a Monday, so the sale runs from 11 to 18 as half_1. Day 17 is still within it, and
  // on day 18 the next week begins as half_2. The sale with times of its own keeps them and its id
  // throughout.
  for (const auto& [now, expected] : cases) {
    server.SetTime(now);
    std::string listed;
    const auto reply = ASK(GetShopConfig, "").reply.value();
    for (const auto& sale : reply.shop_sale_configs()) {
      // The fixed sale's times are 5 and 6 milliseconds, which would both become day 0. Only the
      // weekly times, hundreds of millions and more, are turned into days.
      const bool days = sale.start_time() > 1000;
      listed += fmt::format("{}{} {} {}-{}", listed.empty() ? "" : ", ", sale.shop_item_id(), sale.shop_sale_ins_id(),
                            days ? sale.start_time() / kDay : sale.start_time(),
                            days ? sale.end_time() / kDay : sale.end_time());
    }
    EXPECT_EQ(listed, expected) << now / kDay;
  }
}

TEST_F(ServerFolders, ResourcesComeWholeOrInPartButOnlyFromTheTree) {
  Files::Write(TestFolder() / "tree/android/a.ab", "0123456789");
  // This file does exist, beside the tree, so the 404 below cannot come from its being absent.
  Files::Write(TestFolder() / "private", "secret");

  EXPECT_EQ(Fetch("android/a.ab").body, "0123456789");
  // A HEAD request tells the length, 10, without sending the bytes.
  EXPECT_EQ(Fetch("android/a.ab", {.method = HttpMethod::Head}).Header("Content-Length"), "10");
  const HttpResponse tail = Fetch("android/a.ab", {.rangeStart = 6});
  EXPECT_EQ(tail.status, 206);
  EXPECT_EQ(tail.body, "6789");
  // The last byte is at 9, so a range from 10 has nothing to give and is refused, rather than
  // answered with an empty part.
  EXPECT_EQ(Fetch("android/a.ab", {.rangeStart = 10}).status, 416);

  // The answer breaks off halfway, after 5 of the 10 bytes. What did arrive is kept in the
  // response beside the error, so that a download could go on from there.
  server.Expect("a.ab", {.cut = true});
  const HttpResponse cut = Fetch("android/a.ab");
  EXPECT_TRUE(cut.IsNetworkError());
  EXPECT_EQ(cut.body, "01234");

  // A folder, a way up out of the tree in encoded form, and a full path: each is answered as not
  // found.
  for (const std::string& path : {"android"s, "%2e%2e%2fprivate"s, (TestFolder() / "private").string()}) {
    EXPECT_EQ(Fetch(path).status, 404) << path;
  }
}

}  // namespace
}  // namespace velmora
