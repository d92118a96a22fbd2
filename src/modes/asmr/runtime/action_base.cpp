/*
 * Gives the kinds of action their shared tools: reading the row's parameter lists, finding nodes
 * below the level object, starting further timelines and reporting their end to the run that made
 * them. The readers answer a missing or unparsable entry with a fallback or an empty value, so a
 * kind needs no bounds checks of its own. The run is held weakly, as it owns its actions, and is
 * looked up again at each use.
 */
#include "modes/asmr/runtime/action_base.h"

#include "engine/core/numbers.h"
#include "engine/scene/node.h"
#include "modes/asmr/runtime/asmr_level.h"

namespace velmora::ASMR {

ActionBase::ActionBase(std::weak_ptr<ASMRCustomerTimeLineFacade> timeLineFacade, ASMRLevel& asmrLevel,
                       RowPtr<ASMRAction> actionConfig, bool isNeedWaitFinished)
    : _asmrLevel(asmrLevel),
      _actionConfig(std::move(actionConfig)),
      _isNeedWaitFinished(isNeedWaitFinished),
      _timeLineFacade(std::move(timeLineFacade)) {}

// The flag is set before the run is asked, because the check reads it: a waited action still
// marked unfinished would hold the run back. With another FinishedTrigger only the flag changes,
// and a later check finds it.
void ActionBase::Finish() {
  _isFinished = true;
  if (_actionConfig->FinishedTrigger != 1) return;
  if (const auto run = TimeLine()) run->ActionFinishedCheck();
}

bool ActionBase::RunPaused() const {
  const auto run = TimeLine();
  return run && run->IsPuase();
}

void ActionBase::PauseRun() {
  if (const auto run = TimeLine()) run->Puase();
}

void ActionBase::ResumeRun() {
  if (const auto run = TimeLine()) run->Resume();
}

bool ActionBase::RunTimeLineOnCurrentStep(int timeLineId, std::function<void()> onFinished) {
  ASMRStepFacade* step = _asmrLevel.CurStepFacade();
  if (!step) return false;
  // The callback is set after the run has started: a run that completes at once has told its step already.
  const TimeLinePtr run = step->RunTimeLine(timeLineId);
  if (!run) return false;
  if (onFinished) {
    if (run->IsFinished()) {
      onFinished();
    } else {
      run->SetFinishedCB(std::move(onFinished));
    }
  }
  return true;
}

Ref<Node> ActionBase::Find(std::string_view path) const {
  const Ref<Node> root = _asmrLevel.ASMRLevelRoot();
  if (!root || path.empty()) return nullptr;
  return root->Find(path);
}

const TextList& ActionBase::Texts(int column) const {
  // Static, because a reference to it is returned and must outlive the call.
  static const TextList kNone;
  switch (column) {
    case 1: return _actionConfig->Parameters1;
    case 2: return _actionConfig->Parameters2;
    case 3: return _actionConfig->Parameters3;
    case 4: return _actionConfig->Parameters4;
    case 5: return _actionConfig->Parameters5;
    case 6: return _actionConfig->Parameters6;
    case 7: return _actionConfig->Parameters7;
    case 8: return _actionConfig->Parameters8;
    default: return kNone;
  }
}

std::string ActionBase::Text(int column, size_t index) const {
  const TextList& list = Texts(column);
  return list && index < list->size() ? (*list)[index] : std::string();
}

// Reads the row's whole-number list, not the numbered text columns. A stored 0 and a missing entry
// look alike with the default fallback, and HasInt tells them apart.
int ActionBase::Int(size_t index, int fallback) const {
  const IntList& list = _actionConfig->Parameters;
  return list && index < list->size() ? (*list)[index] : fallback;
}

bool ActionBase::HasInt(size_t index) const {
  const IntList& list = _actionConfig->Parameters;
  return list && index < list->size();
}

float ActionBase::Float(int column, size_t index, float fallback) const {
  const TextList& list = Texts(column);
  if (!list || index >= list->size()) return fallback;
  return Numbers::TryParseFloat((*list)[index]).value_or(fallback);
}

int ActionBase::IntText(int column, size_t index, int fallback) const {
  const TextList& list = Texts(column);
  if (!list || index >= list->size()) return fallback;
  return Numbers::TryParseInt((*list)[index]).value_or(fallback);
}

// All or nothing: two entries, or one that does not parse, give no vector, while a fourth entry is
// ignored.
std::optional<Vec3> ActionBase::Vector(int column) const {
  const TextList& list = Texts(column);
  if (!list || list->size() < 3) return std::nullopt;
  const auto x = Numbers::TryParseFloat((*list)[0]);
  const auto y = Numbers::TryParseFloat((*list)[1]);
  const auto z = Numbers::TryParseFloat((*list)[2]);
  if (!x || !y || !z) return std::nullopt;
  return Vec3(*x, *y, *z);
}

}  // namespace velmora::ASMR
