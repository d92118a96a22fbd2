#include "engine/assets/sheet_data.h"

#include <stdexcept>

#include "engine/assets/bytes.h"

namespace velmora {

SheetData SheetData::Decode(std::string_view bytes) {
  ByteReader reader(bytes);
  SheetData sheet;
  for (uint32_t count = reader.Count(); count > 0; --count) {
    Page& page = sheet.pages.emplace_back();
    for (int* number : {&page.width, &page.height}) *number = static_cast<int>(reader.Count());
    page.picture = reader.Text();
  }
  for (uint32_t count = reader.Count(); count > 0; --count) {
    Region& region = sheet.regions.emplace_back();
    region.name = reader.Text();
    for (int* number : {&region.page, &region.x, &region.y, &region.width, &region.height}) {
      *number = static_cast<int>(reader.Count());
    }
    region.size = reader.Vector<Vec2>();
    region.pivot = reader.Vector<Vec2>();
    region.border = reader.Vector<Vec4>();
    if (static_cast<size_t>(region.page) >= sheet.pages.size()) throw std::runtime_error("a sprite has no page");
  }
  return sheet;
}

std::string SheetData::Encode() const {
  ByteWriter writer;
  writer.Count(pages.size());
  for (const Page& page : pages) {
    writer.Count(page.width);
    writer.Count(page.height);
    writer.Text(page.picture);
  }
  writer.Count(regions.size());
  for (const Region& region : regions) {
    writer.Text(region.name);
    for (const int number : {region.page, region.x, region.y, region.width, region.height}) writer.Count(number);
    writer.Vector(region.size);
    writer.Vector(region.pivot);
    writer.Vector(region.border);
  }
  return writer.Take();
}

}  // namespace velmora
