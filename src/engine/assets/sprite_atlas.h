#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/sheet_data.h"
#include "engine/render/sprite.h"

namespace velmora {

// Named sprites that share a few textures.
class SpriteAtlas {
 public:
  SpriteAtlas(std::string name, SheetData sheet);

  const std::string& Name() const { return _name; }
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return _sprites; }
  const std::vector<TexturePtr>& Pages() const { return _pages; }
  // Whatever the name's case. Null when the atlas has no such sprite.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;

 private:
  std::string _name;
  std::vector<TexturePtr> _pages;
  std::vector<std::shared_ptr<Sprite>> _sprites;
  std::unordered_map<std::string, size_t> _indexOfName;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace velmora
