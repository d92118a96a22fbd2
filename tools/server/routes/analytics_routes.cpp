/*
 * Keeps one encoded personas message for each player, which an update replaces whole and a get
 * decodes again, and accepts analytics events without storing them.
 */
#include "proto/bi.pb.h"
#include "proto/personas_api.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

// Nobody studies the events here, so they are accepted and not kept.
ErrorCode AcceptEvents(Call&, const proto::CSendEvents&, proto::SSendEvents&) { return ErrorCode::Success; }

ErrorCode GetPersonas(Call& call, const proto::CGetPersonas&, proto::SGetPersonas& reply) {
  const auto row = call.database.First("SELECT encoded FROM personas WHERE player = ?", {call.playerId});
  // A player with no row skips the parsing and gets a message with just the id. Stored bytes that
  // do not parse are an error, not an empty answer.
  if (row && !reply.mutable_personas()->ParseFromString(row->Text(0))) return ErrorCode::UnknownError;
  // This has to follow the parsing, which clears the message and fills it with what the game sent,
  // whatever player id that held.
  reply.mutable_personas()->set_player_id(call.playerId);
  return ErrorCode::Success;
}

ErrorCode UpdatePersonas(Call& call, const proto::CUpdatePersonas& request, proto::SUpdatePersonas& reply) {
  // The player is the primary key, so REPLACE overwrites the earlier row and nothing is merged.
  call.database.Run("REPLACE INTO personas VALUES (?, ?)", {call.playerId, Wire::Encode(request.personas())});
  *reply.mutable_personas() = request.personas();
  return ErrorCode::Success;
}

}  // namespace

void AddAnalyticsRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS personas (player INTEGER PRIMARY KEY, encoded)");
  router.Add(AcceptEvents);
  router.Add(GetPersonas);
  router.Add(UpdatePersonas);
}

}  // namespace velmora::server
