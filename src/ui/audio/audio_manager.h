#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/wiring.h"
#include "framework/core/singleton.h"

namespace velmora {

class AudioClip;

enum class AudioType { MUSIC, SOUND };

// The screw mode's own sound table, asked for ids that the main table lacks.
struct ScrewSoundsPort {
  virtual ~ScrewSoundsPort() = default;
  virtual std::string GetSoundName(int /*soundId*/) { return {}; }
};
inline Port<ScrewSoundsPort> screwSounds{"ScrewSounds"};

// Plays music and sounds by name, or by their id in the sound table.
class AudioManager : public Singleton<AudioManager> {
 public:
  // Null when there is none. A name may bring its own folder: "Folder/name".
  std::shared_ptr<AudioClip> LoadAudio(AudioType type, std::string_view audioName);

  void PlayMusic(std::string_view musicName, bool loop);
  void PlayMusic(int soundId, bool loop);
  // Reads a tune on another thread and keeps it, so that playing it later costs the frame nothing. `leastFrames`: a
  // caller that plays it no sooner gives its reading at least so many frames.
  void PreloadMusic(int soundId, int leastFrames = 0);
  // Plays a tune at once if it is in hand, else once it has been read on another thread, unless another tune has been
  // played or the music stopped by then: a tune let go is read again without holding up a frame.
  void PlayMusicOnceRead(int soundId, bool loop);
  // Lets the decoded tune go, as far as nothing plays it, until it is next played.
  void ForgetMusic(int soundId);

  // Gives the id for StopSoundById, or -1 when nothing plays. Every sound plays at full volume.
  int PlaySound(std::string_view soundName, float volume = 1);
  // These two give the clip's length in seconds, or -1 when nothing plays.
  float PlaySound(int soundId, bool loop = false);
  float PlaySound(std::string_view soundName, std::same_as<bool> auto loop) { return PlayTimed(soundName, loop); }

  void StopSoundById(int soundId);
  void StopAllMusic();
  void StopAllSound();
  void PauseAllMusic();
  void ResumeAllMusic();

  bool MusicClose() const;
  void SetMusicClose(bool close);
  bool SoundClose() const;
  void SetSoundClose(bool close);
  // These mute a channel and leave it playing.
  void SetMusicEnable(bool isEnable);
  void SetSoundEnable(bool isEnable);

 private:
  std::shared_ptr<AudioClip> Require(AudioType type, std::string_view name);
  float PlayTimed(std::string_view soundName, bool loop);
};

// The click of almost every button.
void PlayButtonSound();
// For a button whose listeners have had their turn: clicks unless they made a sound of their own.
void PlayButtonSoundIfQuiet();

}  // namespace velmora
