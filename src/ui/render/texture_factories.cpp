/*
 * Pools render textures by width, height and depth. Create moves one from `_idle` to `_inUse`, and
 * Destroy moves it back or releases it when enough are idle.
 */
#include "ui/render/texture_factories.h"

namespace velmora {

RenderTexturePtr RenderTextureFactory::Create(std::string name, int width, int height, int depth) {
  std::vector<RenderTexturePtr>& idle = _idle[{width, height, depth}];
  // A new texture passes through the idle list, so both cases end in the same code. Only it needs
  // the sample count, as SetAntiAliasing updates those that exist.
  if (idle.empty()) {
    idle.push_back(std::make_shared<RenderTexture>(width, height, depth));
    idle.back()->SetAntiAliasing(_antiAliasing);
  }
  const RenderTexturePtr texture = std::move(idle.back());
  idle.pop_back();
  texture->SetName(std::move(name));
  _inUse.insert(texture);
  return texture;
}

void RenderTextureFactory::Destroy(const RenderTexturePtr& texture) {
  // A second Destroy of the same texture ends here, which keeps it from being idle twice and lent
  // to two callers.
  if (_inUse.erase(texture) == 0) return;
  std::vector<RenderTexturePtr>& idle = _idle[{texture->Width(), texture->Height(), texture->DepthBits()}];
  idle.size() < MaxCountAKey ? idle.push_back(texture) : texture->Release();
}

void RenderTextureFactory::ClearUnUsed() {
  for (const auto& [key, idle] : _idle) {
    for (const RenderTexturePtr& texture : idle) texture->Release();
  }
  _idle.clear();
}

void RenderTextureFactory::Release() {
  for (const RenderTexturePtr& texture : _inUse) texture->Release();
  _inUse.clear();
  ClearUnUsed();
}

void RenderTextureFactory::SetAntiAliasing(int samples) {
  _antiAliasing = samples;
  for (const RenderTexturePtr& texture : _inUse) texture->SetAntiAliasing(samples);
  for (const auto& [key, idle] : _idle) {
    for (const RenderTexturePtr& texture : idle) texture->SetAntiAliasing(samples);
  }
}

TexturePtr Texture2DFactory::CreateTexture(std::string name) {
  return std::make_shared<Texture>(std::move(name), 2, 2);
}

MaterialProperties& MaterialPropertyBlockVisitor::Instance() {
  // Callers share this one object, so each must finish with its values before the next call clears
  // them.
  static MaterialProperties block;
  block.Clear();
  return block;
}

}  // namespace velmora
