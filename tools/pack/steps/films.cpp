/*
 * Turns a .film file into an animated WebP video. The file is used twice: DrawSprites gives its
 * frames, and the fps attribute of its top element gives their rate. FilmEncoder then takes the
 * frames in order with their start times, and Finish must come last, with the time at which the
 * last frame ends.
 */
#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

#include "engine/render/bitmap.h"
#include "pack/art/drawings.h"
#include "pack/markup/measures.h"
#include "pack/markup/xml_file.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

constexpr float kDefaultFramesPerSecond = 12;

// Makes an animated WebP file of pictures of one size.
class FilmEncoder {
 public:
  FilmEncoder(const SourceFile& file, int width, int height)
      : _where{&file}, _encoder(WebPAnimEncoderNew(width, height, nullptr), &WebPAnimEncoderDelete) {
    // Covers both a null encoder and a failed preset. The preset fills the settings, so the effort
    // is set after it.
    Check(_encoder && WebPConfigPreset(&_settings, WEBP_PRESET_DRAWING, kQuality));
    _settings.method = kEffort;
  }

  void Add(const Bitmap& frame, int startMilliseconds) {
    WebPPicture picture;
    Check(WebPPictureInit(&picture));
    // The colour mode and the size must be set before the import, which allocates and fills the
    // picture by them.
    picture.use_argb = 1;
    picture.width = frame.width;
    picture.height = frame.height;
    const auto* pixels = reinterpret_cast<const uint8_t*>(frame.pixels.data());
    const bool added = WebPPictureImportRGBA(&picture, pixels, frame.width * static_cast<int>(sizeof(Color32))) &&
                       WebPAnimEncoderAdd(_encoder.get(), &picture, startMilliseconds, &_settings);
    // Freed before the check, so that a frame that fails does not leak its pixels when the
    // exception leaves.
    WebPPictureFree(&picture);
    Check(added);
  }

  std::string Finish(int endMilliseconds) {
    WebPData data{};
    // Adding a null frame closes the animation: its time is what gives the last frame its length.
    Check(WebPAnimEncoderAdd(_encoder.get(), nullptr, endMilliseconds, nullptr) &&
          WebPAnimEncoderAssemble(_encoder.get(), &data));
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return bytes;
  }

 private:
  static constexpr float kQuality = 85;
  static constexpr int kEffort = 1;

  void Check(bool succeeded) const {
    if (!succeeded) throw ContentError(_where, "the film cannot be encoded; are its frames all of one size?");
  }

  Where _where;
  std::unique_ptr<WebPAnimEncoder, decltype(&WebPAnimEncoderDelete)> _encoder;
  WebPConfig _settings{};
};

float FramesPerSecond(const SourceFile& file) {
  const std::vector<Element> top = ParseXml(file);
  const Value* given = FindAttribute(top.front().attributes, "fps");
  const float rate = given ? ParsePair(*given).x : kDefaultFramesPerSecond;
  // Only a rate from the file can fail here, as the default is above zero, so given is not null.
  if (rate <= 0) throw ContentError(given->where, "fps must be above zero");
  return rate;
}

}  // namespace

AssetList MakeFilm(const SourceFile& file) {
  const std::vector<SheetData> frames = DrawSprites(file);
  const float rate = FramesPerSecond(file);
  // Times are rounded from the frame's index rather than summed, so errors do not pile up: at 12
  // frames a second the starts are 0, 83, 167 and 250.
  const auto startOf = [rate](size_t frame) { return static_cast<int>(std::lround(1000.0 * frame / rate)); };

  const SheetData::Page& first = frames.front().pages.front();
  FilmEncoder encoder(file, first.width, first.height);
  for (size_t i = 0; i < frames.size(); ++i)
    encoder.Add(Bitmap::Decode(frames[i].pages.front().picture).value(), startOf(i));
  return {{file.AssetPath(), "video", encoder.Finish(startOf(frames.size()))}};
}

void PackFilms(Packer& packer) { packer.Convert(".film", 1, MakeFilm); }

}  // namespace velmora::pack
