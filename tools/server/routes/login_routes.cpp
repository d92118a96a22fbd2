/*
 * Logs players in and answers their heartbeats. Login first has Identify settle which player is
 * calling, from a refresh token or from an identity that PlayerOf looks up or registers. Only then
 * are the reply's tokens and bindings made, since they all depend on the call's player id.
 */
#include "framework/crypto/hashes.h"
#include "proto/account.pb.h"
#include "proto/others.pb.h"
#include "server/accounts.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

using Accounts::Identity;

// An identity that the server has not seen gets an account of its own.
int64_t PlayerOf(Call& call, const Identity& identity) {
  // A known identity leads back to its player, so logging in again makes no second account.
  if (const auto owner = Accounts::Owner(call, identity)) return *owner;
  const int64_t playerId = Accounts::NewPlayer(call);
  Accounts::Attach(call, playerId, identity);
  return playerId;
}

// Sets the call's player from whichever credential the request carries.
ErrorCode Identify(Call& call, const proto::CLogin& request) {
  // A refresh token is looked at before all else, and any other credential in the request is then
  // ignored. Zero stands for no player, so an unknown token ends in the error and makes no
  // account.
  if (!request.refresh_token().empty()) {
    call.playerId = Accounts::PlayerOfRefreshToken(call, request.refresh_token()).value_or(0);
    return call.playerId ? ErrorCode::Success : ErrorCode::RefreshTokenExpireError;
  }

  // The device is the fallback. A Facebook token, an Apple token or an email takes its place, in
  // that order, and the first one present decides.
  Identity identity{Identity::kDevice, request.device_id()};
  if (!request.facebook_token().empty()) {
    identity = Accounts::FromSocialToken(Identity::kFacebook, request.facebook_token());
  } else if (!request.apple_identity_token().empty()) {
    identity = Accounts::FromSocialToken(Identity::kApple, request.apple_identity_token());
  } else if (!request.email().empty()) {
    if (!Accounts::UseEmailCode(call, request.email(), request.verify())) return ErrorCode::EmailVerifyError;
    // The checksum is asked for only when the device id is the sole credential. It must equal the
    // SHA-1, in hex, of the device id followed by the call's secret.
    identity = {Identity::kEmail, request.email()};
  } else if (request.checksum() != Sha1::HashEx(request.device_id() + call.secret)) {
    return ErrorCode::ChecksumError;
  }
  // An empty id must not get through, or everyone who came without one would share a single
  // account.
  if (identity.id.empty()) return ErrorCode::ParameterError;

  call.playerId = PlayerOf(call, identity);
  return ErrorCode::Success;
}

void DescribeBindings(Call& call, proto::SLogin& reply) {
  // Only what is bound gets set, so the fields of a kind that the player lacks keep their
  // defaults.
  if (const auto facebook = Accounts::Bound(call, call.playerId, Identity::kFacebook)) {
    reply.set_facebook_id(facebook->id);
    reply.set_facebook_name(facebook->name);
    reply.set_facebook_email(facebook->email);
  }
  if (const auto apple = Accounts::Bound(call, call.playerId, Identity::kApple)) reply.set_apple_account_id(apple->id);
  if (const auto email = Accounts::Bound(call, call.playerId, Identity::kEmail)) reply.set_email(email->id);
}

ErrorCode Login(Call& call, const proto::CLogin& request, proto::SLogin& reply) {
  if (const ErrorCode refusal = Identify(call, request); refusal != ErrorCode::Success) return refusal;

  // The file goes in first, so that the values set below win over fields of the same name in it.
  ReadMessage(call.answers.File("login"), reply);
  reply.set_player_id(call.playerId);
  reply.set_token(Accounts::NewToken(call, call.playerId));
  // A refresh token stays the same, so that a lost reply locks nobody out.
  const bool refreshing = !request.refresh_token().empty();
  reply.set_refresh_token(refreshing ? request.refresh_token() : Accounts::NewRefreshToken(call, call.playerId));
  reply.set_expire(Accounts::kTokenMilliseconds);
  reply.set_timestamp(call.now);
  DescribeBindings(call, reply);
  return ErrorCode::Success;
}

ErrorCode HeartBeat(Call& call, const proto::CHeartBeat&, proto::SHeartBeat& reply) {
  reply.set_timestamp(call.now);
  return ErrorCode::Success;
}

}  // namespace

void AddLoginRoutes(Router& router, Database& database) {
  Accounts::CreateTables(database);
  router.Add(Login);
  router.Add(HeartBeat);
}

}  // namespace velmora::server
