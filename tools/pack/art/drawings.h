#pragma once

#include <memory>
#include <vector>

#include "engine/assets/sheet_data.h"
#include "pack/art/surface.h"
#include "pack/source.h"

namespace velmora::pack {

// Draws the sprites of an .svg or .emoji file, each as a sheet of its own.
std::vector<SheetData> DrawSprites(const SourceFile& file);
// A sheet whose one sprite is the whole picture.
SheetData SheetOf(const Surface& surface, SheetData::Region region);

// A part of an SVG file's plane, from its top left.
struct SheetBox {
  Vec2 Centre() const { return corner + size / 2.0f; }

  Vec2 corner{0};
  Vec2 size{0};
};

class SvgFile;

// Draws the symbols of a sheet that all share one plane, and so need no size.
class SymbolPainter {
 public:
  explicit SymbolPainter(const SourceFile& file);

  // Without those that are only for <use>.
  std::vector<std::string> Names() const;
  // Each over those before it.
  Surface Draw(const std::vector<std::string>& symbols, const SheetBox& box, float density) const;

 private:
  std::shared_ptr<const SvgFile> _file;
};

}  // namespace velmora::pack
