#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/dynamic/dynamic_download_manager.h"
#include "framework/core/singleton.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"

namespace velmora {

class StorageActivity;
class StorageGoldenHatter;
class StorageStarChest_TM;
namespace Rc {
struct StarChest;
struct TMStore;
struct WeeklyChallenge;
struct WeeklyChallengeReward;
struct YellowHat;
}  // namespace Rc

// The triple-match mode's model: the player's main level, the level and layout to play, the config rows its screens
// ask for, and the way into and out of its lobby and levels.
class RcModel : public Singleton<RcModel> {
 public:
  static constexpr std::string_view kTaskTriggerName = "MatchPop";
  static constexpr std::string_view kWinInterstitialPlacement =
      "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_TM_WIN_NEXTLEVEL";
  static constexpr std::string_view kFailInterstitialPlacement =
      "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_TM_FAIL_BACKTO_MAIN";
  static constexpr std::string_view kSoundFolder = "ZoderurAzedozo/RcMain/Audio/Sound/";
  static constexpr std::string_view kBannerPlacement = "TMatch";

  // The mode's resource ids.
  enum ResourceIds : int {
    kTMCash = 50001,
    kTMTicket = 50002,
    kTMStar = 50003,
    kMagnet = 50010,
    kBroom = 50011,
    kWindmill = 50012,
    kFrozen = 50013,
    kLighting = 50014,
    kClock = 50015,
    kTMTicketInfinity = 50029,
  };

  void Init();
  void Release();
  bool IsInit() const { return _isInit; }

  // Progress.
  static StorageActivity& StorageTMatch();
  // From 1; a stored level below 1 is mended to 1.
  int GetMainLevel();
  // After a won main level: on to the next, with no failures.
  void MainLevelFinish();

  // A generated level: its row and its two layouts. The easier one is absent for a special layout that names none.
  struct TMatchDynamicCfg {
    static constexpr int TMatchDynamicNormalLayoutId = Rc::LayoutRc::kDynamicNormalId;
    static constexpr int TMatchDynamicEasierLayoutId = Rc::LayoutRc::kDynamicEasierId;

    RowPtr<Rc::LayoutRc> EasierLayoutRc;
    RowPtr<Rc::Level> Level;
    RowPtr<Rc::LayoutRc> NormalLayoutRc;

    // Kept in the preferences under the names it was first written with.
    template <class Builder>
    static void DescribeFields(Builder fields) {
      fields.Add("EasyerLayoutRc", &TMatchDynamicCfg::EasierLayoutRc);
      fields.Add("Level", &TMatchDynamicCfg::Level);
      fields.Add("NormalLayoutRc", &TMatchDynamicCfg::NormalLayoutRc);
    }
  };
  // A generated level's planned difficulty, by the number that the preferences and the layout rows keep.
  enum class RcDifficulty : int { Normal = 1, Hard = 2, Demon = 3 };
  enum class ItemColor : int { None, Red, Purple, White, Orange, Yellow, Green, Brown, Blue, Black, Pink };

  // Keys of the generated levels in the preferences; {0} is the level.
  static constexpr std::string_view TMatchCacheKeyDynamicCfg = "TMacthCacheDynamicCfg{0}";
  static constexpr std::string_view TMatchCacheKeyDynamicN = "TMatchCacheKeyDynamicN{0}";
  static constexpr std::string_view TMatchCacheKeyPreDifficult = "TMatchCacheKeyPreDifficult";
  static constexpr std::string_view TMatchCacheKeyDynamicSpecialIndex = "TMacthCacheKeyDynamicSpecialIndex";

  // The player's level user group; 300 without a mapping.
  int GetGroupId() const;
  static RowPtr<Rc::ItemRc> GetItem(int id);
  static ItemColor GetItemColor(const Rc::ItemRc& item);
  // The designed row of the player's group, or a generated one.
  RowPtr<Rc::Level> GetLevel(int levelId);
  // Null for none.
  RowPtr<Rc::LayoutRc> GetLayout(int level, int layoutId);
  int GetDifficulty(int levelId);
  // The layout that starting the level now plays: the easier one from ReduceGradeThreshold failures on. When the chosen
  // one does not exist the row's other layout; null when neither does.
  RowPtr<Rc::LayoutRc> ChooseLayout(int levelId);

  // Whether the layout of that id holds together against the item rows. Each fault is logged, and added to `faults`
  // when given.
  static bool CheckLayoutValid(const Rows<Rc::LayoutRc>& layouts, const Rows<Rc::ItemRc>& items, int layoutId,
                               std::vector<std::string>* faults = nullptr);

  // A level past the designed ones, from memory, from what an earlier run stored, or generated now and stored until
  // the level is won. Null when no design band covers the level.
  const TMatchDynamicCfg* GetDynamicCfg(int level);
  // Whether the level has no designed row for the player's group, and is generated.
  bool isDynamicCfg(int level) const;
  // Forgets the stored config of a won level; this run keeps its copy.
  void DeleteDynamicCfgCache(int level);

  // Entry and exit.
  void EnterMatchLobby() { EnterMatchLobbyFsm(false); }
  void EnterMatchLobbyFsm(bool force);
  void ExitMatchLobby() { IsTMatchLeave = true; }
  // False, and nothing starts, when the level has no layout to play.
  bool EnterMatchGame() { return EnterMatchGameFsm(false); }
  bool EnterMatchGameFsm(bool force);
  static std::string GetFailReasonDes(unsigned failReason);

  // Config lookups; null for none.
  RowPtr<Rc::Revive> GetRevive(int type, int times);
  int GetTicketNumToStart();
  int WeeklyChallengeUnlcok();
  bool GoldenHatterUnlock();
  // The lobby's store, chests, weekly challenge and golden hatter, as their own tables answer.
  static RowPtr<Rc::TMStore> GetShopCfgById(int id);
  static RowPtr<Rc::TMStore> GetShopCfgByShopId(int shopId);
  // The star chest of that turn, the rows taken in a cycle; null when there are none.
  static RowPtr<Rc::StarChest> GetStarChestReward(int curIndex);
  static StorageStarChest_TM& StarChestTMData();
  static RowPtr<Rc::WeeklyChallenge> GetWeeklyChallenge(int weekId);
  static Rows<Rc::WeeklyChallengeReward> GetWeeklyChallengeRewards(int weekId);
  static int GetSuitableWeekId(int64_t serverMilliseconds);
  static StorageGoldenHatter& YellowHatData();
  static RowPtr<Rc::YellowHat> GetYellowHatByTimes(int times);

  // Boost ids, found in the item catalogue.
  void InitBoost();
  static int GetAdPos(int id);
  static bool IsHaveResourceId(int id);

  // The mode's sound of that name, once or looped; -1 when the clip is missing.
  int PlaySound(std::string_view soundName, bool loop = false);
  // Plays the clip at that path as music, looped, at full volume; false when it is missing.
  static bool PlayLevelMusic(std::string_view path);
  void PlayBtnTap() { PlaySound("sfx_button_m"); }

  static std::vector<std::string> GetBaseAssets();
  // The mode's downloads, and how far they are in NeedDownLoadProgress.
  DownloadState CheckProgressCount();
  float NeedDownLoadProgress = 0;

  // The room the mode's screens keep free at the bottom for the banner, in the UI root's units; 0 with no banner.
  float GetAdaptiveBannerHeight();

  // Plays the placement's interstitial when the settings and the ad layer allow it.
  void TryInterstitial(std::string_view placement);

  int InnerBoostMagnetItemId = 0, InnerBoostBroomItemId = 0, InnerBoostWindmillItemId = 0, InnerBoostFrozenItemId = 0;
  int OuterBoostLightingItemId = 0, OuterBoostClockItemId = 0;
  bool EnterGameIsUnlimitedState = false;
  // True outside the mode's lobby.
  bool IsTMatchLeave = true;

 private:
  std::optional<TMatchDynamicCfg> CachedDynamicCfg(int level);
  TMatchDynamicCfg GenerateDynamicCfg(int level, const Rc::LayoutDesign& design);

  std::map<int, TMatchDynamicCfg> dynamicCfgs;
  ResBundleInfoPtr _tMatchResBundle;
  bool _isInit = false;
};

}  // namespace velmora
