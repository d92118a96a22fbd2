#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tweens/tween.h"

namespace velmora {

// What a Tween handle stands for: the settings, and a playhead that moves over the loops and runs the callbacks.
class TweenState {
 public:
  virtual ~TweenState() = default;

  void Advance(double seconds);
  // `quiet` leaves the callbacks out.
  void Seek(double position, bool quiet = false);
  void Rewind();
  void Kill();
  // Reads the start value, once.
  void Prepare();
  // Drops what the tween holds, which may include handles to itself.
  virtual void Release();
  virtual void Reverse() {}
  virtual bool HasLostTarget() const { return subject.Ended() || target.Ended(); }

  bool IsAlive() const { return !killed && !HasLostTarget(); }
  bool IsEndless() const { return loops < 0; }
  bool IsComplete() const { return _complete; }
  double TotalSeconds() const { return IsEndless() ? kInfinity : duration * loops; }
  double Position() const { return _position; }

  Lifetime subject;
  Lifetime target;
  std::string id;
  double duration = 0;
  double delay = 0;
  float timeScale = 1;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  Curve curve;
  bool relative = false;
  bool speedBased = false;
  bool unscaled = false;
  bool autoKill = true;
  bool playing = true;
  bool backwards = false;
  bool inSequence = false;
  bool killed = false;
  Action<> onStart, onUpdate, onStepComplete, onComplete, onKill;

 protected:
  // Gives the distance to be covered.
  virtual float ReadStart() = 0;
  virtual void Show(float progress, int64_t loop, bool quiet) = 0;
  // Whole loops that an advance passes over without playing them.
  virtual void PassOver(int64_t /*loops*/) {}
  void Fire(const Action<>& action) const;

 private:
  double _position = 0;
  double _waited = 0;
  // Wider than the count of loops: an endless tween of a short loop, left for weeks, goes past what an int holds.
  int64_t _loopsDone = 0;
  bool _prepared = false;
  bool _started = false;
  bool _complete = false;
};

// Moves up to four numbers from where they are to a goal.
class ValueTween final : public TweenState {
 public:
  ValueTween(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 goal)
      : _get(std::move(get)), _set(std::move(set)), _to(goal) {}

  void Release() override;
  void Reverse() override;

  // The numbers are angles, and each takes the shorter way round.
  bool shortestTurn = false;

 private:
  float ReadStart() override;
  void Show(float progress, int64_t loop, bool quiet) override;

  std::function<Vec4()> _get;
  std::function<void(Vec4)> _set;
  Vec4 _from{0};
  Vec4 _to;
};

// Anything else that depends on progress alone: `plan` is asked for the motion when the tween starts.
class MotionTween final : public TweenState {
 public:
  struct Motion {
    std::function<void(float progress)> show;
    float distance = 1;
  };
  using Plan = std::function<Motion(bool relative)>;

  explicit MotionTween(Plan plan) : _plan(std::move(plan)) {}

  void Release() override;
  void Reverse() override;

 private:
  float ReadStart() override;
  void Show(float progress, int64_t loop, bool quiet) override;

  Plan _plan;
  Motion _motion;
  bool _reversed = false;
};

// Tweens and callbacks on one time line.
class SequenceTween final : public TweenState {
 public:
  SequenceTween() { ease = Ease::Linear; }

  void Append(const std::shared_ptr<TweenState>& step);
  void Join(const std::shared_ptr<TweenState>& step) { Insert(_lastAppendedAt, step); }
  void Insert(double at, const std::shared_ptr<TweenState>& step);
  void InsertCallback(double at, Action<> action);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);

  void Release() override;
  bool HasLostTarget() const override;

 private:
  struct Step {
    double start;
    double end;
    std::shared_ptr<TweenState> tween;
    Action<> action;
  };
  static constexpr double kBeforeStart = -1;

  float ReadStart() override { return 1; }
  void Show(float progress, int64_t loop, bool quiet) override;
  void PassOver(int64_t loops) override;
  void Place(Step step);
  void SweepForward(double time, bool quiet);
  void SweepBack(double time);

  // By their start.
  std::vector<Step> _steps;
  double _lastAppendedAt = 0;
  double _cursor = kBeforeStart;
  int64_t _loop = 0;
};

}  // namespace velmora
