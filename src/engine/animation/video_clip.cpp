/*
 * Reads animated WebP: VideoClip keeps the file's bytes with its size and frame times, and
 * VideoReader decodes pictures from them on demand. A reader holds on to its clip, because the
 * decoder goes on reading the clip's bytes. Frames are decoded in order, so reading forward is
 * cheap and going back is not.
 */
#include "engine/animation/video_clip.h"

#include <webp/demux.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace velmora {
namespace {

WebPData ViewOf(const std::string& bytes) { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }

}  // namespace

std::shared_ptr<VideoClip> VideoClip::Decode(AssetData data) {
  auto clip = std::make_shared<VideoClip>();
  clip->_data = std::move(data);
  // Taken after the move, as a view of the old string need not survive it.
  const WebPData bytes = ViewOf(clip->_data.bytes);
  const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> file(WebPDemux(&bytes), &WebPDemuxDelete);
  WebPIterator frame;
  if (!file || !WebPDemuxGetFrame(file.get(), 1, &frame)) throw EngineError("{} is not a WebP file", clip->Name());

  clip->_width = static_cast<int>(WebPDemuxGetI(file.get(), WEBP_FF_CANVAS_WIDTH));
  clip->_height = static_cast<int>(WebPDemuxGetI(file.get(), WEBP_FF_CANVAS_HEIGHT));
  int64_t milliseconds = 0;
  do {
    // Summed as whole milliseconds so that rounding does not pile up: 40, 40, 40 gives ends of
    // 0.04, 0.08 and 0.12.
    milliseconds += frame.duration;
    clip->_frameEnds.push_back(static_cast<float>(milliseconds) / 1000);
  } while (WebPDemuxNextFrame(&frame));
  WebPDemuxReleaseIterator(&frame);
  return clip;
}

int VideoClip::FrameAt(float seconds) const {
  // With ends of 0.04, 0.08 and 0.12, a time of 0.05 gives frame 1, and 5 gives 3, cut to the last
  // frame, 2.
  return std::min(static_cast<int>(std::ranges::upper_bound(_frameEnds, seconds) - _frameEnds.begin()),
                  FrameCount() - 1);
}

VideoReader::VideoReader(VideoClipPtr clip) : _clip(std::move(clip)), _decoder(nullptr, &WebPAnimDecoderDelete) {
  const WebPData bytes = ViewOf(_clip->_data.bytes);
  _decoder.reset(WebPAnimDecoderNew(&bytes, nullptr));
  if (!_decoder) throw EngineError("the video {} cannot be decoded", _clip->Name());
}

Bitmap VideoReader::Read(int frame) {
  // The decoder only goes forward: from frame 5, 7 takes two steps, while 2 starts over and takes
  // three. The same frame again takes none.
  if (frame < _frame) {
    WebPAnimDecoderReset(_decoder.get());
    _frame = -1;
  }
  for (int endMilliseconds = 0; _frame < std::max(frame, 0); ++_frame) {
    if (!WebPAnimDecoderGetNext(_decoder.get(), &_pixels, &endMilliseconds)) {
      throw EngineError("frame {} of the video {} cannot be decoded", _frame + 1, _clip->Name());
    }
  }
  Bitmap picture(_clip->Width(), _clip->Height());
  // The pixels belong to the decoder, which reuses them for the next frame, so they are copied
  // out.
  std::memcpy(picture.pixels.data(), _pixels, picture.pixels.size() * sizeof(Color32));
  return picture;
}

void FieldTraits<VideoClipPtr>::FromText(VideoClipPtr& clip, std::string_view reference, FieldContext&) {
  clip = reference.empty() ? nullptr : Assets::Find<VideoClip>(reference);
}

}  // namespace velmora
