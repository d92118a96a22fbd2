#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_enums.h"
#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "framework/events/sdk_events.h"
#include "liveops/bullseye/bullseye_config.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/config_hub/module_rows.h"

namespace velmora {

class StorageBullsEyeActivity;

// One place of the board.
struct BotInfo {
  // 0 for the player; a robot's saved key plus 1.
  int64_t Id = 0;
  // In per cent of the robots' curve.
  int Tier = 0;
  std::string Name;
  int64_t Score = 0;
  bool IsBot = true;
};

// The place and the multiplier that the entrance shows, with those that it showed last.
struct IconRefInfo {
  IconRefInfo(int rank, int rate) : Rank(rank), LastRank(rank), Rate(rate), LastRate(rate) {}

  void UpdateRankInfo(int rank);
  void UpdateRateInfo(int rate);
  void Reset();

  int Rank, LastRank, Rate, LastRate;
  // A counted win waits for the entrance's celebration.
  bool PlayingAnim = false;
  // The entrance; told of each change.
  static inline Action<bool> OnRefIconInfo;
};

// The bull's-eye contest: the first try of each step of the player's progress counts while it is open, and a win
// scores the streak's multiplier (1, 2, 4, 6, then 10), against robots whose scores grow with the square root of the
// contest's time and with the player's counted wins.
class ActivityBullsEyeManager : public ActivityEntityBase,
                                public Singleton<ActivityBullsEyeManager>,
                                private IEventHandler<ProfileReplacedEvent> {
 public:
  static constexpr char kType[] = "OPS_EVENT_TYPE_ACTIVITY_BULLS_EYE";
  static constexpr char UIHomeButton[] = "UI/Activities/BullsEye/Prefabs/ArcheryInlet";
  static constexpr char UIMainItem[] = "UI/Activities/BullsEye/Prefabs/ArcheryOtherItem";
  static constexpr char kFolder[] = "UI/Activities/BullsEye/Prefabs/";
  static constexpr int baseScore = 1;

  std::string Guid() const override { return kType; }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void LevelComplete() override;
  void LevelFail(int quitType) override;
  void Release() override;
  bool IsActivityOpened(bool hasLog = false) override;
  bool IsActivityInReward() override;

  StorageBullsEyeActivity& StorageBullsEye() const;
  int Rank() const { return _rank; }
  int Rate() const { return _rate; }
  int64_t Score() const;
  int PassCount() const;
  int TotalPassCount() const;
  bool IsJoinGame() const;
  const BotInfo* MyInfo() const { return _myIndex ? &_botInfos[*_myIndex] : nullptr; }
  // Sorted: position i is place i + 1.
  const std::vector<BotInfo>& GetBotInfos() const { return _botInfos; }
  RowPtr<BullsEye::Rewards> GetRewardByRank(int rank) const;
  std::optional<ResList> RewardsOfRank(int rank) const;
  // The player's place pays something: the final board's button claims it, else only confirms the end.
  bool HasRankReward() const;
  IconRefInfo* GetIconChangeInfo() { return _iconChangeInfo ? &*_iconChangeInfo : nullptr; }
  std::string GetLeftText();
  int GetThisLelveScore() const { return GetScore(GetRate(PassCount())); }
  static int GetRate(int count);
  static int GetScore(int rate) { return rate * baseScore; }

  bool IsUnLock() const;
  bool IsActive();
  bool CanShowTip();
  bool CanShowStartTip(int level);
  bool CanShowQuitTip();

  // The daily popup on the way home; true when it opened a window.
  bool PopUpUI();
  // Only in the lobby; true when it opened a window.
  bool TryOpenMainUI(bool isPopUp);
  void ShowReardsTip();
  void ReceiveAwards();
  bool CanShowQuitTipUI(QuitEnum quit, FailUIEnum failUI);

  void BIOnClicIcon();
  void BIActivityRank();

  // For the debug tools.
  void SetScore();
  void ClearPassLv();
  void ClearCache();
  void OpenMain();
  void OpenMain2();
  void OpenMain3();
  void OpenUIArcheryPopup();
  int DebugScore = 0;

  // Steps of the contest, for its tests and its benchmark.
  void CalBotsScore();
  void SortAndRank();
  void Update(float deltaTime);

 private:
  void InitUI();
  // A profile taken from the server brings records of its own: the board is built again from them.
  void OnNotify(const ProfileReplacedEvent& event) override;
  void InitActivityData();
  void InitCurConf();
  void InitConfigs();
  void InitModel();
  void CreateBots();
  void InstanceBotList();
  void CalculateRate();
  void CalculateScore();
  void OnLeveStart();
  void OnGameEnd(int level, bool isVictory);
  bool IsNomalLvele() const;
  RowPtr<BullsEye::Mapping> GetMapping();
  void BIJoinGame();
  void BIClaimRewards();
  void Open(std::string_view name, bool isPop, const Args& args = {}) const;

  uint64_t _lastCalScoreTime = 0;
  std::vector<BotInfo> _botInfos;
  std::optional<size_t> _myIndex;
  RowPtr<BullsEye::ActivityConfig> _curActivity;
  OrderedMap<int, RowPtr<BullsEye::ActivityConfig>> _activityCfgDict;
  KeptRows<void, BullsEye::Mapping> _mappings;
  OrderedMap<int, RowPtr<BullsEye::Rewards>> _rewardsMap;
  OrderedMap<int, RowPtr<BullsEye::RankNpcTier>> _tiersMap;
  OrderedMap<int, std::string> _nameMap;
  std::optional<IconRefInfo> _iconChangeInfo;
  // The activity id whose set-up holds: a new one is set up afresh.
  std::string _setUpFor;
  bool _canAddScore = false;
  int _rank = 1;
  int _rate = 1;
  bool _listening = false;
  bool _initTimer = false;
};

}  // namespace velmora
