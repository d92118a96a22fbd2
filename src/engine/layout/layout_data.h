#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

// A layout as the packer leaves it, with its templates expanded and its measures worked out.
struct LayoutData {
  static constexpr int kParentsLayer = -1;

  struct FieldData {
    std::string name;
    std::string text;
  };

  struct ComponentData {
    std::string className;
    bool enabled = true;
    std::vector<FieldData> fields = {};
  };

  struct RectData {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{0};
  };

  struct NodeData {
    std::string name;
    size_t parent = 0;
    bool active = true;
    int layer = kParentsLayer;
    std::string tag;
    Vec3 position{0};  // Anchored, for a node with a rectangle.
    Vec3 eulerAngles{0};
    Vec3 scale{1};
    std::optional<RectData> rect;
    std::vector<ComponentData> components;
  };

  static LayoutData Decode(std::string_view bytes);
  std::string Encode() const;

  // The root first, and every node after its parent.
  std::vector<NodeData> nodes;
};

}  // namespace velmora
