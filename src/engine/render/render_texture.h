#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace velmora {

// A texture that cameras draw into. Its storage is made when it is first drawn into or shown.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;

  int DepthBits() const { return _depthBits; }
  // Samples for each pixel; a change discards the picture.
  int AntiAliasing() const { return _antiAliasing; }
  void SetAntiAliasing(int samples);

  bool HasStorage() const { return _framebuffer != 0; }
  // Frees the storage; it is made again when next needed.
  void Release();

  // Transparent if nothing was drawn yet.
  Bitmap ReadPixels() const override;

 private:
  friend class GpuDevice;

  int _depthBits;
  int _antiAliasing = 1;
  unsigned _framebuffer = 0;
  unsigned _depthBuffer = 0;
  unsigned _sampledFramebuffer = 0;  // With anti-aliasing: drawn into, then averaged into the texture.
  unsigned _sampledColors = 0;
  bool _asWindow = false;  // Drawn as the window is, upside down.
  // Drawn as the window is, in its order of colours too, so that the window takes its rows as they lie.
  bool _inWindowColours = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace velmora
