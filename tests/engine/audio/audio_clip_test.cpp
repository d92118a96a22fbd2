#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

void Put32(std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof(value)); }
void Put16(std::string& out, uint16_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof(value)); }

// A mono 16-bit sound of four samples, whose data chunk claims `claimed` bytes.
std::string Wav(uint32_t claimed) {
  std::string wav = "RIFF";
  Put32(wav, 36 + 8);
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);
  Put16(wav, 1);
  Put32(wav, 8000);
  Put32(wav, 16000);
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, claimed);
  for (const int16_t sample : {100, -100, 200, -200}) Put16(wav, static_cast<uint16_t>(sample));
  return wav;
}

TEST(AudioClip, ReadsASoundAndRefusesOneWhoseDataIsCutShort) {
  const AudioClipPtr whole = AudioClip::FromWav("whole", Wav(8));
  EXPECT_EQ(whole->Samples().size(), 4u);
  // Damaged on the disk: the length claims about four gigabytes.
  EXPECT_THROW(AudioClip::FromWav("damaged", Wav(0xFFB86652)), std::runtime_error);
  EXPECT_THROW(AudioClip::FromWav("cut", Wav(8).substr(0, 48)), std::runtime_error);
}

// A file of `channels` × 16-bit samples at `rate`, its format tag `tag`, with a chunk of notes before its data and,
// where given, one after it; `dataBytes` cuts or pads the data chunk to that many bytes.
struct WavFile {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::vector<int16_t> samples;
  std::string before, after;
  std::optional<uint32_t> dataBytes;

  std::string Bytes() const {
    const uint16_t frameBytes = channels * bits / 8;
    std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    if (dataBytes) data.resize(*dataBytes, '\x11');
    std::string body = "WAVEfmt ";
    Put32(body, 16);
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * frameBytes);
    Put16(body, frameBytes);
    Put16(body, bits);
    const auto chunk = [&](std::string_view id, const std::string& bytes) {
      body += id;
      Put32(body, static_cast<uint32_t>(bytes.size()));
      body += bytes;
      if (bytes.size() % 2 == 1) body += '\0';
    };
    if (!before.empty()) chunk("LIST", before);
    chunk("data", data);
    if (!after.empty()) chunk("note", after);
    std::string wav = "RIFF";
    Put32(wav, static_cast<uint32_t>(body.size()));
    return wav + body;
  }
};

// What SDL's own reader makes of the file: its rate, channels and 16-bit samples, or nothing if it refuses it.
struct Read {
  int rate = 0, channels = 0;
  std::vector<int16_t> samples;
  bool operator==(const Read&) const = default;
};

std::optional<Read> ReadBySdl(const std::string& bytes) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 size = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &data, &size))
    return std::nullopt;
  Read read{format.freq, format.channels, std::vector<int16_t>(size / sizeof(int16_t))};
  if (!read.samples.empty()) std::memcpy(read.samples.data(), data, read.samples.size() * sizeof(int16_t));
  SDL_FreeWAV(data);
  if (format.format != AUDIO_S16SYS) return std::nullopt;
  return read;
}

std::optional<Read> ReadByClip(const std::string& bytes) {
  try {
    const AudioClipPtr clip = AudioClip::FromWav("sound", bytes);
    return Read{clip->Rate(), clip->Channels(), {clip->Samples().begin(), clip->Samples().end()}};
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

// Plain 16-bit files are read where their samples lie, and anything else as before: each reads as SDL reads it.
TEST(AudioClip, ReadsEveryFileAsSdlDoes) {
  const std::vector<int16_t> four{100, -100, 200, -32768};
  const std::vector<int16_t> six{1, 2, 3, 4, 5, 32767};
  const struct {
    const char* name;
    WavFile file;
  } kCases[] = {
      {"mono", {.samples = four}},
      {"stereo at the mixer's rate", {.channels = 2, .rate = 44100, .samples = six}},
      {"notes before and after the data", {.samples = six, .before = "INFOtext", .after = "odd"}},
      {"a data chunk ending in half a frame", {.channels = 2, .samples = six, .dataBytes = 10}},
      {"a data chunk of an odd length", {.samples = four, .dataBytes = 7}},
      {"an empty data chunk", {.samples = {}}},
      {"8-bit samples", {.bits = 8, .samples = four}},
      {"floating-point samples", {.tag = 3, .bits = 32, .samples = six}},
  };
  for (const auto& [name, file] : kCases) {
    const std::string bytes = file.Bytes();
    EXPECT_EQ(ReadByClip(bytes), ReadBySdl(bytes)) << name;
  }
}

}  // namespace
}  // namespace velmora
