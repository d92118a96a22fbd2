#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

namespace velmora {

AudioClip::AudioClip(std::string name, int rate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _rate(rate), _channels(channels), _samples(std::move(samples)) {}

namespace {

// The loader sets aside as much as a chunk claims before it reads it: a damaged length would have it ask for gigabytes.
void RefuseChunksPastTheEnd(const std::string& name, std::string_view bytes) {
  constexpr size_t kHeader = 12, kChunkHeader = 8;
  if (bytes.size() < kHeader || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE") return;
  for (size_t at = kHeader; bytes.size() - at >= kChunkHeader;) {
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, sizeof(length));
    if (length > bytes.size() - at - kChunkHeader)
      throw std::runtime_error(fmt::format("the sound {} is cut short", name));
    at += kChunkHeader + length + (length & 1);
    if (at > bytes.size()) return;
  }
}

}  // namespace

AudioClipPtr AudioClip::FromWav(std::string name, std::string_view bytes) {
  RefuseChunksPastTheEnd(name, bytes);
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 size = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &data, &size)) {
    throw std::runtime_error(fmt::format("cannot read the sound {}: {}", name, SDL_GetError()));
  }
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(data, SDL_FreeWAV);
  if (format.format != AUDIO_S16SYS) throw std::runtime_error(fmt::format("the sound {} is not 16-bit", name));

  std::vector<int16_t> samples(size / sizeof(int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(int16_t));
  return std::make_shared<AudioClip>(std::move(name), format.freq, format.channels, std::move(samples));
}

float AudioClip::Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_channels * _rate); }

}  // namespace velmora
