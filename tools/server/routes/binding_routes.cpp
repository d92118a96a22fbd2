#include <algorithm>

#include "proto/account.pb.h"
#include "server/accounts.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

using Accounts::Identity;

// A player has one identity of each kind, and an identity one player.
ErrorCode BindIdentity(Call& call, const Identity& identity, ErrorCode whenTaken) {
  if (identity.id.empty()) return ErrorCode::ParameterError;
  if (Accounts::Owner(call, identity).value_or(call.playerId) != call.playerId) return whenTaken;
  Accounts::Detach(call, call.playerId, identity.kind);
  Accounts::Attach(call, call.playerId, identity);
  return ErrorCode::Success;
}

// The device takes the identity's place, or the player could not get back in.
template <Identity::Kind kind, class Request, class Reply>
ErrorCode Unbind(Call& call, const Request& request, Reply&) {
  if (request.device_id().empty()) return ErrorCode::ParameterError;
  Accounts::Detach(call, call.playerId, kind);
  Accounts::Attach(call, call.playerId, {Identity::kDevice, request.device_id()});
  return ErrorCode::Success;
}

ErrorCode BindFacebook(Call& call, const proto::CBindFacebook& request, proto::SBindFacebook& reply) {
  const Identity identity = Accounts::FromSocialToken(Identity::kFacebook, request.facebook_token());
  reply.set_facebook_id(identity.id);
  reply.set_facebook_name(identity.name);
  reply.set_facebook_email(identity.email);
  return BindIdentity(call, identity, ErrorCode::FacebookAlreadyBindedError);
}

ErrorCode BindApple(Call& call, const proto::CBindApple& request, proto::SBindApple& reply) {
  const Identity identity = Accounts::FromSocialToken(Identity::kApple, request.apple_identity_token());
  reply.set_apple_account_id(identity.id);
  return BindIdentity(call, identity, ErrorCode::AppleIdAlreadyBindedError);
}

bool LooksLikeEmail(const std::string& text) {
  const size_t at = text.find('@');
  const size_t dot = text.rfind('.');
  const bool printable = std::ranges::all_of(text, [](unsigned char c) { return c > ' '; });
  return printable && std::ranges::count(text, '@') == 1 && at > 0 && dot > at + 1 && dot < text.size() - 1;
}

ErrorCode SendEmailCode(Call& call, const proto::CSendEmailVerify& request, proto::SSendEmailVerify&) {
  if (!LooksLikeEmail(request.email())) return ErrorCode::EmailFormatError;
  const auto code = Accounts::NewEmailCode(call, request.email());
  if (!code) return ErrorCode::EmailCountError;
  // The console is this server's only post.
  call.print("The verification code for " + request.email() + " is " + *code);
  return ErrorCode::Success;
}

ErrorCode BindEmail(Call& call, const proto::CBindEmailVerify& request, proto::SBindEmailVerify& reply) {
  const Identity identity{Identity::kEmail, request.email()};
  reply.set_email(request.email());
  if (!Accounts::UseEmailCode(call, request.email(), request.verify())) {
    // The same code sent again, as after an answer that was lost, finds the address bound to this player by it: it is
    // answered as it was the first time, and changes nothing.
    const bool boundByIt = Accounts::Owner(call, identity) == call.playerId &&
                           Accounts::IsLatestEmailCode(call, request.email(), request.verify());
    return boundByIt ? ErrorCode::Success : ErrorCode::EmailVerifyError;
  }
  return BindIdentity(call, identity, ErrorCode::EmailAlreadyBindedError);
}

// The server sends no push messages, so it has no use for the address.
ErrorCode BindPushAddress(Call&, const proto::CBindFirebase&, proto::SBindFirebase&) { return ErrorCode::Success; }

}  // namespace

void AddBindingRoutes(Router& router) {
  router.Add(BindFacebook);
  router.Add(BindApple);
  router.Add(SendEmailCode);
  router.Add(BindEmail);
  router.Add(BindPushAddress);
  router.Add(Unbind<Identity::kFacebook, proto::CUnbindFacebook, proto::SUnbindFacebook>);
  router.Add(Unbind<Identity::kApple, proto::CUnbindApple, proto::SUnbindApple>);
  router.Add(Unbind<Identity::kEmail, proto::CUnbindEmailVerify, proto::SUnbindEmailVerify>);
}

}  // namespace velmora::server
