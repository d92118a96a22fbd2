/*
 * Lets callers set up and steer tweens through light handles. Copies of a Tween share one
 * TweenState, so a change through one is seen by the others, and the setters return the handle so
 * that calls can be chained. On an empty or dead handle setters and commands do nothing, so a
 * handle may be kept after its tween has ended. The functions in Tweens have TweenRunner select
 * handles and then apply the same commands to each.
 */
#include "engine/tweens/tween.h"

#include "engine/core/log.h"
#include "engine/tweens/tween_runner.h"
#include "engine/tweens/tween_state.h"

namespace velmora {
namespace {

// Null for a handle that is empty or killed.
SequenceTween* AsSequence(const std::shared_ptr<TweenState>& state) {
  if (!state || state->killed) return nullptr;
  auto* sequence = dynamic_cast<SequenceTween*>(state.get());
  // A dead handle is passed over quietly, but a live tween of another kind is a mistake by the
  // caller and throws.
  if (!sequence) throw EngineError("only a sequence takes steps");
  return sequence;
}

std::vector<Tween> TweensOf(const Lifetime& target) {
  // A target without an address selects nothing, so the calls built on this return 0 or false.
  if (!target.Address()) return {};
  return TweenRunner::Instance().Select(
      [&](const TweenState& tween) { return tween.subject.SameOwner(target) || tween.target.SameOwner(target); });
}

std::vector<Tween> AllTweens() {
  return TweenRunner::Instance().Select([](const TweenState&) { return true; });
}

template <class Operation>
int ForEach(const std::vector<Tween>& tweens, Operation operation) {
  // The list holds handles of its own, which keep every state in existence while the operation
  // kills tweens or runs callbacks.
  for (const Tween& tween : tweens) std::invoke(operation, tween);
  // Counts the tweens selected, including those the operation left as they were, such as an
  // endless one asked to complete.
  return static_cast<int>(tweens.size());
}

int KillEach(const std::vector<Tween>& tweens, bool complete) {
  return ForEach(tweens, [complete](const Tween& tween) { tween.Kill(complete); });
}

}  // namespace

Tween Tween::SetEase(Ease ease, float overshoot) const {
  if (!IsActive()) return *this;
  _state->ease = ease;
  _state->overshoot = overshoot;
  // Drops a curve set earlier, so that it does not linger beside the new ease. The overload that
  // takes a curve leaves ease and overshoot alone.
  _state->curve = {};
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  if (!IsActive()) return *this;
  // Zero loops are stored as one, while negative counts are kept as given.
  _state->loops = count == 0 ? 1 : count;
  _state->loopType = type;
  return *this;
}

Tween Tween::SetEase(Curve curve) const {
  if (IsActive()) _state->curve = std::move(curve);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (IsActive()) _state->delay = seconds;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (IsActive()) _state->relative = relative;
  return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) const {
  if (IsActive()) _state->speedBased = speedBased;
  return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
  if (IsActive()) _state->unscaled = unscaled;
  return *this;
}

Tween Tween::SetTimeScale(float scale) const {
  if (IsActive()) _state->timeScale = scale;
  return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
  if (IsActive()) _state->autoKill = autoKill;
  return *this;
}

Tween Tween::SetTarget(Lifetime target) const {
  if (IsActive()) _state->target = std::move(target);
  return *this;
}

Tween Tween::SetId(std::string id) const {
  if (IsActive()) _state->id = std::move(id);
  return *this;
}

Tween Tween::From() const {
  // Unlike the setters, this acts on the state at once, and a second call reverses it again.
  if (IsActive()) _state->Reverse();
  return *this;
}

Tween Tween::OnStart(Action<> action) const {
  if (IsActive()) _state->onStart = std::move(action);
  return *this;
}

Tween Tween::OnUpdate(Action<> action) const {
  if (IsActive()) _state->onUpdate = std::move(action);
  return *this;
}

Tween Tween::OnStepComplete(Action<> action) const {
  if (IsActive()) _state->onStepComplete = std::move(action);
  return *this;
}

Tween Tween::OnComplete(Action<> action) const {
  if (IsActive()) _state->onComplete = std::move(action);
  return *this;
}

Tween Tween::OnKill(Action<> action) const {
  if (IsActive()) _state->onKill = std::move(action);
  return *this;
}

Tween Tween::Append(const Tween& step) const {
  if (SequenceTween* sequence = AsSequence(_state)) sequence->Append(step._state);
  return *this;
}

Tween Tween::Join(const Tween& step) const {
  if (SequenceTween* sequence = AsSequence(_state)) sequence->Join(step._state);
  return *this;
}

Tween Tween::Insert(float atSeconds, const Tween& step) const {
  if (SequenceTween* sequence = AsSequence(_state)) sequence->Insert(atSeconds, step._state);
  return *this;
}

Tween Tween::AppendInterval(float seconds) const {
  if (SequenceTween* sequence = AsSequence(_state)) sequence->AppendInterval(seconds);
  return *this;
}

Tween Tween::PrependInterval(float seconds) const {
  if (SequenceTween* sequence = AsSequence(_state)) sequence->PrependInterval(seconds);
  return *this;
}

Tween Tween::AppendCallback(Action<> action) const {
  // The time is fixed by the duration at this call: in a sequence 2 seconds long so far, the
  // callback is placed at 2.
  if (SequenceTween* sequence = AsSequence(_state)) sequence->InsertCallback(sequence->duration, std::move(action));
  return *this;
}

Tween Tween::InsertCallback(float atSeconds, Action<> action) const {
  if (SequenceTween* sequence = AsSequence(_state)) sequence->InsertCallback(atSeconds, std::move(action));
  return *this;
}

Tween Tween::Play() const {
  // A tween that is complete and runs forwards stays stopped, since it has nothing left to play.
  // One that runs backwards may start from its end.
  if (IsActive()) _state->playing = _state->backwards || !_state->IsComplete();
  return *this;
}

Tween Tween::Pause() const {
  if (IsActive()) _state->playing = false;
  return *this;
}

void Tween::PlayForward() const {
  // The direction is set first because Play decides by it.
  if (IsActive()) _state->backwards = false;
  Play();
}

void Tween::PlayBackwards() const {
  // With this set, Play also starts a tween that is already complete.
  if (IsActive()) _state->backwards = true;
  Play();
}

void Tween::Restart() const {
  // Rewinding comes first, as Play would refuse a tween still standing at its end.
  Rewind();
  Play();
}

void Tween::Rewind() const {
  // The handle returned by Pause holds the state until Rewind is done.
  if (IsActive()) Pause()._state->Rewind();
}

// These three work on a copy, because a callback may assign to this very handle.
void Tween::Goto(float seconds, bool play) const {
  if (!IsActive()) return;
  const Tween self = Pause();
  self._state->Seek(seconds);
  // Play looks at the state afresh, so a tween killed by a callback during Seek is not started
  // again, nor is a forward one that has reached its end.
  if (play) self.Play();
}

void Tween::Complete() const {
  // An endless tween has no end to seek to, and one already complete is not sent there twice.
  if (!IsActive() || _state->IsEndless() || _state->IsComplete()) return;
  const Tween self = *this;
  self._state->Seek(kInfinity);
}

void Tween::Kill(bool complete) const {
  const Tween self = *this;
  // Completing has to come first, since Complete does nothing once the tween is dead. An endless
  // tween skips that step and is simply killed.
  if (complete) self.Complete();
  if (self._state) self._state->Kill();
}

bool Tween::IsActive() const { return _state && _state->IsAlive(); }
bool Tween::IsPlaying() const { return IsActive() && _state->playing; }
// This, Duration and Elapsed ask only for a state, not a live one, so they still answer for a
// killed tween as long as a handle holds it.
bool Tween::IsComplete() const { return _state && _state->IsComplete(); }
float Tween::Duration() const { return _state ? static_cast<float>(_state->TotalSeconds()) : 0; }
float Tween::Elapsed() const { return _state ? static_cast<float>(_state->Position()) : 0; }

Wait Tween::operator co_await() const {
  // The handle is captured by value, so the wait does not depend on the one it was started from.
  // An empty or killed tween ends it, while a paused one keeps it waiting until it completes or
  // dies.
  return Until([tween = *this] { return !tween.IsActive() || tween.IsComplete(); });
}

namespace Tweens {

int Kill(const Lifetime& target, bool complete) { return KillEach(TweensOf(target), complete); }
int Complete(const Lifetime& target) { return ForEach(TweensOf(target), &Tween::Complete); }
int Pause(const Lifetime& target) { return ForEach(TweensOf(target), &Tween::Pause); }
int Play(const Lifetime& target) { return ForEach(TweensOf(target), &Tween::Play); }
bool IsTweening(const Lifetime& target) { return !TweensOf(target).empty(); }

int KillById(std::string_view id, bool complete) {
  // An empty id would otherwise match the tweens whose own id is empty.
  if (id.empty()) return 0;
  return KillEach(TweenRunner::Instance().Select([id](const TweenState& tween) { return tween.id == id; }), complete);
}

int KillAll(bool complete) { return KillEach(AllTweens(), complete); }
int ActiveCount() { return static_cast<int>(AllTweens().size()); }

}  // namespace Tweens
}  // namespace velmora
