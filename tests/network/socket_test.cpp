/*
 * Tests the game's Socket.IO channels by playing the server at the level of WebSocket frames. Peer
 * listens on a loopback port and reads and writes raw frames, and Channel points the game at it,
 * steps the game and waits for frames or analytics events. A test enables a channel, goes through
 * Handshake, and then trades packets by hand. Bodies follow their text packet as sealed binary
 * frames. The last test swaps Peer for a real server when the environment names one.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/timing/time.h"
#include "framework/crypto/hashes.h"
#include "network/core/api_config.h"
#include "proto/notification_api.pb.h"
#include "proto/others.pb.h"
#include "support/server_test.h"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The server's end of a WebSocket, driven from the test. Frames are short.
class Peer {
 public:
  Peer() {
    // The port is left at zero, so the system picks a free one; getsockname then reads it back for
    // the url.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(_listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    listen(_listener, 4);
    url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  }
  ~Peer() {
    HangUp();
    close(_listener);
  }

  // Waits at most two milliseconds. A negative descriptor is ignored by poll, so HasFrame is false
  // while nobody is connected. A closed connection also counts as readable, and the read that
  // follows then throws.
  static bool Readable(int socket) {
    pollfd wanted{socket, POLLIN};
    return poll(&wanted, 1, 2) == 1;
  }
  bool HasCaller() const { return Readable(_listener); }
  bool HasFrame() const { return Readable(_socket); }
  // The descriptor is set to -1 as it is closed, so a second call cannot close a number that has
  // since been reused.
  void HangUp() { close(std::exchange(_socket, -1)); }

  // Gives the caller's HTTP request.
  std::string Accept() {
    // There is one connection at a time: a new caller replaces the last. The accept below blocks,
    // so HasCaller should be true first.
    HangUp();
    _socket = accept(_listener, nullptr, nullptr);
    // Taken byte by byte up to the blank line, so that no bytes of a following frame are
    // swallowed.
    std::string request;
    while (!request.ends_with("\r\n\r\n")) request += Take(1);

    const std::string label = "Sec-WebSocket-Key: ";
    // The key is 16 bytes in Base64, which is always 24 characters. WebSocket's handshake wants it
    // joined to the fixed GUID below, hashed with SHA-1 and sent back in Base64, or the client
    // refuses the connection.
    const std::string key = request.substr(request.find(label) + label.size(), 24);
    Put("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
        Sha1::Hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11") + "\r\n\r\n");
    return request;
  }

  // 81 is a complete text frame and 82 a complete binary one. The size must stay below 126, since
  // 126 and 127 announce a longer length field. A server's frames carry no mask.
  void Text(const std::string& text) { Put(std::string{'\x81', static_cast<char>(text.size())} + text); }
  void Binary(const std::string& bytes) { Put(std::string{'\x82', static_cast<char>(bytes.size())} + bytes); }

  std::string Read() {
    // A client's frames are masked, which the top bit of the second byte marks. For "40" the head
    // is 81 82, and 82 & 7f gives 2; four bytes of mask follow, then the payload. The opcode is
    // not looked at.
    const size_t size = Take(2)[1] & 0x7f;
    const std::string mask = Take(4);
    std::string payload = Take(size);
    for (size_t i = 0; i < size; ++i) payload[i] ^= mask[i % 4];
    return payload;
  }

  std::string url;

 private:
  std::string Take(size_t size) {
    std::string bytes(size, '\0');
    // With a size of zero recv returns 0, which would look like a hang-up, so it is not called.
    // MSG_WAITALL waits for all the bytes.
    if (size && recv(_socket, bytes.data(), size, MSG_WAITALL) <= 0) throw std::runtime_error("the game hung up");
    return bytes;
  }
  // Without MSG_NOSIGNAL, writing after the game has closed its end would kill the test process
  // with SIGPIPE.
  void Put(const std::string& bytes) { send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  int _listener = socket(AF_INET, SOCK_STREAM, 0);
  int _socket = -1;
};

class Channel : public ServerTest {
 protected:
  // The member pointer chooses the channel. The servers and the flag are set before the API
  // manager is asked for, and the 8.1 seconds give it time to make its first call.
  void Enable(bool ConfigurationController::* channel) {
    ConfigurationController::Instance().OverrideServers(peer.url, peer.url);
    ConfigurationController::Instance().*channel = true;
    APIManager::Instance();
    StepSeconds(8.1);
  }

  // The socket's thread keeps real time, so frames are stepped slowly, and with the game's clock standing still.
  static bool Await(const std::function<bool()>& condition) {
    const float scale = Time::TimeScale();
    Time::SetTimeScale(0);
    const bool met = StepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return condition();
        },
        30);
    Time::SetTimeScale(scale);
    return met;
  }
  bool AwaitEvent(const std::string& name) {
    const bool came = Await([&] { return std::ranges::count(analytics.events, name) > 0; });
    // Cleared whether or not the event came, so a later wait for the same name needs a new one.
    analytics.events.clear();
    return came;
  }
  std::string NextFrame() {
    // The marker makes a missing frame fail a comparison, where reading straight away would block.
    return Await([&] { return peer.HasFrame(); }) ? peer.Read() : "nothing";
  }

  // The first digit is Engine.IO's packet type and the second Socket.IO's. The server opens with
  // 0, the game asks to connect with 40, and the answer is 40 for yes or 44 for an error. The long
  // ping times keep heartbeats out of the tests. Returns the HTTP request so that its address can
  // be checked.
  std::string Handshake(const std::string& answer = R"(40{"sid":"s"})") {
    if (!Await([&] { return peer.HasCaller(); })) throw std::runtime_error("the game did not call");
    std::string request = peer.Accept();
    peer.Text(R"(0{"sid":"e","pingInterval":60000,"pingTimeout":60000})");
    EXPECT_EQ(NextFrame(), "40");
    peer.Text(answer);
    EXPECT_TRUE(AwaitEvent(answer.starts_with("40") ? "SocketIoConnected" : "SocketIoError"));
    return request;
  }

  static std::string Sealed(const std::string& encoded) {
    return Wire::Seal(encoded, ConfigurationController::Instance().APIServerSecret(), false).bytes;
  }
  // 451- is a message (4) with a binary event (5) and one attachment. The placeholder stands for
  // the binary frame, which therefore has to come straight after the text.
  void Push(const std::string& name, const std::string& encoded) {
    peer.Text(R"(451-["/push",")" + name + R"(",{"_placeholder":true,"num":0}])");
    peer.Binary(Sealed(encoded));
  }

  Peer peer;
};

TEST_F(Channel, ConnectsWithTheTokenWithoutLoggingItAndKeepsTheLineAlive) {
  std::string log;
  const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });
  Enable(&ConfigurationController::Socket_IO_Enabled);

  const std::string request = Handshake();
  EXPECT_THAT(request, HasSubstr("GET /socket.io/?x-token=" + account.token + "&x-type=protobuf&x-encrypted=true"));
  EXPECT_THAT(request, HasSubstr("&EIO=4&transport=websocket "));
  // Engine.IO's ping is 2 and its pong 3. The /ping event further down is the game's own, sent
  // after a spell of quiet.
  peer.Text("2");
  EXPECT_EQ(NextFrame(), "3");
  StepSeconds(22);
  EXPECT_EQ(NextFrame(), R"(42["/ping"])");

  account.token = "fresh";
  // Closing says 41 to the server and is followed by a new call, which has to read the token
  // afresh.
  APIManager::Instance().CloseWebsockets();
  EXPECT_EQ(NextFrame(), "41");
  EXPECT_THAT(Handshake(), HasSubstr("x-token=fresh&"));
  EXPECT_THAT(log, Not(HasSubstr("x-token")));
}

TEST_F(Channel, CarriesTheTokenToAnotherMachineOnlyOverTls) {
  std::string log;
  const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });
  // Names under .invalid never resolve, and Enable would use the peer's loopback address, so its
  // steps are repeated here with another host.
  ConfigurationController::Instance().OverrideServers("http://velmora.invalid", "http://velmora.invalid");
  ConfigurationController::Instance().Socket_IO_Enabled = true;
  APIManager::Instance();
  StepSeconds(8.1);
  EXPECT_THAT(analytics.events, ElementsAre("SocketIoError"));
  EXPECT_THAT(log, HasSubstr("needs an https address"));
  EXPECT_THAT(log, Not(HasSubstr("x-token")));
}

TEST_F(Channel, TriesAgainAfterAnErrorWithTwiceTheWait) {
  Enable(&ConfigurationController::Socket_IO_Enabled);
  Handshake(R"(44{"message":"no"})");
  // The first call came within Enable's 8.1 seconds. After the error there is none at 15 seconds
  // but there is one at 16, twice eight.
  StepSeconds(15);
  EXPECT_FALSE(peer.HasCaller());
  StepSeconds(1);
  Handshake();

  peer.Text("42[not json");
  EXPECT_TRUE(AwaitEvent("SocketIoDisconnected"));
  // Handshake waits with the game's clock standing still, so this new call must come without a
  // wait in game time.
  Handshake();
}

TEST_F(Channel, EndsEachRequestInOneCallback) {
  // The route table is shared by the whole process, so the scheme is put back when the test ends.
  // A WebSocket scheme sends the route through the channel instead of HTTP.
  const Kept keptScheme(APIConfig::APIEntries().at("CGetConfig").scheme);
  APIConfig::APIEntries().at("CGetConfig").scheme = "wss";
  Enable(&ConfigurationController::Socket_IO_Enabled);
  Handshake();

  const auto request = MessageFrom<proto::CGetConfig>("route: 'r'");
  const std::string reply = MessageFrom<proto::SGetConfig>("config { json: '1' }").SerializeAsString();
  // The values are a code, a text, an object and, optionally, true for a gzipped body. The code
  // may be a number or a string of digits. Code 1 is expected where the answer cannot be read: a
  // code that is no number, too few values, or a body that is no message.
  const struct {
    std::string values, body;
    int code;
  } cases[] = {
      {R"([0,"",{}])", reply, 0},      {R"(["0",null,{},true])", Wire::Gzip(reply), 0},
      {R"([-1,"no",{}])", reply, -1},  {R"([32,"no",{}])", reply, 32},
      {R"(["abc","",{}])", reply, 1},  {R"([0])", reply, 1},
      {R"([0,"",{}])", "\xff\xff", 1},
  };
  int id = 0;
  std::vector<std::shared_ptr<Outcome<proto::SGetConfig>>> outcomes;
  for (const auto& [values, body, code] : cases) {
    const auto& outcome = outcomes.emplace_back(Send<proto::SGetConfig>(request));
    EXPECT_EQ(NextFrame(), fmt::format(R"(451-{}["CGetConfig",{{"_placeholder":true,"num":0}},false])", id));
    EXPECT_EQ(NextFrame(), Sealed(request.SerializeAsString()));
    // 461- is a binary acknowledgement with one attachment, and the id ties it to its request. The
    // third case goes out as 461-2[-1,"no",{}].
    peer.Text(fmt::format("461-{}{}", id++, values));
    peer.Binary(Sealed(body));
    ASSERT_TRUE(Await([&] { return outcome->callbacks > 0; })) << values;
    EXPECT_EQ(static_cast<int>(outcome->code), code) << values;
    // An error code from the server still delivers its body; only an unreadable answer leaves no
    // reply.
    EXPECT_EQ(outcome->reply ? outcome->reply->config().json() : "none", code == 1 ? "none" : "1") << values;
  }
  EXPECT_THAT(account.expiries, ElementsAre("facebook"));

  const auto late = Send<proto::SGetConfig>(request);
  StepSeconds(15.1);
  for (const auto& outcome : outcomes) EXPECT_TRUE(outcome->callbacks == 1 && outcome->onSendersThread);
  // This answers a request that has already timed out. The hang-up is sent after it on the same
  // connection, so once the disconnect is heard the late answer has been read, and the count must
  // still be 1.
  peer.Text(fmt::format(R"(43{}[0,""])", id));
  peer.HangUp();
  EXPECT_TRUE(AwaitEvent("SocketIoDisconnected"));
  EXPECT_EQ(late->text, "websocket timeout");
  EXPECT_EQ(late->callbacks, 1);
}

TEST_F(Channel, DeliversNotificationsAndDropsThoseItCannotRead) {
  Enable(&ConfigurationController::Server_Notification_Enabled);
  EXPECT_THAT(Handshake(), HasSubstr("GET /api/notification/socket.io/?"));
  std::vector<uint64_t> heard;
  APIManager::Instance().RegisterNotification<proto::SHeartBeat>(
      [&](const proto::SHeartBeat& beat) { heard.push_back(beat.timestamp()); });

  const auto notify = [&](const std::string& type, const std::string& data) {
    proto::PNotificationMessage envelope;
    envelope.set_notification_type(type);
    envelope.set_notification_data(data);
    Push("PNotificationMessage", envelope.SerializeAsString());
  };
  // Only the last two are heard: 08 07 is field 1 with the value 7, and empty data is a valid
  // message whose timestamp is 0. Frames arrive in order, so when both are in, the unreadable ones
  // before them have been dealt with.
  Push("NoSuchMessage", "");
  Push("PNotificationMessage", "\xff\xff");
  notify("SGetConfig", "");
  notify("SHeartBeat", "\xff\xff");
  notify("SHeartBeat", "\x08\x07");
  notify("SHeartBeat", "");

  EXPECT_TRUE(Await([&] { return heard.size() == 2; }));
  EXPECT_THAT(heard, ElementsAre(7, 0));
  EXPECT_THAT(analytics.exceptions, ElementsAre("PNotificationMessage"));

  APIManager::Instance().JoinNotificationChannel("news");
  EXPECT_THAT(NextFrame(), HasSubstr("CJoinNotificationChannel"));
}

// Against the server of the npm package socket.io, when a command that starts one is named: see socket_io_peer.js.
TEST_F(Channel, SpeaksWithARealSocketIOServer) {
  const char* command = std::getenv("VELMORA_SOCKET_IO_PEER");
  if (!command) GTEST_SKIP() << "VELMORA_SOCKET_IO_PEER names no server";
  auto& configuration = ConfigurationController::Instance();
  // Both secrets are set, so it does not matter which one the configuration picks.
  configuration.API_Server_Secret_Release = configuration.API_Server_Secret_Beta = "trial secret";
  const std::unique_ptr<FILE, int (*)(FILE*)> output(popen((std::string(command) + " 'trial secret'").c_str(), "r"),
                                                     pclose);
  char line[64] = {};
  ASSERT_TRUE(output && fgets(line, sizeof line, output.get()));
  ASSERT_THAT(line, testing::StartsWith("listening "));
  // "listening " is ten characters, checked just above, and the port runs from there to the line's
  // end.
  const std::string url = "http://127.0.0.1:" + std::string(line + 10, std::strcspn(line + 10, "\n"));

  configuration.OverrideServers(url, url);
  configuration.Socket_IO_Enabled = true;
  const Kept keptScheme(APIConfig::APIEntries().at("CGetConfig").scheme);
  APIConfig::APIEntries().at("CGetConfig").scheme = "ws";
  std::vector<uint64_t> pushed;
  // Registered before the connection is made, so that an early push is not missed.
  APIManager::Instance().OnPush<proto::SHeartBeat>(
      [&](const proto::SHeartBeat& beat) { pushed.push_back(beat.timestamp()); });
  StepSeconds(8.1);
  ASSERT_TRUE(AwaitEvent("SocketIoConnected"));

  const auto outcome = Send<proto::SGetConfig>(MessageFrom<proto::CGetConfig>("route: 'trial'"));
  ASSERT_TRUE(Await([&] { return outcome->callbacks > 0 && !pushed.empty(); }));
  EXPECT_EQ(outcome->code, ErrorCode::Success) << outcome->text;
  EXPECT_EQ(outcome->reply ? outcome->reply->config().json() : "none",
            R"({"route":"trial","compressed":false,"binary":true,"token":true,"type":"protobuf","platform":"Google"})");
  EXPECT_THAT(pushed, ElementsAre(42));

  // Each side unpacks what the other's zlib packed.
  APIConfig::APIEntries().at("CGetConfig").gzip = true;
  proto::CGetConfig large;
  // 1100 bytes exceed the 1024 above which a body is compressed. The server reports the route's
  // length in place of its text.
  large.set_route(std::string(1100, 'r'));
  const auto packed = Send<proto::SGetConfig>(large);
  ASSERT_TRUE(Await([&] { return packed->callbacks > 0; }));
  EXPECT_EQ(packed->reply ? packed->reply->config().json() : packed->text,
            R"({"route":1100,"compressed":true,"binary":true,"token":true,"type":"protobuf","platform":"Google"})");

  APIManager::Instance().CloseWebsockets();
  EXPECT_TRUE(AwaitEvent("SocketIoDisconnected"));
}

}  // namespace
}  // namespace velmora
