/*
 * Packs numbers as four-byte words and strings as a length followed by their bytes. Nothing marks
 * the types, so a reader must ask for values in the order they were written.
 */
#include "engine/assets/bytes.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace velmora {

// Words are copied straight from memory, so the machine's byte order is the format's.
static_assert(std::endian::native == std::endian::little);

void ByteWriter::Count(size_t value) {
  const auto word = static_cast<uint32_t>(value);
  _bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

void ByteWriter::Number(float value) { Count(std::bit_cast<uint32_t>(value)); }

void ByteWriter::Text(std::string_view value) {
  Count(value.size());
  _bytes += value;
}

uint32_t ByteReader::Count() {
  uint32_t word = 0;
  std::memcpy(&word, Next(sizeof word).data(), sizeof word);
  return word;
}

float ByteReader::Number() { return std::bit_cast<float>(Count()); }

std::string_view ByteReader::Text() { return Next(Count()); }

std::string_view ByteReader::Next(size_t size) {
  if (size > _rest.size()) throw std::runtime_error("the asset's data ends too soon");
  // A view, not a copy: the source bytes must outlive what Text returns.
  const std::string_view next = _rest.substr(0, size);
  _rest.remove_prefix(size);
  return next;
}

}  // namespace velmora
