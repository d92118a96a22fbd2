#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "framework/core/manager.h"

namespace velmora {

class AudioSource;

namespace Audio {

// One clip on its way through a channel, with its own player and its own fade.
class Audio {
 public:
  struct Settings {
    float volume = 1;
    bool loop = false;
    bool persist = false;
    float fadeInSeconds = 0;
    float fadeOutSeconds = 0;
    float pitch = 1;
  };

  Audio(int id, AudioClipPtr clip, const Settings& settings, Node& host, float channelVolume);

  int Id() const { return _id; }
  const AudioClipPtr& Clip() const { return _clip; }
  float Volume() const { return _volume; }
  bool Playing() const { return _playing; }
  bool Paused() const { return _paused; }

  void Pause();
  void Resume();
  // Fades out, then ends.
  void Stop();
  void SetPitch(float pitch);

 private:
  friend class AudioManager;

  void Fade(float seconds);
  void Update(float seconds, float channelVolume);

  int _id;
  AudioClipPtr _clip;
  Settings _settings;
  Ref<AudioSource> _player;
  float _volume = 0;
  float _targetVolume;
  float _fadeStartVolume = 0;
  float _fadeSeconds = 0;
  bool _playing = true;
  bool _paused = false;
  bool _stopping = false;
  bool _activated = false;
};

using AudioPtr = std::shared_ptr<Audio>;

// The music and the sound channel. It plays the clips that it is handed; velmora::AudioManager finds them by name.
class AudioManager : public Manager<AudioManager> {
 public:
  static constexpr int kNoAudio = -1;

  // Cross-fades from the current music, which keeps its own fade-out unless one is given.
  int PlayMusic(const AudioClipPtr& clip, float volume = 1, bool loop = false, bool persist = false,
                float fadeInSeconds = 1, float fadeOutSeconds = 1, float currentMusicFadeOutSeconds = -1,
                Node* source = nullptr);
  // As in `PlaySound(clip, {.loop = true, .pitch = 1.2f})`. Gives kNoAudio while sounds are switched off.
  int PlaySound(const AudioClipPtr& clip, const Audio::Settings& settings = {}, Node* source = nullptr);
  int PlaySound(std::string_view builtinPath);

  void StopAllMusic(float fadeOutSeconds = -1);
  // Counts the tunes played and the stops of the music: what was asked for since a moment is told by its change.
  uint64_t MusicAsked() const { return _musicAsked; }
  void StopAllSounds();
  void StopAll(float musicFadeOutSeconds = -1);
  void StopSoundById(int soundId);
  void PauseAllMusic();
  void PauseAllSounds();
  void PauseAll();
  // Does nothing while music is switched off.
  void ResumeAllMusic();
  void ResumeAllSounds();
  void ResumeAll();

  bool MusicClose() const { return _musicClose; }
  void SetMusicClose(bool close);
  bool SoundClose() const { return _soundClose; }
  void SetSoundClose(bool close);

  // Null when there is none.
  AudioPtr GetAudio(int audioId) const;
  AudioPtr GetMusicAudio(int audioId) const;
  AudioPtr GetSoundAudio(int audioId) const;
  AudioPtr GetAudio(const AudioClipPtr& clip) const;
  AudioPtr GetMusicAudio(const AudioClipPtr& clip) const;
  AudioPtr GetSoundAudio(const AudioClipPtr& clip) const;
  bool AnyMusicPlaying();
  // A sound has started since the last update.
  bool HasNewSound() const { return !_sounds.empty() && !_sounds.rbegin()->second->_activated; }
  int GetNativeAudioId() { return _nativeAudioId--; }

  float globalVolume = 1;
  float globalMusicVolume = 1;
  float globalSoundsVolume = 1;
  // A clip that is already in the channel is not started again.
  bool ignoreDuplicateMusic = false;
  bool ignoreDuplicateSounds = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  using Channel = std::map<int, AudioPtr>;

  Audio& Add(Channel& channel, const AudioClipPtr& clip, const Audio::Settings& settings, Node* source);
  float VolumeOf(const Channel& channel) const;
  void UpdateChannel(Channel& channel);
  static void Sweep(Channel& channel, bool (*ends)(const Audio&));
  void OnSceneLoaded();

  Channel _music;
  Channel _sounds;
  int _audioCounter = 0;
  int _nativeAudioId = -100;
  bool _musicClose = false;
  uint64_t _musicAsked = 0;
  bool _soundClose = false;
};

}  // namespace Audio
}  // namespace velmora
