#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

}  // namespace
}  // namespace velmora
