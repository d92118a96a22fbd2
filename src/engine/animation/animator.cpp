/*
 * Chooses which clip the player runs and when to leave it. Play and the setters for triggers and
 * parameters mark transitions as due, and the next Run looks for one before it moves the playhead.
 * When the playhead reaches an end, listeners hear of it first, and the clip's follow-up state
 * starts only if they changed nothing.
 */
#include "engine/animation/animator.h"

#include "engine/core/log.h"

namespace velmora {

void Animator::Play(std::string_view state, float phase) {
  if (!TryPlay(state, phase)) EngineErrors::Report("the animator on {} has no state \"{}\"", OwnNode().Path(), state);
}

bool Animator::TryPlay(std::string_view state, float phase) {
  const ClipPtr clip = FindState(state);
  if (!clip) return false;
  // Phase 0.5 of a clip of 2 seconds starts at 1 second.
  Begin(clip, clip->loop, phase * clip->length);
  // A state chosen before the component is enabled would otherwise be replaced by the default in
  // OnEnable.
  _needsDefault = false;
  _transitionsDue = true;
  return true;
}

Routine Animator::PlayAndWait(std::string state) {
  Play(state);
  // At speed 2 a state of 3 seconds is awaited for 1.5. A speed of 0 or less counts as 1, which
  // avoids a division by zero.
  const float seconds = StateLength(state) / (Speed() > 0 ? Speed() : 1);
  co_await (IsUnscaled() ? RealSeconds(seconds) : Seconds(seconds));
}

void Animator::Rebind() {
  _triggers.clear();
  _parameters.clear();
  Begin(nullptr, false);
  MovePlayhead(0);
  BeginDefault();
}

void Animator::BeginDefault() {
  Begin(nullptr, false);
  // TryPlay clears this once a default starts; if none is found it stays set, and the next
  // OnEnable tries again.
  _needsDefault = true;
  _transitionsDue = true;
  if (!_start.empty()) return Play(_start);
  for (const ClipPtr& clip : Clips()) {
    if (clip->isDefault) return Play(clip->state);
  }
}

std::string_view Animator::CurrentState() const { return CurrentClip() ? CurrentClip()->state : std::string_view(); }

float Animator::CurrentPhase() const { return PlayLength() > 0 ? Playhead() / PlayLength() : 1; }

float Animator::StateLength(std::string_view state) const {
  const ClipPtr clip = FindState(state);
  return clip ? clip->length : 0;
}

float Animator::ClipLength(std::string_view clipName) const {
  const ClipPtr clip = FindClip(clipName);
  return clip ? clip->length : 0;
}

ClipPtr Animator::FindClip(std::string_view clipName) const {
  for (const ClipPtr& clip : Clips()) {
    if (clip->name == clipName) return clip;
  }
  return nullptr;
}

void Animator::SetTrigger(std::string trigger) {
  if (std::ranges::none_of(Clips(), [&](const ClipPtr& clip) { return clip->trigger == trigger; })) {
    return EngineErrors::Report("the animator on {} has no trigger \"{}\"", OwnNode().Path(), trigger);
  }
  // A trigger is held at most once, so setting it twice before a Run causes one transition.
  ResetTrigger(trigger);
  _triggers.push_back(std::move(trigger));
  _transitionsDue = true;
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(_triggers, trigger); }

void Animator::SetInteger(std::string_view name, int value) {
  _parameters[std::string(name)] = value;
  _transitionsDue = true;
}

int Animator::GetInteger(std::string_view name) const {
  const auto found = _parameters.find(name);
  return found == _parameters.end() ? 0 : found->second;
}

void Animator::OnEnable() {
  ClipPlayer::OnEnable();
  if (_needsDefault) BeginDefault();
}

void Animator::OnDisable() {
  // When only the component was disabled, the state and triggers stay for it to go on with.
  // Parameters outlast both cases.
  if (OwnNode().ActiveInHierarchy()) return;
  _needsDefault = true;
  _triggers.clear();
}

void Animator::Run(float seconds) {
  // The flag is cleared before the call because Play sets it again, so a chain of transitions
  // advances one state per Run.
  if (std::exchange(_transitionsDue, false)) TakeTransition();
  if (!MovePlayhead(seconds)) return;

  const ClipPtr finished = CurrentClip();
  const float playhead = Playhead();
  stateFinished(finished->state);
  // The playhead is compared too, since a listener may have restarted the same clip.
  const bool listenerMovedOn = CurrentClip() != finished || Playhead() != playhead;
  if (!listenerMovedOn && !finished->then.empty()) {
    Play(finished->then);
    MovePlayhead(0);
  }
}

void Animator::TakeTransition() {
  for (const ClipPtr& clip : Clips()) {
    if (!clip->from.empty() && std::ranges::find(clip->from, CurrentState()) == clip->from.end()) continue;
    if (!clip->condition.empty() && !Holds(clip->condition)) continue;
    // The trigger is used up only after the source state and condition have passed; until then it
    // waits. A clip with a condition alone does not restart itself while it plays.
    const bool called = clip->trigger.empty() ? !clip->condition.empty() && clip != CurrentClip()
                                              : std::erase(_triggers, clip->trigger) > 0;
    if (called) return Play(clip->state);
  }
}

// "name", "!name" or "name:2".
bool Animator::Holds(std::string_view condition) const {
  if (condition.starts_with('!')) return !Holds(condition.substr(1));
  const size_t colon = condition.find(':');
  const int value = GetInteger(condition.substr(0, colon));
  // The number is compared as text: "mode:2" holds for 2, but "mode:02" never does.
  return colon == std::string_view::npos ? value != 0 : std::to_string(value) == condition.substr(colon + 1);
}

void Animator::OnClipEvent(const ClipEvent& event) {
  // This is read before the call, as a listener may remove itself while it runs.
  const bool heard = !eventFired.Empty();
  eventFired(event);
  if (event.name.empty() || OwnNode().CallMethod(event.name, event.args) || heard) return;
  EngineErrors::Report("nothing on {} has the method {} that a clip calls", OwnNode().Path(), event.name);
}

}  // namespace velmora
