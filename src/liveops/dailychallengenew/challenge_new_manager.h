#pragma once

#include <string>
#include <vector>

#include "configs/rows/level_rows.h"
#include "engine/core/args.h"
#include "engine/core/ordered_map.h"
#include "engine/timing/date_time.h"
#include "framework/core/singleton.h"
#include "game/tile/progress/ports.h"
#include "liveops/core/calendar/challenge_days.h"
#include "liveops/dailychallengenew/challenge_new_config.h"

namespace velmora {

class StorageDailyChallengeNewActivity;

// The calendar of daily levels by the UTC date of the server's clock: today's level pays the most, a missed day is
// bought for coins or a video, a future day waits, and a month's won days open its four boxes. It reads its tables
// once, as it is first asked.
class ActivityDailyChallengeNewManager : public Singleton<ActivityDailyChallengeNewManager>,
                                         public NewChallengeLevelsPort {
 public:
  static constexpr auto UIHomeBtn = "UI/Activities/DailyChallengeNew/Prefabs/DailyChallengeNewInlet";
  static constexpr auto MainUI = "UI/Activities/DailyChallengeNew/Prefabs/DailyChallengeNewMain";
  static constexpr auto CollectUI = "UI/Activities/DailyChallengeNew/Prefabs/DailyChallengeNewCollect";
  static constexpr auto kRvPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_CALENDAR_PLAY_MISS_LEVEL";
  static constexpr int kMissedDayPrice = 30;

  ActivityDailyChallengeNewManager();
  // Reads its settings and tables again, as at its creation.
  void Reload();

  static StorageDailyChallengeNewActivity& DailyChallengeNewStorange();

  // The level flow.
  int CurLevelId() const override { return curLevelId; }
  RowPtr<TableLevelConfig> GetLevelConfig(int levelId) const override;
  RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout, int difficultyLevel, int adjustLevel) const override;
  std::string GetLevelIdString() const override { return GetLevelInfoStr(CurSelectDate); }
  int GetWinCoin() const override { return _pay.Coins(IsLevelTaday(CurSelectDate)); }
  int GetWinKeys() const override { return _pay.Keys(IsLevelTaday(CurSelectDate)); }
  void LevelComplete() override;
  void LevelFail() {}

  // The lobby and the windows.
  // Also false while its days are unreadable.
  bool IsEnable() const;
  // The calendar's step on the way home; true when it opened the calendar.
  bool CanShowUI();
  void OpenMainUI(bool isPopUp) { TryOpenMainUI(isPopUp); }
  // True when the window opened: the scene may not allow it.
  bool TryOpenMainUI(bool isPopUp);
  // Opens the calendar or its box window; true when it opened. The calendar lives as long as the process and a window
  // manager only as long as a start of the game, so each opening makes the two windows known to the present one.
  static bool OpenWindow(const char* path, bool isPopUp, const Args& args = {});

  // None when neither the month nor the last configured one has days.
  const std::vector<RowPtr<ChallengeNew::LevelDate>>* GetMonthLevelDates(int monthKey) const;
  // Within the days configured: a clock before the first, as a phone's gone back to 1970 shows offline, opens the
  // first month, whose days have not come, rather than the last month's days under the name of its own.
  DateTime GetDateTime(DateTime date) const {
    if (date < _minDateTime) return _minDateTime;
    return date < _maxDateTime ? date : _maxDateTime;
  }
  RowPtr<ChallengeNew::LevelDate> GetLevelDate(int dayKey) const;
  int GetLevelId(int dayKey) const;
  std::vector<int> GetSliderNodes(int dayKey) const;
  std::vector<int> GetSliderRewards(int dayKey) const;
  RowPtr<ChallengeNew::RewardsDaily> GetReward(int rewardId) const { return _rewardsDaily.ValueOr(rewardId); }
  RowPtr<ChallengeNew::ActivityConfig> GetActivityConfig(int id) const { return _activityCfgDict.ValueOr(id); }
  // Today by the server's clock, in UTC.
  static DateTime NowDate();
  static int TodayKey() { return ChallengeDays::DayKey(NowDate()); }
  bool IsLevelTaday(int dayKey) const { return dayKey == TodayKey(); }
  bool IsLevelMiss(int dayKey) const { return dayKey < TodayKey(); }
  bool IsLevelLock(int dayKey) const { return dayKey > TodayKey(); }
  bool IsPassChallengeLevel(int dayKey) const;
  int MonthFinishDateCount(int monthKey) const;
  void SetPassDayCoinBuy(int dayKey);
  bool GetPassDayCoinBuy(int dayKey) const;
  std::string GetLevelInfoStr(int dayKey) const { return ChallengeDays::LevelLabel(dayKey); }
  std::string GetGroupTitle() const;
  int MinKey() const { return _minKey; }
  int MaxKey() const { return _maxKey; }

  // Analytics.
  void BIOnClicIcon() const;
  void BIPopPanel() const;
  void BIGetReward(int rewardId) const;
  void BIEnterLevel() const;

  // For testers.
  void VictorLevel(int month, int day);
  void DebugClearData();

  // The day chosen in the calendar, which a started level belongs to; 0 for none.
  int CurSelectDate = 0;
  // The level of the day being started.
  int curLevelId = 0;
  bool curLevelComplete = false;

 private:
  static void KnowWindows();
  void ReadPay();
  void IndexModule();
  void LoadTables();

  OrderedMap<int, std::vector<RowPtr<ChallengeNew::LevelDate>>> _LevelDateDic;
  int _minKey = 2147483647;
  int _maxKey = 0;
  DateTime _minDateTime;
  DateTime _maxDateTime;
  OrderedMap<int, RowPtr<ChallengeNew::ActivityConfig>> _activityCfgDict;
  OrderedMap<int, RowPtr<ChallengeNew::RewardsDaily>> _rewardsDaily;
  RowPtr<ChallengeNew::ActivityConfig> _curActivity;
  ChallengeDays::Pay _pay;
  OrderedMap<int, RowPtr<TableLevelConfig>> _challengeLevelDict;
  // Sorted by difficulty as it is first asked, and kept so.
  mutable OrderedMap<int, Rows<TableDynamicDifficulty>> _challengeDifficultyDict;
};

}  // namespace velmora
