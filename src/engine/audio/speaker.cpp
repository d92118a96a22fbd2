#include "engine/audio/speaker.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/core/log.h"

namespace velmora::Speaker {
namespace {

// The packer's rate, so that music is played straight from its clip.
constexpr int kRate = 32000;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 512;
constexpr int kChannelCount = 32;
// Room for several sounds over the music before the mix clips.
constexpr float kHeadroom = 0.7f;
constexpr float kLowestPitch = 0.1f;

// A channel of the mixer, with the samples that it reads from the audio thread.
struct Channel {
  Voice voice = Voice::None;
  bool loop = false;
  AudioClipPtr clip;
  std::vector<int16_t> converted;
  Mix_Chunk chunk{};
};

// Never freed: the audio thread reads on if the program ends without Close.
std::vector<Channel>& channels = *new std::vector<Channel>;
uint64_t voiceCount = 0;

std::optional<int> ChannelOf(Voice voice) {
  const auto found = std::ranges::find(channels, voice, &Channel::voice);
  if (voice == Voice::None || found == channels.end()) return std::nullopt;
  return static_cast<int>(found - channels.begin());
}

// An idle channel, or else the one whose one-shot sound began longest ago.
std::optional<int> FreeChannel() {
  std::optional<int> oldest;
  for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
    if (!Mix_Playing(i)) return i;
    if (!channels[i].loop && (!oldest || channels[i].voice < channels[*oldest].voice)) oldest = i;
  }
  return oldest;
}

// The mixer knows neither pitch nor position, so both are worked into a copy of the samples.
std::vector<int16_t> Converted(const AudioClip& clip, const Playback& playback) {
  const size_t frames = clip.Samples().size() / clip.Channels();
  const double stride = static_cast<double>(clip.Rate()) * std::max(playback.pitch, kLowestPitch) / kRate;
  const double from = std::clamp<double>(playback.fromSeconds * clip.Rate(), 0, frames);
  const auto count = static_cast<size_t>((frames - (playback.loop ? 0 : from)) / stride);

  std::vector<int16_t> out(count * kStereo);
  for (size_t i = 0; i < count; ++i) {
    const double position = from + i * stride;
    const auto frame = static_cast<size_t>(position);
    for (int side = 0; side < kStereo; ++side) {
      const auto at = [&](size_t index) -> double {
        return clip.Samples()[index % frames * clip.Channels() + side % clip.Channels()];
      };
      out[i * kStereo + side] = static_cast<int16_t>(std::lerp(at(frame), at(frame + 1), position - frame));
    }
  }
  return out;
}

}  // namespace

bool Open() {
  if (!channels.empty()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kStereo, kBufferFrames, nullptr, 0) != 0) {
    Log::Info("Playing without sound: {}", SDL_GetError());
    return false;
  }
  channels.resize(Mix_AllocateChannels(kChannelCount));
  return true;
}

void Close() {
  if (channels.empty()) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  channels.clear();
}

Voice Play(const AudioClipPtr& clip, const Playback& playback) {
  const std::optional<int> index = clip ? FreeChannel() : std::nullopt;
  if (!index) return Voice::None;
  Mix_HaltChannel(*index);

  const bool playsAsItIs =
      clip->Rate() == kRate && clip->Channels() == kStereo && playback.pitch == 1 && playback.fromSeconds == 0;
  Channel& channel = channels[*index];
  channel = {.voice = Voice{++voiceCount}, .loop = playback.loop, .clip = clip};
  if (!playsAsItIs) channel.converted = Converted(*clip, playback);
  const std::span<const int16_t> samples = playsAsItIs ? clip->Samples() : std::span<const int16_t>(channel.converted);
  channel.chunk = {.allocated = 0,
                   .abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                   .alen = static_cast<Uint32>(samples.size() * sizeof(int16_t)),
                   .volume = MIX_MAX_VOLUME};
  SetVolume(channel.voice, playback.volume);
  Mix_PlayChannel(*index, &channel.chunk, playback.loop ? -1 : 0);
  return channel.voice;
}

void SetVolume(Voice voice, float volume) {
  if (const auto index = ChannelOf(voice)) {
    Mix_Volume(*index, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME));
  }
}

void SetPaused(Voice voice, bool paused) {
  if (const auto index = ChannelOf(voice)) paused ? Mix_Pause(*index) : Mix_Resume(*index);
}

void Stop(Voice voice) {
  if (const auto index = ChannelOf(voice)) {
    Mix_HaltChannel(*index);
    channels[*index] = {};
  }
}

}  // namespace velmora::Speaker
