#pragma once

#include <string>

namespace velmora {

// A table, a JSON document or any other bytes.
struct TextAsset {
  std::string name;
  std::string text;
};

}  // namespace velmora
