/*
 * Renders a camera on demand, and gives the picture as a texture or as the bytes of an image file.
 * Both ways go through Capture, which borrows the camera by means of an Exposure and refills
 * `_image`. A change of camera or format replaces `_image` through ResetImage.
 */
#include "ui/render/photographs.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace velmora {
namespace {

// Lends a camera a target, and its node activity, for the length of one picture.
class Exposure {
 public:
  Exposure(Camera& camera, Vec2Int size)
      : _camera(camera), _target(camera.TargetTexture()), _active(camera.OwnNode().ActiveSelf()) {
    // Only a camera without a target gets a temporary one. `_target` then stays null, and putting
    // it back takes the temporary texture off the camera.
    if (!_target) camera.SetTargetTexture(std::make_shared<RenderTexture>(size.x, size.y));
    camera.SetActive(true);
  }
  // Runs also when Render or ReadPixels throws, so a failed picture still gives the camera back as
  // it was.
  ~Exposure() {
    _camera.SetTargetTexture(_target);
    _camera.SetActive(_active);
  }

  Bitmap Take() {
    _camera.Render();
    return _camera.TargetTexture()->ReadPixels();
  }

 private:
  Camera& _camera;
  RenderTexturePtr _target;
  bool _active;
};

// The header has 18 bytes: 12 with the type at index 2, four for the size and two for the format.
// Sizes go low byte first, so a width of 640 (0x0280) becomes 0x80, 0x02.
std::string EncodeTga(const Bitmap& picture) {
  constexpr char kTrueColour = 2;
  constexpr char kBitsPerPixel = 32;
  // 0x20 puts the first row at the top, and 0x08 declares eight bits of alpha.
  constexpr char kTopRowFirstWithAlpha = 0x28;

  std::string bytes(12, '\0');
  bytes[2] = kTrueColour;
  for (const int length : {picture.width, picture.height})
    bytes += {static_cast<char>(length), static_cast<char>(length >> 8)};
  bytes += {kBitsPerPixel, kTopRowFirstWithAlpha};
  for (const Color32& pixel : picture.pixels) {
    for (const uint8_t channel : {pixel.b, pixel.g, pixel.r, pixel.a}) bytes += static_cast<char>(channel);
  }
  return bytes;
}

}  // namespace

PhotoGraphBuilder::PhotoGraphBuilder(Camera* camera, ImageFormat format) : _camera(camera), _format(format) {
  ResetImage();
}

void PhotoGraphBuilder::SetImageFormat(ImageFormat format) {
  _format = format;
  ResetImage();
}

void PhotoGraphBuilder::SetCamera(Camera* camera) {
  _camera = camera;
  ResetImage();
}

Vec2Int PhotoGraphBuilder::GetTextureSize() const {
  return _camera && _camera->TargetTexture() ? _camera->TargetTexture()->Size() : Screen::Size();
}

void PhotoGraphBuilder::ResetImage() {
  const Vec2Int size = GetTextureSize();
  Log::Info("PhotoGraphBuilder.ResetImage width = {}, height = {}", size.x, size.y);
  _image = std::make_shared<Texture>("Photograph", size.x, size.y);
}

std::optional<Bitmap> PhotoGraphBuilder::Capture() {
  try {
    Bitmap picture = Exposure(*_camera, GetTextureSize()).Take();
    // Both sizes are logged because they can differ: `_image` keeps the size of the last
    // ResetImage, while the picture takes the present one.
    Log::Info("Camera Capture: width = {}, height = {},  image size ({}, {})", picture.width, picture.height,
              _image->Width(), _image->Height());
    if (_format == ImageFormat::JPG) {
      // JPEG has no alpha, so the texture is made opaque too and looks like the file.
      for (Color32& pixel : picture.pixels) pixel.a = UINT8_MAX;
    }
    _image->SetPixels(picture);
    return picture;
  } catch (const std::exception& error) {
    Log::Error(error.what());
    return std::nullopt;
  }
}

const TexturePtr& PhotoGraphBuilder::CamCapture2Texture() {
  Capture();
  return _image;
}

std::optional<std::string> PhotoGraphBuilder::CamCapture() {
  const std::optional<Bitmap> picture = Capture();
  if (!picture) return std::nullopt;
  if (_format == ImageFormat::TGA) return EncodeTga(*picture);
  return _format == ImageFormat::PNG ? picture->EncodePng() : picture->EncodeJpeg();
}

}  // namespace velmora
