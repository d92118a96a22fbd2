#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Writes the little-endian numbers and counted strings of which packed assets consist.
class ByteWriter {
 public:
  void Count(size_t value);
  void Number(float value);
  void Text(std::string_view value);
  template <class V>
  void Vector(const V& value) {
    for (int i = 0; i < V::length(); ++i) Number(value[i]);
  }

  std::string Take() { return std::move(_bytes); }

 private:
  std::string _bytes;
};

// Reads them back, and throws rather than read past the end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : _rest(bytes) {}

  uint32_t Count();
  float Number();
  std::string_view Text();
  template <class V>
  V Vector() {
    V value;
    for (int i = 0; i < V::length(); ++i) value[i] = Number();
    return value;
  }

 private:
  std::string_view Next(size_t size);

  std::string_view _rest;
};

}  // namespace velmora
