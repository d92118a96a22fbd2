/*
 * Keeps a drawing target's size and settings, and leaves reading and freeing its storage to
 * GpuDevice.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/render/gpu_device.h"

namespace velmora {

// A size below one is raised to 1: 0 by 200 makes 1 by 200.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture("", std::max(width, 1), std::max(height, 1)), _depthBits(depthBits) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::SetAntiAliasing(int samples) {
  if (samples == _antiAliasing) return;
  _antiAliasing = samples;
  Release();
}

void RenderTexture::Release() { GpuDevice::ReleaseTarget(*this); }

Bitmap RenderTexture::ReadPixels() const { return HasStorage() ? GpuDevice::Read(*this) : Bitmap(_width, _height); }

}  // namespace velmora
