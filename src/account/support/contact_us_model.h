#pragma once

#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "framework/core/manager.h"

namespace velmora {

namespace proto {
class SListUserComplainMessage;
class UserComplainMessage;
}  // namespace proto

// The player's conversation with support, kept by the server. One request at a time: a new one replaces the callbacks
// of the last.
class ContactUsModel : public Manager<ContactUsModel> {
 public:
  void GetMessageList(Action<> resultCB, Action<> errorCB);
  // The message goes out with what support needs to know of the device and the account.
  void SenMyMessage(const std::string& email, const std::string& message, Action<> resultCB, Action<> errorCB);
  // The bound address, else the Facebook one, else nothing.
  static std::string GetSubscribeEmailAddress();
  void ForceInit() {}

  std::shared_ptr<const proto::SListUserComplainMessage> MessageList;
  std::shared_ptr<const proto::UserComplainMessage> TempSendMessage;

 private:
  Action<> ResultCB;
  Action<> ErrorCB;
};

// A reply from support as rich text: its own tags are shown as they stand, and its web addresses become links.
std::string ReplyAsRichText(std::string_view text);
// Only web pages are opened from a reply.
bool IsWebAddress(std::string_view address);

}  // namespace velmora
