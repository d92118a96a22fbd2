#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routines/routine.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/weekly_config.h"

namespace velmora {

class StorageWeeklyChallenge_TM;

// The debug tools' way to add collected items to the week as if a level had brought them.
struct RcWeeklyChaAddCoCotEvt : BaseEvent {
  static constexpr std::string_view kType = "WeeklyChellengeAddCollectCnt";
  explicit RcWeeklyChaAddCoCotEvt(int num) : BaseEvent(kType), Num(num) {}
  int Num;
};

// What the player's week stands at, read from the profile and the tables. It holds nothing of its own.
class TMatchWeeklyChallengeModel {
 public:
  // The collection buff: while it runs, levels scatter more of the week's item.
  static constexpr int kBuffItemId = 50304;

  StorageWeeklyChallenge_TM& storage() const;

  RowPtr<Rc::WeeklyChallenge> GetCurWeeklyChallengeCfg() const;
  Rows<Rc::WeeklyChallengeReward> GetCurWeekRewards() const;
  bool IsUnlock() const;
  // Also for a week without steps.
  bool IsClaimedAll() const;
  // The step of CurLevel; the last one past the ladder or before the first week; null without steps.
  RowPtr<Rc::WeeklyChallengeReward> GetCurLevelReward() const;
  // Items gathered toward the current step, at most its CollectNum.
  int GetCurLevelCollectNum() const;
  float GetCurLevelProgress() const;
  std::string GetCurLevelProgressString() const;
  // Milliseconds to the end of the running week; 0 before the first.
  int64_t GetCurWeekLeftTime() const;
  std::string GetCurWeekLeftTimeString() const;
  // The week that covers the server time now, from its first step, with nothing collected.
  void StarNextWeek();

  // What adding items changed, for the gate to show.
  struct Added {
    RowPtr<Rc::WeeklyChallengeReward> step;  // the step the items went to
    int stepNumber = 0;                      // its number, from 1
    int before = 0, after = 0;               // the items of that step before and after
    float progress = 0;                      // that step's share after, at most 1
    bool granted = false;                    // the step filled and its reward was paid
  };
  // Counts the items, pays a step that fills (one at most; the rest carries over to the next) and reports the gain.
  Added AddCollectCnt(int cnt);
};

// Runs the weeks of the 3D weekly challenge: waits for the server's clock, starts and renews weeks, and scatters the
// week's item among a level's items.
class WeeklyChallengeController : public GlobalSystemTM<WeeklyChallengeController>, public IInitable {
 public:
  static constexpr std::string_view kStateResetEvent = "WeeklyChallengeStateReset";
  static constexpr std::string_view kRoutineGroup = "WeeklyChallenge";
  static constexpr std::string_view kGuideId = "GUIDE_123";

  void Init() override;
  void Release() override;

  // Made once, by the lobby's gate, which also starts the wait for the clock.
  void InitModel();
  TMatchWeeklyChallengeModel& model();
  bool HasModel() const { return _model != nullptr; }

  // True when the challenge stays out of a level: locked, every step granted, or the clock not yet synchronised.
  bool IsCanContinue();
  // The unlock level, with the weekly item's guide still to come.
  bool IsFinishedGuide123() const;
  int ItemRandomCnt(const Rc::WeeklyChallenge& row) const;
  void InitMatchItems(const Rc::WeeklyChallenge& row, int cnt);
  void CreateTMatchBaseItem(const Rc::WeeklyChallenge& row);
  // The once-a-week popup of the lobby's chain; true when the window opened.
  bool TryOpenView();

  bool alreadySyncWithServer = false;
  // The 3D item of the guided pick, while the guide's item is in the level.
  int CurCollectItemId = 0;

  static Routine SyncWithServer(std::shared_ptr<WeeklyChallengeController> self);
  static Routine CheckStarNextWeek(std::shared_ptr<WeeklyChallengeController> self);

 private:
  static Routine TutorialItemLater(std::shared_ptr<WeeklyChallengeController> self);
  std::shared_ptr<WeeklyChallengeController> Self();
  void OnGameCreateEvt(const BaseEvent&);
  void OnGameStartEvt(const BaseEvent&);

  std::unique_ptr<TMatchWeeklyChallengeModel> _model;
  EventSubscriptions _listening;
};

}  // namespace velmora
