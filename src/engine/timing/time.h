#pragma once

// Time as the frames see it. Apart from RealtimeSinceStartup, every reading stands still during a frame.
namespace velmora::Time {

// Scaled seconds since the start, and since the last frame. Within a fixed step, DeltaTime is the step's length.
float Now();
double NowExact();
float DeltaTime();

float UnscaledTime();
double UnscaledTimeExact();
float UnscaledDeltaTime();
float RealtimeSinceStartup();
int FrameCount();

float TimeScale();
// Counts from the next frame. Never below zero.
void SetTimeScale(float scale);
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
// Always positive: asking for zero or less gives the default of 60.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

// For the frame loop. BeginFrame reads the Clock, so a hand-stepped run advances that first. After a stall, scaled time
// moves on by a third of a second at most.
void BeginFrame();
// True while another fixed step is due in this frame:  while (Time::NextFixedStep()) { ... }
bool NextFixedStep();
// Back to the first frame, at the Clock's present reading.
void Reset();

}  // namespace velmora::Time
