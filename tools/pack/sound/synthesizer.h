#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pack/sound/score.h"

namespace velmora::pack {

// Interleaved 16-bit samples: one channel for a sound, two for music.
struct Recording {
  static constexpr int kRate = 32000;

  int channels = 1;
  std::vector<int16_t> samples;

  std::string ToWav() const;
};

// Plays scores on the General MIDI instruments of the system's sound font. One to a thread.
class Synthesizer {
 public:
  // Throws std::runtime_error when the sound font is not installed.
  Synthesizer();
  ~Synthesizer();

  // A sound ends where it has died away. A loop is exactly as long as its steps, and what rings on past its end is
  // mixed into its beginning, so the seam cannot be heard.
  Recording Record(const Score& score);

 private:
  class Device;
  std::unique_ptr<Device> _device;
};

}  // namespace velmora::pack
