/*
 * Keeps the clocks of the frame loop in one shared record, which the readings merely look up.
 * BeginFrame samples the real clock once and moves unscaled and scaled time on; NextFixedStep then
 * moves fixed time after scaled time, one step a call. While a step is running, Now and DeltaTime
 * answer from the fixed clock, so the loop has to go on until NextFixedStep returns false.
 */
#include "engine/timing/time.h"

#include <algorithm>

#include "engine/timing/clock.h"

namespace velmora::Time {
namespace {

constexpr int kDefaultFrameRate = 60;
// Also bounds the fixed steps of one frame: about 17 at a step of 0.02 and a scale of 1.
constexpr double kMaxDeltaSeconds = 1.0 / 3;
// A step of zero would never move fixed time on, and the loop over NextFixedStep would not end.
constexpr float kMinFixedDelta = 0.0001f;
// Sixty steps of a sixtieth add up to a second only nearly.
constexpr double kRoundingSlack = 1e-6;

struct FrameTimes {
  double startReal = 0;
  double unscaled = 0;
  double scaled = 0;
  double fixed = 0;
  float unscaledDelta = 0;
  float delta = 0;
  float scale = 1;
  float fixedDelta = 0.02f;
  int frame = 0;
  int targetFrameRate = kDefaultFrameRate;
  bool inFixedStep = false;
};

FrameTimes times;

}  // namespace

float Now() { return static_cast<float>(NowExact()); }
double NowExact() { return times.inFixedStep ? times.fixed : times.scaled; }
float DeltaTime() { return times.inFixedStep ? times.fixedDelta : times.delta; }
float UnscaledTime() { return static_cast<float>(times.unscaled); }
double UnscaledTimeExact() { return times.unscaled; }
float UnscaledDeltaTime() { return times.unscaledDelta; }
float RealtimeSinceStartup() { return static_cast<float>(Clock::RealSeconds() - times.startReal); }
int FrameCount() { return times.frame; }

float TimeScale() { return times.scale; }
void SetTimeScale(float scale) { times.scale = scale > 0 ? scale : 0; }
float FixedDeltaTime() { return times.fixedDelta; }
void SetFixedDeltaTime(float seconds) { times.fixedDelta = std::max(kMinFixedDelta, seconds); }
int TargetFrameRate() { return times.targetFrameRate; }

void SetTargetFrameRate(int framesPerSecond) {
  times.targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void BeginFrame() {
  // Measured against the total already counted rather than the last reading, so rounding does not
  // pile up. A clock that steps back gives 0.
  const double elapsed = std::max(Clock::RealSeconds() - times.startReal - times.unscaled, 0.0);
  // The limit comes before the scale: a stall of 2 seconds at scale 0.5 adds 2 to unscaled time
  // but a sixth to scaled time.
  const double scaledElapsed = std::min(elapsed, kMaxDeltaSeconds) * times.scale;
  times.unscaled += elapsed;
  times.scaled += scaledElapsed;
  times.unscaledDelta = static_cast<float>(elapsed);
  times.delta = static_cast<float>(scaledElapsed);
  times.inFixedStep = false;
  ++times.frame;
}

bool NextFixedStep() {
  // With 0.05 scaled seconds and a step of 0.02, two steps run and 0.01 is left for later frames.
  times.inFixedStep = times.fixed + times.fixedDelta <= times.scaled + kRoundingSlack;
  if (times.inFixedStep) times.fixed += times.fixedDelta;
  return times.inFixedStep;
}

// The fields not named here return to their defaults, so the time scale, fixed step and target
// frame rate are lost as well.
void Reset() { times = {.startReal = Clock::RealSeconds()}; }

}  // namespace velmora::Time
