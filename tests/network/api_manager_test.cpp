/*
 * Drives the API manager against a local HTTP server and checks both what reaches that server and
 * how a call ends. A test scripts an answer with server.Expect, starts a call through Exchange or
 * Send, lets frames run with the Step functions, then reads the outcome and the server's record of
 * requests. The account, the device's reachability, the configuration and the clock are shared
 * state that a test sets before its call. The later tests move the manual clock to see what the
 * game takes for the server's time before and after a reply.
 */
#include "network/api_manager.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/timing/time.h"
#include "framework/crypto/rc4.h"
#include "network/core/api_config.h"
#include "platform/device.h"
#include "proto/account.pb.h"
#include "proto/bi.pb.h"
#include "proto/others.pb.h"
#include "proto/profile.pb.h"
#include "support/server_test.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// In milliseconds, the unit of GetServerTime: 5 * kHour is 18,000,000.
constexpr int64_t kHour = 3600 * 1000;

class Connection : public ServerTest {
 protected:
  static Outcome<proto::SHeartBeat> Beat() { return Exchange<proto::SHeartBeat>(proto::CHeartBeat()); }

  // Sets both URLs and both secrets alike, so the outcome does not hang on whether the beta or the
  // release setting is in force. Init comes last, once the new values are in place.
  static void Configure(const std::string& url, const std::string& secret) {
    auto& configuration = ConfigurationController::Instance();
    configuration.OverrideServers(url, url);
    configuration.API_Server_Secret_Release = configuration.API_Server_Secret_Beta = secret;
    APIManager::Instance().Init();
  }

  // Copied when the fixture is built, before a test can change the settings through Configure, so
  // the working key stays at hand afterwards.
  const std::string secret = ConfigurationController::Instance().APIServerSecret();
  // Online, whatever an earlier test left; and online again for the tests after this one.
  ScriptedDevice& device = ScriptedDevice::Use();
  ~Connection() override { ScriptedDevice::Use(); }
};

TEST_F(Connection, PostsTheRoutesMethodTheTokenAndACompressedBody) {
  proto::CUpdateProfile request;
  // Two thousand equal letters shrink well. The record below equals the plain serialized message
  // although x-gzip is 1, so the server's record holds the body after unpacking.
  request.mutable_profile()->set_json(std::string(2000, 'j'));
  Exchange<proto::SUpdateProfile>(request);

  auto received = server.Received("CUpdateProfile").at(0);
  // The HTTP method is POST although the route's own is PUT, which travels in x-method.
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.body, request.SerializeAsString());
  const std::pair<std::string, std::string> expected[] = {
      {"x-type", "protobuf"},    {"content-type", "application/octet-stream"},
      {"x-method", "PUT"},       {"x-accept-gzip", "1"},
      {"x-gzip", "1"},           {"x-platform", "Google"},
      {"x-token", account.token}};
  // Indexing the map gives an empty value for a header that did not come, so a missing one fails
  // here and is named in the message.
  for (const auto& [name, value] : expected) EXPECT_EQ(received.headers[name], value) << name;
  for (const char* name : {"x-client-version-name", "x-client-version-code", "x-device-id"}) {
    EXPECT_NE(received.headers[name], "") << name;
  }
  EXPECT_THAT(received.headers["user-agent"], HasSubstr("/Google/"));
}

TEST_F(Connection, EndsEveryKindOfAnswerInOneCallback) {
  // The codes are ErrorCode's numbers: 0 success, 1 unknown, 6 an HTTP status, 16 and 17 the two
  // expiries. Of x-errno the first value counts, so 0 before 2 is a success, and so is -3; a
  // missing or unreadable number becomes 1. An error number still comes with a reply, while a bad
  // status, a cut connection or an unreadable body leaves none.
  const struct {
    const char* what;
    LocalServer::Script script;
    int code;
    const char* text;
    bool withReply;
    // Told apart from a lost connection, which has the same code.
    bool unreadable = false;
  } cases[] = {
      {"plain", {}, 0, "", true},
      {"negative number", {.headers = {{"x-errno", {"-3"}}}}, 0, "", true},
      {"first number wins", {.headers = {{"x-errno", {"0", "2"}}}}, 0, "", true},
      {"empty gzip body", {.rawBody = "", .headers = {{"x-gzip", {"1"}}}}, 0, "", true},
      {"no number", {.headers = {{"x-errno", {}}}}, 1, "Unknow", true},
      {"letters", {.headers = {{"x-errno", {"abc"}}, {"x-errmsg", {"oops"}}}}, 1, "oops", true},
      {"unnamed number", {.headers = {{"x-errno", {"500"}}}}, 500, "Unknow", true},
      {"token", {.error = ErrorCode::TokenExpireError}, 16, "TokenExpireError", true},
      {"refresh token", {.error = ErrorCode::RefreshTokenExpireError}, 17, "RefreshTokenExpireError", true},
      {"status", {.httpStatus = 503}, 6, "503", false},
      {"cut off", {.cut = true}, 1, "", false},
      {"garbage", {.rawBody = RC4::Encrypt(secret, "\xff\xff")}, 1, "SHeartBeat", false, true},
      {"not gzip", {.headers = {{"x-gzip", {"1"}}}}, 1, "gzip", false, true},
  };
  for (const auto& [what, script, code, text, withReply, unreadable] : cases) {
    server.Expect("CHeartBeat", script);
    const auto outcome = Beat();
    EXPECT_EQ(static_cast<int>(outcome.code), code) << what;
    // HasSubstr accepts any text when it is given an empty one, so rows with "" leave the text
    // open. The exact check for an empty text follows the loop.
    EXPECT_THAT(outcome.text, HasSubstr(text)) << what;
    EXPECT_EQ(outcome.reply.has_value(), withReply) << what;
    EXPECT_EQ(IsUnreadableReply(outcome.code, outcome.text), unreadable) << what;
  }
  // A message header that is there but empty is taken as it is; the fallback "Unknow" in the rows
  // above is for an answer that has no such header.
  server.Expect("CHeartBeat", {.headers = {{"x-errno", {"2"}}, {"x-errmsg", {""}}}});
  EXPECT_EQ(Beat().text, "") << "an empty text stays empty";

  // Thirteen rows and the beat after them make fourteen requests, so none was sent again, not even
  // after the cut-off answer.
  EXPECT_EQ(server.Received().size(), std::size(cases) + 1);
  EXPECT_THAT(account.expiries, ElementsAre("token", "refresh token"));
  // Two entries, as many as the table has rows marked unreadable; the bad status and the expiries
  // are not reported as exceptions.
  EXPECT_THAT(analytics.exceptions, ElementsAre("CHeartBeat", "CHeartBeat"));
}

// Answers every caller with bytes that are not HTTP, and hangs up.
class Babbler {
 public:
  Babbler() {
    // The port is left at zero, so the system picks a free one, and getsockname writes it back
    // into address for the URL.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(_listener, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    listen(_listener, 4);
    url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    _thread = std::jthread([this] {
      // The increment closes the caller after the send, and the loop ends when accept fails, which
      // the destructor brings about.
      for (int caller; (caller = accept(_listener, nullptr, nullptr)) >= 0; close(caller)) {
        constexpr char kNonsense[] = "\x16\x03\x01 not a status line\r\n\r\n";
        // The size less one leaves out the literal's closing zero. MSG_NOSIGNAL keeps a caller
        // that has already gone from ending the process with SIGPIPE.
        send(caller, kNonsense, sizeof kNonsense - 1, MSG_NOSIGNAL);
      }
    });
  }
  ~Babbler() {
    // Wakes the thread blocked in accept, whose loop then ends. The jthread joins when the members
    // are destroyed, after this body, so without the shutdown that join could wait for ever.
    shutdown(_listener, SHUT_RDWR);
    close(_listener);
  }

  std::string url;

 private:
  int _listener = socket(AF_INET, SOCK_STREAM, 0);
  std::jthread _thread;
};

TEST_F(Connection, EndsEveryBadSettingInOneCallback) {
  // The temporary server is gone at the end of this statement, which leaves an address whose port
  // nobody listens on.
  const std::string closedPort = LocalServer().Url();
  const Babbler babbler;
  // "onnect" leaves out the first letter so that either case matches. Plain http is refused for a
  // named host with a text that mentions https, while the loopback rows may use it. The wrong key
  // is the one row in which a whole reply arrives and cannot be decoded.
  const struct {
    std::string url, secret, text;
    // Only a reply that came is one that could not be read.
    bool unreadable = false;
  } cases[] = {
      {closedPort, secret, "onnect"},
      {"http://velmora.invalid", secret, "https"},
      {"nonsense", secret, "not valid"},
      {server.Url(), "", "key"},
      {server.Url(), "the wrong key", "SHeartBeat", true},
      {babbler.url, secret, "protocol"},
  };
  for (const auto& [url, key, text, unreadable] : cases) {
    Configure(url, key);
    const auto outcome = Beat();
    EXPECT_EQ(outcome.code, ErrorCode::UnknownError) << url;
    EXPECT_THAT(outcome.text, HasSubstr(text)) << url;
    EXPECT_EQ(IsUnreadableReply(outcome.code, outcome.text), unreadable) << url;
  }
}

TEST_F(Connection, DoesNotCarryTheTokenAfterARedirect) {
  // A second running server at a valid address: had the redirect been followed, its record would
  // show the request and the token in it.
  const LocalServer elsewhere;
  server.Expect("CHeartBeat", {.httpStatus = 307, .headers = {{"Location", {elsewhere.Url() + "/api/heart_beat"}}}});

  const auto outcome = Beat();
  EXPECT_EQ(outcome.code, ErrorCode::HttpError);
  EXPECT_EQ(outcome.text, "307");
  EXPECT_THAT(elsewhere.Received(), IsEmpty());
}

TEST_F(Connection, GivesUpOnASlowServer) {
  auto& configuration = ConfigurationController::Instance();
  // With both general time-outs at 0, the route's own 1 s decides, far short of the 60 s that the
  // server waits.
  configuration.API_Server_Timeout_Release = configuration.API_Server_Timeout_Beta = 0;
  int& heartBeatTimeout = APIConfig::APIEntries().at("CHeartBeat").timeout;
  // heartBeatTimeout refers into the shared route table, so the old value has to be taken here,
  // before the 1 is written over it.
  const Kept keptTimeout{heartBeatTimeout};
  heartBeatTimeout = 1;
  server.Expect("CHeartBeat", {.delay = 60s});

  const auto outcome = Beat();
  EXPECT_EQ(outcome.code, ErrorCode::HttpTimeoutError);
  EXPECT_EQ(outcome.text, "http request timeout");
}

TEST_F(Connection, RefusesAMismatchOrAMissingRouteInsideTheCall) {
  // The code is read straight after Send with no Step between, so both refusals are settled before
  // Send returns: first a reply type that does not belong to the request, then a request that has
  // no route.
  EXPECT_EQ(Send<proto::SBindFacebook>(proto::CLogin())->code, ErrorCode::ParameterError);
  EXPECT_EQ(Send<proto::SListProfiles>(proto::CListProfiles())->code, ErrorCode::ApiNotExistsError);
}

TEST_F(Connection, SendsNothingOfflineOrLoggedOut) {
  account.status = LoginStatus::LOGOUT;
  EXPECT_EQ(Beat().text, "not login");
  // This route needs no login, so it succeeds where the heartbeat was refused. It is the single
  // request counted at the end.
  EXPECT_EQ(Exchange<proto::SSendEvents>(proto::CSendEvents()).code, ErrorCode::Success);

  device.reachability = Reachability::NotReachable;
  StepSeconds(1.1);
  // The same message that has just succeeded now fails, and the device's reachability is all that
  // changed.
  EXPECT_EQ(Exchange<proto::SSendEvents>(proto::CSendEvents()).code, ErrorCode::NetworkError);
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(Connection, WaitsForALoginAndUsesItsToken) {
  // The token is taken away while both calls are made, so the second one can only have the token
  // that the login brings later.
  const std::string token = std::exchange(account.token, "");
  account.status = LoginStatus::LOGIN_LOCKING;
  const auto first = Send<proto::SHeartBeat>(proto::CHeartBeat());
  StepSeconds(10);
  const auto second = Send<proto::SHeartBeat>(proto::CHeartBeat());
  // The first call has now waited 15.1 s and is past its 15 s; the second has waited 5.1 s and is
  // still in time for the login below.
  StepSeconds(5.1);
  EXPECT_EQ(first->text, "timeout wating for login lock");
  EXPECT_THAT(server.Received(), IsEmpty());

  account.status = LoginStatus::LOGIN;
  account.token = token;
  Step(3);
  EXPECT_TRUE(second->reply && second->code == ErrorCode::Success);
  EXPECT_EQ(first->callbacks + second->callbacks, 2);
}

// At 60 frames a second and a time-out of 15 s the budget is 900 checks, and the wait ends at the 902nd.
TEST_F(Connection, WaitsForALoginOnlyForTheFramesOfItsTimeOut) {
  // 60 frames times 15 s. The frame counts below are worked out from 900, so the test stops here
  // if the rate or the route's time-out changes.
  ASSERT_EQ(Time::TargetFrameRate() * std::max(APIConfig::Find("CHeartBeat")->timeout, 15), 900);
  for (const int loginCheck : {899, 900}) {
    account.status = LoginStatus::LOGIN_LOCKING;
    const auto outcome = Send<proto::SHeartBeat>(proto::CHeartBeat());
    // Spends 898 or 899 frames locked, so the login is there for the 899th or the 900th check. The
    // first call gets its reply; the second times out although the login has come.
    Step(loginCheck - 1);
    account.status = LoginStatus::LOGIN;
    ASSERT_TRUE(StepUntil([&] { return outcome->callbacks > 0; }));
    EXPECT_EQ(outcome->text, loginCheck == 899 ? "" : "timeout wating for login lock") << loginCheck;
  }

  account.status = LoginStatus::LOGIN_LOCKING;
  const auto outcome = Send<proto::SHeartBeat>(proto::CHeartBeat());
  // With no login at all, 901 frames pass in silence and the next one brings the callback. The
  // server's count stays at one, from the 899 case.
  Step(901);
  EXPECT_EQ(outcome->callbacks, 0);
  Step();
  EXPECT_EQ(outcome->callbacks, 1);
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(Connection, DeliversOneReplyAndOneErrorAFrameOnTheMainThreadWhateverTheyThrow) {
  auto& api = APIManager::Instance();
  std::string log;
  // Holds log by reference, so the copies that the [=] callbacks take still write to the one
  // string. A callback on another thread would leave a '?'.
  const auto note = [&log, main = std::this_thread::get_id()](char mark) {
    log += std::this_thread::get_id() == main ? mark : '?';
  };
  api.Send<IMessage>(proto::CSendEvents(), [&] {
    note('a');
    throw std::runtime_error("careless");
  });
  api.Send<proto::SSendEvents>(proto::CSendEvents(), [&] { note('b'); });
  // Logged out, the three heartbeats end as errors, while the two event messages, which need no
  // login, still get replies. That fills both queues.
  account.status = LoginStatus::LOGOUT;
  for (const char mark : {'X', 'Y', 'Z'}) api.Send<proto::SHeartBeat>(proto::CHeartBeat(), {}, [=] { note(mark); });

  for (int frame = 0; frame < 3; ++frame) {
    // The bar goes in before the frame, so what follows it ran in that frame. The leading bar in
    // "|aX|bY|Z" shows that nothing ran inside Send, and X after a shows that the throw did not
    // stop the frame.
    log += '|';
    Step();
  }
  EXPECT_EQ(log, "|aX|bY|Z");
  EXPECT_THAT(analytics.exceptions, ElementsAre("CSendEvents"));
  EXPECT_TRUE(TookEngineError("careless"));
}

TEST_F(Connection, BeatsOnceAMinuteAndKeepsTheServersTime) {
  auto& api = APIManager::Instance();
  EXPECT_EQ(api.GetServerTime(), Clock::UnixMilliseconds());

  const int64_t serverTime = Clock::UnixMilliseconds() + 5 * kHour;
  server.SetTime(serverTime);
  StepSeconds(59);
  EXPECT_EQ(api.GetLastSyncServerTime(), 0);
  StepSeconds(3);
  EXPECT_EQ(server.Received("CHeartBeat").size(), 1u);
  // The beat fell at about 60 s and the clock now stands at 62 s, so 2,000 ms have run since the
  // server's fixed time was received.
  EXPECT_NEAR(api.GetServerTime(), serverTime + 2000, 100);
}

// A device's clock set back, or on by more than it is trusted, between two replies: the server's time goes on from the
// last reply by the real time since, so that a countdown that it dates neither jumps back up nor stands still until
// the next beat, and the move gains the player nothing.
TEST_F(Connection, AClockMovedBetweenRepliesLeavesTheServersTimeRunningAsItRan) {
  auto& api = APIManager::Instance();
  const int64_t serverTime = Clock::UnixMilliseconds() + 5 * kHour;
  server.SetTime(serverTime);
  // Goes past the first beat, since the loop below needs a reply to count from.
  StepSeconds(62);
  ASSERT_NE(api.GetLastSyncServerTime(), 0);

  for (const double hours : {-1.0, 3.0, -24.0}) {
    const DateTime right = Clock::UtcNow();
    const int64_t before = api.GetServerTime();
    Clock::Manual()->SetUtcNow(right.AddHours(hours));
    EXPECT_NEAR(api.GetServerTime(), before, 1) << hours << " h, at the move";
    Clock::Manual()->Advance(20);
    EXPECT_NEAR(api.GetServerTime(), before + 20'000, 1) << hours << " h, 20 s later";
    // Puts the clock where it would have been without the move, 20 s after right, so the next pass
    // starts from a correct clock.
    Clock::Manual()->SetUtcNow(right.AddSeconds(20));
    EXPECT_NEAR(api.GetServerTime(), before + 20'000, 1) << hours << " h, put right";
  }
}

// Before any reply the server's time is the device's, which a clock set back takes no further back than the latest
// time known and the real time since: what the server dated, such as a countdown's end, stays where it was.
TEST_F(Connection, BeforeAnyReplyAClockSetBackKeepsTheLatestTimeKnown) {
  auto& api = APIManager::Instance();
  const int64_t known = api.GetServerTime();
  for (const DateTime back : {Clock::UtcNow().AddDays(-1), DateTime::UnixEpoch().AddHours(1)}) {
    // A day back and then 01:00 on 1 January 1970 both read as known, to the millisecond, because
    // no real time has passed.
    Clock::Manual()->SetUtcNow(back);
    EXPECT_EQ(api.GetServerTime(), known) << back.ToString("yyyy-MM-dd");
  }
  Clock::Manual()->Advance(60);
  EXPECT_EQ(api.GetServerTime(), known + 60'000);
  // Forwards the device is believed as long as no reply has come, so seven days on is taken whole;
  // after a reply, three hours on was not.
  Clock::Manual()->SetUtcNow(DateTime::FromUnixMilliseconds(known).AddDays(7));
  EXPECT_EQ(api.GetServerTime(), Clock::UnixMilliseconds());
}

// A device's clock before 1970 at the first reading stands at 1970 and runs on from there by the real time: the game's
// times are unsigned, and one before it would read as the farthest future.
TEST_F(Connection, BeforeAnyReplyAClockBefore1970ReadsAs1970) {
  // A clock of its own, with no earlier reading to hold on to. Eleven hours before 1970 would be
  // -39,600,000 ms and reads as 0.
  ServerClock clock;
  Clock::Manual()->SetUtcNow(DateTime::UnixEpoch().AddHours(-11));
  EXPECT_EQ(clock.Now(), 0);
  Clock::Manual()->Advance(60);
  EXPECT_EQ(clock.Now(), 60'000);
}

TEST_F(Connection, TakesTheLastReadableTimeAndIgnoresAHeartBeatWithoutOne) {
  server.Expect("CHeartBeat", {.rawBody = "", .headers = {{"x-server-time", {"5000", "7000", "abc"}}}});
  bool finished = false;
  // finished takes the value of success, so the wait ends only on a beat that succeeded. The empty
  // body carries no time, and 7000 from the header is not overwritten by it.
  APIManager::Instance().HeartBeatWithCallback([&](bool success) { finished = success; });
  ASSERT_TRUE(StepUntil([&] { return finished; }));
  EXPECT_EQ(APIManager::Instance().GetLastSyncServerTime(), 7000);
}

}  // namespace
}  // namespace velmora
