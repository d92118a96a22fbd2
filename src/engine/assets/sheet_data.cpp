#include "engine/assets/sheet_data.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/assets/bytes.h"

namespace velmora {
namespace {

// The sheet with its pages' pictures left empty, and where each lies in the bytes.
SheetData Parse(std::string_view bytes, std::vector<std::string_view>& pictures) {
  ByteReader reader(bytes);
  SheetData sheet;
  for (uint32_t count = reader.Count(); count > 0; --count) {
    SheetData::Page& page = sheet.pages.emplace_back();
    for (int* number : {&page.width, &page.height}) *number = static_cast<int>(reader.Count());
    pictures.push_back(reader.Text());
  }
  for (uint32_t count = reader.Count(); count > 0; --count) {
    SheetData::Region& region = sheet.regions.emplace_back();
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

}  // namespace

SheetData SheetData::Decode(std::string_view bytes) {
  std::vector<std::string_view> pictures;
  SheetData sheet = Parse(bytes, pictures);
  for (size_t i = 0; i < pictures.size(); ++i) sheet.pages[i].picture = pictures[i];
  return sheet;
}

SheetData SheetData::Decode(std::string&& bytes) {
  std::vector<std::string_view> pictures;
  SheetData sheet = Parse(bytes, pictures);
  if (pictures.empty()) return sheet;
  const auto largest = static_cast<size_t>(
      std::ranges::max_element(pictures, {}, [](std::string_view picture) { return picture.size(); }) -
      pictures.begin());
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (i != largest) sheet.pages[i].picture = pictures[i];
  }
  // The largest page moves to the front of the room that the whole sheet came in, and keeps it: a page of many
  // megabytes is not held twice while its atlas is read. Room that the page would leave mostly empty is given back.
  const size_t from = static_cast<size_t>(pictures[largest].data() - bytes.data());
  const size_t size = pictures[largest].size();
  std::memmove(bytes.data(), bytes.data() + from, size);
  bytes.resize(size);
  if (size < bytes.capacity() / 4 * 3) bytes.shrink_to_fit();
  sheet.pages[largest].picture = std::move(bytes);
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
