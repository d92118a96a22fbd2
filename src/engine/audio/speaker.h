#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

// The loudspeaker. Until it is opened, and on a machine without one, every call does nothing.
namespace velmora::Speaker {

// Names one playing of a clip. A voice that has ended is ignored by every call.
enum class Voice : uint64_t { None };

struct Playback {
  float volume = 1;
  float pitch = 1;
  float fromSeconds = 0;
  bool loop = false;
};

// False, with a line in the log, when there is no audio device.
bool Open();
void Close();

Voice Play(const AudioClipPtr& clip, const Playback& playback);
void SetVolume(Voice voice, float volume);
void SetPaused(Voice voice, bool paused);
void Stop(Voice voice);

}  // namespace velmora::Speaker
