#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_kinds.h"
#include "engine/data/fields.h"
#include "engine/render/bitmap.h"

struct WebPAnimDecoder;

namespace velmora {

// A short silent film, stored as an animated WebP file.
class VideoClip {
 public:
  // Throws EngineError for bytes that are no such file.
  static std::shared_ptr<VideoClip> Decode(AssetData data);

  const std::string& Name() const { return _data.name; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  int FrameCount() const { return static_cast<int>(_frameEnds.size()); }
  float Length() const { return _frameEnds.back(); }
  int FrameAt(float seconds) const;

 private:
  friend class VideoReader;

  AssetData _data;
  int _width = 0;
  int _height = 0;
  std::vector<float> _frameEnds;
};

using VideoClipPtr = std::shared_ptr<VideoClip>;

// A clip's packed bytes as they stand, for a player that reads its video from a file of its own.
struct VideoFile {
  std::string name;
  std::string bytes;
};

// Decodes a clip's frames. Each builds on the one before, so going back starts again from the first.
class VideoReader {
 public:
  explicit VideoReader(VideoClipPtr clip);

  Bitmap Read(int frame);

 private:
  VideoClipPtr _clip;
  std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> _decoder;
  uint8_t* _pixels = nullptr;
  int _frame = -1;
};

template <>
struct FieldTraits<VideoClipPtr> {
  static void FromText(VideoClipPtr& clip, std::string_view reference, FieldContext& context);
};

}  // namespace velmora
