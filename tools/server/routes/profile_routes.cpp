/*
 * Stores one profile for each player, as JSON with a version number, and guards it against devices
 * that are out of date. Reading and updating both go through Compare, which checks the version
 * that the device knows against the stored one. An update is written only after that check, so
 * progress saved from another device is not overwritten unseen.
 */
#include "proto/profile.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

std::optional<proto::Profile> Stored(Call& call) {
  const auto row = call.database.First("SELECT json, version FROM profiles WHERE player = ?", {call.playerId});
  if (!row) return std::nullopt;
  proto::Profile profile;
  profile.set_json(row->Text(0));
  profile.set_version(row->Number(1));
  return profile;
}

void Store(Call& call, const proto::Profile& profile) {
  // The player is the primary key, so this both creates the row and replaces it. The version is
  // unsigned in the message and is cast to the signed integer that the database takes.
  call.database.Run("REPLACE INTO profiles VALUES (?, ?, ?)",
                    {call.playerId, profile.json(), static_cast<int64_t>(profile.version())});
}

// Whether the device knows the stored version. If it does not, the reply gets the whole stored copy.
template <class Reply>
ErrorCode Compare(Call& call, uint64_t knownVersion, Reply& reply) {
  const auto stored = Stored(call);
  if (!stored) return ErrorCode::ProfileNotExistsError;
  // With version 5 stored, a device that knows 4 gets the whole profile and the conflict error.
  // One that knows 5 gets just the number back, without the JSON. Any difference counts, a higher
  // number too.
  if (stored->version() != knownVersion) {
    *reply.mutable_profile() = *stored;
    return ErrorCode::ProfileVersionConflictionError;
  }
  reply.mutable_profile()->set_version(knownVersion);
  return ErrorCode::Success;
}

ErrorCode GetProfile(Call& call, const proto::CGetProfile& request, proto::SGetProfile& reply) {
  return Compare(call, request.old_version(), reply);
}

ErrorCode CreateProfile(Call& call, const proto::CCreateProfile& request, proto::SCreateProfile&) {
  if (!request.has_profile()) return ErrorCode::ParameterError;
  // An existing profile is never replaced here, which would skip the version check.
  if (Stored(call)) return ErrorCode::ProfileExistsError;
  Store(call, request.profile());
  return ErrorCode::Success;
}

ErrorCode UpdateProfile(Call& call, const proto::CUpdateProfile& request, proto::SUpdateProfile& reply) {
  if (!request.has_profile()) return ErrorCode::ParameterError;
  // On a conflict the reply already holds the stored copy for the game to work from. A player
  // without a profile is turned away too, and has to create one first.
  if (const ErrorCode code = Compare(call, request.old_version(), reply); code != ErrorCode::Success) return code;
  Store(call, request.profile());
  // Compare left the old version in the reply, so the new one must replace it.
  reply.mutable_profile()->set_version(request.profile().version());
  return ErrorCode::Success;
}

}  // namespace

void AddProfileRoutes(Router& router, Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS profiles (player INTEGER PRIMARY KEY, json, version)");
  router.Add(GetProfile);
  router.Add(CreateProfile);
  router.Add(UpdateProfile);
}

}  // namespace velmora::server
