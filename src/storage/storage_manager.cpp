#include "storage/storage_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/numbers.h"
#include "engine/core/ref.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/rijndael_manager.h"
#include "framework/services/account_ports.h"
#include "storage/records/storage_common.h"

namespace velmora {
namespace {

constexpr float kMaxRefreshInterval = 64;
constexpr JsonOptions kWithoutNulls{.skipNulls = true};

struct Root {
  const std::type_info* type;
  std::string name;
  std::unique_ptr<StorageBase> record;
};

// Outlives the manager's node: other components still read the profile while the scene is being torn down.
std::vector<Root>& Roots() {
  static auto* const roots = new std::vector<Root>;
  return *roots;
}

// Written straight from the records: a tree of the whole profile would cost the frame several times as much.
std::string ProfileText(const JsonOptions& options) {
  // A profile changes little from one save to the next.
  static size_t lastSize = 0;
  JsonWriter writer;
  writer.Reserve(lastSize + lastSize / 8);
  writer.BeginObject();
  for (const Root& root : Roots()) {
    writer.Key(root.name);
    root.record->WriteJson(writer, options);
  }
  writer.EndObject();
  std::string text = writer.Take();
  lastSize = text.size();
  return text;
}

// What the store holds under the key, also when it fails its check.
std::string SavedOrDamaged(std::string_view key) {
  return Preferences::GetDamaged(key).value_or(Preferences::GetString(key));
}

std::string ReadEnciphered(std::string_view key) {
  const auto bytes = Base64::Decode(Preferences::GetString(key));
  if (!bytes) throw std::invalid_argument("it is not Base64");
  return RijndaelManager::Instance().DecryptStringFromBytes(*bytes);
}

// 0 for a counter that was never saved, and nothing for one that cannot be read.
std::optional<uint64_t> ReadCounter(std::string_view key, std::string_view readNote, std::string_view absentNote) {
  if (!Preferences::HasKey(key) && Preferences::GetDamaged(key)) {
    Log::Error("the saved {} fails its check", key);
    return std::nullopt;
  }
  if (!Preferences::HasKey(key)) {
    DebugUtil::Log(absentNote);
    return 0;
  }
  try {
    const uint64_t version = Numbers::ParseUInt64(ReadEnciphered(key));
    DebugUtil::Log("{0}{1}", readNote, version);
    return version;
  } catch (const std::exception& error) {
    Log::Error("the saved {} cannot be read: {}", key, error.what());
    return std::nullopt;
  }
}

}  // namespace

void MarkProfileChanged(unsigned flags) {
  if ((flags & kNotCounted) || !StorageManager::HasInstance()) return;
  StorageManager& manager = StorageManager::Instance();
  manager.SetLocalVersion(manager.LocalVersion() + 1);
  if (flags & kSaveNow) manager.SetSyncForce(true);
  if (flags & kUploadNow) manager.SetSyncForceRemote(true);
}

StorageBase* StorageManager::FindRoot(const std::type_info& type) {
  const auto found = std::ranges::find_if(Roots(), [&](const Root& root) { return *root.type == type; });
  return found == Roots().end() ? nullptr : found->record.get();
}

StorageBase& StorageManager::RequireRoot(const std::type_info& type) {
  StorageBase* record = FindRoot(type);
  if (!record) throw EngineError("the profile has no root {}; has StorageSubSystem been started?", NameOfType(type));
  return *record;
}

bool StorageManager::IsLoggedIn() { return networkAccount->Status() == LoginStatus::LOGIN; }

void StorageManager::Init(std::vector<std::unique_ptr<StorageBase>> storages) {
  if (_inited) return;
  Roots().clear();
  for (auto& storage : storages) {
    const StorageBase& record = *storage;
    const std::type_info& type = typeid(record);
    std::erase_if(Roots(), [&](const Root& root) { return *root.type == type; });
    Roots().push_back({&type, NameOfType(type), std::move(storage)});
  }
  _inited = true;
  ReadFromLocal();
}

void StorageManager::Release() {
  SaveAndWait();
  _inited = false;
}

void StorageManager::Reload() {
  if (std::exchange(_inited, true)) return;
  Clear();
  ReadFromLocal();
}

StorageManager::LostSave StorageManager::LostLocalSave() {
  return static_cast<LostSave>(Preferences::GetInt(lostSaveKey, static_cast<int>(LostSave::None)));
}

int64_t StorageManager::LostSaveTakenFrom() {
  return Numbers::TryParseInt64(Preferences::GetString(lostSaveFromKey)).value_or(0);
}

void StorageManager::ForgetLostSave() {
  Preferences::DeleteKey(lostSaveKey);
  Preferences::DeleteKey(lostSaveFromKey);
}

void StorageManager::Clear() {
  for (const Root& root : Roots()) root.record->Clear();
}

bool StorageManager::RunOnce(const Action<>& action) {
  if (Preferences::HasKey(runOnceKey)) return false;
  action();
  // Saved together: a crash must not leave the flag without what the action granted.
  Preferences::SetString(runOnceKey, "True");
  if (_inited) SaveToLocal();
  return true;
}

void StorageManager::ReadFromLocal() {
  constexpr std::string_view kNoRemoteVersion = "No remote storage version can read! ";

  const Found found = ReadProfile();
  // With the counters at zero, the server offers its copy instead of accepting a blank one in its place. The player
  // starts as a new one meanwhile, with a new player's goods.
  if (found == Found::NothingReadable) {
    // The last as it was, or the previous when the last is gone altogether.
    std::string last = SavedOrDamaged(storageKey);
    if (last.empty()) last = SavedOrDamaged(previousKey);
    if (!last.empty()) Preferences::SetString(backupKey, std::move(last));
    for (const auto key : {storageKey, localVersionKey, previousKey, previousVersionKey, remoteVersionAckKey,
                           remoteVersionLocalKey, remoteVersionsSentKey, runOnceKey}) {
      Preferences::DeleteKey(key);
    }
    Preferences::SetInt(lostSaveKey, static_cast<int>(LostSave::StartedAfresh));
  }
  // A store that was set aside took the profile with it.
  if (found == Found::Nothing && !Preferences::KeptDamagedStore().empty() && !Preferences::HasKey(lostSaveKey)) {
    Preferences::SetInt(lostSaveKey, static_cast<int>(LostSave::StartedAfresh));
  }
  const auto local = ReadCounter(localVersionKey, " read local version : ", "No local storage version can read! ");
  // Cleared first, so that setting the counters does not write over the saved list before it is read.
  _laterVersionsSent.clear();
  SetRemoteVersionACK(ReadCounter(remoteVersionAckKey, " read remote version : ", kNoRemoteVersion).value_or(0));
  SetRemoteVersionSYN(ReadCounter(remoteVersionLocalKey, " read last upload version : ", kNoRemoteVersion).value_or(0));
  if (Preferences::HasKey(remoteVersionsSentKey)) {
    try {
      for (const std::string& part : Strings::Split(ReadEnciphered(remoteVersionsSentKey), ',')) {
        if (const auto version = Numbers::TryParseUInt64(part)) _laterVersionsSent.push_back(*version);
      }
    } catch (const std::exception& error) {
      Log::Error("the saved {} cannot be read: {}", remoteVersionsSentKey, error.what());
    }
  }
  if (_remoteVersionAck >= _remoteVersionSyn) ForgetLaterVersionsSent();
  if (found == Found::ThePrevious) {
    TakeUpThePrevious(local.value_or(0));
    return;
  }
  if (found == Found::TheLast && !Preferences::HasKey(previousKey) && !Preferences::GetDamaged(previousKey)) {
    KeepTheLastAsThePrevious();
  }
  _localVersion = local.value_or(std::max(_remoteVersionAck, _remoteVersionSyn) + 1);
  _lastSavedLocalVersion = local.value_or(0);
}

// The previous save stands in for the last, which is kept as the backup and goes, so that the next save does not make
// it the previous in turn. Its version is above every one given before, so that the server takes it as new.
void StorageManager::TakeUpThePrevious(uint64_t lastVersion) {
  const auto previous = ReadCounter(previousVersionKey, " read previous version : ", "No previous version can read! ");
  // A last save that is gone altogether leaves an earlier backup as it is.
  if (std::string last = SavedOrDamaged(storageKey); !last.empty()) Preferences::SetString(backupKey, std::move(last));
  Preferences::DeleteKey(storageKey);
  Preferences::DeleteKey(localVersionKey);
  const auto* common = FindStorage<StorageCommon>();
  Preferences::SetInt(lostSaveKey, static_cast<int>(LostSave::TookThePrevious));
  Preferences::SetString(lostSaveFromKey, std::to_string(common ? common->UpdatedAt() : 0));
  _localVersion = std::max({lastVersion, previous.value_or(0), _remoteVersionAck, _remoteVersionSyn}) + 1;
  for (const uint64_t sent : _laterVersionsSent) _localVersion = std::max(_localVersion, sent + 1);
  _lastSavedLocalVersion = 0;
}

// A save written before the one before it was kept beside it, or a player's first, has no previous until the next save
// makes one. The save just read becomes it at once, with its check, so that damage to the last before then, as a kill
// leaves it, still finds a game to come back to.
void StorageManager::KeepTheLastAsThePrevious() {
  Preferences::SetString(previousKey, Preferences::GetString(storageKey));
  if (Preferences::HasKey(localVersionKey)) {
    Preferences::SetString(previousVersionKey, Preferences::GetString(localVersionKey));
  }
  Preferences::SaveNow();
}

// The last save, and failing that the one before it. Either may fail its check in the store, or be text that cannot
// be deciphered or read as a profile.
StorageManager::Found StorageManager::ReadProfile() {
  const auto saved = [](std::string_view key) { return Preferences::HasKey(key) || Preferences::GetDamaged(key); };
  if (!saved(storageKey) && !saved(previousKey)) {
    DebugUtil::Log("No local storage data can read! ");
    return Found::Nothing;
  }
  for (const auto key : {storageKey, previousKey}) {
    if (!Preferences::HasKey(key)) {
      if (Preferences::GetDamaged(key)) Log::Error("the saved {} fails its check", key);
      continue;
    }
    try {
      const std::string text = ReadEnciphered(key);
      DebugUtil::Log(" read storage json from local : {0} bytes", text.size());
      ApplyProfile(ParseProfile(text));
      return key == storageKey ? Found::TheLast : Found::ThePrevious;
    } catch (const std::exception& error) {
      Log::Error("the saved {} cannot be read: {}", key, error.what());
    }
  }
  Log::Error("no saved profile can be read; the last is kept as {}", backupKey);
  return Found::NothingReadable;
}

void StorageManager::FromJson(std::string_view jsonData) { ApplyProfile(ParseProfile(jsonData)); }

// Tried on blank records, so that a fault is found before the real ones are touched.
Json StorageManager::ParseProfile(std::string_view text) {
  Json profile = Json::Parse(text);
  if (!profile.IsObject()) throw JsonError("a profile is an object");
  ReadJsonMembers(profile, [](const std::string& name, const Json& member) {
    const auto root = std::ranges::find(Roots(), name, &Root::name);
    if (root != Roots().end()) root->record->MakeBlank()->Fill(member, kWithoutNulls);
  });
  return profile;
}

void StorageManager::ApplyProfile(const Json& profile) {
  for (const Root& root : Roots()) root.record->Fill(profile[root.name], kWithoutNulls);
  // Logging in again is what gives a profile its player id.
  const auto* common = FindStorage<StorageCommon>();
  if (common && common->PlayerId() == 0 && IsLoggedIn()) networkAccount->OnTokenExpire();
  onRebuild();
}

std::string StorageManager::ToJson() const { return ProfileText({}); }

void StorageManager::StoreEnciphered(std::string_view key, std::string_view text) {
  Preferences::SetString(key, Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(text)));
}

void StorageManager::SaveToLocal() { WriteLocal(false); }

void StorageManager::SaveOverTheLast() { WriteLocal(true); }

void StorageManager::WriteLocal(bool overTheLast) {
  // The save being replaced becomes the previous, in the same transaction as the new one.
  if (!overTheLast && Preferences::HasKey(storageKey)) {
    Preferences::SetString(previousKey, Preferences::GetString(storageKey));
    Preferences::SetString(previousVersionKey, Preferences::GetString(localVersionKey));
  }
  if (auto* common = FindStorage<StorageCommon>()) {
    // The stamp is no change, or each save would call for another.
    const uint64_t version = _localVersion;
    common->SetUpdatedAt(Clock::UnixMilliseconds());
    _localVersion = version;
  }
  StoreEnciphered(storageKey, ProfileText(kWithoutNulls));
  StoreEnciphered(localVersionKey, std::to_string(_localVersion));
  StoreEnciphered(remoteVersionAckKey, std::to_string(_remoteVersionAck));
  StoreEnciphered(remoteVersionLocalKey, std::to_string(_remoteVersionSyn));
  _lastSavedLocalVersion = _localVersion;
  onSave();
  Preferences::SaveInBackground();
}

void StorageManager::SaveAndWait() {
  if (!_inited) return;
  SaveToLocal();
  Preferences::Save();
}

void StorageManager::SetRemoteVersionACK(uint64_t version) {
  _remoteVersionAck = version;
  DebugUtil::Log("[storage] changed remote_verion_ack to {0}", version);
  StoreEnciphered(remoteVersionAckKey, std::to_string(version));
  if (_remoteVersionAck >= _remoteVersionSyn) ForgetLaterVersionsSent();
}

void StorageManager::SetRemoteVersionSYN(uint64_t version) {
  _remoteVersionSyn = version;
  DebugUtil::Log("[storage] changed remote_verion_syn to {0}", version);
  StoreEnciphered(remoteVersionLocalKey, std::to_string(version));
  if (_remoteVersionAck >= _remoteVersionSyn) ForgetLaterVersionsSent();
}

// The first version sent since the last answer is RemoteVersionSYN; the later ones are noted here, on the disk too.
void StorageManager::NoteLaterVersionSent(uint64_t version) {
  // Enough for a long spell of a network that comes and goes; the oldest are the least likely to be on the server.
  constexpr size_t kMostKept = 32;
  if (WasSent(version)) return;
  _laterVersionsSent.push_back(version);
  if (_laterVersionsSent.size() > kMostKept) _laterVersionsSent.erase(_laterVersionsSent.begin());
  StoreLaterVersionsSent();
}

// Once nothing sent is unanswered, the server holds none of them, and a version of this device's that is offered
// later is one that it has yet to send.
void StorageManager::ForgetLaterVersionsSent() {
  if (_laterVersionsSent.empty()) return;
  _laterVersionsSent.clear();
  StoreLaterVersionsSent();
}

void StorageManager::StoreLaterVersionsSent() {
  if (_laterVersionsSent.empty()) {
    Preferences::DeleteKey(remoteVersionsSentKey);
    return;
  }
  std::string text;
  for (const uint64_t sent : _laterVersionsSent) text += (text.empty() ? "" : ",") + std::to_string(sent);
  StoreEnciphered(remoteVersionsSentKey, text);
}

bool StorageManager::WasSent(uint64_t version) const {
  return version == _remoteVersionSyn ||
         std::find(_laterVersionsSent.begin(), _laterVersionsSent.end(), version) != _laterVersionsSent.end();
}

void StorageManager::SetLocalInterval(float seconds) {
  if (seconds > 0) _localInterval = seconds;
}

void StorageManager::SetRemoteInterval(float seconds) {
  if (seconds > 0) _remoteInterval = seconds;
}

void StorageManager::Update() {
  if (!_inited) return;
  // A game that stands still, as under an ad, still keeps what came just before.
  SaveWhenDue(Time::UnscaledDeltaTime());
  UploadWhenDue(Time::DeltaTime());
  RefreshWhenDue(Time::DeltaTime());
}

void StorageManager::OnPause(bool paused) {
  if (paused) SaveAndWait();
}

void StorageManager::OnQuit() { SaveAndWait(); }

// For what others changed in their own OnQuit.
void StorageManager::OnDestroy() {
  if (_lastSavedLocalVersion != _localVersion) SaveAndWait();
}

void StorageManager::SaveWhenDue(float deltaTime) {
  _localTickTime += deltaTime;
  const bool due = _localTickTime > _localInterval && _lastSavedLocalVersion < _localVersion;
  if (!due && !_syncForce) return;
  _syncForce = false;
  _localTickTime = 0;
  SaveToLocal();
}

void StorageManager::RefreshWhenDue(float deltaTime) {
  _refreshTick += deltaTime;
  if (_refreshTick <= _refreshInterval) return;
  _refreshTick = 0;
  if (_refreshInterval < kMaxRefreshInterval) _refreshInterval *= 2;
  UpdateStorageCommon();
}

}  // namespace velmora
