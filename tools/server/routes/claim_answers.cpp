#include <google/protobuf/message.h>

#include "server/routes/routes.h"

// A claim's answer is kept with the id that the game sent, so that the answer to a claim sent again after a lost reply
// is the same goods, marked as given before, while a claim of the same thing under another id is refused as before.
namespace velmora::server {

void AddClaimTable(Database& database) {
  database.Run(
      "CREATE TABLE IF NOT EXISTS claim_answers (player, kind, target, claim, answer, "
      "PRIMARY KEY (player, kind, target))");
}

bool AnswerAgain(Call& call, std::string_view kind, const std::string& target, IMessage& reply) {
  if (call.claimId.empty()) return false;
  const auto kept =
      call.database.First("SELECT answer FROM claim_answers WHERE player = ? AND kind = ? AND target = ? AND claim = ?",
                          {call.playerId, std::string(kind), target, call.claimId});
  if (!kept || !reply.ParseFromString(kept->Text(0))) return false;
  call.answeredAgain = true;
  return true;
}

void KeepAnswer(Call& call, std::string_view kind, const std::string& target, const IMessage& reply) {
  call.database.Run("INSERT OR REPLACE INTO claim_answers VALUES (?, ?, ?, ?, ?)",
                    {call.playerId, std::string(kind), target, call.claimId, reply.SerializeAsString()});
}

}  // namespace velmora::server
