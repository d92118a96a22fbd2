/*
 * Lists the mail that a player has not claimed yet and records claims. The mails come from the
 * answers folder and the claims live in the claimed_mail table, which both handlers consult
 * through IsClaimed. A claim's reply is kept too, for AnswerAgain to find.
 */
#include "proto/mail.pb.h"
#include "server/routes/routes.h"

// Every player gets each Mail of mail/ once. The file's name is the mail's id. A claim sent again is answered as it
// was.
namespace velmora::server {
namespace {

bool IsClaimed(Call& call, const std::string& mailId) {
  return call.database.First("SELECT 1 FROM claimed_mail WHERE player = ? AND mail = ?", {call.playerId, mailId})
      .has_value();
}

ErrorCode ListMail(Call& call, const proto::CListMail&, proto::SListMail& reply) {
  for (const auto& [mailId, json] : call.answers.Folder("mail")) {
    if (IsClaimed(call, mailId)) continue;
    proto::Mail& mail = *reply.add_mails();
    ReadMessage(json, mail);
    // Set after the file is read, so the file's name and the calling player win over ids written
    // inside it.
    mail.set_mail_id(mailId);
    mail.set_player_id(call.playerId);
  }
  reply.set_server_time(call.now);
  return ErrorCode::Success;
}

ErrorCode ClaimMail(Call& call, const proto::CClaimMail& request, proto::SClaimMail& reply) {
  // This comes before the other checks, since a repeated claim would otherwise be refused as
  // already claimed, or as unknown once its file is gone.
  if (AnswerAgain(call, "mail", request.mail_id(), reply)) return ErrorCode::Success;
  if (!call.answers.Folder("mail").contains(request.mail_id())) return ErrorCode::HomeNoMailError;
  if (IsClaimed(call, request.mail_id())) return ErrorCode::HomeAlreadyClaimedError;
  // The table's key allows one row for each player and mail, so this insert relies on the check
  // above.
  call.database.Run("INSERT INTO claimed_mail VALUES (?, ?)", {call.playerId, request.mail_id()});
  reply.set_mail_id(request.mail_id());
  KeepAnswer(call, "mail", request.mail_id(), reply);
  return ErrorCode::Success;
}

}  // namespace

void AddMailRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS claimed_mail (player, mail, PRIMARY KEY (player, mail))");
  router.Add(ListMail);
  router.Add(ClaimMail);
}

}  // namespace velmora::server
