#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/speaker.h"
#include "engine/scene/component.h"

namespace velmora {

// Plays one clip. It follows the unscaled clock rather than the loudspeaker, so it behaves the same without one.
class AudioSource : public Component {
 public:
  static void DescribeFields(FieldBuilder<AudioSource> fields);
  METHODS(AudioSource, Play, Stop);

  const AudioClipPtr& Clip() const { return _clip; }
  // Stops what is playing.
  void SetClip(AudioClipPtr clip);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  // Two is twice as fast and an octave higher.
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);

  // From the beginning.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // False while paused.
  bool IsPlaying() const { return _state == State::Playing && !HasEnded(); }
  // Seconds into the clip.
  float Position() const;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  enum class State { Stopped, Playing, Paused };

  double Elapsed() const;
  bool HasEnded() const { return !_loop && Elapsed() >= _clip->Length(); }
  void MarkPosition();
  void RestartVoice();

  AudioClipPtr _clip;
  bool _loop = false;
  float _volume = 1;
  float _pitch = 1;
  bool _playOnEnable = false;

  State _state = State::Stopped;
  double _markedPosition = 0;
  double _markedAt = 0;
  Speaker::Voice _voice = Speaker::Voice::None;
};

void RegisterAudioComponents();

}  // namespace velmora
