/*
 * Turns a name or a sound-table id into a clip and hands the clip to the music or the sound
 * channel behind Channels(). Ids become names first, and a name played at once goes through
 * Require, which looks in two places and gives null on a miss. Stops, pauses and switches are
 * passed on to the channels, which hold the playing state. PlayMusicOnceRead, whose clip may
 * arrive later, compares the channels' count of music requests to learn whether its tune is still
 * wanted.
 */
#include "ui/audio/audio_manager.h"

#include <utility>

#include "assets/core/path_manager.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "engine/core/log.h"
#include "framework/core/debug_util.h"
#include "ui/audio/audio_engine.h"

namespace velmora {
namespace {

constexpr int kNothingPlays = Audio::AudioManager::kNoAudio;

Audio::AudioManager& Channels() { return Audio::AudioManager::Instance(); }

}  // namespace

// The second place is tried only when the first gives null, so a clip present in both comes from
// AudioPath.
AudioClipPtr AudioManager::LoadAudio(AudioType type, std::string_view audioName) {
  const auto* folder = type == AudioType::MUSIC ? "BGM" : "Sounds";
  auto& resources = ResourcesManager::Instance();
  const AudioClipPtr clip = resources.LoadResource<AudioClip>(PathManager::AudioPath(folder, audioName));
  return clip ? clip : resources.LoadResource<AudioClip>(PathManager::ScrewAudioPath(folder, audioName));
}

// A missing clip and a load that throws a std::exception both reach the caller as null, so one
// test covers the two.
AudioClipPtr AudioManager::Require(AudioType type, std::string_view name) {
  try {
    const AudioClipPtr clip = LoadAudio(type, name);
    if (!clip) EngineErrors::Report("there is no sound \"{}\"", name);
    return clip;
  } catch (const std::exception& error) {
    DebugUtil::LogError("{0}.PlaySound:{1} error:{2}", "AudioManager", name, error.what());
    return nullptr;
  }
}

void AudioManager::PlayMusic(std::string_view musicName, bool loop) {
  if (const AudioClipPtr clip = Require(AudioType::MUSIC, musicName)) {
    Channels().PlayMusic(clip, 1, loop, /*persist=*/true);
  }
}

void AudioManager::PlayMusic(int soundId, bool loop) {
  const std::string name = GlobalConfigManager::Instance().GetSoundName(soundId);
  if (!name.empty()) PlayMusic(name, loop);
}

void AudioManager::PreloadMusic(int soundId, int leastFrames) {
  const std::string name = GlobalConfigManager::Instance().GetSoundName(soundId);
  if (name.empty()) return;
  // Reads ahead from the first of LoadAudio's two places only, under the same path that PlayMusic
  // tries first.
  ResourcesManager::Instance().LoadResourceAsync<AudioClip>(
      PathManager::AudioPath("BGM", name), [](AudioClipPtr) {},
      /*isAddCache=*/true, leastFrames);
}

void AudioManager::PlayMusicOnceRead(int soundId, bool loop) {
  std::string name = GlobalConfigManager::Instance().GetSoundName(soundId);
  if (name.empty()) return;
  // Taken before the read starts, as the callback compares against it: with 4 here, a stop in the
  // meantime makes it 5 and the tune is dropped.
  const uint64_t asked = Channels().MusicAsked();
  std::string path = PathManager::AudioPath("BGM", name);
  auto play = [this, asked, loop, name, path](const AudioClipPtr& clip) {
    // Another tune or a stop came while it was read, as when the home was left at once: it is not kept for later.
    if (asked != Channels().MusicAsked()) {
      // A clip that has meanwhile got into the music channel by another call keeps its cache
      // entry.
      if (clip && !Channels().GetMusicAudio(clip)) ResourcesManager::Instance().RemoveCacheByPath(path);
      return;
    }
    // Where it is not among the tunes, the other places are looked in as PlayMusic looks.
    if (!clip) return PlayMusic(name, loop);
    Channels().PlayMusic(clip, 1, loop, /*persist=*/true);
  };
  ResourcesManager::Instance().LoadResourceAsync<AudioClip>(path, std::move(play));
}

void AudioManager::ForgetMusic(int soundId) {
  const std::string name = GlobalConfigManager::Instance().GetSoundName(soundId);
  if (!name.empty()) ResourcesManager::Instance().RemoveCacheByPath(PathManager::AudioPath("BGM", name));
}

int AudioManager::PlaySound(std::string_view soundName, float /*volume*/) {
  const AudioClipPtr clip = Require(AudioType::SOUND, soundName);
  return clip ? Channels().PlaySound(clip) : kNothingPlays;
}

float AudioManager::PlaySound(int soundId, bool loop) {
  std::string name = GlobalConfigManager::Instance().GetSoundName(soundId);
  if (name.empty()) name = screwSounds->GetSoundName(soundId);
  return name.empty() ? kNothingPlays : PlayTimed(name, loop);
}

// A clip of 2.5 seconds gives 2.5 if the channel starts it, and -1 while sounds are switched off.
float AudioManager::PlayTimed(std::string_view soundName, bool loop) {
  const AudioClipPtr clip = Require(AudioType::SOUND, soundName);
  return clip && Channels().PlaySound(clip, {.loop = loop}) != kNothingPlays ? clip->Length() : kNothingPlays;
}

void AudioManager::StopSoundById(int soundId) { Channels().StopSoundById(soundId); }
void AudioManager::StopAllMusic() { Channels().StopAllMusic(); }
void AudioManager::StopAllSound() { Channels().StopAllSounds(); }
void AudioManager::PauseAllMusic() { Channels().PauseAllMusic(); }
void AudioManager::ResumeAllMusic() { Channels().ResumeAllMusic(); }
bool AudioManager::MusicClose() const { return Channels().MusicClose(); }
void AudioManager::SetMusicClose(bool close) { Channels().SetMusicClose(close); }
bool AudioManager::SoundClose() const { return Channels().SoundClose(); }
void AudioManager::SetSoundClose(bool close) { Channels().SetSoundClose(close); }
void AudioManager::SetMusicEnable(bool isEnable) { Channels().globalMusicVolume = isEnable ? 1 : 0; }
void AudioManager::SetSoundEnable(bool isEnable) { Channels().globalSoundsVolume = isEnable ? 1 : 0; }

void PlayButtonSound() { AudioManager::Instance().PlaySound("sfx_button_m"); }

// A sound counts as new only until the channels next update, so call this after the button's
// listeners and in the same frame.
void PlayButtonSoundIfQuiet() {
  if (!Channels().HasNewSound()) PlayButtonSound();
}

}  // namespace velmora
