#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/items/config_sheet.h"
#include "engine/data/enum_names.h"
#include "engine/data/fields.h"
#include "framework/core/singleton.h"

// Tutorials outside a level's board, driven by four tables. A feature that wants them derives from GuideBase and
// GuideStepExcutor, and ships the rows.
namespace velmora::OutsideGuide {

enum class DialogType { None, Left, Right };
enum class NpcPos { Left, Right };
// The members of these two also name nodes of the widgets' layouts. ChangeOrder lifts its target instead of cutting.
NAMED_ENUM(GuideArrowType, None, Down, Up, FingerRightDown, FingerRightUp, FingerLeftDown, FingerLeftUp);
NAMED_ENUM(GuideMaskType, Circle, Rectangle, ChangeOrder);
enum class GuideTouchMaskEnum { Within, Outside };
enum class GameGuideEventParamType { None, Level, Equipment, Patient };

struct GuideGroup {
  int Id = 0;
  std::string GuideKey;
  int TriggerType = 0;
  std::string TriggerValue1;
  int TriggerValue2 = 0;
  FIELDS(GuideGroup, Id, GuideKey, TriggerType, TriggerValue1, TriggerValue2);
};

struct GuideStep {
  int StepId = 0;
  int GroupId = 0;
  int DialogType = 0;
  std::string DialogKey;
  std::vector<int> DialogPos;
  int Character = 0;
  int CharacterType = 0;
  std::vector<int> Characteroffset;
  std::string Voice;
  std::vector<int> ActionType;
  std::vector<std::string> ActionParm;
  int FinishType = 0;
  std::string FinishParm;
  bool HasMask = false;
  bool IsTransparentMask = false;
  bool IsDrag = false;
  bool HasCircle = false;
  // Seconds before a touch may finish the step.
  float FixedDuration = 0;

  // One entry for each target. Offsets are written "x|y".
  std::vector<int> TargetType;
  std::vector<std::string> TargetParam;
  std::vector<int> ArrowType;
  std::vector<int> ArrowParam;
  std::vector<std::string> FingerPos;
  std::vector<int> IsNeedTrace;
  std::vector<int> HoleType;
  std::vector<float> Radius;
  std::vector<std::string> HoleOffset;

  FIELDS(GuideStep, StepId, GroupId, DialogType, DialogKey, DialogPos, Character, CharacterType, Characteroffset, Voice,
         ActionType, ActionParm, FinishType, FinishParm, HasMask, IsTransparentMask, ArrowType, ArrowParam, FingerPos,
         IsDrag, IsNeedTrace, HasCircle, HoleType, TargetType, TargetParam, Radius, HoleOffset, FixedDuration);
};

struct ActionType {
  int Id = 0;
  std::string Type;
  FIELDS(ActionType, Id, Type);
};

struct EventType {
  int Id = 0;
  std::string Type;
  int ParamType = 0;
  FIELDS(EventType, Id, Type, ParamType);
};

class OutsideGuideConfigManager : public Singleton<OutsideGuideConfigManager> {
 public:
  const Rows<GuideGroup>& GuideGroupList() { return _groups.All(); }
  const Rows<GuideStep>& GuideStepList() { return _steps.All(); }
  const Rows<ActionType>& ActionTypeList() { return _actions.All(); }
  const Rows<EventType>& EventTypeList() { return _events.All(); }

 private:
  ConfigSheet<GuideGroup> _groups{"outsideguide_guidegroup"};
  ConfigSheet<GuideStep> _steps{"outsideguide_guidestep"};
  ConfigSheet<ActionType> _actions{"outsideguide_actiontype"};
  ConfigSheet<EventType> _events{"outsideguide_eventtype"};
};

// An entry of one of a step's lists, which may be shorter than its targets.
template <class T>
T EntryOr(const std::vector<T>& list, size_t index, std::type_identity_t<T> fallback = {}) {
  return index < list.size() ? list[index] : fallback;
}

}  // namespace velmora::OutsideGuide
