/*
 * Keeps a clip's playing position by the clock and has the speaker follow it. The position is a
 * marked point plus the time since then multiplied by the pitch, so whatever changes the pitch,
 * the looping or the state marks the position first, under the old values. Changes that a running
 * voice cannot take up replace it with a new one from that position.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/assets.h"
#include "engine/timing/time.h"

namespace velmora {

template <>
struct FieldTraits<AudioClipPtr> {
  static void FromText(AudioClipPtr& clip, std::string_view text, FieldContext&) {
    clip = Assets::Find<AudioClip>(text);
  }
};

void AudioSource::DescribeFields(FieldBuilder<AudioSource> fields) {
  fields.Add("clip", &AudioSource::_clip);
  fields.Add("loop", &AudioSource::_loop);
  fields.Add("playOnEnable", &AudioSource::_playOnEnable);
  // Volume and pitch go through their setters, so a loaded value is clamped or restarts the voice
  // like any other.
  fields.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
  fields.Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch);
}

void AudioSource::OnEnable() {
  if (_playOnEnable) Play();
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Comes first because telling whether the old clip is still playing needs its length.
  Stop();
  _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == _loop) return;
  MarkPosition();
  _loop = loop;
  RestartVoice();
}

void AudioSource::SetVolume(float volume) {
  _volume = Clamp01(volume);
  Speaker::SetVolume(_voice, _volume);
}

void AudioSource::SetPitch(float pitch) {
  if (pitch == _pitch) return;
  MarkPosition();
  _pitch = pitch;
  RestartVoice();
}

void AudioSource::Play() {
  Stop();
  // The other methods use the clip's length unchecked once the state is not Stopped.
  if (!_clip || _clip->Samples().empty() || !IsActiveAndEnabled()) return;
  _state = State::Playing;
  _markedAt = Time::UnscaledTimeExact();
  RestartVoice();
}

void AudioSource::Stop() {
  // After a long frame the clock is ahead of the loudspeaker, so a clip that has run its course is left to ring out.
  if (_state == State::Paused || IsPlaying()) Speaker::Stop(_voice);
  _voice = Speaker::Voice::None;
  _state = State::Stopped;
  _markedPosition = 0;
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  MarkPosition();
  _state = State::Paused;
  Speaker::SetPaused(_voice, true);
}

void AudioSource::UnPause() {
  if (_state != State::Paused) return;
  // Still Paused here, so the position stays and only the time moves to now. Otherwise the pause
  // would count as played.
  MarkPosition();
  _state = State::Playing;
  Speaker::SetPaused(_voice, false);
}

float AudioSource::Position() const {
  if (_state == State::Stopped || HasEnded()) return 0;
  // A loop wraps: 7.5 seconds into a clip of 3 is position 1.5.
  return static_cast<float>(std::fmod(Elapsed(), _clip->Length()));
}

double AudioSource::Elapsed() const {
  return _markedPosition + (_state == State::Playing ? (Time::UnscaledTimeExact() - _markedAt) * _pitch : 0);
}

void AudioSource::MarkPosition() {
  // A clip that has run out becomes Stopped, so a RestartVoice that follows does nothing.
  if (_state == State::Playing && HasEnded()) Stop();
  _markedPosition = Position();
  _markedAt = Time::UnscaledTimeExact();
}

void AudioSource::RestartVoice() {
  if (_state == State::Stopped) return;
  Speaker::Stop(_voice);
  _voice = Speaker::Play(_clip, {.volume = _volume, .pitch = _pitch, .fromSeconds = Position(), .loop = _loop});
  // A new voice starts out sounding, so a paused source must silence it again.
  if (_state == State::Paused) Speaker::SetPaused(_voice, true);
}

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>();
  const auto decode = [](AssetData data) -> std::shared_ptr<void> {
    return AudioClip::FromWav(std::move(data.name), std::move(data.bytes));
  };
  AssetKinds::Register(AssetKind{typeid(AudioClip), "wav", decode, /*decodesOnAnyThread=*/true});
}

}  // namespace velmora
