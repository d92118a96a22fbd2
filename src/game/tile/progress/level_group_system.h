#pragma once

#include <set>
#include <string>

#include "configs/levels/level_group_data.h"
#include "framework/core/sub_system.h"

namespace velmora {

class BaseEvent;

// Decides which normal level comes next, and keeps the record of the player's progress. A level number names a group,
// and each group remembers how far the player has come in it. How the player fares can insert a jump group, which
// stands in for the track from the next win on.
class LevelGroupSystem : public GlobalSystem<LevelGroupSystem> {
 public:
  static constexpr int MAX_SAVED_RESULT_NUM = 10;

  // After the level tables are loaded.
  void Init();

  // The number of the level to play, from 1.
  int GetCurLevelCountIdx() const { return GetPassedLevelCount() + 1; }
  // 0 before the profile is loaded.
  int GetPassedLevelCount() const;
  std::string GetLevelCountText() const { return std::to_string(GetCurLevelCountIdx()); }
  // Whether that level has been passed.
  bool ArriveLevel(int levelNumber) const { return levelNumber < GetCurLevelCountIdx(); }
  bool IsReachLevelMax() const;
  // Whether a coin or key level comes before the next numbered one.
  bool IsBonusLevel() const;

  // 0 when the tables have none.
  int GetCurLevelID();
  int GetReachLimitLevel() const;
  int CurrentLevelGroup() const;
  LevelGroupEnum CurrentLevelGroupType() const;

  bool IsChestLevel() const;
  bool IsStageChestLevel() const;
  bool CanGetLevelChest() const;
  bool CanGetStageChest() const;

  void TapPlay();
  void BeginPlayLevel(int levelId);
  void LevelComplete();
  void LevelFail();
  void PlayerFail();
  // Marks the run as revived for coins.
  void DoResurrect() { _levelResurrect = true; }
  void ResetLevelParam() { _levelResurrect = false; }

  int GetLevelFailCount(int levelId) const;
  // How much easier a player who has been away should have it.
  int GetGlobalReduceDiffLevel() const;

  // Writes the record of progress as a player who has just won each level before `levelNumber` would have it, and
  // reads it again as a loaded profile is read. What brings a fresh game to a level, on any build, goes this way.
  void SetProgressTo(int levelNumber);
  // The same from the tester's tools; does nothing in a release build.
  void DebugJumpLevel(int levelNumber);
  void DebugSetLevelRecordNew();

  bool IsCanJumpLevelGroup = true;
  // The last failure was the player's first ever.
  bool IsFirstFailed = false;

 private:
  int GetCurLevelInLevelGroup(int groupId);
  int FirstFreshLevel(const LevelGroupData& group, int position) const;
  bool IsExistDuplicateLayoutInLevel(int levelId) const;
  void SavePassLevelLayout(const TableLevelConfig* level);
  void RebuildRecentLayouts();

  void PassNumberedLevel(int levelId);
  void SaveLevelRet(int levelId, bool won);
  void CheckLevelFirstPassCond();
  void InsertLevelGroup(LevelGroupEnum reason);
  void OnPurchasePaid(const BaseEvent& event);

  int _checkDuplicateBeforeLevel = 5;
  std::set<int> _recentLayouts;
  bool _inited = false;
  bool _levelResurrect = false;
};

}  // namespace velmora
