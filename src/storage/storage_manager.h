#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/core/manager.h"
#include "storage/core/storage_base.h"

namespace velmora {

namespace proto {
class Profile;
}

// Owns the player's profile: loads it, saves it when it has changed, and keeps a copy of it on the server.
//
// Three counters tell the copies apart. LocalVersion rises with every change; RemoteVersionACK is the version that the
// server is known to hold; RemoteVersionSYN is the first one sent since, by which an upload whose answer was lost is
// recognised later. The later ones sent before an answer came are kept too: when the first never arrived, the server
// may hold one of them.
class StorageManager : public Manager<StorageManager> {
 public:
  using ServerProfile = std::shared_ptr<const proto::Profile>;

  static constexpr std::string_view storageKey = "StorageData";
  static constexpr std::string_view localVersionKey = "StorageVersion";
  static constexpr std::string_view remoteVersionAckKey = "RemoteStorageVersion";
  static constexpr std::string_view remoteVersionLocalKey = "RemoteVersionLocal";
  static constexpr std::string_view remoteVersionsSentKey = "RemoteVersionsSent";
  static constexpr std::string_view runOnceKey = "RunOnce";
  // The last local save and the last server copy that could not be read, in the saved form.
  static constexpr std::string_view backupKey = "StorageDataBackup";
  static constexpr std::string_view serverBackupKey = "StorageDataServerBackup";
  // The save before the last, beside it in the same form, with its version: taken when the last cannot be read.
  static constexpr std::string_view previousKey = "StorageDataPrevious";
  static constexpr std::string_view previousVersionKey = "StorageVersionPrevious";
  // Kept until the player has been told that the save on this device was lost.
  static constexpr std::string_view lostSaveKey = "LostLocalSave";
  // When the save that was taken in its place was made, in Unix milliseconds as decimal text.
  static constexpr std::string_view lostSaveFromKey = "LostLocalSaveFrom";

  // What became of a local save that could not be read. Saved as a number.
  enum class LostSave { None, StartedAfresh, RestoredFromServer, TookThePrevious };

  // Runs whenever the records have been filled from JSON.
  static inline Action<> onRebuild;
  // Runs whenever the records are handed to the preferences, which take them to the disk then or soon after.
  static inline Action<> onSave;

  // A root record. It is never null and stays the same object for the whole run; before Init it is an EngineError.
  template <class Record>
  static Record* GetStorage() {
    return static_cast<Record*>(&RequireRoot(typeid(Record)));
  }
  // Null before Init.
  template <class Record>
  static Record* FindStorage() {
    return static_cast<Record*>(FindRoot(typeid(Record)));
  }

  void Init(std::vector<std::unique_ptr<StorageBase>> storages);
  bool Inited() const { return _inited; }
  // Release saves and stops the work of each frame; Reload takes it up again from what was saved.
  void Release();
  void Reload();

  void ReadFromLocal();
  // The write finishes off the main thread. Follow it with Preferences::Save() to wait for that.
  void SaveToLocal();
  // Throws JsonError, with nothing changed, for a text that does not fit the records.
  void FromJson(std::string_view jsonData);
  std::string ToJson() const;
  void Clear();
  void UpdateStorageCommon();
  // True if this was the first time on this installation.
  bool RunOnce(const Action<>& action);

  void UploadProfile();
  // The callback learns whether the two copies agree; after a conflict, once that has been resolved.
  void GetOrCreateProfile(Action<bool> cb = {});
  void CreateProfile(Action<bool> cb = {});
  void OnServerProfileConfict(ServerProfile serverProfile, Action<bool> callback = {});
  void ResolveProfileConfict(ServerProfile serverProfile, bool useServer);
  void ResolveProfileConfictWithServer();
  // Wipes the profile and every other preference.
  void ClearAll();
  bool InConflict() const { return _inConflict; }
  // Until ForgetLostSave, also in later runs.
  static LostSave LostLocalSave();
  // When the save taken in place of a lost one had been made, in Unix milliseconds; 0 when none was taken.
  static int64_t LostSaveTakenFrom();
  static void ForgetLostSave();
  const ServerProfile& InConflictProfile() const { return _inConflictProfile; }

  uint64_t LocalVersion() const { return _localVersion; }
  // Whether a record has changed since the records were last handed to the preferences.
  bool ChangedSinceSave() const { return _lastSavedLocalVersion != _localVersion; }
  void SetLocalVersion(uint64_t version) { _localVersion = version; }
  uint64_t RemoteVersionACK() const { return _remoteVersionAck; }
  void SetRemoteVersionACK(uint64_t version);
  uint64_t RemoteVersionSYN() const { return _remoteVersionSyn; }
  void SetRemoteVersionSYN(uint64_t version);

  // A save in the next frame, and an upload as soon as one is possible.
  bool SyncForce() const { return _syncForce; }
  void SetSyncForce(bool value) { _syncForce = value; }
  bool SyncForceRemote() const { return _syncForceRemote; }
  void SetSyncForceRemote(bool value) { _syncForceRemote = value; }
  // A request about the profile is under way.
  bool SyncLock() const { return _syncLock; }
  void SetSyncLock(bool value) { _syncLock = value; }

  // Seconds. An interval that is not positive is ignored.
  float LocalInterval() const { return _localInterval; }
  void SetLocalInterval(float seconds);
  float RemoteInterval() const { return _remoteInterval; }
  void SetRemoteInterval(float seconds);
  float LocalTickTime() const { return _localTickTime; }
  void SetLocalTickTime(float seconds) { _localTickTime = seconds; }
  float RemoteTickTime() const { return _remoteTickTime; }
  void SetRemoteTickTime(float seconds) { _remoteTickTime = seconds; }

 protected:
  void Update() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  static StorageBase* FindRoot(const std::type_info& type);
  static StorageBase& RequireRoot(const std::type_info& type);
  static bool IsLoggedIn();
  static Json ParseProfile(std::string_view text);
  static void StoreEnciphered(std::string_view key, std::string_view text);

  // What the load found of the saved profile.
  enum class Found { Nothing, TheLast, ThePrevious, NothingReadable };

  void ApplyProfile(const Json& profile);
  Found ReadProfile();
  void TakeUpThePrevious(uint64_t lastVersion);
  void KeepTheLastAsThePrevious();
  void SaveAndWait();
  // With the previous save left as it is: for a write that follows one of the same copy.
  void SaveOverTheLast();
  void WriteLocal(bool overTheLast);
  void SaveWhenDue(float deltaTime);
  void UploadWhenDue(float deltaTime);
  void RefreshWhenDue(float deltaTime);
  bool TakeServerCopy(const proto::Profile& serverProfile);
  void KeepLocalCopy(uint64_t serverVersion);
  void NoteLaterVersionSent(uint64_t version);
  void ForgetLaterVersionsSent();
  void StoreLaterVersionsSent();
  bool WasSent(uint64_t version) const;

  bool _inited = false;
  uint64_t _localVersion = 0;
  uint64_t _lastSavedLocalVersion = 0;
  uint64_t _remoteVersionAck = 0;
  uint64_t _remoteVersionSyn = 0;
  // The versions sent after RemoteVersionSYN and before any answer, oldest first.
  std::vector<uint64_t> _laterVersionsSent;
  bool _syncForce = false;
  bool _syncForceRemote = false;
  bool _syncLock = false;
  float _localInterval = 1;
  float _localTickTime = 0;
  float _remoteInterval = 30;
  float _remoteTickTime = 0;
  float _refreshInterval = 1;
  float _refreshTick = 0;
  bool _inConflict = false;
  ServerProfile _inConflictProfile;
  Action<bool> _conflictResolvedCallback;
};

}  // namespace velmora
