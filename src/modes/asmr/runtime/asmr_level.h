#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configs/core/table.h"
#include "engine/core/ref.h"
#include "modes/asmr/configs/asmr_rows.h"
#include "modes/asmr/runtime/timer_heap.h"
#include "modes/asmr/runtime/tween_manager.h"

namespace velmora {
class Camera;
class Node;
class StorageASMRLevelInfo;
}  // namespace velmora

namespace velmora::ASMR {

class ActionBase;
class ASMRLevel;
class GuideHand;

using ActionPtr = std::shared_ptr<ActionBase>;

// The level's clock: game time since start, following the time scale, in whole milliseconds.
uint64_t LevelClockNow();

// A running level's rows, the step it is at and its saved progress.
class ASMRLevelContext {
 public:
  ASMRLevelContext(RowPtr<Level> levelConfig, int currentMapId);

  const Level& LevelConfig() const { return *_levelConfig; }
  const RowPtr<Level>& LevelRow() const { return _levelConfig; }
  const Rows<Step>& StepList() const { return _stepList; }
  int StepIndex() const { return _stepIndex; }
  bool IsFinishedAllStep() const { return _isFinishedAllStep; }
  void SetFinishedAllStep() { _isFinishedAllStep = true; }
  const std::shared_ptr<StorageASMRLevelInfo>& CurrentSLevelInfo() const { return _current_S_LevelInfo; }
  int CurrentMapId() const { return _currentMapId; }
  // Null when the level has no steps; an index past the end is first pulled back to the last.
  RowPtr<Step> CurrentStepConfig();
  bool NotVibratte() const { return _notVibratte; }
  // Saved in the profile when it changes.
  void SetNotVibratte(bool notVibrate);

  void NextStep();
  // The completion the level would have if the step it is at were done.
  int GetCurrentCompltete() const;

  RowPtr<ASMRAction> GetActonConfigById(int actionId) const;
  RowPtr<CustomerTimeLine> GetTimeLineById(int timeLineId) const;

 private:
  RowPtr<Level> _levelConfig;
  int _currentMapId;
  Rows<Step> _stepList;
  int _stepIndex = 0;
  std::shared_ptr<StorageASMRLevelInfo> _current_S_LevelInfo;
  bool _isFinishedAllStep = false;
  bool _notVibratte = false;
};

// One run of one timeline: its actions started at their delays, some waited for. Released with its step, it starts
// nothing more, but an action of it that ends late still completes it.
class ASMRCustomerTimeLineFacade : public std::enable_shared_from_this<ASMRCustomerTimeLineFacade> {
 public:
  // Null, logged, when there is no such timeline. Not yet run.
  static std::shared_ptr<ASMRCustomerTimeLineFacade> RunTimeLine(ASMRLevel& asmrLevel, int timeLineId);

  ASMRCustomerTimeLineFacade(ASMRLevel& asmrLevel, RowPtr<CustomerTimeLine> timeLineConfig);

  void Run();
  // Completes the run once every waited action has finished: its finishing actions, its callback and its count.
  void ActionFinishedCheck();
  void SetFinishedCB(std::function<void()> callback) { _finished_callback = std::move(callback); }
  void Puase() { _isPuase = true; }
  void Resume() { _isPuase = false; }
  bool IsPuase() const { return _isPuase; }
  bool IsFinished() const { return _isFinished; }
  bool IsReleased() const { return _isReleased; }
  const CustomerTimeLine& Config() const { return *_timeLineConfig; }
  // Every action the run has made, in the order it made them.
  const std::vector<ActionPtr>& Actions() const { return _allActionList; }
  void Release();

 private:
  ASMRLevel& _asmrLevel;
  RowPtr<CustomerTimeLine> _timeLineConfig;
  bool _isFinished = false;
  bool _isPuase = false;
  bool _isReleased = false;
  std::function<void()> _finished_callback;
  std::vector<TimerHeap::TimerHandle> _DelayActionTimerList;
  std::vector<ActionPtr> _watiFinishedActionList;
  std::vector<ActionPtr> _allActionList;
};

using TimeLinePtr = std::shared_ptr<ASMRCustomerTimeLineFacade>;

// One step of a level and the timeline runs it started.
class ASMRStepFacade {
 public:
  ASMRStepFacade(ASMRLevel& asmrLevel, RowPtr<Step> stepConfig);

  void Run();
  // Null, logged, when there is no such timeline.
  TimeLinePtr RunTimeLine(int timeLineId);
  void Stop();
  void OnCutomerTimeLineAddCount(int timeLineId, int addCount);
  const Step& Config() const { return *_stepConfig; }
  int FinishedCount() const { return _finishedCount; }
  const std::vector<TimeLinePtr>& Runs() const { return _runTimeLine; }

 private:
  ASMRLevel& _asmrLevel;
  RowPtr<Step> _stepConfig;
  std::vector<TimeLinePtr> _runTimeLine;
  int _finishedCount = 0;
  bool _stopped = false;
};

// A level being played: its objects below the root "AsmrStudio", its clock, timers and tweens, and the step it is at.
class ASMRLevel {
 public:
  // Loads the level object and runs the first step. Check IsRunnable afterwards: a level without steps or without its
  // object does not run.
  ASMRLevel(RowPtr<Level> levelConfig, int currentMapId);
  ~ASMRLevel();
  ASMRLevel(const ASMRLevel&) = delete;
  ASMRLevel& operator=(const ASMRLevel&) = delete;

  bool IsRunnable() const { return _runnable; }

  void Update();
  // The script, the clocks and the level's sounds and videos stop.
  void Stop();
  // Stop, then the root goes at once.
  void Release();

  void OnCurrentStepFinished();
  void DebugFinishedCurrentLevel();

  // A short vibration, unless the player turned vibration off.
  void VibrationShort();
  bool IsHapticsSupported() const;

  void PlaySound(std::string_view soundName, bool loop);
  void StopPlaySound(std::string_view soundName);
  void PauseSound(std::string_view soundName);
  void ResumeSound(std::string_view soundName);
  std::string GetVideoURL(std::string_view videoName, bool useSD);

  void ShowProgressBar(bool show);
  // Tells a player with a mouse how to pinch, while a pinch is asked for.
  void ShowPinchHint(bool show);
  void UpdateProgress(float value);

  // Opens the ending window and gives a hidden copy of the level object and the window's opening time.
  Ref<Node> EndingShowBegin(uint64_t& animTime);
  void EndingShowEnd();

  Ref<Node> ASMRLevelRoot() const { return _asmrLevel_go; }
  Ref<Node> StudioRoot() const { return _asmrRoot; }
  Ref<Camera> LevelCamera() const { return _asmrCanmera; }
  ASMRStepFacade* CurStepFacade() const { return _curStepFacade.get(); }
  ASMRLevelContext& LevelContext() { return _levelContext; }
  const ASMRLevelContext& LevelContext() const { return _levelContext; }
  TimerHeap::TimerHeapManager* Timer() const { return _timer.get(); }
  TweenManager* Tweens() const { return _tweenManager.get(); }
  GuideHand* Hand() const { return _guideHand.get(); }
  // The screen's height in pixels, which the swipes measure against.
  int ScreenHeight() const;
  // Expires when the level goes, for windows that hold it.
  std::weak_ptr<const bool> Token() const { return _token; }

 private:
  void RunStep();

  std::unique_ptr<ASMRStepFacade> _curStepFacade;
  ASMRLevelContext _levelContext;
  std::unique_ptr<TimerHeap::TimerHeapManager> _timer;
  std::unique_ptr<TweenManager> _tweenManager;
  std::unique_ptr<GuideHand> _guideHand;
  Ref<Node> _asmrRoot;
  Ref<Node> _asmrLevel_go;
  Ref<Camera> _asmrCanmera;
  // The camera's view as the level opens, the widest it shows, and the screen that the room was spread across.
  float _widestHalfHeight = 0;
  Vec2 _roomSpreadFor{0};
  bool _runnable = false;
  // The server's copies that had replaced the profile when the level began.
  int _copiesTakenAtStart = 0;
  std::shared_ptr<const bool> _token = std::make_shared<const bool>(true);
  // Old steps wait here until the frame's tick is over, as their runs may still be on the stack.
  std::vector<std::unique_ptr<ASMRStepFacade>> _stoppedSteps;
  // Stopped clocks stay until the level goes, as Stop may be called from inside their tick.
  std::vector<std::unique_ptr<TimerHeap::TimerHeapManager>> _stoppedTimers;
  std::vector<std::unique_ptr<TweenManager>> _stoppedTweens;
};

}  // namespace velmora::ASMR
