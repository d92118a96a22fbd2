/*
 * Builds a PNG in memory, with zlib for the compression and the checksums. The rows are gathered
 * into one block and compressed in one go, then wrapped in chunks behind the signature, in the
 * order the format demands: header, data, end.
 */
#include "pack/art/plain_png.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace velmora::pack {
namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  // The highest byte goes first, so 258 becomes 0, 0, 1, 2. The shift must be signed for the loop
  // to end below zero.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// Length, type, data, and the check over type and data.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  // An offset rather than a pointer, because appending may move the string's memory.
  const size_t typeAt = out.size();
  out.append(type);
  out.append(data);
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - typeAt))));
}

}  // namespace

std::string EncodePlainPng(const Bitmap& picture) {
  constexpr uint8_t kBitsPerChannel = 8;
  constexpr uint8_t kRgba = 6;
  constexpr char kRowAsItStands = 0;
  if (picture.Empty()) throw std::invalid_argument("an empty picture has no PNG");

  const size_t rowBytes = static_cast<size_t>(picture.width) * sizeof(Color32);
  std::string rows;
  rows.reserve((rowBytes + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    // Each row starts with a byte that names its filter; at four bytes a pixel, a row of 3 pixels
    // takes 13.
    rows.push_back(kRowAsItStands);
    rows.append(reinterpret_cast<const char*>(&picture.At(0, y)), rowBytes);
  }
  // Goes in as the room available, the worst case, and comes out as the bytes used, to which the
  // string is then cut.
  uLongf packedSize = compressBound(rows.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                rows.size(), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("the picture's rows could not be compressed");
  }
  packed.resize(packedSize);

  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(picture.width));
  AppendBigEndian(header, static_cast<uint32_t>(picture.height));
  // Depth and colour type; compression, filtering and interlacing are the format's only ones, or none.
  header += {static_cast<char>(kBitsPerChannel), static_cast<char>(kRgba), 0, 0, 0};

  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace velmora::pack
