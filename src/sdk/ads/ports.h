#pragma once

#include "engine/core/wiring.h"

// What the ads need from the features above them.
namespace velmora {

// How far the player has come in the tile game, which the ads' rules count in.
struct AdsTileLevelsPort {
  virtual ~AdsTileLevelsPort() = default;

  virtual int PassedLevels() const { return 0; }
  // The count of the level that the player is on; 0 before the tile game is there.
  virtual int LevelIndex() const { return 0; }
  // Of the level that the player plays next.
  virtual int NextLevelId() { return 0; }
};
inline Port<AdsTileLevelsPort> adsTileLevels{"AdsTileLevels"};

}  // namespace velmora
