// The profile's copy on the server.

#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/events/sdk_events.h"
#include "framework/services/account_ports.h"
#include "proto/profile.pb.h"
#include "storage/copies_taken.h"
#include "storage/ports.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

void Report(CommonGameEventType type, const std::vector<std::string>& params = {}) {
  networkAnalytics->SendCommonGameEvent(type, params);
}

std::string Text(bool value) { return value ? "True" : "False"; }

int copiesTaken = 0;

// The server's copy, if the error is a conflict that came with one. Without it, it is an error like any other.
template <class Reply>
StorageManager::ServerProfile ConflictingCopy(ErrorCode code, const Reply* reply) {
  if (code != ErrorCode::ProfileVersionConflictionError || !reply || !reply->has_profile()) return nullptr;
  return std::make_shared<proto::Profile>(reply->profile());
}

}  // namespace

int ProfileCopiesTaken() { return copiesTaken; }

void StorageManager::UploadWhenDue(float deltaTime) {
  _remoteTickTime += deltaTime;
  const bool due = (_remoteTickTime > _remoteInterval || _syncForceRemote) && _remoteVersionAck < _localVersion;
  if (!due || _syncLock || _inConflict || !IsLoggedIn() || !storageServer->HasNetwork()) return;
  _remoteTickTime = 0;
  _syncForceRemote = false;
  UploadProfile();
}

void StorageManager::UploadProfile() {
  if (!IsLoggedIn() || _syncLock) return;
  const uint64_t earlierUpload = _remoteVersionSyn;
  const std::vector<uint64_t> earlierLaterUploads = _laterVersionsSent;
  if (_remoteVersionAck >= _remoteVersionSyn) {
    SetRemoteVersionSYN(_localVersion);
  } else {
    NoteLaterVersionSent(_localVersion);
  }
  // The disk knows which version went up before the server can have it. A game killed in between would find its own
  // copy on the server, and offer it to the player as another device's.
  SaveToLocal();
  if (!Preferences::SaveNow()) {
    SetRemoteVersionSYN(earlierUpload);
    if (_laterVersionsSent != earlierLaterUploads) {
      _laterVersionsSent = earlierLaterUploads;
      StoreLaterVersionsSent();
    }
    DebugUtil::Log("upload profile put off: the counters cannot be saved now");
    return;
  }
  _syncLock = true;

  proto::CUpdateProfile request;
  request.mutable_profile()->set_json(ToJson());
  request.mutable_profile()->set_version(_localVersion);
  request.set_old_version(_remoteVersionAck);
  DebugUtil::Log("start upload profile : version {0}, {1} bytes", _localVersion, request.profile().json().size());

  const auto onReply = [this](const proto::SUpdateProfile& reply) {
    _syncLock = false;
    if (!reply.has_profile()) {
      DebugUtil::LogError("upload profile error: the reply has no profile");
      return;
    }
    const uint64_t version = reply.profile().version();
    DebugUtil::Log("upload profile successs, version  = {0}", version);
    if (_remoteVersionAck < version) SetRemoteVersionACK(version);
  };
  const auto onError = [this](ErrorCode code, const std::string& text, const proto::SUpdateProfile* reply) {
    DebugUtil::Log("upload profile error {0}   {1}", code, text);
    if (code == ErrorCode::ProfileNotExistsError) {
      CreateProfile([](bool created) { DebugUtil::Log("create profile when upload not exists result: {0}", created); });
      return;
    }
    _syncLock = false;
    if (auto copy = ConflictingCopy(code, reply)) OnServerProfileConfict(std::move(copy));
  };
  storageServer->UpdateProfile(request, Guard(this, onReply), Guard(this, onError));
}

void StorageManager::GetOrCreateProfile(Action<bool> cb) {
  if (!IsLoggedIn()) {
    cb(false);
    return;
  }
  _syncLock = true;
  Report(CommonGameEventType::ProfileGetStart);

  proto::CGetProfile request;
  request.set_old_version(_remoteVersionAck);
  const auto onReply = [this, cb](const proto::SGetProfile&) {
    Report(CommonGameEventType::ProfileGetSucess);
    _syncLock = false;
    cb(true);
    EventManager::Instance().Trigger<ProfileFetchedEvent>().Trigger();
  };
  const auto onError = [this, cb](ErrorCode code, const std::string& text, const proto::SGetProfile* reply) {
    Report(CommonGameEventType::ProfileGetFailure, {EnumName(code), text});
    if (code == ErrorCode::ProfileNotExistsError) {
      CreateProfile(cb);
      return;
    }
    _syncLock = false;
    if (auto copy = ConflictingCopy(code, reply)) {
      OnServerProfileConfict(std::move(copy), cb);
    } else {
      cb(false);
    }
  };
  storageServer->GetProfile(request, Guard(this, onReply), Guard(this, onError));
}

void StorageManager::CreateProfile(Action<bool> cb) {
  // As for an upload, the version that goes up is noted first, on the disk too: a copy whose answer is lost, or that
  // reaches the server just before the game is killed, is then found to be this device's own, not another's. A disk
  // that refuses it puts the copy off, as a failed one: the next upload finds no copy and makes it.
  const uint64_t earlierUpload = _remoteVersionSyn;
  SetRemoteVersionSYN(_localVersion);
  SaveToLocal();
  if (!Preferences::SaveNow()) {
    SetRemoteVersionSYN(earlierUpload);
    _syncLock = false;
    DebugUtil::Log("create profile put off: the counters cannot be saved now");
    cb(false);
    return;
  }
  proto::CCreateProfile request;
  request.mutable_profile()->set_json(ToJson());
  request.mutable_profile()->set_version(_localVersion);
  Report(CommonGameEventType::ProfileCreateStart);

  const auto onReply = [this, cb, sentVersion = _localVersion](const proto::SCreateProfile&) {
    Report(CommonGameEventType::ProfileCreateSuccess);
    _syncLock = false;
    DebugUtil::Log("create profile success");
    SetRemoteVersionACK(sentVersion);
    cb(true);
    EventManager::Instance().Trigger<ProfileCreatedEvent>().Trigger();
  };
  const auto onError = [this, cb](ErrorCode code, const std::string& text, const proto::SCreateProfile*) {
    Report(CommonGameEventType::ProfileCreateFailure, {EnumName(code), text});
    _syncLock = false;
    DebugUtil::LogError("create profile failed errno = {0} errmsg = {1}", code, text);
    cb(false);
  };
  storageServer->CreateProfile(request, Guard(this, onReply), Guard(this, onError));
}

void StorageManager::OnServerProfileConfict(ServerProfile serverProfile, Action<bool> callback) {
  const uint64_t version = serverProfile->version();
  const bool force = serverProfile->force();
  DebugUtil::LogWarning(
      "profile conflict: remote_version={0} remote_version_ack={1} remote_version_local={2}, local_version={3} "
      "force={4}",
      version, _remoteVersionAck, _remoteVersionSyn, _localVersion, force);

  if (!force && (version == _remoteVersionAck || WasSent(version))) {
    // The copy is this device's own after all: either an upload never arrived, or its answer did not. When the first
    // one sent never arrived, the server may hold a later one.
    if (version == _remoteVersionAck) {
      SetRemoteVersionSYN(version);
    } else {
      SetRemoteVersionACK(version);
    }
    callback(true);
    return;
  }

  if (callback) _conflictResolvedCallback = std::move(callback);
  if (force) {
    ResolveProfileConfict(std::move(serverProfile), true);
    return;
  }
  // Taken down first, because a listener may resolve the conflict on the spot.
  const std::vector<std::string> versions = {std::to_string(version), std::to_string(_remoteVersionAck),
                                             std::to_string(_remoteVersionSyn), std::to_string(_localVersion),
                                             Text(force)};
  _inConflictProfile = serverProfile;
  _inConflict = true;
  EventManager::Instance().Trigger<ProfileConflictEvent>().Data(std::move(serverProfile)).Trigger();
  Report(CommonGameEventType::ProfileConflict, versions);
}

void StorageManager::ResolveProfileConfict(ServerProfile serverProfile, bool useServer) {
  const bool tookServerCopy = useServer && TakeServerCopy(*serverProfile);
  // The server's copy was saved as it was taken, and the device's own game became the previous: it stays so.
  if (tookServerCopy) {
    SaveOverTheLast();
  } else {
    KeepLocalCopy(serverProfile->version());
    SaveToLocal();
  }
  _inConflict = false;
  EventManager::Instance().Trigger<ProfileResolvedEvent>().Data(tookServerCopy).Trigger();
  Report(CommonGameEventType::ProfileConflictResolved, {Text(tookServerCopy)});
  std::exchange(_conflictResolvedCallback, {})(true);
}

// False, with the local copy untouched, when the server's cannot be read.
bool StorageManager::TakeServerCopy(const proto::Profile& serverProfile) {
  Json profile;
  try {
    profile = ParseProfile(serverProfile.json());
  } catch (const JsonError& error) {
    Log::Error("the server's profile cannot be read, and is kept as {}: {}", serverBackupKey, error.what());
    if (!serverProfile.json().empty()) StoreEnciphered(serverBackupKey, serverProfile.json());
    return false;
  }

  StorageCommon& common = *GetStorage<StorageCommon>();
  const std::string pushToken = common.FirebaseInstanceId();
  Clear();
  ApplyProfile(profile);
  SetRemoteVersionACK(serverProfile.version());
  SetRemoteVersionSYN(serverProfile.version());
  _localVersion = serverProfile.version();
  if (!pushToken.empty()) common.SetFirebaseInstanceId(pushToken);
  const bool hasNoPlayer = common.PlayerId() == 0;
  // A player's copy had its starting goods when it was new: they are not given again on top of it.
  if (!hasNoPlayer) {
    Preferences::SetString(runOnceKey, "True");
    if (LostLocalSave() != LostSave::None) {
      Preferences::SetInt(lostSaveKey, static_cast<int>(LostSave::RestoredFromServer));
      Preferences::SetString(lostSaveFromKey, std::to_string(common.UpdatedAt()));
    }
  }
  // Before any listener can write the preferences, which would put the new counters beside the old records.
  SaveToLocal();

  ++copiesTaken;
  EventManager::Instance().Trigger<ProfileReplacedEvent>().Data(hasNoPlayer).Trigger();
  Report(CommonGameEventType::ProfileReplaced, {Text(hasNoPlayer)});
  return true;
}

void StorageManager::KeepLocalCopy(uint64_t serverVersion) {
  SetRemoteVersionACK(serverVersion);
  SetRemoteVersionSYN(serverVersion);
  if (_localVersion <= serverVersion) _localVersion = serverVersion + 1;
}

void StorageManager::ResolveProfileConfictWithServer() {
  if (!_inConflictProfile) return;
  ResolveProfileConfict(_inConflictProfile, true);
  _inConflictProfile = nullptr;
}

void StorageManager::ClearAll() {
  Preferences::DeleteAll();
  Clear();
  auto blank = std::make_shared<proto::Profile>();
  blank->set_json(ToJson());
  blank->set_force(true);
  OnServerProfileConfict(std::move(blank));
}

}  // namespace velmora
