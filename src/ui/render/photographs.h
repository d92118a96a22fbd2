#pragma once

#include <optional>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace velmora {

class Camera;

// Takes pictures through a camera, at the size of its target texture or else of the screen.
class PhotoGraphBuilder {
 public:
  enum class ImageFormat { JPG, TGA, PNG };

  PhotoGraphBuilder(Camera* camera, ImageFormat format);

  void SetImageFormat(ImageFormat format);
  void SetCamera(Camera* camera);
  Vec2Int GetTextureSize() const;
  // Starts a new texture, and leaves the last one to whoever holds it.
  void ResetImage();

  // A failure is logged, and leaves the texture as it was.
  const TexturePtr& CamCapture2Texture();
  // The bytes of a picture file; nothing on failure.
  std::optional<std::string> CamCapture();

 private:
  std::optional<Bitmap> Capture();

  Ref<Camera> _camera;
  ImageFormat _format;
  TexturePtr _image;
};

// The same for JPEG alone.
class PhotoGrapher {
 public:
  explicit PhotoGrapher(Camera* camera) : _builder(camera, PhotoGraphBuilder::ImageFormat::JPG) {}

  std::optional<std::string> CamCapture() { return _builder.CamCapture(); }

 private:
  PhotoGraphBuilder _builder;
};

}  // namespace velmora
