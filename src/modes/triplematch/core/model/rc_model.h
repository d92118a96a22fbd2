#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"

namespace velmora {

class StorageActivity;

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

  // The player's level user group; 300 without a mapping.
  int GetGroupId() const;
  // The designed row of the player's group, or a generated one.
  RowPtr<Rc::Level> GetLevel(int levelId);
  // Null for none.
  RowPtr<Rc::LayoutRc> GetLayout(int level, int layoutId);
  int GetDifficulty(int levelId);
  // The layout that starting the level now plays: the easier one from ReduceGradeThreshold failures on. When the chosen
  // one does not exist the row's other layout; null when neither does.
  RowPtr<Rc::LayoutRc> ChooseLayout(int levelId);

  // What is wrong with a layout row, one line each; empty when it holds together.
  static std::vector<std::string> CheckLayoutValid(const Rc::LayoutRc& layout);

  // Generated levels of this run, by main level.
  void SetDynamicCfg(int level, RowPtr<Rc::Level> row, RowPtr<Rc::LayoutRc> normal, RowPtr<Rc::LayoutRc> easier);
  bool isDynamicCfg(int level) const { return dynamicCfgs.contains(level); }
  void DeleteDynamicCfgCache(int level) { dynamicCfgs.erase(level); }

  // Entry and exit.
  void EnterMatchLobby() { EnterMatchLobbyFsm(false); }
  void EnterMatchLobbyFsm(bool force);
  void ExitMatchLobby() { IsTMatchLeave = true; }
  // False, and nothing starts, when the level has no layout to play.
  bool EnterMatchGame() { return EnterMatchGameFsm(false); }
  bool EnterMatchGameFsm(bool force);
  void ExitMatchGame(std::shared_ptr<FsmParamRcLob> param, bool IsSuccess, unsigned failReason);
  static std::string GetFailReasonDes(unsigned failReason);

  // Config lookups; null for none.
  RowPtr<Rc::Revive> GetRevive(int type, int times);
  int GetTicketNumToStart();
  int WeeklyChallengeUnlcok();
  bool GoldenHatterUnlock();

  // Boost ids, found in the item catalogue.
  void InitBoost();
  static int GetAdPos(int id);
  static bool IsHaveResourceId(int id);

  // -1 when the clip is missing.
  int PlaySound(std::string_view soundName, bool loop = false);
  void PlayBtnTap() { PlaySound("sfx_button_m"); }

  static std::vector<std::string> GetBaseAssets();

  // Plays the placement's interstitial when the settings and the ad layer allow it.
  void TryInterstitial(std::string_view placement);

  int InnerBoostMagnetItemId = 0, InnerBoostBroomItemId = 0, InnerBoostWindmillItemId = 0, InnerBoostFrozenItemId = 0;
  int OuterBoostLightingItemId = 0, OuterBoostClockItemId = 0;
  bool EnterGameIsUnlimitedState = false;
  // True outside the mode's lobby.
  bool IsTMatchLeave = true;

 private:
  struct DynamicCfg {
    RowPtr<Rc::Level> level;
    RowPtr<Rc::LayoutRc> normal, easier;
  };
  std::map<int, DynamicCfg> dynamicCfgs;
  bool _isInit = false;
};

}  // namespace velmora
