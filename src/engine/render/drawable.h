#pragma once

#include <span>

#include "engine/render/sorting.h"

namespace velmora {

class Camera;
class DrawList;
class Node;

// Something with a place of its own in the drawing order: a renderer, or a canvas with all it holds.
// Those that tie are drawn in the order in which they were made.
class Drawable {
 public:
  // Those that are being drawn, in no order.
  static std::span<Drawable* const> All();

  Drawable();
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  virtual ~Drawable();

  // `camera` is null for the last pass of a frame, which lies over every camera and counts in screen pixels.
  virtual bool IsSeenBy(const Camera* camera) const = 0;
  virtual SortKey SortKeyFor(const Camera* camera) const = 0;
  // The node whose sorting groups hold it; null to stand outside all groups.
  virtual const Node* GroupedNode() const { return nullptr; }
  virtual void Draw(DrawList& list, const Camera* camera) = 0;

  unsigned long DrawSerial() const { return _serial; }

 protected:
  // Enters or leaves the set that cameras draw; call it on being enabled and disabled.
  void SetDrawn(bool drawn);

 private:
  static constexpr int kNotDrawn = -1;

  unsigned long _serial;
  int _slot = kNotDrawn;
};

}  // namespace velmora
