#pragma once

#include <google/protobuf/text_format.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/timing/clock.h"
#include "framework/services/account_ports.h"
#include "framework/settings/configuration_controller.h"
#include "network/api_manager.h"
#include "network/profile_exchange.h"
#include "server/local_server.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"

namespace velmora {

// An account whose state the test sets.
struct ScriptedAccount : NetworkAccountPort {
  LoginStatus Status() const override { return status; }
  std::string Token() const override { return token; }
  void OnTokenExpire() override { expiries.push_back("token"); }
  void OnRefreshTokenExpire() override { expiries.push_back("refresh token"); }
  void OnFacebookAuthExpire() override { expiries.push_back("facebook"); }

  LoginStatus status = LoginStatus::LOGIN;
  std::string token;
  std::vector<std::string> expiries;
};

// Notes what the connection reports: the protocol of each exception, and each event as "Type param param".
struct RecordedAnalytics : NetworkAnalyticsPort {
  void SendException(const std::exception&, const std::string& protocol) override { exceptions.push_back(protocol); }
  void SendCommonGameEvent(CommonGameEventType type, const std::vector<std::string>& params) override {
    events.push_back(EnumName(type));
    for (const std::string& param : params) events.back() += " " + param;
  }

  std::vector<std::string> exceptions;
  std::vector<std::string> events;
};

// What came of a request so far.
template <class Reply>
struct Outcome {
  int callbacks = 0;
  // Whether every callback ran on the thread that sent the request.
  bool onSendersThread = true;
  ErrorCode code = ErrorCode::Success;
  std::string text;
  std::optional<Reply> reply;
};

// A scene whose connection leads to a local server of its own, with a new player logged in.
class ServerTest : public EngineTest {
 protected:
  explicit ServerTest(LocalServer::Options options = {}) : server(std::move(options)) {
    server.SetTime(Clock::UnixMilliseconds());
    ConfigurationController::Instance().OverrideServers(server.Url(), server.Url() + "/res/");
    account.token = server.NewPlayerToken();
    storageServer.Emplace<ServerProfileExchange>();
  }

  template <class Reply>
  static std::shared_ptr<Outcome<Reply>> Send(const IMessage& request) {
    auto outcome = std::make_shared<Outcome<Reply>>();
    const auto note = [outcome, sender = std::this_thread::get_id()](ErrorCode code, const std::string& text,
                                                                     const Reply* reply) {
      ++outcome->callbacks;
      outcome->onSendersThread = outcome->onSendersThread && std::this_thread::get_id() == sender;
      outcome->code = code;
      outcome->text = text;
      outcome->reply = reply ? std::optional(*reply) : std::nullopt;
    };
    APIManager::Instance().Send<Reply>(
        request, [note](const Reply& reply) { note(ErrorCode::Success, "", &reply); }, note);
    return outcome;
  }

  // Sends, steps until the answer and a little beyond, and fails the test unless exactly one callback ran, and on the
  // main thread.
  template <class Reply>
  static Outcome<Reply> Exchange(const IMessage& request) {
    const auto outcome = Send<Reply>(request);
    StepUntil([&] { return outcome->callbacks > 0; });
    Step(2);
    EXPECT_EQ(outcome->callbacks, 1) << Wire::NameOf(request);
    EXPECT_TRUE(outcome->onSendersThread) << Wire::NameOf(request);
    return *outcome;
  }

  // The game's own, put back for the tests after this one in the same process.
  Kept<ConfigurationController> keptSettings{ConfigurationController::Instance()};
  LocalServer server;
  KeptPort<NetworkAccountPort> keptAccount{networkAccount};
  KeptPort<NetworkAnalyticsPort> keptAnalytics{networkAnalytics};
  ScriptedAccount& account = networkAccount.Emplace<ScriptedAccount>();
  RecordedAnalytics& analytics = networkAnalytics.Emplace<RecordedAnalytics>();
  // The profile's copy goes to the same server.
  KeptPort<StorageServerPort> keptProfileServer{storageServer};
};

// A message from protobuf's text form:  MessageFrom<proto::CGetProfile>("old_version: 7")
template <class Message>
Message MessageFrom(const std::string& text) {
  Message message;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
  return message;
}

}  // namespace velmora
