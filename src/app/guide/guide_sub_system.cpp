/*
 * Picks the tutorial row that fits a trigger, waits until its target can be tapped, shows it in
 * the guide window and records it as finished. Trigger chooses the row and starts ShowGuide;
 * _currentConfig holds the one live row, and the coroutine compares it with its own after waiting,
 * so clearing or replacing it stops a guide. FinishCurrent, its variants and CancelCurrent meet in
 * End, which clears the row, records it if asked and closes the window. Recording triggers
 * GuideEnd with the finished id, so one guide can lead to the next.
 */
#include "app/guide/guide_sub_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/guide/ports.h"
#include "app/ports.h"
#include "configs/global_config_manager.h"
#include "engine/canvas/canvas.h"
#include "framework/core/build_switches.h"
#include "framework/core/coroutine_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// The list takes no part in deducing T, so string literals convert to the string_view that the
// callers below name.
template <class T>
bool IsOneOf(const T& value, std::initializer_list<std::type_identity_t<T>> values) {
  return std::ranges::find(values, value) != values.end();
}

bool TeachesBooster(const GuideSubSystem::Row& row) {
  return row && IsOneOf<std::string_view>(row->guideId, {"GUIDE_5", "GUIDE_9", "GUIDE_10", "GUIDE_53"});
}

bool TeachesTile(const GuideSubSystem::Row& row) {
  return row && IsOneOf<std::string_view>(row->guideId, {"GUIDE_11", "GUIDE_12", "GUIDE_13", "GUIDE_14"});
}

// Callers treat a suppressed moment as already dealt with, and SetGuideFinish saves nothing for
// it. The Asmr moments depend on the country alone, the second list on the board's test level.
bool IsSuppressed(GuideTrigger position) {
  using enum GuideTrigger;
  if (IsOneOf(position, {AsmrEnter, AsmrPlay, AsmrEnter2}))
    return StorageManager::GetStorage<StorageCommon>()->Country() == "CN";
  return IsOneOf(position,
                 {SuperBack, ClickBack, Shuffle, TeachTwins, TeachCurtain, TeachBox, TeachGiftBox, AddSeat}) &&
         guideBoard->IsPellixTestLevel();
}

auto& SavedGuides() { return StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished(); }

void Save(const std::string& guideId) {
  if (!SavedGuides().ContainsKey(guideId)) SavedGuides().Set(guideId, guideId);
}

void EnableInput(bool enable) {
  UIRoot::Instance().EnableTouch(enable);
  UIRoot::Instance().SetEnableEventSystem(enable);
}

}  // namespace

// An empty parameter becomes "Empty", so a node registered without one is found by a row that
// gives none.
GuideSubSystem::TargetKey GuideSubSystem::KeyOf(GuideTargetType type, std::string_view param) {
  return {type, std::string(param.empty() ? "Empty" : param)};
}

void GuideSubSystem::RegisterTarget(GuideTargetType targetType, Node* element, std::string_view targetParam) {
  _targets[KeyOf(targetType, targetParam)] = element;
}

void GuideSubSystem::UnRegisterTarget(GuideTargetType targetType, std::string_view targetParam) {
  _targets.erase(KeyOf(targetType, targetParam));
}

Ref<Node> GuideSubSystem::GetTarget(GuideTargetType targetType, std::string_view param) const {
  const auto found = _targets.find(KeyOf(targetType, param));
  return found == _targets.end() ? nullptr : found->second;
}

// With targetTypes {3, 7} and targetParams {"a"}, position 1 looks up type 7 under "Empty" and
// position 2 gives null.
Ref<Node> GuideSubSystem::GetTarget(const TableGuide& row, size_t position) const {
  if (position >= row.targetTypes.size()) return nullptr;
  return GetTarget(static_cast<GuideTargetType>(row.targetTypes[position]),
                   position < row.targetParams.size() ? row.targetParams[position] : "");
}

bool GuideSubSystem::IsGuideFinished(const std::string& guideId) const {
  return _cacheGuideFinished.contains(guideId) || SavedGuides().ContainsKey(guideId);
}

// Gives the unfinished row with the lowest id, whatever the table's order. An empty param accepts
// any triggerParam.
GuideSubSystem::Row GuideSubSystem::FindMatchConfig(GuideTrigger position, std::string_view param) const {
  const auto& rows = GlobalConfigManager::Instance().GetTableGuides();
  // Looks for exactly id - 1: row 7 with preFinish waits for row 6, but is free to start if the
  // table has no row 6.
  const auto waitsForPredecessor = [&](const TableGuide& row) {
    if (!row.preFinish || row.id <= 1) return false;
    const auto before = std::ranges::find(rows, row.id - 1, [](const Row& other) { return other->id; });
    return before != rows.end() && !IsGuideFinished((*before)->guideId);
  };

  Row first;
  for (const Row& row : rows) {
    if (row->triggerPosition != static_cast<int>(position) || (!param.empty() && row->triggerParam != param)) continue;
    if (waitsForPredecessor(*row) || IsGuideFinished(row->guideId)) continue;
    if (!first || row->id < first->id) first = row;
  }
  return first;
}

bool GuideSubSystem::isFinished(GuideTrigger position) const {
  if (DebugCmdExecute::isFBVersion) return true;
  return IsSuppressed(position) || !FindMatchConfig(position, {});
}

bool GuideSubSystem::Trigger(GuideTrigger position, std::string_view param) {
  if (IsSuppressed(position)) return true;
  const Row row = FindMatchConfig(position, param);
  if (!row) return false;
  // Set before the coroutine runs, which stops as soon as the current row is not its own. A guide
  // that was waiting or showing is replaced here without being finished.
  _currentConfig = row;
  CoroutineManager::Run(ShowGuide(row));
  SendBI();
  return true;
}

// Saves whatever saveFlag says, and triggers no GuideEnd. Finished rows are skipped, so a second
// call takes the next row of the same trigger.
void GuideSubSystem::SetGuideFinish(GuideTrigger position) {
  if (IsSuppressed(position)) return;
  if (const Row row = FindMatchConfig(position, {})) Save(row->guideId);
}

Routine GuideSubSystem::ShowGuide(Row row) {
  constexpr float kBlockSeconds = 0.3f;

  const auto window = [] { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIGuidePortrait); };
  // The main target is there to be tapped: registered, shown, and, on the interface, under no other window. The
  // guide's own window does not count.
  const auto ready = [&] {
    if (row->targetTypes.empty()) return true;
    const Ref<Node> target = GetTarget(*row, 0);
    if (!target || !target->ActiveInHierarchy()) return false;
    const Ref<UIWindow> shown = window();
    return row->isWorldPos || !CoveredOnScreen(*target, shown ? &shown->OwnNode() : nullptr);
  };
  while (true) {
    for (bool there = row->targetTypes.empty(); !there; there = ready()) {
      co_await EndOfFrame();
      co_await EndOfFrame();
      if (_currentConfig != row) co_return;
    }
    // Nothing may leave the coroutine between here and the switch back on, or input would stay
    // off; a guide cancelled during the pause is therefore noticed only afterwards.
    EnableInput(false);
    co_await Seconds(kBlockSeconds);
    // Looked at again with touches back on: while the interface lets them through, a finger's ray passes the target
    // and finds the board behind it, which would count as covered and send the guide round again with input off.
    EnableInput(true);
    const bool show = _currentConfig == row && ready();
    if (show) UIManager::Instance().OpenWindow(UINameConst::UIGuidePortrait, {row});
    if (_currentConfig != row) co_return;
    if (!show) continue;
    // A tap anywhere ends some guides. The others would hold the screen with nothing left to tap once their target
    // has gone, or once a window has come over it: they step aside until it is back.
    if (row->blockAll || row->targetTypes.empty()) co_return;
    while (_currentConfig == row && window() && ready()) {
      co_await EndOfFrame();
      co_await EndOfFrame();
    }
    // When something else has closed the guide's window, the coroutine ends rather than open it
    // again.
    if (_currentConfig != row || !window()) co_return;
    UIManager::Instance().CloseWindow(UINameConst::UIGuidePortrait, /*destroy=*/false);
  }
}

bool GuideSubSystem::IsShowingGuideSkills() const { return TeachesBooster(_currentConfig); }

bool GuideSubSystem::CurPropSkillsGuideIsSameWithMe(int id) const {
  return _currentConfig && _currentConfig->guideId == fmt::format("GUIDE_{}", id);
}

void GuideSubSystem::SendBI() const {
  if (!_currentConfig || _currentConfig->bi.empty()) return;
  if (const auto type = GameBIManager::TryParseGameEventType(_currentConfig->bi))
    GameBIManager::Instance().SendGameEvent(*type);
}

void GuideSubSystem::FinishCurrent(GuideTargetType sourceTarget) {
  if (!_currentConfig) return;
  const auto& targets = _currentConfig->targetTypes;
  if (sourceTarget != GuideTargetType::None && !targets.empty() && targets.front() != static_cast<int>(sourceTarget))
    return;
  // Has to come before End, which clears the row that SendBI reads. Only the first target is
  // compared above: with targets {3, 7}, a call for 7 changes nothing.
  SendBI();
  End(true);
}

void GuideSubSystem::FinishCurrent() { End(true); }

void GuideSubSystem::FinishCurrentPropsSkill() { End(TeachesBooster(_currentConfig)); }

void GuideSubSystem::FinishCurrentTeachNewBlocks() { End(TeachesTile(_currentConfig)); }

void GuideSubSystem::End(bool finished) {
  // Cleared first, because SetFinished may trigger a following guide and set _currentConfig anew.
  // Closing the window below does not hit that guide, since ShowGuide pauses before it opens
  // anything.
  const Row row = std::exchange(_currentConfig, nullptr);
  if (row && finished) SetFinished(*row);
  UIManager::Instance().CloseWindow(UINameConst::UIGuidePortrait, /*destroy=*/false);
}

void GuideSubSystem::SetFinished(const TableGuide& row) {
  // Filled before GuideEnd triggers, so that a following row with preFinish finds this one
  // finished. The insert also limits FinishGuide to once per id while the app runs. Without
  // saveFlag the guide is due again after a restart.
  if (_cacheGuideFinished.insert(row.guideId).second) collectRoomGuides->FinishGuide(row.id);
  if (row.saveFlag) Save(row.guideId);
  Trigger(GuideTrigger::GuideEnd, row.guideId);
}

}  // namespace velmora
