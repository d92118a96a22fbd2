#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/core/wire.h"
#include "proto/error_code.enums.h"

namespace velmora {

// A run of an activity as the list names it.
struct ListedActivityRun {
  std::string type;
  std::string id;
  // The row of the game's own schedule that a run of the game's own names; empty for a run of the server's.
  std::string customRow;
  // Milliseconds. A run of the game's own starts when the game starts it, and is listed with no start.
  int64_t start = 0;
};

// A stand-in for the game server and the resource server. It listens on loopback from its construction to its
// destruction, on threads of its own, and speaks the real wire format.
class LocalServer {
 public:
  struct Options {
    // Where the database is kept. With none, nothing outlives the server.
    std::filesystem::path dataFolder;
    // These three default to the build's content/server/, its packed resource tree and the game's API secret.
    std::filesystem::path answerFolder;
    std::filesystem::path resourceFolder;
    std::string secret;
    // Zero takes a free one.
    int port = 0;
    // Hears the console's lines, on the server's threads.
    std::function<void(const std::string&)> console;
    // Whether Received() and Console() remember anything.
    bool record = true;
  };

  // How to answer in place of, or on top of, the usual way.
  struct Script {
    // With either of these the route's handler is not run.
    std::optional<ErrorCode> error;
    std::shared_ptr<const IMessage> reply;
    // Real time, before the request is handled.
    std::chrono::milliseconds delay{};
    // Answers with this status and does nothing else.
    int httpStatus = 0;
    // The request takes effect, but the connection breaks half-way through the answer.
    bool cut = false;
    // Replaces the answer's body, as it goes on the wire.
    std::optional<std::string> rawBody;
    // Replace the answer's headers of the same name. One with no values is removed.
    std::map<std::string, std::vector<std::string>> headers;
    // How many requests it holds for.
    int times = 1;
  };

  struct Request {
    // A message's short name, or a resource's path below the tree.
    std::string name;
    // The HTTP method; names of headers in lower case.
    std::string method;
    std::map<std::string, std::string> headers;
    // Deciphered and unpacked.
    std::string body;
  };

  LocalServer();
  explicit LocalServer(Options options);
  ~LocalServer();

  // "http://127.0.0.1:PORT". The resource tree is below Url() + "/res/".
  const std::string& Url() const;

  // Stops the clock at that moment, in milliseconds since 1970. Until then it is the machine's.
  void SetTime(int64_t milliseconds);
  int64_t Time() const;
  // When the activities that it lists now end, and when their rewards end, the soonest first.
  std::vector<int64_t> ActivityEnds() const;
  // Every run that the list names now, in its order. Scripted answers are not looked at.
  std::vector<ListedActivityRun> ListedRuns() const;

  // For the next requests whose name ends in `name`: "CLogin", "shop.ab", or "" for any. Scripts are used in order.
  void Expect(std::string name, Script script);
  void ClearScripts();

  // The requests so far whose name ends in `name`.
  std::vector<Request> Received(const std::string& name = {}) const;
  template <class Message>
  std::vector<Message> Received() const {
    std::vector<Message> messages;
    for (const Request& request : Received(Message::descriptor()->name())) {
      messages.emplace_back().ParseFromString(request.body);
    }
    return messages;
  }
  std::vector<std::string> Console() const;

  // Makes an account with no identity and gives a token for it.
  std::string NewPlayerToken();

  // Stops listening and lets go of the database, all written, but keeps the port: a process forked while the server
  // is held finds it as it was, and takes it up again with Resume(), on the same address. Call neither while a
  // request is being answered.
  void Hold();
  void Resume();

 private:
  class Implementation;
  std::unique_ptr<Implementation> _self;
};

}  // namespace velmora
