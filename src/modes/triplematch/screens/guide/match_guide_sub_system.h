#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/config_sheet.h"
#include "engine/core/callback.h"
#include "engine/data/enum_names.h"
#include "engine/routines/routine.h"
#include "engine/scene/node.h"
#include "framework/core/manager.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "modes/triplematch/core/guides_port.h"

namespace velmora {

namespace Rc {

// One guide of the 3D mode, bound to a trigger and pointing at its targets.
struct Guide {
  int Id = 0;
  std::string GuideId;
  std::string Desc;
  int TriggerPosition = 0;
  std::string TriggerParam;
  std::string TriggerCondition;
  std::string PreGuideId;
  std::optional<std::vector<int>> TargetTypes;
  std::optional<std::vector<std::string>> TargetParams;
  bool IgnoreCache = false;
  bool SaveFlag = false;
  std::string SaveGroup;
  std::string TextGuide;
  bool NPCTextEnable = false;
  std::string NPCTextAvatar;
  int NPCTextPos = 0;
  std::vector<int> ArrowEnable;
  std::vector<int> ArrowPos;
  bool FingerEnable = false;
  bool MaskEnable = false;
  bool MaskColor = false;
  int MaskShape = 0;
  int ClickToFinishType = 0;
  std::string Bi;

  FIELDS(Guide, Id, GuideId, Desc, TriggerPosition, TriggerParam, TriggerCondition, PreGuideId, TargetTypes,
         TargetParams, IgnoreCache, SaveFlag, SaveGroup, TextGuide, NPCTextEnable, NPCTextAvatar, NPCTextPos,
         ArrowEnable, ArrowPos, FingerEnable, MaskEnable, MaskColor, MaskShape, ClickToFinishType, Bi);

  bool HasTargets() const { return TargetTypes && !TargetTypes->empty(); }
  // One target per parameter, or one without parameters.
  size_t TargetCount() const { return TargetParams ? TargetParams->size() : 1; }
  GuideTargetTypeTM TargetType(size_t index) const;
  std::string TargetParam(size_t index) const;
};

}  // namespace Rc

// The guide rows, read at the first request.
class RcGuideConfigManager : public Manager<RcGuideConfigManager> {
 public:
  static constexpr std::string_view kFolder = "Configs/RcJson/TMatchConfig/tmguide_";
  static constexpr std::string_view kGuide = "guide";

  const Rows<Rc::Guide>& GuideList();
  // Only "guide" is a table of this manager; any other name throws std::out_of_range.
  void TryLoad(std::string_view subModule);

 private:
  ConfigSheet<Rc::Guide> _guides{std::string(kGuide), kFolder};
};

// The 3D mode's guides: a trigger starts the first row that may start, which waits for its targets and then shows the
// guide window; an action on the target or a tap on the mask finishes it, and the next of its chain starts.
class MatchGuideSubSystemTM : public GlobalSystemTM<MatchGuideSubSystemTM>, public IInitable {
 public:
  static constexpr auto kDefaultTarget = "Empty";
  static constexpr auto kRoutineGroup = "TMatch_Guide";
  static constexpr auto kSpecialFlagKey = "TMatchGuide";

  void Init() override {}
  void Release() override;

  bool Trigger(GuideTriggerTM position, const std::string& param = "");
  void RegisterTarget(GuideTargetTypeTM type, Ref<Node> target, const std::string& param = "");
  Ref<Node> GetTarget(GuideTargetTypeTM type, const std::string& param = "") const;
  // None always finishes; another source only a guide whose first target is of that kind.
  void FinishCurrent(GuideTargetTypeTM source = GuideTargetTypeTM::None);
  bool IsFinished(const std::string& guideId, bool checkSave = true) const;
  bool IsShowingGuide() const;
  // Whether a guide waits to show over a level whose pile has moved since it began to wait; nothing of the pile is to
  // be taken then, or a player who goes on taking would keep it from ever resting, and the guide may need the level as
  // it was, as the broom's needs its bar.
  bool WaitsForThePile() const { return _waitingForPile; }
  // Finishes the current guide from a press on its mask. The press is the guide's: until it lifts, nothing beneath
  // takes it for its own, as the pile would take an item under a finger still down when the guide has gone.
  void FinishCurrentByPress();
  bool HoldsThePress() const { return _pressEndedGuide; }
  std::string GetCurGuideId() const { return _currentConfig ? _currentConfig->GuideId : std::string(); }
  std::shared_ptr<const Rc::Guide> Current() const { return _currentConfig; }
  void ClearCacheFinishedGuide() { _cacheGuideFinished.clear(); }
  void RemoveGuide(const std::string& guideId);
  // Guide numbers without "GUIDE_", comma-separated.
  void InitStorage(const std::string& list);
  bool DebugTrigger(int guideId);

 private:
  bool Start(std::shared_ptr<const Rc::Guide> row);
  static Routine Show(std::shared_ptr<MatchGuideSubSystemTM> self, std::shared_ptr<const Rc::Guide> row);
  void EndSteps(const Rc::Guide& row);
  static Routine LetGoOfThePress(std::shared_ptr<MatchGuideSubSystemTM> self);
  bool ConditionHolds(const Rc::Guide& row) const;

  std::map<std::string, std::string> _cacheGuideFinished;
  std::map<std::string, Callback<bool()>> _conditionHandlerDic;
  std::map<GuideTargetTypeTM, std::map<std::string, Ref<Node>>> _targetCacheDic;
  std::shared_ptr<const Rc::Guide> _currentConfig;
  bool _waitingForPile = false;
  bool _pressEndedGuide = false;
};

}  // namespace velmora
