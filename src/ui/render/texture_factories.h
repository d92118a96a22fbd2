#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Hands out render textures, and keeps a couple of each size for the next caller.
class RenderTextureFactory : public GlobalSystem<RenderTextureFactory>, public IInitable {
 public:
  static constexpr size_t MaxCountAKey = 2;

  void Init() override {}
  // Frees the storage of every texture, also of those still in use.
  void Release() override;

  RenderTexturePtr Create(std::string name, int width, int height, int depth);
  // Ignores a texture that is not out on loan.
  void Destroy(const RenderTexturePtr& texture);
  void ClearUnUsed();

  int AntiAliasing() const { return _antiAliasing; }
  // For every texture, past and future.
  void SetAntiAliasing(int samples);

 private:
  // Width, height and depth.
  using Key = std::tuple<int, int, int>;

  int _antiAliasing = 2;
  std::map<Key, std::vector<RenderTexturePtr>> _idle;
  std::set<RenderTexturePtr> _inUse;
};

namespace Texture2DFactory {

// A tiny texture for LoadImage to fill. It goes with its last holder.
TexturePtr CreateTexture(std::string name);

}  // namespace Texture2DFactory

namespace MaterialPropertyBlockVisitor {

// One block for everybody, emptied at each call.
MaterialProperties& Instance();

}  // namespace MaterialPropertyBlockVisitor
}  // namespace velmora
