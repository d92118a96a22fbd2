/*
 * Plays a level as nested runs: the level holds its current step, the step holds the timeline runs
 * it started, and a run holds its actions. Control goes down through Run and comes back up as
 * counts: a run whose waited actions have finished can add to its step's count, and a full count
 * leads the level to the next step or to its end. As all this may happen on one call stack,
 * replaced steps and stopped clocks are set aside instead of destroyed on the spot. Update has to
 * be called regularly, as it drives the delayed actions and the tweens and frees the old steps.
 */
#include "modes/asmr/runtime/asmr_level.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/action_base.h"
#include "modes/asmr/runtime/guide_hand.h"
#include "modes/asmr/runtime/level_behaviours.h"
#include "modes/asmr/runtime/level_windows_port.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/copies_taken.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/haptics.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ASMR {
namespace {

constexpr int kShortVibrationMs = 10;
// Where the ending's copy of the level waits, out of every camera's sight, until it is shown.
constexpr Vec3 kCopyOutOfSight{1000, 1000, 1000};

StorageASMR& AsmrProfile() { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }

}  // namespace

uint64_t LevelClockNow() { return static_cast<uint64_t>(Time::NowExact() * 1000.0); }

// ---- context

ASMRLevelContext::ASMRLevelContext(RowPtr<Level> levelConfig, int currentMapId)
    : _levelConfig(std::move(levelConfig)), _currentMapId(currentMapId) {
  Model& model = Model::Instance();
  _current_S_LevelInfo = model.GetLevelStorageByLevelId(_levelConfig->Id);
  // A level without a record in the profile gets one here, before it is marked as entered.
  if (!_current_S_LevelInfo) _current_S_LevelInfo = model.AddLevelStorage(_levelConfig->Id);
  _current_S_LevelInfo->SetEntered(true);
  _stepList = model.GetLevelSteps(_levelConfig->Id);
  _notVibratte = AsmrProfile().NotVibrate();
}

RowPtr<Step> ASMRLevelContext::CurrentStepConfig() {
  if (_stepList.empty()) return nullptr;
  if (_stepIndex >= static_cast<int>(_stepList.size())) _stepIndex = static_cast<int>(_stepList.size()) - 1;
  return _stepList[_stepIndex];
}

void ASMRLevelContext::SetNotVibratte(bool notVibrate) {
  if (_notVibratte == notVibrate) return;
  _notVibratte = notVibrate;
  AsmrProfile().SetNotVibrate(notVibrate);
}

// The index stays on the last step once the list is used up, and only the flag tells that the
// level is done. With 3 steps, the third call takes the index from 2 to 3, puts it back to 2 and
// sets the flag.
void ASMRLevelContext::NextStep() {
  ++_stepIndex;
  if (_stepIndex >= static_cast<int>(_stepList.size())) {
    _stepIndex = std::max(0, static_cast<int>(_stepList.size()) - 1);
    _isFinishedAllStep = true;
  }
}

// Counts from one, and the cast drops the fraction: at index 0 of 3 steps it gives 33, at index 1
// of 4 it gives 50.
int ASMRLevelContext::GetCurrentCompltete() const {
  if (_stepList.empty()) return 0;
  return static_cast<int>(static_cast<float>(_stepIndex + 1) / static_cast<float>(_stepList.size()) * 100.0f);
}

RowPtr<ASMRAction> ASMRLevelContext::GetActonConfigById(int actionId) const {
  return Model::Instance().GetActonConfigById(actionId);
}

RowPtr<CustomerTimeLine> ASMRLevelContext::GetTimeLineById(int timeLineId) const {
  return Model::Instance().GetCustomerTimeLineByID(timeLineId);
}

// ---- timeline run

TimeLinePtr ASMRCustomerTimeLineFacade::RunTimeLine(ASMRLevel& asmrLevel, int timeLineId) {
  RowPtr<CustomerTimeLine> row = asmrLevel.LevelContext().GetTimeLineById(timeLineId);
  if (!row) {
    DebugUtil::LogError("ASMR->TimeLine[{0}] not found please check", timeLineId);
    return nullptr;
  }
  return std::make_shared<ASMRCustomerTimeLineFacade>(asmrLevel, std::move(row));
}

ASMRCustomerTimeLineFacade::ASMRCustomerTimeLineFacade(ASMRLevel& asmrLevel, RowPtr<CustomerTimeLine> timeLineConfig)
    : _asmrLevel(asmrLevel), _timeLineConfig(std::move(timeLineConfig)) {}

void ASMRCustomerTimeLineFacade::Run() {
  DebugUtil::Log("ASMR->TimeLine[{0}] run.", _timeLineConfig->Id);
  _DelayActionTimerList.clear();
  _watiFinishedActionList.clear();
  _allActionList.clear();
  const CustomerTimeLine& row = *_timeLineConfig;
  // Entry i of the three lists together describes one action, so the shortest list sets the count:
  // 4 start times, 4 ids and 3 wait flags give 3 actions.
  const size_t count =
      std::min({row.ExcuteStartTime->size(), row.ExcuteActionId->size(), row.NeedWatingActionFinished->size()});
  // An action that runs at once may end the step and so release this run. The flag is therefore
  // read before each entry, and the rest of the list is not started.
  for (size_t i = 0; i < count && !_isReleased; ++i) {
    RowPtr<ASMRAction> actionRow = _asmrLevel.LevelContext().GetActonConfigById((*row.ExcuteActionId)[i]);
    if (!actionRow) continue;
    ActionPtr action = ASMRActionFactory::CreateAction(shared_from_this(), _asmrLevel, std::move(actionRow),
                                                       (*row.NeedWatingActionFinished)[i] == 1);
    const int delay = (*row.ExcuteStartTime)[i];
    // A delay of 0 runs the action right here, before the next one is made. Once the level's
    // clocks are stopped there is no timer, and a delayed action runs at once too.
    if (delay != 0 && _asmrLevel.Timer()) {
      // The timer holds the action weakly; the run's own list is what keeps it alive until its
      // delay is over.
      _DelayActionTimerList.push_back(
          _asmrLevel.Timer()->AddTimer(static_cast<uint64_t>(delay), [weak = std::weak_ptr<ActionBase>(action)] {
            if (const auto alive = weak.lock()) alive->Run();
          }));
    } else {
      action->Run();
    }
    if (action->IsNeedWaitFinished()) _watiFinishedActionList.push_back(action);
    _allActionList.push_back(std::move(action));
  }
  // With no action to wait for, the run completes inside Run, even while delayed actions of it are
  // still to come.
  if (_watiFinishedActionList.empty()) ActionFinishedCheck();
}

void ASMRCustomerTimeLineFacade::ActionFinishedCheck() {
  // A run released with its step still completes when an action of it ends late: its wait list is empty then, so its
  // finishing actions run and it counts for the step that is current.
  for (const ActionPtr& action : _watiFinishedActionList) {
    if (!action->IsFinished()) return;
  }
  // Keeps the run alive to the end of this method, as the callback or the count below may stop the
  // step, which drops its own reference to the run.
  const auto self = shared_from_this();
  if (_timeLineConfig->FinishedExcuteActionId) {
    // The finishing actions have no delay and are not waited for. They join the list so that a
    // later Release undoes them with the others.
    for (int id : *_timeLineConfig->FinishedExcuteActionId) {
      RowPtr<ASMRAction> actionRow = _asmrLevel.LevelContext().GetActonConfigById(id);
      if (!actionRow) continue;
      ActionPtr action = ASMRActionFactory::CreateAction(self, _asmrLevel, std::move(actionRow), false);
      action->Run();
      _allActionList.push_back(std::move(action));
    }
  }
  _isFinished = true;
  if (_finished_callback) {
    // Called through a copy: the callback may end the step, and Release would then clear the
    // member while it is still being executed.
    const auto callback = _finished_callback;
    callback();
  }
  // The count comes last, because it can stop the step, release this run and start the next step
  // before it returns.
  if (_timeLineConfig->IsEndTriggerStepCount && _asmrLevel.CurStepFacade()) {
    _asmrLevel.CurStepFacade()->OnCutomerTimeLineAddCount(_timeLineConfig->Id, 1);
  }
}

void ASMRCustomerTimeLineFacade::Release() {
  // Set first, so that a Run still in its loop further up the stack starts no more actions.
  _isReleased = true;
  if (TimerHeap::TimerHeapManager* timer = _asmrLevel.Timer()) {
    for (const TimerHeap::TimerHandle& handle : _DelayActionTimerList) timer->RemoveTimer(handle);
  }
  _DelayActionTimerList.clear();
  // Released from a copy: an action's Release may reach back into this run.
  const std::vector<ActionPtr> actions = std::move(_allActionList);
  _allActionList.clear();
  for (const ActionPtr& action : actions) action->Release();
  _watiFinishedActionList.clear();
  // A late completion after this calls nobody back, though it may still add its count.
  _finished_callback = nullptr;
}

// ---- step

ASMRStepFacade::ASMRStepFacade(ASMRLevel& asmrLevel, RowPtr<Step> stepConfig)
    : _asmrLevel(asmrLevel), _stepConfig(std::move(stepConfig)) {}

void ASMRStepFacade::Run() { RunTimeLine(_stepConfig->StartTrigger); }

TimeLinePtr ASMRStepFacade::RunTimeLine(int timeLineId) {
  TimeLinePtr run = ASMRCustomerTimeLineFacade::RunTimeLine(_asmrLevel, timeLineId);
  if (!run) return nullptr;
  // Listed before it runs, so that a step that ends during the run releases it too.
  _runTimeLine.push_back(run);
  run->Run();
  return run;
}

// May be called again for the same step, as happens when a full count stops it and the level then
// does so too: the second call finds no runs. The list is emptied before the releases, since an
// action's Release may reach back to the step.
void ASMRStepFacade::Stop() {
  _stopped = true;
  const std::vector<TimeLinePtr> runs = std::move(_runTimeLine);
  _runTimeLine.clear();
  for (const TimeLinePtr& run : runs) run->Release();
}

// Adds a completed run to the step and acts once the count is full. With a FinishedCount of 3 and
// a FinishedTrigger of 12, the third count does not end the step but starts timeline 12, and the
// count from timeline 12 itself then ends it. With a FinishedTrigger of 0 the third count ends the
// step directly.
void ASMRStepFacade::OnCutomerTimeLineAddCount(int timeLineId, int addCount) {
  if (_stopped) return;
  _finishedCount += addCount;
  if (_finishedCount < _stepConfig->FinishedCount) return;
  if (_stepConfig->FinishedTrigger > 0 && timeLineId != _stepConfig->FinishedTrigger) {
    RunTimeLine(_stepConfig->FinishedTrigger);
    return;
  }
  // Stopped before the level is told, so that this step's runs are released and its late counts
  // dropped before the next step begins.
  Stop();
  _asmrLevel.OnCurrentStepFinished();
}

// ---- level

namespace {

// A room is painted for a phone's shape. On a wider screen its wall and floor go on side by side, the whole room in the
// middle, as far as the camera sees with the level's widest view, so that nothing beside it shows a flat margin or
// the floor's end.
void SpreadTheRoom(Node& level, const Camera& camera, float widestHalfHeight) {
  const Ref<Node> node = level.Find("Backdrop");
  const Ref<SpriteRenderer> room = node ? node->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  if (!room || !room->GetSprite()) return;
  const Vec2 tile = room->GetSprite()->Bounds().Size();
  // The absolute value allows for a mirrored node, whose scale is negative.
  const float tileWidth = tile.x * std::abs(node->WorldScale().x);
  if (tileWidth <= 0) return;
  const float view = 2 * widestHalfHeight * camera.Aspect();
  // Rooms to add on each side, rounded up so that the view is covered. With a room 10 wide, a half
  // height of 8 and an aspect of 2, the view is 32 wide: (3.2 - 1) / 2 is 1.1, so 2 are added on
  // each side, 5 rooms in all. At an aspect of 0.5 the view is 8 wide and the single room is
  // enough.
  const int eachSide = std::max(0, static_cast<int>(std::ceil((view / tileWidth - 1) / 2)));
  room->SetDrawMode(SpriteDrawMode::Tiled);
  // The size is in the node's own units, so it takes the unscaled tile, while the count above
  // needed the scaled width.
  room->SetSize(Vec2(tile.x * static_cast<float>(2 * eachSide + 1), tile.y));
}

}  // namespace

ASMRLevel::ASMRLevel(RowPtr<Level> levelConfig, int currentMapId)
    : _levelContext(std::move(levelConfig), currentMapId) {
  _copiesTakenAtStart = ProfileCopiesTaken();
  Model& model = Model::Instance();
  _asmrRoot = Node::Create("AsmrStudio");
  _asmrLevel_go = model.AsmrLoadLevelbyLevelId(_levelContext.LevelConfig(), *_asmrRoot);
  // Leaves _runnable false and the timers and tweens null, which is why Update and Stop test for
  // them. The root exists already and goes with Release.
  if (!_asmrLevel_go || _levelContext.StepList().empty()) {
    if (_levelContext.StepList().empty())
      DebugUtil::LogError("ASMR Error:Level{0} has no steps.", _levelContext.LevelConfig().Id);
    return;
  }
  if (const Ref<Node> hand = _asmrLevel_go->Find("GuideHand")) _guideHand = std::make_unique<GuideHand>(*hand);
  if (const Ref<Node> camera = _asmrLevel_go->Find("Camera")) {
    _asmrCanmera = camera->Get<Camera>();
    camera->GetOrAdd<ASMRCanmera>();
  }
  if (_asmrCanmera) {
    _widestHalfHeight = _asmrCanmera->OrthographicSize();
    _roomSpreadFor = Screen::Size();
    SpreadTheRoom(*_asmrLevel_go, *_asmrCanmera, _widestHalfHeight);
  }
  // The timers and tweens begin at one clock reading, and before RunStep: without a timer, the
  // delayed actions of the first step would all run at once.
  const uint64_t now = LevelClockNow();
  _timer = std::make_unique<TimerHeap::TimerHeapManager>();
  _timer->Start(now);
  _tweenManager = std::make_unique<TweenManager>(now);
  _runnable = true;
  // The windows have to be ready before RunStep, because a first step that completes at once
  // already calls GoToNextStep on them.
  asmrLevelWindows->OpenHud(*this);
  RunStep();
  HapticsManager::Init();
  const auto& info = _levelContext.CurrentSLevelInfo();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAsmrEnterLevel,
                                          std::to_string(_levelContext.LevelConfig().Id),
                                          std::to_string(info ? info->MaxComplete() : 0));
}

// Destroying a step does not release its runs, so their actions are undone here, while the level's
// members still exist.
ASMRLevel::~ASMRLevel() {
  if (_curStepFacade) _curStepFacade->Stop();
}

void ASMRLevel::RunStep() {
  RowPtr<Step> step = _levelContext.CurrentStepConfig();
  if (!step) return;
  if (_curStepFacade) _stoppedSteps.push_back(std::move(_curStepFacade));
  _curStepFacade = std::make_unique<ASMRStepFacade>(*this, std::move(step));
  // The step may finish inside this call and be replaced by a later one, so nothing after it may
  // count on _curStepFacade being the step just made.
  _curStepFacade->Run();
}

void ASMRLevel::Update() {
  // Done before the tick below can put a run on the stack again.
  _stoppedSteps.clear();
  // Only a changed screen size spreads the room again, and it does so for the opening view, not
  // for the camera's present one, which may be narrower.
  if (_asmrCanmera && _asmrLevel_go && Screen::Size() != _roomSpreadFor) {
    _roomSpreadFor = Screen::Size();
    SpreadTheRoom(*_asmrLevel_go, *_asmrCanmera, _widestHalfHeight);
  }
  if (!_timer && !_tweenManager) return;
  const uint64_t now = LevelClockNow();
  // Both get the same reading of the clock. The tick may call Stop, which takes both managers
  // away, so the tweens are tested again after it.
  if (_timer) _timer->Tick(now);
  if (_tweenManager) _tweenManager->Update(now);
}

void ASMRLevel::Stop() {
  // The step stops while the timer is still in place, as its runs remove their pending delays from
  // it.
  if (_curStepFacade) _curStepFacade->Stop();
  if (_timer) {
    _timer->Stop();
    _stoppedTimers.push_back(std::move(_timer));
  }
  if (_tweenManager) {
    _tweenManager->Stop();
    _stoppedTweens.push_back(std::move(_tweenManager));
  }
  Model::Instance().StopAndClearAllSound();
  Model::Instance().UnloadVideoURL();
}

void ASMRLevel::Release() {
  // The actions undo what they hold while their nodes still exist.
  Stop();
  if (_asmrRoot) _asmrRoot->DestroyNow();
}

// Moves on first, so that the new index equals the number of steps done, then either saves the
// progress and runs the next step or finishes the level.
void ASMRLevel::OnCurrentStepFinished() {
  _levelContext.NextStep();
  const auto& info = _levelContext.CurrentSLevelInfo();
  const int steps = static_cast<int>(_levelContext.StepList().size());
  if (!_levelContext.IsFinishedAllStep()) {
    const int index = _levelContext.StepIndex();
    // After the first of 4 steps the index is 1, which gives 25.
    const int complete = std::min(100, steps == 0 ? 0 : index * 100 / steps);
    // Saved progress only rises: replaying an early step or a finished level leaves the higher
    // value in place.
    if (info && !info->IsFinished() && info->MaxComplete() < complete) info->SetMaxComplete(complete);
    asmrLevelWindows->GoToNextStep(index, complete);
    if (_curStepFacade) _curStepFacade->Stop();
    RunStep();
    return;
  }
  if (_curStepFacade) _curStepFacade->Stop();
  // A level begun on the profile that the server's copy replaced finishes nothing in the copy, nor offers its rewards:
  // the game goes back to its login.
  if (ProfileCopiesTaken() != _copiesTakenAtStart) return;
  if (info && !info->IsFinished()) {
    info->SetIsFinished(true);
    info->SetMaxComplete(100);
  }
  asmrLevelWindows->SetFinishLevel();
}

// Ends the level as its last step would, without playing the steps that remain. The step index
// stays where it is, and only the flag marks the end.
void ASMRLevel::DebugFinishedCurrentLevel() {
  if (_curStepFacade) _curStepFacade->Stop();
  _levelContext.SetFinishedAllStep();
  const auto& info = _levelContext.CurrentSLevelInfo();
  if (info && !info->IsFinished()) {
    info->SetIsFinished(true);
    info->SetMaxComplete(100);
  }
  asmrLevelWindows->SetFinishLevel();
}

void ASMRLevel::VibrationShort() {
  if (!_levelContext.NotVibratte()) HapticsManager::Vibrate(kShortVibrationMs);
}

bool ASMRLevel::IsHapticsSupported() const { return HapticsManager::IsHapticsSupported(); }

void ASMRLevel::PlaySound(std::string_view soundName, bool loop) {
  Model::Instance().PlaySound(_levelContext.LevelConfig(), soundName, loop);
}
void ASMRLevel::StopPlaySound(std::string_view soundName) { Model::Instance().StopPlaySound(soundName); }
void ASMRLevel::PauseSound(std::string_view soundName) { Model::Instance().PauseSound(soundName); }
void ASMRLevel::ResumeSound(std::string_view soundName) { Model::Instance().ResumeSound(soundName); }

std::string ASMRLevel::GetVideoURL(std::string_view videoName, bool useSD) {
  return Model::Instance().GetVideoURL(_levelContext.LevelConfig(), videoName, useSD);
}

void ASMRLevel::ShowProgressBar(bool show) { asmrLevelWindows->ShowProgressBar(show); }

void ASMRLevel::ShowPinchHint(bool show) { asmrLevelWindows->ShowPinchHint(show); }

void ASMRLevel::UpdateProgress(float value) { asmrLevelWindows->OnProgressChanged(value); }

// Closes the notice window, makes the copy and opens the ending. The copy is null when the level
// object cannot be loaded, yet the window opens and animTime is set all the same.
Ref<Node> ASMRLevel::EndingShowBegin(uint64_t& animTime) {
  UIManager::Instance().CloseWindow(UINameConst::UINotice, true);
  // The copy shows the room that the level's camera shows now, and zooms, each of its frames drawn whole: the large
  // pages of the room take their plain copies in the frames before it, drawn in part.
  if (_asmrCanmera) Rendering::EarnCopiesAhead(*_asmrCanmera);
  // Hung below the level's own root, so Release destroys the copy along with the level.
  Ref<Node> copy = Model::Instance().AsmrLoadLevelbyLevelId(_levelContext.LevelConfig(), *_asmrRoot);
  if (copy) {
    copy->SetActive(false);
    copy->SetLocalPosition(kCopyOutOfSight);
    if (const Ref<Node> camera = copy->Find("Camera")) {
      camera->GetOrAdd<ASMRCanmera>();
      // The copy has a camera of its own, so its room is spread for that camera's size.
      if (const Ref<Camera> view = camera->Get<Camera>()) SpreadTheRoom(*copy, *view, view->OrthographicSize());
    }
  }
  const float seconds = asmrLevelWindows->OpenEnding();
  // The cast drops the fraction of a millisecond and the added one makes up for it, so the time is
  // not shorter than the opening: 0.5 seconds give 501.
  animTime = static_cast<uint64_t>(seconds * 1000.0f) + 1;
  return copy;
}

void ASMRLevel::EndingShowEnd() { asmrLevelWindows->CloseEnding(); }

int ASMRLevel::ScreenHeight() const { return Screen::Height(); }

}  // namespace velmora::ASMR
