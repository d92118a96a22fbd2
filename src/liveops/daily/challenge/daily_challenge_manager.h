#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configs/rows/challenge_rows.h"
#include "engine/render/sprite.h"
#include "framework/core/manager.h"
#include "framework/settings/reward_records.h"
#include "liveops/core/calendar/challenge_days.h"

namespace velmora {

class DailyChallengeGroupData;
class StorageDailyChallenge;

// The calendar of daily challenges: one special level a day, a month's picture uncovered piece by piece and a box a
// day. It knows which month and day are shown and which level is played, pays the wins, and keeps its marks in the
// profile. Players have it switched off; a tester's build switches it on (TesterSettings). It lives as long as a start
// of the game, and reads its dates and tables when the start first asks for it.
class DailyChallengeManager : public Manager<DailyChallengeManager> {
 public:
  // "UIDailySelectRefresh" on the UI dispatcher, whenever the chosen day changes.
  static constexpr char kSelectRefresh[] = "UIDailySelectRefresh";
  static constexpr int kNoSelection = -1;

  // The switch.
  bool IsDailyChallengeEnable() const;
  // Else it shows the locked tip.
  bool CheckCanOpenUI() const;
  int UnlockLevel() const { return _unlockLevel; }
  std::string LockedTipsInfo() const;

  bool IsPassChallengeLevel(int challengeId) const;
  bool IsPassChallengeLevel(const TableDailyChallengeConfig* row) const;
  bool IsChallengeBoxRewarded(int challengeId) const;
  bool IsChallengeBoxRewarded(const TableDailyChallengeConfig* row) const;
  bool IsLevelTaday(int challengeId) const { return Position(challengeId) == ChallengeDays::Position::Today; }
  bool IsLevelMiss(int challengeId) const { return Position(challengeId) == ChallengeDays::Position::Missed; }
  bool IsLevelLock(int challengeId) const { return Position(challengeId) == ChallengeDays::Position::Locked; }
  bool IsSelected(const TableDailyChallengeConfig& row) const { return row.id == CurChallengeId; }
  // The month has begun.
  bool IsGroupActive(int groupId) const { return CurDayGroupId >= groupId; }
  // The month at that place of the calendar lies before today's.
  bool IsDateTimeLess(int groupIndex) const;
  bool IsFinishUnlock(int groupId) const;
  // A day that was bought with coins.
  bool IsBought(int challengeId) const;
  // The coins that open a missed day: none for a setting that is missing, empty, or no whole number from 0 up.
  static std::optional<int> MissedDayPrice(std::string_view setting);
  std::optional<int> MissedDayPrice() const;

  int GetCurDayCoin() const { return _pay.curDayCoins; }
  int GetCurDayKeys() const { return _pay.curDayKeys; }
  int GetWinCoin() const { return _pay.Coins(CurChallengeId == CurDayChallengeId); }
  int GetWinKeys() const { return _pay.Keys(CurChallengeId == CurDayChallengeId); }
  std::vector<Proceeds> GetCurChallengeBoxRewards() const;
  bool IsCanPopUI() const;
  SpritePtr GetNodeIcon(int challengeId) const;

  std::string GetLevelInfoStr(int challengeId) const { return ChallengeDays::LevelLabel(challengeId); }
  std::string GetLevelIdString() const { return GetLevelInfoStr(CurChallengeId); }
  std::string GetGroupTitle(int groupId) const { return ChallengeDays::MonthTitle(groupId); }
  std::string GetComingSonAtlas() const;

  void UpdateCurDateTime(bool isGroupUpdate);
  void InitDefaultSelect(const DailyChallengeGroupData* group);
  void SetSelectGroup(int groupId, bool needUpdate);
  void SetCurDayChallenge(int groupId);
  void SetSelect(int challengeId);
  void ClearSelect() { CurChallengeId = kNoSelection; }
  void UpdateOpenBoxState();
  void OpenRewardBoxInGame(std::vector<Proceeds>& rewards);
  void RecordCurDayPopState();
  void SetPassDayCoinBuy(int challengeId);

  // Each heeds only a challenge level.
  void BeginPlayLevel(int levelId);
  void LevelFail();
  void LevelComplete();

  void DebugReset();
  void DebugResetLevel();
  void DebugResetBoxState();
  // Opens the calendar on the month shown, replaying the piece of a finished day.
  void DebugPlayUnlock();

  // Reads the dates and the tables afresh, as a new run would.
  void Reload();

  int CurDay = 0;
  int CurDayGroupId = 0;
  int CurDayChallengeId = 0;
  int CurGroupId = 0;
  int CurChallengeId = kNoSelection;
  int CurLevelId = 0;
  RowPtr<TableDailyChallengeConfig> ChallengeConfig;

  static StorageDailyChallenge& Record();

 protected:
  void InitImmediately() override { Reload(); }

 private:
  ChallengeDays::Position Position(int challengeId) const {
    return ChallengeDays::PositionOf(challengeId, CurDayChallengeId);
  }
  bool IsFinished(const TableDailyChallengeConfig& row) const;
  void Select(int challengeId) { CurChallengeId = challengeId; }
  void TakeSelectedRow();
  void InitUnlockLevel();
  static bool IsChallengeLevel();

  int _unlockLevel = 10;
  int _oldUnlockLevel = 10;
  int _newUnlockLevel = 15;
  ChallengeDays::Pay _pay;
};

}  // namespace velmora
