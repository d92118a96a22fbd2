/*
 * Plays tweens by position: Advance turns elapsed time into a position over all loops, and Seek
 * turns that into a loop and a progress, shows it and runs the callbacks. Prepare comes before the
 * first showing and reads the start through ReadStart, which each kind of tween supplies along
 * with Show. A sequence is a tween whose Show sweeps a cursor over its steps and seeks each one,
 * so steps are never advanced by themselves. Callbacks may kill or restart the tween, which is why
 * its state is checked again after they run.
 */
#include "engine/tweens/tween_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/routines/routine_scheduler.h"

namespace velmora {

namespace {

// Of the loops that one advance carries a tween through, only this many at most are played out with their callbacks.
constexpr int kMostLoopsPlayedPerAdvance = 2;

}  // namespace

// Playing backwards skips the delay and stops at the start.
void TweenState::Advance(double seconds) {
  if (backwards) {
    Seek(_position - seconds);
    if (_position <= 0) playing = false;
    return;
  }
  if (_waited < delay) {
    _waited += seconds;
    if (_waited + kTimeTolerance < delay) return;
    // Time beyond the delay goes into playing: with a delay of 1, 0.9 waited and a step of 0.25,
    // 0.15 is left.
    seconds = std::max(0.0, _waited - delay);
    _waited = delay;
  }
  // A long step, as when the program stood still for hours under an unscaled tween, would otherwise call back once for
  // every loop that it crossed. All but the last one or two are passed over, and the tween still lands in the right
  // phase.
  Prepare();
  const double position = _position + seconds;
  if (duration > 0) {
    const bool reachesEnd = position + kTimeTolerance >= TotalSeconds();
    const double crossed = (reachesEnd ? loops : std::floor(position / duration)) - _loopsDone;
    if (crossed > kMostLoopsPlayedPerAdvance) {
      // Ten loops crossed leave 9 to pass over and one to play; a yoyo passes over 8 and plays
      // two.
      int64_t passed = static_cast<int64_t>(crossed) - 1;
      // By pairs, so that a yoyo's half loops keep their direction.
      if (loopType == LoopType::Yoyo) passed -= passed % 2;
      _loopsDone += passed;
      PassOver(passed);
    }
  }
  Seek(position);
}

// Runs once, because ReadStart may rewrite the end value in place. For a speed-based tween the
// duration holds units per second until here: a distance of 10 at 5 becomes 2 seconds.
void TweenState::Prepare() {
  if (std::exchange(_prepared, true)) return;
  const float distance = ReadStart();
  if (speedBased && duration > 0) duration = distance / duration;
}

// When quiet, it shows the position without callbacks and does not count as started. The new state
// is stored before anything is shown or called, so callbacks see it.
void TweenState::Seek(double position, bool quiet) {
  Prepare();
  if (!quiet && !std::exchange(_started, true)) {
    Fire(onStart);
    if (!IsAlive()) return;
  }

  const bool atEnd = position + kTimeTolerance >= TotalSeconds();
  _position = atEnd ? TotalSeconds() : std::max(position, 0.0);
  const int64_t loopsDone = atEnd ? loops : duration > 0 ? static_cast<int64_t>(_position / duration) : 0;
  // At the end the last loop is shown as finished, not a further one as begun. With 3 loops of 2
  // seconds, position 5 is loop 2 at 0.5, and position 6 is loop 2 at 1.
  const int64_t loop = atEnd ? loops - 1 : loopsDone;
  float t = atEnd || duration <= 0 ? 1 : static_cast<float>(_position / duration - loop);
  if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  // Negative when moving back, so no loop callbacks run then.
  const int64_t newLoops = loopsDone - std::exchange(_loopsDone, loopsDone);
  const bool wasComplete = std::exchange(_complete, atEnd);

  Show(curve.Empty() ? Evaluate(ease, t, overshoot) : curve.Evaluate(t * curve.EndTime()), loop, quiet);
  if (quiet || killed) return;
  Fire(onUpdate);
  for (int64_t i = 0; i < newLoops && !killed; ++i) Fire(onStepComplete);
  if (!_complete || wasComplete || killed) return;
  playing = false;
  Fire(onComplete);
  // The callback may have restarted it.
  if (_complete && autoKill && !inSequence) Kill();
}

void TweenState::Rewind() {
  // An unprepared tween has shown nothing yet. The fields are reset after the seek, because
  // seeking a tween without length marks it complete.
  if (_prepared) Seek(0, true);
  _waited = 0;
  _loopsDone = 0;
  _complete = false;
  backwards = false;
}

// The flag is set before the callback, so OnKill runs once even if it kills the tween again. The
// runner removes it later.
void TweenState::Kill() {
  if (!std::exchange(killed, true)) Fire(onKill);
}

void TweenState::Fire(const Action<>& action) const {
  if (action && !subject.Ended() && !target.Ended()) EngineErrors::Contain("a tween's callback", action);
}

void TweenState::Release() {
  killed = true;
  // Dropping the callbacks also frees what they captured, such as a handle to this very tween that
  // would keep it alive.
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

float ValueTween::ReadStart() {
  _from = _get();
  if (relative) {
    _to += _from;
  } else if (shortestTurn) {
    for (int axis = 0; axis < 3; ++axis) _to[axis] = _from[axis] + DeltaAngle(_from[axis], _to[axis]);
  }
  return glm::distance(_from, _to);
}

// Incremental loops carry on from one another: from 0 to 10, loop 2 at 0.5 shows 25. At exactly 1
// the end value is used as it is, without rounding.
void ValueTween::Show(float progress, int64_t loop, bool) {
  if (loopType == LoopType::Incremental) progress += static_cast<float>(loop);
  _set(progress == 1 ? _to : LerpUnclamped(_from, _to, progress));
}

void ValueTween::Reverse() {
  // The ends must be resolved before they are swapped, since a relative end depends on the start.
  Prepare();
  std::swap(_from, _to);
  _set(_from);
}

void ValueTween::Release() {
  TweenState::Release();
  _get = nullptr;
  _set = nullptr;
}

float MotionTween::ReadStart() {
  // The plan runs at this point, so SetRelative still counts if called before the tween is
  // prepared.
  _motion = _plan(relative);
  return _motion.distance;
}

void MotionTween::Show(float progress, int64_t, bool) { _motion.show(_reversed ? 1 - progress : progress); }

// A motion has no two ends to swap, so progress is mirrored instead.
void MotionTween::Reverse() {
  Prepare();
  _reversed = true;
  _motion.show(1);
}

void MotionTween::Release() {
  TweenState::Release();
  _plan = nullptr;
  _motion = {};
}

void SequenceTween::Append(const std::shared_ptr<TweenState>& step) {
  // Noted before Insert, which moves the end of the sequence.
  _lastAppendedAt = duration;
  Insert(duration, step);
}

void SequenceTween::Insert(double at, const std::shared_ptr<TweenState>& step) {
  // A step belongs to one sequence at most.
  if (!step || step->killed || step->inSequence || step.get() == this) return;
  step->inSequence = true;
  // A step's length has to be known now.
  if (step->IsEndless()) step->loops = 1;
  if (step->speedBased && step->IsAlive()) step->Prepare();
  // The delay becomes part of the start time, since Seek does not wait for it.
  const double start = at + step->delay;
  Place({start, start + step->TotalSeconds(), step, nullptr});
}

void SequenceTween::InsertCallback(double at, Action<> action) { Place({at, at, nullptr, std::move(action)}); }

void SequenceTween::Place(Step step) {
  duration = std::max(duration, step.end);
  // Keeps the steps sorted by start, as SweepForward needs; those with equal starts stay in the
  // order they were added.
  const auto place = std::ranges::upper_bound(_steps, step.start, {}, &Step::start);
  _steps.insert(place, std::move(step));
}

void SequenceTween::AppendInterval(double seconds) {
  _lastAppendedAt = duration;
  duration += seconds;
}

void SequenceTween::PrependInterval(double seconds) {
  duration += seconds;
  _lastAppendedAt += seconds;
  for (Step& step : _steps) {
    step.start += seconds;
    step.end += seconds;
  }
}

bool SequenceTween::HasLostTarget() const {
  // A finished step matters again if another loop will play it.
  const bool willRepeat = IsEndless() || _loop + 1 < loops;
  return TweenState::HasLostTarget() || std::ranges::any_of(_steps, [&](const Step& step) {
           return step.tween && (willRepeat || !step.tween->IsComplete()) && step.tween->HasLostTarget();
         });
}

// Each loop of a sequence leaves its steps as the one before did, so the passed ones need not be swept.
void SequenceTween::PassOver(int64_t loops) { _loop += loops; }

void SequenceTween::Show(float progress, int64_t loop, bool quiet) {
  const bool yoyo = loopType == LoopType::Yoyo;
  // Plays out each loop boundary crossed since the last showing. A restarting loop runs to its end
  // and is then swept back; a yoyo does one or the other by turns.
  for (; _loop < loop && IsAlive(); ++_loop) {
    const bool wasReturning = yoyo && _loop % 2 == 1;
    if (!wasReturning) SweepForward(duration, quiet);
    if (wasReturning || !yoyo) SweepBack(kBeforeStart);
  }
  _loop = loop;

  const double time = Clamp01(progress) * duration;
  // Goes back before the start, so that steps beginning at 0 are rewound too.
  if (quiet && time <= 0) {
    SweepBack(kBeforeStart);
  } else if (time < _cursor) {
    SweepBack(time);
  } else {
    SweepForward(time, quiet);
  }
}

// By index and on copies: a callback may add steps.
void SequenceTween::SweepForward(double time, bool quiet) {
  const double passed = std::exchange(_cursor, time) + kTimeTolerance;
  const double reached = time + kTimeTolerance;
  for (size_t i = 0; i < _steps.size() && _steps[i].start <= reached; ++i) {
    // Steps that ended by the previous cursor were finished by an earlier sweep.
    if (_steps[i].end <= passed) continue;
    if (!IsAlive()) return Kill();
    const Step step = _steps[i];
    if (!step.tween) {
      if (!quiet) Fire(step.action);
    } else if (step.tween->IsAlive()) {
      // A step that ends within this sweep is sought to its own full length, so it completes
      // exactly.
      step.tween->Seek(step.end <= reached ? step.tween->TotalSeconds() : time - step.start, quiet);
    }
  }
}

void SequenceTween::SweepBack(double time) {
  const double reached = std::exchange(_cursor, time) + kTimeTolerance;
  // Latest first, so where several steps changed the same value, the earliest one restores it
  // last. Callbacks are not run on the way back.
  for (size_t i = _steps.size(); i-- > 0;) {
    const Step step = _steps[i];
    if (!step.tween || step.start > reached || step.end < time || !step.tween->IsAlive()) continue;
    if (time < step.start) {
      step.tween->Rewind();
    } else {
      step.tween->Seek(time - step.start, true);
    }
  }
}

void SequenceTween::Release() {
  TweenState::Release();
  // The steps are moved out first, then released, since the runner no longer lists them.
  for (const Step& step : std::exchange(_steps, {})) {
    if (step.tween) step.tween->Release();
  }
}

}  // namespace velmora
