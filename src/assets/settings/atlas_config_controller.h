#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"

namespace velmora {

struct AtlasPathNode {
  std::string AtlasName;
  std::string HdPath;
  std::string SdPath;

  FIELDS(AtlasPathNode, AtlasName, HdPath, SdPath);
};

// The atlas map: where the two variants of each atlas lie.
struct AtlasConfigController {
  static constexpr std::string_view kPath = "Settings/AtlasConfigController";
  static AtlasConfigController& Instance();

  // Of a path only the last part counts. Null for an unknown atlas.
  const AtlasPathNode* GetAtlasPath(std::string_view name) const;
  // Enters the atlas at an asset path. Variants lie in folders "Hd" and "Sd", or the reduced one's name ends in ".SD".
  void AddAtlas(std::string_view path);

  std::vector<AtlasPathNode> AtlasPathNodeList;

  FIELDS(AtlasConfigController, AtlasPathNodeList);
};

}  // namespace velmora
