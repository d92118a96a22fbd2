#pragma once

#include "engine/core/wiring.h"
#include "engine/render/sprite.h"

// What the economy needs from the features above it.
namespace velmora {

class Node;

// The daily challenge's jigsaw.
struct JigsawPiecesPort {
  virtual ~JigsawPiecesPort() = default;
  virtual SpritePtr GetNodeIcon(int /*nodeId*/) { return nullptr; }
};
inline Port<JigsawPiecesPort> jigsawPieces{"JigsawPieces"};

}  // namespace velmora
