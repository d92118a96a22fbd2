#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A decoded sound or piece of music: interleaved 16-bit samples.
class AudioClip {
 public:
  AudioClip(std::string name, int rate, int channels, std::vector<int16_t> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Throws std::runtime_error unless the bytes are a WAV file of 16-bit samples. Plain 16-bit samples stay in the
  // file's own bytes, which the clip keeps: a tune is held once, not twice more while it is read.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string bytes);

  const std::string& Name() const { return _name; }
  int Rate() const { return _rate; }
  int Channels() const { return _channels; }
  std::span<const int16_t> Samples() const { return _samples; }
  // In seconds.
  float Length() const;

 private:
  struct InFile {
    size_t offset, count;
  };
  AudioClip(std::string name, int rate, int channels, std::string file, InFile samples);

  std::string _name;
  int _rate;
  int _channels;
  // One of the two holds the samples.
  std::vector<int16_t> _decoded;
  std::string _file;
  std::span<const int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace velmora
