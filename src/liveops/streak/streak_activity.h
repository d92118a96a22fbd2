#pragma once

#include <string>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/streak/streak_ladder.h"

namespace velmora {

class UIWindow;
namespace Game {
struct EventData;
}

// The balloon and the seabed ladder.
extern const StreakLadderTraits kBalloonLadder;
extern const StreakLadderTraits kSeabedLadder;

// A ladder as a live activity: its times come from the server's list, its rules from StreakLadderRules. It arms each
// level as it is built, hears the level's result, puts its parts into the level's result windows and decides its
// popups on the way home.
class StreakLadderActivity : public ActivityEntityBase {
 public:
  explicit StreakLadderActivity(const StreakLadderTraits& traits);

  // The activity of those traits: one of the two ladders.
  static StreakLadderActivity& Of(const StreakLadderTraits& traits);

  const StreakLadderTraits& Traits() const { return _traits; }
  StreakLadderRules& Rules() { return _rules; }
  // The record of the current run, made on first use.
  StorageStreakBallonActivity& Storage() const;

  std::string Guid() const override { return std::string(_traits.activityType); }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  // Only while the ladder counts the level being chosen.
  std::string ActiveActivityGuid() override;
  void LevelComplete() override;
  void LevelFail(int quitType) override;
  void Release() override;

  // Normal, activity-collect and collect levels count; challenges and dungeons do not.
  bool IsValidLevel() const;
  // It was given the level in play.
  bool IsActiveInLevel() const;
  // On the way home: the join popup until the player has joined, then the ladder when a box is owed or it fell.
  bool CanShowUI();
  // Each answers whether it put its part into the window.
  bool ShowGameVictoryUI(UIWindow& window);
  bool ShowGameFailUI(UIWindow& window);
  void ReceiveReward(const ResList& rewards) const;

  void OpenMain(bool isPop);
  // `showType` 1 invites to the open ladder, 0 announces it.
  void OpenPop(bool isPop, int showType);
  // The rewards are paid already; `onClose` runs as the window closes.
  void OpenCollect(ResList rewards, Action<> onClose, int boxArt);

  void BIIcon() const;
  void BIJoin();
  void BIRewards(int layer) const;
  void BIIconPop(int sourceType) const;

  // For testers: forgets every run of this ladder.
  void ClearCache();

 private:
  void InitUI();
  void OnGameEnterEvt(const Game::EventData& evt);
  bool InWindow() { return IsActivityOpened() || IsActivityInReward(); }

  const StreakLadderTraits& _traits;
  StreakLadderRules _rules;
  bool _uiRegistered = false;
};

}  // namespace velmora
