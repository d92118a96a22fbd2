#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/fields.h"

// The rows of the care levels' tables. A list column that a row leaves out is no list at all, which some actions tell
// apart from an empty one, so every list is optional.
namespace velmora::ASMR {

using IntList = std::optional<std::vector<int>>;
using FloatList = std::optional<std::vector<float>>;
using TextList = std::optional<std::vector<std::string>>;

// What to load for a level, what it pays and when it opens.
struct Level {
  int Id = 0;
  int LevelId = 0;
  int SubID = 0;
  bool NewLevel = false;
  IntList GroupIds;
  FloatList CameraSize_Enter;
  FloatList CameraSize_Finish;
  FloatList CameraInitPos;
  TextList HidePaths_Finish;
  bool VideoLevel = false;
  std::string Icon;
  // Tile levels played before it opens; 0 or less: not offered yet.
  int UnlockLevelID = 0;
  // Only its length counts: how many times the reward can be collected.
  IntList LevelRewardsPercentage;
  IntList LevelRewards1;
  IntList LevelRewardsAmount1;
  IntList LevelRewards2;
  IntList LevelRewardsAmount2;
  IntList LevelRewards3;
  IntList LevelRewardsAmount3;
  int ResLevelId = 0;
  std::string ResName;
  TextList PreLoadVideo;
  IntList PreLoadVideoUseSD;
  std::string Platform;

  FIELDS(Level, Id, LevelId, SubID, NewLevel, GroupIds, CameraSize_Enter, CameraSize_Finish, CameraInitPos,
         HidePaths_Finish, VideoLevel, Icon, UnlockLevelID, LevelRewardsPercentage, LevelRewards1, LevelRewardsAmount1,
         LevelRewards2, LevelRewardsAmount2, LevelRewards3, LevelRewardsAmount3, ResLevelId, ResName, PreLoadVideo,
         PreLoadVideoUseSD, Platform);
};

// One step of a level: it starts a timeline and ends after so many counted timeline completions.
struct Step {
  int Id = 0;
  int LevelId = 0;
  int FinishedCount = 0;
  int StartTrigger = 0;
  // The closing timeline, run when the count is reached; 0 or less: none.
  int FinishedTrigger = 0;
  std::string Platform;

  FIELDS(Step, Id, LevelId, FinishedCount, StartTrigger, FinishedTrigger, Platform);
};

// Actions started at delays, some of them waited for.
struct CustomerTimeLine {
  int Id = 0;
  IntList ExcuteStartTime;
  IntList ExcuteActionId;
  IntList NeedWatingActionFinished;
  bool IsEndTriggerStepCount = false;
  IntList FinishedExcuteActionId;

  FIELDS(CustomerTimeLine, Id, ExcuteStartTime, ExcuteActionId, NeedWatingActionFinished, IsEndTriggerStepCount,
         FinishedExcuteActionId);
};

// One instruction of a timeline; what its lists mean depends on its type.
struct ASMRAction {
  int Id = 0;
  int Type = 0;
  IntList Parameters;
  TextList Parameters1;
  TextList Parameters2;
  TextList Parameters3;
  TextList Parameters4;
  TextList Parameters5;
  TextList Parameters6;
  TextList Parameters7;
  TextList Parameters8;
  // 1: its end asks the timeline whether the timeline is complete.
  int FinishedTrigger = 0;

  FIELDS(ASMRAction, Id, Type, Parameters, Parameters1, Parameters2, Parameters3, Parameters4, Parameters5, Parameters6,
         Parameters7, Parameters8, FinishedTrigger);
};

struct AsmrGroup {
  int Id = 0;
  std::string Icon;
  bool FixedOrder = false;
  IntList StepIds;

  FIELDS(AsmrGroup, Id, Icon, FixedOrder, StepIds);
};

struct StepNew {
  int Id = 0;
  int ActionType = 0;
  float RequireValue = 0;
  std::string Target;
  std::string ToolPath;
  TextList SpinePath;
  TextList SpineAnimName;
  std::string AnimatorPath;
  std::string AnimatorName;
  TextList HidePaths_Enter;
  TextList HidePaths_Exit;
  TextList ShowPaths_Enter;
  TextList HidePaths_Player_with_Delay;
  FloatList CameraPos;
  float CameraSize = 0;
  FloatList TipPos;
  TextList Sound;
  FloatList SoundDelay;
  TextList ToolsKeepPos;
  bool ToolResetScale = false;
  bool ToolResetRotation = false;
  int ToolLayer = 0;
  std::string ToolAttachPath;
  bool AutoAttachTool = false;
  int Vib_time_type = 0;
  IntList Vib_Player_with_Delay;
  std::string HandTipAnim;

  FIELDS(StepNew, Id, ActionType, RequireValue, Target, ToolPath, SpinePath, SpineAnimName, AnimatorPath, AnimatorName,
         HidePaths_Enter, HidePaths_Exit, ShowPaths_Enter, HidePaths_Player_with_Delay, CameraPos, CameraSize, TipPos,
         Sound, SoundDelay, ToolsKeepPos, ToolResetScale, ToolResetRotation, ToolLayer, ToolAttachPath, AutoAttachTool,
         Vib_time_type, Vib_Player_with_Delay, HandTipAnim);
};

// The action kinds by their type id.
enum ActionType : int {
  kShowHide = 1,
  kEasySpineAnimation = 4,
  kEasySpineSetSkin = 5,
  kMove = 7,
  kEasyAudioPlay = 10,
  kEasySpineAnimationPause = 11,
  kEasySpineAnimationResume = 12,
  kEasyAudioPlayStop = 13,
  kSpineAnimation = 14,
  kStop = 15,
  kCameraSizeChange = 16,
  kCameraSize = 17,
  kDragOrClick = 18,
  kAttach = 19,
  kDeAttach = 20,
  kClick = 21,
  kSwipeSingle = 22,
  kAutoRunTimeLine = 23,
  kSwipeDouble = 24,
  kEasyAnimation = 25,
  kEndingShow = 26,
  kReset = 27,
  kEasyVideoPlayerClick = 28,
  kEasyVideoPlayerClickB = 29,
  kCameraBackgroundColorChange = 30,
  kLoadVideoClip = 31,
};

}  // namespace velmora::ASMR
