#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/tweens/tween.h"
#include "framework/core/singleton.h"
#include "network/kept_claims.h"
#include "proto/error_code.enums.h"

namespace velmora {

namespace proto {
class Mail;
class SListMail;
class SClaimMail;
}  // namespace proto

// One mail of the last list, with its place in it.
struct SystemMail {
  std::shared_ptr<const proto::Mail> Mail;
  int Order = 0;
};

// The server's mails to the player: fetched on the way home and every minute after, claimed one at a time. Which ones
// the player has read is remembered on the device.
class MailDataModel : public Singleton<MailDataModel> {
 public:
  static constexpr char MAIL_READ_STATE[] = "MAIL_READ_STATE";
  static constexpr float REQUEST_MAIL_CD = 60;

  // Restarts the wait for the next request. Sends again each claim whose answer was lost.
  void RequestMailList();
  void OnResponseMailList(const proto::SListMail& reply);

  bool HasNoReadMails() const;
  std::optional<SystemMail> GetAnyNoReadMail() const;
  bool IsMailReaded(const std::string& id) const;
  void ReadMail(const std::string& id, bool value);

  // The callback runs once, whatever the answer. The rewards travel with the claim, which is kept until they are
  // given: a list that arrives in between cannot take them away, nor a lost answer or a restart.
  void ClaimMail(const std::string& mailId, Action<> callback);

  static std::string GetSystemMailTitle(const SystemMail& mail);
  static std::string GetSystemMailMessage(const SystemMail& mail);

  const OrderedMap<std::string, SystemMail>& Mails() const { return _mails; }

 private:
  void ListMails();
  void LoadReadState() const;
  void SendClaim(const KeptClaim& claim, Action<> callback);
  void OnClaimed(const KeptClaim& claim, const std::string& replyMailId);

  OrderedMap<std::string, SystemMail> _mails;
  // Claimed in this run: a list sent before the claim reached the server may still hold them.
  std::set<std::string, std::less<>> _claimed;
  // The ids of the claims under way.
  std::set<std::string, std::less<>> _sending;
  mutable std::optional<OrderedMap<std::string, bool>> _readState;
  Tween _nextRequest;
};

}  // namespace velmora
