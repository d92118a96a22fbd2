#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_enums.h"
#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "engine/routines/routine.h"
#include "framework/core/singleton.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/rank/rank_config.h"
#include "proto/bi.enums.h"

namespace velmora {

class Layout;
class M3Item;
class StorageRankData;
class StorageRankPlayerData;

// The collection rank: for a contest of its own length from joining, each triple of the contest's colour earns the
// level points that a win keeps, against robots that step on a schedule drawn at joining and partly follow the
// player's pace. The final place, or else the highest score reached, pays a reward.
class ActivityRankManager : public ActivityEntityBase, public Singleton<ActivityRankManager> {
 public:
  static constexpr char kType[] = "OPS_EVENT_TYPE_RANK";
  static constexpr char kEntry[] = "UI/Activities/Rank/ButtonRanking";

  std::string Guid() const override { return kType; }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  std::string ActiveActivityGuid() override;
  void LevelComplete() override;

  // Made for the activity id on first use; a new id drops every record of earlier contests.
  StorageRankData& RankDataStorange();
  bool IsRankEnable();
  bool IsInRankPk();
  // Seconds left of the player's contest; marks it over once its time has passed.
  int GetRankCoolTime();
  void UpdateData() { UpdateNpcScore(); }
  void OpenRankUI();
  bool CanShowUI();
  bool CanShowFinishOrReward();
  void JoinRank();
  // Credits the join's unlimited lives, with the join, so that nothing on the screen can cost them.
  void GiveInfinityEnergy();
  // The window that shows them once the invitation has closed, which leaves the wallet as it is.
  void ShowInfinityEnergy();
  void CheckOrPopupHelp();
  // Settles the contest and pays what it earned; shows the level's reward window when asked.
  ResList TryRewardRankBox(bool showReward);
  ResList GetResDatas();
  ResList GetResDatas(const StorageRankPlayerData& row) const;

  bool CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& items);
  int GetCollectScore();
  bool ShowGameFailedUI(QuitEnum quit);
  std::shared_ptr<Layout> GetTileCollectFlyEffect();
  Routine ActivityCollect(Action<> finishCall);

  // The windows of the contest's colour.
  std::string RankFirstUI() const { return PathOf("/UIPopupRankingFirst", "UIPopupRankingFirst"); }
  std::string RankMainUI() const { return PathOf("/UIPopupRankingMain", "UIPopupRankingMain"); }
  std::string RankHelpUI() const { return PathOf("/UIRankingHelp", "UIRankingHelp"); }
  std::string RankFailUI() const { return PathOf("/UIRankingFailed", "UIRankingFailed"); }
  std::string RankListItem() const { return PathOf("/UIRankingItem", "UIRankingItem"); }
  std::string CollectFlyEffect() const { return PathOf("/FlyGameScore", "FlyGameScore"); }

  RowPtr<Rank::RankCommon> CurrentCommon() const { return _curRankCommon; }
  RowPtr<Rank::RankTileColor> CurrentColor() const { return _rankColor; }
  const Rows<Rank::RankNpc>& NpcDatas() const { return _npcDatas; }

  // The robots and the board.
  void InitNpc();
  static std::vector<uint64_t> CulAddTime(uint64_t beginTime, uint64_t endTime, uint64_t changeTimes,
                                          uint64_t intervals);
  void UpdateNpcScore();
  static uint64_t NPCAddScore(int limitLow, int limitTop, float speed, float atten);
  void UpdateRankData();
  std::shared_ptr<StorageRankPlayerData> GetPlayer(int npcId);
  void AddScore(int points);

  // For the debug tools.
  void ClearData();
  void AddScoreToMyself(int score);
  void ClearRankEndState();
  void ResetRankPk(int seconds);
  void AddNpcScore(int npcId, int score);
  void ClearNpcScore(int npcId);
  std::string ShowEndNpcScore();

  uint64_t CollectScore() const { return _collectScore; }

 private:
  std::string PathOf(std::string_view suffix, std::string_view name) const;
  void InitReward();
  void InitCollectData();
  void InitUI();
  void SaveRankCommon();
  void ReadLocalData();
  int64_t Remaining();
  bool IsOpenForPlayer();
  void SendOpsEvent(CommonOpsEventAction action, std::vector<std::string> parameters = {});

  std::shared_ptr<Layout> _rankFlyEffect;
  uint64_t _collectScore = 0;
  RowPtr<Rank::ActivityConfig> _activityConfig;
  RowPtr<Rank::RankCommon> _curRankCommon;
  RowPtr<Rank::RankTileColor> _rankColor;
  Rows<Rank::RankNpc> _npcDatas;
  std::map<int, int> _collectDict;
  // Ascending by place, and descending by score.
  Rows<Rank::RankReward> _rankRewards, _scoreRewards;
};

}  // namespace velmora
