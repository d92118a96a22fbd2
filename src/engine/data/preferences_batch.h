#pragma once

namespace velmora::Preferences {

// While one exists nothing is written, whoever asks: what is changed meanwhile reaches the disk together or not at all.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

}  // namespace velmora::Preferences
