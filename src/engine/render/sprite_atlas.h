#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/sheet_data.h"
#include "engine/render/sprite.h"

namespace velmora {

class AssetOrigin;

// Named sprites that share a few textures.
class SpriteAtlas {
 public:
  // With the origin that it was read from, its pages may let their files' bytes go and read them again when they are
  // shown, and its sprites can be read again (Sprite::origin).
  SpriteAtlas(std::string name, SheetData sheet, std::shared_ptr<const AssetOrigin> origin = nullptr);
  // Reads the atlas anew from where it was read, for the sprite of that name: null when it cannot be read or has no
  // such sprite, which is an engine error.
  static std::shared_ptr<Sprite> ReadSpriteAgain(const std::shared_ptr<const AssetOrigin>& origin,
                                                 std::string_view name);

  const std::string& Name() const { return _name; }
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return _sprites; }
  const std::vector<TexturePtr>& Pages() const { return _pages; }
  // Whatever the name's case. Null when the atlas has no such sprite.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  // Its pages that the renderer does not hold yet let the bytes of their files go, where they can read them again: the
  // frame that first shows one reads it anew. Gives the bytes let go.
  size_t LetPagesGo() const;

 private:
  std::string _name;
  std::vector<TexturePtr> _pages;
  std::vector<std::shared_ptr<Sprite>> _sprites;
  std::unordered_map<std::string, size_t> _indexOfName;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace velmora
