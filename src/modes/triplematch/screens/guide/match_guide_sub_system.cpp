#include "modes/triplematch/screens/guide/match_guide_sub_system.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/canvas/canvas.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/core/boosts/match_level_boost_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/guide_parts.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

constexpr std::string_view kGuidePrefix = "GUIDE_";
// What a level's start brings into its pile, the boosts chosen for it and the golden hatter's items, comes this long
// after play begins.
constexpr float kStartsArrivalsSeconds = MatchLevelBoostSystemTM::kUseDelaySeconds;
// How long a level's pile must have lain at rest before a guide shows over it.
constexpr float kPileRestSeconds = 0.5f;

StorageTMatchGuide& Stored() { return RcModel::StorageTMatch().Guide(); }

std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

std::string WithoutPrefix(std::string id) {
  for (size_t at = id.find(kGuidePrefix); at != std::string::npos; at = id.find(kGuidePrefix))
    id.erase(at, kGuidePrefix.size());
  return id;
}

// Whether a window lies over the middle of a target, so that a finger there would not reach it: over an interface
// target, or over the point where a level's item shows. The guide's own mask, where it takes the tap itself, hides
// what lies beneath and does not count.
bool TargetCovered(Node& target) {
  const Ref<GuideView> view = GuideView::Get();
  const Node* own = view ? &view->OwnNode() : nullptr;
  if (target.RectOrNull()) return CoveredOnScreen(target, own);
  if (!MatchEnvSystemTM::HasInstance() || !MatchEnvSystemTM::Instance().tMatchCamera) return false;
  const RaycastHit hit = EventSystem::Raycast(RcGuide::ScreenCenterOf(target));
  return hit && hit.node->RectOrNull() && !(own && hit.node->IsChildOf(own));
}

// The items of the level being played, if one is.
const MatchItemSystemTM* LevelPile() {
  if (!MatchItemSystemTM::HasInstance()) return nullptr;
  const MatchItemSystemTM& items = MatchItemSystemTM::Instance();
  return items.Enable && !items.Items().empty() ? &items : nullptr;
}

// A level that has been won or lost stands under its result's window until it is left: no guide of it shows over that.
bool LevelOver() {
  return RcSystem::LevelCtl && RcSystem::LevelCtl->LevelData().isSettlement && tripleMatchScreens->IsHudOpen();
}

}  // namespace

namespace Rc {

GuideTargetTypeTM Guide::TargetType(size_t index) const {
  if (!TargetTypes || index >= TargetTypes->size()) return GuideTargetTypeTM::None;
  return static_cast<GuideTargetTypeTM>((*TargetTypes)[index]);
}

std::string Guide::TargetParam(size_t index) const {
  if (!TargetParams || index >= TargetParams->size()) return "";
  return (*TargetParams)[index];
}

}  // namespace Rc

const Rows<Rc::Guide>& RcGuideConfigManager::GuideList() { return _guides.All(); }

void RcGuideConfigManager::TryLoad(std::string_view subModule) {
  if (subModule != kGuide) throw std::out_of_range("subModule");
  _guides.All();
}

// The system.

void MatchGuideSubSystemTM::Release() {
  _currentConfig = nullptr;
  _waitingForPile = false;
  _pressEndedGuide = false;
  _targetCacheDic.clear();
}

void MatchGuideSubSystemTM::RegisterTarget(GuideTargetTypeTM type, Ref<Node> target, const std::string& param) {
  _targetCacheDic[type][param.empty() ? kDefaultTarget : param] = std::move(target);
}

Ref<Node> MatchGuideSubSystemTM::GetTarget(GuideTargetTypeTM type, const std::string& param) const {
  const auto kind = _targetCacheDic.find(type);
  if (kind == _targetCacheDic.end()) return nullptr;
  const auto found = kind->second.find(param.empty() ? kDefaultTarget : param);
  return found == kind->second.end() ? nullptr : found->second;
}

bool MatchGuideSubSystemTM::IsFinished(const std::string& guideId, bool) const {
  return _cacheGuideFinished.contains(guideId) || Stored().GuideFinished().ContainsKey(guideId);
}

bool MatchGuideSubSystemTM::IsShowingGuide() const { return _currentConfig && GuideView::Get(); }

bool MatchGuideSubSystemTM::ConditionHolds(const Rc::Guide& row) const {
  if (row.TriggerCondition.empty()) return true;
  const auto check = _conditionHandlerDic.find(row.TriggerCondition);
  return check != _conditionHandlerDic.end() && check->second();
}

bool MatchGuideSubSystemTM::Trigger(GuideTriggerTM position, const std::string& param) {
  std::vector<std::shared_ptr<const Rc::Guide>> rows;
  for (const auto& row : RcGuideConfigManager::Instance().GuideList()) {
    if (row->TriggerPosition != static_cast<int>(position)) continue;
    if (!param.empty() && row->TriggerParam != "*" && row->TriggerParam != param) continue;
    rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    const bool aConditional = !a->TriggerCondition.empty(), bConditional = !b->TriggerCondition.empty();
    if (aConditional != bConditional) return aConditional;
    return a->Id < b->Id;
  });
  for (const auto& row : rows) {
    if (IsFinished(row->GuideId) || !ConditionHolds(*row)) continue;
    if (!row->PreGuideId.empty() && !IsFinished(row->PreGuideId)) continue;
    return Start(row);
  }
  return false;
}

bool MatchGuideSubSystemTM::DebugTrigger(int guideId) {
  for (const auto& row : RcGuideConfigManager::Instance().GuideList()) {
    if (row->Id == guideId) return Start(row);
  }
  return false;
}

bool MatchGuideSubSystemTM::Start(std::shared_ptr<const Rc::Guide> row) {
  try {
    // A guide that replaces one on screen takes the screen from it: the window goes at once, and the new guide's
    // routine opens it again once its own target can be followed. Left open, the old mask and words would stay over
    // whatever the new guide waits for, and a tap on the old target no longer finishes anything.
    if (const Ref<GuideView> shown = GuideView::Get(); shown && shown->Row() != row) GuideView::Close();
    _currentConfig = row;
    _waitingForPile = false;
    Stored().SetGuidingId(row->Id);
    DebugUtil::Log("Begin GuideId:" + row->GuideId);
    if (RcCoroutineManager::HasInstance()) {
      RcCoroutineManager::Instance().StartCoroutine(
          Show(std::static_pointer_cast<MatchGuideSubSystemTM>(shared_from_this()), row), kRoutineGroup);
    } else {
      StartGlobalRoutine(Show(std::static_pointer_cast<MatchGuideSubSystemTM>(shared_from_this()), row));
    }
    return true;
  } catch (const std::exception& error) {
    DebugUtil::LogError(std::string("GuideSubSystem exception:") + error.what());
    return false;
  }
}

Routine MatchGuideSubSystemTM::Show(std::shared_ptr<MatchGuideSubSystemTM> self, std::shared_ptr<const Rc::Guide> row) {
  if (!self->_currentConfig) co_return;
  // A guide over a level shows once its pile has come to rest, after what the level's start brings into it: items that
  // still fall, roll or fly to the bar would move under its hand, and an item that it points at would carry the hole
  // and the finger along with it.
  const bool atStart = row->TriggerPosition == static_cast<int>(GuideTriggerTM::MatchGameStart) && LevelPile();
  const float arrivalsEnd = Time::UnscaledTime() + (atStart ? kStartsArrivalsSeconds : 0);
  std::optional<float> pileMovedAt;
  bool pileMoves = false;
  const auto pileSettling = [&] {
    const MatchItemSystemTM* pile = LevelPile();
    pileMoves = pile && !pile->PileAtRest();
    if (!pile) return false;
    if (!pileMovedAt || pileMoves) pileMovedAt = Time::Now();
    return Time::UnscaledTime() < arrivalsEnd || Time::Now() - *pileMovedAt < kPileRestSeconds;
  };
  Ref<Node> found;
  if (row->HasTargets()) {
    for (size_t i = 0; i < row->TargetCount(); ++i) {
      while (self->_currentConfig && (!found || !found->ActiveInHierarchy())) {
        co_await EndOfFrame();
        co_await EndOfFrame();
        if (!self->_currentConfig) co_return;
        found = self->GetTarget(row->TargetType(i), row->TargetParam(i));
      }
      if (found && found->ActiveInHierarchy()) break;
    }
  }
  // A guide that replaced this one shows by its own routine.
  const auto mine = [&] { return self->_currentConfig && self->_currentConfig == row; };
  const auto present = [&] { return found && found->ActiveInHierarchy(); };
  const auto covered = [&] { return present() && TargetCovered(*found); };
  // A target that has gone (a level's item, when the level is left) is looked for again, as at the start.
  const auto gone = [&] {
    if (!row->HasTargets() || present()) return false;
    for (size_t i = 0; i < row->TargetCount() && !present(); ++i)
      found = self->GetTarget(row->TargetType(i), row->TargetParam(i));
    return !present();
  };
  while (mine()) {
    // A window that came over the target first is closed by the player before the guide dims the screen.
    for (;;) {
      const bool settling = pileSettling();
      const bool away = gone();
      if (!mine() || !(settling || covered() || away || LevelOver())) break;
      // Once the pile moves, nothing more is taken from it until the guide shows. A guide whose target has gone with
      // its window (the pass's, closed before its next guide came) shows over no level, and holds no pile meanwhile.
      self->_waitingForPile = !away && (self->_waitingForPile || (settling && pileMoves));
      co_await EndOfFrame();
      co_await EndOfFrame();
    }
    if (!mine() || !self->Enable) co_return;
    self->_waitingForPile = false;
    GuideView::Open(row);
    if (!found) co_return;
    // One that comes over it later (a notice, the back key's question) would lie under the mask with nothing left to
    // tap, and one whose target goes would point at nothing: the guide steps aside until it can be followed again.
    while (mine() && GuideView::Get() && present() && !covered() && !LevelOver()) {
      co_await EndOfFrame();
      co_await EndOfFrame();
    }
    if (!mine() || !GuideView::Get()) co_return;
    GuideView::Close();
  }
}

void MatchGuideSubSystemTM::FinishCurrent(GuideTargetTypeTM source) {
  const std::shared_ptr<const Rc::Guide> row = _currentConfig;
  if (row && source != GuideTargetTypeTM::None && row->HasTargets() && source != row->TargetType(0)) return;
  _currentConfig = nullptr;
  _waitingForPile = false;
  if (row) EndSteps(*row);
  // The window goes after the end steps; a guide of the chain that had nothing to wait for has opened its own by now.
  const Ref<GuideView> shown = GuideView::Get();
  if (!shown || !_currentConfig || shown->Row() != _currentConfig) GuideView::Close();
}

void MatchGuideSubSystemTM::FinishCurrentByPress() {
  if (!_pressEndedGuide) {
    _pressEndedGuide = true;
    StartGlobalRoutine(LetGoOfThePress(std::static_pointer_cast<MatchGuideSubSystemTM>(shared_from_this())));
  }
  FinishCurrent();
}

Routine MatchGuideSubSystemTM::LetGoOfThePress(std::shared_ptr<MatchGuideSubSystemTM> self) {
  // A finger lifts in a frame of its own, so the frame that first shows none down shows no new press either.
  const auto down = [] {
    const auto touches = Input::Touches();
    return Input::IsMouseHeld() || std::ranges::any_of(touches, [](const Touch& touch) { return touch.IsDown(); });
  };
  do co_await NextFrame();
  while (down());
  self->_pressEndedGuide = false;
}

void MatchGuideSubSystemTM::EndSteps(const Rc::Guide& row) {
  DebugUtil::Log(fmt::format("{0} finish guide id = {1}.", "MatchGuideSubSystemTM", row.GuideId));
  StorageTMatchGuide& stored = Stored();
  stored.SetGuidingId(-1);
  if (!row.IgnoreCache) _cacheGuideFinished[row.GuideId] = row.GuideId;
  if (row.SaveFlag) {
    auto& finished = stored.GuideFinished();
    const std::vector<std::string> group = SplitComma(row.SaveGroup);
    if (!finished.ContainsKey(row.GuideId)) finished.Set(row.GuideId, row.GuideId);
    for (const std::string& id : group) {
      if (!finished.ContainsKey(id)) finished.Set(id, id);
    }
    const GuideTargetTypeTM first = row.TargetType(0);
    if (row.HasTargets() && (first == GuideTargetTypeTM::LevelPrepareBoost || first == GuideTargetTypeTM::MatchBoost ||
                             first == GuideTargetTypeTM::MatchItemGoldenHatter)) {
      std::vector<std::string> numbers;
      for (const std::string& id : [&] {
             std::vector<std::string> all{row.GuideId};
             all.insert(all.end(), group.begin(), group.end());
             return all;
           }()) {
        const std::string number = WithoutPrefix(id);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
      }
      std::string joined;
      for (const std::string& number : numbers) joined += (joined.empty() ? "" : ",") + number;
      auto& flags = RcModel::StorageTMatch().SpecialFlag();
      const std::optional<std::string> old = flags.TryGetValue(kSpecialFlagKey);
      flags.Set(kSpecialFlagKey, old && !old->empty() ? *old + "," + joined : joined);
    }
  }
  Trigger(GuideTriggerTM::GuideEnd, row.GuideId);
}

void MatchGuideSubSystemTM::RemoveGuide(const std::string& guideId) {
  _cacheGuideFinished.erase(guideId);
  Stored().GuideFinished().Remove(guideId);
}

void MatchGuideSubSystemTM::InitStorage(const std::string& list) {
  auto& finished = Stored().GuideFinished();
  for (const std::string& number : SplitComma(list)) {
    const std::string id = std::string(kGuidePrefix) + number;
    if (!finished.ContainsKey(id)) finished.Set(id, id);
  }
}

}  // namespace velmora
