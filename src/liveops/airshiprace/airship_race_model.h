#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class StorageAirshipRaceActivity;
class StorageAirshipRaceRoleInfo;

// The settings the race reads, from its sheets. Durations are seconds.
struct AirshipRaceSettings {
  struct Robot {
    int npcRank = 0;
    // Step tables with their weights: the round's first move, after a move forward, after standing still.
    std::vector<int> race, raceWeight, race2, raceWeight2, race3, raceWeight3;
  };
  struct Reward {
    int rewardGroupId = 0;
    int rewardLevel = 0;
    std::vector<int> rewardIds, nums;
  };

  int playChance = 0;
  // The robot period; 300 without a row.
  int rankTime = 300;
  std::vector<int> rewardGroupIds;
  // The robots of the activity's group, in sheet order.
  std::vector<Robot> robots;
  std::vector<Reward> rewards;
  std::vector<std::string> names;
};

enum class AirshipRoundState { None = 0, Prepare = 1, Start = 2, End = 3 };
enum class AirshipPopView {
  None = 0,
  LockLv = 1,
  RoundPrepare = 2,
  RoundStart = 3,
  RoundEnd = 4,
  RoundFail = 5,
  MainUI = 6
};

// Five airships, the player and four robots, race over 10 positions. The player's normal wins move it one position;
// each robot moves twice per period: at a second drawn as the period begins and on its last second, by a step drawn
// from the table of what it did last. A round ends once the player arrives among the first three or three have
// arrived; a top-3 place pays its row. After an absence the robots catch up on the time missed.
//
// Times are server milliseconds. Draws use the shared generator, reseeded from the frame number as the robots move,
// so a run repeats.
class AirshipRaceModel {
 public:
  static constexpr int kMax = 10;
  static constexpr int kRoles = 5;
  static constexpr char kMe[] = "You";

  class BotTimer {
   public:
    BotTimer(int id, const AirshipRaceSettings::Robot* robot) : id(id), robot(robot) {}
    void ResetWeights(int situation);
    int GetForwardStep(int64_t frame);

    int id;
    const AirshipRaceSettings::Robot* robot;
    std::vector<int> timer;
    std::vector<int> steps, weights;
    int max = 0;

   private:
    // The table loaded last, which the next move of the same situation reuses.
    const AirshipRaceSettings::Robot* loadedRobot = nullptr;
    int loadedSituation = 0;
  };

  // `record` finds the race's record at each use: taking the server's copy of the profile puts new records in place
  // of the old ones while the race runs on. `frame` gives the engine's frame number, which seeds the robots' draws.
  AirshipRaceModel(std::function<StorageAirshipRaceActivity&()> record, const AirshipRaceSettings& settings,
                   std::function<int64_t()> frame);

  StorageAirshipRaceActivity& record() { return _record(); }
  AirshipRoundState RoundState() const;
  int MaxCd() const { return _settings.rankTime; }
  const std::vector<BotTimer>& botTimers() const { return _botTimers; }
  float cd() const { return _cd; }

  // Builds the roles and the robots' timers, then catches up on the time since the saved period's end. `activityStart`
  // and `activityEnd` are the activity's times; `inReward` says its end has passed.
  void Build(int64_t now, int64_t activityStart, int64_t activityEnd, bool inReward);
  void InitRoleInfos();
  void ResetRoleInfos();
  void InitBotTimer();
  void ResetBotTimers(int64_t now);

  // False when the rounds are used up or one is prepared already.
  bool RoundReady(int64_t now);
  void SetRoundState(AirshipRoundState state, int64_t now);

  // A normal level won while the race is open: the win that starts a prepared round moves nobody. True when the
  // player moved.
  bool LevelComplete(int64_t now);

  // One frame of `deltaTime` seconds while the race is open; at most one second's tick per frame.
  void Update(float deltaTime, int64_t now);
  bool UpdateBotTimer();
  void MoveRobot(BotTimer& timer, StorageAirshipRaceRoleInfo& role);
  void CatchUp(int64_t now, int64_t activityStart, int64_t activityEnd, bool inReward);

  void UpdateRank();
  bool HaveTop3() const;
  // The round's end while open; in reward time any check ends it.
  void CheckRoundEnd(bool open, bool inReward, int64_t now);

  void CalculateRoundRewardGroupId();
  void CalculateRoundRewards();
  const AirshipRaceSettings::Reward* GetRewardByRank(int rank) const;

  // The player's reward, once: marks it collected and gives what its rank pays (nothing without a row).
  std::vector<std::pair<int, int>> ReceiveAwards();
  // What follows the race window, to run also when a collect paid nothing: nothing while the round still runs (the
  // window stays); else the race window closes and the pop window named opens (None: no pop window). `open` and
  // `inReward` are the activity's gates.
  std::optional<AirshipPopView> AnimEnd(bool open, bool inReward, int64_t now);

#ifdef VELMORA_DEV
  // The tester's panel. The player's position, kept within the course; arriving finishes it, then the ranks and the
  // round's end follow as after a win.
  void SetDebugPos(int pos, bool open, bool inReward, int64_t now);
  // Ends the round with the player on `youRank`: the robots take the other places at random, the first three stand
  // on the last position and the others somewhere on the way.
  void SetRoundEnd(int youRank, int64_t now);
  // Runs the round again from `roundStartAgo` and the catch-up from a quit `quitAgo` before now (milliseconds).
  void TestAdJustTime(int64_t roundStartAgo, int64_t quitAgo, int64_t now, int64_t activityStart, int64_t activityEnd,
                      bool inReward);
#endif

  std::shared_ptr<StorageAirshipRaceRoleInfo> Me() const;
  std::shared_ptr<StorageAirshipRaceRoleInfo> GetRoleInfo(int id) const;
  int Rank() const;

  AirshipPopView waitPopView = AirshipPopView::None;
  bool needPlayIconAnim = false;
  std::function<void()> onRankChange;

 private:
  const AirshipRaceSettings::Robot* GetRobotRaceByRank(int rank) const;
  void DrawIdentity(StorageAirshipRaceRoleInfo& role, int n, std::vector<std::string>& names,
                    std::vector<const AirshipRaceSettings::Robot*>& rows, bool reseed);
  void ResetTimer(BotTimer& timer);

  std::function<StorageAirshipRaceActivity&()> _record;
  const AirshipRaceSettings& _settings;
  std::function<int64_t()> _frame;
  std::vector<BotTimer> _botTimers;
  std::map<int, const AirshipRaceSettings::Reward*> _rewardMap;
  float _lastTime = 1;
  float _cd = 0;
  int _seedCount = 0;
};

}  // namespace velmora
