#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/dynamic/dynamic_download_manager.h"
#include "configs/core/table.h"
#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "framework/core/singleton.h"
#include "modes/asmr/configs/asmr_rows.h"

namespace velmora {
class Node;
class StorageASMR;
class StorageASMRLevelInfo;
}  // namespace velmora

namespace velmora::ASMR {

class ASMRLevel;

using LevelInfoPtr = std::shared_ptr<StorageASMRLevelInfo>;

// What one claim of a level's reward pays: the level's two resources.
struct LevelReward {
  int itemId = 0;
  int itemCount = 0;
};

// The care levels' one service: their rows on this platform, the player's records of them, the running level, the
// mode's sounds and videos, and the downloads of each level's content.
class Model : public Singleton<Model> {
 public:
  // Ids 1 to this are the creature levels on the mode's lobby; higher ones are the list below them.
  static constexpr int CREATURE_LEVELS = 6;
  static constexpr std::string_view kPlatform = "android";

  Model();
  ~Model();

  struct DownloadStateEntry {
    // 0 downloading, 1 downloaded.
    int State = 0;
    std::vector<ResBundleInfoPtr> ResList;
  };

  // ---- levels
  Rows<Level> GetLevels() const;
  Rows<Step> GetLevelSteps(int levelId) const;
  RowPtr<CustomerTimeLine> GetCustomerTimeLineByID(int id) const;
  RowPtr<ASMRAction> GetActonConfigById(int id) const;
  RowPtr<Level> GetLevel1Config() const { return GetLevelConfig(1); }
  RowPtr<Level> GetLevelConfig(int levelId) const;
  // Null, logged, when the level's object is missing.
  Ref<Node> AsmrLoadLevelbyLevelId(const Level& row, Node& parent) const;
  // Null, with the player told and sent home, when the level cannot run: it has no steps or no object.
  ASMRLevel* CreateASMRLevel(RowPtr<Level> row, int mapId);
  void DestoryASMRLevel();
  ASMRLevel* RunningLevel() const { return _asmr_Level.get(); }

  // ---- records
  // With no record at all, first adds one for that id.
  LevelInfoPtr GetLevelStorageByLevelId(int levelId);
  LevelInfoPtr FindLevelStorage(int levelId) const;
  LevelInfoPtr AddLevelStorage(int levelId);
  LevelInfoPtr GetLastLevelStorage() const;
  LevelInfoPtr GetLastEnteredLevelStorage() const;
  int GetMaxLevelStorageId() const;
  int GetCurrentUnlockLevelId() const;
  static int GetCurrentUnlockLevelId(const LevelInfoPtr& record) { return record ? GetIdOf(record) : 1; }
  int TryGetUnlocklevelId() const;
  void SetOpenState(bool open);
  bool GetOpenState() const;
  bool GetRemoteConfigOpenState();
  void PreCreateLevelStorage();
  bool IsTabReminder();
  bool IsHasReminder(int levelId) const;
  bool IsPreEntered(int levelId) const;
  static bool IsUnlocked(const Level& row);
  // The tile levels still to play before a locked level opens; at least one.
  static int TileLevelsToOpen(const Level& row);

  // ---- rewards
  static int TierCount(const Level& row);
  static int ClaimedCount(const LevelInfoPtr& record);
  // The two items that one claim pays now: the sums of the amount lists while a tier is unclaimed, else 0.
  std::vector<LevelReward> RewardsOfClaim(const Level& row, const LevelInfoPtr& record) const;
  // Counts the leave, records the tier when one is unclaimed, and pays `rewards`.
  void ClaimRewards(const Level& row, const LevelInfoPtr& record, const std::vector<LevelReward>& rewards,
                    int completion);

  // ---- entering
  void EnterAsmrGame(int levelId);
  void EnterAsmrGame(RowPtr<Level> row);
  bool LeaveAsmr = false;

  // ---- sound
  void PlayMusic(std::string_view name);
  // Reads and decodes the music on another thread, so that playing it later finds it ready.
  void PreloadMusic(std::string_view name);
  void PlayCommonSound(std::string_view name, bool loop);
  void PlaySound(const Level& row, std::string_view name, bool loop);
  void StopPlaySound(std::string_view name);
  void PauseSound(std::string_view name);
  void ResumeSound(std::string_view name);
  void StopAndClearAllSound();
  bool IsSoundPlaying(std::string_view name) const;

  // ---- video
  static std::string VideoKey(const Level& row, std::string_view videoName, bool useSD);
  static std::string VideoFile(const Level& row, std::string_view videoName, bool useSD);
  // The file to play; written out from the packed video the first time. Empty for an empty or unsafe name, or a
  // video that is missing.
  std::string GetVideoURL(const Level& row, std::string_view videoName, bool useSD);
  bool LoadedVideoURL(const Level& row, std::string_view videoName, bool useSD) const;
  Routine PreLoadVideoURL(RowPtr<Level> row, std::string videoName, bool useSD);
  Routine PreLoadVideo(RowPtr<Level> row);
  void UnloadVideoURL();

  // ---- content
  static std::vector<std::string> GetBaseAssets();
  static std::vector<std::string> GetLevelAssets(int resLevelId);
  static bool CanOfflineEnterLevel(int resLevelId) { return resLevelId == 1 || resLevelId == 101; }
  std::vector<ResBundleInfoPtr> GetLevelNeedDownloadAssets(int resLevelId) const;
  DownloadState GetLevelNeedDownloadAssetsState(int resLevelId) const;
  void InitDownloadState(int resLevelId, int state, std::vector<ResBundleInfoPtr> list);
  void SetDownloadState(int resLevelId, int state);
  int GetDownloadState(int resLevelId) const;
  void RemoveDownloadState(int resLevelId) { DownloadInfo.erase(resLevelId); }
  std::vector<ResBundleInfoPtr> GetDownloadResList(int resLevelId) const;
  void ClearDownloadState();
  void CheckVersionFiles(std::function<void()> succ, std::function<void()> fail);

  std::map<int, DownloadStateEntry> DownloadInfo;

  // ---- for the debug tools
  void DebugUnlockAllLevel();
  void DebugOverInstallClearVersion();

 private:
  static int GetIdOf(const LevelInfoPtr& record);
  StorageASMR& Profile() const;
  int PlayedLevelCount() const;
  void Remember(std::string_view name, int audioId);

  std::shared_ptr<ASMRLevel> _asmr_Level;
  std::map<std::string, int, std::less<>> _soundDic;
  std::map<std::string, std::string, std::less<>> _videoURLMap;
};

}  // namespace velmora::ASMR
