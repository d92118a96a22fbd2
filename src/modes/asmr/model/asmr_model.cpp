/*
 * Answers the mode's questions from three sources: config rows narrowed to this platform, the
 * player's stored records, and maps in memory for sounds, videos and downloads. Records are looked
 * up by id, but several answers read the order of the list, so they rely on records being added in
 * level order. Entering goes through asmrPlay, which opens the loading window; CreateASMRLevel
 * later takes a running level from the same port, and DestoryASMRLevel hands it back to be ended.
 * Sounds are tracked by name in _soundDic. Packed videos are copied out to files, whose paths
 * _videoURLMap remembers until UnloadVideoURL.
 */
#include "modes/asmr/model/asmr_model.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/video_clip.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/layout/layout.h"
#include "engine/scene/node.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/settings/file_path_tools.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/configs/table_rules.h"
#include "modes/asmr/model/ports.h"
#include "network/api_manager.h"
#include "platform/device.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_engine.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/download_fail_window.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"

namespace velmora::ASMR {
namespace {

constexpr std::string_view kAudioFolder = "Asmr/Audio/";
// Both waits are in milliseconds and are divided by 1000.0f where they are used, so 10 becomes
// Seconds(0.01).
constexpr int kVideoPauseMs = 10;
constexpr int kVideoTailMs = 100;

// The folder follows ResLevelId, not Id, so rows with different ids can share one set of content.
std::string LevelFolder(const Level& row) { return fmt::format("Asmr/Levels/Level{}", row.ResLevelId); }

Audio::AudioManager& Channels() { return Audio::AudioManager::Instance(); }

// A missing list or one that is too short counts as 0, so lists of different lengths can be added
// up: for {5, 3} and {2}, index 1 gives 3 + 0.
int SumAt(const IntList& list, size_t index) { return list && index < list->size() ? (*list)[index] : 0; }

}  // namespace

Model::Model() = default;
Model::~Model() = default;

// ---- levels

Rows<Level> Model::GetLevels() const {
  // Built anew on each call and kept in table order, which PreCreateLevelStorage relies on when it
  // compares a row with the one before it.
  Rows<Level> levels;
  if (const auto& rows = ASMRConfigManager::Instance().LevelList()) {
    for (const auto& row : *rows) {
      if (row->Platform == kPlatform) levels.push_back(row);
    }
  }
  return levels;
}

Rows<Step> Model::GetLevelSteps(int levelId) const {
  Rows<Step> steps;
  if (const auto& rows = ASMRConfigManager::Instance().StepList()) {
    for (const auto& row : *rows) {
      if (row->LevelId == levelId && row->Platform == kPlatform) steps.push_back(row);
    }
  }
  return steps;
}

RowPtr<CustomerTimeLine> Model::GetCustomerTimeLineByID(int id) const {
  return ASMRConfigManager::Instance().FindTimeLine(id);
}

RowPtr<ASMRAction> Model::GetActonConfigById(int id) const { return ASMRConfigManager::Instance().FindAction(id); }

// Searches this platform's rows, so an id that the table holds for another platform alone gives
// null.
RowPtr<Level> Model::GetLevelConfig(int levelId) const { return FindRow(GetLevels(), &Level::Id, levelId); }

Ref<Node> Model::AsmrLoadLevelbyLevelId(const Level& row, Node& parent) const {
  const std::string path = LevelFolder(row) + "/" + row.ResName;
  const LayoutPtr layout = ResourcesManager::Instance().LoadResource<Layout>(path);
  if (!layout) {
    DebugUtil::LogError("ASMR Error:Load Level{0}/{1} failed.", row.ResLevelId, row.ResName);
    return nullptr;
  }
  Ref<Node> level = layout->Instantiate(&parent);
  level->ResetLocalPose();
  return level;
}

// The caller ends any running level first, as the mode's Enter does: the assignment below would
// drop the old one without EndLevel. The returned pointer is borrowed, since the model keeps the
// level. A null row returns quietly, without the message that a failed level brings.
ASMRLevel* Model::CreateASMRLevel(RowPtr<Level> row, int mapId) {
  if (!row) return nullptr;
  std::shared_ptr<ASMRLevel> level = asmrPlay->MakeLevel(std::move(row), mapId);
  if (!level) {
    CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_ASMR_level_load_fail"), .HasCloseButton = false});
    asmrPlay->OpenLeaving();
    return nullptr;
  }
  _asmr_Level = std::move(level);
  return _asmr_Level.get();
}

void Model::DestoryASMRLevel() {
  if (!_asmr_Level) return;
  // Moved out before the level is ended, so RunningLevel() is already null while EndLevel works
  // and a nested call finds nothing to end. The local pointer keeps the level alive until EndLevel
  // returns.
  const std::shared_ptr<ASMRLevel> level = std::move(_asmr_Level);
  asmrPlay->EndLevel(*level);
}

// ---- records

StorageASMR& Model::Profile() const { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }

int Model::PlayedLevelCount() const { return StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount(); }

int Model::GetIdOf(const LevelInfoPtr& record) { return record->Id(); }

LevelInfoPtr Model::FindLevelStorage(int levelId) const {
  return Profile().LevelInfos().Find([levelId](const LevelInfoPtr& record) { return record->Id() == levelId; });
}

// Once there is any record, an id without its own still gives null, so callers must test the
// result.
LevelInfoPtr Model::GetLevelStorageByLevelId(int levelId) {
  if (Profile().LevelInfos().empty()) AddLevelStorage(levelId);
  return FindLevelStorage(levelId);
}

LevelInfoPtr Model::AddLevelStorage(int levelId) {
  // Adding an id twice gives back the first record with its progress untouched, so no id gets a
  // second one here.
  if (LevelInfoPtr found = FindLevelStorage(levelId)) return found;
  auto record = std::make_shared<StorageASMRLevelInfo>();
  record->SetId(levelId);
  Profile().LevelInfos().Add(record);
  return record;
}

LevelInfoPtr Model::GetLastLevelStorage() const {
  const auto& records = Profile().LevelInfos();
  // Last in the order of adding; no ids are compared.
  return records.empty() ? nullptr : records.Items().back();
}

// Compares ids instead of trusting the list's order: with 1, 2 and 3 stored and 1 and 2 entered,
// it gives the record of 2. Null when none was entered.
LevelInfoPtr Model::GetLastEnteredLevelStorage() const {
  LevelInfoPtr best;
  for (const LevelInfoPtr& record : Profile().LevelInfos()) {
    if (record->Entered() && (!best || record->Id() > best->Id())) best = record;
  }
  return best;
}

// Takes the id of the last record, which is the highest as long as records were added in rising
// order. With no records it is 1.
int Model::GetMaxLevelStorageId() const {
  const LevelInfoPtr last = GetLastLevelStorage();
  return last ? last->Id() : 1;
}

// The first unfinished record in list order. With 1 finished and 2 and 3 not, it gives 2; with all
// three finished it falls back to the last, 3.
int Model::GetCurrentUnlockLevelId() const {
  const auto& records = Profile().LevelInfos();
  if (records.empty()) return 1;
  for (const LevelInfoPtr& record : records) {
    if (!record->IsFinished()) return record->Id();
  }
  return records.Items().back()->Id();
}

// Unlike GetCurrentUnlockLevelId, this takes the last record whether or not earlier ones are
// finished.
int Model::TryGetUnlocklevelId() const {
  if (Profile().LevelInfos().empty() || GetLevels().empty()) return 1;
  return GetLastLevelStorage()->Id();
}

void Model::SetOpenState(bool open) { Profile().SetOpenState(open ? 1 : 0); }
bool Model::GetOpenState() const { return Profile().OpenState() == 1; }

// Opening is lasting: a player with any entered record gets the state stored as open, and later
// calls return at the first test without a search.
bool Model::GetRemoteConfigOpenState() {
  if (GetOpenState()) return true;
  for (const LevelInfoPtr& record : Profile().LevelInfos()) {
    if (record->Entered()) {
      SetOpenState(true);
      return true;
    }
  }
  DebugUtil::Log("Asmr CanShowEntry, false, is new plyer");
  return false;
}

bool Model::IsUnlocked(const Level& row) {
  const int played = StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount();
  // A row whose UnlockLevelID is 0 or less never unlocks, however much was played. With 10, the
  // level is locked at 9 levels played and unlocked at 10.
  return row.UnlockLevelID > 0 && played >= row.UnlockLevelID;
}

int Model::TileLevelsToOpen(const Level& row) {
  const int played = StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount();
  // With UnlockLevelID 10 and 7 played this is 3; with 12 played the difference is -2 and the
  // result is held at 1.
  return std::max(row.UnlockLevelID - played, 1);
}

void Model::PreCreateLevelStorage() {
  StorageASMR& profile = Profile();
  const int played = PlayedLevelCount();
  // A clean-up that runs once per profile: it removes records of levels that the player's count
  // doesn't unlock. It comes before the adding below, so the chain of finished levels is read from
  // the cleaned list.
  if (profile.IsClearVersion() != 1) {
    auto& records = profile.LevelInfos();
    // Runs backwards because RemoveAt shifts the later records down; going forwards would skip the
    // one after each removal.
    for (int i = records.Count() - 1; i >= 0; --i) {
      const RowPtr<Level> row = GetLevelConfig(records[i]->Id());
      // A record whose level has left the table is kept: the table may bring it back.
      if (!row) continue;
      if (played < row->UnlockLevelID || row->UnlockLevelID < 1) records.RemoveAt(i);
    }
    // Set even when nothing was removed, so the clean-up stays off until
    // DebugOverInstallClearVersion resets it.
    profile.SetIsClearVersion(1);
  }
  const Rows<Level> levels = GetLevels();
  LevelInfoPtr previous;
  // Looks at the first CREATURE_LEVELS + 1 rows, that is 7, by position in the table and not by
  // id. IsTabReminder adds records for ids above CREATURE_LEVELS.
  for (size_t i = 0; i < levels.size() && i < static_cast<size_t>(CREATURE_LEVELS) + 1; ++i) {
    const Level& row = *levels[i];
    const LevelInfoPtr found = FindLevelStorage(row.Id);
    // A new record needs the row before it finished, except for id 1, and enough tile levels
    // played in either case.
    if (!found && ((previous && previous->IsFinished()) || row.Id == 1) && IsUnlocked(row)) AddLevelStorage(row.Id);
    // Carries on what was found, not what was just added, so the row after a new record has to
    // wait for a later call.
    previous = found;
  }
}

// Asking also writes: records for newly opened levels are added first, because IsHasReminder
// answers false for a level without one.
bool Model::IsTabReminder() {
  const Rows<Level> levels = GetLevels();
  const int played = PlayedLevelCount();
  for (const auto& row : levels) {
    if (row->Id <= CREATURE_LEVELS || FindLevelStorage(row->Id)) continue;
    // The list levels ask that the level before was entered, where PreCreateLevelStorage asks that
    // it was finished. A record added in this loop isn't entered yet, so it can't open the next
    // level in turn.
    const LevelInfoPtr before = FindLevelStorage(row->Id - 1);
    if (before && before->Entered() && played >= row->UnlockLevelID) AddLevelStorage(row->Id);
  }
  for (const auto& row : levels) {
    if (IsHasReminder(row->Id)) return true;
  }
  return false;
}

bool Model::IsHasReminder(int levelId) const {
  const RowPtr<Level> row = GetLevelConfig(levelId);
  if (!row || row->UnlockLevelID == 0) return false;
  const LevelInfoPtr record = FindLevelStorage(levelId);
  if (!record || record->Entered()) return false;
  const auto now = static_cast<int64_t>(APIManager::Instance().GetServerTime());
  // Both times are divided by 1000 before their days are compared. A record whose exposure time
  // falls on the server's current day gives no reminder.
  if (TimeUtils::IsSameDay(static_cast<int64_t>(record->ExposureTime() / 1000), now / 1000)) return false;
  return PlayedLevelCount() >= row->UnlockLevelID && IsPreEntered(levelId);
}

// Level 1 needs just its own record, and ids below 1 are refused. Level 5 needs its own record and
// an entered record of 4.
bool Model::IsPreEntered(int levelId) const {
  if (!FindLevelStorage(levelId)) return false;
  if (levelId <= 1) return levelId == 1;
  const LevelInfoPtr before = FindLevelStorage(levelId - 1);
  return before && before->Entered();
}

// ---- rewards

int Model::TierCount(const Level& row) {
  return row.LevelRewardsPercentage ? static_cast<int>(row.LevelRewardsPercentage->size()) : 0;
}

// Each claimed tier adds one entry to the list, so its length is the number of claims made.
int Model::ClaimedCount(const LevelInfoPtr& record) { return record ? record->GetRewardId().Count() : 0; }

std::vector<LevelReward> Model::RewardsOfClaim(const Level& row, const LevelInfoPtr& record) const {
  std::vector<LevelReward> rewards;
  // A claim is always a pair of items, so a row with fewer than two gives an empty list.
  if (!row.LevelRewards1 || row.LevelRewards1->size() < 2) return rewards;
  const bool unclaimed = ClaimedCount(record) < TierCount(row);
  for (size_t i = 0; i < 2; ++i) {
    // With amount lists {10, 1}, {20, 1} and {30}, the first item pays 60 and the second 2. Once
    // all tiers are claimed both items are still returned, with amount 0.
    const int amount =
        SumAt(row.LevelRewardsAmount1, i) + SumAt(row.LevelRewardsAmount2, i) + SumAt(row.LevelRewardsAmount3, i);
    rewards.push_back({(*row.LevelRewards1)[i], unclaimed ? amount : 0});
  }
  return rewards;
}

void Model::ClaimRewards(const Level& row, const LevelInfoPtr& record, const std::vector<LevelReward>& rewards,
                         int completion) {
  // The rewards must be worked out by RewardsOfClaim before this call: the tier added below raises
  // ClaimedCount, and after the last tier the amounts would come out as 0. Without a record
  // nothing is paid.
  if (!record) return;
  // Raised before the reason is built, so the first claim is reported as number 1.
  record->SetPassTime(record->PassTime() + 1);
  if (ClaimedCount(record) < TierCount(row)) record->GetRewardId().Add(record->MaxComplete());
  const ItemChangeReasonArgs reason(ItemChangeReason::AsmrLevelRewards, std::to_string(row.Id),
                                    std::to_string(completion), std::to_string(record->PassTime()));
  auto& won = StorageManager::GetStorage<StorageM3Game>()->WinResData();
  for (const LevelReward& reward : rewards) {
    UserData::Instance().AddRes(reward.itemId, reward.itemCount, reason);
    // Adds to what is already listed for the item: 20 there and 30 now make 50.
    won.Set(reward.itemId, won.ValueOr(reward.itemId, 0) + reward.itemCount);
  }
}

// ---- entering

void Model::EnterAsmrGame(int levelId) {
  const RowPtr<Level> row = GetLevelConfig(levelId);
  if (!row) {
    DebugUtil::LogError("进入asmr关卡失败：levelId = {0},未找到", levelId);
    return;
  }
  // Marked when entry is asked for, not when the level runs, so the level's reminder stops and the
  // next level's IsPreEntered can hold even if loading fails. The overload that takes a row leaves
  // the record alone.
  if (const LevelInfoPtr record = FindLevelStorage(levelId)) record->SetEntered(true);
  EnterAsmrGame(row);
}

void Model::EnterAsmrGame(RowPtr<Level> row) { asmrPlay->OpenEntering(std::move(row)); }

// ---- sound

void Model::Remember(std::string_view name, int audioId) {
  if (audioId == Audio::AudioManager::kNoAudio) return;
  // Playing a name again replaces its id, so stopping, pausing and resuming by name reach the
  // latest sound.
  _soundDic.insert_or_assign(std::string(name), audioId);
}

void Model::PlayMusic(std::string_view name) {
  const auto clip = ResourcesManager::Instance().LoadResource<AudioClip>(std::string(kAudioFolder) + std::string(name));
  // Music isn't put in _soundDic, so StopAndClearAllSound and the calls by name don't touch it.
  if (clip) Channels().PlayMusic(clip, 1, true, true);
}

void Model::PreloadMusic(std::string_view name) {
  ResourcesManager::Instance().LoadResourceAsync<AudioClip>(std::string(kAudioFolder) + std::string(name),
                                                            [](const AudioClipPtr&) {});
}

void Model::PlayCommonSound(std::string_view name, bool loop) {
  const auto clip = ResourcesManager::Instance().LoadResource<AudioClip>(std::string(kAudioFolder) + std::string(name));
  if (clip) Remember(name, Channels().PlaySound(clip, {.loop = loop}));
}

// Shares _soundDic with PlayCommonSound under the bare name, without the folder, so a level sound
// and a common sound of the same name take one entry.
void Model::PlaySound(const Level& row, std::string_view name, bool loop) {
  const std::string path = fmt::format("{}/Audio/{}", LevelFolder(row), name);
  const auto clip = ResourcesManager::Instance().LoadResource<AudioClip>(path);
  if (clip) Remember(name, Channels().PlaySound(clip, {.loop = loop}));
}

void Model::StopPlaySound(std::string_view name) {
  const auto found = _soundDic.find(name);
  if (found == _soundDic.end()) return;
  Channels().StopSoundById(found->second);
  _soundDic.erase(found);
}

void Model::PauseSound(std::string_view name) {
  const auto found = _soundDic.find(name);
  if (found == _soundDic.end()) return;
  // The entry stays in the map, so ResumeSound can find the same sound again.
  if (const Audio::AudioPtr audio = Channels().GetSoundAudio(found->second); audio && audio->Playing()) audio->Pause();
}

void Model::ResumeSound(std::string_view name) {
  const auto found = _soundDic.find(name);
  if (found == _soundDic.end()) return;
  if (const Audio::AudioPtr audio = Channels().GetSoundAudio(found->second); audio && audio->Playing()) audio->Resume();
}

bool Model::IsSoundPlaying(std::string_view name) const {
  const auto found = _soundDic.find(name);
  if (found == _soundDic.end()) return false;
  const Audio::AudioPtr audio = Channels().GetSoundAudio(found->second);
  // Paused() is tested apart from Playing(), because a paused sound can still count as playing;
  // ResumeSound depends on that.
  return audio && audio->Playing() && !audio->Paused();
}

void Model::StopAndClearAllSound() {
  for (const auto& [name, id] : _soundDic) Channels().StopSoundById(id);
  _soundDic.clear();
}

// ---- video

std::string Model::VideoKey(const Level& row, std::string_view videoName, bool useSD) {
  // For ResLevelId 1, name "Intro" and SD this gives "asmr/levels/level1/video/intro_sd", and
  // VideoFile gives "asmr/levels/level1/video_intro_sd.webp". The first is the key of the packed
  // asset, the second the file written from it.
  return Strings::ToLower(fmt::format("{}/Video/{}{}", LevelFolder(row), videoName, useSD ? "_sd" : ""));
}

// An animated WebP, the moving picture that the engine's player reads: the packed video's bytes are such a file.
std::string Model::VideoFile(const Level& row, std::string_view videoName, bool useSD) {
  return Strings::ToLower(fmt::format("{}/Video_{}{}.webp", LevelFolder(row), videoName, useSD ? "_sd" : ""));
}

std::string Model::GetVideoURL(const Level& row, std::string_view videoName, bool useSD) {
  // A table's name becomes part of a path, so only a plain name is taken.
  if (!TableRules::IsPlainName(videoName)) return {};
  const std::string key = VideoKey(row, videoName, useSD);
  if (const auto found = _videoURLMap.find(key); found != _videoURLMap.end()) return found->second;
  const std::string file = VideoFile(row, videoName, useSD);
  const std::string path = FilePathTools::PersistentDataPathPlatform() + "/" + file;
  // The check takes the relative name and the write below the full path. A file left by an earlier
  // run is used as it stands, without loading the packed video.
  if (!FilePathTools::IsFileExists(file)) {
    const auto video = ResourcesManager::Instance().LoadResource<velmora::VideoFile>(key);
    if (!video) {
      DebugUtil::LogError("ASMR video {0} is missing", key);
      // A miss isn't remembered, so the next call tries to load again.
      return {};
    }
    // Written aside and renamed, so that a write cut short never leaves a short file in its place.
    Files::Write(path, video->bytes);
    // Released after the write, which still reads the asset's bytes.
    ResourcesManager::Instance().ReleaseRes(key);
  }
  _videoURLMap.emplace(key, path);
  return path;
}

bool Model::LoadedVideoURL(const Level& row, std::string_view videoName, bool useSD) const {
  // Tells whether the path is in the map; a file on disk that hasn't been asked for since the last
  // UnloadVideoURL doesn't count.
  return _videoURLMap.contains(VideoKey(row, videoName, useSD));
}

// The row and the name are taken by value because the routine outlives the call: references could
// dangle after the first wait.
Routine Model::PreLoadVideoURL(RowPtr<Level> row, std::string videoName, bool useSD) {
  if (!TableRules::IsPlainName(videoName)) co_return;
  const std::string key = VideoKey(*row, videoName, useSD);
  const std::string file = VideoFile(*row, videoName, useSD);
  const std::string path = FilePathTools::PersistentDataPathPlatform() + "/" + file;
  if (!FilePathTools::IsFileExists(file)) {
    const auto video = ResourcesManager::Instance().LoadResource<velmora::VideoFile>(key);
    if (!video) co_return;
    co_await Seconds(kVideoPauseMs / 1000.0f);
    // Tested again after the wait, since GetVideoURL may have written the same file in the
    // meantime.
    if (!_videoURLMap.contains(key) && !FilePathTools::IsFileExists(file)) Files::Write(path, video->bytes);
    co_await Seconds(kVideoPauseMs / 1000.0f);
    ResourcesManager::Instance().ReleaseRes(key);
  }
  if (!_videoURLMap.contains(key)) _videoURLMap.emplace(key, path);
}

Routine Model::PreLoadVideo(RowPtr<Level> row) {
  if (!row || !row->PreLoadVideo) co_return;
  for (size_t i = 0; i < row->PreLoadVideo->size(); ++i) {
    co_await Seconds(kVideoPauseMs / 1000.0f);
    // The SD list may be absent or shorter than the list of videos; a video without an entry there
    // is taken without SD.
    const bool useSD =
        row->PreLoadVideoUseSD && i < row->PreLoadVideoUseSD->size() && (*row->PreLoadVideoUseSD)[i] == 1;
    const std::string name = (*row->PreLoadVideo)[i];
    if (!LoadedVideoURL(*row, name, useSD)) co_await PreLoadVideoURL(row, name, useSD);
  }
  co_await Seconds(kVideoTailMs / 1000.0f);
}

void Model::UnloadVideoURL() {
  // The written files stay on disk, so the next GetVideoURL finds them and needs no packed video.
  for (const auto& [key, path] : _videoURLMap) ResourcesManager::Instance().ReleaseRes(key);
  _videoURLMap.clear();
}

// ---- content

// The bundles are named as the packer names them, after the folder of their assets: a level's layout stands in the
// level's own folder and comes in "asmr/levels/levelN.ab", its sounds and video in the bundles of the folders below
// it, and the mode's two atlases, the shared one and its own, under "spriteatlas/".
std::vector<std::string> Model::GetBaseAssets() {
  const std::string_view quality = ResourcesManager::Instance().IsSdVariant() ? "sd" : "hd";
  return {"asmr/prefabs.ab", "asmr/audio.ab", fmt::format("spriteatlas/asmrcommon/{}.ab", quality),
          fmt::format("spriteatlas/asmr/{}.ab", quality)};
}

std::vector<std::string> Model::GetLevelAssets(int resLevelId) {
  std::vector<std::string> bundles{fmt::format("asmr/levels/level{}.ab", resLevelId),
                                   fmt::format("asmr/levels/level{}/audio.ab", resLevelId)};
  // Level 1 alone gets a third bundle, for video; level 3, for example, gives just its layout and
  // audio.
  if (resLevelId == 1) bundles.push_back("asmr/levels/level1/video.ab");
  return bundles;
}

std::vector<ResBundleInfoPtr> Model::GetLevelNeedDownloadAssets(int resLevelId) const {
  const ResBundleInfoPtr info = DynamicDownloadManager::Instance().GetDownResBundleInfo(GroupEnum::Asmr, resLevelId);
  if (!info || info->state == DownloadState::Downloaded) return {};
  return {info};
}

DownloadState Model::GetLevelNeedDownloadAssetsState(int resLevelId) const {
  const ResBundleInfoPtr info = DynamicDownloadManager::Instance().GetDownResBundleInfo(GroupEnum::Asmr, resLevelId);
  // A level without bundle info reads as NeedDownload here, while GetLevelNeedDownloadAssets
  // returns an empty list for it. An empty list alone therefore doesn't show that the content is
  // present.
  return info ? info->state : DownloadState::NeedDownload;
}

void Model::InitDownloadState(int resLevelId, int state, std::vector<ResBundleInfoPtr> list) {
  const auto found = DownloadInfo.find(resLevelId);
  if (found != DownloadInfo.end()) {
    // An existing entry keeps its old ResList and the new one is dropped; to replace it, call
    // RemoveDownloadState first.
    found->second.State = state;
    return;
  }
  DownloadInfo.emplace(resLevelId, DownloadStateEntry{state, std::move(list)});
}

void Model::SetDownloadState(int resLevelId, int state) {
  if (const auto found = DownloadInfo.find(resLevelId); found != DownloadInfo.end()) found->second.State = state;
}

int Model::GetDownloadState(int resLevelId) const {
  const auto found = DownloadInfo.find(resLevelId);
  // -1 means that no entry exists, apart from 0 for downloading and 1 for downloaded.
  return found == DownloadInfo.end() ? -1 : found->second.State;
}

std::vector<ResBundleInfoPtr> Model::GetDownloadResList(int resLevelId) const {
  const auto found = DownloadInfo.find(resLevelId);
  return found == DownloadInfo.end() ? std::vector<ResBundleInfoPtr>() : found->second.ResList;
}

void Model::ClearDownloadState() {
  // Drops the finished entries; those still downloading keep their state and list.
  std::erase_if(DownloadInfo, [](const auto& entry) { return entry.second.State == 1; });
}

void Model::CheckVersionFiles(std::function<void()> succ, std::function<void()> fail) {
  VersionManager& versions = VersionManager::Instance();
  if (versions.ProtectMode()) versions.EndProtect();
  // The callbacks are copied into the closures because they may run after this call has returned.
  // Both must hold a function, as they are called without a test.
  versions.LoadVersionFile([this, succ, fail](bool loaded) {
    if (loaded) return succ();
    // Confirming starts the whole check again with the same callbacks, so it can repeat until the
    // file loads or the player closes the window, which calls fail.
    UIPopupDownLoadFailController::Open(
        {.OKCallback = [this, succ, fail] { CheckVersionFiles(succ, fail); }, .CloseCallback = [fail] { fail(); }});
  });
}

// ---- debug

void Model::DebugUnlockAllLevel() {
  const Rows<Level> levels = GetLevels();
  // Also guards the subtraction below: sizes are unsigned, so 2 - 3 would wrap round to a huge
  // count. With 10 levels the first 7 are marked and the last 3 left as they are.
  if (levels.size() <= 3) return;
  for (size_t i = 0; i < levels.size() - 3; ++i) {
    const LevelInfoPtr record = AddLevelStorage(levels[i]->Id);
    record->SetEntered(true);
    record->SetIsFinished(true);
  }
}

// Lets the clean-up in PreCreateLevelStorage run once more.
void Model::DebugOverInstallClearVersion() { Profile().SetIsClearVersion(0); }

}  // namespace velmora::ASMR
