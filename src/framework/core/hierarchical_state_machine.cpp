/*
 * Holds one current state and one slot for a requested change. ChangeState only fills the slot,
 * and the next Update carries it out; Init and ForceChangeState go straight to Change, which
 * splits the name, finds the state and runs the old one's OnExit before the new one's OnEnter. The
 * map shares ownership of the states, while the current and previous pointers only borrow them.
 */
#include "framework/core/hierarchical_state_machine.h"
#include "engine/core/ref.h"

#include <stdexcept>

#include "engine/core/ref.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

std::vector<std::string> NameLevels(const std::string& name) {
  constexpr std::string_view kSeparator = "::";

  std::vector<std::string> levels;
  for (size_t start = 0; start < name.size();) {
    // With no separator left, find gives npos and min turns it into the end of the name, so the
    // last level is kept. "A::B" gives "A" and "B", and empty levels are dropped.
    const size_t end = std::min(name.find(kSeparator, start), name.size());
    if (end > start) levels.push_back(name.substr(start, end - start));
    start = end + kSeparator.size();
  }
  return levels;
}

}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
  const std::string name = NameOfType(type);
  // Template arguments go first because they may hold colons of their own: "a::Box<b::Item>"
  // becomes "a::Box", then "Box".
  const std::string plain = name.substr(0, name.find('<'));
  return plain.substr(plain.rfind(':') + 1);
}

HierarchicalStateMachine::HierarchicalStateMachine(bool enableDebug, std::string owner)
    : _enableDebug(enableDebug), _owner(std::move(owner)) {}

void HierarchicalStateMachine::Init(const std::vector<std::shared_ptr<ICustomState>>& states,
                                    const std::string& defaultState) {
  // Cleared before the map, whose states they point to.
  _current = _previous = nullptr;
  _states.clear();
  for (const auto& state : states) {
    if (!_states.emplace(state->Name(), state).second) throw std::invalid_argument("Two states named " + state->Name());
  }
  Change(defaultState);
}

void HierarchicalStateMachine::ChangeState(const std::string& stateName, bool overwriteFlag) {
  if (_pending && !_pendingReplaceable) {
    if (_enableDebug) DebugUtil::LogWarning("{0} Reject state changing from {1} to {2}", _owner, *_pending, stateName);
    return;
  }
  if (_pending && _enableDebug) {
    DebugUtil::LogWarning("{0} ChangeState will replace state {1} with {2}", _owner, *_pending, stateName);
  }
  _pending = stateName;
  _pendingReplaceable = overwriteFlag;
}

void HierarchicalStateMachine::ForceChangeState(const std::string& stateName) {
  Change(stateName);
  // Runs after the change, so a request that OnExit, OnEnter or a StateChanged listener made
  // through ChangeState is dropped as well.
  CleanPendingState();
}

void HierarchicalStateMachine::CleanPendingState() {
  _pending.reset();
  _pendingReplaceable = true;
}

void HierarchicalStateMachine::Update() {
  // A copy, because the hooks may replace the request.
  if (const std::optional<std::string> next = _pending) ForceChangeState(*next);
  if (_current) _current->Update();
}

void HierarchicalStateMachine::FixedUpdate() {
  if (_current) _current->FixedUpdate();
}

ICustomState* HierarchicalStateMachine::GetStateByName(const std::string& stateName) const {
  const auto found = _states.find(stateName);
  return found == _states.end() ? nullptr : found->second.get();
}

void HierarchicalStateMachine::Change(const std::string& stateName) {
  _previous = _current;
  const std::vector<std::string> levels = NameLevels(stateName);
  if (levels.empty() || levels.size() > 2) {
    DebugUtil::LogError("{0} Invalid state name: {1}", _owner, stateName);
  } else if (ICustomState* state = Require(levels[0])) {
    const bool inner = levels.size() == 2;
    // "A::B" while A is current does not leave and enter A again; A only hears "B". A plain "A"
    // does enter it afresh.
    if (!inner || state != _current) SwitchTo(*state);
    if (inner) state->OnStateChange(levels[1]);
  }

  if (StateChanged) StateChanged(PreviousStateName(), CurrentStateName());
  if (_current) DebugUtil::LogWarning("{0}:{1}", _current->OwnerName(), _current->Name());
}

ICustomState* HierarchicalStateMachine::Require(const std::string& stateName) const {
  ICustomState* state = GetStateByName(stateName);
  if (!state) DebugUtil::LogError("Invalid state name: {0}", stateName);
  return state;
}

void HierarchicalStateMachine::SwitchTo(ICustomState& state) {
  if (_current) _current->OnExit();
  if (_enableDebug) DebugUtil::Log("{0} Change state from {1} to {2}", _owner, CurrentStateName(), state.Name());
  _current = &state;
  state.OnEnter();
}

}  // namespace velmora
