#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "network/core/wire.h"
#include "proto/error_code.enums.h"
#include "server/answers.h"
#include "server/database.h"

namespace velmora::server {

// What a handler has to work with. Handlers run one at a time, each in a transaction.
struct Call {
  Database& database;
  const Answers& answers;
  const std::string& secret;
  // The server's own address, "http://127.0.0.1:PORT".
  const std::string& url;
  // The resource server's tree.
  const std::filesystem::path& resources;
  // Milliseconds since 1970.
  int64_t now = 0;
  // Zero on a route that needs no login, when no valid token came.
  int64_t playerId = 0;
  // Writes a line to the server's console.
  std::function<void(const std::string&)> print;
  // The id that the game gave its claim of something the server hands out once (a mail's rewards, a coupon); empty
  // when it gave none. The same id again is the same claim, sent again because its answer was lost.
  std::string claimId;
  // Set by a handler that answers such a claim again, with what it gave the first time.
  bool answeredAgain = false;
};

// The handlers by request. One fills the reply, which is sent whatever the code that it returns:
//
//   ErrorCode ListMail(Call& call, const proto::CListMail& request, proto::SListMail& reply);
//   router.Add(ListMail);
class Router {
 public:
  using Handler = std::function<ErrorCode(Call&, const IMessage& request, IMessage& reply)>;

  template <class Request, class Reply>
  void Add(ErrorCode (*handler)(Call&, const Request&, Reply&)) {
    _handlers[Request::descriptor()->name()] = [handler](Call& call, const IMessage& request, IMessage& reply) {
      return handler(call, static_cast<const Request&>(request), dynamic_cast<Reply&>(reply));
    };
  }

  const Handler* Find(const std::string& requestName) const {
    const auto found = _handlers.find(requestName);
    return found == _handlers.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Handler> _handlers;
};

}  // namespace velmora::server
