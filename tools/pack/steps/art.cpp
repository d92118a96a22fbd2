#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/assets/assets.h"
#include "pack/art/atlas_builder.h"
#include "pack/art/drawings.h"
#include "pack/rooms/room_scenery.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

constexpr int kVersion = 4;
// Of the pages that the atlases are laid out on.
constexpr int kAtlasVersion = 8;

struct Atlas {
  std::string folder;
  std::string name;
  AssetList sprites = {};

  std::string Path(std::string_view variant) const { return fmt::format("{}/{}/{}", folder, variant, name); }
};

std::string LastPart(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// None for a picture that stands alone.
std::optional<Atlas> AtlasOf(const Asset& picture) {
  const SourceFile& file = *picture.origin;
  if (file.builtin) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(picture.path).parent_path();
  if (folder.extension() == ".atlas") return Atlas{folder.parent_path(), folder.stem()};
  if (*folder.begin() != "art") return std::nullopt;
  const std::string name = folder.has_parent_path() ? std::next(folder.begin())->string() : file.feature;
  return Atlas{"SpriteAtlas/" + name, name};
}

AssetList DrawPictures(const SourceFile& file) {
  AssetList pictures;
  for (const SheetData& sheet : DrawSprites(file)) {
    const SheetData::Region& sprite = sheet.regions.front();
    const std::string note = fmt::format("{} {}", sprite.size.x, sprite.size.y);
    pictures.push_back({file.AssetPath(sprite.name), "picture", sheet.Encode(), {}, note});
  }
  return pictures;
}

Job DrawingJob(const SourceFile* file) {
  return {file, fmt::format("art {} {}{}\n{}", kVersion, file->AssetPath(), file->extension, file->text),
          [file](Facts&) { return DrawPictures(*file); }};
}

// A room's scenery covers the screen several times over in every frame of the lobby, and sampling it from blocks
// doubled the software renderer's cost of such a frame: it stays in pixels, which it needs no smaller copies of, being
// drawn at about the size of its stage; what the room shows before anything is bought is laid out first, so that a
// first start decodes only its pages. Other sprites are smaller on the screen, and may be shown at a quarter of their
// size.
//
// The care levels' own atlas is handed to the renderer while a level is on its way, a page a frame, and the frame that
// takes a page makes room for all of it at once: its pages are a quarter of the size, so that no frame makes room for
// more than about 1.3 MB of blocks.
PageForm FormOf(const Atlas& atlas) {
  constexpr int kLevelsWhenShrunk = 3;
  constexpr int kSmallPageSide = 1024;
  const bool scenery = atlas.folder.starts_with("RoomRes/SpriteAtlas/Remote/") &&
                       std::ranges::all_of(atlas.name, [](char c) { return std::isdigit(c); });
  if (scenery) return PageForm{.blocks = false, .shownFirst = &IsSceneryBeforePurchases};
  PageForm form{.blocks = true, .levels = kLevelsWhenShrunk};
  if (atlas.name == "asmr") form.mostSide = kSmallPageSide;
  return form;
}

Job AtlasJob(const Packer& packer, const Atlas& atlas) {
  std::string key = fmt::format("atlas {} {}", kAtlasVersion, atlas.Path("Hd"));
  // Pages of the usual size keep the keys that they had before pages could be smaller.
  if (const int side = FormOf(atlas).mostSide; side != PageForm{}.mostSide) key += fmt::format(" pages of {}", side);
  for (const Asset& sprite : atlas.sprites) key += sprite.digest;
  const auto make = [&packer, &atlas](Facts&) -> AssetList {
    std::vector<SheetData> pictures;
    for (const Asset& sprite : atlas.sprites) pictures.push_back(SheetData::Decode(packer.Bytes(sprite)));
    const auto [hd, sd] = BuildAtlas(std::move(pictures), FormOf(atlas));
    return {{atlas.Path("Hd"), "atlas", hd.Encode()}, {atlas.Path("Sd"), "atlas", sd.Encode()}};
  };
  return {atlas.sprites.front().origin, key, make};
}

// Of two sprites with one name the first stays, since features that share an atlas may both bring a common icon.
void NameSprites(Packer& packer, Atlas& atlas) {
  std::map<std::string, const SourceFile*> origins;
  AssetList kept;
  for (Asset& sprite : atlas.sprites) {
    const std::string name = LastPart(sprite.path);
    const auto [first, isNew] = origins.emplace(Assets::Key(name), sprite.origin);
    if (!isNew) {
      packer.Warn({sprite.origin},
                  fmt::format("{} has a '{}' from {}", atlas.name, name, first->second->path.string()));
      continue;
    }
    // No bundle to depend on: the variant is chosen when the game runs.
    const Named named{sprite.origin->feature, atlas.name + ':' + name, "", sprite.note};
    packer.AddName("picture", name, named);
    packer.AddName("picture", named.reference, named);
    kept.push_back(std::move(sprite));
  }
  atlas.sprites = std::move(kept);
}

}  // namespace

void PackArt(Packer& packer, AssetList drawn) {
  std::vector<Job> drawings;
  for (const char* extension : {".svg", ".emoji"}) {
    for (const SourceFile* file : packer.Take(extension)) drawings.push_back(DrawingJob(file));
  }

  std::map<std::string, Atlas> atlases;
  std::vector<AssetList> sheets = packer.Run(drawings);
  sheets.push_back(std::move(drawn));
  for (AssetList& pictures : sheets) {
    for (Asset& picture : pictures) {
      const std::optional<Atlas> wanted = AtlasOf(picture);
      if (!wanted) {
        packer.Add(std::move(picture));
        continue;
      }
      Atlas& atlas = atlases.try_emplace(wanted->Path("Hd"), *wanted).first->second;
      atlas.sprites.push_back(std::move(picture));
    }
  }

  std::vector<Job> jobs;
  for (auto& [path, atlas] : atlases) {
    NameSprites(packer, atlas);
    if (!packer.atlasPaths.emplace(atlas.name, path).second) {
      packer.Error({atlas.sprites.front().origin}, fmt::format("another atlas is named {}", atlas.name));
    }
    jobs.push_back(AtlasJob(packer, atlas));
  }
  for (AssetList& variants : packer.Run(jobs)) {
    for (Asset& variant : variants) packer.Add(std::move(variant));
  }
}

}  // namespace velmora::pack
