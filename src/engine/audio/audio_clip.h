#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A decoded sound or piece of music: interleaved 16-bit samples.
class AudioClip {
 public:
  AudioClip(std::string name, int rate, int channels, std::vector<int16_t> samples);

  // Throws std::runtime_error unless the bytes are a WAV file of 16-bit samples.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);

  const std::string& Name() const { return _name; }
  int Rate() const { return _rate; }
  int Channels() const { return _channels; }
  const std::vector<int16_t>& Samples() const { return _samples; }
  // In seconds.
  float Length() const;

 private:
  std::string _name;
  int _rate;
  int _channels;
  std::vector<int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace velmora
