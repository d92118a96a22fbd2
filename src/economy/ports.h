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

// The triple-match windows that the currency bars and the "not enough" window lead to.
struct ItemWindowsPort {
  virtual ~ItemWindowsPort() = default;
  virtual void OpenItemBar(Node* /*parent*/) {}
  virtual void OpenOutLives() {}
  virtual void OpenLobbyStore() {}
  virtual void OpenStorePartPopup() {}
  // On its diamond items, marked as opened for want of a currency.
  virtual void OpenStoreFromCurrency() {}
  virtual bool IsStoreOpen() const { return false; }
};
inline Port<ItemWindowsPort> itemWindows{"TripleMatchItemWindows"};

}  // namespace velmora
