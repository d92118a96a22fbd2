#pragma once

#include <span>

#include "engine/core/callback.h"
#include "engine/core/math.h"

namespace velmora {

// Anything that the bubble layout can place.
class IFDGNode {
 public:
  virtual ~IFDGNode() = default;

  virtual int Id() const = 0;
  // Its diameter.
  virtual float Size() const = 0;
  // A pinned one pushes others, and never moves.
  virtual bool IsPin() const = 0;
  virtual Vec2 LocalPosition() const = 0;
};

// Pushes overlapping bubbles apart, by a short simulation of masses that repel while they touch.
namespace BubbleFDG {

// Reports the final position of every node that is not pinned, in order, before it returns.
void StartSimulatePos(std::span<const IFDGNode* const> nodes, const Action<int, Vec2>& onSetPosition);

}  // namespace BubbleFDG
}  // namespace velmora
