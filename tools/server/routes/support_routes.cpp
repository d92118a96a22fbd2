/*
 * Keeps each player's support conversation in the support_messages table and answers it with the
 * texts from support.json. Send and SendAutomatic check their request and hand the text to
 * Receive, which stores it and then the reply; List reads both back in the order they went in.
 * AddSupportRoutes creates the table before it registers the handlers, since they all query it.
 */
#include "proto/personas_api.pb.h"
#include "proto/user_complain.pb.h"
#include "server/routes/routes.h"

// support.json holds the "reply" that every message gets, by the language that the player's device last reported
// ("German"; "English" where it has none of its own), and the "automatic" messages by id.
namespace velmora::server {
namespace {

using Message = proto::UserComplainMessage;

void Append(Call& call, Message::MessageType type, const std::string& text) {
  call.database.Run("INSERT INTO support_messages VALUES (?, ?, ?, ?)", {call.playerId, int64_t{type}, text, call.now});
}

std::string DeviceLanguage(Call& call) {
  const auto row = call.database.First("SELECT encoded FROM personas WHERE player = ?", {call.playerId});
  proto::Personas personas;
  // A player with no row, or whose bytes don't parse, gets no language instead of an error, so the
  // message is still answered.
  return row && personas.ParseFromString(row->Text(0)) ? personas.device_language() : "";
}

void Receive(Call& call, const std::string& text) {
  // Stored before the reply is looked up, so the message is kept even when there is no reply to
  // give, and List shows it ahead of its answer.
  Append(call, Message::COMPLAIN, text);
  const Json replies = call.answers.File("support")["reply"];
  if (!replies.IsObject()) return;
  const std::string language = DeviceLanguage(call);
  const Json& reply = replies.Contains(language) ? replies[language] : replies["English"];
  if (reply.IsString()) Append(call, Message::REPLY, reply.AsString());
}

ErrorCode Send(Call& call, const proto::CSendUserComplainMessage& request, proto::SSendUserComplainMessage&) {
  if (request.message().message().empty()) return ErrorCode::ParameterError;
  Receive(call, request.message().message());
  return ErrorCode::Success;
}

ErrorCode SendAutomatic(Call& call, const proto::CAutoSendUserComplainMessage& request,
                        proto::SAutoSendUserComplainMessage& reply) {
  // The keys of a JSON object are strings, so id 3 is looked up as "3". An id with no entry is
  // refused before anything is stored.
  const Json text = call.answers.File("support")["automatic"][std::to_string(request.id())];
  if (text.IsNull()) return ErrorCode::ParameterError;
  Receive(call, text.AsString());
  reply.set_id(request.id());
  return ErrorCode::Success;
}

ErrorCode List(Call& call, const proto::CListUserComplainMessage&, proto::SListUserComplainMessage& reply) {
  // Ordered by rowid because a message and its reply share the same created_at, the call's time,
  // which could not tell them apart.
  const auto rows = call.database.Run(
      "SELECT type, text, created_at FROM support_messages WHERE player = ? ORDER BY rowid", {call.playerId});
  for (const auto& row : rows) {
    Message& message = *reply.add_messages();
    message.set_player_id(call.playerId);
    message.set_message_type(static_cast<Message::MessageType>(row.Number(0)));
    message.set_message(row.Text(1));
    message.set_created_at(row.Number(2));
  }
  return ErrorCode::Success;
}

}  // namespace

void AddSupportRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS support_messages (player, type, text, created_at)");
  router.Add(Send);
  router.Add(SendAutomatic);
  router.Add(List);
}

}  // namespace velmora::server
