#include "engine/assets/sprite_atlas.h"

#include "engine/assets/assets.h"

namespace velmora {

SpriteAtlas::SpriteAtlas(std::string name, SheetData sheet) : _name(std::move(name)) {
  std::vector<TexturePtr>& pages = _pages;
  for (SheetData::Page& page : sheet.pages) {
    pages.push_back(Texture::FromFile(_name, page.width, page.height, std::move(page.picture)));
  }
  for (const SheetData::Region& region : sheet.regions) {
    auto sprite = Sprite::FromRegion(region.name, pages[region.page], region.x, region.y, region.width, region.height);
    sprite->size = region.size;
    sprite->pivot = region.pivot;
    sprite->border = region.border;
    _indexOfName.emplace(Assets::Key(region.name), _sprites.size());
    _sprites.push_back(std::move(sprite));
  }
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const auto found = _indexOfName.find(Assets::Key(name));
  return found == _indexOfName.end() ? nullptr : _sprites[found->second];
}

}  // namespace velmora
