/*
 * Turns the bytes of a WAV file into a clip. FromWav first rejects files whose chunks claim more
 * than is there, then looks for plain 16-bit samples that can be played where they lie, and only
 * otherwise has SDL convert them into a separate buffer. Either way the clip's span points into
 * storage that the clip itself owns.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace velmora {

AudioClip::AudioClip(std::string name, int rate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _rate(rate), _channels(channels), _decoded(std::move(samples)), _samples(_decoded) {}

// The span must be made from the member after the move, not from the argument: a short string
// carries its bytes inside itself, so moving it changes their address. This relies on _file being
// declared before _samples.
AudioClip::AudioClip(std::string name, int rate, int channels, std::string file, InFile samples)
    : _name(std::move(name)),
      _rate(rate),
      _channels(channels),
      _file(std::move(file)),
      _samples(reinterpret_cast<const int16_t*>(_file.data() + samples.offset), samples.count) {}

namespace {

// The loader sets aside as much as a chunk claims before it reads it: a damaged length would have it ask for gigabytes.
void RefuseChunksPastTheEnd(const std::string& name, std::string_view bytes) {
  constexpr size_t kHeader = 12, kChunkHeader = 8;
  // Bytes that are not a WAV at all pass through here, and SDL's reader reports them.
  if (bytes.size() < kHeader || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE") return;
  // The position never passes the end, or this unsigned subtraction would wrap round to a huge
  // number.
  for (size_t at = kHeader; bytes.size() - at >= kChunkHeader;) {
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, sizeof(length));
    if (length > bytes.size() - at - kChunkHeader)
      throw std::runtime_error(fmt::format("the sound {} is cut short", name));
    // Chunks are padded to an even length, and the padding is not counted in the length. A chunk
    // at 12 that claims 5 bytes is followed by one at 12 + 8 + 5 + 1 = 26.
    at += kChunkHeader + length + (length & 1);
    if (at > bytes.size()) return;
  }
}

uint32_t Read32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

uint16_t Read16(std::string_view bytes, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

// Where the samples of a file of plain 16-bit samples lie, as the machine lays them out, and how they play: whole
// frames of the data chunk that follows the format. Anything else is left to SDL's reader, which converts what it can.
struct PlainSamples {
  int rate = 0;
  int channels = 0;
  size_t offset = 0;
  size_t count = 0;
};

std::optional<PlainSamples> PlainSamplesOf(std::string_view bytes) {
  // The file's samples are little-endian, so only a machine of the same order can use them in
  // place.
  if constexpr (std::endian::native != std::endian::little) return std::nullopt;
  constexpr size_t kHeader = 12, kChunkHeader = 8, kFormatBytes = 16;
  constexpr uint16_t kLinearPcm = 1, kBits = 16;
  if (bytes.size() < kHeader || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  std::optional<PlainSamples> found;
  for (size_t at = kHeader; bytes.size() - at >= kChunkHeader;) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t length = Read32(bytes, at + 4);
    if (length > bytes.size() - at - kChunkHeader) return std::nullopt;
    const size_t body = at + kChunkHeader;
    if (id == "fmt ") {
      // A second format chunk makes it unclear which one holds, so the file is left to SDL.
      if (found || length < kFormatBytes) return std::nullopt;
      const uint16_t channels = Read16(bytes, body + 2);
      const uint32_t rate = Read32(bytes, body + 4);
      const uint16_t frameBytes = Read16(bytes, body + 12);
      // The frame size must be exactly one sample for each channel, with no padding, because the
      // span is read as tightly interleaved samples.
      if (Read16(bytes, body) != kLinearPcm || Read16(bytes, body + 14) != kBits || channels == 0 || rate == 0 ||
          rate > INT32_MAX || frameBytes != channels * sizeof(int16_t)) {
        return std::nullopt;
      }
      found = PlainSamples{static_cast<int>(rate), channels};
    } else if (id == "data") {
      if (!found || body % alignof(int16_t) != 0) return std::nullopt;
      // Rounds down to whole frames: 10 bytes of stereo give 2 frames, so 4 samples, and the last
      // 2 bytes are dropped.
      const size_t frames = length / (found->channels * sizeof(int16_t));
      found->offset = body;
      found->count = frames * found->channels;
      return found;
    }
    at = body + length + (length & 1);
    if (at > bytes.size()) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

AudioClipPtr AudioClip::FromWav(std::string name, std::string bytes) {
  RefuseChunksPastTheEnd(name, bytes);
  if (const std::optional<PlainSamples> plain = PlainSamplesOf(bytes)) {
    // The constructor is private, which rules out make_shared. The plain samples are described by
    // offset rather than by pointer, so they still hold after the bytes move.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), plain->rate, plain->channels, std::move(bytes), {plain->offset, plain->count}));
  }
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 size = 0;
  // The 1 has SDL close the reader itself, on failure too.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &data, &size)) {
    throw std::runtime_error(fmt::format("cannot read the sound {}: {}", name, SDL_GetError()));
  }
  // Takes ownership before the format check, so that the buffer is freed when that throws.
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(data, SDL_FreeWAV);
  if (format.format != AUDIO_S16SYS) throw std::runtime_error(fmt::format("the sound {} is not 16-bit", name));

  std::vector<int16_t> samples(size / sizeof(int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(int16_t));
  return std::make_shared<AudioClip>(std::move(name), format.freq, format.channels, std::move(samples));
}

float AudioClip::Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_channels * _rate); }

}  // namespace velmora
