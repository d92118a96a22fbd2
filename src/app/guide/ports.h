#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/core/wiring.h"

// What the guide needs from the tile game above it.
namespace velmora {

struct GuideBoardPort {
  virtual ~GuideBoardPort() = default;
  // The home offers the tile and the triple-match games side by side.
  virtual bool ShowsTwoGames() const { return false; }
  // The player is in group 1 of the level test "LevelAB2", which plays without the props' lessons.
  virtual bool IsPellixTestLevel() const { return false; }
  // Where a point of the tile board shows on the screen; none while there is no board.
  virtual std::optional<Vec3> BoardToScreen(Vec3 world) const { return std::nullopt; }
};
inline Port<GuideBoardPort> guideBoard{"GuideBoard"};

}  // namespace velmora
