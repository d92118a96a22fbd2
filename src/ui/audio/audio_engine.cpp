/*
 * Plays music and sounds as entries in two channels, each a map from id to an entry that drives
 * its own audio source on a node. Every frame the manager moves the fades on, sets the volumes,
 * notes which entries still play, and then drops those that neither play nor are paused. Stopping
 * therefore only starts a fade-out, and a later update silences the player and lets the entry go.
 * A scene change drops entries too, except music that persists or has not been updated yet.
 */
#include "ui/audio/audio_engine.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"

namespace velmora::Audio {
namespace {

AudioPtr FindById(const std::map<int, AudioPtr>& channel, int id) {
  const auto found = channel.find(id);
  return found == channel.end() ? nullptr : found->second;
}

AudioPtr FindByClip(const std::map<int, AudioPtr>& channel, const AudioClipPtr& clip) {
  for (const auto& [id, audio] : channel) {
    if (audio->Clip() == clip) return audio;
  }
  return nullptr;
}

void WarnIfMissing(const AudioClipPtr& clip) {
  if (!clip) DebugUtil::LogWarning("Sound Manager: Audio clip is null, cannot play music");
}

}  // namespace

Audio::Audio(int id, AudioClipPtr clip, const Settings& settings, Node& host, float channelVolume)
    : _id(id),
      _clip(std::move(clip)),
      _settings(settings),
      _player(host.Add<AudioSource>()),
      _targetVolume(settings.volume) {
  // A sound without a fade must not lose its attack while it waits for the first update.
  Fade(0);
  _player->SetClip(_clip);
  _player->SetLoop(settings.loop);
  _player->SetPitch(settings.pitch);
  _player->SetVolume(_volume * channelVolume);
  _player->Play();
}

void Audio::Pause() {
  if (_player) _player->Pause();
  // The flag keeps the entry from being swept while its player is silent.
  _paused = true;
}

void Audio::Resume() {
  if (_player) _player->UnPause();
  // Without focus the next update leaves this flag alone, and the entry would pass for finished.
  _playing = _playing || _paused;
  _paused = false;
}

// Starts a fade to silence from the current volume, so a sound stopped halfway through its fade-in
// does not jump. Update does the actual stopping once the volume is 0.
void Audio::Stop() {
  _fadeSeconds = 0;
  _fadeStartVolume = _volume;
  _targetVolume = 0;
  _stopping = true;
}

void Audio::SetPitch(float pitch) {
  if (_player) _player->SetPitch(pitch);
}

void Audio::Fade(float seconds) {
  if (_volume == _targetVolume) return;
  _fadeSeconds += seconds;
  // The direction of the change picks the length. Fading in from 0 to 0.8 over 2 seconds gives 0.2
  // after half a second. A length of 0 meets the comparison at once, so the division is never
  // reached with it.
  const float length = _volume > _targetVolume ? _settings.fadeOutSeconds : _settings.fadeInSeconds;
  _volume = _fadeSeconds >= length ? _targetVolume : Lerp(_fadeStartVolume, _targetVolume, _fadeSeconds / length);
}

void Audio::Update(float seconds, float channelVolume) {
  if (!_player) return;
  _activated = true;
  Fade(seconds);
  _player->SetVolume(_volume * channelVolume);
  // Silence alone is not enough, since a sound at the start of its fade-in is at 0 too. The paused
  // flag is cleared as well, or an entry stopped while paused would never be swept.
  if (_volume == 0 && _stopping) {
    _player->Stop();
    _stopping = _playing = _paused = false;
  }
  // Without focus the last answer stands, so a player that is silent for that reason does not
  // count as finished.
  if (Engine::Instance().IsFocused()) _playing = _player->IsPlaying();
}

int AudioManager::PlayMusic(const AudioClipPtr& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds, float currentMusicFadeOutSeconds, Node* source) {
  WarnIfMissing(clip);
  // The track already there is kept as it is: the volume, loop and fades of this call are not
  // applied to it.
  if (const AudioPtr same = GetMusicAudio(clip); same && ignoreDuplicateMusic) return same->Id();
  // Has to come before Add, or the new track would be faded out with the old ones.
  StopAllMusic(currentMusicFadeOutSeconds);
  ++_musicAsked;
  Audio& audio = Add(_music, clip, {volume, loop, persist, fadeInSeconds, fadeOutSeconds}, source);
  // Music asked for while music is closed is kept paused and starts when it is opened again. A
  // sound in the same position is refused with kNoAudio.
  if (_musicClose) audio.Pause();
  return audio.Id();
}

int AudioManager::PlaySound(const AudioClipPtr& clip, const Audio::Settings& settings, Node* source) {
  WarnIfMissing(clip);
  if (_soundClose) return kNoAudio;
  if (const AudioPtr same = GetSoundAudio(clip); same && ignoreDuplicateSounds) return same->Id();
  return Add(_sounds, clip, settings, source).Id();
}

int AudioManager::PlaySound(std::string_view builtinPath) {
  return PlaySound(Assets::LoadBuiltin<AudioClip>(builtinPath));
}

Audio& AudioManager::Add(Channel& channel, const AudioClipPtr& clip, const Audio::Settings& settings, Node* source) {
  // Both channels draw on one counter, so an id belongs to one entry at most and GetAudio can
  // search them in turn.
  const int id = _audioCounter++;
  return *(channel[id] = std::make_shared<Audio>(id, clip, settings, source ? *source : OwnNode(), VolumeOf(channel)));
}

void AudioManager::StopAllMusic(float fadeOutSeconds) {
  ++_musicAsked;
  for (const auto& [id, audio] : _music) {
    // Replaces the track's own fade-out length; 0 or less leaves each track the one it was started
    // with.
    if (fadeOutSeconds > 0) audio->_settings.fadeOutSeconds = fadeOutSeconds;
    audio->Stop();
  }
}

void AudioManager::StopAllSounds() {
  for (const auto& [id, audio] : _sounds) audio->Stop();
}

void AudioManager::StopAll(float musicFadeOutSeconds) {
  StopAllMusic(musicFadeOutSeconds);
  StopAllSounds();
}

void AudioManager::StopSoundById(int soundId) {
  if (const AudioPtr audio = GetSoundAudio(soundId)) audio->Stop();
}

void AudioManager::PauseAllMusic() {
  for (const auto& [id, audio] : _music) audio->Pause();
}

void AudioManager::PauseAllSounds() {
  for (const auto& [id, audio] : _sounds) audio->Pause();
}

void AudioManager::PauseAll() {
  PauseAllMusic();
  PauseAllSounds();
}

void AudioManager::ResumeAllMusic() {
  // Keeps ResumeAll from bringing back music that is closed.
  if (_musicClose) return;
  for (const auto& [id, audio] : _music) audio->Resume();
}

void AudioManager::ResumeAllSounds() {
  for (const auto& [id, audio] : _sounds) audio->Resume();
}

void AudioManager::ResumeAll() {
  ResumeAllMusic();
  ResumeAllSounds();
}

void AudioManager::SetMusicClose(bool close) {
  // Set first, because ResumeAllMusic reads it and would otherwise return without doing anything.
  _musicClose = close;
  close ? PauseAllMusic() : ResumeAllMusic();
}

void AudioManager::SetSoundClose(bool close) {
  _soundClose = close;
  // Sounds are stopped, not paused, so opening them again brings none of them back.
  if (close) StopAllSounds();
}

AudioPtr AudioManager::GetAudio(int audioId) const {
  const AudioPtr music = GetMusicAudio(audioId);
  return music ? music : GetSoundAudio(audioId);
}

AudioPtr AudioManager::GetAudio(const AudioClipPtr& clip) const {
  const AudioPtr music = GetMusicAudio(clip);
  return music ? music : GetSoundAudio(clip);
}

AudioPtr AudioManager::GetMusicAudio(int audioId) const { return FindById(_music, audioId); }
AudioPtr AudioManager::GetSoundAudio(int audioId) const { return FindById(_sounds, audioId); }
AudioPtr AudioManager::GetMusicAudio(const AudioClipPtr& clip) const { return FindByClip(_music, clip); }
AudioPtr AudioManager::GetSoundAudio(const AudioClipPtr& clip) const { return FindByClip(_sounds, clip); }

bool AudioManager::AnyMusicPlaying() {
  for (const auto& [id, audio] : _music) {
    // An update of 0 seconds refreshes the playing flag without moving a running fade on.
    audio->Update(0, VolumeOf(_music));
    if (audio->Playing()) return true;
  }
  return false;
}

float AudioManager::VolumeOf(const Channel& channel) const {
  // The channel is recognised by its address, so callers must pass the member itself, not a copy.
  // A global volume of 0.5 and a music volume of 0.8 give 0.4.
  return globalVolume * (&channel == &_music ? globalMusicVolume : globalSoundsVolume);
}

void AudioManager::OnEnable() { Scene::Changed() += Bind(this, &AudioManager::OnSceneLoaded); }

void AudioManager::OnDisable() { Scene::Changed() -= Bind(this, &AudioManager::OnSceneLoaded); }

void AudioManager::Update() {
  UpdateChannel(_music);
  UpdateChannel(_sounds);
}

void AudioManager::UpdateChannel(Channel& channel) {
  // Unscaled time keeps fades running at their own pace when the game's time is slowed or stopped.
  // The sweep follows, so it judges by this frame's flags.
  for (const auto& [id, audio] : channel) audio->Update(Time::UnscaledDeltaTime(), VolumeOf(channel));
  Sweep(channel, [](const Audio& audio) { return !audio._playing && !audio._paused; });
}

void AudioManager::OnSceneLoaded() {
  // Music without an update so far was started just before the change and is spared, even if it
  // does not persist.
  Sweep(_music, [](const Audio& audio) { return !audio._settings.persist && audio._activated; });
  Sweep(_sounds, [](const Audio&) { return true; });
}

void AudioManager::Sweep(Channel& channel, bool (*ends)(const Audio&)) {
  std::erase_if(channel, [ends](const auto& entry) {
    if (!ends(*entry.second)) return false;
    // The player is a component of a node, so it is destroyed explicitly; erasing the entry only
    // drops the map's share of it.
    Destroy(entry.second->_player.Get());
    return true;
  });
}

}  // namespace velmora::Audio
