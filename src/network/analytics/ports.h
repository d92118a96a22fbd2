#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"

// What the analytics need from the layers above them.
namespace velmora {

struct BiConfigHubPort {
  virtual ~BiConfigHubPort() = default;

  // The player's group in each module.
  virtual OrderedMap<std::string, std::string> GetStatusInfo() const { return {}; }
};
inline Port<BiConfigHubPort> biConfigHub{"BiConfigHub"};

struct BiScenePort {
  enum class Scene { Other, TileLevel, TripleMatch, ScrewLevel };

  virtual ~BiScenePort() = default;

  virtual Scene Current() const { return Scene::Other; }
};
inline Port<BiScenePort> biScene{"BiScene"};

struct BiRoomsPort {
  virtual ~BiRoomsPort() = default;

  // Finished nodes that are not had for a video; 0 for a locked room.
  virtual int DecoratedNodeCount(int roomId) const { return 0; }
  virtual int CurRoomId() const { return 0; }
  virtual int CurRoomNodeId() const { return 0; }
};
inline Port<BiRoomsPort> biRooms{"BiRooms"};

struct BiTileLevelPort {
  virtual ~BiTileLevelPort() = default;

  virtual bool IsDungeonLevel() const { return false; }
  virtual bool IsChallengeNewLevel() const { return false; }
};
inline Port<BiTileLevelPort> biTileLevel{"BiTileLevel"};

struct BiEnergyPort {
  virtual ~BiEnergyPort() = default;

  virtual bool IsEnergyUnlimited() const { return false; }
};
inline Port<BiEnergyPort> biEnergy{"BiEnergy"};

struct BiTripleMatchPort {
  virtual ~BiTripleMatchPort() = default;

  virtual int GetMainLevel() const { return 1; }
  virtual bool IsPlayingLevel() const { return false; }
};
inline Port<BiTripleMatchPort> biTripleMatch{"BiTripleMatch"};

// The screw level that is being played, so far.
struct ScrewLevelReport {
  struct Boosts {
    int emptyHole = 0, hammer = 0, screwBox = 0;
  };
  struct Pieces {
    int screws = 0, boxes = 0, panels = 0;
  };
  struct Revives {
    int timeOut = 0, allFreeze = 0, allLockSwitch = 0, boom = 0, emptyHoleIsFull = 0;
  };

  int levelNumber = 0;
  int configId = 0;
  int difficulty = 0;
  float playSeconds = 0;
  int limitSeconds = 0;
  int enterCount = 0;
  int failCount = 0;

  Boosts bought, used;
  int boostsBought = 0;
  int boostCoins = 0;

  Pieces total;
  int screwsInBoxes = 0;
  // The first of the open box positions, which is also how many boxes lie before it.
  int firstOpenBox = 0;
  int panelsLeft = 0;
  int holes = 0;
  int screwsInHoles = 0;
  std::vector<int> screwsInHolesAtEachBox;

  int reviveCount = 0;
  int reviveCoins = 0;
  Revives revivesAfter;
  Pieces finishedAtFirstRevive;
};

struct BiScrewLevelPort {
  virtual ~BiScrewLevelPort() = default;

  virtual std::optional<ScrewLevelReport> RunningLevel() const { return std::nullopt; }
};
inline Port<BiScrewLevelPort> biScrewLevel{"BiScrewLevel"};

}  // namespace velmora
